// The working folder scripts/run makes for a general-inspection program: its
// sample images are the edition's built-in demo images, and the program
// started there runs inspections taught on them, each giving on every image
// the outcome the image generator drew it for.

#include "datastore/demo/DemoInspection.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "platform/host/FakeHost.h"
#include "shell/frame/MainFrame.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the demo-folder tool in a scratch folder and holds the result against two references: the
// files under kKept and the image bytes compiled into the program. The first test compares the
// images byte by byte. The second starts the shell in that folder, runs each stored inspection and
// joins what runCycles parsed from the printed lines with what readManifest expects, by image
// name. Both depend on the process-wide edition and inspection list, which the fixture sets and
// puts back.
const std::string kKept = QUELO_FIXTURE_DIR "/tolv_demo_images";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folds stderr into the returned text and appends "(failed)" on a nonzero exit, so comparing the
// result with "" demands both silence and success.
std::string run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char chunk[512];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, n);
        if (pclose(pipe) != 0)
            output += "(failed)";
    }
    return output;
}

// Image name to {demo name to PASS or FAIL}, as the generator wrote them.
using Outcomes = std::map<std::string, std::map<std::string, std::string>>;

// A line "demo02.bmp Match=PASS Area=FAIL" gives outcomes["demo02.bmp"]["Match"] = "PASS" and
// ["Area"] = "FAIL". An image with no pairs gets no entry, and an unreadable manifest gives an
// empty map, which the caller's size check catches.
Outcomes readManifest() {
    Outcomes outcomes;
    std::istringstream lines(readFile(kKept + "/manifest.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string image, pair;
        words >> image;
        while (words >> pair)
            outcomes[image][pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
    }
    return outcomes;
}

// "frame 3: demo02.bmp PASS (error 0) 0.5 ms" to image, outcome and error.
struct Cycle {
    std::string image, outcome, error;
};

std::vector<Cycle> runCycles(int32_t count) {
    testing::internal::CaptureStdout();
    for (int32_t i = 0; i < count; ++i)
        GetMainFrame()->RunNextInspection();
    std::istringstream lines(testing::internal::GetCapturedStdout());
    std::vector<Cycle> cycles;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string frame, number, error;
        Cycle cycle;
        // The sample line splits into "frame", "3:", "demo02.bmp", "PASS", "(error" and "0)", so
        // the error keeps its closing bracket and callers compare it with "0)". Shorter lines and
        // those with another first word are dropped.
        if (words >> frame >> number >> cycle.image >> cycle.outcome >> error >> cycle.error &&
            frame == "frame")
            cycles.push_back(cycle);
    }
    return cycles;
}

class DemoFolderTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SetEdition(Edition::Tolv); }
    // GoogleTest calls this even after a failed ASSERT, so later tests in the process don't
    // inherit the list or the edition.
    void TearDown() override {
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
    }
};

TEST_P(DemoFolderTest, HoldsTheBuiltInImages) {
    WorkingFolder folder("tolvdemo");
    ASSERT_EQ(run(std::string(QUELO_DEMO_FOLDER_TOOL) + " . " + GetParam()), "");
    ASSERT_EQ(kTolvDemoImageCount, 15);
    std::string paths;
    for (int32_t i = 0; i < kTolvDemoImageCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "demo%02d.bmp", i);
        SCOPED_TRACE(name);
        const std::string image = readFile(std::string("InspLog/") + name);
        EXPECT_EQ(image, readFile(kKept + "/" + name)) << "as the generator drew it";
        // The length is passed explicitly because bitmap data holds zero bytes, which would end a
        // C string early.
        EXPECT_EQ(image, std::string(reinterpret_cast<const char*>(kTolvDemoImages[i].bytes),
                                     kTolvDemoImages[i].length))
            << "as the program carries it";
        paths += std::string(" InspLog/") + name;
    }
    std::string expected;
    // identify prints one line a file, so fifteen equal lines also prove that it could read each
    // image.
    for (int32_t i = 0; i < kTolvDemoImageCount; ++i)
        expected += "320x240 8 RLE\n";
    EXPECT_EQ(run("identify -format '%wx%h %z %C\\n'" + paths), expected);
}

TEST_P(DemoFolderTest, StartsOnTheTaughtMatchAndEveryDemoGivesTheDrawnOutcomes) {
    WorkingFolder folder("tolvdemo");
    ASSERT_EQ(run(std::string(QUELO_DEMO_FOLDER_TOOL) + " . " + GetParam()), "");
    FakeHost host;
    testing::internal::CaptureStdout();
    const bool started = StartShell(host, "", CreateMainFrame) && GetMainFrame() != nullptr;
    // The destructor ends the shell on every way out, including the early return of a failed
    // ASSERT. Declared after folder and host, it runs while both still exist.
    struct Ending {
        ~Ending() { EndShell(); }
    } ending;
    const std::string startup = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << startup;
    // The test drives the cycles itself; a triggered one in between would upset the count of 15.
    GetMainFrame()->StopTriggerTimer();

    InspectionList& list = GetInspectionList();
    ASSERT_NE(list.GetRunning(), nullptr);
    EXPECT_EQ(std::u16string(list.GetRunning()->InspName), u"Match");
    const auto* match = static_cast<const Insp::MatchTool*>(
        list.GetRunning()->findToolByNameAndType(u"Match", Insp::kMatchTool));
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->myParamTarget.isUsable()) << "the pattern is taught";

    const Outcomes expected = readManifest();
    ASSERT_EQ(expected.size(), 15u);
    // The name is held twice because InspName is UTF-16 while the manifest's keys are narrow
    // strings.
    const struct {
        int32_t slot;
        const char16_t* name;
        const char* demo;
    } stored[] = {{1, u"Match", "Match"},
                  {2, u"Blemish", "Blemish"},
                  {3, u"Area", "Area"},
                  {4, u"Sort", "Sort"}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.demo);
        ASSERT_EQ(list.SelectRunningBySlot(s.slot), 0);
        ASSERT_EQ(std::u16string(list.GetRunning()->InspName), s.name);
        const std::vector<Cycle> cycles = runCycles(15);
        ASSERT_EQ(cycles.size(), 15u);
        int32_t checked = 0;
        for (const Cycle& c : cycles) {
            EXPECT_EQ(c.error, "0)") << c.image;
            const auto image = expected.find(c.image);
            ASSERT_NE(image, expected.end()) << c.image;
            const auto outcome = image->second.find(s.demo);
            // The manifest needn't give an outcome for every demo on every image. Such a cycle
            // must still end without error, but its outcome isn't compared.
            if (outcome == image->second.end())
                continue;
            EXPECT_EQ(c.outcome, outcome->second) << c.image;
            ++checked;
        }
        // Without this floor, a manifest that never named the demo would pass with nothing
        // compared.
        EXPECT_GE(checked, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(BothBoards, DemoFolderTest,
                         ::testing::Values("Quelo_Tolv_Emulator", "Quelo_Maxo_Tolv_Emulator"));

} // namespace
