// The View Logs entry: the strip of logged frames, showing and stepping
// through them on the home screen, and leaving. The logs are written by
// tests/fixtures/make_log_viewer_fixtures.py while the tests build.
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/LogFrameBtn.h"
#include "gui/system/LogViewerWnd.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/screen/L16Screen.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "support/FrameCompare.h"
#include "support/FrameScreen.h"
#include "support/RecordingScreen.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The fixtures are reached through the folder compiled in by the build, while the InspLog paths
// used below are relative to the current folder.
const std::string kFixtures = std::string(QUELO_FIXTURE_DIR) + "/log_viewer/";
// Names without the extension, which addLogs appends. Their order is the order of the frames the
// tests expect: frame 1 passed, frame 2 failed, frame 3 passed, holding the inspection frame
// numbers 11, 12 and 13.
const std::vector<std::string> kThreeLogs = {"1_passed", "2_failed", "3_cropped"};
constexpr int32_t kViewLogsNode = 38;
// These are RGB565 values: 0x07E0 sets the six green bits, 0xF800 the five red ones, 0xFFFF all
// sixteen. They are compared exactly with pixels read back from the frame.
constexpr COLORVAL kGreen = 0x07E0;
constexpr COLORVAL kRed = 0xF800;
constexpr COLORVAL kWhite = 0xFFFF;

// Each UTF-16 unit is converted to one char, so the result matches only for ASCII text, which is
// what the expected strings here hold.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// An independent RGB565 of a grey level: 5 bits red and blue, 6 green.
uint16_t grey565(uint8_t g) {
    // The low bits are dropped, not rounded. Grey 128 gives 16 for red and blue and 32 for green,
    // so 0x8000 + 0x0400 + 0x0010 = 0x8410; grey 255 gives 0xFFFF.
    return uint16_t(((g >> 3) << 11) | ((g >> 2) << 5) | (g >> 3));
}

// Every test gets its own running shell with the real home screen and an empty log folder. A test
// copies logs in first and then opens the viewer, because the folder is read on opening.
class InspLogViewerTest : public ::testing::Test {
protected:
    // The list is emptied before the shell starts. The log folder is made afterwards because its
    // path is relative, and a failed start returns before anything is created.
    void SetUp() override {
        emptyInspectionList(kOtherProductLine);
        shell = std::make_unique<ShellInFolder>("quelo-logviewer-", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
        fs::create_directory("InspLog");
    }
    // The shell goes first, then the edition is put back. The edition is global and one test
    // changes it; googletest runs this even when a test stops at a failed ASSERT, so the change
    // does not reach the next test.
    void TearDown() override {
        shell.reset();
        SetEdition(Edition::Marq);
    }

    // The screens are looked up at each call and not kept, so these helpers may be used only while
    // the shell is running.
    static HomeScreen& home() { return *GetHomeScreen(); }
    static LogViewerWnd& viewer() { return *home().ScreensForTest().logViewerWnd; }
    static InspLogNavCtrl& navigation() { return *home().ScreensForTest().inspLogNavCtrl; }

    // Only puts files in the folder; a viewer that is already open does not notice them.
    // Overwriting lets a test add the same log twice, where copy_file would otherwise throw.
    void addLogs(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            fs::copy_file(kFixtures + "InspLog/" + name + ".log", "InspLog/" + name + ".log",
                          fs::copy_options::overwrite_existing);
    }
    // Dispatching a message may post further ones, so the loop runs until the queue is empty.
    // IsEmpty is asked first so that Pop is not called on an empty queue.
    void pump() {
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    // Press and release are dispatched directly, both at the same point, and only then is the
    // queue emptied. What the click posted has therefore been handled when this returns.
    void clickAt(int32_t x, int32_t y) {
        PegMessage down(kMsgLeftDown);
        down.payload.point = PegPoint{int16_t(x), int16_t(y)};
        PegMessage up = down;
        up.type = kMsgLeftUp;
        PegThing::Presentation()->Dispatch(down);
        PegThing::Presentation()->Dispatch(up);
        pump();
    }
    void openViewLogs() {
        home().Menus().RunMenuNode(kViewLogsNode);
        pump();
    }
    // Frames are numbered from 1. The click goes to the middle of the frame's present rectangle,
    // so the strip has to be showing.
    void touchFrame(int32_t number) {
        const PegRect r = viewer().Frame(number)->Rect();
        clickAt(r.left + r.Width() / 2, r.top + r.Height() / 2);
    }
    // The left arrow is hit 5 pixels in from the bar's corner and the right arrow 5 pixels in from
    // the other end. With the bar at 140 to 260 across and 269 at the top, the clicks fall on
    // (145, 274) and (255, 274).
    void pressPrevious() {
        const PegRect r = navigation().Rect();
        clickAt(r.left + 5, r.top + 5);
    }
    void pressNext() {
        const PegRect r = navigation().Rect();
        clickAt(r.right - 5, r.top + 5);
    }
    std::string position() { return narrow(navigation().PositionText()->DataGet()); }
    std::string statusText() {
        return narrow(home().ScreensForTest().statusBar->MessageLine()->DataGet());
    }
    // The box object exists all the time; it is on the screen only while it has a parent.
    bool boxShown() { return home().messageBox->Parent() != nullptr; }
    // Read from the main frame's active buffer and not from the viewer, so it proves that the log
    // itself was loaded, not only that the position text changed.
    int32_t shownFrameNumber() {
        return GetMainFrame()->GetActiveInspBuf()->inspection.InspFrameNumber;
    }

    // Invalidating the whole 400 by 300 screen makes the next Draw paint everything, so the pixels
    // read afterwards are not left from an earlier state. The corner coordinates are inclusive.
    L16Screen& frameBuffer() {
        auto* screen = dynamic_cast<L16Screen*>(PegThing::Screen());
        EXPECT_NE(nullptr, screen);
        PegThing::Screen()->Invalidate(PegRect(0, 0, 399, 299));
        PegThing::Presentation()->Draw();
        return *screen;
    }

    std::unique_ptr<ShellInFolder> shell;
};

TEST_F(InspLogViewerTest, ThreeLogsGiveThreeFramesGreenWhenPassedRedWhenFailed) {
    addLogs(kThreeLogs);
    openViewLogs();
    ASSERT_EQ(viewer().LogCount(), 3);
    ASSERT_EQ(viewer().Strip()->Count(), 3);
    EXPECT_EQ(viewer().Parent(), &home());
    L16Screen& screen = frameBuffer();
    // One colour for each log in order; the failed one is in the middle, so a colour carried over
    // from a neighbouring frame would be noticed.
    const COLORVAL expected[] = {kGreen, kRed, kGreen};
    for (int32_t n = 1; n <= 3; ++n) {
        LogFrameBtn& frame = *viewer().Frame(n);
        // Strip items count from 0 and frames from 1, so frame 1 is item 0.
        EXPECT_EQ(viewer().Strip()->Item(n - 1), &frame);
        // The frame line, 3 pixels in, and the first film hole of the top row.
        const PegRect r = frame.Rect();
        EXPECT_EQ(screen.FramePixel(r.left + 3, r.top + r.Height() / 2), expected[n - 1]) << n;
        // Below the 21-pixel row of film holes and again 3 pixels in, this point lies on the upper
        // frame line.
        EXPECT_EQ(screen.FramePixel(r.left + r.Width() / 2, r.top + 21 + 3), expected[n - 1]) << n;
        // For a frame 128 wide the pitch is 129 / 8 = 16, so the hole is probed 16 / 3 + 1 = 6
        // pixels from the left and 21 / 3 = 7 from the top.
        const int32_t pitch = (r.Width() + 1) / 8;
        EXPECT_EQ(screen.FramePixel(r.left + pitch / 3 + 1, r.top + 21 / 3), kWhite) << n;
    }
}

TEST_F(InspLogViewerTest, ArrowsStepBetweenTheFramesAndStopAtTheEnds) {
    addLogs(kThreeLogs);
    openViewLogs();
    struct Step {
        const char* what;
        bool next;
        int32_t frame;
        const char* position;
        int32_t frameNumber;
    };
    touchFrame(1);
    EXPECT_TRUE(home().logView);
    EXPECT_EQ(viewer().Parent(), nullptr) << "the strip is off while a frame shows";
    EXPECT_EQ(navigation().Parent(), &home());
    // Each step starts where the one before it ended, so the rows cannot be reordered. The log's
    // own frame number is 10 more than its position, which keeps the two from being mistaken for
    // each other.
    const Step steps[] = {
        {"< on the first frame does nothing", false, 1, "1/3", 11},
        {"> to the second", true, 2, "2/3", 12},
        {"> from the second reads 3/3", true, 3, "3/3", 13},
        {"> on the last frame does nothing", true, 3, "3/3", 13},
        {"< back to the second", false, 2, "2/3", 12},
    };
    EXPECT_EQ(position(), "1/3");
    EXPECT_EQ(statusText(), "Frame 11");
    for (const Step& s : steps) {
        if (s.next)
            pressNext();
        else
            pressPrevious();
        // The viewer's count, the bar, the loaded buffer and the status line are checked
        // separately, since each could lag behind the others after a step.
        EXPECT_EQ(viewer().CurrentFrame(), s.frame) << s.what;
        EXPECT_EQ(position(), s.position) << s.what;
        EXPECT_EQ(shownFrameNumber(), s.frameNumber) << s.what;
        EXPECT_EQ(statusText(), "Frame " + std::to_string(s.frameNumber)) << s.what;
        EXPECT_TRUE(home().logView) << s.what;
    }
}

TEST_F(InspLogViewerTest, TouchingTheSecondFrameThenNextShowsTheThird) {
    addLogs(kThreeLogs);
    openViewLogs();
    touchFrame(2);
    EXPECT_EQ(position(), "2/3");
    EXPECT_EQ(shownFrameNumber(), 12);
    pressNext();
    EXPECT_EQ(position(), "3/3");
    EXPECT_EQ(shownFrameNumber(), 13);
    // Layout state 9 belongs to a shown frame; Back to the strip gives 8, as the next test checks.
    EXPECT_EQ(home().LayoutState(), 9);
}

TEST_F(InspLogViewerTest, BackReturnsToTheStripAndHomeLeavesTheLogView) {
    addLogs(kThreeLogs);
    openViewLogs();
    touchFrame(3);
    home().GoBack();
    EXPECT_FALSE(home().logView);
    EXPECT_EQ(navigation().Parent(), nullptr);
    EXPECT_NE(viewer().Parent(), nullptr);
    EXPECT_EQ(home().LayoutState(), 8);
    // The addresses are compared: after Back the active buffer is the run buffer itself again, no
    // longer the one holding the log.
    EXPECT_EQ(GetMainFrame()->GetActiveInspBuf(), &GetMainFrame()->GetRunBuffer());

    // Home from a shown frame closes the viewer too: the live view and the
    // trigger come back.
    touchFrame(2);
    ASSERT_TRUE(home().logView);
    home().ReturnHome();
    EXPECT_FALSE(home().logView);
    EXPECT_FALSE(viewer().FrameShown());
    EXPECT_EQ(navigation().Parent(), nullptr);
    EXPECT_EQ(viewer().Parent(), nullptr);
}

TEST_F(InspLogViewerTest, ReopeningReadsTheFolderAgainStepsAndBackDoNot) {
    addLogs({"1_passed", "2_failed"});
    openViewLogs();
    ASSERT_EQ(viewer().LogCount(), 2);
    // The third log arrives while the viewer is open. Stepping and Back keep the count at 2; only
    // leaving for home and opening again brings it to 3.
    addLogs({"3_cropped"});
    touchFrame(1);
    pressNext();
    EXPECT_EQ(position(), "2/2") << "a step reads nothing";
    home().GoBack();
    EXPECT_EQ(viewer().LogCount(), 2) << "nor does Back";
    home().ReturnHome();
    openViewLogs();
    EXPECT_EQ(viewer().LogCount(), 3);
    EXPECT_EQ(viewer().Strip()->Count(), 3);
}

// Frames are made again for each load: a log whose image does not fit its
// imager window gets no picture, not the one the frame showed before.
TEST_F(InspLogViewerTest, ALogWithoutAUsablePictureGetsNoThumbnail) {
    // A good log is shown first so that frame 1 has held a picture; a pointer left over from it
    // would then fail the check after the second load.
    addLogs({"1_passed"});
    openViewLogs();
    ASSERT_NE(viewer().Frame(1)->Thumbnail()->pixels, nullptr);
    home().ReturnHome();
    // With the first log gone, the ill-fitting one is the only log and takes the same frame 1.
    fs::remove("InspLog/1_passed.log");
    fs::copy_file(kFixtures + "wrong_size.log", "InspLog/wrong_size.log");
    openViewLogs();
    ASSERT_EQ(viewer().LogCount(), 1);
    EXPECT_EQ(viewer().Frame(1)->Thumbnail()->pixels, nullptr);
    touchFrame(1);
    EXPECT_EQ(statusText(), "Frame 14") << "the frame is shown all the same";
}

TEST_F(InspLogViewerTest, AHundredAndOneLogsGiveAHundredFrames) {
    for (int32_t i = 0; i < 101; ++i) {
        char name[32];
        // The names run from 000 to 100, all different, because copy_file without the overwrite
        // option throws when the target exists.
        std::snprintf(name, sizeof name, "InspLog/%03d.log", i);
        fs::copy_file(kFixtures + "InspLog/1_passed.log", name);
    }
    openViewLogs();
    EXPECT_EQ(viewer().LogCount(), 100);
    EXPECT_EQ(viewer().Strip()->Count(), 100);
    EXPECT_FALSE(boxShown()) << "a log beyond the hundredth is not skipped, only left";
}

TEST_F(InspLogViewerTest, AnUnsupportedVersionShowsTheErrorBoxWithItsName) {
    addLogs({"1_passed"});
    fs::copy_file(kFixtures + "newer_version.log", "InspLog/newer_version.log");
    openViewLogs();
    // The refused log is not counted and gets no frame, while the good one beside it is still
    // loaded.
    EXPECT_EQ(viewer().LogCount(), 1);
    ASSERT_TRUE(boxShown());
    R8MessageBox& box = *home().messageBox->Box();
    EXPECT_EQ(narrow(box.TitleBox()->DataGet()), "Error");
    const std::string text = narrow(box.TextBox()->DataGet());
    EXPECT_NE(text.find("newer_version.log"), std::string::npos) << text;
    EXPECT_EQ(text.find("1_passed.log"), std::string::npos) << text;
}

TEST_F(InspLogViewerTest, AnEmptyFolderSaysSoAndHasNoFrames) {
    openViewLogs();
    EXPECT_EQ(viewer().LogCount(), 0);
    EXPECT_EQ(viewer().Strip()->Parent(), nullptr);
    EXPECT_FALSE(boxShown());
    RecordingScreen recording;
    PegScreen* before = PegThing::Screen();
    // The recording screen is in place for this one Draw only. The real one is put back before the
    // checks, because the recording is a local object and the shell still needs a screen when it
    // is torn down.
    PegThing::SetScreen(&recording);
    viewer().Draw();
    PegThing::SetScreen(before);
    EXPECT_NE(recording.Text(u"No inspection logs found."), nullptr);
    EXPECT_EQ(recording.Text(u"Collecting inspection logs..."), nullptr)
        << "the load is over though it found nothing";
    // A click notification of a frame id with no log shows nothing.
    static_cast<PegThing&>(viewer()).Message(PegMessage(SignalType(1, kSignalClicked)));
    EXPECT_FALSE(home().logView);
}

TEST_F(InspLogViewerTest, NoTriggerRunsWhileTheViewerIsOpen) {
    ASSERT_EQ(DevSettingsSetTriggerMode(48, 0, 0), kDevSettingsOk);
    GetMainFrame()->StartTriggerTimer();
    // A running trigger is proved first; otherwise the zero after opening would say nothing about
    // the viewer.
    ASSERT_GT(GetMainFrame()->TriggerPeriod(), 0);
    addLogs(kThreeLogs);
    openViewLogs();
    EXPECT_EQ(GetMainFrame()->TriggerPeriod(), 0);
    touchFrame(1);
    PegMessageQueue& queue = *PegThing::MessageQueue();
    // The ticks give a timer left running the chance to expire. The messages are then popped and
    // inspected without being dispatched.
    for (int32_t i = 0; i < 200; ++i)
        queue.Tick();
    PegMessage m;
    while (!queue.IsEmpty() && queue.Pop(m))
        EXPECT_FALSE(m.type == kMsgTimer && m.datum == kTriggerTimerId) << "a trigger expiry";
    home().ReturnHome();
    EXPECT_GT(GetMainFrame()->TriggerPeriod(), 0) << "restarted when the viewer is closed";
}

// Only a click of one of the strip's frames shows a frame: other messages
// whose type ends in 4, or a click from elsewhere, change nothing.
TEST_F(InspLogViewerTest, OnlyClicksOfTheStripsFramesShowAFrame) {
    addLogs(kThreeLogs);
    openViewLogs();
    PegPrompt stranger(PegRect(), u"");
    // The ID is that of a real frame with a log, so only the message's source tells this click
    // from a genuine one.
    stranger.SetId(2);
    PegMessage fromStranger(SignalType(2, kSignalClicked));
    fromStranger.source = &stranger;
    PegMessage beyondCount(SignalType(50, kSignalClicked));
    // Frame 50 exists although only three logs are loaded, so here the source is right and the
    // number is what has to be refused.
    beyondCount.source = viewer().Frame(50);
    const PegMessage forged[] = {PegMessage(kTriggerTimerId, 200), PegMessage(16612, 2),
                                 fromStranger, beyondCount};
    for (const PegMessage& m : forged) {
        static_cast<PegThing&>(viewer()).Message(m);
        EXPECT_FALSE(home().logView) << m.type;
        EXPECT_FALSE(viewer().FrameShown()) << m.type;
        EXPECT_EQ(viewer().CurrentFrame(), 0) << m.type;
    }
}

// The cropped log's picture is white outside its imager window; its
// thumbnail is that picture sampled as ImageMagick's -sample samples it.
TEST_F(InspLogViewerTest, ACroppedWindowsThumbnailIsWhiteOutsideTheWindow) {
    // The list is emptied again and filled with defaults so that the running model is surely not
    // of the Marq line, which would add a scaling step the reference below does not have.
    emptyInspectionList(kOtherProductLine);
    ASSERT_EQ(0, GetInspectionList().ResetToDefaults());
    ASSERT_FALSE(IsMarqProductLine()) << "no 2/5 step before the thumbnail";
    addLogs({"3_cropped"});
    openViewLogs();
    ASSERT_EQ(viewer().LogCount(), 1);
    LogFrameBtn& frame = *viewer().Frame(1);
    // 128 x 125 frames: (128 - 6 - 5) by (125 - 2 x (3 + 21) - 5).
    const int32_t w = 117, h = 72;
    ASSERT_EQ(frame.Thumbnail()->width, w);
    ASSERT_EQ(frame.Thumbnail()->height, h);

    // The reference puts the 200 by 120 raw picture at (60, 40) on a white 376 by 240 canvas, then
    // samples it to 117 by 72; the "!" ignores the aspect ratio. The echo after && yields "ok"
    // only when convert succeeded.
    const std::string reference = frame_compare::run(
        "convert -size 376x240 xc:white \\( -size 200x120 -depth 8 gray:" + kFixtures +
        "3_cropped.gray \\) -geometry +60+40 -composite -sample " + std::to_string(w) + "x" +
        std::to_string(h) + "! -depth 8 gray:thumb.gray && echo ok");
    ASSERT_EQ(reference, "ok\n");
    std::ifstream in("thumb.gray", std::ios::binary);
    std::vector<uint8_t> grey((std::istreambuf_iterator<char>(in)), {});
    // One byte per pixel: 117 x 72 = 8424. The check has to come before the lambda below indexes
    // the vector.
    ASSERT_EQ(grey.size(), size_t(w * h));
    ASSERT_TRUE(frame_compare::writePpm("thumb_reference.ppm", w, h,
                                        [&](int32_t x, int32_t y) { return grey565(grey[y * w + x]); }));

    L16Screen& screen = frameBuffer();
    const PegRect r = frame.Rect();
    // The thumbnail is centred in its frame: (128 - 117) / 2 = 5 from the left and (125 - 72) / 2
    // = 26 from the top.
    const int32_t left = r.left + (r.Width() - w) / 2, top = r.top + (r.Height() - h) / 2;
    ASSERT_TRUE(frame_compare::writePpm("thumb_drawn.ppm", w, h, [&](int32_t x, int32_t y) {
        return screen.FramePixel(left + x, top + y);
    }));
    // The AE metric is the number of differing pixels, so "0" asks for an exact match. Both
    // pictures hold RGB565 values written by the same function, so the conversion to PPM adds no
    // difference.
    EXPECT_EQ(frame_compare::run("compare -metric AE thumb_reference.ppm thumb_drawn.ppm null:"),
              "0");
    EXPECT_EQ(screen.FramePixel(left, top), kWhite) << "outside the window";
}

// The thumbnail's work picture follows the picture whatever the edition and
// model: a full-resolution log in the barcode-reader edition with a
// general-inspection model, and a barcode-line model in the other edition.
TEST_F(InspLogViewerTest, EveryEditionAndModelMakesItsThumbnails) {
    const struct {
        const char* what;
        Edition edition;
        uint32_t line;
    } cases[] = {
        {"barcode-reader edition, general-inspection model", Edition::Marq, kOtherProductLine},
        {"general-inspection edition, barcode-line model", Edition::Tolv, kBarcodeProductLine},
        {"barcode-reader edition, barcode-line model", Edition::Marq, kBarcodeProductLine},
    };
    addLogs(kThreeLogs);
    for (const auto& c : cases) {
        emptyInspectionList(c.line, c.edition);
        ASSERT_EQ(0, GetInspectionList().ResetToDefaults()) << c.what;
        openViewLogs();
        ASSERT_EQ(viewer().LogCount(), 3) << c.what;
        for (int32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(viewer().Frame(n)->Thumbnail()->width, 117) << c.what << n;
            EXPECT_EQ(viewer().Frame(n)->Thumbnail()->height, 72) << c.what << n;
        }
        // Leaving is needed for the next case, because the logs are read, and the thumbnails made,
        // only when the viewer is opened again.
        home().ReturnHome();
    }
}

TEST_F(InspLogViewerTest, TheSaveButtonOnlySaysItIsTheSensorsFeature) {
    viewer().ShowSensorOnlyNotice();
    ASSERT_TRUE(boxShown());
    R8MessageBox& box = *home().messageBox->Box();
    EXPECT_EQ(narrow(box.TitleBox()->DataGet()), "Inspection Logs");
    EXPECT_EQ(narrow(box.TextBox()->DataGet()), "This feature is only available on the sensor.");
}

// The position text is red (0xB800) in a wide-font language, else black;
// it is drawn over what lies under the bar (blue here).
TEST(InspLogNavCtrlTest, PositionTextIsRedInAWideFontLanguage) {
    constexpr COLORVAL kBlue = 0x001F;
    const struct {
        int32_t language;
        COLORVAL text;
        COLORVAL notText;
    } cases[] = {{kLanguageEnglish, 0x0000, 0xB800}, {kLanguageJapanese, 0xB800, 0x0000}};
    // The language is set before the bar is made and drawn, and each case has a toolkit and frame
    // of its own, so no pixels carry over.
    for (const auto& c : cases) {
        SetUiLanguage(c.language);
        ToolkitHarness kit;
        FrameScreen frame;
        auto* bar = new InspLogNavCtrl;
        kit.pm->Add(bar);
        bar->SetPosition(12, 34);
        const PegRect r = bar->Rect();
        EXPECT_EQ(r, PegRect(140, 269, 260, 294)) << "120 wide, centred, 6 above the bottom";
        frame.screen->Invalidate(PegRect(0, 0, 399, 299));
        frame.screen->BeginDraw(nullptr);
        // Blue is neither of the two text colours, so the background adds to neither count.
        frame.screen->RectFill(PegRect(0, 0, 399, 299), kBlue);
        frame.screen->EndDraw();
        frame.draw(bar);
        int32_t text = 0, wrong = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left + 26; x <= r.right - 26; ++x) {
                text += frame.at(x, y) == c.text ? 1 : 0;
                wrong += frame.at(x, y) == c.notText ? 1 : 0;
            }
        EXPECT_GT(text, 10) << c.language;
        EXPECT_EQ(wrong, 0) << c.language;
    }
    // The language is global and would otherwise stay Japanese for the tests that follow.
    SetUiLanguage(kLanguageEnglish);
}

TEST(InspLogNavCtrlTest, ArrowsTellTheTargetPreviousOneAndNextZero) {
    ToolkitHarness kit;
    // Stands in for the home screen and keeps the datum of each navigation message in order of
    // arrival.
    struct Target : PegThing {
        int Message(const PegMessage& m) override {
            if (m.type == kMsgLogNavigate)
                data.push_back(m.datum);
            return 0;
        }
        std::vector<uint16_t> data;
    };
    Target target;
    InspLogNavCtrl* bar = new InspLogNavCtrl;
    kit.pm->Add(bar);
    bar->SetTarget(&target);
    // A null target does not replace the one already set: the clicks below still arrive at it.
    bar->SetTarget(nullptr);
    const PegRect r = bar->Rect();
    kit.clickAt(r.left + 5, r.top + 5);
    kit.clickAt(r.right - 5, r.top + 5);
    EXPECT_EQ(target.data, (std::vector<uint16_t>{1, 0}));
}

} // namespace
