/*
 * Shows a status line, an exposure and a gain, with arrow buttons that step the two values. Open
 * must run first: it builds the controls, and until then the methods that set texts do nothing. A
 * message box answer goes through Message to OnStartAnswer, which takes the buttons off and, on
 * Continue, resets the texts and puts the window up as a panel. ShowValues puts the buttons back,
 * and their clicks go from Message to stepGain or stepExposure, which read the setting, store the
 * stepped value and show it.
 */
#include "gui/setup/CAutoExpWnd.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SetupScreenParts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8MessageBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kGainUnknownSid = 775;
constexpr uint16_t kGainSid = 776;
constexpr uint16_t kExposureUnknownSid = 676;
constexpr uint16_t kExposureSid = 677;
constexpr uint16_t kWaitingForTriggerSid = 1699;
constexpr uint16_t kAutoExposureSid = 47;
constexpr uint16_t kAutoExposureHelpSid = 789;
constexpr int32_t kAutoExposureLayout = 15;

constexpr COLORVAL kDarkRed = 0xB800;

PegPrompt* statusStyle(const PegRect& rect, uint16_t sid, const PegFont* font) {
    auto* p = new PegPrompt(rect, LookupSidText(sid), 0, kFrameNone | kJustifyCenter, font);
    p->SetColor(kBlack);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

// The value prompts are red in a language of the wide font.
void valueColours(PegPrompt* p) {
    const COLORVAL colour = LanguageNeedsWideFont() ? kDarkRed : kBlack;
    p->SetColor(LanguageNeedsWideFont() ? kDarkRed : kYellow);
    p->SetTextColors(colour, colour);
}

DualTextButton* arrowButton(const PegRect& corner, uint16_t id, bool up) {
    const PegBitmap& released = up ? kSliderIncrease : kSliderDecrease;
    const PegBitmap& pressed = up ? kSliderIncreasePressed : kSliderDecreasePressed;
    // Only the corner's top left is used; the size is the picture's. A picture 28 wide at left 33
    // ends at 60, as the edges are inclusive.
    const PegRect rect(corner.left, corner.top, corner.left + released.width - 1,
                       corner.top + released.height - 1);
    return new DualTextButton(rect, id, &released, &pressed, uint16_t(0), uint16_t(0),
                              kStyleEnabled);
}

// The space before the number is added here, but a unit must bring its own, as " us" does: 500
// gives the label followed by " 500 us".
std::u16string sidWithNumber(uint16_t sid, int32_t value, const char16_t* unit) {
    std::u16string text = LookupSidText(sid);
    text += u' ';
    text += IntToText(value);
    text += unit;
    return text;
}

void redrawMainFrame() {
    RedrawMainFrame();
}

} // namespace

CAutoExpWnd::CAutoExpWnd() : PegThing(LogicalScreenRect()) {}

CAutoExpWnd::~CAutoExpWnd() {
    // The step buttons may be off the window; those are ours to free.
    for (DualTextButton* button : mButtons)
        if (button != nullptr && button->Parent() == nullptr)
            delete button;
}

// The window keeps its children where Open put them.
void CAutoExpWnd::Relayout(const PegRect&) {}

void CAutoExpWnd::Open() {
    // The status prompt marks the window as built, so a second call changes nothing instead of
    // adding the controls twice.
    if (mStatus != nullptr)
        return;
    const PegRect bottomLeft = GetBottomLeftCornerRect();
    const PegRect bottomRight = GetBottomRightCornerRect();
    const PegRect status(bottomLeft.right + 5, bottomLeft.top, bottomRight.left - 5,
                         bottomLeft.bottom);
    mStatus = statusStyle(status, kWaitingForTriggerSid, &kLatinFont17);
    // The prompts stack upwards from the status line, exposure 60 pixels above it and gain 90. The
    // buttons below use the same 60 and 90, so each pair stands level with its value; change them
    // together.
    PegRect exposure = MovedRect(status, 0, -60);
    exposure.left += 33;
    exposure.right -= 33;
    mExposure = statusStyle(exposure, kExposureUnknownSid, &kLatinFont18);
    mGain = statusStyle(MovedRect(exposure, 0, -30), kGainUnknownSid, &kLatinFont18);
    valueColours(mExposure);
    valueColours(mGain);
    mButtons[0] = arrowButton(MovedRect(bottomRight, -33, -90), kAutoExpGainUpId, true);
    mButtons[1] = arrowButton(MovedRect(bottomLeft, 33, -90), kAutoExpGainDownId, false);
    mButtons[2] = arrowButton(MovedRect(bottomRight, -33, -60), kAutoExpExposureUpId, true);
    mButtons[3] = arrowButton(MovedRect(bottomLeft, 33, -60), kAutoExpExposureDownId, false);
    Add(mStatus);
    Add(mExposure);
    Add(mGain);
    ShowValues();
}

void CAutoExpWnd::SetGain(int32_t gain) {
    if (mGain == nullptr)
        return;
    mGain->DataSet(sidWithNumber(kGainSid, gain, u"").c_str());
    mGain->Redraw();
}

void CAutoExpWnd::SetExposure(int32_t microseconds) {
    if (mExposure == nullptr)
        return;
    mExposure->DataSet(sidWithNumber(kExposureSid, microseconds, u" us").c_str());
    mExposure->Redraw();
}

void CAutoExpWnd::SetStatusText(const char16_t* text) {
    if (mStatus == nullptr)
        return;
    mStatus->DataSet(text);
    mStatus->Redraw();
}

// The parent is tested here and in HideButtons, so either can be called repeatedly. A button taken
// off stays in mButtons for the next call of this.
void CAutoExpWnd::ShowValues() {
    for (DualTextButton* button : mButtons)
        if (button != nullptr && button->Parent() == nullptr)
            Add(button);
}

void CAutoExpWnd::HideButtons() {
    for (DualTextButton* button : mButtons)
        if (button != nullptr && button->Parent() == this)
            Remove(button);
}

void CAutoExpWnd::ResetTexts() {
    // Open makes all three prompts together, so one test covers them. Nothing is redrawn here;
    // OnStartAnswer redraws the main frame afterwards.
    if (mStatus == nullptr)
        return;
    mGain->DataSet(LookupSidText(kGainUnknownSid));
    mExposure->DataSet(LookupSidText(kExposureUnknownSid));
    mStatus->DataSet(LookupSidText(kWaitingForTriggerSid));
}

// The buttons and the box go first, whatever the answer. Continue then puts this window up, Cancel
// goes home, and another answer only redraws the frame.
void CAutoExpWnd::OnStartAnswer(const PegMessage& m) {
    HideButtons();
    PegThing* box = m.source;
    if (box != nullptr && box->Parent() != nullptr)
        box->Parent()->Remove(box);
    MenuHost& host = GetMenuHost();
    if (m.datum == kResultContinue) {
        ResetTexts();
        host.AddPanel(this);
        host.SetLayoutState(kAutoExposureLayout, 0);
        if (HelpWnd* help = GetHomeLinks().helpWindow)
            help->SetTopic(kAutoExposureSid, kAutoExposureHelpSid);
    } else if (m.datum == kResultCancel) {
        GoBackHome();
    }
    redrawMainFrame();
}

void CAutoExpWnd::stepGain(int32_t delta) {
    int32_t gain = 0, exposure = 0;
    InspGetGain(gain, nullptr);
    InspGetExposure(exposure, nullptr);
    const int32_t next = gain + delta;
    // A step outside 0 to kMaxGain is dropped, not cut to the limit: at gain 0 the down button
    // gives -1, and nothing is stored or redrawn.
    if (next < 0 || next > kMaxGain)
        return;
    InspSetGain(next, 0, nullptr, 1);
    SetGain(next);
    redrawMainFrame();
}

// Unlike the gain, the exposure is cut to its limits and stored even when that changes nothing. If
// the step were 100 and the minimum 50, 120 would fall to 20 and so be stored as 50.
void CAutoExpWnd::stepExposure(bool up) {
    int32_t gain = 0, exposure = 0;
    InspGetGain(gain, nullptr);
    InspGetExposure(exposure, nullptr);
    if (up) {
        exposure = std::min(exposure + kExposureStepUs, GetMaxExposureUs());
    } else {
        // The minimum itself is not above the minimum: it is taken as it is.
        const int32_t lower = exposure - kExposureStepUs;
        exposure = lower > GetMinExposureUs() ? lower : GetMinExposureUs();
    }
    InspSetExposure(exposure, 0, nullptr, 1);
    SetExposure(exposure);
    redrawMainFrame();
}

int CAutoExpWnd::Message(const PegMessage& m) {
    if (m.type == kMsgBoxResult) {
        OnStartAnswer(m);
        return 0;
    }
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return PegThing::Message(m);
    switch (SignalId(m.type)) {
    case kAutoExpGainUpId:
        stepGain(1);
        return 0;
    case kAutoExpGainDownId:
        stepGain(-1);
        return 0;
    case kAutoExpExposureUpId:
        stepExposure(true);
        return 0;
    case kAutoExpExposureDownId:
        stepExposure(false);
        return 0;
    default:
        return PegThing::Message(m);
    }
}
