/*
 * Lets the user choose how the patterns of a sort tool decide a pass, and for the specific
 * criterion which pattern counts. LoadSettings reads the stored condition, fills the pattern list
 * and shows the matching criterion. Choices made after that only change the screen and set flags;
 * leaving the screen stores them in one call. Criteria are handled as list positions and
 * translated to the tool's codes at loading and storing, while a pattern is known by its location,
 * which is also its item id.
 */
#include "gui/setup/SortPassCriteria.h"

#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SensorScreenParts.h"
#include "gui/setup/SetupScreenParts.h"
#include "gui/setup/SortPatternParts.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>

namespace {

constexpr uint16_t kTitleSid = 1511;
constexpr uint16_t kHelpBodySid = 973;
constexpr uint16_t kSelectCriteriaSid = 1525;
constexpr uint16_t kPatternLabelSid = 1512;
constexpr uint16_t kErrorSid = 642;
constexpr uint16_t kNoPatternsSid = 1509;
constexpr int32_t kStoreCtx = 1;

// One choice of the criteria list. The order of the table has to match the kCriterion positions:
// positionOfCode turns a stored code into a position, and SelectCriterion takes the code to store
// from the row at that position.
struct Criterion {
    uint16_t textSid;
    uint16_t descriptionSid;
    int32_t code;
};

// By list position; the item ids are the positions plus one.
constexpr Criterion kCriteria[] = {
    {1487, 1488, Insp::kSortOr},
    {1491, 1492, Insp::kSortAnd},
    {1489, 1490, Insp::kSortXor},
    {1493, 1494, Insp::kSortSpecific},
};

constexpr COLORVAL kSelectedText = 23;
constexpr int32_t kItemHeight = 22;
constexpr int32_t kLabelWidth = 120;
constexpr int32_t kPatternLabelWidth = 50;
constexpr int32_t kGap = 5;
constexpr int32_t kDescriptionHeight = 64;
const PegFont* const kTitleFont = &kLatinFont17;
const PegFont* const kSmallFont = &kLatinFont15;

int32_t positionOfCode(int32_t code) {
    switch (code) {
    case Insp::kSortAnd:
        return kCriterionAll;
    case Insp::kSortXor:
        return kCriterionSingle;
    case Insp::kSortSpecific:
        return kCriterionSpecific;
    // The Or code ends here, and so does any unknown one, so the result can always be used as an
    // index into the table.
    default:
        return kCriterionAny;
    }
}

// The fixed height is relied on: Relayout and placePatternList size the open lists as a number of
// items times kItemHeight.
PegPrompt* item(uint16_t id, const char16_t* text, COLORVAL ink) {
    auto* p = new PegPrompt(PegRect(0, 0, 100, kItemHeight - 1), text, id,
                            kFrameNone | kJustifyLeft, kSmallFont);
    p->SetColor(kBlack);
    p->SetTextColors(ink, kSelectedText);
    return p;
}

PegComboBox* combo(uint16_t id) {
    auto* box = new PegComboBox(PegRect(), id);
    box->SetColor(kBlack);
    return box;
}

} // namespace

SortPassCriteria::SortPassCriteria()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeSetupTitle(kCriteriaTitleId, LookupSidText(kTitleSid))),
      mHome(MakeCornerButton(kCriteriaHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kCriteriaHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kCriteriaBackId, kBackButton, kBackButtonPressed)),
      mLabel(MakeSensorLabel(kCriteriaLabelId, LookupSidText(kSelectCriteriaSid))),
      mCriteria(combo(kCriteriaListId)),
      mDescription(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, nullptr, 0,
                                  kSmallFont)),
      mPatternLabel(MakeSensorLabel(kCriteriaLabelId, LookupSidText(kPatternLabelSid))),
      mPatterns(combo(kCriteriaPatternListId)) {
    SetColor(kBlack);
    for (int32_t i = 0; i < 4; ++i)
        mCriteria->AddItem(item(uint16_t(i + 1), LookupSidText(kCriteria[i].textSid), kWhite));
    mCriteria->SetSelected(kCriterionAny);
    mDescription->SetColor(kBlack);
    mDescription->SetTextColors(kSetupYellow, kSetupYellow);
    // The pattern label and list are left out on purpose; showCriterion adds them when they are
    // needed.
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mLabel), static_cast<PegThing*>(mCriteria),
                            static_cast<PegThing*>(mDescription)})
        Add(child);
    showCriterion(kCriterionAny);
    Relayout(LogicalScreenRect());
}

SortPassCriteria::~SortPassCriteria() {
    // These three can be off the window: the pattern parts while another criterion is shown, the
    // criteria list while the error box is up. Without a parent they must be deleted here;
    // attached ones are left to the window.
    for (PegThing* child : {static_cast<PegThing*>(mCriteria),
                            static_cast<PegThing*>(mPatternLabel),
                            static_cast<PegThing*>(mPatterns)})
        if (child->Parent() == nullptr)
            delete child;
}

void SortPassCriteria::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetTopRightCornerRect());
    mBack->Resize(GetBottomLeftCornerRect());
    mCriteria->Close();
    const PegRect body = GetWindowBodyRect();
    const int32_t top = GetTopLeftCornerRect().bottom + 2 * kGap;
    const int32_t box = mCriteria->BoxHeight();
    mLabel->Resize(PegRect(body.left, top, body.left + kLabelWidth - 1, top + box - 1));
    // The rectangle includes the open list, 4 * 22 = 88 pixels below the closed box. The
    // description starts right under the closed box, so the open list covers it.
    mCriteria->Resize(PegRect(body.left + kLabelWidth + kGap, top, body.right,
                              top + box + 4 * kItemHeight - 1));
    const int32_t textTop = top + box + kGap;
    mDescription->Resize(
        PegRect(body.left, textTop, body.right, textTop + kDescriptionHeight - 1));
    // Has to come last, since the pattern list is placed from the bottom of the description.
    placePatternList();
}

// The pattern list opens below its box down to above the Back button, at
// most one item height a pattern.
void SortPassCriteria::placePatternList() {
    mPatterns->Close();
    const PegRect body = GetWindowBodyRect();
    const int32_t top = mDescription->Rect().bottom + 1 + kGap;
    const int32_t box = mPatterns->BoxHeight();
    // Zero at least, so a short screen can't give the list a negative height. With 100 pixels of
    // room, 3 patterns get 3 * 22 = 66, while 6 would need 132 and get 100.
    const int32_t room = std::max(0, GetBottomLeftCornerRect().top - kGap - (top + box));
    const int32_t list = std::min(room, kItemHeight * patternCount);
    mPatternLabel->Resize(PegRect(body.left, top, body.left + kPatternLabelWidth - 1,
                                  top + box - 1));
    mPatterns->Resize(PegRect(body.left + kPatternLabelWidth + kGap, top, body.right,
                              top + box + list - 1));
}

void SortPassCriteria::LoadSettings() {
    ConfigChangedMark = 0;
    // These values stand if the read below sets neither: the Or criterion and the first stored
    // slot.
    int32_t code = Insp::kSortOr;
    int32_t number = Insp::kFirstStoredSlot;
    SortToolGetPatternCondition(code, number, SortToolNameInUse(), nullptr);
    // Filled before the criterion is shown, because showCriterion tests patternCount to decide
    // whether the pattern list appears.
    FillPatterns(number);
    // The stored criterion as it is, also a specific one whose pattern went.
    position = positionOfCode(code);
    mCriteria->SetSelected(position);
    showCriterion(position);
    criteriaChanged = false;
    CloseDropDowns(this);
}

void SortPassCriteria::FillPatterns(int32_t location) {
    mPatterns->RemoveAllItems();
    patternCount = 0;
    int32_t chosen = 0;
    for (int32_t n = 1; n <= kPatternLocations; ++n) {
        const Insp::SortPattern* pattern = StoredSortPattern(n);
        if (pattern == nullptr)
            continue;
        // location is a stored place, chosen an index into the list, and the two differ when
        // places are empty. With patterns at 1 and 3 and location 3, chosen becomes 1 and that
        // item's id is 3. If the location holds no pattern, the first one in the list is selected.
        if (n == location)
            chosen = patternCount;
        mPatterns->AddItem(item(uint16_t(n), pattern->name, kSetupYellow));
        ++patternCount;
    }
    mPatterns->SetSelected(patternCount > 0 ? chosen : -1);
    // The height of the list depends on patternCount, so it is placed again after each filling.
    placePatternList();
}

void SortPassCriteria::showCriterion(int32_t shown) {
    mDescription->DataSet(LookupSidText(kCriteria[shown].descriptionSid));
    // With no patterns the list stays hidden even for the specific criterion; its description is
    // still shown.
    const bool specific = shown == kCriterionSpecific && patternCount > 0;
    SetChildVisible(this, mPatternLabel, specific);
    SetChildVisible(this, mPatterns, specific);
    Redraw();
}

void SortPassCriteria::SelectCriterion(int32_t chosen, bool store) {
    // Also drops the -1 that a list without a selection would give, before it is used as an index.
    if (chosen < kCriterionAny || chosen > kCriterionSpecific)
        return;
    if (chosen == kCriterionSpecific && patternCount == 0) {
        // The specific criterion needs a pattern. The criteria list is taken off while the box is
        // up, then put back with the previous choice; position hasn't been touched yet and still
        // holds it.
        SetChildVisible(this, mCriteria, false);
        RunSetupBox(BoxParent(), kErrorSid, kNoPatternsSid);
        SetChildVisible(this, mCriteria, true);
        mCriteria->SetSelected(position);
        mCriteria->Redraw();
        return;
    }
    position = chosen;
    mCriteria->SetSelected(chosen);
    // A choice made on the screen ends here, with the description and pattern list brought up to
    // date. Only the call from leave goes on to the tool.
    if (!store) {
        showCriterion(chosen);
        return;
    }
    const PegThing* selected = mPatterns->GetSelected();
    // The item's id is the pattern's location. The other criteria don't use a pattern and store 0.
    const int32_t number =
        chosen == kCriterionSpecific && selected != nullptr ? int32_t(selected->Id()) : 0;
    SortToolSetPatternCondition(kCriteria[chosen].code, number, SortToolNameInUse(), kStoreCtx,
                                nullptr, kStoreCtx);
    ConfigChangedMark = 1;
}

void SortPassCriteria::leave(bool back) {
    // An untouched screen stores nothing, so just looking doesn't set ConfigChangedMark. This
    // comes before the screen is removed, since SelectCriterion may still put up its error box and
    // switch the list off and on in this window.
    if (criteriaChanged || patternChanged)
        SelectCriterion(mCriteria->GetSelectedIndex(), true);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (!back) {
        ReturnHomeScreen();
        return;
    }
    GetMenuHost().CloseMessageBox();
    GoBackHome();
}

int SortPassCriteria::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kCriteriaHomeId, kSignalClicked):
        leave(false);
        return 0;
    case SignalType(kCriteriaHelpId, kSignalClicked):
        ShowSetupHelp(kTitleSid, kHelpBodySid);
        return 0;
    case SignalType(kCriteriaBackId, kSignalClicked):
        leave(true);
        return 0;
    case SignalType(kCriteriaListId, kSignalSelectChanged):
        criteriaChanged = true;
        // The datum is the item id, one more than the position: id 3 gives position 2. The choice
        // is shown but not stored yet.
        SelectCriterion(int32_t(m.datum) - 1, false);
        return 0;
    case SignalType(kCriteriaPatternListId, kSignalSelectChanged):
        // Only noted; the chosen pattern is read from the list when the screen is left.
        patternChanged = true;
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
