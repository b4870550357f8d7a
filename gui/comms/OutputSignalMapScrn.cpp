/*
 * Edits which sensors feed one output, as a bit mask, and whether all or any of them must be
 * selected. The screen holds a scrolling window, which holds a body with one row per sensor.
 * SetOutput loads an output's stored mask and function into the controls; check box signals then
 * change the mask kept in the body. SaveSettings compares the controls with the stored values and
 * writes only what differs. SetOutput drops unsaved edits, so a caller that wants to keep them
 * must save first.
 */
#include "gui/comms/OutputSignalMapScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/comms/CommsScreenFrame.h"
#include "inspection/Tool.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/OutputTexts.h"
#include "shell/widgets/PullUpComboBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr COLORVAL kRowLine = 0x8410;
constexpr COLORVAL kBodyFrame = 0xC618;

constexpr uint16_t kSelectSensorsSid = 1430;
constexpr uint16_t kSensorSid = 1434;
constexpr uint16_t kSensorPositionSid = 1454;
constexpr uint16_t kCurrentInspectionSid = 501;
constexpr uint16_t kAllSelectedSid = 34;
constexpr uint16_t kAnySelectedSid = 37;
constexpr uint16_t kHelpTitleSid = 1267;
constexpr uint16_t kHelpTextSid = 944;

// The body's window asks for its bar to follow the body.
constexpr uint16_t kMsgMapBodyMoved = 16151;

// Stores made on leaving the screen.
constexpr int32_t kStoreEventA = 3;
constexpr int32_t kStoreEventB = 1;

const PegFont* const kRowFont = &kLatinFont15;
constexpr int32_t kRowPadding = 8;
constexpr int32_t kBoxLeft = 15;
constexpr int32_t kBoxExtraWidth = 50;
constexpr int32_t kNameGap = 5;
constexpr int32_t kNameRightInset = 21;

constexpr int32_t kHeadingLeft = 15;
constexpr int32_t kHeadingRightInset = 31;
constexpr int32_t kWindowLeft = 5;
constexpr int32_t kWindowRightInset = 15;
constexpr int32_t kGap = 2;

constexpr int32_t kBarRise = 5;
constexpr int32_t kListSideRoom = 30;
constexpr int32_t kListItemHeight = 23;
constexpr int32_t kListExtra = 15;

// The number is the one shown to the user and counts from 1, while the arrays count from 0.
std::u16string sensorText(int32_t n) {
    return SidString(kSensorSid) + u" #" + IntToText(n);
}

} // namespace

// ---- the body -------------------------------------------------------------

OutputSignalMapInternal::OutputSignalMapInternal(const PegRect& rect, uint16_t id)
    : PegThing(rect, id) {
    SetColor(kBlack);
    for (int32_t i = 0; i < kOutputMapSensors; ++i) {
        // Box i has the id kOutputMapBoxId + i + 1; Message subtracts the base again to get the
        // sensor number.
        mBoxes[i] = new PegCheckBox(PegRect(), sensorText(i + 1).c_str(),
                                    uint16_t(kOutputMapBoxId + i + 1), kStyleEnabled, kRowFont);
        mBoxes[i]->SetColor(kBlack);
        mBoxes[i]->SetTextColors(kWhite, kWhite);
        mNames[i] = new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyLeft, kRowFont);
        mNames[i]->SetColor(kBlack);
        mNames[i]->SetTextColors(kYellow, kYellow);
        Add(mBoxes[i]);
        Add(mNames[i]);
    }
    // Grows the body to the height of its rows, whatever the height of the rectangle it was
    // created with.
    Relayout(rect);
}

int32_t OutputSignalMapInternal::RowHeight() const {
    return TextHeight(kRowFont) + kRowPadding;
}

// The bottom of the given rectangle is ignored: the height follows from the number of rows, so the
// body can be taller than its window, which then scrolls. With a row height of 25, the third row
// runs from top + 50 to top + 74.
void OutputSignalMapInternal::Relayout(const PegRect& rect) {
    const int32_t row = RowHeight();
    Resize(PegRect(rect.left, rect.top, rect.right, rect.top + kOutputMapSensors * row - 1));
    for (int32_t i = 0; i < kOutputMapSensors; ++i) {
        const int32_t top = rect.top + i * row;
        // Each box is as wide as its own text needs. From a left edge of 0, a text of 80 ends the
        // box at 15 + 80 + 50 - 1 = 144, and the name starts at 150.
        const int32_t boxRight =
            rect.left + kBoxLeft + TextWidth(mBoxes[i]->DataGet(), kRowFont) + kBoxExtraWidth - 1;
        mBoxes[i]->Resize(PegRect(rect.left + kBoxLeft, top, boxRight, top + row - 1));
        mNames[i]->Resize(
            PegRect(boxRight + 1 + kNameGap, top, rect.right - kNameRightInset, top + row - 1));
    }
}

// Bit i belongs to sensor i + 1, so a mask of 5 checks sensors 1 and 3. The mask is kept whole:
// bits beyond the last row are not shown but are still there when it is saved.
void OutputSignalMapInternal::LoadMask(uint32_t mask) {
    mMask = mask;
    for (int32_t i = 0; i < kOutputMapSensors; ++i)
        mBoxes[i]->SetChecked((mask >> i & 1u) != 0);
}

// Gives the rows the names of the active inspection's sensor tools in list order. Returns false
// only when there is a main frame without an active inspection. In that case, and without a frame,
// the names stay as they were.
bool OutputSignalMapInternal::FillSensorNames() {
    MainFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return true;
    InspBuf* buffer = frame->GetActiveInspBuf();
    if (buffer == nullptr)
        return false;
    int32_t n = 0;
    // Tools of other types may stand between the sensors, so they are skipped without using up a
    // row. The walk ends when the rows are full.
    for (const Insp::Tool* tool = buffer->inspection.getFirstSensorTool();
         tool != nullptr && n < kOutputMapSensors; tool = tool->next)
        if (Insp::isSensorTool(tool->getToolType()))
            mNames[n++]->DataSet(tool->name);
    // Rows without a sensor are emptied, or they would keep names from an inspection shown before.
    for (; n < kOutputMapSensors; ++n)
        mNames[n]->DataSet(u"");
    Invalidate();
    return true;
}

int OutputSignalMapInternal::Message(const PegMessage& m) {
    if (IsControlSignal(m)) {
        // Ids below the base give zero or a negative number, which the range check turns away
        // before it could be used as a shift.
        const int32_t n = SignalId(m.type) - kOutputMapBoxId;
        const uint16_t code = SignalCode(m.type);
        if (n >= 1 && n <= kOutputMapSensors &&
            (code == kSignalChecked || code == kSignalUnchecked)) {
            // Sensor 3 sets or clears bit 2, the value 4. Only the mask in memory changes here.
            if (code == kSignalChecked)
                mMask |= 1u << (n - 1);
            else
                mMask &= ~(1u << (n - 1));
            return 0;
        }
    }
    return PegThing::Message(m);
}

void OutputSignalMapInternal::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, Color());
    // The children come before the lines, so that their backgrounds do not paint over the row
    // lines and the frame.
    DrawChildren();
    for (int32_t i = 0; i < kOutputMapSensors; ++i)
        s.HorizontalLine(mReal.left, mReal.right, mBoxes[i]->Rect().bottom, kRowLine, 1);
    s.Rectangle(mReal, kBodyFrame, 1);
    EndDraw();
}

// ---- the window -----------------------------------------------------------

OutputSignalMapWnd::OutputSignalMapWnd(const PegRect& rect, uint16_t id)
    : PegWindow(rect, id), mBody(new OutputSignalMapInternal(rect, kOutputMapBodyId)) {
    SetColor(kBlack);
    Add(mBody);
    SetScrollMode(kScrollAutoVertical);
}

int OutputSignalMapWnd::Message(const PegMessage& m) {
    // Only rechecks the bars when a vertical one is there. The message still goes on to the base
    // class.
    if (m.type == kMsgMapBodyMoved && VerticalBar() != nullptr)
        CheckScrollBars();
    return PegWindow::Message(m);
}

void OutputSignalMapWnd::Relayout(const PegRect& rect) {
    // The body is placed at the top of the client area below, which matches the scroll position
    // only when that is back at zero.
    ScrollTo(0, 0);
    Resize(rect);
    // mClient must be read after Resize has updated it, and the bars are checked last, once the
    // body's new height is known.
    mBody->Relayout(PegRect(mClient.left, mClient.top, mClient.right, mClient.bottom));
    CheckScrollBars();
}

// ---- the screen -----------------------------------------------------------

OutputSignalMapScrn::OutputSignalMapScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeTitlePrompt(kOutputMapTitleId, u"")),
      mHome(MakeCornerButton(kOutputMapHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kOutputMapHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kOutputMapBackId, kDoneButton, kDoneButtonPressed)),
      mPositionHeading(MakeListPrompt(0, kJustifyLeft, SidString(kSensorPositionSid).c_str())),
      mInspectionHeading(
          MakeListPrompt(0, kJustifyRight, SidString(kCurrentInspectionSid).c_str())),
      mWindow(new OutputSignalMapWnd(PegRect(), kOutputMapWindowId)),
      mFunction(new PullUpComboBox(PegRect(), kOutputMapFunctionId)) {
    SetColor(kBlack);
    uint16_t position = 0;
    // The order fixes the list positions, 0 for all and 1 for any. SaveSettings stores the
    // position as it is, so it must agree with the kOutputMap constants that SetOutput selects by.
    for (uint16_t sid : {kAllSelectedSid, kAnySelectedSid}) {
        PegPrompt* item = MakeListPrompt(++position, kJustifyCenter, SidString(sid).c_str());
        item->Resize(PegRect(0, 0, 100, kListItemHeight - 1));
        mFunction->AddItem(item);
    }
    for (PegThing* child :
         {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
          static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
          static_cast<PegThing*>(mPositionHeading), static_cast<PegThing*>(mInspectionHeading),
          static_cast<PegThing*>(mWindow), static_cast<PegThing*>(mFunction)})
        Add(child);
    // Fills the title, the mask and the names and does the first layout; output 1 stands until
    // another is set.
    SetOutput(1);
}

OutputSignalMapScrn::~OutputSignalMapScrn() = default;

void OutputSignalMapScrn::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect back = GetBottomLeftCornerRect();
    const int32_t right = LogicalScreenWidth() - 1;
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(topLeft);
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(back);

    const int32_t headingTop = topLeft.bottom + 1 + kGap;
    const int32_t headingBottom = headingTop + TextHeight(&kLatinFont15) + kGap - 1;
    mPositionHeading->Resize(PegRect(kHeadingLeft, headingTop, right / 2, headingBottom));
    mInspectionHeading->Resize(
        PegRect(right / 2 + 1, headingTop, right - kHeadingRightInset, headingBottom));

    // Whole rows only, above the back button.
    const int32_t windowTop = headingBottom + 1 + kGap;
    const int32_t row = mWindow->Body()->RowHeight();
    // With the back button at 200, the window top at 50 and rows of 25, (200 - 2 - 50) / 25 gives
    // 5 rows. At least one row is kept, however little space there is.
    const int32_t rows = std::max(1, (back.top - kGap - windowTop) / row);
    mWindow->Relayout(
        PegRect(kWindowLeft, windowTop, right - kWindowRightInset, windowTop + rows * row - 1));

    PegRect bar = GetBottomBarRect();
    bar.Shift(0, -kBarRise);
    // The list is made wide enough for its longest entry, since the texts differ in length between
    // languages.
    int32_t widest = 0;
    for (int32_t i = 0; i < mFunction->Count(); ++i)
        if (auto* item = dynamic_cast<PegPrompt*>(mFunction->Item(i)))
            widest = std::max(widest, TextWidth(item->DataGet(), item->GetFont()));
    const int32_t centreX = (bar.left + bar.right) / 2;
    // An entry 80 pixels wide gives 40 + 30 = 70 on either side of the centre.
    const int32_t half = widest / 2 + kListSideRoom;
    // Centres the closed box in the bar: for a bar from 210 to 239 and a box of 20 the top is (210
    // + 239 + 1 - 20) / 2 = 215, which leaves 5 pixels above and below.
    const int32_t boxTop = (bar.top + bar.bottom + 1 - mFunction->BoxHeight()) / 2;
    const int32_t boxBottom = boxTop + mFunction->BoxHeight() - 1;
    const int32_t listHeight = mFunction->Count() * kListItemHeight + kListExtra;
    // The rectangle reaches above the box by the height of the opened list, 2 * 23 + 15 = 61
    // pixels for two entries, because this list opens upwards.
    mFunction->Resize(PegRect(centreX - half, boxTop - listHeight, centreX + half, boxBottom));
}

void OutputSignalMapScrn::SetOutput(int32_t output) {
    CloseDropDowns(this);
    mOutput = output;
    mTitle->DataSet(
        (SidString(OutputNameSid(output)) + u": " + SidString(kSelectSensorsSid)).c_str());
    // Zeros stand in for whatever the getter does not write, as its status is not looked at. Only
    // map and mapFunction are used.
    int32_t mode = 0, function = 0, map = 0, mapFunction = 0, number = 0, sort = 0, width = 0;
    DevSettingsGetOutput(output, mode, function, map, mapFunction, number, sort, width);
    // Any stored function other than the any one is shown as all.
    mFunction->SetSelected(mapFunction == kOutputMapAnySelected ? kOutputMapAnySelected
                                                                : kOutputMapAllSelected);
    OutputSignalMapInternal* body = mWindow->Body();
    body->LoadMask(static_cast<uint32_t>(map));
    body->FillSensorNames();
    // Also scrolls the window back to the top, so a newly set output starts at its first sensor.
    Relayout(mReal);
    Invalidate();
}

// Reads the stored values afresh, so no changed flag is needed. Returns true when at least one
// value was stored.
bool OutputSignalMapScrn::SaveSettings() {
    int32_t mode = 0, function = 0, map = 0, mapFunction = 0, number = 0, sort = 0, width = 0;
    DevSettingsGetOutput(mOutput, mode, function, map, mapFunction, number, sort, width);
    bool stored = false;
    const int32_t position = mFunction->GetSelectedIndex();
    // A negative position means no entry is selected and leaves the stored function alone. A
    // stored function that SetOutput could only show as all differs from the position and is
    // replaced, even without an edit.
    if (position >= 0 && position != mapFunction)
        stored |= DevSettingsSetOutputMapFunction(mOutput, position, kStoreEventA, kStoreEventB) ==
                  kDevSettingsOk;
    const auto mask = static_cast<int32_t>(SensorMask());
    if (mask != map)
        stored |=
            DevSettingsSetOutputMap(mOutput, mask, kStoreEventA, kStoreEventB) == kDevSettingsOk;
    // One save covers both values, and none is made when nothing differed or no setter reported
    // success.
    if (stored)
        SaveSystemConfig();
    return stored;
}

// Home and Back both save, and differ only in the link that follows. Saving comes first, while the
// output's controls are still in place.
void OutputSignalMapScrn::leave(bool home) {
    SaveSettings();
    CloseDropDowns(this);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (!home)
        GoBackHome();
    else if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

int OutputSignalMapScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    // With leavesThroughParent set, the parent gets the click instead and leave does not run, so
    // nothing is saved on this path unless the parent calls SaveSettings.
    if ((id == kOutputMapHomeId || id == kOutputMapBackId) && leavesThroughParent &&
        Parent() != nullptr)
        return Parent()->Message(m);
    switch (id) {
    case kOutputMapHomeId:
        leave(true);
        return 0;
    case kOutputMapBackId:
        leave(false);
        return 0;
    case kOutputMapHelpId:
        ShowHelpTopic(kHelpTitleSid, kHelpTextSid);
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
