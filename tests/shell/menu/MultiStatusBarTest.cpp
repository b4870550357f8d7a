/*
 * Drives the status bar through its display modes, tool button menus, texts, pictures, layout and
 * pointer input. The StatusBar fixture puts a bar on kit.pm, and StatusBarHost answers for the
 * home screen: it supplies the kind of the selected overlay item, which decides the menu, and
 * records the nodes run and the timer stops. The menu tests set tool mode first, because their
 * clicks are sent to the tool button's place on the screen. The selected tool and the home links
 * are shared state, which the fixture resets when it goes.
 */
#include "shell/menu/MultiStatusBar.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMenu.h"
#include "platform/peg/PegMenuButton.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "support/FakeMenuHost.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The home screen as the status bar sees it: the selected overlay item's
// kind, the nodes run and the overlay timer stopped.
class StatusBarHost : public FakeMenuHost {
public:
    // Only records the node, so a test can see both which node was run and how often.
    void RunMenuNode(int32_t node) override { nodes.push_back(node); }
    // Tests change kind between clicks and expect the next menu to follow it.
    int32_t SelectedOverlayKind() override { return kind; }
    void StopOverlayTimer() override { ++timerStops; }

    // 0 is a kind without a menu, so no menu opens until a test sets another one.
    int32_t kind = 0;
    std::vector<int32_t> nodes;
    int32_t timerStops = 0;
};

// Where the pointer lands when the bar hands it on.
class RecordingPane : public PegThing {
public:
    // Handles nothing and passes nothing on, so types holds exactly what arrived here, in order.
    int Message(const PegMessage& m) override {
        types.push_back(m.type);
        return 0;
    }
    std::vector<uint16_t> types;
};
// The link to the image pane is a lambda without captures, so it reaches the running test's pane
// through this pointer.
RecordingPane* gPane = nullptr;

// Resets the whole reference before copying, so nothing of a longer earlier name is left. At most
// kNameUnits - 1 units are copied, which leaves the last one for the terminator. An empty name
// just clears the selection.
void setSelectedTool(const char16_t* name) {
    SelectedToolRef& tool = GetSelectedToolRef();
    tool = SelectedToolRef();
    for (int32_t i = 0; name[i] != 0 && i < SelectedToolRef::kNameUnits - 1; ++i)
        tool.name[i] = name[i];
}

// Integer middle of the rectangle: edges 38 and 71 give 54.
PegPoint centreOf(const PegRect& r) {
    return PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

// The destructor deletes whatever bar points at, so a test may delete the bar and put a new one in
// its place, as the mode test does.
struct StatusBar : ::testing::Test {
    StatusBar() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        kit.pm->Add(bar);
    }
    ~StatusBar() override {
        // The bar is deleted here, while kit and host still exist, since members are destroyed
        // only after this body has run.
        delete bar;
        SetHomeLinks(HomeLinks());
        setSelectedTool(u"");
    }

    // Clicks where the thing stands now, so it has to be laid out and on the screen before the
    // call.
    void clickOn(const PegThing* thing) {
        const PegPoint p = centreOf(thing->Rect());
        kit.clickAt(p.x, p.y);
    }
    // The open menu's entry with the text, or null.
    PegMenuButton* entry(const std::u16string& text) {
        // With no menu open the loop does not start and the result is null. Children that are not
        // menu buttons are passed over.
        PegMenu* menu = bar->OpenMenu();
        for (PegThing* c = menu != nullptr ? menu->First() : nullptr; c != nullptr; c = c->Next()) {
            auto* button = dynamic_cast<PegMenuButton*>(c);
            if (button != nullptr && text == button->DataGet())
                return button;
        }
        return nullptr;
    }
    // A part counts as shown when the bar is its parent. Hidden parts are taken off the bar but
    // live on, so they can still be asked for their parent.
    bool shows(const PegThing* part) const { return part->Parent() == bar; }
    // Lists the parts in a fixed order, not in the bar's child order. Each name ends in a space,
    // so an expected text such as "icon message " needs its last space too.
    std::string parts() const {
        std::string shown;
        shown += shows(bar->StatusIcon()) ? "icon " : "";
        shown += shows(bar->MessageLine()) ? "message " : "";
        shown += shows(bar->ToolButton()) ? "tool " : "";
        shown += shows(bar->ThirdIcon()) ? "third " : "";
        shown += shows(bar->BusyIcon()) ? "busy " : "";
        return shown;
    }

    ToolkitHarness kit;
    StatusBarHost host;
    // Declared after kit and host, so both exist by the time the bar is built.
    MultiStatusBar* bar = new MultiStatusBar(LogicalScreenRect());
};

// The Sort menu serves many kinds, so kinds 7, 8, 9, 10, 12 and 17 are each tried with a different
// one of its six entries. Pass Count changes the mode for Area and Match, but not for Blemish,
// which runs another node, 20 instead of 25.
TEST_F(StatusBar, EachMenuEntryRunsItsNodeFromTheSelectedItemsMenu) {
    struct Case {
        const char* what;
        int32_t kind;
        std::u16string entry;
        int32_t node;
        int32_t modeAfter; // 0: the mode is left alone
    } cases[] = {
        {"Area pass count", 1, u"Pass Count", 25, kStatusBarIcon},
        {"Area range", 1, u"Area Range", 11, 0},
        {"Area intensity", 1, u"Intensity Range", 10, 0},
        {"Area region", 1, u"ROI and Mask", 26, 0},
        {"first Locate", 2, u"Sensitivity", 16, 0},
        {"second Locate", 3, u"Sensitivity", 16, 0},
        {"Match time-out", 4, u"Timeout", 117, 0},
        {"Match pass count", 4, u"Pass Count", 25, kStatusBarIcon},
        {"Match rotation", 4, u"Rotation Range", 13, 0},
        {"Match percent", 4, u"Percent Match", 12, 0},
        {"Match region", 4, u"ROI Type", 26, 0},
        {"Blemish pass count", 6, u"Pass Count", 20, 0},
        {"Blemish edge length", 6, u"Edge Length Range", 19, 0},
        {"Blemish sensitivity", 6, u"Sensitivity", 18, 0},
        {"Blemish region", 6, u"ROI and Mask", 26, 0},
        {"first Sort pattern time-out", 7, u"Timeout", 117, 0},
        {"Sort pass criteria", 9, u"Pass Criteria", 24, 0},
        {"Sort rotation", 12, u"Rotation Range", 23, 0},
        {"Sort percent", 17, u"Percent Match", 22, 0},
        {"Sort saved patterns", 8, u"Saved Patterns", 21, 0},
        {"Sort region", 10, u"ROI Type", 26, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed in each round: the Pass Count entries of Area and Match leave the bar in icon
        // mode, where there is no tool button to click.
        bar->SetMode(kStatusBarTool);
        host.kind = c.kind;
        // Emptied so that the comparison below sees this choice alone and also fails if a node is
        // run twice.
        host.nodes.clear();
        host.statusBarMenuRun = false;
        clickOn(bar->ToolButton());
        ASSERT_NE(bar->OpenMenu(), nullptr);
        PegMenuButton* button = entry(c.entry);
        ASSERT_NE(button, nullptr);
        clickOn(button);
        EXPECT_EQ(host.nodes, std::vector<int32_t>{c.node});
        EXPECT_TRUE(host.statusBarMenuRun);
        EXPECT_EQ(bar->OpenMenu(), nullptr);
        EXPECT_EQ(bar->Mode(), c.modeAfter != 0 ? c.modeAfter : kStatusBarTool);
    }
}

TEST_F(StatusBar, MenusHoldTheirEntriesInOrder) {
    struct Case {
        int32_t kind;
        std::vector<std::u16string> entries;
    } cases[] = {
        {1, {u"Pass Count", u"Area Range", u"Intensity Range", u"ROI and Mask"}},
        {2, {u"Sensitivity"}},
        {4, {u"Timeout", u"Pass Count", u"Rotation Range", u"Percent Match", u"ROI Type"}},
        {6, {u"Pass Count", u"Edge Length Range", u"Sensitivity", u"ROI and Mask"}},
        {13,
         {u"Timeout", u"Pass Criteria", u"Rotation Range", u"Percent Match", u"Saved Patterns",
          u"ROI Type"}},
    };
    // Once is enough, as no entry is chosen here and the mode therefore stays. From the second
    // case on, the menu of the case before is still open when the button is clicked and has to
    // give way to the new one.
    bar->SetMode(kStatusBarTool);
    for (const Case& c : cases) {
        host.kind = c.kind;
        clickOn(bar->ToolButton());
        ASSERT_NE(bar->OpenMenu(), nullptr) << c.kind;
        std::vector<std::u16string> shown;
        // Starts below 0 so that a first entry at the very top would pass. Each further entry must
        // start lower than the one before, which ties the child order to the order on the screen.
        int32_t top = -1;
        for (PegThing* t = bar->OpenMenu()->First(); t != nullptr; t = t->Next()) {
            EXPECT_GT(t->Rect().top, top) << c.kind;
            top = t->Rect().top;
            shown.push_back(dynamic_cast<PegMenuButton*>(t)->DataGet());
        }
        EXPECT_EQ(shown, c.entries) << c.kind;
    }
}

TEST_F(StatusBar, MenuOpensOnePixelBelowTheToolButtonAndStopsTheOverlayTimer) {
    bar->SetMode(kStatusBarTool);
    host.kind = 4;
    clickOn(bar->ToolButton());
    PegMenu* menu = bar->OpenMenu();
    ASSERT_NE(menu, nullptr);
    // The menu hangs on kit.pm beside the bar, so it is reached through OpenMenu and not among the
    // bar's children.
    EXPECT_EQ(menu->Parent(), kit.pm);
    EXPECT_EQ(menu->Rect().left, bar->ToolButton()->Rect().left);
    EXPECT_EQ(menu->Rect().top, bar->ToolButton()->Rect().bottom + 1);
    EXPECT_EQ(host.timerStops, 1);

    // The tool button's second notification takes it away again.
    bar->Message(PegMessage(SignalType(kStatusToolButtonId, 2)));
    EXPECT_EQ(bar->OpenMenu(), nullptr);
    // Reads the pointer taken before closing, so closing may only detach the menu and must not
    // delete it.
    EXPECT_EQ(menu->Parent(), nullptr);
}

TEST_F(StatusBar, NoMenuOpensWithoutAKindThatHasOne) {
    bar->SetMode(kStatusBarTool);
    // The kinds around those with a menu: 5 lies between 4 and 6, 18 follows 17, and 0 and -1 come
    // before 1.
    for (int32_t kind : {0, 5, 18, -1}) {
        host.kind = kind;
        clickOn(bar->ToolButton());
        EXPECT_EQ(bar->OpenMenu(), nullptr) << kind;
        EXPECT_EQ(kit.pm->Last(), bar) << kind;
    }
    // Four clicks without a menu must leave the timer running; it is stopped only when a menu
    // opens.
    EXPECT_EQ(host.timerStops, 0);
}

// Hiding leaves the current mode at 4 but still records it as the previous one, so both read 4.
// The numbers 0 and 6 are ignored altogether: after mode 3 and then 0, the mode is still 3 and the
// previous one is 0, as it was after the first call.
TEST_F(StatusBar, ModesShowTheirPartsAndRememberThePreviousMode) {
    struct Case {
        const char* what;
        int32_t from; // set first (0: none)
        int32_t mode;
        std::string parts;
        int32_t current;
        int32_t previous;
    } cases[] = {
        {"icon", 3, kStatusBarIcon, "icon ", 2, 3},
        {"message", 2, kStatusBarMessage, "message ", 3, 2},
        {"icon and message", 3, kStatusBarIconAndMessage, "icon message ", 4, 3},
        {"tool", 4, kStatusBarTool, "icon tool ", 5, 4},
        // The icon is not brought back while the tool button still stands.
        {"icon after tool", 5, kStatusBarIcon, "", 2, 5},
        {"message after tool", 5, kStatusBarIconAndMessage, "message ", 4, 5},
        {"hidden keeps the mode", 4, kStatusBarHidden, "", 4, 4},
        {"zero changes nothing", 3, 0, "message ", 3, 0},
        {"six changes nothing", 2, 6, "icon ", 2, 0},
    };
    setSelectedTool(u"Area1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new bar, as both the previous mode and the parts on show depend on
        // every mode set before.
        delete bar;
        bar = new MultiStatusBar(LogicalScreenRect());
        kit.pm->Add(bar);
        bar->SetMode(c.from);
        bar->SetMode(c.mode);
        EXPECT_EQ(parts(), c.parts);
        EXPECT_EQ(bar->Mode(), c.current);
        EXPECT_EQ(bar->PreviousMode(), c.previous);
    }
}

TEST_F(StatusBar, MessageGoesToModeFourAndRestoreGoesBack) {
    bar->SetMode(kStatusBarIcon);
    bar->ShowMessage(1081);
    EXPECT_EQ(std::u16string(bar->MessageLine()->DataGet()), u"Inspection Logs");
    EXPECT_EQ(parts(), "icon message ");
    EXPECT_EQ(bar->Mode(), kStatusBarIconAndMessage);
    EXPECT_EQ(bar->PreviousMode(), kStatusBarIcon);
    bar->ShowMessage(0);
    EXPECT_EQ(std::u16string(bar->MessageLine()->DataGet()), u"");

    // The empty message was shown while the bar was already in mode 4, so going back leads to mode
    // 4 and not to the icon mode from before the first message.
    bar->RestoreMode();
    EXPECT_EQ(bar->Mode(), kStatusBarIconAndMessage);
    // Now mode 4 is the one before icon mode, so restoring brings it back together with the
    // message line.
    bar->SetMode(kStatusBarIcon);
    bar->RestoreMode();
    EXPECT_EQ(bar->Mode(), kStatusBarIconAndMessage);
    EXPECT_EQ(parts(), "icon message ");
}

TEST_F(StatusBar, HidingTakesEveryPartAwayAndShowingBringsTheModeBack) {
    bar->SetMode(kStatusBarIconAndMessage);
    bar->SetVisible(false);
    // Stricter than an empty parts(): the bar may have no child of any sort left.
    EXPECT_EQ(bar->First(), nullptr);
    bar->SetVisible(true);
    EXPECT_EQ(parts(), "icon message ");
    EXPECT_EQ(bar->Mode(), kStatusBarIconAndMessage);
}

// A special picture given is shown whatever the type; without one, the
// picture of the status type.
TEST_F(StatusBar, IconTakesThePictureOfTheStatusType) {
    // Types 0 and 6 have no picture of their own in this table and get the fail picture, although
    // 6 lies between two types that do have one.
    struct Case {
        const PegBitmap* special;
        int32_t type;
        const PegBitmap* picture;
    } cases[] = {
        {&kStatusPassIcon, 3, &kStatusPassIcon}, {&kStatusType4Icon, 1, &kStatusType4Icon},
        {&kHelpButton, 0, &kHelpButton},         {nullptr, 1, &kStatusType1Icon},
        {nullptr, 2, &kStatusType2Icon},         {nullptr, 3, &kStatusType3Icon},
        {nullptr, 4, &kStatusType4Icon},         {nullptr, 5, &kStatusType5Icon},
        {nullptr, 7, &kStatusType7Icon},         {nullptr, 0, &kStatusFailIcon},
        {nullptr, 6, &kStatusFailIcon},
    };
    for (const Case& c : cases) {
        bar->SetIcon(c.special, c.type);
        EXPECT_EQ(bar->StatusIcon()->GetIcon(), c.picture)
            << (c.special != nullptr) << " " << c.type;
        // No mode is set in this test, so SetIcon itself has to put the icon on the bar.
        EXPECT_TRUE(shows(bar->StatusIcon()));
    }
    bar->ShowIcon(false);
    EXPECT_FALSE(shows(bar->StatusIcon()));
    bar->ShowIcon(true);
    EXPECT_TRUE(shows(bar->StatusIcon()));
}

TEST_F(StatusBar, ToolModeShowsTheSelectedToolAndTheLocateToolsAsEdges) {
    struct Case {
        const char16_t* tool;
        std::u16string shown;
    } cases[] = {
        {u"Area1", u"Area1"},
        {u"The Locate1 Tool", u"Edge 1"},
        {u"The Locate2 Tool", u"Edge 2"},
    };
    for (const Case& c : cases) {
        setSelectedTool(c.tool);
        // From the second case on, the bar is already in tool mode, so setting the same mode again
        // has to fetch the tool's name anew.
        bar->SetMode(kStatusBarTool);
        EXPECT_EQ(std::u16string(bar->ToolButton()->TextBox()->LeftText()->DataGet()), c.shown);
    }
}

TEST_F(StatusBar, LongToolNameIsCutWithDotsToFitTheButton) {
    const std::u16string name = u"Left-hand label edge inspection tool 001";
    ASSERT_EQ(name.size(), 40u);
    bar->SetToolButtonText(name.c_str());
    const std::u16string shown = bar->ToolButton()->TextBox()->LeftText()->DataGet();
    const int32_t width = bar->ToolButton()->TextBox()->LeftTextRect().Width();
    const PegFont* font = &kLatinFont17;

    // Makes sure the name really is too wide; otherwise the checks on the cut would prove nothing.
    ASSERT_GT(TextWidth(name.c_str(), font), width);
    // Three dots and at least five units of the name.
    ASSERT_GE(shown.size(), 3u + 5u);
    const std::u16string kept = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(shown.substr(kept.size()), u"...");
    EXPECT_EQ(name.substr(0, kept.size()), kept);
    // The name keeps at most 31 units, so the text with its dots never exceeds 34, however narrow
    // the letters are.
    EXPECT_LE(kept.size(), 31u);
    EXPECT_LE(TextWidth(shown.c_str(), font), width);
    // Not cut more than it had to be.
    const std::u16string longer = name.substr(0, kept.size() + 1) + u"...";
    // One more unit of the name would make the text too wide, unless the limit of 31 has ended it
    // first.
    EXPECT_TRUE(kept.size() == 31u || TextWidth(longer.c_str(), font) > width);

    // A short name after a long one must show whole, so nothing of the cut may stay behind.
    bar->SetToolButtonText(u"Area1");
    EXPECT_EQ(std::u16string(bar->ToolButton()->TextBox()->LeftText()->DataGet()), u"Area1");
}

TEST_F(StatusBar, BarAndPartsFollowTheScreenRectangle) {
    struct Case {
        int32_t width, height;
    } cases[] = {{400, 300}, {640, 480}, {1280, 720}};
    for (const Case& c : cases) {
        // The bar is handed the whole screen and works out its own strip. Right and bottom edges
        // are inclusive, so a screen 400 wide gives a bar from 38 to 361, which leaves 38 columns
        // free at each side.
        bar->Resize(PegRect(0, 0, c.width - 1, c.height - 1));
        const PegRect r = bar->Rect();
        EXPECT_TRUE(r == PegRect(38, 0, c.width - 39, 37)) << c.width;
        const PegRect tool = bar->ToolButton()->Rect();
        EXPECT_EQ(tool.left + tool.Width() / 2, c.width / 2) << c.width;
        EXPECT_EQ(tool.top, 5);
        EXPECT_LE(tool.bottom, r.bottom) << "the tool button stays on the bar";
        // No mode is set here, so the parts must follow the new size whether or not they are on
        // the bar.
        EXPECT_TRUE(bar->StatusIcon()->Rect() == PegRect(38, 5, 71, 37)) << c.width;
        EXPECT_TRUE(bar->BusyIcon()->Rect() == PegRect(71, 5, 104, 37)) << c.width;
        EXPECT_TRUE(bar->MessageLine()->Rect() == PegRect(38, 5, c.width - 39, 37)) << c.width;
    }
}

TEST_F(StatusBar, PointerGoesToTheImagePaneFirst) {
    // Never added to kit.pm, so messages can reach it only through the home link.
    RecordingPane pane;
    gPane = &pane;
    HomeLinks links;
    links.imagePane = []() -> PegThing* { return gPane; };
    SetHomeLinks(links);
    bar->SetMode(kStatusBarIcon);
    // Lies on the bar, which spans 38 to 361 by 0 to 37, and to the right of the icon, which ends
    // at 71.
    kit.clickAt(250, 20);
    EXPECT_EQ(pane.types, (std::vector<uint16_t>{kMsgLeftDown, kMsgLeftUp}));
    // The pane is gone when the test body ends, but the link stays set until the fixture's
    // destructor runs; from here on it gives null.
    gPane = nullptr;
}

TEST_F(StatusBar, BusyIconStaysHiddenOnTheEmulator) {
    // The icon, message, icon-and-message and tool modes, in that order.
    for (int32_t mode : {2, 3, 4, 5}) {
        bar->SetMode(mode);
        EXPECT_FALSE(shows(bar->BusyIcon())) << mode;
    }
}

} // namespace
