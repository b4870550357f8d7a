/*
 * Edits a bit set of image filters through tick boxes. A box's signal reaches onControl, directly
 * or passed up by the group window, and OnFilterCheckBox changes the set, shows it again and
 * stores it. ShowFilters derives all ticks, the open or closed state of the out-of-focus group and
 * the note from mFilters, so the boxes never hold state of their own. LoadSettings has to run
 * before each visit, because it also takes the opening value that leaving compares with.
 */
#include "gui/setup/DMFiltersScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "gui/setup/DMParamsScrn.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>

namespace {

constexpr uint16_t kTitleSid = 600; // "Filters"
constexpr uint16_t kHelpSid = 847;
constexpr uint16_t kNoteSid = 601;
constexpr uint16_t kMultipleSid = 1208;
constexpr int32_t kBoxWidth = 150;
constexpr int32_t kLinePadding = 7;
constexpr int32_t kGroupPadding = 5;
constexpr int32_t kTableBottomGap = 5;
constexpr int32_t kNoteAbove = 5;
constexpr int32_t kNoteBelow = 41;
// The second box of a level pair starts this far right of the first.
constexpr int32_t kPairGap = 1;

// The boxes in the order mBoxes holds them; the out-of-focus box has no bit
// of its own.
struct FilterBox {
    uint16_t id;
    int32_t bit;
    uint16_t sid;
};
constexpr FilterBox kBoxes[] = {
    {kFilterNoneId, kFilterNone, 1228},    // "None"
    {kFilterNonUniformId, 32, 603},        // "Non Uniform"
    {kFilterOutOfFocusId, 0, 1268},        // "Out of focus"
    {kFilterLevel1Id, kFilterLevel1, 602}, // "Level 1 "
    {kFilterLevel2Id, 8, 606},             // "Level 2"
    {kFilterLevel3Id, 2, 604},             // "Level 3"
    {kFilterLevel4Id, 4, 605},             // "Level 4"
};
// These indexes follow the order of kBoxes. The first two boxes sit straight on the screen, the
// third heads the group, and those from index 3 on are in the group only while it is open.
// Reordering the table means changing these too.
constexpr size_t kNoneBox = 0, kNonUniformBox = 1, kOutOfFocusBox = 2, kFirstLevelBox = 3;
constexpr size_t kBoxCount = sizeof kBoxes / sizeof kBoxes[0];

bool inGroup(int32_t filters) {
    // The mask 30 is 16 + 8 + 4 + 2, the four level bits. A set of 17 (None and Level 1) is in the
    // group, one of 33 (None and Non Uniform) is not.
    return (filters & kOutOfFocusFilters) != 0;
}

// The out-of-focus group holds its boxes; their ticks are the screen's.
class FilterGroup : public PegWindow {
public:
    FilterGroup() : PegWindow(PegRect()) {}
    // The grouped boxes have this window as their parent, not the screen. Their signals are passed
    // up so that the screen's onControl sees them like those of the other boxes.
    int Message(const PegMessage& m) override {
        if (IsControlSignal(m) && Parent() != nullptr)
            return Parent()->Message(m);
        return PegWindow::Message(m);
    }
};

} // namespace

DMFiltersScrn::DMFiltersScrn()
    : BarcodeParamsScrn(kTitleSid, kHelpSid, nullptr, 0, 3, ParamsSave::None),
      mGroup(new FilterGroup), mNote(MakeParamsNote(kNoteSid)) {
    mGroup->SetColor(kBlack);
    Add(mGroup);
    for (size_t i = 0; i < kBoxCount; ++i) {
        mBoxes[i] = new PegCheckBox(PegRect(), SidString(kBoxes[i].sid).c_str(), kBoxes[i].id,
                                    kStyleEnabled, &kLatinFont15);
        mBoxes[i]->SetTextColors(kYellow, kYellow);
        // The level boxes are left without a parent here; ShowFilters adds them to the group once
        // a level is chosen.
        if (i == kOutOfFocusBox)
            mGroup->Add(mBoxes[i]);
        else if (i < kFirstLevelBox)
            Add(mBoxes[i]);
    }
    // Matches the initial mFilters, which is kFilterNone until the settings are loaded.
    mBoxes[kNoneBox]->SetChecked(true);
    Relayout(LogicalScreenRect());
}

DMFiltersScrn::~DMFiltersScrn() {
    // The level boxes and the note are off the screen while the group is
    // closed or one filter is chosen.
    for (size_t i = kFirstLevelBox; i < kBoxCount; ++i)
        if (mBoxes[i]->Parent() == nullptr)
            delete mBoxes[i];
    if (mNote->Parent() == nullptr)
        delete mNote;
}

PegCheckBox* DMFiltersScrn::Box(uint16_t id) const {
    for (size_t i = 0; i < kBoxCount; ++i)
        if (kBoxes[i].id == id)
            return mBoxes[i];
    return nullptr;
}

int32_t DMFiltersScrn::lineHeight() const {
    return TextHeight(&kLatinFont15) + kLinePadding;
}

int32_t DMFiltersScrn::groupHeight() const {
    // Open, the group takes the line of its own box, two lines of level pairs and the padding;
    // closed, just the one line.
    return inGroup(mFilters) ? 3 * lineHeight() + kGroupPadding : lineHeight();
}

void DMFiltersScrn::layoutBody() {
    const PegRect body = GetWindowBodyRect();
    const PegRect back = GetBottomLeftCornerRect();
    const int32_t line = lineHeight();
    placeTable(PegRect(body.left, body.top, body.right, back.top - kTableBottomGap), line,
               body.Width() - 4, 0);
    PegTable& grid = *table()->Table();
    // Row 2 grows and shrinks with the group, so the grid has to be laid out again before the cell
    // rectangles are read below.
    grid.SetRowHeight(2, groupHeight());
    grid.Layout();
    auto place = [line](PegThing* thing, int32_t left, int32_t top,
                        int32_t width = kBoxWidth) {
        thing->Resize(PegRect(left, top, left + width - 1, top + line - 1));
    };
    const PegRect none = grid.CellRect(0, 0);
    place(mBoxes[kNoneBox], none.left, none.top);
    const PegRect nonUniform = grid.CellRect(1, 0);
    place(mBoxes[kNonUniformBox], nonUniform.left, nonUniform.top);
    const PegRect group = grid.CellRect(2, 0);
    mGroup->Resize(PegRect(group.left, group.top, group.right, group.top + groupHeight() - 1));
    place(mBoxes[kOutOfFocusBox], group.left, group.top);
    const int32_t indent = group.left + GetTitleBarRect().left;
    // A pair keeps inside the group: on a narrow screen its boxes narrow.
    const int32_t levelWidth = std::min(kBoxWidth, (group.right + 1 - indent - kPairGap) / 2);
    for (size_t pair = 0; pair < 2; ++pair) {
        const int32_t top = group.top + int32_t(pair + 1) * line;
        place(mBoxes[kFirstLevelBox + 2 * pair], indent, top, levelWidth);
        place(mBoxes[kFirstLevelBox + 2 * pair + 1], indent + levelWidth + kPairGap, top,
              levelWidth);
    }
    const PegRect title = GetTitleBarRect();
    // The note reaches below the Back button; it ends at the screen's edge
    // (and scrolls what does not fit).
    mNote->Resize(PegRect(title.left, back.top - kNoteAbove, GetTopRightCornerRect().right,
                          std::min<int32_t>(back.top + kNoteBelow, LogicalScreenRect().bottom)));
}

void DMFiltersScrn::LoadSettings() {
    int32_t filters = 0;
    // A failed read keeps the former set and opening value. A good one sets both, so changes are
    // counted from this visit on.
    if (BarcodeToolGetDataMatrixFilters(filters, nullptr, nullptr) == 0)
        mFilters = mOpening = filters;
    ShowFilters();
}

void DMFiltersScrn::ShowFilters() {
    const bool grouped = inGroup(mFilters);
    for (size_t i = 0; i < kBoxCount; ++i) {
        // The out-of-focus box has bit 0 in the table, so a test of its bit would never tick it;
        // it is ticked when at least one level is in the set.
        const bool ticked = i == kOutOfFocusBox ? grouped : (mFilters & kBoxes[i].bit) != 0;
        mBoxes[i]->SetChecked(ticked);
        if (i >= kFirstLevelBox)
            SetChildVisible(mGroup, mBoxes[i], grouped);
    }
    // Runs after mFilters has changed, as the height of the group row depends on it.
    layoutBody();
    SetChildVisible(this, mNote, DataMatrixFilterTextId(mFilters) == kMultipleSid);
    Redraw();
}

void DMFiltersScrn::OnFilterCheckBox(PegCheckBox* box, int32_t bit, bool ticked) {
    const bool outOfFocus = box == mBoxes[kOutOfFocusBox];
    // A box ticked or cleared by ShowFilters already shows the set.
    if (ticked == (outOfFocus ? inGroup(mFilters) : (mFilters & bit) != 0))
        return;
    // Ticking the group box starts with Level 1, since a group without a level could not be told
    // from a closed one. Clearing it drops all four levels: 1 + 16 + 8 = 25 becomes 1.
    if (outOfFocus)
        mFilters = ticked ? mFilters | kFilterLevel1 : mFilters & ~kOutOfFocusFilters;
    else
        mFilters = ticked ? mFilters | bit : mFilters & ~bit;
    // The set is never left empty. Clearing the last filter brings None back, and clearing None
    // while it stands alone just ticks it again.
    if (mFilters == 0)
        mFilters = kFilterNone;
    ShowFilters();
    BarcodeToolSetDataMatrixFilters(mFilters, nullptr, kParamsStoreNow, nullptr, kParamsStoreEvent);
}

void DMFiltersScrn::storeIfChanged() {
    // Compares with the value at opening, not with each step: going from 1 to 17 and back to 1
    // neither stores again nor sets the mark.
    if (mFilters == mOpening)
        return;
    BarcodeToolSetDataMatrixFilters(mFilters, nullptr, kParamsStoreOnClose, nullptr,
                                    kParamsStoreEvent);
    ConfigChangedMark = 1;
}

void DMFiltersScrn::onBack() {
    storeIfChanged();
    // The settings screen shows the filter set by name, so it reads the settings again after the
    // store above.
    if (mParams != nullptr)
        mParams->LoadSettings();
    leave();
}

void DMFiltersScrn::onHome() {
    storeIfChanged();
    leaveHome();
}

bool DMFiltersScrn::onControl(const PegMessage& m) {
    if (!IsControlSignal(m))
        return false;
    const uint16_t code = SignalCode(m.type);
    if (code != kSignalChecked && code != kSignalUnchecked)
        return false;
    // Boxes are matched by the sending object rather than by id, and the same index then gives the
    // bit.
    for (size_t i = 0; i < kBoxCount; ++i) {
        if (m.source == mBoxes[i]) {
            OnFilterCheckBox(mBoxes[i], kBoxes[i].bit, code == kSignalChecked);
            return true;
        }
    }
    return false;
}
