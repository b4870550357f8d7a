/*
 * Shows one of two information pages, each with a title, a text naming the configuration file's
 * path, a help button and an OK button. OpenSave and OpenLoad both build their page through
 * openPage, which works on children made once in the constructor and shows only those the page
 * needs. A click on OK reaches Message, which calls Close to take the screen off its parent and go
 * home.
 */
#include "gui/system/BackupAndRestoreSysConfigScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvChooserWnd.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kTextId = 1;
constexpr uint16_t kOkId = 2; // the left button's id, which the pages' OK takes
constexpr uint16_t kRightId = 3;
constexpr uint16_t kTitleId = 4;
constexpr uint16_t kHelpId = 5;
constexpr uint16_t kCentreId = 6;
constexpr uint16_t kChooserId = 7;

constexpr uint16_t kCancelSid = 107;
constexpr uint16_t kSaveConfigurationSid = 147;
constexpr uint16_t kLoadConfigurationSid = 148;
constexpr uint16_t kContinueSid = 483;
constexpr uint16_t kSavedAtSid = 621;
constexpr uint16_t kLoadedFromSid = 622;
constexpr uint16_t kNextSid = 1226;
constexpr uint16_t kOkSid = 1250;
constexpr uint16_t kSelectConfigurationSid = 1428;

constexpr uint16_t kTextStyle = 0x2481;
constexpr uint16_t kLeftTextFlags = 128;
constexpr int32_t kTextLength = 1000;
constexpr char16_t kBlankLine[] = u"\r\n\r\n";
constexpr char kFileName[] = "CONFIG.CFG";

// The rectangle is empty because place() gives each bottom button its position, at construction
// and again on every Relayout.
DualTextButton* bottomButton(uint16_t id, uint16_t sid) {
    return new DualTextButtonExt(PegRect(), id, &kStandardButton, &kStandardButtonPressed, sid,
                                 uint16_t(0), kStyleEnabled);
}

} // namespace

BackupAndRestoreSysConfigScrn::BackupAndRestoreSysConfigScrn(const PegRect& rect)
    : PegWindow(rect, 0, kFrameThin),
      text(new PegTextBox(PegRect(), kTextId, kTextStyle, nullptr, kTextLength, &kLatinFont15)),
      leftButton(bottomButton(kOkId, kCancelSid)), rightButton(bottomButton(kRightId, kNextSid)),
      centreButton(bottomButton(kCentreId, kContinueSid)),
      title(new PegPrompt(PegRect(), LookupSidText(kSelectConfigurationSid), kTitleId, kTextStyle,
                          &kLatinFont17)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      chooser(new AdvChooserWnd(PegRect(), kChooserId, kFrameNone)) {
    SetColor(kBlack);
    text->SetColor(kBlack);
    text->SetTextColors(kYellow, kYellow);
    title->SetColor(kBlack);
    title->SetTextColors(kYellow, kYellow);
    leftButton->SetLeftFlags(kLeftTextFlags);
    place();
}

// Every child stays hidden until a page shows it, and a shown child unlinks
// itself when the screen goes: this screen deletes them all.
BackupAndRestoreSysConfigScrn::~BackupAndRestoreSysConfigScrn() {
    for (PegThing* child : std::initializer_list<PegThing*>{text, leftButton, rightButton,
                                                            centreButton, title, helpButton,
                                                            chooser}) {
        // Unlinked before the delete, so that the window's child list holds no pointer to freed
        // memory when the base destructor runs after this body.
        if (child->Parent() == this)
            Remove(child);
        delete child;
    }
}

// Relayout resizes the window before calling this, because the chooser's right and bottom edges
// are taken from mReal. With mReal ending at 319 and 239, the chooser covers 2, 39 to 317, 196.
// The other children get their places from the shared layout functions.
void BackupAndRestoreSysConfigScrn::place() {
    text->Resize(GetCenterPanelRect());
    leftButton->Resize(GetBottomLeftButtonRect());
    rightButton->Resize(GetBottomRightButtonRect());
    centreButton->Resize(GetBottomCenterButtonRect());
    title->Resize(GetTitleRect());
    helpButton->Resize(GetTopRightCornerRect());
    const PegRect r = mReal;
    chooser->Resize(PegRect(2, 39, r.right - 2, r.bottom - 43));
}

void BackupAndRestoreSysConfigScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    place();
}

// The folder comes without a trailing slash, since one is put in here: "/data" ends the page with
// "/data/CONFIG.CFG".
std::u16string BackupAndRestoreSysConfigScrn::PageText(uint16_t sid, const std::string& folder) {
    std::u16string out = LookupSidText(sid);
    out += kBlankLine;
    // The whole path, however long: a cut one would name another place.
    out += Utf8ToUtf16((folder + "/" + kFileName).c_str());
    return out;
}

// Hiding every child first gives the same result whichever page was open before, as the screen is
// reused and not rebuilt.
void BackupAndRestoreSysConfigScrn::openPage(uint16_t titleSid, uint16_t textSid) {
    for (PegThing* child : std::initializer_list<PegThing*>{text, leftButton, rightButton,
                                                            centreButton, title, helpButton,
                                                            chooser})
        SetChildVisible(this, child, false);
    title->DataSet(LookupSidText(titleSid));
    SetChildVisible(this, title, true);
    SetChildVisible(this, helpButton, true);
    // The centre button is made with kCentreId and the Continue text. Taking kOkId is what makes
    // its click match the test in Message that closes the screen; the left button carries the same
    // id but stays hidden on these pages.
    centreButton->SetId(kOkId);
    centreButton->SetTexts(kOkSid, 0);
    SetChildVisible(this, centreButton, true);
    const std::u16string page = PageText(textSid, HostCurrentFolder());
    text->DataSet(page.c_str());
    SetChildVisible(this, text, true);
}

void BackupAndRestoreSysConfigScrn::OpenSave() {
    openPage(kSaveConfigurationSid, kSavedAtSid);
}

void BackupAndRestoreSysConfigScrn::OpenLoad() {
    openPage(kLoadConfigurationSid, kLoadedFromSid);
    // Set after the page is built; Close puts it back to kModeClosed.
    mode = kModeLoadPage;
}

// Remove only unlinks the screen and does not delete it, so the same object can be opened again.
// Without a parent the unlinking is skipped, but the mode is still reset and home still shown.
void BackupAndRestoreSysConfigScrn::Close() {
    mode = kModeClosed;
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoBackHome();
}

int BackupAndRestoreSysConfigScrn::Message(const PegMessage& m) {
    if (m.type == SignalType(kOkId, kSignalClicked)) {
        Close();
        return 0;
    }
    // The click counts as handled even when no help function is set, so it does not go on to
    // PegWindow.
    if (m.type == SignalType(kHelpId, kSignalClicked)) {
        const HomeLinks& links = GetHomeLinks();
        if (links.showHelp != nullptr)
            links.showHelp();
        return 0;
    }
    return PegWindow::Message(m);
}
