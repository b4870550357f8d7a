// The home screen of the whole program right after a start and after a
// user's round trips through the menu: each control where it was and
// answering a tap, as on the first look.

#include "datastore/files/ConfigFile.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/HomeScreens.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/SensorsScrn.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/system/LogViewerWnd.h"
#include "inspection/DeviceModel.h"
#include "platform/host/FakeHost.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuPane.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/ShellInFolder.h"
#include "support/WorkingFolder.h"
#include "vision/images/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* what;
    Edition edition;
    const char* fileName;
};

const Program kPrograms[] = {
    {"barcode edition", Edition::Marq, "/opt/quelo/Quelo_Maxo_Marq_Emulator"},
    {"general-inspection edition", Edition::Tolv, "/opt/quelo/Quelo_Maxo_Tolv_Emulator"},
};

// The program started afresh in an empty folder but for one image, driven
// by host events as the desktop drives it; the trigger stopped, so every
// change on the screen comes from the user's taps.
class StartedProgram {
public:
    // configInTheWay: a folder stands where the configuration file goes, so
    // the start-up box is up over the home screen.
    explicit StartedProgram(const Program& program, bool configInTheWay = false) {
        SetEdition(program.edition);
        if (configInTheWay)
            fs::create_directory("CONFIG.CFG");
        SetProgramFileName(program.fileName);
        fs::create_directory("InspLog");
        VC::GrayImage grey(VC::kSensorWidth, VC::kSensorHeight);
        for (int32_t y = 0; y < grey.height; ++y)
            for (int32_t x = 0; x < grey.width; ++x)
                grey.row(y)[x] = uint8_t(96 + (x / 64) * 8);
        imageWritten = VC::writeImageToFile(grey, u"InspLog/grey.bmp", nullptr,
                                            VC::kImageKindBmp) == VC::kBmpOk;
        SetHomeScreenFactory(HomeScreen::Create);
        started = imageWritten && StartShell(host, "", CreateMainFrame) &&
                  GetHomeScreen() != nullptr;
        if (started)
            GetMainFrame()->StopTriggerTimer();
        ticks(2);
    }
    ~StartedProgram() {
        EndShell();
        SetHomeScreenFactory(nullptr);
        SetProgramFileName(nullptr);
        SetEdition(Edition::Marq);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    HomeScreen& home() const { return *GetHomeScreen(); }

    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            send(HostEventKind::Tick);
    }
    void tapAt(int32_t x, int32_t y) {
        pressAt(x, y);
        releaseAt(x, y);
        ticks(2);
    }
    void pressAt(int32_t x, int32_t y) { send(HostEventKind::ButtonDown, x, y); }
    void moveTo(int32_t x, int32_t y) { send(HostEventKind::PointerMove, x, y); }
    void releaseAt(int32_t x, int32_t y) { send(HostEventKind::ButtonUp, x, y); }
    // A tap in the middle of a control, wherever it stands.
    bool tap(const PegThing* thing) {
        if (thing == nullptr || !thing->IsVisible())
            return false;
        const PegRect& r = thing->Rect();
        tapAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return true;
    }
    bool tapButton(uint16_t id) { return tap(home().Control(id)); }
    // One of the main menu's four pictures, by its place in the panel.
    bool tapMainMenuButton(uint16_t id) {
        for (PegThing* t = home().ScreensForTest().mainMenu->First(); t != nullptr; t = t->Next())
            if (t->Id() == id && dynamic_cast<DualTextButton*>(t) != nullptr)
                return tap(t);
        return false;
    }
    // A menu row by the text it shows.
    bool tapRow(const std::u16string& text) { return tap(rowShowing(Presentation(), text)); }

    // The top rows of what the window shows now: corner buttons, status
    // bar and the image's top edge.
    std::vector<uint16_t> shownTop(int32_t rows) const {
        const FakeHost::Presented& p = host.presents.back();
        return std::vector<uint16_t>(p.frame.begin(), p.frame.begin() + size_t(rows) * size_t(p.width));
    }

    WorkingFolder folder{"quelo-home-visits-"};
    FakeHost host;
    bool imageWritten = false;
    bool started = false;

private:
    static PegPresentationManager* Presentation() { return PegThing::Presentation(); }
    static const PegThing* rowShowing(const PegThing* within, const std::u16string& text) {
        for (const PegThing* t = within->First(); t != nullptr; t = t->Next()) {
            if (!t->IsVisible())
                continue;
            const auto* row = dynamic_cast<const DualTextButton*>(t);
            if (row != nullptr && row->TextBox()->LeftText()->Text() == text)
                return row;
            if (const PegThing* found = rowShowing(t, text))
                return found;
        }
        return nullptr;
    }
    void send(HostEventKind kind, int32_t x = 0, int32_t y = 0) { SendHostEvent(kind, x, y); }
};

constexpr uint16_t kMainMenuLogsButton = 3;
constexpr uint16_t kMainMenuInspectionButton = 2;

bool runningListShown(HomeScreen& home) {
    const InspectionManagementScrn* list = home.ScreensForTest().inspectionManagementScrn;
    return list->IsVisible() && list->Title()->Text().rfind(u"Running: ", 0) == 0;
}

TEST(HomeAfterVisits, TheInspectionNameButtonOpensTheRunningListFromTheFirstTap) {
    for (const Program& p : kPrograms) {
        StartedProgram program(p);
        ASSERT_TRUE(program.started) << p.what;
        HomeScreen& home = program.home();
        for (int32_t visit = 1; visit <= 2; ++visit) {
            ASSERT_TRUE(program.tapButton(kInspectionNameButtonId)) << p.what << ", visit " << visit;
            EXPECT_TRUE(runningListShown(home)) << p.what << ", visit " << visit;
            // The list's own Home, in the top-left corner.
            const PegRect corner = GetTopLeftCornerRect();
            program.tapAt((corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2);
            EXPECT_FALSE(home.ScreensForTest().inspectionManagementScrn->IsVisible()) << p.what;
        }
    }
}

// Where the image and the zoom controls stand at start is where they stand
// after the log viewer was opened and left: its reset is the home screen's
// zoom 1, not the whole image the imager window is edited over.
TEST(HomeAfterVisits, LeavingTheLogViewerKeepsTheImageAndTheZoomLabelAsAtStart) {
    for (const Program& p : kPrograms) {
        StartedProgram program(p);
        ASSERT_TRUE(program.started) << p.what;
        HomeScreen& home = program.home();
        const PegRect image = home.Control(kImageIconId)->Rect();
        // The 320 x 240 pane of a half-resolution frame at zoom 1, centred.
        EXPECT_EQ(image, PegRect(40, 30, 359, 269)) << p.what;
        const auto* label = static_cast<const PegPrompt*>(home.Control(kZoomLabelId));
        ASSERT_TRUE(label->IsVisible()) << p.what;
        EXPECT_EQ(label->Text(), u"1 x") << p.what;

        ASSERT_TRUE(program.tapButton(kMainMenuButtonId)) << p.what;
        ASSERT_TRUE(program.tapMainMenuButton(kMainMenuLogsButton)) << p.what;
        ASSERT_TRUE(program.tapRow(u"Inspection Logs")) << p.what;
        ASSERT_TRUE(program.tapRow(u"View Logs")) << p.what;
        ASSERT_TRUE(home.ScreensForTest().logViewerWnd->IsVisible()) << p.what;
        ASSERT_TRUE(program.tapButton(kBackButtonId)) << p.what;
        ASSERT_TRUE(program.tapButton(kHomeButtonId)) << p.what;

        EXPECT_EQ(home.Control(kImageIconId)->Rect(), image) << p.what;
        EXPECT_TRUE(label->IsVisible()) << p.what;
        EXPECT_EQ(label->Text(), u"1 x") << p.what;
        EXPECT_EQ(home.ImageView().GetZoom(), 1) << p.what;
    }
}

// Back from a page to the main menu shows the top of the screen as the Main
// Menu button showed it: no result icon beside Home, no image rows beside
// the empty message line.
TEST(HomeAfterVisits, TheMainMenuLooksTheSameWhenBackComesToIt) {
    constexpr int32_t kTopRows = 42;
    for (const Program& p : kPrograms) {
        StartedProgram program(p);
        ASSERT_TRUE(program.started) << p.what;
        ASSERT_TRUE(program.tapButton(kMainMenuButtonId)) << p.what;
        const std::vector<uint16_t> first = program.shownTop(kTopRows);
        ASSERT_TRUE(program.tapMainMenuButton(kMainMenuInspectionButton)) << p.what;
        ASSERT_FALSE(program.home().MainMenuOpen()) << p.what;
        ASSERT_TRUE(program.tapButton(kBackButtonId)) << p.what;
        ASSERT_TRUE(program.home().MainMenuOpen()) << p.what;
        const std::vector<uint16_t> again = program.shownTop(kTopRows);
        size_t differing = 0;
        for (size_t i = 0; i < first.size(); ++i)
            differing += first[i] != again[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << p.what << ": pixels of the top " << kTopRows << " rows";
    }
}

PegPoint centreOf(const PegRect& r) {
    return PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

// The start-up box takes every tap until its OK: a tap, or a press dragged
// on or off the box, reaches nothing under it, and the release of the tap on
// OK that closes the box does not reach the home screen the box uncovers.
TEST(HomeAfterVisits, TheStartUpBoxTakesEveryTapAndItsOkReachesNothingUnderIt) {
    for (const Program& p : kPrograms) {
        StartedProgram program(p, true);
        ASSERT_TRUE(program.started) << p.what;
        HomeScreen& home = program.home();
        R8ModalMessageBox& holder = *home.messageBox;
        ASSERT_NE(holder.Parent(), nullptr) << p.what << ": the box is up";
        const PegRect ok = holder.Box()->Button(kBoxCentreButtonId)->Rect();
        const PegPoint onOk = centreOf(ok);
        // Under the box's OK lies the home screen's image; beside the box,
        // the Main Menu and inspection-name buttons.
        const PegPoint menu = centreOf(home.Control(kMainMenuButtonId)->Rect());
        const PegPoint name = centreOf(home.Control(kInspectionNameButtonId)->Rect());
        const auto untouched = [&](const char* after) {
            EXPECT_NE(holder.Parent(), nullptr) << p.what << ", " << after << ": the box stays";
            EXPECT_FALSE(home.MainMenuOpen()) << p.what << ", " << after;
            EXPECT_FALSE(runningListShown(home)) << p.what << ", " << after;
        };
        program.tapAt(menu.x, menu.y);
        untouched("a tap on Main Menu beside the box");
        program.tapAt(name.x, name.y);
        untouched("a tap on the inspection name beside the box");
        program.pressAt(onOk.x, onOk.y);
        program.moveTo(menu.x, menu.y);
        program.releaseAt(menu.x, menu.y);
        program.ticks(2);
        untouched("a press on OK released over Main Menu");
        program.pressAt(menu.x, menu.y);
        program.moveTo(onOk.x, onOk.y);
        program.releaseAt(onOk.x, onOk.y);
        program.ticks(2);
        untouched("a press on Main Menu released over OK");

        const int32_t state = home.LayoutState();
        program.tapAt(onOk.x, onOk.y);
        EXPECT_EQ(holder.Parent(), nullptr) << p.what << ": OK closes the box";
        EXPECT_EQ(home.LayoutState(), state) << p.what << ": the release reached nothing";
        EXPECT_FALSE(home.MainMenuOpen()) << p.what;
        ASSERT_TRUE(program.tapButton(kMainMenuButtonId)) << p.what;
        EXPECT_TRUE(home.MainMenuOpen()) << p.what << ": the screen answers once the box is gone";
    }
}

// A child of a screen by its id.
PegThing* childOf(const PegThing& screen, uint16_t id) {
    for (PegThing* c = screen.First(); c != nullptr; c = c->Next())
        if (c->Id() == id)
            return c;
    return nullptr;
}

bool isWithin(const PegThing* thing, const PegThing& screen) {
    for (const PegThing* t = thing; t != nullptr; t = t->Parent())
        if (t == &screen)
            return true;
    return false;
}

// The sensors screen that Back from a sensor's page brings up opens Add
// Sensor over itself: the user sees it, its Back leaves it and its Add adds.
TEST(HomeAfterVisits, AddSensorOpensOverTheSensorsScreenThatBackFromASensorBrought) {
    StartedProgram program(kPrograms[1]);
    ASSERT_TRUE(program.started);
    HomeScreen& home = program.home();
    SensorsScrn& sensors = *home.ScreensForTest().sensorsScrn;
    AddNewSensorScrn& adder = *home.ScreensForTest().addNewSensorScrn;
    const auto backFromASensor = [&] {
        ASSERT_TRUE(program.tapButton(kMainMenuButtonId));
        ASSERT_TRUE(program.tapMainMenuButton(kMainMenuInspectionButton));
        ASSERT_TRUE(program.tapRow(u"Sensors"));
        ASSERT_TRUE(sensors.IsVisible());
        AdvListViewActionInternal& list = *sensors.List()->List();
        ASSERT_GT(list.RowCount(), 0);
        const PegRect row = list.RowRect(0);
        program.tapAt(row.left + 20, (row.top + row.bottom) / 2);
        ASSERT_FALSE(sensors.IsVisible()) << "the sensor's page";
        ASSERT_TRUE(program.tapButton(kBackButtonId));
        ASSERT_TRUE(sensors.IsVisible());
        ASSERT_TRUE(program.tap(childOf(sensors, kSensorsAddId)));
        ASSERT_TRUE(adder.IsVisible());
    };

    backFromASensor();
    const int32_t rows = sensors.List()->List()->RowCount();
    const PegRect back = GetBottomLeftCornerRect();
    const PegPoint centre{int16_t((back.left + back.right) / 2),
                          int16_t((back.top + back.bottom) / 2)};
    EXPECT_TRUE(isWithin(PegThing::Presentation()->ThingAt(centre), adder))
        << "Add Sensor lies under what its Back corner shows";
    program.tapAt(centre.x, centre.y);
    EXPECT_FALSE(adder.IsVisible()) << "Back leaves Add Sensor";
    EXPECT_TRUE(sensors.IsVisible());

    ASSERT_TRUE(program.tapButton(kHomeButtonId));
    backFromASensor();
    ASSERT_TRUE(program.tap(childOf(adder, kAddSensorAddId)));
    EXPECT_FALSE(adder.IsVisible()) << "Add leaves Add Sensor";
    EXPECT_EQ(sensors.List()->List()->RowCount(), rows + 1) << "a sensor added";
}

} // namespace
