/*
 * Lets the user choose between the default and a custom fieldbus map, and opens the custom map
 * editor. Signals from the controls arrive in Message, which hands them to the handlers; a new
 * selection only updates the description and arrow and sets mChanged. The setting is written when
 * Home or Back leaves the screen with that flag set. LoadSettings goes the other way, from the
 * setting to the combo box, and clears the flag. The editor is borrowed through SetEditor, and
 * mEditorOpen tells Home, Help and Back whether they act on it or on this screen.
 */
#include "gui/comms/IndustrialEthMapScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kChoiceId = 1;
constexpr uint16_t kTitleId = 2;
constexpr uint16_t kHomeId = 3;
constexpr uint16_t kHelpId = 4;
constexpr uint16_t kBackId = 5;
constexpr uint16_t kArrowId = 6;
constexpr uint16_t kDescriptionId = 7;
// Item ids restart at 1 and overlap the control ids; Message switches on control ids alone.
constexpr uint16_t kDefaultItemId = 1;
constexpr uint16_t kCustomItemId = 2;

constexpr uint16_t kSidMap = 1172;
constexpr uint16_t kSidDefault = 538;
constexpr uint16_t kSidCustom = 503;
constexpr uint16_t kSidDefaultText = 570;
constexpr uint16_t kSidCustomText = 569;
constexpr uint16_t kSidMapHelp = 882;
constexpr uint16_t kSidEditorHelpTitle = 505;
constexpr uint16_t kSidEditorHelp = 886;
constexpr uint16_t kSidKindPageHelp = 887;
// System-log events of the two choices go with the setter.
constexpr int32_t kMapDefault = 0;
constexpr int32_t kMapCustom = 1;

// The box is one text row high, so the description below it stays clear;
// the open list keeps room for two rows of 36.
constexpr int32_t kItemHeight = 22;
constexpr int32_t kListHeight = 2 * 36;
constexpr int32_t kDescriptionGap = 20;
constexpr int32_t kArrowSize = 25;

PegPrompt* item(uint16_t id, uint16_t sid) {
    auto* p = new PegPrompt(PegRect(0, 0, 10, kItemHeight - 1), LookupSidText(sid), id,
                            uint16_t(kFrameNone | kJustifyLeft), &kLatinFont17);
    p->SetColor(kBlack);
    p->SetTextColors(kWhite, kWhite);
    return p;
}

} // namespace

IndustrialEthMapScrn::IndustrialEthMapScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeTitlePrompt(kTitleId, LookupSidText(kSidMap))),
      mHome(MakeCornerButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mChoice(new PegComboBox(PegRect(), kChoiceId)),
      mArrow(MakeCornerButton(kArrowId, kArrowButton, kArrowButtonPressed)),
      mDescription(new PegTextBox(PegRect(), kDescriptionId, uint16_t(kFrameNone | kJustifyLeft),
                                  nullptr, 0, &kLatinFont15)) {
    SetColor(kBlack);
    // The order matters: customChosen and LoadSettings take index 0 as Default and index 1 as
    // Custom.
    mChoice->AddItem(item(kDefaultItemId, kSidDefault));
    mChoice->AddItem(item(kCustomItemId, kSidCustom));
    mChoice->SetSelected(0);
    mDescription->SetColor(kBlack);
    mDescription->SetTextColors(kYellow, kYellow);
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    Add(mChoice);
    Add(mDescription);
    // The arrow has not been added above. Relayout gives it its place first, then showChoice
    // decides whether it is shown.
    Relayout(LogicalScreenRect());
    showChoice();
}

IndustrialEthMapScrn::~IndustrialEthMapScrn() {
    // An arrow without a parent is not reached by the window's teardown of its children, so it is
    // deleted here; an attached one is left to that teardown.
    if (mArrow->Parent() == nullptr)
        delete mArrow;
    // The editor belongs to the home screen, which may have destroyed it
    // already: it is looked for among the children, never touched.
    for (PegThing* child = First(); child != nullptr; child = child->Next()) {
        if (child == mEditor) {
            // Unlinking keeps the editor out of this window's teardown. The walk ends here because
            // the removed child's Next no longer leads through this list.
            Remove(child);
            break;
        }
    }
}

bool IndustrialEthMapScrn::customChosen() const {
    return mChoice->GetSelectedIndex() == 1;
}

// Reads the combo box, not the setting, so it serves a fresh selection and a load alike.
void IndustrialEthMapScrn::showChoice() {
    mDescription->DataSet(LookupSidText(customChosen() ? kSidCustomText : kSidDefaultText));
    mDescription->Invalidate();
    SetChildVisible(this, mArrow, customChosen());
}

void IndustrialEthMapScrn::LoadSettings() {
    // A stored value other than kMapCustom shows as Default. The flag is cleared last, so nothing
    // done while loading counts as an edit.
    mChoice->SetSelected(DevSettingsGetIndustrialEthMap() == kMapCustom ? 1 : 0);
    showChoice();
    CloseDropDowns(this);
    mChanged = false;
}

void IndustrialEthMapScrn::StoreMapChoice() {
    DevSettingsSetIndustrialEthMap(customChosen() ? kMapCustom : kMapDefault, 1, 1);
    mChanged = false;
}

void IndustrialEthMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect titleBar = GetTitleBarRect();
    mTitle->Resize(titleBar);
    mHome->Resize(topLeft);
    mHelp->Resize(topRight);
    mBack->Resize(GetBottomLeftCornerRect());
    const int32_t top = titleBar.bottom + 5;
    // Leaves room for the arrow between the box and the help button: with topRight.left at 400 the
    // box ends at 369 and the arrow covers 372 to 396.
    const int32_t right = topRight.left - kArrowSize - 6;
    mChoice->Resize(
        PegRect(topLeft.right + 1, top, right, top + mChoice->BoxHeight() + kListHeight - 1));
    // Read back after the resize, so the arrow lines up with where the box really sits.
    const int32_t boxTop = mChoice->Rect().top;
    mArrow->Resize(PegRect(right + 3, boxTop, right + 3 + kArrowSize - 1, boxTop + kArrowSize - 1));
    const PegRect body = GetWindowBodyRect();
    mDescription->Resize(PegRect(body.left, body.top + kDescriptionGap, body.right, body.bottom));
}

void IndustrialEthMapScrn::openEditor() {
    if (mEditor == nullptr)
        return;
    mEditor->Open();
    Add(mEditor);
    mEditorOpen = true;
}

// Saves and detaches an open editor before this screen goes. mChanged is still read after
// returnHome, so the screen object must outlive both its removal and that callback.
void IndustrialEthMapScrn::onHome() {
    if (mEditorOpen && mEditor != nullptr) {
        mEditor->SaveSettings();
        if (mEditor->Parent() != nullptr)
            mEditor->Parent()->Remove(mEditor);
        mEditorOpen = false;
    }
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
    if (mChanged)
        StoreMapChoice();
}

void IndustrialEthMapScrn::onHelp() {
    uint16_t title = kSidMap;
    uint16_t text = kSidMapHelp;
    // Three topics are possible: this screen's own, the editor's, and the kind page's once the
    // editor counts an opened kind page.
    if (mEditorOpen && mEditor != nullptr) {
        title = kSidEditorHelpTitle;
        text = mEditor->KindPagesOpened() != 0 ? kSidKindPageHelp : kSidEditorHelp;
    }
    ShowHelpTopic(title, text);
}

// Goes back one level per press: from a kind page to the editor, from the editor to this screen,
// and from here home.
void IndustrialEthMapScrn::onBack() {
    if (mEditor != nullptr) {
        // Runs on each Back with an editor set, even if it is not open, before the level to leave
        // is decided.
        mEditor->SaveSettings();
        if (mEditor->KindPagesOpened() != 0) {
            mEditor->Open();
            Add(mEditor);
            mEditor->LowerKindPagesOpened();
            return;
        }
        if (mEditor->Parent() != nullptr)
            mEditor->Parent()->Remove(mEditor);
        // Closing an open editor uses up this press; otherwise the press goes on to leave the
        // screen.
        if (mEditorOpen) {
            mEditorOpen = false;
            return;
        }
    }
    if (mChanged)
        StoreMapChoice();
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoBackHome();
}

int IndustrialEthMapScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kChoiceId, kSignalSelectChanged):
        showChoice();
        // Set on each selection signal without comparing to the stored value, so choosing the same
        // entry again also leads to a store.
        mChanged = true;
        return 0;
    case SignalType(kHomeId, kSignalClicked):
        onHome();
        return 0;
    case SignalType(kHelpId, kSignalClicked):
        onHelp();
        return 0;
    case SignalType(kBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kArrowId, kSignalClicked):
        openEditor();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
