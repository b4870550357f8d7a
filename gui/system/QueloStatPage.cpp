#include "gui/system/QueloStatPage.h"

QueloStatPage::QueloStatPage() {}

QueloStatPage::~QueloStatPage() = default;

void QueloStatPage::Relayout() {}

void QueloStatPage::ShowPage() {}

void QueloStatPage::Refresh() {}
