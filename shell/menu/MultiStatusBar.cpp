/*
 * Runs the strip at the top of the home screen. Its five parts are made once and then attached or
 * detached as the mode asks; mMode holds the mode in force and mPreviousMode the one RestoreMode
 * goes back to. A click on the tool button opens the parameter menu for the kind of overlay item
 * selected, and a click on an entry closes that menu and runs a menu node through the menu host.
 * mOpenMenu links the two steps, since the same entry id can mean different nodes in different
 * menus.
 */
#include "shell/menu/MultiStatusBar.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMenu.h"
#include "platform/peg/PegMenuButton.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegStyles.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "vision/base/WideString.h"

#include <string>

namespace {

constexpr int32_t kSideInset = 38;
constexpr int32_t kBarHeight = 38;
// With the bar 38 high, the parts take its rows 5 to 37.
constexpr int32_t kPartsDown = 5;
constexpr int32_t kIconWidth = 33;
const PegFont* const kToolFont = &kLatinFont17;
// The tool button's second notification takes an open menu away.
constexpr uint16_t kToolButtonSecondSignal = 2;
// Entry ids of the parameter menus.
constexpr uint16_t kFirstParamEntryId = 7;
// Wider than the ids in use, which end at 18. Ids 19 to 22 are taken by Message but match no
// entry, so nothing runs. An entry with an id above 22 would not be seen at all.
constexpr uint16_t kLastParamEntryId = 22;
// A name cut to fit keeps at least this many characters before the "...".
constexpr size_t kToolTextKept = 5;

// One line of a parameter menu: the id its click signal carries, the text, and the menu node it
// runs.
struct ParamEntry {
    uint16_t id;
    uint16_t sid;
    int32_t node;
    // Pass Count of the Area and Match tools shows the bar's icon again.
    bool showsIcon;
};

// Entry ids are shared between the tables but nodes need not be: Pass Count runs node 25 here and
// node 20 for Blemish. An id may stand only once in a table, as the first match is taken.
const ParamEntry kAreaEntries[] = {
    {kParamPassCountId, 1282, 25, true},
    {kParamAreaRangeId, 39, 11, false},
    {kParamIntensityRangeId, 1101, 10, false},
    {kParamRoiAndMaskId, 1389, 26, false},
};
const ParamEntry kLocateEntries[] = {
    {kParamSensitivityId, 1433, 16, false},
};
const ParamEntry kMatchEntries[] = {
    {kParamTimeoutId, 1610, 117, false},       {kParamPassCountId, 1282, 25, true},
    {kParamRotationRangeId, 1397, 13, false},  {kParamPercentMatchId, 1294, 12, false},
    {kParamRoiTypeId, 1393, 26, false},
};
const ParamEntry kBlemishEntries[] = {
    {kParamPassCountId, 1282, 20, false},
    {kParamEdgeLengthRangeId, 484, 19, false},
    {kParamSensitivityId, 1433, 18, false},
    {kParamRoiAndMaskId, 1389, 26, false},
};
const ParamEntry kSortEntries[] = {
    {kParamTimeoutId, 1610, 117, false},      {kParamPassCriteriaId, 1511, 24, false},
    {kParamRotationRangeId, 1397, 23, false}, {kParamPercentMatchId, 1294, 22, false},
    {kParamSavedPatternsId, 1531, 21, false}, {kParamRoiTypeId, 1393, 26, false},
};

struct ParamMenu {
    const ParamEntry* entries;
    size_t count;
};
template <size_t N>
constexpr ParamMenu menuOf(const ParamEntry (&entries)[N]) {
    // Only a pointer is kept, so the entries must be static tables; the count comes from the
    // array's type and cannot drift from it.
    return {entries, N};
}
// In the order of the overlay kinds that open them.
const ParamMenu kParamMenus[kParamMenuCount] = {
    menuOf(kAreaEntries),    menuOf(kLocateEntries),  menuOf(kLocateEntries),
    menuOf(kMatchEntries),   menuOf(kBlemishEntries), menuOf(kSortEntries),
};

// The menu of the selected overlay item's kind: 1 Area, 2 and 3 the Locate
// paths, 4 Match, 6 Blemish, 7 to 17 the Sort patterns; -1 for any other.
int32_t menuForKind(int32_t kind) {
    // The results index kParamMenus, so both must change together. Kind 3 gives 2, the second
    // Locate menu; kind 5 gives -1; kinds 7 and 17 both give 5.
    if (kind >= 1 && kind <= 4)
        return kind - 1;
    if (kind == 6)
        return 4;
    if (kind >= 7 && kind <= 17)
        return 5;
    return -1;
}

const PegBitmap* statusPicture(int32_t statusType) {
    // Type 6, like 0 and any unknown type, falls to the fail icon.
    switch (statusType) {
    case 1: return &kStatusType1Icon;
    case 2: return &kStatusType2Icon;
    case 3: return &kStatusType3Icon;
    case 4: return &kStatusType4Icon;
    case 5: return &kStatusType5Icon;
    case 7: return &kStatusType7Icon;
    default: return &kStatusFailIcon;
    }
}

// The texts and the font are fetched when the menu is built, and the bar builds its menus only in
// its constructor.
PegMenu* buildMenu(const ParamMenu& menu, PegThing* owner) {
    auto* pop = new PegMenu(owner);
    const PegFont* font = LanguageFont(nullptr);
    for (size_t i = 0; i < menu.count; ++i)
        pop->AddButton(new PegMenuButton(LookupSidText(menu.entries[i].sid), menu.entries[i].id,
                                         kStyleEnabled, font));
    return pop;
}

// The text as it stands when it fits; else at most 31 characters, cut from
// the end (never below 5) until it fits with "..." after it.
std::u16string fitToWidth(const char16_t* text, const PegFont* font, int32_t width) {
    // Null is treated as an empty name.
    std::u16string cut = text != nullptr ? text : u"";
    // The limit of 31 does not apply to a name that fits; it is returned whole, whatever its
    // length.
    if (TextWidth(cut.c_str(), font) <= width)
        return cut;
    if (cut.size() > size_t(kToolButtonTextMax))
        cut.resize(kToolButtonTextMax);
    // The width is measured with the dots included. A 40-character name is first cut to 31 and
    // then loses one character at a time. At 5 the loop stops even if the text is still too wide,
    // so the result can overrun the width; with the dots it has at most 34 characters.
    while (cut.size() > kToolTextKept && TextWidth((cut + u"...").c_str(), font) > width)
        cut.pop_back();
    return cut + u"...";
}

// The Locate tools go by the names of their edges.
const char16_t* shownToolName(const char16_t* name) {
    if (wideStrCmp(name, kTheLocate1ToolName) == 0)
        return u"Edge 1";
    if (wideStrCmp(name, kTheLocate2ToolName) == 0)
        return u"Edge 2";
    return name;
}

} // namespace

// The parts start unattached and with empty rectangles, so nothing is shown until a mode, an icon
// or a message is set.
MultiStatusBar::MultiStatusBar(const PegRect& screen)
    : mMessage(new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyLeft)),
      mToolButton(new DualTextButtonExt(kStatusToolButtonId, &kToolButton, &kToolButtonPressed,
                                        uint16_t(0), uint16_t(0), kStyleEnabled)),
      mStatusIcon(new PegIcon(PegRect(), &kStatusPassIcon, kStatusIconId)),
      mBusyIcon(new PegIcon(PegRect(), &kSensorBusyIcon, kStatusBusyIconId)),
      mThirdIcon(new PegIcon(PegRect(), nullptr, kStatusThirdIconId)) {
    mMessage->SetTextColors(kYellow, kYellow);
    mToolButton->SetLeftStyle(kWhite, kToolFont);
    for (int32_t i = 0; i < kParamMenuCount; ++i)
        mMenus[i] = buildMenu(kParamMenus[i], this);
    // Comes last because it places the parts through their pointers, which must all be set by
    // then.
    Resize(screen);
}

// Parts and menus, shown or not, are the bar's own.
MultiStatusBar::~MultiStatusBar() {
    for (PegThing* part : parts())
        delete part;
    for (PegMenu* menu : mMenus)
        delete menu;
}

// The destructor and SetVisible go through this list, so a new part must be entered here to be
// deleted and hidden with the others.
std::array<PegThing*, 5> MultiStatusBar::parts() const {
    return {mMessage, mToolButton, mStatusIcon, mBusyIcon, mThirdIcon};
}

void MultiStatusBar::Resize(const PegRect& screen) {
    // The right edge belongs to the rectangle, hence the + 1: for a screen from 0 to 319 the
    // middle is 160 and the bar runs from 38 to 281.
    const int32_t middle = (screen.left + screen.right + 1) / 2;
    PegThing::Resize(PegRect(screen.left + kSideInset, screen.top, screen.right - kSideInset,
                             screen.top + kBarHeight - 1));
    // As big as its picture, which fits the bar below the drop.
    const int32_t left = middle - kToolButton.width / 2;
    const int32_t top = mReal.top + kPartsDown;
    mToolButton->Resize(
        PegRect(left, top, left + kToolButton.width - 1, top + kToolButton.height - 1));
    placeParts();
}

// Moving keeps the parts where they stand on the bar.
void MultiStatusBar::MoveBy(int32_t dx, int32_t dy) {
    PegRect moved = mReal;
    moved.Shift(dx, dy);
    // The base class is called directly because this class's Resize expects the screen's rectangle
    // and would take another 38 pixels off either side.
    PegThing::Resize(moved);
    placeParts();
}

void MultiStatusBar::placeParts() {
    // The three icons start 0, 33 and 66 pixels from the left edge; the message line starts at the
    // same edge and takes the whole width.
    const int32_t left = mReal.left;
    const int32_t top = mReal.top + kPartsDown;
    mMessage->Resize(PegRect(left, top, mReal.right, mReal.bottom));
    mStatusIcon->Resize(PegRect(left, top, left + kIconWidth, mReal.bottom));
    mBusyIcon->Resize(PegRect(left + kIconWidth, top, left + 2 * kIconWidth, mReal.bottom));
    mThirdIcon->Resize(PegRect(left + 2 * kIconWidth, top, left + 3 * kIconWidth, mReal.bottom));
}

int MultiStatusBar::Message(const PegMessage& m) {
    if (m.type >= kMsgPointerMove && m.type <= kMsgLeftUp) {
        // The image pane gets a look at pointer messages over the bar, but they still go on to the
        // base class, which the bar's own controls depend on.
        PassToImagePane(m);
        return PegThing::Message(m);
    }
    if (m.type == SignalType(kStatusToolButtonId, kSignalClicked)) {
        openParamMenu();
        return 0;
    }
    if (m.type == SignalType(kStatusToolButtonId, kToolButtonSecondSignal)) {
        closeParamMenu();
        return 0;
    }
    // The range starts above the part ids 1 to 4, so a click on a part is not mistaken for a menu
    // entry.
    if (IsSignal(m.type) && SignalCode(m.type) == kSignalClicked && SignalId(m.type) >= kFirstParamEntryId &&
        SignalId(m.type) <= kLastParamEntryId) {
        runParamEntry(SignalId(m.type));
        return 0;
    }
    return PegThing::Message(m);
}

PegMenu* MultiStatusBar::OpenMenu() const {
    // The index can outlast the menu's stay on the screen, so the menu counts as open only while
    // it also has a parent.
    return mOpenMenu >= 0 && mMenus[mOpenMenu]->Parent() != nullptr ? mMenus[mOpenMenu] : nullptr;
}

void MultiStatusBar::openParamMenu() {
    MenuHost& host = GetMenuHost();
    const int32_t menu = menuForKind(host.SelectedOverlayKind());
    // A kind without a menu leaves everything as it was, including a menu that is already open.
    if (menu < 0)
        return;
    // Must come before mOpenMenu is set, as it clears the index and finds the old menu by it.
    closeParamMenu();
    const PegRect& button = mToolButton->Rect();
    mMenus[menu]->MoveTo(PegPoint{button.left, int16_t(button.bottom + 1)});
    // The menu hangs below the bar's 38 pixels, so it is attached to the presentation manager and
    // not to the bar.
    Presentation()->Add(mMenus[menu]);
    mOpenMenu = menu;
    host.StopOverlayTimer();
    Redraw();
}

// Only detaches the menu, which stays built for the next opening. The index is cleared even if the
// menu had already been taken off the screen.
void MultiStatusBar::closeParamMenu() {
    PegMenu* open = OpenMenu();
    if (open != nullptr)
        open->Parent()->Remove(open);
    mOpenMenu = -1;
}

void MultiStatusBar::runParamEntry(uint16_t entryId) {
    // Tests the index and not OpenMenu, so an entry still runs if its menu is already detached
    // when the signal arrives.
    if (mOpenMenu < 0)
        return;
    // Taken before closeParamMenu sets the index to -1; the reference is to a static table and
    // stays good after that.
    const ParamMenu& menu = kParamMenus[mOpenMenu];
    for (size_t i = 0; i < menu.count; ++i) {
        const ParamEntry& entry = menu.entries[i];
        if (entry.id != entryId)
            continue;
        // The menu has done its part once an entry is chosen.
        closeParamMenu();
        MenuHost& host = GetMenuHost();
        // Set before the node runs, so that code run by the node can already see it.
        host.statusBarMenuRun = true;
        host.RunMenuNode(entry.node);
        if (entry.showsIcon)
            SetMode(kStatusBarIcon);
        return;
    }
}

void MultiStatusBar::SetMode(int32_t mode) {
    if (mode == kStatusBarHidden) {
        // Hiding leaves mMode alone: from mode 5, hiding makes the previous mode 5 as well, and
        // RestoreMode brings the tool name back.
        mPreviousMode = mMode;
    } else if (mode >= kStatusBarIcon && mode <= kStatusBarTool) {
        // Going from mode 2 to 5 stores 2 as previous. RestoreMode then sets 2 and stores 5, so a
        // second RestoreMode returns to 5.
        mPreviousMode = mMode;
        mMode = mode;
    } else {
        // Modes outside 1 to 5 change and redraw nothing. This covers RestoreMode on a new bar,
        // whose previous mode is still 0.
        return;
    }
    applyMode(mode);
}

// Attaches and detaches parts without recording the mode, which lets SetVisible apply mMode again
// and leave mPreviousMode as it is.
void MultiStatusBar::applyMode(int32_t mode) {
    switch (mode) {
    case kStatusBarHidden:
        show(mStatusIcon, false);
        show(mMessage, false);
        show(mToolButton, false);
        show(mThirdIcon, false);
        break;
    case kStatusBarIcon:
        showStatusIcon();
        show(mMessage, false);
        show(mToolButton, false);
        break;
    case kStatusBarMessage:
        show(mStatusIcon, false);
        show(mMessage, true);
        show(mToolButton, false);
        break;
    case kStatusBarIconAndMessage:
        showStatusIcon();
        show(mMessage, true);
        show(mToolButton, false);
        break;
    case kStatusBarTool:
        showToolName();
        show(mMessage, false);
        show(mThirdIcon, false);
        break;
    default:
        break;
    }
    // The busy icon follows the sensor and not the mode, so it can stand even in the hidden mode.
    // It is brought up to date only when a mode is applied.
    show(mBusyIcon, IsSensorBusy());
    Redraw();
}

// Adds only a detached part and removes only an attached one, so callers may ask for the same
// state repeatedly.
void MultiStatusBar::show(PegThing* part, bool shown) {
    if (shown && !shows(part))
        Add(part);
    else if (!shown && shows(part))
        Remove(part);
}

// The icon and the tool button do not stand together.
void MultiStatusBar::showStatusIcon() {
    if (!shows(mToolButton))
        show(mStatusIcon, true);
}

void MultiStatusBar::showToolName() {
    SetToolButtonText(shownToolName(GetSelectedToolRef().name));
    show(mToolButton, true);
}

void MultiStatusBar::SetIcon(const PegBitmap* special, int32_t statusType) {
    // A special picture wins, and the status type is then not looked at.
    mStatusIcon->SetIcon(special != nullptr ? special : statusPicture(statusType));
    mStatusIcon->Invalidate();
    showStatusIcon();
    show(mThirdIcon, false);
}

void MultiStatusBar::ShowMessage(uint16_t sid) {
    mMessage->DataSet(sid != 0 ? LookupSidText(sid) : u"");
    showStatusIcon();
    show(mMessage, true);
    show(mToolButton, false);
    // Recorded by hand, since this does not go through SetMode. A second message in a row leaves
    // both modes at 4, so RestoreMode then keeps the message line.
    mPreviousMode = mMode;
    mMode = kStatusBarIconAndMessage;
    Redraw();
}

void MultiStatusBar::SetToolButtonText(const char16_t* text) {
    // A text may need another font than the usual one, and the fitting below must measure with the
    // font that is drawn.
    const PegFont* font = FontForText(text, kToolFont);
    // The font decides where the title stands, so it is set first.
    mToolButton->SetLeftStyle(kWhite, font);
    const std::u16string shown =
        fitToWidth(text, font, mToolButton->TextBox()->LeftTextRect().Width());
    mToolButton->SetTextStrings(shown.c_str(), nullptr);
    Redraw();
}

// Hides all five parts, the busy icon included, and touches neither mode, unlike SetMode with the
// hidden mode. Showing again applies mMode.
void MultiStatusBar::SetVisible(bool showing) {
    if (showing) {
        applyMode(mMode);
        return;
    }
    for (PegThing* part : parts())
        show(part, false);
    Redraw();
}

void MultiStatusBar::RestoreMode() {
    SetMode(mPreviousMode);
}

// Neither records a mode nor redraws, so the next mode applied may undo it.
void MultiStatusBar::ShowIcon(bool showing) {
    if (showing)
        showStatusIcon();
    else
        show(mStatusIcon, false);
}

void MultiStatusBar::Redraw() {
    PegThing::Redraw();
    RedrawMainFrame();
}
