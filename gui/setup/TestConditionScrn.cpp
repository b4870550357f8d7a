/*
 * Builds the pane with the last count and the two ends of the passing range, and steps those ends
 * by one per click. Message maps the button ids to StepMin and StepMax, which read the current
 * texts, change one end within its bounds and write it back. Each step ends in afterStep, which
 * redraws the pane and tells the listener.
 */
#include "gui/setup/TestConditionScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"

namespace {

constexpr uint16_t kCountSid = 497;
constexpr uint16_t kMinimumSid = 1186;
constexpr uint16_t kMaximumSid = 1180;

PegPrompt* prompt(const PegRect& rect, const char16_t* text, uint16_t id, COLORVAL color,
                  const PegFont* font) {
    auto* p = new PegPrompt(rect, text, id, kFrameNone | kJustifyLeft, font);
    p->SetColor(0x0000);
    p->SetTextColors(color, color);
    return p;
}

DualTextButton* stepButton(int32_t left, int32_t top, uint16_t id, const PegBitmap& released,
                           const PegBitmap& pressed) {
    return new DualTextButton(
        PegRect(left, top, left + released.width - 1, top + released.height - 1), id, &released,
        &pressed, uint16_t(0), uint16_t(0), kStyleEnabled);
}

void showNumber(PegPrompt* p, int32_t n) {
    char16_t text[kIntTextSize];
    p->DataSet(IntToWStr(n, text));
}

} // namespace

TestConditionScrn::TestConditionScrn() {
    const PegRect c = GetClientRect();
    const int32_t L = c.left, T = c.top, R = c.right;
    const int32_t d = kSliderDecrease.width, t = kSliderDecrease.height;
    // Leaves 30 pixels outside each button and about 10 between button and value. With L = 0, R =
    // 199 and d = 30 the width is 59: the value runs from 70 to 128 between buttons at 30 and 140.
    const int32_t valueWidth = R - L - 2 * d - 80;

    Add(prompt(PegRect(L + 50, T + 40, L + 120, T + 60), LookupSidText(kCountSid), 0, kWhite,
               &kLatinFont17));
    mCount = prompt(PegRect(L + 125, T + 40, L + 195, T + 60), u"0", kPassCountValueId, kYellow,
                    &kLatinFont17);
    Add(mCount);

    Add(prompt(PegRect(L + 30, T + 70, R - 30, T + 90), LookupSidText(kMinimumSid), 0, kWhite,
               &kLatinFont15));
    Add(stepButton(L + 30, T + 95, kPassMinDownId, kSliderDecrease, kSliderDecreasePressed));
    const int32_t valueLeft = L + 30 + d + 10;
    // The first texts are also the first values, since the getters parse them: until a setter is
    // called the range is 1 to 5.
    mMin = prompt(PegRect(valueLeft, T + 95, valueLeft + valueWidth - 1, T + 95 + t - 1), u"1", 0,
                  kWhite, &kLatinFont17);
    Add(mMin);
    Add(stepButton(R - 30 - d + 1, T + 95, kPassMinUpId, kSliderIncrease, kSliderIncreasePressed));

    Add(prompt(PegRect(L + 30, T + t + 105, R - 30, T + t + 125), LookupSidText(kMaximumSid), 0,
               kWhite, &kLatinFont15));
    const int32_t maxTop = T + t + 130;
    Add(stepButton(L + 30, maxTop, kPassMaxDownId, kSliderDecrease, kSliderDecreasePressed));
    mMax = prompt(PegRect(valueLeft, maxTop, valueLeft + valueWidth - 1, maxTop + t - 1), u"5", 0,
                  kWhite, &kLatinFont17);
    Add(mMax);
    Add(stepButton(R - 30 - d + 1, maxTop, kPassMaxUpId, kSliderIncrease, kSliderIncreasePressed));
}

TestConditionScrn::~TestConditionScrn() = default;

int32_t TestConditionScrn::GetMinValue() const {
    return WStrToInt(mMin->DataGet());
}

int32_t TestConditionScrn::GetMaxValue() const {
    return WStrToInt(mMax->DataGet());
}

int32_t TestConditionScrn::GetCountValue() const {
    return WStrToInt(mCount->DataGet());
}

// The two range setters neither check the value nor redraw, so a caller must keep the minimum at
// or below the maximum and repaint.
void TestConditionScrn::SetMinValue(int32_t n) {
    showNumber(mMin, n);
}

void TestConditionScrn::SetMaxValue(int32_t n) {
    showNumber(mMax, n);
}

void TestConditionScrn::SetCountValue(int32_t count) {
    showNumber(mCount, count);
    mCount->Redraw();
}

// Keeps the minimum from 0 up to the maximum. The ends may meet, as in 3 to 3, where a further
// step up leaves it at 3.
void TestConditionScrn::StepMin(bool up) {
    const int32_t min = GetMinValue(), max = GetMaxValue();
    int32_t value = min;
    if (up && min < max)
        ++value;
    else if (!up && min > 0)
        --value;
    SetMinValue(value);
    afterStep();
}

// Keeps the maximum between the minimum and maxLimit. The limit blocks only steps up: lowering it
// does not pull down a maximum that is already higher.
void TestConditionScrn::StepMax(bool up) {
    const int32_t min = GetMinValue(), max = GetMaxValue();
    int32_t value = max;
    if (up && max < maxLimit)
        ++value;
    else if (!up && min < max)
        --value;
    SetMaxValue(value);
    afterStep();
}

// Runs even when a bound stopped the step, so the callback must not take a call as proof of a new
// value.
void TestConditionScrn::afterStep() {
    Redraw();
    if (changeCallback != nullptr)
        changeCallback();
}

int TestConditionScrn::Message(const PegMessage& m) {
    // Anything that is not a click of a control goes to MenuPane, as do clicks with an id unknown
    // here.
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return MenuPane::Message(m);
    switch (SignalId(m.type)) {
    case kPassMinDownId:
        StepMin(false);
        return 0;
    case kPassMinUpId:
        StepMin(true);
        return 0;
    case kPassMaxDownId:
        StepMax(false);
        return 0;
    case kPassMaxUpId:
        StepMax(true);
        return 0;
    default:
        return MenuPane::Message(m);
    }
}
