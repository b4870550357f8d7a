#include "gui/system/BackupAndRestoreSysConfigScrn.h"

BackupAndRestoreSysConfigScrn::BackupAndRestoreSysConfigScrn(const PegRect& rect) : PegWindow(rect) {}

BackupAndRestoreSysConfigScrn::~BackupAndRestoreSysConfigScrn() = default;

void BackupAndRestoreSysConfigScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
