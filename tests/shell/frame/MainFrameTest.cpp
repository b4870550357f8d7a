/*
 * Runs the main frame inside a started shell, with fakes for the host and the home screen, and
 * checks the trigger cycle, image loading, one-shot and teach runs, log view, resizing, and the
 * handling of configuration files. The fixture gives each test a working folder with an InspLog
 * subfolder; a test puts files there, calls start and then sends timer ticks. Each tick goes
 * through the window procedure, and the messages it queued are pumped before the next. A finished
 * run reaches FakeHome, which copies the image for comparison with reference pictures, while
 * console output is captured to check what was reported.
 */
#include "shell/frame/MainFrame.h"

#include "datastore/files/ConfigFileFixture.h"
#include "datastore/files/ImageFolder.h"
#include "datastore/files/InspLogFile.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "inspection/MatchTool.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/InspectionNodes.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/AsPlainUser.h"
#include "support/FakeMenuHost.h"
#include "support/LegacyConfigScript.h"
#include "support/PythonOracle.h"
#include "support/WorkingFolder.h"
#include "vision/images/ImageFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// No home screen stands above these tests: a quiet host answers what
// the main frame and its menu nodes ask for.
FakeMenuHost gHomeStandIn;

namespace fs = std::filesystem;

// Holds the sample bitmaps and the PGM references that shown results are compared with.
const std::string kCameraImages = std::string(QUELO_FIXTURE_DIR) + "/camera";

// What the home screen was shown: the run's frame number and the image the
// camera placed, at the album's base level.
struct ShownResult {
    int32_t frame = 0;
    int32_t level = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    // Set for a result at level 1 whose level 0 is valid too. It tells an image that was halved
    // from full size from a small one placed directly at level 1.
    bool finerLevelValid = false;
};

// Keeps what the frame tells the image view. A test sets full and zoom beforehand and reads back
// the zoom and the buffer that was shown.
class FakeImageView : public ImageAnnotationBase {
public:
    void ShowFrame(InspBuf* buffer, bool, bool) override { shown = buffer; }
    int32_t GetZoom() const override { return zoom; }
    void SetZoom(int32_t level) override { zoom = level; }
    void RenderImage(int32_t, int32_t) override { ++renders; }
    bool IsFullResolution() const override { return full; }

    bool full = true;
    InspBuf* shown = nullptr;
    int32_t zoom = 0;
    int32_t renders = 0;
};

class FakeOverlay : public DeviceOverlayCtrlBase {
public:
    void Redraw() override {}
    bool GetSelectedItem(OverlayItem&) const override { return false; }
    // Matches by kind alone and leaves out unchanged when nothing is found.
    bool FindItem(int32_t kind, int32_t, OverlayItem& out) const override {
        for (const OverlayItem& item : items)
            if (item.overlayKind == kind) {
                out = item;
                return true;
            }
        return false;
    }
    bool FindItemByName(const char16_t*, int32_t, OverlayItem&) const override { return false; }
    // Inclusive corners, so this is the whole 752 by 480 sensor.
    void GetImagerWindow(VC::IntBox& out) const override { out = VC::IntBox(0, 0, 751, 479); }

    std::vector<OverlayItem> items;
};

// Takes the home screen's place through the factory set in SetUp and records the calls that the
// tests check. The frame creates it, so tests reach the live one through current, which is set by
// the constructor and cleared by the destructor; one can exist at a time.
class FakeHome : public HomeScreenBase {
public:
    FakeHome() : HomeScreenBase(PegRect(0, 0, 399, 299)) {
        messageBox = new R8ModalMessageBox(PegRect(0, 0, 399, 299));
        current = this;
    }
    ~FakeHome() override {
        // While the box is shown, its parent is the main frame. It has to be taken off before it
        // is deleted here, or the frame would keep a pointer to a destroyed child.
        if (messageBox->Parent() != nullptr)
            messageBox->Parent()->Remove(messageBox);
        delete messageBox;
        current = nullptr;
    }

    // Copies the pixels at once, because the frame uses the same buffer for later cycles;
    // lastBuffer keeps just the address, to tell which buffer was shown. If the level is not valid
    // the size stays 0 by 0, and a comparison with a reference then fails on the size.
    void UpdateOverlaysFromResults(InspBuf& buffer) override {
        ShownResult r;
        r.frame = buffer.inspection.InspFrameNumber;
        r.level = buffer.album.level;
        if (buffer.album.gray.isLevelValid(r.level)) {
            const VC::GrayImage& image = buffer.album.gray.levels[r.level];
            r.width = image.width;
            r.height = image.height;
            r.pixels.assign(image.pixels, image.pixels + image.pixelCount());
        }
        r.finerLevelValid = r.level == 1 && buffer.album.gray.isLevelValid(0);
        results.push_back(r);
        lastBuffer = &buffer;
    }
    void RelayoutScreens(const PegRect& rect) override { relayouts.push_back(rect); }
    int32_t SetLayoutState(int32_t state, int32_t) override {
        layoutState = state;
        return 0;
    }
    void SetToolLabel(const char16_t* name) override { toolLabel = name; }
    void SetZoomLabel(int32_t factor) override { zoomLabel = factor; }
    ImageAnnotationBase& ImageView() override { return view; }
    DeviceOverlayCtrlBase& OverlayCtrl() override { return overlay; }

    static HomeScreenBase* Create(int32_t, int32_t) { return new FakeHome; }
    static FakeHome* current;

    std::vector<ShownResult> results;
    InspBuf* lastBuffer = nullptr;
    std::vector<PegRect> relayouts;
    int32_t layoutState = 0;
    std::u16string toolLabel;
    int32_t zoomLabel = 0;
    FakeImageView view;
    FakeOverlay overlay;
};

FakeHome* FakeHome::current = nullptr;

// Reads the text header with stream extraction and the pixels as raw bytes. The result is empty
// when the file is missing or holds fewer bytes than its header calls for; callers pass width and
// height as 0, so a file that cannot be opened asks for no pixels.
std::vector<uint8_t> readPgm(const std::string& path, int32_t& width, int32_t& height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t maximum = 0;
    in >> magic >> width >> height >> maximum;
    // One whitespace character separates the header from the pixels. Left in place, it would shift
    // each pixel by one.
    in.get();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return in ? pixels : std::vector<uint8_t>();
}

// The first differing pixel of an image and its reference, for the message.
std::string compareWithPgm(const ShownResult& shown, const std::string& reference) {
    // An empty result means equal, so callers compare with "" and a failure prints the reason. The
    // sizes are compared before the pixels, which keeps the index inside shown.pixels. An index is
    // reported as column and row: 1510 in a picture 752 wide is pixel (6, 2).
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> expected = readPgm(reference, width, height);
    if (expected.empty())
        return "no reference " + reference;
    if (shown.width != width || shown.height != height)
        return "size " + std::to_string(shown.width) + " x " + std::to_string(shown.height) +
               ", reference " + std::to_string(width) + " x " + std::to_string(height);
    for (size_t i = 0; i < expected.size(); ++i)
        if (shown.pixels[i] != expected[i])
            return "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) +
                   "): " + std::to_string(shown.pixels[i]) + ", reference " +
                   std::to_string(expected[i]);
    return "";
}

// Gives an empty string for a file that cannot be opened, so a test that relies on the content has
// to check for that.
std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Turns each UTF-16 unit into one char, so that the text of a box can be searched for the bytes of
// the working folder's path.
std::string PathBytesOf(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

HostEvent tick() {
    HostEvent e;
    e.kind = HostEventKind::Tick;
    return e;
}

// The usual order in a test is files first, then start, then ticks. File names such as InspLog/
// and CONFIG.CFG are relative, so they rely on the working folder made by the first member.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsMade());
        fs::create_directory("InspLog");
        SetHomeScreenFactory(FakeHome::Create);
        // The inspection list is global and would otherwise carry what the previous test added
        // into this one.
        GetInspectionList().ResetToDefaults();
    }
    void TearDown() override {
        // A test that ends the shell itself clears the flag, so that it is not ended a second time
        // here.
        if (started)
            EndShell();
        SetHomeScreenFactory(nullptr);
    }

    void addImages(std::initializer_list<const char*> names) {
        for (const char* name : names)
            fs::copy_file(kCameraImages + "/" + name, std::string("InspLog/") + name);
    }
    void addFile(const char* name, const std::string& bytes) {
        std::ofstream(std::string("InspLog/") + name, std::ios::binary) << bytes;
    }

    // The shell with the main frame, then the trigger every period.
    void start(const char* commandLine = "", int32_t periodMs = 200) {
        ASSERT_TRUE(StartShell(host, commandLine, CreateMainFrame));
        started = true;
        ASSERT_NE(nullptr, GetMainFrame());
        ASSERT_NE(nullptr, FakeHome::current);
        // An Area inspection runs in a moment, where the product's default
        // reads every symbology.
        InspectionList& list = GetInspectionList();
        // When no inspection of this name can be selected it is added, so start can be called
        // several times in one test.
        if (list.SelectRunningByName(u"Camera") != 0) {
            ASSERT_EQ(0, list.AddWithFreeSlot(Insp::kAreaTool, u"Camera", false, 0));
        }
        // In mode 48 the period comes from the same-code time-out, which is why periodMs is stored
        // there. The usual 200 ms makes 4 ticks of 50 ms, the number most tests count in.
        ASSERT_EQ(0, DevSettingsSetTriggerMode(48, 0, 0));
        ASSERT_EQ(0, DevSettingsSetSameCodeTimeout(periodMs, 0, 0));
        // Started again after the settings above, because the shell came up with other ones.
        GetMainFrame()->StartTriggerTimer();
    }
    // Ticks of the 50 ms timer, each followed by what it queued.
    void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            EmulatorWindowProc(tick());
            pump();
        }
    }
    // Runs until the queue is empty, so messages queued while another is dispatched are handled in
    // the same call.
    void pump() {
        PegMessage m;
        PegMessageQueue* queue = PegThing::MessageQueue();
        while (!queue->IsEmpty() && queue->Pop(m))
            PegThing::Presentation()->Dispatch(m);
    }
    MainFrame& frame() { return *GetMainFrame(); }
    FakeHome& home() { return *FakeHome::current; }
    // The window is given in pixels of the half image, where the whole picture is 376 by 240, or
    // (0, 0, 375, 239).
    void setHalfResolution(const VC::IntBox& window) {
        ASSERT_EQ(0, InspSetResolution(kHalfResolution, true, 0, nullptr, 0));
        GetInspectionList().GetRunning()->FOV = window;
    }

    // Declared first and so destroyed last, after the host.
    WorkingFolder folder{"mainframe"};
    FakeHost host;
    // True between a successful StartShell and EndShell. A test that calls either directly has to
    // keep it up to date.
    bool started = false;
};

// Mode 1 counts the period and mode 48 the same-code time-out, in steps of 50 ms and at least one:
// 1000 gives 20, while 49 and 0 give 1. The longest period gives 42949672 ticks. A result of 0
// means that the mode starts no cycle by the timer.
TEST(TriggerPeriod, IsTheModesTicksOfFiftyMilliseconds) {
    struct Case {
        const char* what;
        int32_t mode, periodMs, sameCodeMs;
        int64_t ticks;
    } cases[] = {
        {"50 ms is one tick", 1, 50, 0, 1},
        {"less than a tick is one tick", 1, 49, 0, 1},
        {"0 ms is one tick", 1, 0, 0, 1},
        {"1000 ms is 20 ticks", 1, 1000, 0, 20},
        {"the longest period does not wrap", 1, INT32_MAX, 0, INT32_MAX / 50},
        {"mode 2", 2, 1000, 0, 8},
        {"same-code time-out 2000 ms", 48, 0, 2000, 40},
        {"same-code time-out 30 ms", 48, 0, 30, 1},
        {"another mode", 3, 1000, 1000, 16},
        {"mode 0 runs none", 0, 1000, 0, 0},
        {"mode 16 runs none", 16, 1000, 0, 0},
        {"mode 32 runs none", 32, 1000, 0, 0},
        {"mode 256 runs none", 256, 1000, 0, 0},
        {"mode 512 runs none", 512, 1000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ticks, TriggerPeriodTicks(c.mode, c.periodMs, c.sameCodeMs)) << c.what;
}

TEST(EmulatorTitle, NamesTheBoardAndTheLine) {
    struct Case {
        uint32_t generation, productLine;
        const char* title;
    } cases[] = {
        {2, 2, "Quelo Maxo Marq Wave2 Emulator"},
        {3, 2, "Quelo Next Wave Marq Wave2 Emulator"},
        {1, 2, "Quelo <Unknown board> Marq Wave2 Emulator"},
        {2, 1, "Quelo Maxo Emulator"},
    };
    // The model info is global, so its code is put back after the cases for the tests that follow.
    const uint32_t kept = GetDeviceModelInfo().code;
    for (const Case& c : cases) {
        GetDeviceModelInfo().SetFields(c.generation, 0, c.productLine, 0, 0, 0, 0, 0);
        char title[100] = {};
        MakeEmulatorTitle(title, sizeof title);
        EXPECT_STREQ(c.title, title);
    }
    GetDeviceModelInfo().code = kept;
}

TEST_F(MainFrameTest, CyclesTakeTheFolderInOrderAtTheTriggerPeriod) {
    addImages({"a_gray8.bmp", "b_mono1.bmp", "c_gray4.bmp", "d_rle8.bmp", "e_true24.bmp"});
    start("", 200);
    // 200 ms divided by ticks of 50 ms.
    EXPECT_EQ(4, frame().TriggerPeriod());
    testing::internal::CaptureStdout();
    ticks(3);
    EXPECT_TRUE(home().results.empty()) << "a cycle before its period";
    // With the 3 before, 20 ticks make five periods of 4, one for each picture.
    ticks(17);
    const std::string console = testing::internal::GetCapturedStdout();

    const char* names[] = {"a_gray8", "b_mono1", "c_gray4", "d_rle8", "e_true24"};
    ASSERT_EQ(5u, home().results.size()) << console;
    for (int32_t i = 0; i < 5; ++i) {
        const ShownResult& r = home().results[i];
        EXPECT_EQ(i + 1, r.frame);
        EXPECT_EQ(0, r.level);
        EXPECT_EQ("", compareWithPgm(r, kCameraImages + "/" + names[i] + ".full.pgm")) << names[i];
        const std::string line = "frame " + std::to_string(i + 1) + ": " + names[i] + ".bmp ";
        EXPECT_NE(std::string::npos, console.find(line)) << line << "\n" << console;
    }
    // A triggered cycle works on the frame's own run buffer, not on the shared one that one-shot
    // and teach use.
    EXPECT_EQ(&frame().GetRunBuffer(), frame().GetCurrentInspBuf());
    EXPECT_EQ(home().lastBuffer, home().view.shown);
    // The Area tool has the cycle's work areas: a frame of a grey picture is
    // no error (the one-bit picture's dither holds more blobs than it keeps).
    EXPECT_NE(std::string::npos, console.find("a_gray8.bmp FAIL (error 0)")) << console;
}

TEST_F(MainFrameTest, HalfResolutionPlacesSmallImagesAtLevelOneAndHalvesLargeOnes) {
    addImages({"a_gray8.bmp", "b_mono1.bmp", "d_rle8.bmp"});
    start();
    setHalfResolution(VC::IntBox(0, 0, 375, 239));
    ticks(12);
    // Twelve ticks are three periods, so each picture is shown once, in name order.
    ASSERT_EQ(3u, home().results.size());
    const ShownResult& large = home().results[0];
    EXPECT_EQ(1, large.level);
    EXPECT_EQ(376, large.width);
    EXPECT_TRUE(large.finerLevelValid) << "level 0 holds the full-size image";
    // These two pictures are placed at level 1 as they are, so no level 0 belongs to them; the
    // first one was reduced from a full-size level 0.
    for (int32_t i : {1, 2}) {
        const ShownResult& small = home().results[i];
        EXPECT_EQ(1, small.level);
        EXPECT_FALSE(small.finerLevelValid);
        EXPECT_EQ("", compareWithPgm(small, kCameraImages + (i == 1 ? "/b_mono1" : "/d_rle8") +
                                                ".half.pgm"));
    }
}

TEST_F(MainFrameTest, AWindowKeptFromFullResolutionIsClippedToTheHalfImage) {
    addImages({"a_gray8.bmp"});
    start();
    // A window of the full sensor, twice as wide and high as the half image it now applies to.
    setHalfResolution(VC::IntBox(0, 0, 751, 479));
    ticks(4);
    ASSERT_EQ(1u, home().results.size());
    // The clipping must leave level 0 whole: it is compared as a complete 752 by 480 picture, not
    // as the part inside the window.
    const VC::GrayImage& level0 = frame().GetRunBuffer().album.gray.levels[0];
    EXPECT_EQ(752, level0.width);
    EXPECT_EQ(480, level0.height);
    ShownResult full;
    full.width = level0.width;
    full.height = level0.height;
    full.pixels.assign(level0.pixels, level0.pixels + level0.pixelCount());
    EXPECT_EQ("", compareWithPgm(full, kCameraImages + "/a_gray8.full.pgm"));
}

// A bitmap larger than the sensor, under a window at the foot of the
// sensor: the window's pixels are the image's own.
TEST_F(MainFrameTest, ALargeBitmapGivesThePixelsOfTheWindow) {
    // The value changes by 7 from column to column and by 3 from row to row, modulo 256, so an
    // image shifted by one pixel either way matches nowhere.
    const auto pattern = [](int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y * 3); };
    VC::GrayImage large(1000, 1100);
    for (int32_t y = 0; y < large.height; ++y)
        for (int32_t x = 0; x < large.width; ++x)
            large.row(y)[x] = pattern(x, y);
    const std::u16string path = u"InspLog/large.bmp";
    ASSERT_EQ(VC::kBmpOk, VC::writeImageToFile(large, path.c_str(), nullptr, VC::kImageKindBmp));
    start();
    // The inclusive corners make 751 - 40 + 1 = 712 columns and 479 - 300 + 1 = 180 rows. The
    // first pixel shown is the bitmap's (40, 300), with the value 280 + 900 = 1180, or 156 modulo
    // 256.
    const VC::IntBox window(40, 300, 751, 479);
    GetInspectionList().GetRunning()->FOV = window;
    ticks(4);
    ASSERT_EQ(1u, home().results.size());
    const ShownResult& shown = home().results[0];
    ASSERT_EQ(712, shown.width);
    ASSERT_EQ(180, shown.height);
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x)
            ASSERT_EQ(pattern(x + 40, y + 300), shown.pixels[static_cast<size_t>(y) * 712 + x])
                << x << ", " << y;
}

TEST_F(MainFrameTest, ADamagedLogIsSkippedAndTheNextFileTaken) {
    addImages({"b_mono1.bmp"});
    addFile("damaged.log", std::string(200, 'x'));
    start();
    testing::internal::CaptureStdout();
    // Three periods give three results: the damaged log is passed over within a cycle and does not
    // use one up.
    ticks(12);
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(3u, home().results.size()) << console;
    for (const ShownResult& r : home().results)
        EXPECT_EQ("", compareWithPgm(r, kCameraImages + "/b_mono1.full.pgm"));
    EXPECT_NE(std::string::npos, console.find("damaged.log skipped: not a usable inspection log"))
        << console;
    EXPECT_FALSE(home().overlay.noImageShown);
}

// Damaged logs are skipped until no file is left, which turns the indication on. An unreadable
// bitmap instead ends the cycle at once, without a result and with the indication off.
TEST_F(MainFrameTest, AFolderWithoutUsableFilesShowsTheNoImageIndication) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> files;
        bool noImage;
    } cases[] = {
        {"empty folder", {}, true},
        {"only damaged logs", {{"one.log", std::string(5000, '\0')}, {"two.LOG", "R8"}}, true},
        {"an unreadable bitmap ends the cycle", {{"bad.bmp", "BM not a bitmap"}}, false},
    };
    start();
    for (const Case& c : cases) {
        // The shell keeps running from case to case, so the folder is emptied and filled anew for
        // each.
        for (const auto& entry : fs::directory_iterator("InspLog"))
            fs::remove(entry.path());
        for (const auto& [name, bytes] : c.files)
            addFile(name, bytes);
        home().results.clear();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(frame().LoadNextImage()) << c.what;
        // One more period, to show that a cycle started by the timer ends the same way as the
        // direct call.
        ticks(4);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(home().results.empty()) << c.what;
        EXPECT_EQ(c.noImage, home().overlay.noImageShown) << c.what;
    }
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search goes on one character after each match, so overlapping matches count as well:
    // "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(MainFrameTest, ACycleListsTheFolderOnceAtMost) {
    // Files just written: the folder's stamp is too fresh to be trusted.
    for (const char* name : {"one.log", "two.log", "three.log"})
        addFile(name, std::string(300, 'x'));
    addImages({"b_mono1.bmp"});
    start();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(frame().LoadNextImage()) << "the bitmap, after the logs where the last test left";
    std::string console = testing::internal::GetCapturedStdout();
    // Taken between the two loads, so that the number checked at the end belongs to the second
    // one.
    const int32_t before = GetImageFolderList().Listings();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(frame().LoadNextImage()) << "three damaged logs skipped, then the bitmap again";
    console += testing::internal::GetCapturedStdout();
    // Counts over the output of both loads, since a log may meet its first refusal in either.
    EXPECT_EQ(3u, countOf(console, "skipped: not a usable inspection log"))
        << "each damaged log reported once, at its first refusal\n"
        << console;
    // The second load passes three logs and a bitmap, yet adds a single listing.
    EXPECT_EQ(before + 1, GetImageFolderList().Listings());
}

// Changes after which a refused file is read again.
struct RefusedFileChange {
    const char* what;
    // A plain function pointer, which the lambdas below can convert to because they capture
    // nothing. The bitmap test and the log test apply the same changes, one after the other, to
    // their own refused file.
    void (*apply)(const fs::path&);
};
// The second change keeps the size and moves the time an hour back, so a file counts as changed
// when its time differs, not just when it is newer.
const RefusedFileChange kRefusedFileChanges[] = {
    {"rewritten at another size",
     [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "BM still not"; }},
    {"only its time changed",
     [](const fs::path& file) {
         fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
     }},
};

TEST_F(MainFrameTest, ARefusedBitmapIsReadAndReportedAgainOnlyOnceItChanged) {
    addImages({"b_mono1.bmp"});
    addFile("bad.bmp", "BM not a bitmap");
    start();
    const std::string report = "while attempting to read file '";
    testing::internal::CaptureStdout();
    // Six triggers. The two files take turns and the bad bitmap ends its cycle, which leaves three
    // results; it is met three times but reported once.
    ticks(24);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(3u, home().results.size()) << "the good bitmap, every other trigger";
    EXPECT_EQ(1u, countOf(console, report)) << console;

    const fs::path bad = "InspLog/bad.bmp";
    for (const RefusedFileChange& change : kRefusedFileChanges) {
        change.apply(bad);
        testing::internal::CaptureStdout();
        ticks(24);
        console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(1u, countOf(console, report)) << change.what << "\n" << console;
    }
    fs::copy_file(kCameraImages + "/a_gray8.bmp", bad, fs::copy_options::overwrite_existing);
    home().results.clear();
    // Two triggers take both files. Which comes first depends on where the cycles before stopped,
    // so the mended picture may be either result.
    ticks(8);
    ASSERT_EQ(2u, home().results.size()) << "the bitmap mended is read";
    const std::string mended = kCameraImages + "/a_gray8.full.pgm";
    EXPECT_TRUE(compareWithPgm(home().results[0], mended).empty() ||
                compareWithPgm(home().results[1], mended).empty());
}

// A bitmap its user may not read fails the same way on every trigger: it
// is reported once, as a damaged one is; checked as a user without
// privileges.
TEST_F(MainFrameTest, AnUnreadableBitmapIsReportedOnce) {
    addImages({"b_mono1.bmp"});
    addFile("locked.bmp", "BM kept from its reader");
    // Without any permission bits an ordinary user cannot open the file, but root still can. Hence
    // the files the run needs are handed to the plain user and the rest is done under that
    // account.
    ASSERT_EQ(0, chmod("InspLog/locked.bmp", 0));
    for (const fs::path& path : {fs::current_path(), fs::current_path() / "InspLog",
                                 fs::current_path() / "InspLog" / "b_mono1.bmp"})
        ASSERT_TRUE(PlainUserOwns(path.string()));
    // The body gives its verdict as a return value and prints the numbers, so that a failure can
    // be understood from the output.
    EXPECT_TRUE(RunAsPlainUser([this] {
        start();
        testing::internal::CaptureStdout();
        ticks(24);
        const std::string console = testing::internal::GetCapturedStdout();
        // Counts the file name and not a certain message, so any second mention of the file would
        // show.
        const size_t reports = countOf(console, "locked.bmp");
        std::printf("%zu reports of the locked bitmap, %zu results\n", reports,
                    home().results.size());
        return reports == 1 && home().results.size() == 3;
    }));
}

TEST_F(MainFrameTest, ARefusedLogIsReadAndReportedAgainOnlyOnceItChanged) {
    addImages({"b_mono1.bmp"});
    addFile("damaged.log", std::string(200, 'x'));
    start();
    const std::string report = "damaged.log skipped: not a usable inspection log";
    testing::internal::CaptureStdout();
    ticks(24);
    std::string console = testing::internal::GetCapturedStdout();
    // Six triggers give six results, where the bad bitmap allowed three: a refused log is skipped
    // and the same cycle goes on to the next file.
    EXPECT_EQ(6u, home().results.size()) << "the good bitmap on every trigger";
    EXPECT_EQ(1u, countOf(console, report)) << console;
    EXPECT_FALSE(home().overlay.noImageShown);

    for (const RefusedFileChange& change : kRefusedFileChanges) {
        change.apply("InspLog/damaged.log");
        testing::internal::CaptureStdout();
        ticks(24);
        console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(1u, countOf(console, report)) << change.what << "\n" << console;
    }
}

TEST(StartupAllocation, AMissingBufferEndsTheStartWithItsMessage) {
    {
        // While it lives, the guard has a new-handler installed that prints the message and exits
        // with 1. The child calls that handler directly, which avoids having to use up the memory.
        // The block ends the guard's life before the check that follows it.
        const StartupAllocationGuard guard;
        // The message goes to the standard output, which the child sends on
        // to the error output the death test reads.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                std::get_new_handler()();
            },
            testing::ExitedWithCode(1), "GUI::MainFrame:: Image Buffer Allocation Failed");
    }
    EXPECT_EQ(nullptr, std::get_new_handler()) << "the guard ends with the start-up";
}

// Each level halves the 752 by 480 sensor: 376 by 240 at level 1, 188 by 120 at level 2, and no
// level after that. A frame is usable when its window lies inside its level and the image has
// exactly the window's size, for example 99 - 10 + 1 = 90 columns for 10 to 99.
TEST(LogFrame, IsPlacedOnlyInsideTheBuffers) {
    struct Case {
        const char* what;
        int32_t level;
        VC::IntBox fov;
        int32_t width, height;
        bool usable;
    } cases[] = {
        {"full frame at level 0", 0, {0, 0, 751, 479}, 752, 480, true},
        {"half frame at level 1", 1, {0, 0, 375, 239}, 376, 240, true},
        {"a window at level 2", 2, {10, 10, 99, 59}, 90, 50, true},
        {"level 3 has no buffer", 3, {0, 0, 93, 59}, 94, 60, false},
        {"a negative level", -1, {0, 0, 751, 479}, 752, 480, false},
        {"past the sensor's right edge", 0, {100, 0, 852, 479}, 753, 480, false},
        {"past the half sensor's bottom", 1, {0, 0, 375, 240}, 376, 241, false},
        {"a negative corner", 0, {-1, 0, 750, 479}, 752, 480, false},
        {"an image of another size", 0, {0, 0, 751, 479}, 376, 240, false},
    };
    // One log serves all cases; each sets the level, the window and the image size, so nothing is
    // left from the case before.
    InspLogBuf log;
    for (const Case& c : cases) {
        log.inspection.CapLevel = c.level;
        log.inspection.FOV = c.fov;
        log.image.setSize(c.width, c.height);
        EXPECT_EQ(c.usable, IsLogFrameUsable(log)) << c.what;
    }
}

TEST_F(MainFrameTest, OneShotRunsOnTheSharedBufferUnlessBusy) {
    addImages({"a_gray8.bmp"});
    start();
    ticks(4);
    ASSERT_EQ(1u, home().results.size());
    // The selection is global; it is cleared so that no tool chosen elsewhere takes part in the
    // run.
    SelectedToolRef::Set(GetSelectedToolRef(), u"", -1, nullptr);

    frame().busy = true;
    // While busy is set the call returns without a result and without changing the current buffer.
    frame().runOneShot(false);
    EXPECT_EQ(1u, home().results.size()) << "a busy setup screen";
    EXPECT_EQ(&frame().GetRunBuffer(), frame().GetCurrentInspBuf());

    frame().busy = false;
    frame().runOneShot(false);
    ASSERT_EQ(2u, home().results.size());
    // The global function returns the shared buffer, whereas the frame's method of the same name
    // returns the buffer the frame works on at the moment. The two agree after a one-shot and
    // differ again after the next triggered cycle.
    InspBuf& shared = ::GetCurrentInspBuf();
    EXPECT_EQ(&shared, frame().GetCurrentInspBuf());
    EXPECT_TRUE(frame().resultShown);
    EXPECT_EQ(&shared, home().lastBuffer);
    EXPECT_EQ("", compareWithPgm(home().results[1], kCameraImages + "/a_gray8.full.pgm"))
        << "the shared buffer took the run buffer's image";

    ticks(4);
    EXPECT_FALSE(frame().resultShown) << "the next cycle clears it";
    EXPECT_EQ(&frame().GetRunBuffer(), frame().GetCurrentInspBuf());
}

TEST_F(MainFrameTest, TeachTrainsAMatchPatternAndRefusesOverlaysThatNameNoSortSlot) {
    addImages({"a_gray8.bmp"});
    start();
    Inspection* running = GetInspectionList().GetRunning();
    ASSERT_EQ(0, AddMatchTool(running));
    const Insp::Tool* match = running->findToolByType(Insp::kMatchTool);
    ASSERT_NE(nullptr, match);
    ASSERT_EQ(0, AddSortTool(running));
    const Insp::Tool* sort = running->findToolByType(Insp::kSortTool);
    ASSERT_NE(nullptr, sort);
    // One cycle has to run first, so that there is an image for the teach to learn from.
    ticks(4);

    SelectedToolRef::Set(GetSelectedToolRef(), match->name, -1, nullptr);
    // A set flag makes runTeach give up at once, so teachDone stays false. The test sets and
    // clears the flag itself, because runTeach has already cleared its own by the time it returns.
    frame().teachBusy = true;
    frame().runTeach(kOverlayMatchRegion);
    EXPECT_FALSE(frame().teachDone) << "a teach is running";
    frame().teachBusy = false;
    frame().runTeach(kOverlayMatchRegion);
    EXPECT_TRUE(frame().teachDone);
    EXPECT_TRUE(frame().taughtPattern);
    EXPECT_FALSE(frame().teachBusy) << "over when the teach is";
    EXPECT_EQ(&::GetCurrentInspBuf(), frame().GetCurrentInspBuf());
    // Starts without any pattern, so that isUsable can be true only through what
    // MatchToolGetPattern fills in.
    VC::FeatureFindTarget stored(nullptr, 0, 0);
    ASSERT_EQ(0, MatchToolGetPattern(stored, match->name, nullptr));
    EXPECT_TRUE(stored.isUsable()) << "the trained pattern is stored";

    SelectedToolRef::Set(GetSelectedToolRef(), sort->name, -1, nullptr);
    // The values next to both ends of the Sort overlay range, and a negative one. With the Sort
    // tool selected each must be refused with a message instead of being turned into a slot
    // number.
    for (int32_t index : {kOverlaySortRegion - 1, kOverlayLastSortPattern + 1, -7}) {
        testing::internal::CaptureStdout();
        frame().runTeach(index);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(frame().teachDone) << index;
        EXPECT_NE(std::string::npos, console.find("names no Sort pattern")) << console;
    }
    EXPECT_TRUE(frame().taughtPattern) << "only the end of region editing drops the pattern";
    // Cleared by hand, since this test does not go through the end of region editing.
    frame().taughtPattern = false;
}

TEST_F(MainFrameTest, LeavingALogViewThatWasNeverEnteredGoesBackToTheLiveView) {
    addImages({"a_gray8.bmp"});
    start();
    ticks(4);
    // Entering the log view switches the frame to the shared buffer, and leaving it switches back
    // to the run buffer.
    frame().SetLogViewMode(true);
    EXPECT_EQ(&::GetCurrentInspBuf(), frame().GetCurrentInspBuf());
    frame().SetLogViewMode(false);
    EXPECT_EQ(&frame().GetRunBuffer(), frame().GetCurrentInspBuf());

    testing::internal::CaptureStdout();
    // Leaving a second time has no matching entry. It is reported on the console, yet the frame
    // still ends up on its run buffer and shows a result.
    frame().SetLogViewMode(false);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, console.find("Software Error")) << console;
    EXPECT_EQ(&frame().GetRunBuffer(), frame().GetCurrentInspBuf());
    ticks(4);
    // One result from the first cycle, one from each of the two returns, and one from the last
    // cycle.
    EXPECT_EQ(4u, home().results.size()) << "both returns and the next cycle show results";
}

TEST_F(MainFrameTest, RedrawingTheFrameKeepsAnOpenListOnTop) {
    addImages({"a_gray8.bmp"});
    start();
    auto* box = new PegComboBox(PegRect(20, 20, 119, 119), 6);
    frame().Add(box);
    for (uint16_t id : {31, 32, 33})
        box->AddItem(new PegPrompt(PegRect(0, 0, 49, 19), u"entry", id));
    box->Open();
    ASSERT_TRUE(box->IsOpen());
    // The open list's rectangle is in screen coordinates, so its pixels can be read straight from
    // the screen before and after the redraw.
    const PegRect list = box->List()->Rect();
    PegScreen& screen = *frame().Screen();
    std::vector<COLORVAL> shown;
    for (int32_t y = list.top; y <= list.bottom; ++y)
        for (int32_t x = list.left; x <= list.right; ++x)
            shown.push_back(screen.GetPixel(x, y));

    frame().Redraw();
    std::vector<COLORVAL> after;
    for (int32_t y = list.top; y <= list.bottom; ++y)
        for (int32_t x = list.left; x <= list.right; ++x)
            after.push_back(screen.GetPixel(x, y));
    EXPECT_EQ(shown, after) << "the list is painted again over the frame";
    // Closed so that no open list is left when TearDown ends the shell.
    box->Close();
}

TEST_F(MainFrameTest, ALoggedFrameShownStopsTheCycle) {
    addImages({"a_gray8.bmp"});
    start();
    home().logView = true;
    // Two full periods pass without a result; once the view is left, a single period gives one.
    ticks(8);
    EXPECT_TRUE(home().results.empty());
    home().logView = false;
    ticks(4);
    EXPECT_EQ(1u, home().results.size());
}

// Only the exact text "DL" stores language 0. Lower case or further text leaves the stored
// language in use, and a stored 11 is shown as language 0 but stays stored as 11.
TEST_F(MainFrameTest, TheCommandLineDLStoresEnglish) {
    struct Case {
        const char* commandLine;
        int32_t stored;
        int32_t language, storedAfter;
    } cases[] = {
        {"DL", 3, 0, 0},
        {"dl", 3, 3, 3},
        {"DL x", 4, 4, 4},
        {"", 11, 0, 11},
    };
    for (const Case& c : cases) {
        GetDeviceSettings().LanguageIndex = c.stored;
        start(c.commandLine);
        EXPECT_EQ(c.language, GetUiLanguage()) << c.commandLine;
        EXPECT_EQ(c.storedAfter, GetDeviceSettings().LanguageIndex) << c.commandLine;
        EndShell();
        started = false;
        // The shell saves its settings when it ends. That file would otherwise be loaded by the
        // next case and hide the language set for it.
        fs::remove("CONFIG.CFG");
    }
    // Language and settings are global and are put back for the tests that follow.
    SetUiLanguage(0);
    GetDeviceSettings().LanguageIndex = 0;
}

// The limit depends on the size and on the resolution of the image: 1920 by 1080 allows 3 for a
// full-resolution image and 4 for another. A full image is set to zoom 2 where the limit allows it
// and to 0 otherwise, as at 639 by 479 with a limit of 1.
TEST_F(MainFrameTest, AResizeRelaysTheScreensAndLimitsTheZoom) {
    struct Case {
        int32_t width, height;
        bool full;
        int32_t maxZoom;
    } cases[] = {{1280, 720, true, 3}, {639, 479, true, 1}, {1920, 1080, true, 3},
                 {400, 300, true, 1}, {1920, 1080, false, 4}, {1280, 720, false, 3}};
    start();
    for (const Case& c : cases) {
        HostEvent resize;
        resize.kind = HostEventKind::Resize;
        resize.width = c.width;
        resize.height = c.height;
        // Zoom and label are reset for each case, so that a value left by the case before cannot
        // satisfy the checks.
        home().view.zoom = 0;
        home().view.full = c.full;
        home().zoomLabel = 0;
        EmulatorWindowProc(resize);
        // The new layout arrives by way of the message queue, so it is in place only after the
        // pump.
        pump();
        EXPECT_EQ(c.maxZoom, frame().MaxZoom()) << c.width << " x " << c.height;
        ASSERT_FALSE(home().relayouts.empty());
        // The expected rectangle comes from the presentation manager and not from the case, so it
        // holds whatever screen size the resize led to.
        const PegRect screen = PegThing::Presentation()->Rect();
        EXPECT_EQ(PegRect(0, 0, screen.Width() - 1, screen.Height() - 1), home().relayouts.back());
        EXPECT_EQ(frame().Rect(), home().relayouts.back());
        // Only a full-resolution image is zoomed in, and the label follows the zoom.
        const int32_t zoom = c.full && c.maxZoom >= 2 ? 2 : 0;
        EXPECT_EQ(zoom, home().view.zoom) << c.width << " x " << c.height;
        EXPECT_EQ(zoom, home().zoomLabel) << c.width << " x " << c.height;
    }
    EXPECT_EQ(MaxZoomFactor(1280, 720), 3);
    EXPECT_EQ(MaxZoomFactor(639, 479), 1);
}

TEST_F(MainFrameTest, AConfigurationThatCannotBeUsedIsReportedWithTheFolder) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* text;
    } cases[] = {
        // Bytes of no configuration are a damaged file, not one of another
        // kind.
        {"not a configuration file", std::string(4000, 'x'),
         "Config file was found to be corrupted or not supported. Replace Config.cfg on the "
         "path below and try again."},
        {"none", "", nullptr},
    };
    for (const Case& c : cases) {
        // Each round ends the shell, which saves a configuration. Without the removal the case
        // "none" would start from that file and not from an empty folder.
        fs::remove("CONFIG.CFG");
        if (!c.bytes.empty())
            std::ofstream("CONFIG.CFG", std::ios::binary) << c.bytes;
        ASSERT_TRUE(StartShell(host, "", CreateMainFrame));
        started = true;
        R8ModalMessageBox& holder = *home().messageBox;
        // A null text stands for a start without an error: the box exists but has no parent, which
        // means it is not shown.
        if (c.text == nullptr) {
            EXPECT_EQ(nullptr, holder.Parent()) << c.what;
        } else {
            ASSERT_NE(nullptr, holder.Parent()) << c.what;
            EXPECT_EQ(u"Error", holder.Box()->TitleBox()->Text()) << c.what;
            const std::string text = PathBytesOf(holder.Box()->TextBox()->Text());
            // Position 0 means that the text begins with the message; the folder's path may follow
            // it.
            EXPECT_EQ(0u, text.find(c.text)) << text;
            EXPECT_NE(std::string::npos,
                      text.find("\n\n[File Path]:\n" + fs::current_path().string()))
                << text;
        }
        EndShell();
        started = false;
    }
}

// A configuration the program cannot use: the start-up box is drawn over the
// home screen and answers a press on OK, the program runs on its own model's
// defaults, and the file it saves keeps the damaged one aside and is one its
// next start accepts.
TEST_F(MainFrameTest, AnUnusableConfigurationIsReportedByADrawnBoxAndReplacedAtExit) {
    addImages({"a_gray8.bmp"});
    // The model is set before the write because the file records it, and this file is the source
    // from which the scripts make the refused forms.
    ASSERT_TRUE(SetDeviceModel(int32_t(kBasicBoardCode)));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const std::string drive = fs::current_path().string();
    // Works from CONFIG.CFG and leaves one file for each refused form in the working folder; the
    // loop below copies them into place one at a time.
    ASSERT_EQ("ok\n", RunPython("damage", std::string(kCrc16Prelude) + kConfigDamageKindsScript,
                                drive + "/CONFIG.CFG " + drive));
    ASSERT_EQ("ok\n", RunPython("build", std::string(kCrc16Prelude) + kConfigBuildScript,
                                drive + "/garbage " + "0x52380017 3 0x81113001 DevConf.xml=" +
                                    drive + "/garbage.xml"));
    // Writes a valid file under the other edition and switches back at once. The file is moved
    // away under its own name, to be refused later by the first edition.
    SetEdition(Edition::Tolv);
    ASSERT_TRUE(WriteSystemConfigFile(true));
    SetEdition(Edition::Marq);
    fs::rename("CONFIG.CFG", "other_edition");
    const char* notCompatible =
        "Selected Configuration is not compatible with this version of emulator. ";
    const char* corrupted = "Config file was found to be corrupted or not supported. Replace "
                            "Config.cfg on the path below and try again.";
    std::vector<std::pair<std::string, const char*>> cases;
    // Only a file of another edition or model is "not compatible"; one cut
    // short, changed or of random bytes is damaged.
    for (const char* form : kRefusedConfigForms)
        cases.emplace_back(form, std::string(form) == "unknown_model" ? notCompatible : corrupted);
    cases.emplace_back("other_edition", notCompatible);
    cases.emplace_back("garbage", corrupted);
    // A model of the general-inspection line is not supported here.
    cases.emplace_back("other_line", corrupted);
    // The model that each start must fall back to, built separately from the global one, which the
    // loop sets to something else.
    DeviceModelInfo own;
    ASSERT_TRUE(own.SetFromBoardCode(int32_t(kBasicBoardCode)));
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file);
        // Read before the start, since the exit replaces CONFIG.CFG and the backup is then
        // compared with these bytes.
        const std::string damaged = readFile(file.c_str());
        fs::copy_file(file, "CONFIG.CFG", fs::copy_options::overwrite_existing);
        // Removed so that a backup found afterwards was made in this round.
        fs::remove("CONFIG.CFG.bak");
        // What an earlier start left must not show through.
        ASSERT_TRUE(SetDeviceModel(int32_t(kMaxoModelId)));
        GetInspectionList().Clear();
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Before", 0, 0));
        // Emptied so that the picture examined below was drawn after this start.
        host.presents.clear();

        ASSERT_TRUE(StartShell(host, "", CreateMainFrame));
        started = true;
        // The box is drawn while the queued messages are handled, so nothing can be looked up on
        // the screen before this.
        pump();
        R8ModalMessageBox& holder = *home().messageBox;
        ASSERT_EQ(&frame(), holder.Parent());
        ASSERT_TRUE(holder.Box()->IsVisible());
        EXPECT_EQ(0u, PathBytesOf(holder.Box()->TextBox()->Text()).find(text));
        // Drawn: the title line (inset 3 in the box, 25 and 20 in the screen)
        // shows the title colour where no letter stands.
        ASSERT_FALSE(host.presents.empty());
        const FakeHost::Presented& shown = host.presents.back();
        ASSERT_GE(shown.width * shown.height, 400 * 300);
        EXPECT_EQ(0x6BC9, shown.frame[size_t(48 * shown.width + 360)]);

        // Another box's answer reaching the frame leaves this one up.
        frame().Message(PegMessage(kMsgBoxResult, uint16_t(kResultOk)));
        EXPECT_EQ(&frame(), holder.Parent());
        // The press goes to the middle of the button as host events, down and then up, and so
        // takes the whole path from the window procedure to the box.
        const PegRect ok = holder.Box()->Button(kBoxCentreButtonId)->Rect();
        for (HostEventKind kind : {HostEventKind::ButtonDown, HostEventKind::ButtonUp}) {
            HostEvent press;
            press.kind = kind;
            press.x = (ok.left + ok.right) / 2;
            press.y = (ok.top + ok.bottom) / 2;
            EmulatorWindowProc(press);
        }
        pump();
        EXPECT_EQ(nullptr, holder.Parent()) << "OK closes the box";

        EXPECT_EQ(own.GetCode(), GetModelCode());
        char16_t name[kSensorNameUnits];
        ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
        EXPECT_EQ(u"", std::u16string(name)) << "the settings are the defaults";
        ASSERT_EQ(1, GetInspectionList().Count());
        EXPECT_EQ(u"Marq Inspection", std::u16string(GetInspectionList().GetRunning()->InspName));
        // Starting may already have shown results, so the check is for an increase and not for a
        // fixed number.
        const size_t before = home().results.size();
        ticks(3);
        EXPECT_LT(before, home().results.size()) << "frames run";
        EndShell();
        started = false;

        EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak")) << "kept aside";
        // Loads the file that EndShell wrote. This proves that the defaults were saved in a form
        // the next start accepts, so the same error does not come back.
        EXPECT_EQ(kConfigLoaded, LoadSystemConfig()) << "the saved file is accepted";
        EXPECT_EQ(1, GetInspectionList().Count());
    }
}

// A save that fails, as the screens save (the platform hook), shows the box
// that says why after the input is handled; the change stays and the next
// save writes it.
TEST_F(MainFrameTest, AFailedSaveShowsWhyAndTheNextSaveWritesTheChange) {
    addImages({"a_gray8.bmp"});
    start();
    ASSERT_EQ(&frame(), GetMainFrame());
    pump();
    R8ModalMessageBox& holder = *home().messageBox;
    ASSERT_EQ(nullptr, holder.Parent());
    // The bytes on disk before the failing save, to show later that it left them alone.
    const std::string stored = readFile("CONFIG.CFG");
    static HostFileCalls full;
    // Begins as a copy of the system's calls, so that all but write still work. The object is
    // static because the host is given a pointer to it.
    full = HostSystemFileCalls();
    // Fails as a full disk does: -1 with ENOSPC, which the box later turns into its second
    // sentence.
    full.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
    HostSetFileCalls(&full);
    EXPECT_FALSE(SaveSystemConfig());
    // Null brings the system's own calls back, so the later save can succeed.
    HostSetFileCalls(nullptr);
    EXPECT_FALSE(frame().HasConfigError()) << "the first save, at the first start, did not fail";
    EXPECT_EQ(nullptr, holder.Parent()) << "shown once the input is handled";
    host.presents.clear();
    // The failed save only leaves a request behind. The box gets its parent, and so appears, when
    // the queue is handled.
    pump();
    ASSERT_EQ(&frame(), holder.Parent());
    EXPECT_EQ(u"Error", holder.Box()->TitleBox()->Text());
    const std::string text = PathBytesOf(holder.Box()->TextBox()->Text());
    EXPECT_EQ(0u, text.find("The configuration could not be saved.")) << text;
    EXPECT_NE(std::string::npos, text.find("\n\nThe disk is full.\n\n[File Path]:\n" +
                                           fs::current_path().string()))
        << text;
    // A save that fails must not damage the file that is there.
    EXPECT_EQ(stored, readFile("CONFIG.CFG"));
    EXPECT_TRUE(SaveSystemConfig()) << "tried again";
    EndShell();
    started = false;
    // Loads from disk after the shell has ended, so the name checked below comes from the saved
    // file.
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
    char16_t name[kSensorNameUnits];
    ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
    EXPECT_EQ(u"Changed", std::u16string(name));
}

// Something at the path that cannot be read: the start-up box calls it the
// configuration error and says that no change is saved until it is moved.
TEST_F(MainFrameTest, AConfigurationInTheWayIsToldAtStart) {
    // A directory of that name can neither be read as a configuration nor be replaced by one.
    ASSERT_EQ(0, mkdir("CONFIG.CFG", 0700));
    start();
    pump();
    R8ModalMessageBox& holder = *home().messageBox;
    ASSERT_EQ(&frame(), holder.Parent());
    const std::string text = PathBytesOf(holder.Box()->TextBox()->Text());
    EXPECT_EQ(0u, text.find("Config file was found to be corrupted or not supported.")) << text;
    // Follows the usual sentence of the damaged-file message and comes before the path, so a user
    // sees both the reason and the place.
    EXPECT_NE(std::string::npos,
              text.find(" Changes cannot be saved until CONFIG.CFG is moved away from the path "
                        "below.\n\n[File Path]:\n"))
        << text;
    EndShell();
    started = false;
    EXPECT_TRUE(fs::is_directory("CONFIG.CFG")) << "left as it was, also at exit";
    fs::remove("CONFIG.CFG");
}

// A first start whose model file names a model no table holds, or one of
// the general-inspection line: the error box says so, and the program runs
// on the model of its own name.
TEST_F(MainFrameTest, AnUnknownModelInTheModelFileIsReportedAndTheNameGivesTheModel) {
    for (const char* model : {"0x10105", "0x10003"}) {
        SCOPED_TRACE(model);
        // The model file counts at a first start, so no configuration may be left from the round
        // before.
        fs::remove("CONFIG.CFG");
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the shell starts.
        std::ofstream("Emulator.ini") << model;
        // A different model from the expected one, so the check below cannot pass by leaving
        // things as they were.
        ASSERT_TRUE(SetDeviceModel(int32_t(kMaxoModelId)));
        GetInspectionList().Clear();
        ASSERT_TRUE(StartShell(host, "", CreateMainFrame));
        started = true;
        ASSERT_EQ(&frame(), home().messageBox->Parent());
        EXPECT_EQ(0u, PathBytesOf(home().messageBox->Box()->TextBox()->Text())
                          .find("Config file was found to be corrupted or not supported."));
        DeviceModelInfo own;
        ASSERT_TRUE(own.SetFromBoardCode(int32_t(kBasicBoardCode)));
        EXPECT_EQ(own.GetCode(), GetModelCode());
        ASSERT_EQ(1, GetInspectionList().Count());
        EXPECT_EQ(u"Marq Inspection", std::u16string(GetInspectionList().GetRunning()->InspName));
        EndShell();
        started = false;
        EXPECT_EQ(kConfigLoaded, LoadSystemConfig()) << "the file saved at exit is accepted";
    }
}

// The No answer ends the program, so it is tried in a child process. Exit code 0 means that the
// program ended itself, 3 that no box with a callback was shown, and 4 that pressing No came back
// without ending it. The Yes answer is tried afterwards in the test's own process.
TEST_F(MainFrameTest, TheLegacyConversionAsksFirstAndNoEndsWithoutWriting) {
    ASSERT_EQ("ok\n",
              RunPython("legacy", std::string(kCrc16Prelude) + kLegacyConfigScript, "CONFIG.CFG"));
    const std::string legacy = readFile("CONFIG.CFG");
    ASSERT_FALSE(legacy.empty());
    // The right button of a Yes/No box answers No.
    EXPECT_EXIT(
        {
            start();
            R8MessageBox* box = home().messageBox->Box();
            if (home().messageBox->Parent() == nullptr || box->GetCallback() == nullptr)
                std::_Exit(3);
            box->OnButton(6);
            std::_Exit(4);
        },
        testing::ExitedWithCode(0), "");
    // The child worked in the same folder, so anything it had written would show up here.
    EXPECT_EQ(legacy, readFile("CONFIG.CFG")) << "No leaves the file as it was";

    // The shell was started in the child alone, so this is the first start in this process and it
    // meets the same legacy file.
    start();
    ASSERT_NE(nullptr, home().messageBox->Parent()) << "the warning is shown";
    // Button 4 answers Yes, as button 6 answered No above.
    home().messageBox->Box()->OnButton(4);
    EXPECT_EQ(nullptr, home().messageBox->Parent()) << "Yes closes the box";
    EndShell();
    started = false;
    // The conversion reaches the disk by the time the shell has ended, so the bytes must differ
    // from the legacy ones.
    EXPECT_NE(legacy, readFile("CONFIG.CFG")) << "the converted configuration is saved";
}

TEST_F(MainFrameTest, TheInspectionLogViewHoldsTheTriggerUntilItIsLeft) {
    addImages({"a_gray8.bmp", "b_mono1.bmp"});
    start("", 200);
    // Opening the view sets the period to 0, which stops the timer cycle; leaving it brings back
    // the 4 ticks that the 200 ms call for.
    InspLogViewOpen();
    EXPECT_EQ(0, frame().TriggerPeriod());
    testing::internal::CaptureStdout();
    ticks(12);
    EXPECT_TRUE(home().results.empty()) << "no cycle while the logs are viewed";
    InspLogViewExit();
    EXPECT_EQ(4, frame().TriggerPeriod());
    // One full period after leaving gives exactly one result, so the twelve ticks before left no
    // cycles to be caught up on.
    ticks(4);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, home().results.size());
}

} // namespace
