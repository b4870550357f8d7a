/*
 * Shows the last received and sent data, a status line and buttons for the mode, clearing and the
 * error page. Open and the mode button set both counts to -1, which makes the following Refresh
 * rebuild the texts and set the counts to 0; a Refresh after that renews only the mode caption and
 * redraws. The error button and the warning are not added at construction, so the destructor has
 * to deal with them separately. Back and the error button swap in the screens handed over through
 * SetScreens.
 */
#include "gui/comms/PortStatusScrn.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/SettingScreen.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <string>

namespace {

constexpr uint16_t kPortStatusSid = 1313;
constexpr uint16_t kPortStatusHelpSid = 948;
constexpr uint16_t kClearSid = 123;
constexpr uint16_t kLastReceivedSid = 1145;
constexpr uint16_t kLastSentSid = 1146;
constexpr uint16_t kTotalSid = 1616;
constexpr uint16_t kNoErrorsSid = 1239;
constexpr uint16_t kWarningSid = 106;
constexpr int32_t kDataCapacity = 256;
constexpr int32_t kEdgeGap = 5;

std::u16string sidText(uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    // A text that is not found becomes an empty string, because building a u16string from a null
    // pointer is undefined.
    return text != nullptr ? text : u"";
}

PegTextBox* textLine(COLORVAL colour, const char16_t* text = u"") {
    auto* box = new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, text, 0, &kLatinFont15);
    box->SetColor(kBlack);
    box->SetTextColors(colour, colour);
    return box;
}

AdvEditBox* dataBox() {
    auto* box = new AdvEditBox(PegRect(), 0, kFrameThin, nullptr, 0, kDataCapacity, false, false);
    box->SetColor(kBlack);
    box->SetTextColors(kWhite, kWhite);
    return box;
}

DualTextButtonExt* textButton(uint16_t id, uint16_t sid) {
    return new DualTextButtonExt(id, &kStandardButton, &kStandardButtonPressed, sid, 0,
                                 kStyleEnabled);
}

// "Last Bytes Received (0 Total):" from its parts.
std::u16string countLabel(uint16_t sid, int32_t total) {
    return sidText(sid) + u" (" + IntToText(total) + u" " + sidText(kTotalSid) + u"):";
}

void deleteUnattached(PegThing* thing) {
    // A thing with a parent is left alone, as the parent destroys its children; deleting it here
    // as well would free it twice.
    if (thing->Parent() == nullptr)
        delete thing;
}

} // namespace

PortStatusScrn::PortStatusScrn()
    : mErrorsButton(textButton(kPortStatusErrorsId, 0)),
      mClear(textButton(kPortStatusClearId, kClearSid)),
      mMode(textButton(kPortStatusModeId, 0)),
      mReceivedLabel(textLine(kYellow)),
      mReceivedData(dataBox()),
      mSentLabel(textLine(kYellow)),
      mSentData(dataBox()),
      mStatusLine(textLine(kYellow)),
      mWarning(textLine(kRed, LookupSidText(kWarningSid))) {
    SetTitleSid(kPortStatusSid);
    SetHelpTopic(kPortStatusSid, kPortStatusHelpSid);
    RefreshTitle();
    mMode->SetLeftStyle(kYellow, &kLatinFont17);
    // mErrorsButton and mWarning are left out on purpose: SetChildVisible decides whether they are
    // children, and until then this screen holds them by pointer alone.
    for (PegThing* child : {static_cast<PegThing*>(mClear), static_cast<PegThing*>(mMode),
                            static_cast<PegThing*>(mReceivedLabel),
                            static_cast<PegThing*>(mReceivedData),
                            static_cast<PegThing*>(mSentLabel), static_cast<PegThing*>(mSentData),
                            static_cast<PegThing*>(mStatusLine)})
        Add(child);
    layout();
}

PortStatusScrn::~PortStatusScrn() {
    // Whichever of the two is not attached at this moment has no parent to delete it. The screens
    // in mSettings and mErrors are not owned and stay untouched.
    deleteUnattached(mErrorsButton);
    deleteUnattached(mWarning);
}

void PortStatusScrn::SetScreens(PegThing* settings, PegThing* errors) {
    mSettings = settings;
    mErrors = errors;
}

void PortStatusScrn::Resize(const PegRect& rect) {
    // The base class must take the new rectangle first, since layout asks it for the window body.
    BaseScrn::Resize(rect);
    layout();
}

void PortStatusScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void PortStatusScrn::layout() {
    const PegRect body = GetWindowBodyRect();
    const PegRect screen = LogicalScreenRect();
    const int32_t top = body.top;
    const int32_t left = kEdgeGap;
    mReceivedLabel->Resize(PegRect(left, top - 5, body.right, top + 15));
    mReceivedData->Resize(PegRect(left, top + 20, body.right, top + 45));
    // The sent pair repeats the received pair 60 pixels lower: with the body's top at 40 the
    // labels start at 35 and 95, the data boxes at 60 and 120.
    mSentLabel->Resize(PegRect(left, top + 55, body.right, top + 75));
    mSentData->Resize(PegRect(left, top + 80, body.right, top + 105));
    const PegRect status(left, screen.bottom - 65, screen.right - 40, screen.bottom - 45);
    mStatusLine->Resize(status);
    // The warning takes the very place of the status line, so showing both at once would overlap
    // them.
    mWarning->Resize(status);
    CenterOnX(mClear, (screen.left + screen.right) / 2);
    MoveBottomEdgeToY(mClear, screen.bottom - kEdgeGap);
    MoveRightEdgeToX(mMode, screen.right - kEdgeGap);
    MoveBottomEdgeToY(mMode, screen.bottom - kEdgeGap);
    MoveRightEdgeToX(mErrorsButton, screen.right - kEdgeGap);
    // The error button stands on top of the mode button, so mMode must already be in its final
    // place when its top is read here.
    MoveBottomEdgeToY(mErrorsButton, mMode->Rect().top - kEdgeGap);
}

void PortStatusScrn::Open() {
    mHex = true;
    // No real count is -1, so this marks the texts as out of date. With 0 left here, Refresh would
    // skip the rebuild.
    mReceivedCount = -1;
    mSentCount = -1;
    Refresh();
}

void PortStatusScrn::Refresh() {
    mMode->SetTextStrings(mHex ? u"HEX" : u"abc...", u"");
    // True on the first call and whenever a caller has set a count to -1. The block ends with both
    // counts at 0 and the flag cleared, so it runs once for each such request.
    if (mReceivedCount != 0 || mSentCount != 0 || mFirstRefresh) {
        // No port feeds the page: no bytes and no errors.
        mReceivedCount = 0;
        mSentCount = 0;
        mFirstRefresh = false;
        mReceivedData->ClearData();
        mSentData->ClearData();
        // The count was set to 0 above, so the label reads like "Last Bytes Received (0 Total):".
        mReceivedLabel->DataSet(countLabel(kLastReceivedSid, mReceivedCount).c_str());
        mSentLabel->DataSet(countLabel(kLastSentSid, mSentCount).c_str());
        mStatusLine->DataSet((sidText(kPortStatusSid) + u":  " + sidText(kNoErrorsSid)).c_str());
        mStatusLine->SetTextColors(kYellow, kYellow);
        SetChildVisible(this, mErrorsButton, false);
        SetChildVisible(this, mWarning, false);
    }
    RedrawMainFrame();
}

int PortStatusScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kBaseBottomLeftId, kSignalClicked):
        ShowScreenInstead(this, mSettings);
        return 0;
    case SignalType(kPortStatusErrorsId, kSignalClicked):
        ShowScreenInstead(this, mErrors);
        return 0;
    case SignalType(kPortStatusClearId, kSignalClicked):
        // The press is consumed here and does not reach the base class.
        return 0;
    case SignalType(kPortStatusModeId, kSignalClicked):
        mHex = !mHex;
        // The same marking as in Open, but without resetting mHex, so the toggled mode stays in
        // force when Refresh rebuilds the page.
        mReceivedCount = -1;
        mSentCount = -1;
        Refresh();
        return 0;
    default:
        return BaseScrn::Message(m);
    }
}
