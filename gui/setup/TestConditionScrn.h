#pragma once

// The Pass Count pane of the Area and Match sensors, shown in the menu
// panel: how many objects the last run counted and the range of counts
// for which the sensor passes, each end with a decrement and an increment
// button. The two ends live only as the texts of their prompts.

#include "shell/menu/MenuPane.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;

// Button ids of the pane.
constexpr uint16_t kPassMinDownId = 3;
constexpr uint16_t kPassMaxDownId = 4;
constexpr uint16_t kPassMinUpId = 5;
constexpr uint16_t kPassMaxUpId = 6;
constexpr uint16_t kPassCountValueId = 11110;

// The largest count an Area tool's range takes; a Match tool's is lower.
constexpr int32_t kAreaCountLimit = 1000;
constexpr int32_t kMatchCountLimit = 500;

class TestConditionScrn : public MenuPane {
public:
    TestConditionScrn();
    ~TestConditionScrn() override;

    int Message(const PegMessage& message) override;

    int32_t GetMinValue() const;
    int32_t GetMaxValue() const;
    void SetMinValue(int32_t n);
    void SetMaxValue(int32_t n);
    // The count of the last run.
    void SetCountValue(int32_t count);
    int32_t GetCountValue() const;
    // The tool's own upper limit for the maximum.
    void SetMaxLimit(int32_t limit) { maxLimit = limit; }

    void StepMin(bool up);
    void StepMax(bool up);

    // Called after every step, none when created.
    void (*changeCallback)() = nullptr;

private:
    void afterStep();

    PegPrompt* mCount;
    PegPrompt* mMin;
    PegPrompt* mMax;
    int32_t maxLimit = kAreaCountLimit;
};
