/*
 * Lets the user tick which fields a data export sends, on a general page and five tool pages
 * behind it. Each page is a scrolling window around a body, and each body makes one box per entry
 * of a table that pairs the box with the getter and setter of its flag. LoadSettings fills the
 * boxes from the flags, and leaving the screen writes back those that differ. Only the current
 * page is a child of the screen; mWindows keeps the others. An arrow on the general page sends a
 * code to the screen, which turns it into a page number.
 */
#include "gui/comms/DataExportSelScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>

namespace {

constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kHomeId = 2002;
constexpr uint16_t kHelpId = 2003;
constexpr uint16_t kBackId = 2004;
// The windows take ids 2005 to 2010 in page order. The general page's id is also part of the code
// its arrows send, which the screen decodes with this same constant.
constexpr uint16_t kFirstWindowId = 2005;
constexpr uint16_t kBodyId = 1000;

constexpr uint16_t kSidTitle = 528;
constexpr uint16_t kSidHelp = 831;


// Rows take the height of the 25 x 25 arrow picture and 6.
constexpr int32_t kArrowSize = 25;
constexpr int32_t kRowPitch = kArrowSize + 6;
constexpr int32_t kRowTop = 2;
// Both gaps count from the body's right edge: an arrow spans 60 to 35 pixels left of it and a row
// ends where the arrow begins. The frames end 21 pixels from the edge and so take in the arrow.
constexpr int32_t kRowRightGap = kArrowSize + 35;
constexpr int32_t kArrowRightGap = 35;
constexpr int32_t kArrowInset = 3;
constexpr int32_t kIndentUnits = 12;
constexpr int32_t kRowInset = 5;
constexpr int32_t kBodyTail = 2;
constexpr int32_t kOutlineLeft = 8;
constexpr int32_t kOutlineRightGap = 21;

// The pages stand 5 pixels above the window body when built and 5 below it
// once laid out again; both end 8 pixels below it.
constexpr int32_t kPagesRiseAtStart = 5;
constexpr int32_t kPagesDropOnRelayout = 5;
constexpr int32_t kPagesOverhang = 8;

// The general body's notification that an arrow opens a tool page:
// 128 + 16 x window id + 35 + the tool (Area 0 .. Barcode 4).
constexpr uint16_t kOpenToolCode = 35;

// Indentations of the general page.
constexpr int32_t kFieldIndent = 1;
constexpr int32_t kSubRowIndent = 2;
constexpr int32_t kToolPromptIndent = 3;

// The position in this table, not the box id, is the index into mBoxes, so the entries must stay
// in step with GeneralField below. The ids do not follow the positions: 4004 stands third.
const DataExportField kGeneralFields[] = {
    {4000, 513, DevSettingsGetExportPassFailEnabled, DevSettingsSetExportPassFailEnabled},
    {4001, 1061, DevSettingsGetExportInspNameEnabled, DevSettingsSetExportInspNameEnabled},
    {4004, 1455, DevSettingsGetExportToolResultEnabled, DevSettingsSetExportToolResultEnabled},
    {4005, 1457, DevSettingsGetExportSensorResultNameEnabled,
     DevSettingsSetExportSensorResultNameEnabled},
    {4006, 1458, DevSettingsGetExportSensorResultPassFailEnabled,
     DevSettingsSetExportSensorResultPassFailEnabled},
    {4007, 1456, DevSettingsGetExportSensorResultExecTimeEnabled,
     DevSettingsSetExportSensorResultExecTimeEnabled},
    {4002, 732, DevSettingsGetExportFrameNumberEnabled, DevSettingsSetExportFrameNumberEnabled},
    {4003, 1067, DevSettingsGetExportInspTimeEnabled, DevSettingsSetExportInspTimeEnabled},
};
// Positions in kGeneralFields.
enum GeneralField {
    kPassFailField,
    kInspNameField,
    kSensorResultField,
    kSubNameField,
    kSubPassFailField,
    kSubExecTimeField,
    kFrameNumberField,
    kInspTimeField,
};

// A tool's line on the general page: a prompt, the arrow that opens the tool's page, and the text
// id of the prompt.
struct ToolRow {
    uint16_t promptId;
    uint16_t arrowId;
    uint16_t sid;
};
// The order is tied to the pages: entry t opens page t + 1. Barcode must stay last, since subRows
// takes the entries before it as a group.
const ToolRow kTools[DataExportCheckListInternal::kToolRows] = {
    {4008, 4013, 41}, {4009, 4014, 488}, {4010, 4015, 1174}, {4011, 4016, 1535}, {4012, 4017, 53},
};
constexpr int32_t kBarcodeTool = 4;

// The box ids of each page start again at 4000. They cannot be confused, because Box searches the
// boxes of one body only.
const DataExportField kAreaFields[] = {
    {4000, 497, DevSettingsGetExportAreaCountEnabled, DevSettingsSetExportAreaCountEnabled},
    {4001, 1089, DevSettingsGetExportAreaRangeEnabled, DevSettingsSetExportAreaRangeEnabled},
};
const DataExportField kBlemishFields[] = {
    {4000, 497, DevSettingsGetExportBlemishCountEnabled, DevSettingsSetExportBlemishCountEnabled},
    {4001, 484, DevSettingsGetExportBlemishEdgeLenRangeEnabled,
     DevSettingsSetExportBlemishEdgeLenRangeEnabled},
};
const DataExportField kMatchFields[] = {
    {4000, 497, DevSettingsGetExportMatchCountEnabled, DevSettingsSetExportMatchCountEnabled},
    {4001, 1295, DevSettingsGetExportMatchPercentEnabled, DevSettingsSetExportMatchPercentEnabled},
};
const DataExportField kSortFields[] = {
    {4000, 497, DevSettingsGetExportSortCountEnabled, DevSettingsSetExportSortCountEnabled},
    {4001, 1295, DevSettingsGetExportSortPercentMatchEnabled,
     DevSettingsSetExportSortPercentMatchEnabled},
    {4002, 516, DevSettingsGetExportSortNumbersEnabled, DevSettingsSetExportSortNumbersEnabled},
    {4003, 515, DevSettingsGetExportSortNamesEnabled, DevSettingsSetExportSortNamesEnabled},
};
// Shown in this order, not by id: the exported order follows the screen.
const DataExportField kBarcodeFields[] = {
    {4000, 56, DevSettingsGetExportBarcodeCountEnabled, DevSettingsSetExportBarcodeCountEnabled},
    {4003, 526, DevSettingsGetExportBarcodeDataLengthEnabled,
     DevSettingsSetExportBarcodeDataLengthEnabled},
    {4001, 1567, DevSettingsGetExportBarcodeTypeEnabled, DevSettingsSetExportBarcodeTypeEnabled},
    {4002, 57, DevSettingsGetExportBarcodeDataEnabled, DevSettingsSetExportBarcodeDataEnabled},
};

// The length comes from the array's type, so a table can grow without a second number to update; a
// plain pointer would not compile here.
template <size_t N> constexpr int32_t countOf(const DataExportField (&)[N]) {
    return int32_t(N);
}

// A template because it serves both check boxes and prompts. Both text colours get the same value,
// so the row looks the same whichever of them is in use.
template <typename Row> void setTextColour(Row* row, COLORVAL colour) {
    row->SetColor(kBlack);
    row->SetTextColors(colour, colour);
    row->Invalidate();
}

} // namespace

// ---- a body ----

DataExportBaseCheckListInternal::DataExportBaseCheckListInternal(const PegRect& rect,
                                                                 const DataExportField* fields,
                                                                 int32_t count)
    : PegThing(rect, kBodyId, kStyleEnabled), mFields(fields), mFieldCount(count) {
    SetColor(kBlack);
    // Boxes are made without a place and are not yet children of the body; the derived class's
    // Relayout sizes and adds them. Box i belongs to field i, which LoadSettings and SaveSettings
    // rely on.
    for (int32_t i = 0; i < count; ++i) {
        auto* box = new PegCheckBox(PegRect(), LookupSidText(fields[i].sid), fields[i].boxId,
                                    kStyleEnabled, &kLatinFont15);
        setTextColour(box, kYellow);
        mBoxes.push_back(box);
    }
}

DataExportBaseCheckListInternal::~DataExportBaseCheckListInternal() {
    // Rows a layout left off are still ours.
    for (PegCheckBox* box : mBoxes)
        DeleteIfDetached(box);
}

// Finds a box whether or not the current layout shows it; null when the page has no box of that
// id.
PegCheckBox* DataExportBaseCheckListInternal::Box(uint16_t id) const {
    for (PegCheckBox* box : mBoxes)
        if (box->Id() == id)
            return box;
    return nullptr;
}

void DataExportBaseCheckListInternal::LoadSettings() {
    for (int32_t i = 0; i < mFieldCount; ++i)
        mBoxes[size_t(i)]->SetChecked(mFields[i].get() != 0);
}

bool DataExportBaseCheckListInternal::SaveSettings() {
    bool stored = false;
    for (int32_t i = 0; i < mFieldCount; ++i) {
        const bool on = mBoxes[size_t(i)]->IsChecked();
        // The flag is read again here rather than remembered from loading, so only a real
        // difference is stored. Any nonzero flag counts as ticked and is not rewritten as 1.
        if (on == (mFields[i].get() != 0))
            continue;
        // Stored on leaving the screen.
        mFields[i].set(on ? 1 : 0, 3, 1);
        stored = true;
    }
    return stored;
}

// Coordinates are inclusive. In a body with left 0, top 0 and right 239 a unit is 240 / 12 = 20,
// so position 2 with indentation 1 starts at x 25, ends at x 179 and runs from y 64 to y 93. The
// next row starts at y 95.
PegRect DataExportBaseCheckListInternal::rowRect(int32_t position, int32_t indent) const {
    const int32_t unit = (mReal.right - mReal.left + 1) / kIndentUnits;
    const int32_t top = mReal.top + kRowTop + kRowPitch * position;
    return PegRect(mReal.left + kRowInset + indent * unit, top, mReal.right - kRowRightGap,
                   top + kRowPitch - kRowTop);
}

void DataExportBaseCheckListInternal::placeRow(PegThing* row, int32_t position, int32_t indent) {
    row->Resize(rowRect(position, indent));
    // Rows are added as they are placed, so the order of the children follows the order of the
    // calls.
    AddToEnd(row);
}

void DataExportBaseCheckListInternal::endAfterRow(int32_t position) {
    PegRect rect = mReal;
    // The row rectangle depends on the body's top, left and right but not on its bottom, so
    // changing the bottom here leaves the placed rows valid. With two rows the body ends 64 pixels
    // below its top.
    rect.bottom = rowRect(position, 0).bottom + kBodyTail;
    Resize(rect);
}

void DataExportBaseCheckListInternal::outlineBoxes(const PegCheckBox* tall, int32_t tallBottom) {
    for (const PegCheckBox* box : mBoxes) {
        // A box that the layout left off still has its old or empty rectangle and must not be
        // framed.
        if (box->Parent() != this)
            continue;
        const PegRect& b = box->Rect();
        const int32_t bottom = box == tall ? tallBottom : b.bottom;
        // Frames of neighbouring rows share a line: a row ending at y 31 is framed to 32, and the
        // next one, starting at 33, is framed from 32.
        Screen()->Rectangle(
            PegRect(b.left - kOutlineLeft, b.top - 1, mReal.right - kOutlineRightGap, bottom + 1),
            kGrey, 1);
    }
}

int DataExportBaseCheckListInternal::Message(const PegMessage& m) {
    // A box's toggle stays in the box until the screen is left.
    for (const PegCheckBox* box : mBoxes)
        if (m.source == box && IsControlSignal(m))
            return 0;
    return PegThing::Message(m);
}

void DataExportBaseCheckListInternal::Draw() {
    BeginDraw();
    DrawOnBackground(this);
    outlineBoxes(nullptr, 0);
    EndDraw();
}

// ---- a tool page ----

DataExportToolCheckListInternal::DataExportToolCheckListInternal(const PegRect& rect,
                                                                 const DataExportField* fields,
                                                                 int32_t count)
    : DataExportBaseCheckListInternal(rect, fields, count) {
    // Relayout is pure virtual in the base class, so the first layout has to wait until this
    // constructor, where the call reaches this class's version.
    Relayout(rect);
}

void DataExportToolCheckListInternal::Relayout(const PegRect& rect) {
    Resize(rect);
    for (size_t i = 0; i < mBoxes.size(); ++i)
        placeRow(mBoxes[i], int32_t(i), kFieldIndent);
    // The last row's position is one less than the number of fields, as positions count from 0.
    endAfterRow(mFieldCount - 1);
}

DataExportAreaCheckListInternal::DataExportAreaCheckListInternal(const PegRect& rect)
    : DataExportToolCheckListInternal(rect, kAreaFields, countOf(kAreaFields)) {}
DataExportBlemishCheckListInternal::DataExportBlemishCheckListInternal(const PegRect& rect)
    : DataExportToolCheckListInternal(rect, kBlemishFields, countOf(kBlemishFields)) {}
DataExportMatchCheckListInternal::DataExportMatchCheckListInternal(const PegRect& rect)
    : DataExportToolCheckListInternal(rect, kMatchFields, countOf(kMatchFields)) {}
DataExportSortCheckListInternal::DataExportSortCheckListInternal(const PegRect& rect)
    : DataExportToolCheckListInternal(rect, kSortFields, countOf(kSortFields)) {}
DataExportBarcodeCheckListInternal::DataExportBarcodeCheckListInternal(const PegRect& rect)
    : DataExportToolCheckListInternal(rect, kBarcodeFields, countOf(kBarcodeFields)) {}

// ---- the general page ----

DataExportCheckListInternal::DataExportCheckListInternal(const PegRect& rect)
    : DataExportBaseCheckListInternal(rect, kGeneralFields, countOf(kGeneralFields)) {
    // All five tools get their parts, whichever of them the model shows; subRows picks from them
    // at each layout, so they must exist before Relayout is called below.
    for (int32_t t = 0; t < kToolRows; ++t) {
        mToolPrompts[t] =
            MakeListPrompt(kTools[t].promptId, kJustifyLeft, LookupSidText(kTools[t].sid));
        mToolArrows[t] =
            new DualTextButton(PegRect(), kTools[t].arrowId, &kArrowButton, &kArrowButtonPressed,
                               uint16_t(0), uint16_t(0), kStyleEnabled);
    }
    Relayout(rect);
}

DataExportCheckListInternal::~DataExportCheckListInternal() {
    // Tools that the model does not show, and arrows taken off while Sensor Result is unticked,
    // have no parent that would delete them.
    for (int32_t t = 0; t < kToolRows; ++t) {
        DeleteIfDetached(mToolPrompts[t]);
        DeleteIfDetached(mToolArrows[t]);
    }
}

// Decides which rows stand under Sensor Result, from top to bottom. The Tolv edition gets seven:
// name, pass/fail, the four tools before Barcode, and execution time. The Marq line gets Barcode
// alone, less indented, and other models get none. The pointers stay owned by the page.
std::vector<DataExportCheckListInternal::SubRow> DataExportCheckListInternal::subRows() const {
    if (IsTolvEdition()) {
        std::vector<SubRow> rows = {{mBoxes[kSubNameField], kSubRowIndent, nullptr},
                                    {mBoxes[kSubPassFailField], kSubRowIndent, nullptr}};
        for (int32_t t = 0; t < kBarcodeTool; ++t)
            rows.push_back({mToolPrompts[t], kToolPromptIndent, mToolArrows[t]});
        rows.push_back({mBoxes[kSubExecTimeField], kSubRowIndent, nullptr});
        return rows;
    }
    if (IsMarqProductLine())
        return {{mToolPrompts[kBarcodeTool], kSubRowIndent, mToolArrows[kBarcodeTool]}};
    return {};
}

void DataExportCheckListInternal::Relayout(const PegRect& rect) {
    // The rectangle passed in may be mReal itself, so it is used only here, before endAfterRow
    // changes mReal.
    Resize(rect);
    // The model's line may have changed since the last layout.
    while (First() != nullptr)
        Remove(First());
    int32_t position = 0;
    for (GeneralField f : {kPassFailField, kInspNameField, kSensorResultField})
        placeRow(mBoxes[f], position++, kFieldIndent);
    for (const SubRow& sub : subRows()) {
        placeRow(sub.row, position, sub.indent);
        // A disabled arrow is left out rather than greyed. Its row keeps its place, so the rows
        // below do not move when Sensor Result is toggled.
        if (sub.arrow != nullptr && mSubRowsEnabled) {
            const PegRect row = rowRect(position, sub.indent);
            sub.arrow->Resize(PegRect(mReal.right - kRowRightGap, row.top + kArrowInset,
                                      mReal.right - kArrowRightGap, row.bottom - kArrowInset));
            AddToEnd(sub.arrow);
        }
        ++position;
    }
    for (GeneralField f : {kFrameNumberField, kInspTimeField})
        placeRow(mBoxes[f], position++, kFieldIndent);
    // The position has already moved past the last row. The Tolv edition places 3 + 7 + 2 = 12
    // rows and so ends after position 11.
    endAfterRow(position - 1);
}

void DataExportCheckListInternal::LoadSettings() {
    DataExportBaseCheckListInternal::LoadSettings();
    // This picks up a changed model but not the state of the sub rows; that follows the Sensor
    // Result box when the page is shown.
    Relayout(mReal);
}

void DataExportCheckListInternal::setSubRowsEnabled(bool enabled) {
    mSubRowsEnabled = enabled;
    const COLORVAL colour = enabled ? kYellow : kGrey;
    // Boxes must be disabled as well as greyed, while the prompts only change colour. The arrows
    // are handled by the next Relayout, which reads mSubRowsEnabled.
    for (GeneralField f : {kSubNameField, kSubPassFailField, kSubExecTimeField}) {
        setTextColour(mBoxes[f], colour);
        mBoxes[f]->Enable(enabled);
    }
    for (PegPrompt* prompt : mToolPrompts)
        setTextColour(prompt, colour);
}

void DataExportCheckListInternal::SetSensorResultRowsEnabled(bool enabled) {
    // The state has to be set before the layout, because Relayout decides from it whether the
    // arrows are added.
    setSubRowsEnabled(enabled);
    Relayout(mReal);
    Redraw();
    RedrawMainFrame();
}

void DataExportCheckListInternal::onArrow(int32_t tool) {
    PegThing* window = Parent();
    PegThing* screen = window != nullptr ? window->Parent() : nullptr;
    // Without a window inside a screen there is nobody to tell, and with Sensor Result unticked
    // the tool pages stay closed.
    if (screen == nullptr || !mBoxes[kSensorResultField]->IsChecked())
        return;
    // For Sort, tool 3, on window 2005 the code is 128 + 32080 + 35 + 3 = 32246.
    PegMessage m(uint16_t(kMsgFirstSignal + 16u * window->Id() + kOpenToolCode + tool), 0, screen);
    m.source = this;
    // The screen is called directly and takes this page's window off before it returns, so nothing
    // here should rely on the page still being shown afterwards.
    screen->Message(m);
}

int DataExportCheckListInternal::Message(const PegMessage& m) {
    if (m.type == kMsgShow) {
        // The sub rows are matched to the box on each showing, since loading ticks the boxes
        // without adjusting them.
        SetSensorResultRowsEnabled(mBoxes[kSensorResultField]->IsChecked());
        return DataExportBaseCheckListInternal::Message(m);
    }
    // This must come before the base class, which would swallow the toggle and leave the sub rows
    // as they were.
    if (m.source == mBoxes[kSensorResultField] && IsControlSignal(m)) {
        SetSensorResultRowsEnabled(mBoxes[kSensorResultField]->IsChecked());
        return 0;
    }
    for (int32_t t = 0; t < kToolRows; ++t) {
        if (m.source == mToolArrows[t] && m.type == SignalType(kTools[t].arrowId, kSignalClicked)) {
            onArrow(t);
            return 0;
        }
    }
    return DataExportBaseCheckListInternal::Message(m);
}

void DataExportCheckListInternal::Draw() {
    BeginDraw();
    DrawOnBackground(this);
    // Sensor Result's frame takes in its sub rows.
    const PegCheckBox* sensorResult = mBoxes[kSensorResultField];
    const std::vector<SubRow> subs = subRows();
    // With the body's top at y 0, Sensor Result is at position 2 and the Tolv edition's last sub
    // row at position 9, so the frame runs from y 63 to y 311. Boxes among the sub rows still get
    // their own frames inside it; prompts get none.
    const int32_t bottom =
        subs.empty() ? sensorResult->Rect().bottom : subs.back().row->Rect().bottom;
    outlineBoxes(sensorResult, bottom);
    EndDraw();
}

// ---- the page windows ----

DataExportBaseCheckListWnd::DataExportBaseCheckListWnd(const PegRect& rect, uint16_t id,
                                                       DataExportBaseCheckListInternal* body)
    : PegWindow(rect, id, kFrameNone), mBody(body) {
    SetColor(kBlack);
    SetScrollMode(kScrollAutoVertical);
    // The body is laid out by its own constructor before it arrives here, so its height is final
    // when the scroll bars are checked.
    Add(mBody);
    CheckScrollBars();
}

void DataExportBaseCheckListWnd::Relayout(const PegRect& rect) {
    // The scroll position goes back to the start before the body is given the page's rectangle,
    // and the scroll bars are checked only after both body and window have their new size.
    SetScroll(0, 0);
    // The body takes the whole page; a scroll bar lies over its right edge.
    mBody->Relayout(rect);
    Resize(rect);
    CheckScrollBars();
    Invalidate();
}

int DataExportBaseCheckListWnd::Message(const PegMessage& m) {
    // The body hears that it is shown, as a thing added to a shown window.
    if (m.type == kMsgShow)
        mBody->Message(m);
    return PegWindow::Message(m);
}

DataExportCheckListWnd::DataExportCheckListWnd(const PegRect& rect)
    : DataExportBaseCheckListWnd(rect, kFirstWindowId, new DataExportCheckListInternal(rect)) {}
DataExportAreaCheckListWnd::DataExportAreaCheckListWnd(const PegRect& rect)
    : DataExportBaseCheckListWnd(rect, kFirstWindowId + 1,
                                 new DataExportAreaCheckListInternal(rect)) {}
DataExportBlemishCheckListWnd::DataExportBlemishCheckListWnd(const PegRect& rect)
    : DataExportBaseCheckListWnd(rect, kFirstWindowId + 2,
                                 new DataExportBlemishCheckListInternal(rect)) {}
DataExportMatchCheckListWnd::DataExportMatchCheckListWnd(const PegRect& rect)
    : DataExportBaseCheckListWnd(rect, kFirstWindowId + 3,
                                 new DataExportMatchCheckListInternal(rect)) {}
DataExportSortCheckListWnd::DataExportSortCheckListWnd(const PegRect& rect)
    : DataExportBaseCheckListWnd(rect, kFirstWindowId + 4,
                                 new DataExportSortCheckListInternal(rect)) {}
DataExportBarcodeCheckListWnd::DataExportBarcodeCheckListWnd(const PegRect& rect)
    : DataExportBaseCheckListWnd(rect, kFirstWindowId + 5,
                                 new DataExportBarcodeCheckListInternal(rect)) {}

// ---- the screen ----

namespace {

// For a window body from y 40 to y 200 the pages run from 35 to 208 when built and from 45 to 208
// after a new layout.
PegRect pagesRect(int32_t topShift) {
    PegRect r = GetWindowBodyRect();
    r.top += topShift;
    r.bottom += kPagesOverhang;
    return r;
}

} // namespace

DataExportSelScrn::DataExportSelScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeTitlePrompt(kTitleId, LookupSidText(kSidTitle))),
      mHome(MakeCornerButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)) {
    SetColor(kBlack);
    placeFrame();
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    const PegRect pages = pagesRect(-kPagesRiseAtStart);
    mWindows[0] = new DataExportCheckListWnd(pages);
    mWindows[1] = new DataExportAreaCheckListWnd(pages);
    mWindows[2] = new DataExportBlemishCheckListWnd(pages);
    mWindows[3] = new DataExportMatchCheckListWnd(pages);
    mWindows[4] = new DataExportSortCheckListWnd(pages);
    mWindows[5] = new DataExportBarcodeCheckListWnd(pages);
    // Page 0 is already the current number, so ShowPage only adds its window and removes nothing.
    ShowPage(0);
}

DataExportSelScrn::~DataExportSelScrn() {
    // Runs before the base class's destructor, while the shown page still has its parent; the five
    // detached windows are deleted here.
    for (DataExportBaseCheckListWnd* w : mWindows)
        DeleteIfDetached(w);
}

void DataExportSelScrn::placeFrame() {
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
}

DataExportCheckListInternal* DataExportSelScrn::General() const {
    // The cast holds because the constructor puts a DataExportCheckListWnd, whose body is of this
    // type, into slot 0.
    return static_cast<DataExportCheckListInternal*>(Body(0));
}

void DataExportSelScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    placeFrame();
    const PegRect pages = pagesRect(kPagesDropOnRelayout);
    // Detached pages are laid out too, so ShowPage can swap them in without any layout of its own.
    for (DataExportBaseCheckListWnd* w : mWindows)
        w->Relayout(pages);
}

void DataExportSelScrn::LoadSettings() {
    ShowPage(0);
    for (DataExportBaseCheckListWnd* w : mWindows) {
        w->Body()->LoadSettings();
        // From the top, with a scroll bar only where the rows of this model
        // need one.
        w->Relayout(w->Rect());
    }
}

void DataExportSelScrn::SaveSettings() {
    bool stored = false;
    // Every page stores its own, whatever an earlier one did.
    for (DataExportBaseCheckListWnd* w : mWindows)
        stored = w->Body()->SaveSettings() || stored;
    if (stored)
        SaveSystemConfig();
}

void DataExportSelScrn::ShowPage(int32_t page) {
    // A number out of range shows the nearest page: -1 gives the general page and 9 gives Barcode.
    page = std::clamp(page, 0, kDataExportPages - 1);
    // Removing detaches the old page without deleting it, so its boxes keep their ticks while
    // another page is shown.
    if (page != mPage)
        Remove(mWindows[mPage]);
    Add(mWindows[page]);
    mPage = page;
}

void DataExportSelScrn::leave(bool home) {
    // Saves before anything else, as this is the only place in the screen that stores the boxes;
    // both ways out pass through here.
    SaveSettings();
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (!home)
        GoBackHome();
    else if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

int DataExportSelScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kHomeId, kSignalClicked):
        leave(true);
        return 0;
    case SignalType(kHelpId, kSignalClicked):
        ShowHelpTopic(kSidTitle, kSidHelp);
        return 0;
    case SignalType(kBackId, kSignalClicked):
        // From a tool page, Back only returns to the general page and stores nothing yet; its
        // changes wait in the boxes until the screen is left.
        if (mPage != 0)
            ShowPage(0);
        else
            leave(false);
        return 0;
    // The message goes on from the window to its body, where the general page adjusts its sub
    // rows.
    case kMsgShow:
        // The page shown hears it with the screen.
        mWindows[mPage]->Message(m);
        return PegWindow::Message(m);
    default:
        break;
    }
    // Undoes the sum made in onArrow: 32246 gives tool 3 and so page 4, Sort. The subtraction is
    // signed, so smaller message types come out negative and fail the range check.
    const int32_t openTool =
        int32_t(m.type) - (kMsgFirstSignal + 16 * kFirstWindowId + kOpenToolCode);
    if (openTool >= 0 && openTool < DataExportCheckListInternal::kToolRows) {
        ShowPage(openTool + 1);
        return 0;
    }
    return PegWindow::Message(m);
}
