/*
 * Clicks through the running program as a user would and lists what is drawn wrongly, cannot be
 * clicked or cannot be left. The core is visit(): it audits a screen, clicks its buttons one by
 * one and recurses into what opens, using a Reach closure to replay the path whenever a click has
 * changed the state. Menu pages are walked row by row on top of it, and a few scripted walks cover
 * region editors, drags, shape edits and sliders. The walks share one CheckedHome and start over
 * through goHome(). VisitStartState() has to run before anything else, since any other walk ends
 * the start state.
 */
#include "gui/check/GuiCrawl.h"

#include "gui/check/ScreenAudit.h"
#include "gui/check/ThingNames.h"
#include "gui/check/TranslationAudit.h"
#include "gui/check/TreeQueries.h"
#include "support/FrameCompare.h"
#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/OverlayGeometry.h"
#include "gui/home/ThingPlacement.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/MenuPane.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "gui/comms/IPAdrEditScrn.h"
#include "gui/comms/PortEditScrn.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/HelpWnd.h"
#include "inspection/Tool.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PullUpComboBox.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/widgets/PwdEntryKeyPad.h"
#include "shell/widgets/R8MessageBox.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegIcon.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/ZoomSliderCtrl.h"

#include <cstdlib>
#include <fstream>

namespace {

// Menu row, the screen it opens, a screen that one opens, and one more.
constexpr int32_t kMaxDepth = 3;
// The button a Sort tool's shape edit leaves up.
constexpr uint16_t kFovButtonId = 24;
// A disabled menu row's control id.
constexpr uint16_t kGreyRowId = 0xFFFF;
// Rows are looked up by these node ids in clickNodeRow(), not by position, so a row may move
// within its page.
constexpr int32_t kFocusNodeId = 32;
constexpr int32_t kIntensityRangeNodeId = 10;
constexpr uint16_t kFocusSid = 718;
// How far a region's corner is dragged, in steps of the pointer.
constexpr int32_t kDragSteps = 4;
// Four steps of 5 take a corner 20 pixels left and up, from (100, 80) to (80, 60).
constexpr int32_t kDragStep = 5;

// Keys type; they open nothing.
bool isKey(const PegThing& thing) {
    // The search starts at the parent, so a keyboard or key pad is not taken for a key itself,
    // only what stands in it.
    for (const PegThing* t = thing.Parent(); t != nullptr; t = t->Parent())
        if (dynamic_cast<const KeyboardCtrl*>(t) != nullptr ||
            dynamic_cast<const PwdEntryKeyPad*>(t) != nullptr)
            return true;
    return false;
}

// Gathers push buttons in tree order. Hidden things and the skip subtree are passed over with all
// they hold, and a push button is not searched for buttons inside it.
void collectButtons(PegThing& thing, const PegThing* skip, std::vector<PegThing*>& out) {
    for (PegThing* c = thing.First(); c != nullptr; c = c->Next()) {
        if (!c->IsVisible() || c == skip)
            continue;
        if (IsPushButton(*c)) {
            if (c->TakesInput() && !isKey(*c))
                out.push_back(c);
            continue;
        }
        collectButtons(*c, skip, out);
    }
}

// The root itself is not put in the set; openedSince() allows for that when the parent is the
// presentation manager.
void collectShown(PegThing& thing, std::set<PegThing*>& out) {
    for (PegThing* c = thing.First(); c != nullptr; c = c->Next()) {
        if (!c->IsVisible())
            continue;
        out.insert(c);
        collectShown(*c, out);
    }
}

// The Parts give these no Help: the name entry has only its done button,
// and the two digit editors take their home and help corners away.
bool withoutHelp(const PegThing& screen) {
    return dynamic_cast<const SensorNameEditScrn*>(&screen) != nullptr ||
           dynamic_cast<const IPAdrEditScrn*>(&screen) != nullptr ||
           dynamic_cast<const PortEditScrn*>(&screen) != nullptr;
}

// Class, id and up to 40 bytes of the text in quotes; a text that is empty or all spaces is left
// out.
std::string shortName(const PegThing& thing) {
    std::string n = ClassName(thing) + " " + std::to_string(thing.Id());
    const std::string text = ThingText(thing);
    if (text.find_first_not_of(' ') != std::string::npos)
        n += " \"" + text.substr(0, 40) + "\"";
    return n;
}

} // namespace

GuiCrawl::GuiCrawl(CheckedHome& gui) : gui(gui) {
    gui.WhileWaiting([this] { return answerWaitingBox(); });
}

// The handler holds a pointer to this object, so it is withdrawn before the object goes; the
// CheckedHome must outlive the crawl.
GuiCrawl::~GuiCrawl() {
    gui.WhileWaiting(nullptr);
}

// Runs inside the click that opened the box, while the program's nested loop waits. Answers true
// only once the box has a result (0 means none yet); a false answer makes CheckedHome end the loop
// as if the program were closed.
bool GuiCrawl::answerWaitingBox() {
    R8ModalMessageBox* box = gui.Home().messageBox;
    if (!isAttached(box) || box->Box()->Result() != 0)
        return false;
    visitBox(current + " > " + ClassName(*box), *box, true);
    return box->Box()->Result() != 0;
}

void GuiCrawl::problem(const std::string& name, const std::string& what) {
    problems.push_back(name + ": " + what);
}

std::set<PegThing*> GuiCrawl::shownThings() {
    std::set<PegThing*> shown;
    collectShown(gui.Presentation(), shown);
    return shown;
}

// Returns the outermost new screens: a new thing counts only if its parent was already shown or is
// the presentation manager. When a box comes up with its buttons, the box is returned and the
// buttons are not. The order is that of the pointers in the set, not the order of opening.
std::vector<PegThing*> GuiCrawl::openedSince(const std::set<PegThing*>& before) {
    std::vector<PegThing*> opened;
    for (PegThing* t : shownThings()) {
        if (before.count(t) != 0)
            continue;
        PegThing* parent = t->Parent();
        if (parent != &gui.Presentation() && before.count(parent) == 0)
            continue; // inside something new
        if (IsScreen(*t))
            opened.push_back(t);
    }
    return opened;
}

// True says only that a click was made at the centre of the visible part; the caller checks what
// it did. False means nothing of the thing shows or it takes no input.
bool GuiCrawl::click(PegThing& thing) {
    const PegRect r = VisiblePart(thing);
    if (r.IsEmpty() || !thing.TakesInput())
        return false;
    gui.ClickAt(CentreOf(r));
    return true;
}

std::vector<PegThing*> GuiCrawl::buttonsOf(PegThing& screen) {
    HomeScreen& home = gui.Home();
    // A menu page's rows are visited one by one from the page.
    const PegThing* rows = &screen == home.Menus().Menu() ? home.Menus().Menu()->List() : nullptr;
    std::vector<PegThing*> buttons;
    // An opened thing may itself be a push button; it is audited, but has no buttons of its own to
    // walk.
    if (IsPushButton(screen))
        return buttons;
    collectButtons(screen, rows, buttons);
    // For the home screen the walk above already has the corner buttons; going on would list them
    // twice.
    if (&screen == &home)
        return buttons;
    // The home screen's own corner buttons that the screen leaves free.
    for (PegThing* c = home.First(); c != nullptr; c = c->Next()) {
        if (!c->IsVisible() || !c->TakesInput() || !IsPushButton(*c))
            continue;
        const PegRect r = VisiblePart(*c);
        // A hit test decides whether the corner button is free: if the thing found at its centre
        // is neither the button nor inside it, something covers it and a click would go there
        // instead.
        PegThing* hit = r.IsEmpty() ? nullptr : gui.Presentation().ThingAt(CentreOf(r));
        if (hit != nullptr && IsWithin(hit, *c))
            buttons.push_back(c);
    }
    return buttons;
}

namespace {

// QUELO_GUI_CHECK_SHOTS names a folder that takes a picture of each screen
// audited, "<n>.ppm", and a line "<n>: <screen path>" in its index.txt.
void writeShot(const std::string& name) {
    const char* folder = std::getenv("QUELO_GUI_CHECK_SHOTS");
    if (folder == nullptr)
        return;
    // Counted over the whole process, so pictures of several crawls in one run do not overwrite
    // each other.
    static int32_t shots = 0;
    const std::string file = std::to_string(++shots) + ".ppm";
    const PegRect r = LogicalScreenRect();
    // The cast relies on the installed screen being an L16Screen, as FramePixel() is read from it
    // without a check.
    const auto* screen = static_cast<const L16Screen*>(PegThing::Screen());
    frame_compare::writePpm(std::string(folder) + "/" + file, r.Width(), r.Height(),
                            [screen](int32_t x, int32_t y) { return screen->FramePixel(x, y); });
    // Opened for appending on each call, so earlier lines stay, those of a previous run included.
    std::ofstream(std::string(folder) + "/index.txt", std::ios::app) << file << ": " << name << "\n";
}

} // namespace

// The redraw comes first because it clears and refills the cut and shown texts that the audits
// below read; without it they would judge an older picture.
void GuiCrawl::audit(const std::string& name, PegThing& screen) {
    gui.RedrawNotingCuts();
    writeShot(name);
    std::vector<std::string> found;
    AuditScreen(screen, gui.Screen().cuts, found);
    AuditOverlayTexts(screen, gui.Screen().shown, found);
    AuditTranslations(screen, gui.Screen().shown, GetUiLanguage(), found);
    for (const std::string& f : found)
        problem(name, f);
}

// Brings back the bare home screen from any state: the box and Help go first, then the program's
// own way home, then whatever still stands over it. No event is compared on the way, so pending
// painting is finished at the end; otherwise the next event would be blamed for the difference.
void GuiCrawl::goHome() {
    HomeScreen& home = gui.Home();
    if (isAttached(home.messageBox))
        home.messageBox->Close();
    takeOff(home.ScreensForTest().helpWindow);
    home.ReturnHome();
    gui.Pump();
    // A screen that took itself off on its own Home leaves what it opened
    // standing; the next visit starts from the bare home screen.
    for (PegThing* screen : gui.ScreensOverHome())
        screen->Parent()->Remove(screen);
    gui.Pump();
    // No user did this: what it changed is painted as after an event.
    gui.Presentation().DrawPending();
}

// Help must already be up over the screen. OK has to take Help away and leave the screen under it
// standing; only the first of these failures is reported.
void GuiCrawl::checkHelp(const std::string& screenName, PegThing& screen) {
    HelpWnd& help = *gui.Home().ScreensForTest().helpWindow;
    const std::string name = screenName + " > Help";
    gui.SetPlace(name);
    audit(name, help);
    PegThing* ok = help.OkButton();
    if (!ok->IsVisible() || !click(*ok))
        problem(name, Describe(*ok) + ": OK cannot be clicked");
    else if (isAttached(&help))
        problem(name, Describe(*ok) + ": OK does not close Help");
    else if (!screen.IsVisible())
        problem(name, "OK closed the screen under Help too");
}

// The holder must be an R8ModalMessageBox, as the cast below is unchecked; the callers test for
// it. With waiting set, the box may still be visible after the click as long as it has a result,
// because its loop has not yet run on to take it down.
void GuiCrawl::visitBox(const std::string& name, PegThing& holder, bool waiting) {
    ++visits;
    gui.SetPlace(name);
    audit(name, holder);
    R8MessageBox* box = static_cast<R8ModalMessageBox&>(holder).Box();
    // The answer that changes nothing: Cancel, No, Previous, or the one button.
    for (uint16_t id : {kBoxRightButtonId, kBoxCentreButtonId, kBoxLeftButtonId}) {
        // Buttons are tried from right to left and the first visible one decides; the return below
        // keeps a second answer from being clicked.
        DualTextButton* button = box->Button(id);
        if (button == nullptr || !button->IsVisible())
            continue;
        if (!click(*button))
            problem(name, Describe(*button) + ": cannot be clicked");
        // A box that waits in a nested loop goes when the loop sees the answer.
        else if (holder.IsVisible() && (!waiting || box->Result() == 0))
            problem(name, Describe(*button) + ": does not take the box away");
        return;
    }
    problem(name, "no visible button leaves it");
}

void GuiCrawl::note(Look& seen) {
    seen.shown = shownThings();
    seen.picture = gui.Picture(); // into the room it had
}

// Both parts are needed: a thing can come up fully covered and change no pixel, and a value can
// change pixels with the same things shown. With a running trigger, a cycle that alters the
// picture counts as a change too, which costs only another walk of the path.
bool GuiCrawl::looksAs(const Look& seen) {
    return seen.picture == gui.Picture() && seen.shown == shownThings();
}

// The reach closure must bring the screen up from any state, or answer false. With reached set,
// the screen already stands as reach would leave it, so the first click needs no replay. With page
// set, the screen is part of its parent and is not held to the closing checks for a way out and
// Help.
void GuiCrawl::visit(const std::string& name, PegThing& screen, const Reach& reach,
                     int32_t depth, bool reached, bool page) {
    ++visits;
    current = name;
    gui.SetPlace(name);
    audit(name, screen);
    HelpWnd* help = gui.Home().ScreensForTest().helpWindow;
    const bool isHome = &screen == &gui.Home();
    bool leaves = isHome;
    bool helps = false;
    // Gathered once, before any click. The pointers are used again after each replay, so the walk
    // relies on screens keeping their buttons alive when they are taken off and shown again.
    const std::vector<PegThing*> buttons = buttonsOf(screen);
    const PegThing* previous = nullptr;
    // The screen as reached; a button that changed nothing on the screen nor
    // over it leaves it so, and the path to it is not walked again.
    Look asReached;
    if (reached)
        note(asReached);
    for (PegThing* button : buttons) {
        // Visits to boxes and deeper screens have overwritten both names since the last button.
        current = name;
        gui.SetPlace(name);
        const bool asItWas = reached && looksAs(asReached);
        if (!asItWas && !reach()) {
            // A button before changed what leads here (a value edited
            // greys the button that opened it): what is left goes unvisited.
            unreached.push_back(name + " after " +
                                (previous != nullptr ? shortName(*previous) : "its first visit"));
            // Returning here skips the closing checks as well: one of the buttons left untried
            // might have been the way out or the one for Help.
            return;
        }
        // Noted after the replay and before the click, so the next round can tell whether this
        // button changed anything.
        if (!asItWas)
            note(asReached);
        reached = true;
        previous = button;
        if (!button->IsVisible())
            continue;
        // Both are taken right before the click, so only what this button brings up is put down to
        // it.
        const std::set<PegThing*> before = shownThings();
        const bool helpBefore = isAttached(help);
        if (!click(*button))
            continue;
        // Help is checked on its own and not walked as an opened screen. Help that was already up
        // before the click does not count as opened by this button.
        if (!helpBefore && isAttached(help)) {
            helps = true;
            checkHelp(name, screen);
            continue;
        }
        // Any button that makes the screen disappear counts as a way out, whatever it opens in its
        // place.
        if (!screen.IsVisible())
            leaves = true;
        // Until a visit, what the click opened stands as its reach leaves it.
        bool fresh = true;
        for (PegThing* opened : openedSince(before)) {
            // The menu pane is skipped at any depth, as VisitMenuPages() walks its pages; the main
            // menu is followed only from the home screen at depth 0.
            if (dynamic_cast<MenuPane*>(opened) == gui.Home().Menus().Menu() ||
                dynamic_cast<MainMenu*>(opened) != nullptr && depth > 0)
                continue;
            const std::string child = name + " > " + shortName(*button) + " > " + ClassName(*opened);
            if (dynamic_cast<R8ModalMessageBox*>(opened) != nullptr) {
                visitBox(child, *opened, false);
                fresh = false;
                continue;
            }
            // A screen at depth 3 is audited and its buttons are clicked, but what they open is
            // not followed, message boxes aside. The depth is tested first, so a screen turned
            // away here is not marked and can still be visited by a shorter path. Marked screens
            // are not walked again from another button.
            if (depth >= kMaxDepth || !visitedDeep.insert(opened).second)
                continue;
            // The closure keeps a copy of the path so far and adds one click, so a screen at depth
            // 2 is replayed as home, first button, second button. It fails as soon as one link no
            // longer shows.
            const Reach again = [this, reach, button, opened] {
                return reach() && button->IsVisible() && click(*button) && opened->IsVisible();
            };
            // A page shown inside the screen is left and helped by the screen.
            visit(child, *opened, again, depth + 1, fresh, IsWithin(opened, screen));
            // The visit has clicked around, so a second screen opened by the same click must be
            // reached anew.
            fresh = false;
        }
    }
    if (page)
        return;
    if (!leaves)
        problem(name, "no visible control leaves it");
    if (!helps && !withoutHelp(screen))
        problem(name, "no visible control opens Help over it");
}

// Going home cannot fail, so this walk leaves no buttons unreached. It starts at depth 0, the one
// depth from which the main menu is followed.
void GuiCrawl::VisitHomeScreen() {
    const Reach reach = [this] {
        goHome();
        return true;
    };
    reach();
    visit("Home screen", gui.Home(), reach, 0, true);
}

// The editors are only audited, not clicked through. They are drawn on the home screen, which is
// therefore what the audit is given.
void GuiCrawl::VisitRegionEditors(const std::vector<std::u16string>& tools) {
    for (const std::u16string& tool : tools) {
        goHome();
        SelectedToolRef::Set(GetSelectedToolRef(), tool.c_str(), -1, nullptr);
        gui.Home().StartRoiEdit(false);
        gui.Pump();
        ++visits;
        audit("Region editor of " + Utf16ToUtf8(tool), gui.Home());
    }
    goHome();
}

// Clicks the inspection name button in the untouched start state and again after goHome(), and
// expects the same classes to open. A goHome() made before this call would turn both clicks into
// the second case and the check would prove nothing.
void GuiCrawl::VisitStartState() {
    HomeScreen& home = gui.Home();
    PegThing* button = nullptr;
    for (PegThing* c = home.First(); c != nullptr; c = c->Next())
        if (c->Id() == kInspectionNameButtonId && IsPushButton(*c))
            button = c;
    if (button == nullptr || !button->IsVisible())
        return;
    const std::string name = "Home screen at start";
    gui.SetPlace(name);
    // Lists the class names of what the click opened, or gives an empty string if the click could
    // not be made or opened nothing.
    const auto opens = [this, button] {
        const std::set<PegThing*> before = shownThings();
        std::string opened;
        if (click(*button))
            for (PegThing* t : openedSince(before))
                opened += (opened.empty() ? "" : ", ") + ClassName(*t);
        return opened;
    };
    const std::string atStart = opens();
    goHome();
    gui.SetPlace("Home screen");
    const std::string afterHome = opens();
    if (atStart != afterHome)
        problem(name, shortName(*button) + ": opens " +
                          (atStart.empty() ? "nothing" : atStart) + " where after Home it opens " +
                          (afterHome.empty() ? "nothing" : afterHome));
    goHome();
}

// Reports nothing itself: CheckedHome compares the window with a full redraw after each press,
// move and release, and keeps the differences under the place set here.
void GuiCrawl::DragRegions() {
    goHome();
    auto& overlay = static_cast<DeviceOverlayCtrl&>(gui.Home().OverlayCtrl());
    for (int32_t i = 0; i < overlay.ItemCount(); ++i) {
        // A copy, since the drag below changes the region and the name is still needed.
        const OverlayItem item = overlay.ItemAt(i);
        if (item.Area() <= 0.0f)
            continue;
        const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
        const PegPoint centre{int16_t((b.x1 + b.x2) / 2), int16_t((b.y1 + b.y2) / 2)};
        // The larger x and y are taken because the box may come with its corners in either order;
        // x1 = 100 and x2 = 40 give centre 70 and corner 100.
        PegPoint corner{int16_t(std::max(b.x1, b.x2)), int16_t(std::max(b.y1, b.y2))};
        const std::string name = "Home screen > region " + Utf16ToUtf8(item.toolName);
        gui.SetPlace(name);
        // The first tap picks the region, the second grabs its corner.
        gui.ClickAt(centre);
        gui.PressAt(corner);
        for (int32_t step = 0; step < kDragSteps; ++step) {
            corner.x = int16_t(corner.x - kDragStep);
            corner.y = int16_t(corner.y - kDragStep);
            gui.MoveTo(corner);
        }
        gui.ReleaseAt(corner);
        goHome();
    }
}

// Shows the page with the tool selected and answers whether it is up. The selection is made even
// when the page still stands from last time, because other walks may have picked another tool
// meanwhile.
bool GuiCrawl::openPage(const MenuPageVisit& visit) {
    const int32_t page = visit.page;
    if (!visit.tool.empty())
        SelectedToolRef::Set(GetSelectedToolRef(), visit.tool.c_str(), -1, nullptr);
    // The page as it was opened last, untouched since.
    if (pageOpened && pageOpened->page == page && pageOpened->tool == visit.tool &&
        looksAs(pageLook))
        return true;
    // Forgotten before the attempt, so a failure halfway cannot leave an old page noted as open.
    pageOpened.reset();
    goHome();
    HomeScreen& home = gui.Home();
    PegThing* menuButton = home.Menus().MenuButton();
    if (menuButton == nullptr || !click(*menuButton) || !home.MainMenuOpen())
        return false;
    // Selected again after the way home and the click on the menu, so the page opens on this tool
    // whatever those did to the selection.
    if (!visit.tool.empty())
        SelectedToolRef::Set(GetSelectedToolRef(), visit.tool.c_str(), -1, nullptr);
    // The page is shown by a call and not by a click, so its messages and painting are finished by
    // hand before the look is noted.
    home.Menus().ShowMenuPage(page, kPageDeeper);
    gui.Pump();
    gui.Presentation().DrawPending();
    if (!home.Menus().Menu()->IsVisible() || home.CurrentMenuPage() != page)
        return false;
    pageOpened = visit;
    note(pageLook);
    return true;
}

// Walks the page's other buttons first, then its rows, and returns the pages the rows lead to; the
// caller decides whether to walk them. An unopened or empty page returns none.
std::vector<int32_t> GuiCrawl::visitPage(const MenuPageVisit& page) {
    std::vector<int32_t> deeper;
    if (!openPage(page))
        return deeper;
    MenuCtrl& menu = *gui.Home().Menus().Menu();
    // Read while this page is up: the same menu object shows the other pages too, so its rows and
    // title change during the walk.
    const int32_t rows = menu.RowCount();
    if (rows == 0)
        return deeper;
    const std::string name = "Menu page " + std::to_string(page.page) + " \"" +
                             Utf16ToUtf8(menu.Title()->Text()) + "\"";
    visit(name, menu, [this, page] { return openPage(page); }, 1, true);
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t opened = visitRow(page, row);
        if (opened != 0)
            deeper.push_back(opened);
    }
    return deeper;
}

// Returns the page the row leads to, or 0 when it leads to none, is greyed or cannot be clicked.
// Other screens it opens are visited here.
int32_t GuiCrawl::visitRow(const MenuPageVisit& visit, int32_t row) {
    const int32_t page = visit.page;
    MenuCtrl& menu = *gui.Home().Menus().Menu();
    const Reach reach = [this, visit, row] { return openPage(visit) && clickRow(row); };
    if (!openPage(visit) || menu.RowButton(row) == nullptr ||
        menu.RowButton(row)->Id() == kGreyRowId)
        return 0;
    // Put together before the click, while the button still carries this row's text.
    const std::string name = "Menu page " + std::to_string(page) + " row " + std::to_string(row) +
                             " " + shortName(*menu.RowButton(row));
    const std::set<PegThing*> before = shownThings();
    if (!clickRow(row))
        return 0;
    // The menu is still up but on another page: that page is handed back to be walked in its turn,
    // not from within this row.
    if (gui.Home().CurrentMenuPage() != page && menu.IsVisible())
        return gui.Home().CurrentMenuPage(); // a page of its own
    bool fresh = true; // as in visit()
    for (PegThing* opened : openedSince(before)) {
        if (opened == &menu)
            continue;
        const std::string child = name + " > " + ClassName(*opened);
        if (dynamic_cast<R8ModalMessageBox*>(opened) != nullptr) {
            visitBox(child, *opened, false);
            fresh = false;
            continue;
        }
        const Reach again = [reach, opened] { return reach() && opened->IsVisible(); };
        // These visits neither consult nor fill visitedDeep, so an editor shared by two rows is
        // walked for each. Starting at depth 1 leaves two further levels to follow.
        this->visit(child, *opened, again, 1, fresh);
        fresh = false;
    }
    // What was chosen there shows as the row's value.
    if (openPage(visit))
        audit(name + " > its page again", menu);
    return 0;
}

// Plays the whole path from the home screen to a newly chosen shape and answers whether the FOV
// button came up. Each call switches the shape, so a replay in visit() alternates between two of
// them.
bool GuiCrawl::chooseShape(const std::u16string& tool) {
    goHome();
    HomeScreen& home = gui.Home();
    // The tool's region selected, as a tap on it alone selects it.
    DeviceOverlayCtrl& overlay = home.Overlay();
    int32_t region = 0;
    // The name alone is not enough: the item must also be a Sort region. If none matches, the
    // index ends at ItemCount().
    while (region < overlay.ItemCount() &&
           (overlay.ItemAt(region).overlayKind != kOverlaySortRegion ||
            tool != overlay.ItemAt(region).toolName))
        ++region;
    if (region == overlay.ItemCount())
        return false;
    overlay.SelectItem(region);
    home.Message(PegMessage(kMsgRegionSelected));
    gui.Pump();
    // ROI Type from the parameter menu under the status bar's tool button.
    PegThing* toolButton = home.ScreensForTest().statusBar->ToolButton();
    if (!isAttached(toolButton) || !click(*toolButton))
        return false;
    PegThing* entry = nullptr;
    for (PegThing* shown : shownThings())
        if (shown->Id() == kParamRoiTypeId && shown->TakesInput())
            entry = shown;
    if (entry == nullptr || !click(*entry))
        return false;
    PullUpComboBox& shapes = *home.ScreensForTest().comboBox;
    if (!isAttached(&shapes) || shapes.Count() < 2)
        return false;
    // Takes an entry other than the current one, so that something changes: from index 0 it goes
    // to 1, from any other to 0. This is why two entries are required above.
    shapes.Choose(shapes.GetSelectedIndex() == 0 ? 1 : 0);
    gui.Pump();
    const PegThing* fov = home.Control(kFovButtonId);
    return fov != nullptr && fov->IsVisible();
}

void GuiCrawl::VisitShapeEdits(const std::vector<std::u16string>& tools) {
    for (const std::u16string& tool : tools) {
        // The selection comes first because the tool's type is read from the selected reference.
        SelectedToolRef::Set(GetSelectedToolRef(), tool.c_str(), -1, nullptr);
        if (GetSelectedToolRef().type != Insp::kSortTool)
            continue;
        const std::string name =
            "Sort tool \"" + Utf16ToUtf8(tool) + "\" ROI Type > a shape chosen";
        const Reach reach = [this, tool] { return chooseShape(tool); };
        if (!reach()) {
            problem(name, "the list gives way to no FOV button");
            continue;
        }
        // The edit happens on the home screen itself, visited at depth 1 so that the main menu is
        // not followed again.
        visit(name, gui.Home(), reach, 1, true);
        goHome();
    }
}

void GuiCrawl::VisitMenuPages(const std::vector<std::u16string>& tools) {
    // The tool page of each tool, then every page a user reaches from the
    // main menu's, row by row.
    for (const std::u16string& tool : tools)
        visitPage(MenuPageVisit{kToolPage, tool});
    // A work list that grows while it is walked: a new page found under Logs is appended and has
    // its turn after System. The loop goes by index because push_back may move the elements, and
    // seen keeps pages that link to each other from going round for ever.
    std::vector<int32_t> pages = {kImagerPage, MainMenuInspectionPage(), kLogsPage, kSystemPage};
    std::set<int32_t> seen(pages.begin(), pages.end());
    for (size_t i = 0; i < pages.size(); ++i) {
        pagesVisited.push_back(pages[i]);
        for (int32_t deeper : visitPage(MenuPageVisit{pages[i], u""}))
            if (seen.insert(deeper).second)
                pages.push_back(deeper);
    }
    goHome();
}

bool GuiCrawl::clickNodeRow(const MenuPageVisit& visit, int32_t nodeId) {
    if (!openPage(visit))
        return false;
    MenuCtrl& menu = *gui.Home().Menus().Menu();
    for (int32_t row = 0; row < menu.RowCount(); ++row)
        if (menu.RowNodeId(row) == nodeId && menu.RowButton(row) != nullptr)
            return clickRow(row);
    return false;
}

// Brings the row to the top of the list before clicking, as a row scrolled out of sight has no
// visible part to click.
bool GuiCrawl::clickRow(int32_t row) {
    MenuCtrl& menu = *gui.Home().Menus().Menu();
    DualTextButton* button = menu.RowButton(row);
    if (button == nullptr || button->Id() == kGreyRowId)
        return false;
    PegList& list = *menu.List();
    // Back to the top first, so the button's position is its unscrolled one. With the list's
    // client area at 40 and the button at 130, the next call scrolls by 90.
    list.ScrollTo(0, 0);
    list.ScrollTo(0, button->Rect().top - list.ClientRect().top);
    return click(*button);
}

void GuiCrawl::visitFocusView() {
    const std::string name = "Focus view";
    ++visits;
    HomeScreen& home = gui.Home();
    if (!clickNodeRow(MenuPageVisit{kImagerPage, u""}, kFocusNodeId)) {
        problem(name, "the Imager page has no Focus row to click");
        return;
    }
    PegThing* line = home.Menus().FocusPanel();
    if (line == nullptr || !line->IsVisible()) {
        problem(name, "the focus line is not shown");
        return;
    }
    audit(name, *line);
    // The label is looked up in the language now set, so the same check holds for each language.
    const std::u16string prefix = std::u16string(LookupSidText(kFocusSid)) + u" : ";
    if (home.FocusText().compare(0, prefix.size(), prefix) != 0)
        problem(name, "the focus line reads \"" + Utf16ToUtf8(home.FocusText()) + "\"");
    PegThing* back = home.Menus().BackButton();
    if (back == nullptr || !back->IsVisible() || !click(*back))
        problem(name, "Back cannot be clicked");
    else if (line->IsVisible())
        problem(name, "Back leaves the focus line up");
}

// Opens the slider from the tool's page, drags its low handle, hides it, brings it back by
// touching the picture and leaves with Back. A missing row, slider or hide button ends the walk; a
// step without effect is reported and the rest still runs.
void GuiCrawl::dragIntensityRange(const std::u16string& tool) {
    const std::string name = "Intensity Range of " + Utf16ToUtf8(tool);
    ++visits;
    HomeScreen& home = gui.Home();
    SliderWnd& slider = home.SliderPanel();
    if (!clickNodeRow(MenuPageVisit{kToolPage, tool}, kIntensityRangeNodeId)) {
        problem(name, "the tool page has no Intensity Range row to click");
        return;
    }
    if (!slider.IsVisible()) {
        problem(name, "the slider does not come up");
        return;
    }
    AdvSliderCtrl& coarse = *slider.ZoomSlider()->Coarse();
    const PegPoint from = CentreOf(coarse.HandleBox(coarse.low));
    // Twenty pixels to the right at the same height: from (50, 200) to (70, 200).
    const PegPoint to{int16_t(from.x + 20), from.y};
    gui.PressAt(from);
    gui.MoveTo(to);
    gui.ReleaseAt(to);
    audit(name, slider);
    PegThing* hide = home.Control(kSliderHideButtonId);
    if (hide == nullptr || !hide->IsVisible()) {
        problem(name, "the slider's hide button is not shown");
        return;
    }
    audit(name + " > hide button", *hide);
    if (!click(*hide))
        problem(name, "the slider's hide button cannot be clicked");
    else if (slider.IsVisible())
        problem(name, "the hide button leaves the slider up");
    gui.ClickAt(CentreOf(VisiblePart(home.ImageIcon())));
    if (!slider.IsVisible())
        problem(name, "a touch on the picture does not bring the slider back");
    // Back has to clear both the slider and its hide button, as either could be left standing
    // alone.
    PegThing* back = home.Menus().BackButton();
    if (back == nullptr || !back->IsVisible() || !click(*back))
        problem(name, "Back cannot be clicked");
    else if (slider.IsVisible() || hide->IsVisible())
        problem(name, "Back leaves the slider or its hide button up");
}

void GuiCrawl::VisitPreviews(const std::vector<std::u16string>& areaTools) {
    visitFocusView();
    for (const std::u16string& tool : areaTools)
        dragIntensityRange(tool);
    goHome();
}
