/*
 * These tests drive the auto exposure tool inside a whole inspection, with images computed by a
 * simple camera model. The fixture makes an inspection of the exposure tool and a Test tool, and
 * an album whose pixels, gain and exposure are set together. A run reads the album and leaves its
 * proposal for the next capture in the tool's result fields, which the search test feeds back
 * through the camera model until the tool stops asking for more. A new tool fails validation, so
 * each test that needs a good run sets the ranges first. The others cover validation, missing
 * images, tight scratch heaps, saving, printing and copying.
 */
#include "inspection/AutoExposureTool.h"

#include "SavedInspection.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/PatternScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

// Returns what the callback writes to stdout. Captures do not nest, so the callback must not call
// this helper. An expectation that fails inside the callback reports to stdout too, and so also
// changes the returned text.
std::string printed(const std::function<void()>& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// A camera looking at a scene whose reflectances spread evenly over 0 to
// 200: each pixel is the reflectance times the gain (percent) times the
// exposure (per millisecond), saturating at 255.
std::vector<uint8_t> capture(int32_t gain, int32_t exposure) {
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    // At gain 50 and exposure 1000 the factor is 0.5 and the brightest pixel is 100. At gain 10
    // and exposure 20000 it is 2, so reflectances from 127.5 up saturate.
    const double factor = gain / 100.0 * exposure / 1000.0;
    // Dividing by the size less one brings the last pixel to the full reflectance of 200. The
    // leading 200.0 keeps the arithmetic in double; an integer quotient would be 0 for every pixel
    // but the last.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(std::min(255.0, 200.0 * i / (pixels.size() - 1) * factor));
    return pixels;
}

// Share of pixels above 240, from 0 to 1. For the factor 2 image, reflectances from 120.5 up
// count, which is about 0.4 of the pixels.
double brightShare(const std::vector<uint8_t>& pixels) {
    const auto bright =
        std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p > 240; });
    return static_cast<double>(bright) / static_cast<double>(pixels.size());
}

class AutoExposureToolTest : public ::testing::Test {
protected:
    // The exposure tool is created first, which makes it tool number 0 and the first Tool node in
    // the saved document; the writing test relies on both.
    void SetUp() override {
        SetProductDefaults();
        Insp::Tool* tool = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kAutoExposureTool, u"Exposure", &tool), 0);
        exposure = static_cast<Insp::AutoExposureTool*>(tool);
        ASSERT_EQ(insp.createToolAtTail(Insp::kTestTool, kTheTestToolName, &tool), 0);
        ASSERT_EQ(insp.setPassFailTool(static_cast<Insp::TestTool*>(tool)), 0);
    }

    // Writes the fields directly and leaves the start-over flag alone, so a test that wants a
    // fresh search sets that flag itself.
    void setRanges() {
        exposure->myParamGainMinimum = 10;
        exposure->myParamGainMaximum = 100;
        exposure->myParamGainStep = 2;
        exposure->myParamExposureMinimum = 100;
        exposure->myParamExposureMaximum = 20000;
        exposure->myParamExposureStep = 50;
    }

    // The image the album holds was taken with this gain and exposure.
    void takeImage(int32_t gain, int32_t exposureTime) {
        // The album's gain and exposure must describe the same capture as its pixels, since the
        // tool works out its next proposal from them together. Setting one without the other would
        // feed the search a false measurement.
        images.album.gain = gain;
        images.album.exposure = exposureTime;
        images.setImage(capture(gain, exposureTime));
    }

    void run(VC::VisionRunContext& runContext) {
        insp.run(images.album, runContext, nullptr, -1.0f);
    }

    Inspection insp{1 << 20};
    // Points at the tool made in insp by SetUp; the fixture does not delete it.
    Insp::AutoExposureTool* exposure = nullptr;
    scene::SceneAlbum images{kWidth, kHeight};
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{1 << 20};
    // Holds the addresses of both heaps, so it must stay declared after them: members are built in
    // this order and destroyed in reverse.
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

TEST_F(AutoExposureToolTest, NewToolDoesNotValidateAndSoNeverRuns) {
    EXPECT_EQ(exposure->getToolType(), Insp::kAutoExposureTool);
    EXPECT_TRUE(exposure->isSpatial());
    takeImage(50, 1000);
    run(context);
    EXPECT_EQ(exposure->myResultStatus, Insp::kToolInvalidParameters);
    EXPECT_EQ(insp.InspectionOutcome, kInspExpectedError);
    EXPECT_EQ(insp.InspectionError, kInspToolFailed);
    // A refused run leaves no proposal, and zero stands for that here.
    EXPECT_EQ(exposure->myResultDesiredGain, 0);
    EXPECT_EQ(exposure->myResultDesiredExposure, 0);

    // Ranges alone turn the same tool from refused to running; nothing else is changed between the
    // two runs.
    setRanges();
    run(context);
    EXPECT_EQ(exposure->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(insp.InspectionOutcome, kInspPass);
}

TEST_F(AutoExposureToolTest, ValidationNeedsProperRanges) {
    struct Case {
        int32_t gainMinimum, gainMaximum, exposureMinimum, exposureMaximum;
        int32_t status;
    };
    // The rows pin down 0 <= minimum < maximum <= 100 for the gain and 0 <= minimum < maximum for
    // the exposure. Equal ends are refused, as in 100..100, while a span of one passes, as in
    // 99..100. Each bad row breaks a gain or an exposure rule, except the all-zero row, which
    // breaks both.
    const Case cases[] = {
        {0, 100, 0, 1, Insp::kToolOk},
        {99, 100, 117, 1048533, Insp::kToolOk},
        {0, 0, 0, 0, Insp::kToolInvalidParameters},
        {100, 100, 0, 1, Insp::kToolInvalidParameters},
        {-1, 50, 0, 1, Insp::kToolInvalidParameters},
        {0, 101, 0, 1, Insp::kToolInvalidParameters},
        {60, 50, 0, 1, Insp::kToolInvalidParameters},
        {0, 100, -1, 10, Insp::kToolInvalidParameters},
        {0, 100, 10, 10, Insp::kToolInvalidParameters},
        {0, 100, 10, -20, Insp::kToolInvalidParameters},
    };
    for (const Case& c : cases) {
        exposure->myParamGainMinimum = c.gainMinimum;
        exposure->myParamGainMaximum = c.gainMaximum;
        exposure->myParamExposureMinimum = c.exposureMinimum;
        exposure->myParamExposureMaximum = c.exposureMaximum;
        EXPECT_EQ(exposure->validateParameters(), c.status)
            << c.gainMinimum << ".." << c.gainMaximum << ", " << c.exposureMinimum << ".."
            << c.exposureMaximum;
    }
}

// Each run proposes the next capture from the one the album holds; fed back,
// the proposals end in an image neither too dark nor too bright.
TEST_F(AutoExposureToolTest, RunsOfAnInspectionFindTheExposure) {
    setRanges();
    exposure->myParamStartOver = 1;
    takeImage(50, 1000);
    run(context);
    ASSERT_EQ(exposure->myResultStatus, Insp::kToolOk);
    // A new search proposes the least gain and the longest exposure.
    EXPECT_EQ(exposure->myResultAutoExposureStatus, VC::kExposureContinue);
    EXPECT_EQ(exposure->myResultDesiredGain, 10);
    EXPECT_EQ(exposure->myResultDesiredExposure, 20000);
    // Must be cleared before the loop: with the flag still set, each run would begin the search
    // anew and propose 10% and 20000 us again.
    exposure->myParamStartOver = 0;
    int32_t runs = 1;
    // The bound of 40 only ends the loop if the search never settles; the tighter limit of 31 runs
    // is checked afterwards.
    while (exposure->myResultAutoExposureStatus == VC::kExposureContinue && runs < 40) {
        takeImage(exposure->myResultDesiredGain, exposure->myResultDesiredExposure);
        run(context);
        ASSERT_EQ(exposure->myResultStatus, Insp::kToolOk);
        ++runs;
    }
    EXPECT_EQ(exposure->myResultAutoExposureStatus, VC::kExposureFinished);
    EXPECT_LE(runs, 31);
    // The last proposal has not been captured yet, so its image is made here. Shares of 0.01 to
    // 0.2 mean a camera factor of about 1.22 to 1.51, for example gain 10 with an exposure of
    // roughly 12200 to 15000 us.
    const double share =
        brightShare(capture(exposure->myResultDesiredGain, exposure->myResultDesiredExposure));
    EXPECT_GE(share, 0.01);
    EXPECT_LE(share, 0.2);
    EXPECT_TRUE(second.heap.checkEmpty());
}

TEST_F(AutoExposureToolTest, RunWithoutItsImageLeavesTheProposalCleared) {
    setRanges();
    takeImage(50, 1000);
    run(context);
    // There must be a proposal other than zero at this point, or the zeros expected after the
    // failing run would prove nothing.
    ASSERT_EQ(exposure->myResultDesiredExposure, 20000);
    ASSERT_EQ(images.album.setLevel(1), 0);
    run(context);
    EXPECT_EQ(exposure->myResultStatus, Insp::kToolLevelBelowBase);
    // Zero is also the value printed as CONTINUE, so a caller has to look at myResultStatus before
    // it trusts this field.
    EXPECT_EQ(exposure->myResultAutoExposureStatus, 0);
    EXPECT_EQ(exposure->myResultDesiredGain, 0);
    EXPECT_EQ(exposure->myResultDesiredExposure, 0);
    // An album that was never given an image fails with a different status from one whose level
    // does not suit the tool.
    VC::Album empty;
    insp.run(empty, context, nullptr, -1.0f);
    EXPECT_EQ(exposure->myResultStatus, Insp::kToolInvalidGrayImage);
}

// Scratch heaps too small for the step's request and answer records: the
// run says so instead of using a record it does not have, and leaves the
// heap empty.
TEST_F(AutoExposureToolTest, NoRoomForTheStepsRecordsIsOutOfMemory) {
    setRanges();
    takeImage(50, 1000);
    std::vector<int32_t> statuses;
    for (uint32_t bytes = 16; bytes <= 512; bytes += 16) {
        OwnedHeap scratch(bytes);
        VC::VisionRunContext tight(&first.heap, &scratch.heap, 1);
        run(tight);
        // Only changes of status are recorded. The expected pair therefore demands a single switch
        // from out of memory to success: a larger heap that failed again would add a third entry.
        if (statuses.empty() || statuses.back() != exposure->myResultStatus)
            statuses.push_back(exposure->myResultStatus);
        EXPECT_TRUE(scratch.heap.checkEmpty()) << bytes;
    }
    // From heaps with room for neither record or for one, to one with room
    // for both.
    EXPECT_EQ(statuses, (std::vector<int32_t>{Insp::kToolOutOfMemory, Insp::kToolOk}));
}

TEST_F(AutoExposureToolTest, IsWrittenAsAnEmptyToolAndRefusedOnLoading) {
    setRanges();
    takeImage(50, 1000);
    run(context);
    OwnedHeap work(1 << 20);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const std::string file = saved::scratchFile("exposure.xml");
    saved::writeFile(file, d.xml);
    // XPath positions count from 1, so [1] is the tool whose ToolNumber is 0.
    const std::string tool = "/TarvekVisionSensor/Node[@type=\"Inspection\"]/Node[@type=\"Tools\"]"
                             "/Node[@type=\"Tool\"][1]";
    struct Query {
        const char* xpath;
        const char* value;
    };
    const Query queries[] = {
        {"string(/Obj[@name=\"ToolType\"]/@val)", "4"},
        {"string(/Obj[@name=\"ToolNumber\"]/@val)", "0"},
        {"string(/Obj[@name=\"ToolName\"]/@val)", "004500780070006f0073007500720065"},
        {"count(/Node[@type=\"ToolParameters\"])", "1"},
        {"count(/Node[@type=\"ToolParameters\"]/*)", "0"},
        {"count(/Node[@type=\"ToolResults\"])", "1"},
        {"count(/Node[@type=\"ToolResults\"]/*)", "0"},
    };
    for (const Query& q : queries) {
        std::string xpath = q.xpath;
        // Puts the tool's path right after the opening parenthesis, so "count(/Node...)" counts
        // nodes below this tool rather than at the document's root.
        xpath.insert(xpath.find('(') + 1, tool);
        const saved::Command c = saved::runCommand("xmllint --xpath '" + xpath + "' " + file);
        EXPECT_EQ(c.output, std::string(q.value) + "\n") << xpath;
    }
    // Saving succeeds but loading does not: type 4 is refused by name of its number. The
    // half-loaded inspection must still clear, and the work heap must end up empty.
    Inspection loaded(1 << 20);
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, work.heap);
    EXPECT_FALSE(l.loaded);
    EXPECT_EQ(l.printed, "XML LOAD FAILURE: Unrecognized tool type (4) in inspection.\n");
    EXPECT_EQ(loaded.clear(), 0);
    EXPECT_TRUE(work.heap.checkEmpty());
}

TEST_F(AutoExposureToolTest, PrintsRangesAndTheProposal) {
    setRanges();
    exposure->myParamStartOver = 1;
    EXPECT_NE(printed([&] { exposure->printParameters(); })
                  .find("    legal gain range: min=10%, max=100%, step=2%\n"
                        "    legal exposure range: min=100 us, max=20000 us, step=50 us\n"
                        "    start over this time: yes\n"),
              std::string::npos);
    struct Case {
        int32_t status;
        const char* text;
    };
    // Statuses 0 to 5 have their own texts; values outside them, on either side, are printed with
    // their number.
    const Case cases[] = {
        {0, "CONTINUE"},
        {1, "FINISHED (OK)"},
        {2, "FAILED (Too Dark)"},
        {3, "FAILED (Too Bright"},
        {4, "FAILED (Unstable"},
        {5, "FAILED (Too Many Iterations"},
        {6, "ERROR: Unknown Autoexposure Status (6)"},
        {-1, "ERROR: Unknown Autoexposure Status (-1)"},
    };
    exposure->myResultDesiredGain = 35;
    exposure->myResultDesiredExposure = 1200;
    for (const Case& c : cases) {
        exposure->myResultAutoExposureStatus = c.status;
        EXPECT_NE(printed([&] { exposure->printResults(); })
                      .find(std::string("    autoexposure status: ") + c.text +
                            "\n    desired gain: 35%\n    desired exposure: 1200 us\n"),
                  std::string::npos)
            << c.status;
    }
}

TEST_F(AutoExposureToolTest, CopiesItsRangesButNotTheLevel) {
    setRanges();
    exposure->myParamStartOver = 1;
    exposure->setLevel(2);
    takeImage(50, 1000);
    // The tool now works at level 2, so the album is given that level before the run.
    images.album.gray.ensureLevel(2);
    run(context);
    Inspection copy(1 << 20);
    ASSERT_EQ(copy.copyFrom(insp, kCopyEverything), kInspOk);
    const auto* twin = static_cast<const Insp::AutoExposureTool*>(copy.findToolByName(u"Exposure"));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->myParamGainStep, 2);
    EXPECT_EQ(twin->myParamExposureMaximum, 20000);
    EXPECT_EQ(twin->myParamStartOver, 1);
    // The source has level 2, yet the copy has 0, while ranges, flag and results come across.
    EXPECT_EQ(twin->myParamLevel, 0);
    EXPECT_EQ(twin->myResultDesiredExposure, exposure->myResultDesiredExposure);
    // Equal in the spatial part: the rest is not compared, and it says so.
    EXPECT_EQ(printed([&] { EXPECT_TRUE(twin->isEqualForRegression(*twin, true, true)); }),
              "WARNING: AutoExposureTool::isEqualForRegression is not implemented\n");
    // The levels 2 and 0 differ, so the comparison ends in the spatial part. The whole output is
    // compared, which shows that the warning is not reached.
    EXPECT_EQ(printed([&] { EXPECT_FALSE(exposure->isEqualForRegression(*twin, true, true)); }),
              "SPATIAL TOOL COMPARISON: myParamLevel not equal\n");
}

} // namespace
