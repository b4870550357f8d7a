/*
 * Covers the loading of inspection logs by four routes: one file by path, a walk over a folder
 * that mixes bitmaps with logs, a list asked by index, and the viewer's slots with the message
 * that names skipped logs. The fixture makes a private folder per test and points the global image
 * folder and log folder paths at it. Tests copy prepared files there under names that settle the
 * listing order, load them, and compare texts, tool counts and pixels with known values. Several
 * tests load into a buffer or slot that is already filled, because what an earlier log left behind
 * must not show in the next.
 */
#include "datastore/files/InspLogFile.h"

#include "datastore/files/ImageFolder.h"
#include "platform/host/HostFiles.h"
#include "support/StoredInspections.h"
#include "vision/images/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Written by tests/fixtures/make_insp_log_fixtures.py while the tests build.
const std::string kFixtures = std::string(QUELO_FIXTURE_DIR) + "/insp_logs/";

// Text 574 as the log viewer's message box shows it.
const std::u16string kSkippedHeading =
    u"InspLog files with unsupported file version have been detected. They will not be added "
    u"into Inspection Log viewer. Update sensor emulator and try again.\r\n\r\nThe following is "
    u"a list of skipped files:\n";

// Widens each byte to one UTF-16 unit without decoding, so it is right for ASCII text only.
std::u16string units(const std::string& bytes) {
    return std::u16string(bytes.begin(), bytes.end());
}

// A file that cannot be opened gives an empty vector, so a missing reference image shows up as a
// pixel mismatch.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Takes the rows as packed, one byte per pixel with no padding: row y starts at y * width, so a 40
// by 30 image gives 1200 values.
std::vector<uint8_t> pixels(const VC::GrayImage& image) {
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < image.height; ++y)
        rows.insert(rows.end(), image.pixels + y * image.width,
                    image.pixels + (y + 1) * image.width);
    return rows;
}

// Follows the chain from firstTool through next; an inspection without tools counts 0.
int32_t toolCount(const Inspection& inspection) {
    int32_t count = 0;
    for (const Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next)
        ++count;
    return count;
}

// Captures and drops what the loader prints, to keep it out of the test's output. GoogleTest
// allows one stdout capture at a time, so a caller must not hold one here. An empty name passes
// the fixture folder itself.
int32_t loadFixture(const std::string& name, InspLogBuf& log, bool anyVersion = false) {
    testing::internal::CaptureStdout();
    const int32_t result = LoadInspLogFile(units(kFixtures + name).c_str(), log, anyVersion, false);
    testing::internal::GetCapturedStdout();
    return result;
}

class InspLogFileTest : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        emptyInspectionList();
        folder = HostMakePrivateFolder("quelo-insplog-");
        ASSERT_FALSE(folder.empty());
        // Both global paths get the same folder, so one set of copied files serves the image walk
        // as well as the log list and the viewer.
        ASSERT_TRUE(PathUnits(folder, GetImageFolderPath(), kImageFolderPathUnits));
        ASSERT_TRUE(PathUnits(folder, GetInspLogFolderName(), kImageFolderPathUnits));
    }
    void TearDown() override {
        EXPECT_TRUE(HostRemoveFolder(folder));
        GetInspectionList().Clear();
    }

    // copy_file without options throws when the target exists, so a name must be free: a test that
    // swaps a log for another removes the old file first.
    void addFixture(const std::string& fixture, const std::string& name) {
        ASSERT_TRUE(std::filesystem::copy_file(kFixtures + fixture, folder + "/" + name));
    }

    // Loads the folder's logs into `slots`; the message box text.
    std::u16string loadEntries(std::vector<std::unique_ptr<InspLogEntry>>& slots, int32_t& count) {
        // One unit more than the longest message, for the terminator. The return value is built by
        // reading up to that terminator, so the loader has to write one even when no log was
        // skipped.
        char16_t message[kInspLogMessageUnits + 1];
        testing::internal::CaptureStdout();
        count = LoadInspLogEntries(slots.data(), static_cast<int32_t>(slots.size()), message,
                                   kInspLogMessageUnits + 1);
        testing::internal::GetCapturedStdout();
        return message;
    }

    std::string folder;
};

TEST_F(InspLogFileTest, RefusesDamagedAndUnsupportedLogsWithTheirCodes) {
    // Two files appear twice with a different anyVersion, which shows that the flag alone lifts
    // the version check. An unknown kind and a file shorter than its header stay unusable with the
    // flag set.
    struct Case {
        const char* file;
        bool anyVersion;
        int32_t result;
        const char* shows;
    } cases[] = {
        {"kind18_v2.log", false, kInspLogLoaded, "current kind and version"},
        {"kind13_v1.log", false, kInspLogLoaded, "the other current kind"},
        {"first_version.log", false, kInspLogUnusable, "kind 0x0005 is an unsupported version"},
        {"first_version.log", true, kInspLogLoaded, "any version accepted"},
        {"newer_version.log", false, kInspLogUnusable, "log format version 3"},
        {"newer_version.log", true, kInspLogLoaded, "any version accepted"},
        {"unknown_kind.log", true, kInspLogUnusable, "header refused"},
        {"past_end.log", false, kInspLogUnusable, "a length one byte past the end"},
        {"wrapping.log", false, kInspLogUnusable, "lengths that wrap in 32 bits"},
        {"short.log", true, kInspLogUnusable, "shorter than its header"},
        {"bad_image.log", false, kInspLogUnusable, "image that does not load"},
        {"missing.log", false, kInspLogUnreadable, "no such file"},
        {"", false, kInspLogUnreadable, "a folder"},
    };
    for (const Case& c : cases) {
        // A new buffer for each case, so none can lean on what an earlier one loaded.
        InspLogBuf log;
        EXPECT_EQ(loadFixture(c.file, log, c.anyVersion), c.result) << c.file << ": " << c.shows;
    }
    // A null path has the same code as a missing file: unreadable, not unusable.
    InspLogBuf log;
    EXPECT_EQ(LoadInspLogFile(nullptr, log, true, false), kInspLogUnreadable);
}

TEST_F(InspLogFileTest, LoadsTheLoggedInspectionSettingsAndImage) {
    struct Case {
        const char* file;
        const char* gray; // ImageMagick's reading of the logged bitmap
        int32_t width, height;
    } cases[] = {
        {"kind18_v2.log", "full.gray", 752, 480},
        {"kind13_v1.log", "small.gray", 40, 30},
    };
    for (const Case& c : cases) {
        InspLogBuf log;
        ASSERT_EQ(loadFixture(c.file, log), kInspLogLoaded) << c.file;
        // The names and the tool count are the same in both logs although their kinds differ; the
        // table holds just what differs, the bitmap and its size.
        EXPECT_EQ(std::u16string(log.inspection.InspName), u"Marq") << c.file;
        EXPECT_EQ(toolCount(log.inspection), 2) << c.file;
        // The euro sign, 0x20AC, does not fit in one byte, so a loader that cut units down to
        // bytes would fail here.
        EXPECT_EQ(std::u16string(log.settings.SensorName), u"Caf\u00e9 \u20ac") << c.file;
        ASSERT_EQ(log.image.width, c.width) << c.file;
        ASSERT_EQ(log.image.height, c.height) << c.file;
        EXPECT_EQ(pixels(log.image), readAll(kFixtures + c.gray)) << c.file;
    }
}

TEST_F(InspLogFileTest, DocumentThatDoesNotParseLeavesTheInspectionCleared) {
    InspLogBuf log;
    // The good log goes first into the same buffer: its two tools and its name are what the second
    // load has to clear. The result is still kInspLogLoaded, as the settings and the image are
    // read without the inspection document.
    ASSERT_EQ(loadFixture("kind18_v2.log", log), kInspLogLoaded);
    ASSERT_EQ(toolCount(log.inspection), 2);
    EXPECT_EQ(loadFixture("bad_document.log", log), kInspLogLoaded);
    EXPECT_EQ(toolCount(log.inspection), 0);
    EXPECT_EQ(std::u16string(log.inspection.InspName), u"");
    EXPECT_EQ(std::u16string(log.settings.SensorName), u"Caf\u00e9 \u20ac");
    EXPECT_EQ(pixels(log.image), readAll(kFixtures + "small.gray"));
}

TEST_F(InspLogFileTest, CameraWalkTakesBitmapsThenLogsAndSkipsUnusableLogs) {
    addFixture("small.bmp", "a.bmp");
    addFixture("full.bmp", "B.BMP");
    addFixture("kind18_v2.log", "c.log");
    addFixture("bad_image.log", "d.LOG");
    addFixture("kind13_v1.log", "e.log");
    struct Step {
        std::string name;
        bool log;
        int32_t result;
    };
    // The order ignores case: by byte value B.BMP would come before a.bmp. The unusable d.LOG
    // takes its turn without ending the walk, and the sixth step starts again at the first file.
    const std::vector<Step> want = {
        {"a.bmp", false, VC::kBmpOk},    {"B.BMP", false, VC::kBmpOk},
        {"c.log", true, kInspLogLoaded}, {"d.LOG", true, kInspLogUnusable},
        {"e.log", true, kInspLogLoaded}, {"a.bmp", false, VC::kBmpOk},
    };
    ImageFolderList list;
    InspLogBuf log;
    for (const Step& step : want) {
        char16_t path[kImageFolderPathUnits];
        ASSERT_TRUE(list.Next(path, kImageFolderPathUnits));
        EXPECT_EQ(PathBytes(path), folder + "/" + step.name);
        // Asserted, because step.log picks the loader and with it which set of result codes
        // applies.
        ASSERT_EQ(IsInspLogFileName(path), step.log) << step.name;
        testing::internal::CaptureStdout();
        const int32_t result =
            step.log ? LoadInspLogFile(path, log, false, false)
                     : VC::readImageFromFile(log.image, path, nullptr, VC::kImageKindUnknown);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, step.result) << step.name;
    }
}

TEST_F(InspLogFileTest, LogListCountsAgainAndLoadsByIndex) {
    addFixture("kind13_v1.log", "a.log");
    addFixture("small.bmp", "b.bmp");
    InspLogList list;
    // Built while the folder holds a single log. C.LOG comes afterwards, so a Count of 2 shows
    // that the folder is read again; b.bmp is not counted.
    list.Build();
    addFixture("first_version.log", "C.LOG");
    EXPECT_EQ(list.Count(), 2);
    InspLogBuf log;
    testing::internal::CaptureStdout();
    // Index 0 is a.log and index 1 the unsupported C.LOG. Index 2, one past the end, and -1 give
    // kInspLogUnreadable.
    const int32_t results[] = {list.Entry(0, log), list.Entry(1, log), list.Entry(2, log),
                               list.Entry(-1, log)};
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(results[0], kInspLogLoaded);
    EXPECT_EQ(results[1], kInspLogUnusable);
    EXPECT_EQ(results[2], kInspLogUnreadable);
    EXPECT_EQ(results[3], kInspLogUnreadable);
}

TEST_F(InspLogFileTest, ViewerLoadsUsableLogsInOrderAndNamesTheSkipped) {
    addFixture("kind13_v1.log", "a.log");
    addFixture("first_version.log", "b.log");
    addFixture("kind18_v2.log", "C.LOG");
    addFixture("wrapping.log", "d.log");
    addFixture("small.bmp", "e.bmp");
    std::vector<std::unique_ptr<InspLogEntry>> slots(100);
    int32_t count = 0;
    // The bitmap is neither loaded nor named. Skipped logs take no slot, so a.log and C.LOG land
    // in slots 0 and 1 and slot 2 stays null.
    EXPECT_EQ(loadEntries(slots, count), kSkippedHeading + u"b.log\nd.log\n");
    ASSERT_EQ(count, 2);
    EXPECT_EQ(slots[0]->image.width, 40);
    EXPECT_EQ(slots[1]->image.width, 752);
    EXPECT_EQ(slots[2], nullptr);
    // Each entry holds an image of its own.
    EXPECT_NE(slots[0]->image.pixels, slots[1]->image.pixels);
}

TEST_F(InspLogFileTest, ViewerStopsAtTheMaximumWithoutMessage) {
    for (const char* name : {"a.log", "b.log", "c.log"})
        addFixture("kind13_v1.log", name);
    addFixture("short.log", "d.log");
    // Two slots for three good logs: they are full after b.log, so the unusable d.log goes
    // unreported and the message lacks even its heading.
    std::vector<std::unique_ptr<InspLogEntry>> slots(2);
    int32_t count = 0;
    EXPECT_EQ(loadEntries(slots, count), u"");
    EXPECT_EQ(count, 2);
}

TEST_F(InspLogFileTest, MoreThanFiveSkippedListsFiveThenDots) {
    for (char c = '1'; c <= '8'; ++c)
        addFixture("first_version.log", std::string("skip") + c + ".log");
    addFixture("kind13_v1.log", "zz.log");
    // The limit of five holds for the message, not for the load: zz.log comes after eight skipped
    // logs and still gets its slot.
    std::vector<std::unique_ptr<InspLogEntry>> slots(100);
    int32_t count = 0;
    EXPECT_EQ(loadEntries(slots, count),
              kSkippedHeading + u"skip1.log\nskip2.log\nskip3.log\nskip4.log\nskip5.log\n\n...");
    EXPECT_EQ(count, 1);
}

TEST_F(InspLogFileTest, LongSkippedNamesAreCutToFitTheMessageBox) {
    std::vector<std::string> names;
    // Each name has 244 characters, so five uncut lines would take 1220 units before their line
    // ends. The sixth file brings on the closing dots.
    for (char c = 'a'; c <= 'f'; ++c)
        names.push_back(std::string(240, c) + ".log");
    for (const std::string& name : names)
        addFixture("short.log", name);
    std::vector<std::unique_ptr<InspLogEntry>> slots(100);
    int32_t count = 0;
    const std::u16string message = loadEntries(slots, count);
    EXPECT_EQ(count, 0);
    EXPECT_LE(message.size(), size_t{kInspLogMessageUnits});
    ASSERT_EQ(message.substr(0, kSkippedHeading.size()), kSkippedHeading);
    // The heading has been matched by now, so the message is longer than four units and the
    // subtraction cannot wrap.
    ASSERT_EQ(message.substr(message.size() - 4), u"\n...");
    // Five lines, each the start of a skipped name in listing order.
    std::u16string rest = message.substr(kSkippedHeading.size());
    for (size_t i = 0; i < 5; ++i) {
        const size_t end = rest.find(u'\n');
        ASSERT_NE(end, std::u16string::npos);
        // Cut names must stay recognisable: over 100 units are left of each. Every name uses a
        // letter of its own, so a wrong order would fail the comparison that follows.
        EXPECT_GT(end, 100u);
        EXPECT_EQ(rest.substr(0, end), units(names[i].substr(0, end)));
        rest = rest.substr(end + 1);
    }
    EXPECT_EQ(rest, u"\n...");
}

TEST_F(InspLogFileTest, EntriesLeftInTheSlotsAreLoadedOverAsNewOnes) {
    // Full images, two tools and run figures in every slot first.
    for (const char* name : {"a.log", "b.log", "c.log"})
        addFixture("kind18_v2.log", name);
    // Three slots get an entry in the first load; the fourth stays null to the end.
    std::vector<std::unique_ptr<InspLogEntry>> slots(4);
    int32_t count = 0;
    loadEntries(slots, count);
    ASSERT_EQ(count, 3);
    // Remembers which object sat in each slot, to show later that the entries were filled in
    // place. The slots go on owning them.
    std::vector<InspLogEntry*> left;
    for (int32_t i = 0; i < 3; ++i) {
        // Marks set by hand, so that a reload which leaves them standing differs from a fresh
        // entry.
        slots[i]->timings[1] = 7.5f;
        slots[i]->counters[kFrameCounter] = 99;
        slots[i]->furtherWord = 5;
        left.push_back(slots[i].get());
    }

    // A small image; a document that does not parse; a log that is skipped.
    for (const char* name : {"a.log", "b.log", "c.log"})
        std::filesystem::remove(folder + "/" + name);
    addFixture("kind13_v1.log", "a.log");
    addFixture("bad_document.log", "b.log");
    addFixture("first_version.log", "c.log");
    // The same folder is loaded into empty slots first. Those entries are the measure for the
    // reused ones, and both loads must give the same message.
    std::vector<std::unique_ptr<InspLogEntry>> fresh(4);
    const std::u16string freshMessage = loadEntries(fresh, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(loadEntries(slots, count), freshMessage);
    ASSERT_EQ(count, 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(slots[i].get(), left[i]) << i;
        const InspLogEntry& entry = *slots[i];
        EXPECT_EQ(std::u16string(entry.inspection.InspName),
                  std::u16string(fresh[i]->inspection.InspName))
            << i;
        EXPECT_EQ(toolCount(entry.inspection), toolCount(fresh[i]->inspection)) << i;
        EXPECT_EQ(std::u16string(entry.settings.SensorName),
                  std::u16string(fresh[i]->settings.SensorName))
            << i;
        EXPECT_EQ(entry.image.width, 40) << i;
        EXPECT_EQ(entry.image.height, 30) << i;
        EXPECT_EQ(pixels(entry.image), readAll(kFixtures + "small.gray")) << i;
        EXPECT_EQ(entry.furtherWord, fresh[i]->furtherWord) << i;
        for (int32_t t = 0; t < kBufferTimings; ++t)
            EXPECT_EQ(entry.timings[t], fresh[i]->timings[t]) << i;
        for (int32_t c = 0; c < kBufferCounters; ++c)
            EXPECT_EQ(entry.counters[c], fresh[i]->counters[c]) << i;
    }
    // Checked against plain numbers too, since the comparison with the fresh entries would also
    // pass if both were wrong in the same way.
    EXPECT_EQ(toolCount(slots[0]->inspection), 2);
    EXPECT_EQ(toolCount(slots[1]->inspection), 0);
    // Past the count a slot keeps its entry, and an empty one stays empty.
    EXPECT_EQ(slots[2].get(), left[2]);
    EXPECT_EQ(slots[3], nullptr);
    EXPECT_EQ(fresh[2], nullptr);
}

} // namespace
