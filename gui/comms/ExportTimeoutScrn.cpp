/*
 * Edits a time in milliseconds with a slider and two step buttons, and shows it as text. The
 * slider holds the value being edited: the buttons and LoadSettings write to it, and ShowValue
 * turns it into the prompt's text. Edits set mChanged, and Save, reached through StoreOnLeaving,
 * passes the time to the device settings when that flag is set. LoadSettings has to run before the
 * screen is used, since the constructor does not read the stored time.
 */
#include "gui/comms/ExportTimeoutScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr uint16_t kExportTimeoutSid = 672;
constexpr uint16_t kExportTimeoutHelpSid = 856;
constexpr uint16_t kExplanationSid = 673;
// Event values of a store made on leaving.
constexpr int32_t kStoreEventA = 1;
constexpr int32_t kStoreEventB = 1;
constexpr int32_t kGap = 5;
constexpr int32_t kTextHeight = 40;
constexpr int32_t kSliderHeight = 40;

// The rectangle includes its right and bottom edges, hence the - 1. The size taken from the
// picture lasts until layout places the button.
DualTextButton* stepButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed) {
    return new DualTextButton(PegRect(0, 0, released.width - 1, released.height - 1), id,
                              &released, &pressed, uint16_t(0), uint16_t(0), kStyleEnabled);
}

} // namespace

// Splits the time by whole division and remainder: 1500 gives "1 sec : 500 ms", 61005 gives "1 min
// : 1 sec : 5 ms", and the slider's top value of 600000 gives "10 min : 0 sec : 0 ms". There is no
// hour part, so minutes go on past 59.
std::u16string ExportTimeoutText(int32_t ms) {
    char text[48];
    if (ms <= 999)
        std::snprintf(text, sizeof text, "%d ms", ms);
    else if (ms > 59999)
        std::snprintf(text, sizeof text, "%d min : %d sec : %d ms", ms / 60000, ms % 60000 / 1000,
                      ms % 1000);
    else
        std::snprintf(text, sizeof text, "%d sec : %d ms", ms / 1000, ms % 1000);
    // The formatted text is plain ASCII, so widening it character by character gives correct
    // UTF-16.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

ExportTimeoutScrn::ExportTimeoutScrn()
    : mText(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft,
                           LookupSidText(kExplanationSid), 0, &kLatinFont15)),
      mDecrease(stepButton(kExportTimeoutDecreaseId, kSliderDecrease, kSliderDecreasePressed)),
      mIncrease(stepButton(kExportTimeoutIncreaseId, kSliderIncrease, kSliderIncreasePressed)),
      mValue(new PegPrompt(PegRect(), u"10 ms", 0, kFrameNone | kJustifyCenter, &kLatinFont18)),
      mSlider(new AdvSliderCtrl(PegRect(), kExportTimeoutSliderId, kMaximumMs, kMinimumMs,
                                kSliderValue, kHandleBar, kScaleLog, false)) {
    SetTitleSid(kExportTimeoutSid);
    SetHelpTopic(kExportTimeoutSid, kExportTimeoutHelpSid);
    RefreshTitle();
    mText->SetColor(kBlack);
    mText->SetTextColors(kYellow, kYellow);
    mValue->SetColor(kBlack);
    mValue->SetTextColors(kWhite, kWhite);
    // The prompt is not updated here: it keeps its initial text until ShowValue runs.
    mSlider->SetValue(1);
    for (PegThing* child : {static_cast<PegThing*>(mText), static_cast<PegThing*>(mDecrease),
                            static_cast<PegThing*>(mIncrease), static_cast<PegThing*>(mValue),
                            static_cast<PegThing*>(mSlider)})
        Add(child);
    layout();
}

ExportTimeoutScrn::~ExportTimeoutScrn() = default;

// Overrides the base so that a resize from any caller also moves the children; Relayout merely
// forwards here.
void ExportTimeoutScrn::Resize(const PegRect& rect) {
    SettingScrn::Resize(rect);
    layout();
}

void ExportTimeoutScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

// Stacks the explanation, the row of buttons and the slider, 5 pixels apart. The buttons are
// squares with the picture's height as their side, and the value prompt fills the space between
// them.
void ExportTimeoutScrn::layout() {
    const PegRect body = GetWindowBodyRect();
    mText->Resize(PegRect(body.left, body.top, body.right, body.top + kTextHeight - 1));
    const int32_t rowTop = body.top + kTextHeight + kGap;
    const int32_t size = kSliderDecrease.height;
    mDecrease->Resize(PegRect(body.left, rowTop, body.left + size - 1, rowTop + size - 1));
    mIncrease->Resize(PegRect(body.right - size + 1, rowTop, body.right, rowTop + size - 1));
    mValue->Resize(PegRect(body.left + size + kGap, rowTop, body.right - size - kGap,
                           rowTop + size - 1));
    const int32_t sliderTop = rowTop + size + kGap;
    mSlider->Resize(PegRect(body.left, sliderTop, body.right, sliderTop + kSliderHeight - 1));
}

void ExportTimeoutScrn::LoadSettings() {
    // Stays at 1, the slider's minimum, if the getter does not write to it.
    int32_t stored = 1;
    DevSettingsGetExportTimeout(stored);
    mSlider->SetValue(stored);
    ShowValue();
    // Showing the stored time is not an edit, so leaving straight after a load stores nothing.
    mChanged = false;
}

void ExportTimeoutScrn::ShowValue() {
    mValue->DataSet(ExportTimeoutText(mSlider->value).c_str());
    mValue->Redraw();
    mSlider->Redraw();
}

void ExportTimeoutScrn::step(int32_t delta) {
    // Clamping keeps the steps inside the slider's range: from 1, a step of -10 gives -9 and ends
    // at 1 again, while 599995 plus 10 ends at 600000.
    mSlider->SetValue(std::clamp(mSlider->value + delta, mSlider->minimum, mSlider->maximum));
    ShowValue();
    mChanged = true;
}

void ExportTimeoutScrn::Save() {
    // The data store keeps only the two export holds and refuses any
    // other time.
    if (mChanged)
        DevSettingsSetExportTimeout(mSlider->value, kStoreEventA, kStoreEventB);
    // Cleared whether or not the data store took the value, so a refused time is not offered again
    // until the next edit.
    mChanged = false;
}

int ExportTimeoutScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kExportTimeoutDecreaseId, kSignalClicked):
        step(-mStep);
        return 0;
    case SignalType(kExportTimeoutIncreaseId, kSignalClicked):
        step(mStep);
        return 0;
    // The new time is read from the slider itself, not from the message, so the text just has to
    // follow it.
    case SignalType(kExportTimeoutSliderId, kSliderChanged):
        ShowValue();
        mChanged = true;
        return 0;
    default:
        return SettingScrn::Message(m);
    }
}
