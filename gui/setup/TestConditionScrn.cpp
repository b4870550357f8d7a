#include "gui/setup/TestConditionScrn.h"

TestConditionScrn::TestConditionScrn() {}

TestConditionScrn::~TestConditionScrn() = default;

void TestConditionScrn::SetCountValue(int32_t count) {
    countValue = count;
}
