#pragma once

// The panel in which the menus set one number or one range: a zoom slider
// with a decrease and an increase button either side of a value text
// above it. The value is shown as a number with a unit or as a time; the
// change callback the opening menu action installs stores the setting.
// Pointer input the sliders do not take goes on to the image pane below.

#include "platform/peg/PegThing.h"

#include <cstdint>
#include <string>

class DualTextButton;
class PegPrompt;
class ZoomSliderCtrl;

constexpr uint16_t kSliderPanelZoomId = 2;
constexpr uint16_t kSliderPanelIncreaseId = 3;
constexpr uint16_t kSliderPanelDecreaseId = 4;
// The unit text's room: two spaces and the unit's text.
// What the panel's slider sets (its mode); the result marks follow it.
constexpr int32_t kSliderAreaRange = 1;
constexpr int32_t kSliderIntensityRange = 5;
constexpr int32_t kSliderPercentMatch = 6;
constexpr int32_t kSliderEdgeLengthRange = 9;
constexpr int32_t kSliderBlemishCountRange = 10;
// The area range slider's low end.
constexpr int32_t kAreaRangeMinimum = 10;

constexpr int32_t kUnitTextUnits = 63;

// Time formats of single values.
constexpr int32_t kTimeSeconds = 1;
constexpr int32_t kTimeMilliseconds = 2;

// The value as a time: "%d ms", "%d sec : %d ms", "%dm : %ds : %dms"
// (milliseconds) or "%d sec", "%d min : %d sec", "%d h : %d m : %d s".
std::u16string FormatSliderTime(int32_t value, int32_t format);

class SliderWnd : public PegThing {
public:
    SliderWnd();
    ~SliderWnd() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    void Reset();
    void SetMode(int32_t mode);
    void SetRange(int32_t minimum, int32_t maximum);
    void SetStep(int32_t step);
    void SetValue(uint16_t titleSid, int32_t value);
    void SetUnitText(uint16_t sid);
    void SetTimeFormat(int32_t format, bool enabled);
    void UpdateValueText(bool fromDrag);
    void Resize();

    ZoomSliderCtrl* ZoomSlider() const { return mZoom; }
    PegPrompt* ValueText() const { return mValueText; }
    DualTextButton* DecreaseButton() const { return mDecrease; }
    DualTextButton* IncreaseButton() const { return mIncrease; }
    int32_t Mode() const { return mMode; }
    int32_t Step() const { return mStep; }
    const std::u16string& UnitText() const { return mUnitText; }
    uint16_t TitleSid() const { return mTitleSid; }
    int32_t EnteredValue() const { return mEnteredValue; }

    void (*changeCallback)() = nullptr;
    bool reportWhileDragging = false;

private:
    void applyMode();
    void layout();
    void restoreOnShow();
    bool onVisibleSlider(PegPoint p) const;
    bool onButton(PegPoint p) const;
    bool isRangeMode() const;
    void onButtonClicked(int32_t direction);
    void onZoomToggled();
    void pointerMessage(const PegMessage& m);
    std::u16string valueText() const;

    ZoomSliderCtrl* mZoom;
    DualTextButton* mDecrease;
    DualTextButton* mIncrease;
    PegPrompt* mValueText;
    int32_t mMode = 0;
    int32_t mStep = 1;
    std::u16string mUnitText;
    bool mTimeFormatOn = false;
    int32_t mTimeFormat = 0;
    uint16_t mTitleSid = 0;
    int32_t mEnteredValue = 1;
    bool mJustDragged = false;
};
