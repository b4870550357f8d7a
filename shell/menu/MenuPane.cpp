/*
 * Builds the titled panel for menu-like panes and the main menu with its four buttons. MainMenu
 * lays out its controls from two tables of panel-relative positions. A click on a button is turned
 * into a page id, the menu takes itself off its parent, and the menu host opens the page. MainMenu
 * does not derive from MenuPane but puts up the same panel picture itself.
 */
#include "shell/menu/MenuPane.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"

namespace {

// Titles and captions: centred, on the panel.
constexpr uint16_t kTitleStyle = 0x2080;

struct MainButton {
    uint16_t id;
    int32_t left, top;
    const PegBitmap* released;
    const PegBitmap* pressed;
};
constexpr int32_t kMainButtonSize = 45;
const MainButton kMainButtons[] = {
    {kMainMenuInspectionId, 35, 40, &kInspectionMenuButton, &kInspectionMenuButtonPressed},
    {kMainMenuImagerId, 140, 40, &kImagerMenuButton, &kImagerMenuButtonPressed},
    {kMainMenuLogsId, 35, 120, &kLogsMenuButton, &kLogsMenuButtonPressed},
    {kMainMenuSystemId, 140, 120, &kSystemMenuButton, &kSystemMenuButtonPressed},
};

struct Caption {
    int32_t left, top, right, bottom;
    uint16_t sid;
};
// Each caption shares its button's centre and starts 2 pixels below it: the first button spans 35
// to 80 and its caption 5 to 110, both centred on 57.5, and 40 + 45 = 85 is followed by 87. Move a
// button and its caption together.
const Caption kCaptions[] = {
    {5, 87, 110, 105, 1056},    // "Inspection"
    {110, 87, 215, 105, 1015},  // "Imager"
    {5, 167, 110, 185, 1167},   // "Logs"
    {110, 167, 215, 185, 1585}, // "System"
};

// All four values count from the panel's top left corner, right and bottom too: with the panel at
// left 50, a right of 110 becomes 160.
PegRect offset(const PegRect& panel, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return PegRect(panel.left + left, panel.top + top, panel.left + right, panel.top + bottom);
}

// The text is looked up here, once, and the prompt comes back unattached; the caller has to add
// it.
PegPrompt* makePrompt(const PegRect& r, uint16_t sid, uint16_t style, const PegFont* font) {
    auto* p = new PegPrompt(r, LookupSidText(sid), 0, style, font);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

// 0 for a control that is none of the four buttons.
int32_t pageOfButton(uint16_t id) {
    switch (id) {
    case kMainMenuImagerId:
        return kImagerPage;
    case kMainMenuInspectionId:
        // May change the selected tool, so pageOfButton must run only once for each click.
        return MainMenuInspectionPage();
    case kMainMenuLogsId:
        return kLogsPage;
    case kMainMenuSystemId:
        return kSystemPage;
    default:
        return 0;
    }
}

} // namespace

MenuPane::MenuPane() : PegThing(GetMenuPanelRect()) {
    const PegRect r = Rect();
    mPanel = new PegIcon(r, &kMenuPanel);
    // The title needs some text at the start; SetTitleSid replaces it.
    mTitle = makePrompt(PegRect(r.left + 5, r.top + 5, r.right - 5, r.top + 25), kImagerSid,
                        kTitleStyle, &kLatinFont17);
    Add(mTitle);
    // The panel picture goes to the end of the children so that it lies behind the title.
    AddToEnd(mPanel);
}

MenuPane::~MenuPane() = default;

int MenuPane::Message(const PegMessage& m) {
    return PegThing::Message(m);
}

void MenuPane::SetTitleSid(uint16_t sid) {
    mTitle->DataSet(LookupSidText(sid));
    mTitle->Redraw();
}

MainMenu::MainMenu() : PegThing(GetMenuPanelRect()) {
    const PegRect r = Rect();
    AddToEnd(new PegIcon(r, &kMenuPanel));
    Add(makePrompt(offset(r, 5, 8, r.Width() - 5, 25), kMainMenuSid, kTitleStyle, &kLatinFont17));
    for (const MainButton& b : kMainButtons)
        Add(new DualTextButton(
            offset(r, b.left, b.top, b.left + kMainButtonSize, b.top + kMainButtonSize), b.id,
            b.released, b.pressed, nullptr, nullptr, kStyleEnabled));
    for (const Caption& c : kCaptions)
        Add(makePrompt(offset(r, c.left, c.top, c.right, c.bottom), c.sid, kTitleStyle,
                       &kLatinFont15));
}

MainMenu::~MainMenu() = default;

void MainMenu::ResetPageStack() {
    MenuRowMemory().Reset();
}

int MainMenu::Message(const PegMessage& m) {
    // Anything but a click, and clicks while the menu is not visible, go to the base class before
    // any page is worked out.
    if (!IsSignal(m.type) || SignalCode(m.type) != kSignalClicked || !IsVisible())
        return PegThing::Message(m);
    const int32_t page = pageOfButton(SignalId(m.type));
    // 0 can stand for no page because no row of the page table has that id.
    if (page == 0)
        return PegThing::Message(m);
    // The menu comes off before the new page is shown. It is only detached here, not deleted, and
    // may have no parent at all.
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GetMenuHost().ShowMenuPage(page, kPageDeeper);
    return 0;
}
