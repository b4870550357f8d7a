/*
 * Shows one of ten stored Sort patterns at a time and lets the user step through, rename, delete
 * or teach them. Button signals arrive in Message; stepping, marking and view changes lead to
 * ShowLocation, which rebuilds the display from the stored pattern and its deletion mark. Delete
 * only sets a mark, and ApplyDeletions carries the marks out when the screen is left or a teach
 * starts. The picture lives in one heap buffer with the size of the preview rectangle, so that
 * rectangle must be set before ShowLocation runs.
 */
#include "gui/setup/SortPatternEditScrn.h"

#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/IntensityPick.h"
#include "gui/setup/SetupScreenParts.h"
#include "gui/setup/SortPatternParts.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "gui/setup/StoredPatterns.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <new>
#include <string>

namespace {

constexpr uint16_t kTitleSid = 1531;
constexpr uint16_t kHelpBodySid = 974;
constexpr uint16_t kUndoSid = 1538;
constexpr uint16_t kRenameSid = 1521;
constexpr uint16_t kDeleteSid = 1496;
constexpr uint16_t kEmptySid = 1500;
constexpr uint16_t kDeletedSid = 1506;
constexpr uint16_t kBadNameSid = 1519;
constexpr int32_t kDeleteCtx = 3;
constexpr int32_t kEditCtx = 1;
constexpr int32_t kRowGap = 5;

const PegFont* const kTitleFont = &kLatinFont17;
const PegFont* const kSmallFont = &kLatinFont15;
const PegFont* const kLabelFont = &kLatinFont15;

// One preview buffer at a time, for every screen that shows one.
uint16_t* gPreviewPixels = nullptr;

DualTextButton* textButton(uint16_t id, uint16_t sid) {
    auto* button = new DualTextButtonExt(id, &kStandardButton, &kStandardButtonPressed, sid, 0,
                                         kStyleEnabled);
    button->SetLeftStyle(kSetupYellow, kSmallFont);
    return button;
}

// Rectangles include their right and bottom edges, hence the -1: left 10 with a width of 50 gives
// right 59.
PegRect sized(int32_t left, int32_t top, const PegRect& like) {
    return PegRect(left, top, left + like.Width() - 1, top + like.Height() - 1);
}

} // namespace

// Undo, Add, Rename, Delete, the preview and the zoom button are created here but not added;
// ShowLocation puts them on as the location needs them. The icon is given the address of
// previewBitmap, so later changes to its fields decide what is drawn.
SortPatternEditScrn::SortPatternEditScrn()
    : PegWindow(LogicalScreenRect()),
      mName(new PegTextBox(PegRect(), kEditNameBoxId, kFrameNone | kJustifyCenter, nullptr, 0,
                           kTitleFont)),
      mHome(MakeCornerButton(kEditHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kEditHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kEditBackId, kBackButton, kBackButtonPressed)),
      mUndo(textButton(kEditUndoId, kUndoSid)),
      mAdd(textButton(kEditAddId, kAddPatternSid)),
      mRename(textButton(kEditRenameId, kRenameSid)),
      mDelete(textButton(kEditDeleteId, kDeleteSid)),
      mPreview(new PegIcon(PegRect(), &previewBitmap, kEditPreviewId)),
      mLabel(new PegPrompt(PegRect(), LookupSidText(kEmptySid), kEditLabelId,
                           kFrameNone | kJustifyCenter, kTitleFont)),
      mFullView(MakePictureButton(kEditFullViewId, kZoomInButton, kZoomInButtonPressed)),
      mPrevious(MakePictureButton(kEditPreviousId, kCursorLeftKey, kCursorLeftKeyPressed)),
      mNext(MakePictureButton(kEditNextId, kCursorRightKey, kCursorRightKeyPressed)),
      mCounter(new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyCenter, kLabelFont)) {
    SetColor(kBlack);
    // These sizes hold only until ShowLocation writes those of the real picture.
    previewBitmap.width = 100;
    previewBitmap.height = 100;
    mName->SetColor(kSetupYellow);
    mName->SetTextColors(kBlack, kBlack);
    mLabel->SetColor(kWhite);
    mLabel->SetTextColors(kSetupYellow, kSetupYellow);
    mCounter->SetColor(kBlack);
    mCounter->SetTextColors(kWhite, kWhite);
    for (PegThing* child :
         {static_cast<PegThing*>(mName), static_cast<PegThing*>(mHome),
          static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
          static_cast<PegThing*>(mPrevious), static_cast<PegThing*>(mNext),
          static_cast<PegThing*>(mCounter), static_cast<PegThing*>(mLabel)})
        Add(child);
    // The location is still 0, so this places the controls without drawing a pattern.
    Relayout(LogicalScreenRect());
}

// A window deletes the children still attached to it, so only those without a parent are deleted
// here. A control added to the class must join this list if it can be off the screen.
SortPatternEditScrn::~SortPatternEditScrn() {
    freePreview();
    for (PegThing* child :
         {static_cast<PegThing*>(mName), static_cast<PegThing*>(mHome),
          static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mUndo),
          static_cast<PegThing*>(mAdd), static_cast<PegThing*>(mRename),
          static_cast<PegThing*>(mDelete), static_cast<PegThing*>(mPreview),
          static_cast<PegThing*>(mLabel), static_cast<PegThing*>(mFullView),
          static_cast<PegThing*>(mPrevious), static_cast<PegThing*>(mNext),
          static_cast<PegThing*>(mCounter), static_cast<PegThing*>(mBack)})
        if (child->Parent() == nullptr)
            delete child;
}

void SortPatternEditScrn::Attach(StoredPatterns* patterns, StoredPatternsScrn* screen) {
    state = patterns;
    patternsScreen = screen;
}

// Places everything from the three corner buttons inwards. It runs again for a new rectangle and
// keeps each button's size, reading it from the button before moving it.
void SortPatternEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    const PegRect home = MovedRect(GetTopLeftCornerRect(), -3, -3);
    const PegRect help = MovedRect(GetTopRightCornerRect(), 3, -3);
    const PegRect back = MovedRect(GetBottomLeftCornerRect(), -3, 3);
    mHome->Resize(home);
    mHelp->Resize(help);
    mBack->Resize(back);
    mName->Resize(PegRect(home.right + 3, home.top + 3, help.left - 3, home.bottom - 3));
    const PegRect button = mUndo->Rect();
    // Leaves the button's right edge 10 pixels left of the help button's: with help.right 319 and
    // a width of 100, left is 210 and right is 309.
    const int32_t buttonLeft = help.right - 10 - button.Width() + 1;
    const int32_t firstRow = help.bottom + 10;
    const int32_t rowStep = button.Height() + kRowGap;
    mUndo->Resize(sized(buttonLeft, firstRow, button));
    // Add shares the row of Undo, which works because ShowLocation shows at most one of them.
    mAdd->Resize(sized(buttonLeft, firstRow, button));
    mRename->Resize(sized(buttonLeft, firstRow + rowStep, button));
    mDelete->Resize(sized(buttonLeft, firstRow + 2 * rowStep, button));
    // Kept apart from the icon's own rectangle so that SetFullView can return to it.
    normalPreview = PegRect(rect.left + 5, home.bottom + 1, buttonLeft - 5, back.top - 1);
    // Measured on the widest count, so the arrows stay in place while the number changes.
    const int32_t counterWidth = TextWidth(u"10/10", kLabelFont);
    const int32_t centre = (rect.left + rect.right) / 2;
    const int32_t counterTop = back.top + 3;
    mCounter->Resize(PegRect(centre - counterWidth / 2, counterTop,
                             centre - counterWidth / 2 + counterWidth - 1,
                             counterTop + TextHeight(kLabelFont) - 1));
    const PegRect counter = mCounter->Rect();
    const PegRect arrow = mPrevious->Rect();
    // Both arrows leave 5 free pixels beside the counter: the left one ends at counter.left - 6,
    // the right one starts at counter.right + 6.
    mPrevious->Resize(sized(counter.left - 5 - arrow.Width(), counterTop, arrow));
    mNext->Resize(sized(counter.right + 6, counterTop, arrow));
    // Applies the new rectangle to the preview in the current mode and draws the location again,
    // since the old buffer has the old size.
    SetFullView(fullView);
}

void SortPatternEditScrn::freePreview() {
    delete[] gPreviewPixels;
    gPreviewPixels = nullptr;
    // The icon must not draw a freed buffer.
    previewBitmap.pixels = nullptr;
}

// Chooses between the picture with its buttons and the label that replaces it. The preview and the
// label also appear in full view; zoom, Rename and Delete do not.
void SortPatternEditScrn::showControls(bool shown) {
    SetChildVisible(this, mPreview, shown);
    SetChildVisible(this, mFullView, shown && !fullView);
    SetChildVisible(this, mRename, shown && !fullView);
    SetChildVisible(this, mDelete, shown && !fullView);
    SetChildVisible(this, mLabel, !shown);
}

// Displays a location in one of three states: marked for deletion, stored, or empty. The range
// check also stops the arrows at the ends, as Previous at 1 asks for 0 and Next at 10 asks for 11.
void SortPatternEditScrn::ShowLocation(int32_t n) {
    if (!IsPatternLocation(n))
        return;
    freePreview();
    location = n;
    mCounter->DataSet((IntToText(n) + u"\\10").c_str());
    const Insp::SortPattern* pattern = StoredSortPattern(n);
    // Tested before the pattern, because a marked pattern is still stored until ApplyDeletions
    // runs.
    if (marks[n - 1] != 0) {
        SetChildVisible(this, mUndo, !fullView);
        SetChildVisible(this, mAdd, false);
        mLabel->DataSet(LookupSidText(kDeletedSid));
        showControls(false);
        Redraw();
        return;
    }
    if (pattern != nullptr) {
        const PegRect r = mPreview->Rect();
        const size_t count = size_t(r.Width()) * size_t(r.Height());
        // One 16-bit value per pixel: 200 by 150 needs 30000 elements. A failed allocation gives
        // null and ends in the empty display below instead of throwing.
        gPreviewPixels = count > 0 ? new (std::nothrow) uint16_t[count] : nullptr;
    }
    if (pattern != nullptr && gPreviewPixels != nullptr) {
        const PegRect r = mPreview->Rect();
        // The height goes before the width here.
        DrawPatternFeaturePreview(pattern, gPreviewPixels, r.Height(), r.Width());
        previewBitmap.width = uint16_t(r.Width());
        previewBitmap.height = uint16_t(r.Height());
        previewBitmap.pixels = reinterpret_cast<uint8_t*>(gPreviewPixels);
        mName->DataSet(pattern->name);
        SetChildVisible(this, mUndo, false);
        SetChildVisible(this, mAdd, false);
        showControls(true);
        Redraw();
        return;
    }
    // Empty, or no room for the picture.
    mName->DataSet(LookupSidText(kAddPatternSid));
    SetChildVisible(this, mAdd, !fullView);
    SetChildVisible(this, mUndo, false);
    mLabel->DataSet(LookupSidText(kEmptySid));
    showControls(false);
    Redraw();
}

// Drops the marks without deleting anything. Location 0 is outside 1 to 10, so SetFullView draws
// no pattern until ShowLocation is given a valid one.
void SortPatternEditScrn::ClearState() {
    location = 0;
    fullView = false;
    for (uint8_t& mark : marks)
        mark = 0;
}

// Switches the preview between the whole window and its normal place. The resize comes before
// ShowLocation, which takes the buffer size from the icon.
void SortPatternEditScrn::SetFullView(bool on) {
    fullView = on;
    const PegRect r = on ? mReal : normalPreview;
    mPreview->Resize(r);
    mLabel->Resize(r);
    const PegRect button = mFullView->Rect();
    // Keeps the zoom button 5 pixels inside the lower right corner of the picture.
    mFullView->Resize(
        sized(r.right - 5 - button.Width() + 1, r.bottom - 5 - button.Height() + 1, button));
    // Back stays, so that full view can be left.
    for (PegThing* child :
         {static_cast<PegThing*>(mHome), static_cast<PegThing*>(mHelp),
          static_cast<PegThing*>(mPrevious), static_cast<PegThing*>(mNext),
          static_cast<PegThing*>(mCounter), static_cast<PegThing*>(mName)})
        SetChildVisible(this, child, !on);
    if (on) {
        for (PegThing* child : {static_cast<PegThing*>(mUndo), static_cast<PegThing*>(mAdd)})
            SetChildVisible(this, child, false);
        Add(mBack);
    }
    // Also brings back Undo or Add after full view, since the code above only hides them.
    if (IsPatternLocation(location))
        ShowLocation(location);
}

void SortPatternEditScrn::ApplyDeletions() {
    bool deleted = false;
    for (int32_t n = 1; n <= kPatternLocations; ++n) {
        if (marks[n - 1] == 0)
            continue;
        // A result of 0 counts as deleted. The region item is reset and the mark cleared whatever
        // the result, so a failed deletion is not tried again on the next call.
        deleted |= SortToolDeletePattern(n, SortToolNameInUse(), kDeleteCtx, nullptr, kEditCtx) ==
                   0;
        SetPatternItem(n, true, true);
        marks[n - 1] = 0;
    }
    if (!deleted)
        return;
    SaveSystemConfig();
    if (patternsScreen != nullptr)
        patternsScreen->Open(kStoredPatternsBrowse);
    GetMenuHost().RunOneShot();
}

// Back in full view only returns to the normal view; the marks stay pending. Otherwise the
// deletions are carried out before the screen comes off.
void SortPatternEditScrn::leave(bool home) {
    if (!home && fullView) {
        SetFullView(false);
        return;
    }
    ApplyDeletions();
    // Taken before TakeOff: without a parent, RootOf would answer the presentation, and the list
    // screen could land on the wrong window.
    PegThing* root = RootOf(this);
    TakeOff(this);
    if (home) {
        if (state != nullptr) {
            state->mode = kStoredPatternsIdle;
            state->location = kNoPatternLocation;
        }
        ReturnHomeScreen();
        return;
    }
    if (patternsScreen != nullptr) {
        root->Add(patternsScreen);
        patternsScreen->Redraw();
    }
}

// Starts teaching into the current location, which is valid because Add appears only through
// ShowLocation. Pending deletions are carried out before the teach starts, and both pattern
// screens then come off.
void SortPatternEditScrn::teachPattern() {
    ShowOnlyPatternItem(location);
    if (state != nullptr)
        state->location = location;
    ApplyDeletions();
    GetMenuHost().StartPatternTeach(kLayoutNodePanel, location, true);
    if (patternsScreen != nullptr) {
        patternsScreen->teachStarted = true;
        TakeOff(patternsScreen);
    }
    TakeOff(this);
}

void SortPatternEditScrn::renamePattern() {
    // Zeroed, so the editor opens with an empty text if no name is written.
    char16_t name[Insp::kToolNameUnits] = {};
    SortToolGetPatternName(location, name, SortToolNameInUse(), nullptr);
    // The editor answers later with this signal, which Message passes to commitPatternName.
    OpenPatternNameEditor(this, SignalType(kEditNameEditorId, kSignalEditDone), name);
}

void SortPatternEditScrn::commitPatternName() {
    // Fetching the text also closes the editor, so this comes before the empty check. An empty
    // name is refused and the stored one stays.
    const std::u16string text = TakePatternName();
    if (text.empty()) {
        ShowSetupBox(this, kNoticeSid, kBadNameSid);
        return;
    }
    mName->DataSet(text.c_str());
    mName->Redraw();
    SortToolSetPatternName(location, text.c_str(), SortToolNameInUse(), kEditCtx, nullptr,
                           kEditCtx);
    GetMenuHost().MarkInspDetailsDirty();
}

int SortPatternEditScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kEditHomeId, kSignalClicked):
        leave(true);
        break;
    case SignalType(kEditHelpId, kSignalClicked):
        ShowSetupHelp(kTitleSid, kHelpBodySid);
        break;
    case SignalType(kEditBackId, kSignalClicked):
        leave(false);
        break;
    case SignalType(kEditRenameId, kSignalClicked):
        renamePattern();
        break;
    case SignalType(kEditDeleteId, kSignalClicked):
        if (IsPatternLocation(location)) {
            // Only a mark: the pattern stays stored, so Undo can still bring it back.
            marks[location - 1] = 1;
            ShowLocation(location);
        }
        break;
    case SignalType(kEditUndoId, kSignalClicked):
        if (IsPatternLocation(location)) {
            // Undo is visible only while the mark is 1, so the toggle clears it.
            marks[location - 1] ^= 1;
            ShowLocation(location);
        }
        break;
    case SignalType(kEditAddId, kSignalClicked):
        teachPattern();
        break;
    case SignalType(kEditPreviousId, kSignalClicked):
        ShowLocation(location - 1);
        break;
    case SignalType(kEditNextId, kSignalClicked):
        ShowLocation(location + 1);
        break;
    case SignalType(kEditFullViewId, kSignalClicked):
        SetFullView(true);
        break;
    case SignalType(kEditNameEditorId, kSignalEditDone):
        commitPatternName();
        break;
    default:
        break;
    }
    // Handled signals reach the base class too, so the handlers above may take this window off but
    // must not delete it.
    return PegWindow::Message(m);
}
