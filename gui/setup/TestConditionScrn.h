#pragma once

// The Pass Count pane of the Area and Match sensors, shown in the menu
// panel: how many objects the last run counted and the range of counts
// for which the sensor passes.

#include "shell/MenuPane.h"

#include <cstdint>

class TestConditionScrn : public MenuPane {
public:
    TestConditionScrn();
    ~TestConditionScrn() override;

    // The count of the last run.
    void SetCountValue(int32_t count);

    // The count last shown; -1 before the first.
    int32_t countValue = -1;
};
