/*
 * Shows the ten pattern locations as thumbnails and turns taps into browsing, teaching or storing.
 * Open picks the mode and fills the pictures; Message then passes thumbnail taps to OnLocation,
 * the action button to onAction and the Back and Home buttons to leave. Mode and chosen location
 * live in the attached StoredPatterns, so Attach has to come before Open, while highlight says
 * whether the chosen location is framed. The buttons draw from the buffers in thumbs, so a picture
 * changes by writing its buffer and redrawing its button.
 */
#include "gui/setup/StoredPatternsScrn.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/IntensityPick.h"
#include "gui/setup/SetupScreenParts.h"
#include "gui/setup/SortPatternEditScrn.h"
#include "gui/setup/SortPatternParts.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "gui/setup/StoredPatterns.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/LayoutStates.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8MessageBox.h"
#include "vision/base/WideString.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kTitleSid = 1531;
constexpr uint16_t kHelpBodySid = 980;
constexpr uint16_t kBrowseSid = 1526;
constexpr uint16_t kChooseSlotSid = 1532;
constexpr uint16_t kNameSid = 1518;
constexpr uint16_t kSavePatternSid = 1524;
constexpr uint16_t kOverwriteSid = 1510;
constexpr uint16_t kBadNameSid = 1519;

constexpr COLORVAL kDarkBlue = 0x0107;
constexpr COLORVAL kEmptyBack = 0x4208;
const PegFont* const kTitleFont = &kLatinFont17;
const PegFont* const kSmallFont = &kLatinFont15;

constexpr int32_t kCells = kThumbnailSize * kThumbnailSize;

// An empty location: a grey tile with a white cross, the "+" the
// instruction speaks of.
void drawEmpty(uint16_t* pixels) {
    std::fill(pixels, pixels + kCells, kEmptyBack);
    // With a size of 44 the middle is 22, so each bar is 4 pixels thick, from 20 to 23, and 24
    // long, from 10 to 33, which leaves a margin of 10 at both ends.
    constexpr int32_t mid = kThumbnailSize / 2;
    for (int32_t i = 10; i < kThumbnailSize - 10; ++i)
        for (int32_t w = -2; w < 2; ++w) {
            pixels[(mid + w) * kThumbnailSize + i] = kWhite;
            pixels[i * kThumbnailSize + mid + w] = kWhite;
        }
}

// The prompt comes back without a parent and with an empty rectangle. It belongs to the caller
// until it is added, and Relayout gives it its place.
PegPrompt* prompt(uint16_t id, const char16_t* text, const PegFont* font, COLORVAL fill,
                  COLORVAL ink, uint16_t justify) {
    auto* p = new PegPrompt(PegRect(), text, id, kFrameNone | justify, font);
    p->SetColor(fill);
    p->SetTextColors(ink, ink);
    return p;
}

// Gives -1 when nothing runs. preparedSlot starts with the same value, so a first Open without a
// running inspection sees no change.
int32_t runningSlot() {
    const InspectionList& list = GetInspectionList();
    const Inspection* running = list.GetRunning();
    return running != nullptr ? list.GetSlotOf(running->InspName) : -1;
}

// to_string yields plain ASCII characters, so they can be widened one by one; location 7 becomes
// Pattern_7.
std::u16string defaultName(int32_t location) {
    const std::string number = std::to_string(location);
    return u"Pattern_" + std::u16string(number.begin(), number.end());
}

} // namespace

// The name line, the rename button and the action button are created but not added, because
// SetChildVisible brings them on when a mode needs them. Until then no parent owns them, which the
// destructor has to allow for.
StoredPatternsScrn::StoredPatternsScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(prompt(kPatternsTitleId, LookupSidText(kTitleSid), kTitleFont, kSetupYellow, kBlack,
                    kJustifyCenter)),
      mInstruction(prompt(kPatternsTitleId, LookupSidText(kBrowseSid), kSmallFont, kBlack,
                          kSetupYellow, kJustifyLeft)),
      mName(prompt(kPatternsNameId, LookupSidText(kNameSid), kSmallFont, kDarkBlue, kWhite,
                   kJustifyLeft)),
      mRename(MakePictureButton(kPatternsRenameId, kPenButton, kPenButtonPressed)),
      mHelp(MakeCornerButton(kPatternsHelpId, kHelpButton, kHelpButtonPressed)),
      mHome(MakeCornerButton(kPatternsHomeId, kHomeButton, kHomeButtonPressed)),
      mBack(MakeCornerButton(kPatternsBackId, kBackButton, kBackButtonPressed)),
      mAction(new DualTextButtonExt(kPatternsActionId, &kStandardButton, &kStandardButtonPressed,
                                    kAddPatternSid, 0, kStyleEnabled)) {
    SetColor(kBlack);
    mAction->SetLeftStyle(kSetupYellow, kSmallFont);
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mInstruction),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mHome),
                            static_cast<PegThing*>(mBack)})
        Add(child);
    // Index i stands for location i + 1 in the numbers, ids and buffers alike. Each button gets
    // its one buffer for both the released and the pressed look, so a press does not change the
    // picture.
    for (int32_t i = 0; i < kPatternLocations; ++i) {
        const std::u16string number = IntToText(i + 1);
        mNumbers[i] = prompt(uint16_t(kPatternsFirstNumberId + i), number.c_str(), kSmallFont,
                             kBlack, kWhite, kJustifyCenter);
        drawEmpty(thumbs[i]);
        mThumbs[i] = new DualTextButtonExt(uint16_t(kPatternsFirstThumbId + i), thumbs[i],
                                           thumbs[i], kThumbnailSize, kThumbnailSize, 0, 0,
                                           kStyleEnabled);
        Add(mNumbers[i]);
        Add(mThumbs[i]);
    }
    Relayout(LogicalScreenRect());
}

// These four come and go, so they may have no parent at the end. One that is still a child is left
// to the window, as deleting it here too would free it twice.
StoredPatternsScrn::~StoredPatternsScrn() {
    for (PegThing* child : {static_cast<PegThing*>(mInstruction), static_cast<PegThing*>(mName),
                            static_cast<PegThing*>(mRename), static_cast<PegThing*>(mAction)})
        if (child->Parent() == nullptr)
            delete child;
}

// Both objects are used but not deleted here. Without a state Open, OnLocation and onAction do
// nothing; without an editor an occupied location can be chosen but no editor opens.
void StoredPatternsScrn::Attach(StoredPatterns* patterns, SortPatternEditScrn* patternEditor) {
    state = patterns;
    editor = patternEditor;
}

void StoredPatternsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    const PegRect help = MovedRect(GetTopLeftCornerRect(), -3, -3);
    const PegRect home = MovedRect(GetTopRightCornerRect(), 3, -3);
    const PegRect back = MovedRect(GetBottomLeftCornerRect(), -3, -3);
    mHelp->Resize(help);
    mHome->Resize(home);
    mBack->Resize(back);
    mTitle->Resize(PegRect(help.right + 1, help.top + 2, home.left - 1, help.bottom - 2));
    const int32_t line = TextHeight(kSmallFont);
    const int32_t lineTop = help.bottom + 5;
    // As high as the font it is drawn in (the wide font is a pixel higher).
    const int32_t instructionLine = TextHeight(mInstruction->DrawFont());
    // Instruction and name line share this line of the screen, because showNameLine hides the one
    // when it shows the other.
    mInstruction->Resize(PegRect(help.left, lineTop, home.right, lineTop + instructionLine - 1));
    const int32_t nameRight = home.left - 15;
    // The pen button is a square 4 pixels larger than the text line, reaching 2 above and 2 below
    // it.
    const int32_t pen = line + 4;
    mName->Resize(PegRect(help.left + 20, lineTop, nameRight - pen - 2, lineTop + line - 1));
    mRename->Resize(PegRect(nameRight - pen + 1, lineTop - 2, nameRight, lineTop + line + 1));
    // Spreads five columns with a margin of 10 at each side. For a width of 320 the gap is (320 -
    // 220 - 19) / 4 = 20, so the columns start at 10, 74, 138, 202 and 266.
    const int32_t gap = (rect.Width() - 5 * kThumbnailSize - 19) / 4;
    for (int32_t i = 0; i < kPatternLocations; ++i) {
        const int32_t column = i % 5;
        const int32_t row = i / 5;
        const int32_t left = rect.left + 10 + column * (kThumbnailSize + gap);
        // A row takes its number line, the thumbnail and 12 pixels more, which leaves room for the
        // frame that reaches 5 pixels below the picture.
        const int32_t numberTop = lineTop + line + 8 + row * (line + kThumbnailSize + 12);
        mNumbers[i]->Resize(PegRect(left, numberTop, left + kThumbnailSize - 1,
                                    numberTop + line - 1));
        const int32_t top = numberTop + line;
        mThumbs[i]->Resize(
            PegRect(left, top, left + kThumbnailSize - 1, top + kThumbnailSize - 1));
    }
    // The action button keeps its own size and is only moved beside the Back button.
    const PegRect action = mAction->Rect();
    mAction->Resize(PegRect(back.right + 10, back.top + 2, back.right + 10 + action.Width() - 1,
                            back.top + 2 + action.Height() - 1));
}

// Without a state this gives kNoPatternLocation, which lets callers pass the result to drawFrame
// unchecked.
int32_t StoredPatternsScrn::chosen() const {
    return state != nullptr ? state->location : kNoPatternLocation;
}

void StoredPatternsScrn::Open(int32_t mode) {
    if (state == nullptr)
        return;
    // A location chosen for one inspection means nothing in another, so a changed slot drops the
    // choice before any picture is drawn.
    if (runningSlot() != preparedSlot) {
        state->location = kNoPatternLocation;
        preparedSlot = runningSlot();
    }
    if (mode != kStoredPatternsStoreTaught)
        mode = kStoredPatternsBrowse;
    state->mode = uint16_t(mode);
    // An opening starts from the instruction; RefreshThumbnails swaps in the name line if a taught
    // pattern exists and a valid location is chosen.
    SetChildVisible(this, mInstruction, true);
    SetChildVisible(this, mName, false);
    SetChildVisible(this, mRename, false);
    if (mode == kStoredPatternsBrowse) {
        mInstruction->DataSet(LookupSidText(kBrowseSid));
        SetChildVisible(this, mAction, false);
        RefreshThumbnails(mode, state->location);
        highlight = false;
        teachStarted = false;
        return;
    }
    mInstruction->DataSet(LookupSidText(kChooseSlotSid));
    const int32_t edited = PatternLocationOfKind(EditedItemKind());
    // With no choice made yet, the location of the pattern being edited is preselected if it is
    // still occupied, so that storing overwrites it by default. An edited location of 0 means the
    // edited item belongs to no location.
    if (state->location == kNoPatternLocation && edited != 0 && StoredSortPattern(edited) != nullptr)
        state->location = edited;
    RefreshThumbnails(mode, state->location);
}

// The location counts from 1 and is not checked here, so callers must pass 1 to 10; the buffers
// and buttons count from 0.
void StoredPatternsScrn::drawStored(int32_t location) {
    const Insp::SortPattern* pattern = StoredSortPattern(location);
    uint16_t* pixels = thumbs[location - 1];
    if (pattern != nullptr)
        DrawPatternFeaturePreview(pattern, pixels, kThumbnailSize, kThumbnailSize);
    else
        drawEmpty(pixels);
    mThumbs[location - 1]->Redraw();
}

// Writes the preview into the thumbnail buffer and nowhere else. The location's stored pattern is
// untouched, so drawStored can bring its own picture back.
void StoredPatternsScrn::drawTaught(int32_t location) {
    DrawPatternFeaturePreview(TaughtSortPattern(), thumbs[location - 1], kThumbnailSize,
                              kThumbnailSize);
    mThumbs[location - 1]->Redraw();
}

// Repaints all locations from the store first and then lays the taught pattern over the chosen
// one; in the other order drawStored would wipe the preview. The location is copied into the state
// only when a pattern is stored there.
void StoredPatternsScrn::RefreshThumbnails(int32_t mode, int32_t location) {
    for (int32_t n = 1; n <= kPatternLocations; ++n) {
        drawStored(n);
        if (n == location && StoredSortPattern(n) != nullptr && state != nullptr)
            state->location = n;
    }
    Insp::SortPattern* taught = TaughtSortPattern();
    const bool drawn = IsPatternLocation(location) && taught != nullptr;
    if (drawn) {
        showNameLine(taught->name);
        drawTaught(location);
    }
    // An occupied location offers to overwrite, any other to save. The button is enabled only when
    // a taught pattern was drawn, so it cannot store without a valid location.
    if (mode == kStoredPatternsBrowse)
        SetChildVisible(this, mAction, false);
    else if (mode == kStoredPatternsStoreTaught)
        setAction(IsPatternLocation(location) && StoredSortPattern(location) != nullptr
                      ? kOverwriteSid
                      : kSavePatternSid,
                  drawn);
}

void StoredPatternsScrn::showNameLine(const char16_t* name) {
    mName->DataSet(name);
    SetChildVisible(this, mInstruction, false);
    SetChildVisible(this, mName, true);
    SetChildVisible(this, mRename, true);
    mName->Redraw();
}

void StoredPatternsScrn::setAction(uint16_t sid, bool enabled) {
    mAction->SetTexts(sid, 0);
    mAction->SetLeftStyle(enabled ? kSetupYellow : kLightGrey, kSmallFont);
    mAction->Enable(enabled);
    SetChildVisible(this, mAction, true);
    mAction->Redraw();
}

// Encloses the number as well as the thumbnail. With a gap of 20 between thumbnails, 5 pixels on
// each side still leave 10 between the frames of two neighbours.
PegRect StoredPatternsScrn::frameRect(int32_t location) const {
    const PegRect thumb = mThumbs[location - 1]->Rect();
    const PegRect number = mNumbers[location - 1]->Rect();
    return PegRect(thumb.left - 5, number.top - 1, thumb.right + 5, thumb.bottom + 5);
}

// Taking a frame away means drawing the same rectangle in the black of the background, so it has
// to be done with the old location, before the choice changes. Invalid locations and a screen
// without a parent are ignored.
void StoredPatternsScrn::drawFrame(int32_t location, bool shown) {
    if (!IsPatternLocation(location) || Parent() == nullptr)
        return;
    // The frame lies around the thumbnail, outside what the thumbnail redraws.
    Invalidate(frameRect(location));
    BeginDraw();
    Screen()->Rectangle(frameRect(location), shown ? kPatternFrameColor : kBlack, 1);
    EndDraw();
}

// The window's own drawing covers the frame, so it is drawn again afterwards while highlight is
// set.
void StoredPatternsScrn::Draw() {
    PegWindow::Draw();
    if (highlight)
        drawFrame(chosen(), true);
}

void StoredPatternsScrn::SelectPattern(bool on) {
    highlight = on;
    drawFrame(chosen(), on);
}

// The state's location is not touched. As preparedSlot now matches the running slot, the next Open
// keeps whatever location is chosen then.
void StoredPatternsScrn::ResetForInspection() {
    preparedSlot = runningSlot();
    highlight = false;
}

void StoredPatternsScrn::OnLocation(int32_t n) {
    if (state == nullptr || !IsPatternLocation(n))
        return;
    if (state->mode == kStoredPatternsBrowse) {
        // Must come before the assignment, while chosen() still gives the old location.
        drawFrame(chosen(), false);
        state->location = n;
        highlight = true;
        drawFrame(n, true);
        if (StoredSortPattern(n) != nullptr) {
            SetChildVisible(this, mAction, false);
            if (editor != nullptr) {
                // The editor goes on the root window, and this screen is not taken off for it.
                RootOf(this)->Add(editor);
                editor->ShowLocation(n);
            }
        } else {
            setAction(kAddPatternSid, true);
        }
        return;
    }
    Insp::SortPattern* taught = TaughtSortPattern();
    if (state->mode != kStoredPatternsStoreTaught || taught == nullptr)
        return;
    const int32_t previous = chosen();
    // The taught preview was only painted over the previous location, which now gets its own
    // picture back. If the same location is tapped again, drawTaught below paints the preview
    // anew.
    if (IsPatternLocation(previous)) {
        drawStored(previous);
        drawFrame(previous, false);
    }
    drawTaught(n);
    const Insp::SortPattern* stored = StoredSortPattern(n);
    // An occupied location hands its name to the taught pattern, an empty one a default such as
    // Pattern_3. This happens on every tap in store mode, so a name typed earlier is replaced.
    const std::u16string name = stored != nullptr ? std::u16string(stored->name) : defaultName(n);
    setAction(stored != nullptr ? kOverwriteSid : kSavePatternSid, true);
    taught->setName(name.c_str());
    // Shows the pattern's name rather than the local text, so the line agrees with what setName
    // kept.
    showNameLine(taught->name);
    state->location = n;
    highlight = true;
    drawFrame(n, true);
}

void StoredPatternsScrn::onAction() {
    if (state == nullptr)
        return;
    if (state->mode == kStoredPatternsStoreTaught) {
        // When the pattern is refused, StorePattern leaves mode and location alone, so the button
        // can be pressed again.
        state->StorePattern(true);
        return;
    }
    if (state->mode != kStoredPatternsBrowse || !IsPatternLocation(state->location))
        return;
    // Add Pattern hands the chosen location to the menu host for teaching. teachStarted later
    // tells leave that Back has to discard this edit instead of going home.
    TakeOff(this);
    ShowOnlyPatternItem(state->location);
    GetMenuHost().StartPatternTeach(kStoredPatternTeachState, state->location, false);
    teachStarted = true;
}

// The editor's answer comes as a signal: Message receives kSignalEditDone under the editor's id
// and calls commitName.
void StoredPatternsScrn::openNameEditor() {
    Insp::SortPattern* taught = TaughtSortPattern();
    OpenPatternNameEditor(this, SignalType(kPatternsNameEditorId, kSignalEditDone),
                          taught != nullptr ? taught->name : u"");
}

void StoredPatternsScrn::commitName() {
    const std::u16string text = TakePatternName();
    Insp::SortPattern* taught = TaughtSortPattern();
    // A name that setName refuses changes nothing on the screen. An empty one brings up a notice;
    // the frame is taken off before it, and the box result in Message draws it again if highlight
    // is still set.
    if (!text.empty()) {
        if (taught != nullptr && taught->setName(text.c_str()) == Insp::kToolOk)
            showNameLine(taught->name);
        return;
    }
    drawFrame(chosen(), false);
    ShowSetupBox(this, kNoticeSid, kBadNameSid);
}

// Home while storing accepts the edit and keeps the location; Home otherwise ends the edit and
// clears it. Back after Add Pattern discards the edit and leaves mode and location as they are,
// while any other Back goes idle, returns home and clears the location.
void StoredPatternsScrn::leave(bool home) {
    TakeOff(this);
    if (state == nullptr)
        return;
    MenuHost& host = GetMenuHost();
    if (home) {
        if (state->mode == kStoredPatternsStoreTaught) {
            host.AcceptRoiEdit();
            state->mode = kStoredPatternsIdle;
            return;
        }
        state->mode = kStoredPatternsIdle;
        host.EndRoiEdit();
        ReturnHomeScreen();
        state->location = kNoPatternLocation;
        return;
    }
    if (teachStarted) {
        host.DiscardRoiEdit();
        return;
    }
    state->mode = kStoredPatternsIdle;
    GoBackHome();
    state->location = kNoPatternLocation;
}

int StoredPatternsScrn::Message(const PegMessage& m) {
    if (m.type == kMsgBoxResult) {
        drawFrame(chosen(), highlight);
        return 0;
    }
    if (m.type == SignalType(kPatternsNameEditorId, kSignalEditDone)) {
        commitName();
        return 0;
    }
    // Signals of neighbouring ids lie 16 apart, so the remainder test keeps out other signals of
    // the same buttons. The third thumbnail's click is the first one's plus 32, which gives 1 + 32
    // / 16 = location 3.
    if (m.type >= SignalType(kPatternsFirstThumbId, kSignalClicked) &&
        m.type <= SignalType(kPatternsFirstThumbId + 9, kSignalClicked) &&
        (m.type - SignalType(kPatternsFirstThumbId, kSignalClicked)) % 16 == 0) {
        OnLocation(1 + (m.type - SignalType(kPatternsFirstThumbId, kSignalClicked)) / 16);
        return 0;
    }
    switch (m.type) {
    case SignalType(kPatternsActionId, kSignalClicked):
        onAction();
        return 0;
    case SignalType(kPatternsRenameId, kSignalClicked):
        openNameEditor();
        return 0;
    case SignalType(kPatternsHelpId, kSignalClicked):
        ShowSetupHelp(kTitleSid, kHelpBodySid);
        return 0;
    case SignalType(kPatternsBackId, kSignalClicked):
        leave(false);
        return 0;
    case SignalType(kPatternsHomeId, kSignalClicked):
        leave(true);
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
