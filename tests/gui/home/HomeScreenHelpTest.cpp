// The help window as a user meets it in the running program: the Help
// button opens it over the whole screen at every window size, OK closes it,
// and nothing else leaves it standing over the home screen.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeScreens.h"
#include "inspection/DeviceModel.h"
#include "inspection/Tool.h"
#include "platform/host/HostEvent.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t kHelpTitle = 782;
constexpr uint16_t kSensorHomeHelp = 873;  // "... the settings of the sensor ..."
constexpr uint16_t kBarcodeHomeHelp = 874; // "... the settings of the barcode reader ..."
constexpr int32_t kSystemPage = 5;

PegPoint centre(const PegRect& r) {
    return PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

bool within(const PegRect& outer, const PegRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class HomeScreenHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.started);
        home = GetHomeScreen();
        ASSERT_NE(nullptr, home);
        help = home->ScreensForTest().helpWindow;
        ASSERT_NE(nullptr, help);
        // The start made the first inspection, whose name the button shows.
        ASSERT_NE(nullptr, GetInspectionList().GetRunning());
        home->SetLayoutState(1, 0);
    }
    void TearDown() override {
        GetSelectedToolRef() = SelectedToolRef();
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
    }

    // What the user does, through the window's events.
    void pump() {
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    void send(const HostEvent& e) {
        EmulatorWindowProc(e);
        pump();
    }
    void tap(PegPoint at) {
        HostEvent e;
        e.x = at.x;
        e.y = at.y;
        for (const HostEventKind kind : {HostEventKind::ButtonDown, HostEventKind::ButtonUp}) {
            e.kind = kind;
            send(e);
        }
    }
    // A tap at the button's middle, which must reach the button itself.
    void tapButton(uint16_t id) {
        PegThing* button = home->Control(id);
        ASSERT_NE(nullptr, button);
        ASSERT_EQ(button, PegThing::Presentation()->ThingAt(centre(button->Rect())))
            << "button " << id << " is covered";
        tap(centre(button->Rect()));
    }
    void pressEscape() {
        HostEvent e;
        e.kind = HostEventKind::KeyDown;
        e.virtualKey = kVkEscape;
        send(e);
        e.kind = HostEventKind::Character;
        e.unit = 27;
        send(e);
        e.kind = HostEventKind::KeyUp;
        send(e);
    }
    void resizeTo(int32_t width, int32_t height) {
        HostEvent e;
        e.kind = HostEventKind::Resize;
        e.width = width;
        e.height = height;
        send(e);
    }

    bool helpShown() const { return help->Parent() != nullptr; }
    // The help window covers the screen and its OK button is the thing a tap
    // at the button's middle reaches.
    void expectHelpCoversTheScreen(const std::string& what) {
        const PegRect screen = PegThing::Presentation()->Rect();
        ASSERT_TRUE(helpShown()) << what;
        EXPECT_EQ(screen, help->Rect()) << what;
        EXPECT_EQ(LogicalScreenRect(), help->Rect()) << what;
        const PegRect ok = help->OkButton()->Rect();
        EXPECT_TRUE(within(help->Rect(), ok)) << what;
        EXPECT_TRUE(within(screen, ok)) << what;
        EXPECT_EQ(help->OkButton(), PegThing::Presentation()->ThingAt(centre(ok))) << what;
    }

    // The home screen of a second-generation model of the barcode line, which
    // has the inspection-name button.
    static HomeScreenBase* makeHome(int32_t left, int32_t top) {
        GetDeviceModelInfo().SetFields(2, 0, kBarcodeProductLine, 1, 1, 1, 0, 2);
        return HomeScreen::Create(left, top);
    }

    ShellInFolder shell{"homehelp", makeHome};
    HomeScreen* home = nullptr;
    HelpWnd* help = nullptr;
};

TEST_F(HomeScreenHelpTest, HelpCoversTheScreenAtEveryWindowSizeAndOkClosesIt) {
    const struct {
        int32_t width, height;
    } sizes[] = {{400, 300}, {320, 240}, {800, 600}, {400, 300}};
    for (const auto& size : sizes) {
        const std::string what = std::to_string(size.width) + " x " + std::to_string(size.height);
        tapButton(kHelpButtonId);
        const std::string before = what + ", resized while shown";
        resizeTo(size.width, size.height);
        expectHelpCoversTheScreen(before);
        tap(centre(help->OkButton()->Rect()));
        EXPECT_FALSE(helpShown()) << before << ": OK closes it";

        // Centred as the wide button bitmap (188 pixels) allows.
        PegThing* name = home->Control(kInspectionNameButtonId);
        ASSERT_NE(nullptr, name);
        EXPECT_EQ(home, name->Parent()) << what;
        EXPECT_EQ((size.width - 188) / 2, name->Rect().left) << what;
        tapButton(kHelpButtonId);
        expectHelpCoversTheScreen(what + ", opened at this size");
        tap(centre(help->OkButton()->Rect()));
        EXPECT_FALSE(helpShown()) << what << ": OK closes it";
        EXPECT_EQ(1, home->LayoutState()) << what;
    }
}

// Over the home screen, the main menu and a menu page, the help window
// takes every tap that is not on OK, and keys change nothing under it; OK
// brings back what was shown.
TEST_F(HomeScreenHelpTest, WhileHelpIsShownNothingUnderItIsReached) {
    const struct {
        const char* what;
        void (*open)(HomeScreen&);
        int32_t state;
    } situations[] = {
        {"home", [](HomeScreen&) {}, 1},
        {"main menu", [](HomeScreen& h) { h.OpenMainMenu(); }, 5},
        {"System page", [](HomeScreen& h) { h.ShowMenuPage(kSystemPage, 2); }, 7},
    };
    for (const auto& s : situations) {
        s.open(*home);
        const bool mainMenu = home->MainMenuOpen();
        const bool page = home->MenuPageOpen();
        tapButton(kHelpButtonId);
        ASSERT_TRUE(helpShown()) << s.what;
        for (const PegRect& spot :
             {GetTopLeftCornerRect(), GetBottomLeftCornerRect(), GetTopRightCornerRect(),
              GetBottomRightCornerRect(), GetMenuPanelRect()}) {
            tap(centre(spot));
            EXPECT_TRUE(helpShown()) << s.what;
        }
        pressEscape();
        EXPECT_TRUE(helpShown()) << s.what << ": Escape";
        EXPECT_EQ(help, PegThing::Presentation()->ThingAt(centre(GetTopLeftCornerRect())))
            << s.what << ": still on top";
        EXPECT_EQ(s.state, home->LayoutState()) << s.what;
        EXPECT_EQ(mainMenu, home->MainMenuOpen()) << s.what;
        EXPECT_EQ(page, home->MenuPageOpen()) << s.what;

        tap(centre(help->OkButton()->Rect()));
        EXPECT_FALSE(helpShown()) << s.what;
        EXPECT_EQ(s.state, home->LayoutState()) << s.what;
        EXPECT_EQ(mainMenu, home->MainMenuOpen()) << s.what;
        EXPECT_EQ(page, home->MenuPageOpen()) << s.what;
        home->ReturnHome();
    }
}

// Home closes everything, the help window with it, whoever asks for it.
TEST_F(HomeScreenHelpTest, GoingHomeTakesTheHelpWindowOff) {
    home->OpenMainMenu();
    tapButton(kHelpButtonId);
    ASSERT_TRUE(helpShown());
    GetHomeLinks().returnHome();
    EXPECT_FALSE(helpShown());
    EXPECT_EQ(1, home->LayoutState());
}

// The home help names what the program sets up: the barcode reader on a
// model of the barcode line of the barcode-reader edition, else the sensor,
// whatever tool was selected and whichever home state Home lands in.
TEST_F(HomeScreenHelpTest, TheHomeHelpAfterHomeFollowsTheEditionAndTheLine) {
    const struct {
        Edition edition;
        uint32_t line;
        int32_t homeState;
        bool barcodeTool;
        uint16_t body;
    } cases[] = {
        {Edition::Marq, kBarcodeProductLine, 1, true, kBarcodeHomeHelp},
        {Edition::Marq, kBarcodeProductLine, 1, false, kBarcodeHomeHelp},
        {Edition::Marq, kBarcodeProductLine, 2, false, kBarcodeHomeHelp},
        {Edition::Marq, kBarcodeProductLine, 3, true, kBarcodeHomeHelp},
        {Edition::Marq, kOtherProductLine, 1, false, kSensorHomeHelp},
        {Edition::Marq, kOtherProductLine, 2, true, kSensorHomeHelp},
        {Edition::Tolv, kBarcodeProductLine, 3, true, kSensorHomeHelp},
        {Edition::Tolv, kOtherProductLine, 1, false, kSensorHomeHelp},
        {Edition::Tolv, kOtherProductLine, 2, true, kSensorHomeHelp},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.edition == Edition::Marq ? "Marq" : "Tolv") +
                                 ", line " + std::to_string(c.line) + ", state " +
                                 std::to_string(c.homeState) +
                                 (c.barcodeTool ? ", a Barcode tool selected" : "");
        SetEdition(c.edition);
        GetDeviceModelInfo().SetFields(2, 0, c.line, 1, 1, 1, 0, 2);
        home->SetLayoutState(c.homeState, 0);
        tapButton(kMainMenuButtonId);
        ASSERT_EQ(5, home->LayoutState()) << what;
        SelectedToolRef& selected = GetSelectedToolRef();
        selected = SelectedToolRef();
        if (c.barcodeTool) {
            std::char_traits<char16_t>::copy(selected.name, u"Barcode1", 9);
            selected.type = Insp::kBarcodeTool;
        }
        tapButton(kHomeButtonId);
        ASSERT_EQ(c.homeState, home->LayoutState()) << what;
        EXPECT_EQ(kHelpTitle, help->TitleSid()) << what;
        EXPECT_EQ(c.body, help->BodySid()) << what;
        // State 3 shows the statistics page's own help instead.
        if (c.homeState != 3) {
            tapButton(kHelpButtonId);
            EXPECT_EQ(std::u16string(LookupSidText(c.body)) + u"\n\n", help->BodyBox()->Text())
                << what;
            tap(centre(help->OkButton()->Rect()));
        }
    }
}

} // namespace
