/*
 * Runs the blemish tool inside an inspection on drawn pictures and checks what it counts, keeps,
 * prints, compares and saves. setup.run() inspects a picture, or the one shown last when given
 * none, and the results are then read from the tool's fields through blemish(). Tool parameters
 * and the shown picture last from one run to the next within a test, so tables of cases set or
 * restore them in each round. The document tests save one inspected setup in SetUp and load it, or
 * edited copies of it, into separate inspections.
 */
#include "inspection/BlemishTool.h"

#include "DocumentText.h"
#include "MeasureToolSetup.h"
#include "SavedInspection.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

using measure::Picture;

constexpr uint8_t kSurface = 128;

// Returns what the callback writes to standard output. Google Test allows one stdout capture at a
// time, so the callback must not start its own.
std::string printed(const std::function<void()>& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// x and y are the centre, not a corner: 160, 120 with 240 x 160 covers x 40 to 280 and y 40 to
// 200.
VC::MaskedGenericShape rectangleRegion(float x, float y, float width, float height) {
    VC::MaskedGenericShape region;
    region.primary.setRectangle(VC::Rectangle(VC::FloatPoint(x, y), width, height, 0.0f));
    return region;
}

VC::MaskedGenericShape wholeImage() {
    VC::MaskedGenericShape region;
    // The far corner is the last pixel's index, hence the - 1 on both sides.
    region.primary.setIntBox(VC::IntBox(0, 0, measure::kWidth - 1, measure::kHeight - 1));
    return region;
}

// A flat surface with a scratch 80 pixels long and a speck of 3 x 3.
Picture scratchAndSpeck() {
    Picture p(kSurface);
    p.fill(60, 60, 80, 1, 28);
    p.fill(200, 150, 3, 3, 28);
    return p;
}

// Scratches of contrast 1, 2, 3, then 5 to 185 in steps of 5, so that the
// pixels found change with nearly every step of the edge threshold.
Picture gradedScratches() {
    // For k = 0 to 2 the grey value is 219, 218, 217; k = 3 gives 220 - 5 = 215 and k = 39 gives
    // 220 - 185 = 35. The rows run from 42 to 198, four apart, which keeps the scratches separate
    // and inside the tool's default region.
    Picture p(220);
    for (int32_t k = 0; k < 40; ++k)
        p.fill(50, 42 + 4 * k, 150, 1, static_cast<uint8_t>(220 - (k < 3 ? k + 1 : 5 * (k - 2))));
    return p;
}

// One-pixel specks `spacing` apart over the whole image.
Picture specks(int32_t spacing) {
    Picture p(kSurface);
    for (int32_t y = 2; y < measure::kHeight - 2; y += spacing)
        for (int32_t x = 2; x < measure::kWidth - 2; x += spacing)
            p.at(x, y) = 40;
    return p;
}

// Copies the sizes into a vector so that EXPECT_EQ can compare whole lists and print them on
// failure.
std::vector<int32_t> sizesOf(const HeapArray<int32_t>& sizes) {
    return std::vector<int32_t>(sizes.elements, sizes.elements + sizes.count);
}

class BlemishToolTest : public ::testing::Test {
protected:
    Insp::BlemishTool& blemish() { return *setup.tool; }

    // Google Test builds a new fixture for each test, so every test starts with a new tool at its
    // defaults and with empty statistics.
    measure::ToolInInspection<Insp::BlemishTool> setup{Insp::kBlemishTool, u"Blemish"};
};

TEST_F(BlemishToolTest, NewToolTakesTheProductDefaults) {
    const Insp::BlemishTool& b = blemish();
    EXPECT_EQ(b.getToolType(), Insp::kBlemishTool);
    EXPECT_TRUE(b.myParamROI.isEqual(rectangleRegion(160.0f, 120.0f, 240.0f, 160.0f)));
    EXPECT_EQ(b.myParamMinEdgeLength, 20u);
    EXPECT_EQ(b.myParamMaxEdgeLength, 33000u);
    EXPECT_EQ(b.myParamEdgeSensitivity, 60);
    // Creating the tool must not look like a run that found nothing: the count is 0 in both cases,
    // and only the status tells them apart.
    EXPECT_EQ(b.myResultStatus, Insp::kToolNotRun);
    EXPECT_EQ(b.myResultPixelCount, 0);
    EXPECT_EQ(blemish().validateParameters(), Insp::kToolOk);
}

// The segments outside the edge-length range are kept after the valid ones
// but not counted; the Test tool decides on the count.
TEST_F(BlemishToolTest, CountsThePixelsOfValidSegmentsOnly) {
    Insp::BlemishTool& b = blemish();
    ASSERT_EQ(b.setEdgeSensitivity(80), Insp::kToolOk);
    // The widest useful range comes first, so that both segments are valid and their real sizes
    // can be read from the results.
    ASSERT_EQ(b.setEdgeLengthRange(1, 33000), Insp::kToolOk);
    setup.run(scratchAndSpeck());
    ASSERT_EQ(b.myResultStatus, Insp::kToolOk);
    ASSERT_EQ(b.myResultSegmentSizes.count, 2);
    // The two sizes are told apart by value, so the test does not depend on which segment the
    // measure meets first.
    const int32_t scratch = std::max(b.myResultSegmentSizes[0], b.myResultSegmentSizes[1]);
    const int32_t speck = std::min(b.myResultSegmentSizes[0], b.myResultSegmentSizes[1]);
    ASSERT_GT(speck, 0);
    // Edge pixels on both sides of the scratch, all along it.
    EXPECT_GE(scratch, 160);
    ASSERT_LT(speck, scratch);
    struct Case {
        uint32_t minimum;
        uint32_t maximum;
        std::vector<int32_t> sizes;
        int32_t count;
        int32_t smallest;
        int32_t largest;
        bool passes;
    };
    // The limits are built from the measured sizes. A minimum of speck + 1 rejects just the speck,
    // a maximum of scratch - 1 rejects just the scratch and puts the speck first in the list, and
    // a minimum of scratch + 1 rejects both, which leaves count, smallest and largest at 0.
    const Case cases[] = {
        {1, 33000, {scratch, speck}, scratch + speck, speck, scratch, true},
        {static_cast<uint32_t>(speck) + 1,
         33000,
         {scratch, speck},
         scratch,
         scratch,
         scratch,
         true},
        {1, static_cast<uint32_t>(scratch) - 1, {speck, scratch}, speck, speck, speck, false},
        {static_cast<uint32_t>(scratch) + 1, 33000, {scratch, speck}, 0, 0, 0, false},
    };
    // The Test tool passes from speck + 1 pixels upwards, so a count of the speck alone fails by
    // one pixel, and so does a count of 0.
    setup.passWhile(speck + 1, 1000);
    for (const Case& c : cases) {
        ASSERT_EQ(b.setEdgeLengthRange(c.minimum, c.maximum), Insp::kToolOk);
        setup.run();
        EXPECT_EQ(sizesOf(b.myResultSegmentSizes), c.sizes) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(b.myResultPixelCount, c.count) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(b.myResultSmallestValidSegment, c.smallest) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(b.myResultLargestValidSegment, c.largest) << c.minimum << ".." << c.maximum;
        // The pixel list holds the pixels of rejected segments too, so its length stays the same
        // in every case while the count changes.
        EXPECT_EQ(b.myResultPixels.count, scratch + speck) << c.minimum << ".." << c.maximum;
        EXPECT_EQ(setup.insp.InspectionOutcome, c.passes ? kInspPass : kInspFail)
            << c.minimum << ".." << c.maximum;
    }
    // The second heap serves the runs as scratch memory; anything still allocated there would mean
    // that a run did not give its memory back.
    EXPECT_TRUE(setup.second.heap.checkEmpty());
}

TEST_F(BlemishToolTest, CleanSurfaceHasNoSegmentsAndLeavesTheMeasureTracker) {
    setup.run(Picture(kSurface));
    const Insp::BlemishTool& b = blemish();
    EXPECT_EQ(b.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(b.myResultPixelCount, 0);
    EXPECT_EQ(b.myResultSegmentSizes.count, 0);
    EXPECT_EQ(b.myResultSmallestValidSegment, 0);
    EXPECT_EQ(b.myResultLargestValidSegment, 0);
    // A count of 0 is a result and enters the statistics. With no valid segment there is no size
    // to record, so the measure tracker stays unset instead of taking 0 as its minimum.
    EXPECT_TRUE(b.statistics.count.isSet);
    EXPECT_FALSE(b.statistics.measure.isSet);
}

// The edge threshold is 100 - sensitivity (0 at 100): the tool keeps what the
// measure finds with that threshold, every pixel and every segment size.
TEST_F(BlemishToolTest, SensitivitySetsTheEdgeThresholdAndEverythingFoundIsKept) {
    struct Case {
        int32_t sensitivity;
        int32_t threshold;
    };
    // Both ends of the range are included, as are the neighbours 99 and 100, where the threshold
    // goes from 1 to 0.
    const Case cases[] = {{0, 100}, {8, 92}, {60, 40}, {80, 20}, {99, 1}, {100, 0}};
    Insp::BlemishTool& b = blemish();
    const Picture picture = gradedScratches();
    std::vector<int32_t> counts;
    for (const Case& c : cases) {
        ASSERT_EQ(b.setEdgeSensitivity(c.sensitivity), Insp::kToolOk);
        setup.run(picture);
        ASSERT_EQ(b.myResultStatus, Insp::kToolOk) << c.sensitivity;
        // The same measure is called directly with the tool's own region and lengths but with the
        // threshold from the table. Any difference from the tool's results therefore lies in how
        // the tool sets the threshold or copies the results.
        VC::BlemishSettings settings;
        settings.region = b.myParamROI;
        settings.minEdgeLength = b.myParamMinEdgeLength;
        settings.maxEdgeLength = b.myParamMaxEdgeLength;
        settings.edgeThreshold = c.threshold;
        VC::BlemishResults found;
        ASSERT_TRUE(found.init(&setup.second.heap, settings.region));
        // Level 0 still holds the picture that setup.run() has just inspected, so both
        // measurements see the same pixels.
        ASSERT_EQ(setup.context.blemishWorkArea.findBlemishEdges(setup.images.album.gray.levels[0],
                                                                 settings, found),
                  VC::kBlemishDone);
        EXPECT_EQ(b.myResultPixelCount, found.pixelCount) << c.sensitivity;
        EXPECT_EQ(sizesOf(b.myResultSegmentSizes), sizesOf(found.segmentSizes)) << c.sensitivity;
        ASSERT_EQ(b.myResultPixels.count, found.pixels.count) << c.sensitivity;
        // Pixels are compared by position in the list, so the tool must keep the order of the
        // measure as well as its contents.
        for (int32_t i = 0; i < found.pixels.count; ++i)
            ASSERT_TRUE(b.myResultPixels[i].x == found.pixels[i].x &&
                        b.myResultPixels[i].y == found.pixels[i].y)
                << c.sensitivity << " pixel " << i;
        EXPECT_EQ(b.myResultSmallestValidSegment, found.smallestValid) << c.sensitivity;
        EXPECT_EQ(b.myResultLargestValidSegment, found.largestValid) << c.sensitivity;
        counts.push_back(b.myResultPixelCount);
    }
    // Each step up in sensitivity finds more of the fainter scratches.
    for (size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(counts[i], counts[i - 1]) << cases[i].sensitivity;
}

// Specks over the whole image: more segments than the measure keeps for a
// region of 320 x 240 (1,000), and at 6 pixels apart more pixels than it
// walks (twice its 8,000). The count stays whole; the kept lists are marked.
TEST_F(BlemishToolTest, MeasuresFullListsReachTheToolsFlags) {
    struct Case {
        int32_t spacing;
        int32_t count;
        bool overflow;
    };
    // At spacing 8 there are 40 x 30 = 1,200 specks of 8 edge pixels, 9,600 in all: too many for
    // the kept lists but below the walk limit of 16,000. At spacing 6 there are 53 x 40 = 2,120
    // specks, or 16,960 pixels, so the walk stops at 16,000 and the overflow flag is set.
    const Case cases[] = {{8, 40 * 30 * 8, false}, {6, 16000, true}};
    Insp::BlemishTool& b = blemish();
    ASSERT_EQ(b.setROI(wholeImage()), Insp::kToolOk);
    ASSERT_EQ(b.setEdgeSensitivity(100), Insp::kToolOk);
    // A minimum of 0 keeps every speck valid, so the count depends on the number of pixels walked
    // and not on the length filter.
    ASSERT_EQ(b.setEdgeLengthRange(0, 33000), Insp::kToolOk);
    for (const Case& c : cases) {
        setup.run(specks(c.spacing));
        EXPECT_EQ(b.myResultStatus, Insp::kToolOk) << c.spacing;
        EXPECT_EQ(b.myResultPixelCount, c.count) << c.spacing;
        EXPECT_EQ(b.myResultSegmentSizes.count, 1000) << c.spacing;
        EXPECT_EQ(b.myResultPixels.count, 8000) << c.spacing;
        // Truncation means the kept lists are shorter than what was found, which holds in both
        // cases; overflow is set only where the count itself was cut off.
        EXPECT_EQ(b.resultTruncated, 1) << c.spacing;
        EXPECT_EQ(b.resultOverflow, c.overflow ? 1 : 0) << c.spacing;
    }
}

TEST_F(BlemishToolTest, RunStatusesNameWhatWentWrong) {
    OwnedHeap smallScratch(4096);
    // The context takes two heaps, and only the second is replaced by a small one. The run should
    // therefore fail for want of scratch memory while the first heap stays as it is.
    VC::VisionRunContext tightScratch(&setup.first.heap, &smallScratch.heap, 1);
    // Room for the results, not for the measure's edge images.
    OwnedHeap resultsOnly(200000);
    VC::VisionRunContext tightWork(&setup.first.heap, &resultsOnly.heap, 1);
    VC::Album empty;
    Insp::BlemishTool& b = blemish();
    VC::MaskedGenericShape masked = b.myParamROI;
    // A mask of the same shape as the primary leaves no pixel to inspect.
    masked.masks[0] = masked.primary;
    // Runs on the picture that the loop has just shown; the cases that need another album or
    // context call setup.insp.run() themselves.
    const auto inspect = [&] { setup.run(); };
    struct Case {
        std::function<void()> arrange;
        std::function<void()> run;
        int32_t status;
        const char* what;
    };
    // The setter takes a region of no width or one wholly masked, and the run is what reports it.
    // The region centred on 390 with width 200 spans x 290 to 490; the image is 320 wide, so 30 of
    // 200 columns, or 15%, lie inside.
    const Case cases[] = {
        {[&] { b.setROI(rectangleRegion(160.0f, 120.0f, 0.0f, 50.0f)); }, inspect,
         Insp::kToolInvalidRoi, "region of no width"},
        {[&] { b.setROI(masked); }, inspect, Insp::kToolInvalidRoi, "region wholly masked"},
        {[&] { b.setROI(rectangleRegion(390.0f, 120.0f, 200.0f, 50.0f)); }, inspect,
         Insp::kToolRoiOutOfBounds, "15% inside the image"},
        {[&] { setup.images.album.setLevel(1); }, inspect, Insp::kToolLevelBelowBase,
         "level below base"},
        {[] {}, [&] { setup.insp.run(empty, setup.context, nullptr, -1.0f); },
         Insp::kToolInvalidGrayImage, "no grey image"},
        {[] {}, [&] { setup.insp.run(setup.images.album, tightScratch, nullptr, -1.0f); },
         Insp::kToolOutOfMemory, "no room for the results"},
        {[] {}, [&] { setup.insp.run(setup.images.album, tightWork, nullptr, -1.0f); },
         Insp::kToolOutOfMemory, "no room for the edge images"},
    };
    for (const Case& c : cases) {
        // Picture and parameters are restored before arrange(), so each status comes from its own
        // case and not from a region left by the one before.
        setup.show(scratchAndSpeck());
        b.setDefaultParameters();
        c.arrange();
        c.run();
        EXPECT_EQ(b.myResultStatus, c.status) << c.what;
        EXPECT_EQ(b.myResultPixelCount, 0) << c.what;
        EXPECT_EQ(b.myResultSegmentSizes.count, 0) << c.what;
        // A run that fails halfway must still hand back all its scratch memory, whichever of the
        // contexts it was given.
        EXPECT_TRUE(smallScratch.heap.checkEmpty()) << c.what;
        EXPECT_TRUE(resultsOnly.heap.checkEmpty()) << c.what;
        EXPECT_TRUE(setup.second.heap.checkEmpty()) << c.what;
        // The album is shared by all cases; left at level 1, it would make the following ones fail
        // for the wrong reason.
        setup.images.album.setLevel(0);
    }
}

TEST_F(BlemishToolTest, StatisticsFollowASequenceOfRuns) {
    Insp::BlemishTool& b = blemish();
    ASSERT_EQ(b.setEdgeSensitivity(80), Insp::kToolOk);
    ASSERT_EQ(b.setEdgeLengthRange(1, 33000), Insp::kToolOk);
    Picture scratchOnly(kSurface);
    scratchOnly.fill(60, 60, 80, 1, 28);
    // A minimum of 1 makes the blank surface the one failing run of the three.
    setup.passWhile(1, 10000);
    setup.run(scratchOnly);
    const int32_t scratch = b.myResultPixelCount;
    setup.run(Picture(kSurface));
    setup.run(scratchAndSpeck());
    // Read after the third run, where the scratch and the speck are both valid and the speck is
    // the smaller.
    const int32_t speck = b.myResultSmallestValidSegment;
    // A reference, so the checks after resetStatistics() see the cleared values and not a copy.
    const Insp::CountStatistics& s = b.statistics;
    EXPECT_EQ(s.passedCount, 2u);
    EXPECT_EQ(s.failedCount, 1u);
    // The count's minimum of 0 comes from the blank run. The same run adds nothing to the measure,
    // whose minimum is the speck.
    EXPECT_EQ(s.count.minimum, 0);
    EXPECT_EQ(s.count.maximum, scratch + speck);
    EXPECT_EQ(s.measure.minimum, speck);
    EXPECT_EQ(s.measure.maximum, scratch);
    setup.insp.resetStatistics();
    EXPECT_EQ(s.passedCount + s.failedCount, 0u);
    EXPECT_FALSE(s.count.isSet || s.measure.isSet || s.executionTime.isSet);
}

TEST_F(BlemishToolTest, ChangeLevelScalesTheRegionAndTheLengths) {
    Insp::BlemishTool& b = blemish();
    // Each level halves lengths and coordinates, so two levels divide by 4: 160 becomes 40, 20
    // becomes 5 and 33000 becomes 8250.
    ASSERT_EQ(b.changeLevel(2), Insp::kToolOk);
    EXPECT_EQ(b.myParamLevel, 2);
    EXPECT_TRUE(b.myParamROI.isEqual(rectangleRegion(40.0f, 30.0f, 60.0f, 40.0f)));
    EXPECT_EQ(b.myParamMinEdgeLength, 5u);
    EXPECT_EQ(b.myParamMaxEdgeLength, 8250u);
    // Going back from level 2 to level 1 doubles the values again: 5 becomes 10 and 8250 becomes
    // 16500.
    ASSERT_EQ(b.changeLevel(1), Insp::kToolOk);
    EXPECT_EQ(b.myParamMinEdgeLength, 10u);
    EXPECT_EQ(b.myParamMaxEdgeLength, 16500u);
    // A refused level must leave the tool whole, with neither the level nor the lengths changed.
    EXPECT_EQ(b.changeLevel(-1), Insp::kToolInvalidParameters);
    EXPECT_EQ(b.myParamLevel, 1);
    EXPECT_EQ(b.myParamMaxEdgeLength, 16500u);
}

TEST_F(BlemishToolTest, SettersAndValidationRefuseWhatTheToolCannotUse) {
    Insp::BlemishTool& b = blemish();
    struct Range {
        uint32_t minimum;
        uint32_t maximum;
        int32_t status;
    };
    // The longest edge must be from 1 to 360960 and the shortest must not exceed it. Equal limits
    // are allowed, as the last row shows, and 0 is allowed for the minimum but not for the
    // maximum.
    const Range ranges[] = {{50, 40, Insp::kToolInvalidParameters},
                            {0, 0, Insp::kToolInvalidParameters},
                            {0, 360961, Insp::kToolInvalidParameters},
                            {360961, 360961, Insp::kToolInvalidParameters},
                            {0, 1, Insp::kToolOk},
                            {360960, 360960, Insp::kToolOk}};
    for (const Range& r : ranges) {
        b.setDefaultParameters();
        EXPECT_EQ(b.setEdgeLengthRange(r.minimum, r.maximum), r.status)
            << r.minimum << ".." << r.maximum;
        // A refused pair must not be stored, so the maximum keeps its default.
        if (r.status != Insp::kToolOk) {
            EXPECT_EQ(b.myParamMaxEdgeLength, 33000u);
        }
    }
    for (int32_t percent : {-1, 101, INT32_MIN}) {
        EXPECT_EQ(b.setEdgeSensitivity(percent), Insp::kToolInvalidParameters) << percent;
        EXPECT_EQ(b.myParamEdgeSensitivity, 60);
    }
    EXPECT_EQ(b.setROI(VC::MaskedGenericShape()), Insp::kToolInvalidParameters);
    struct Case {
        std::function<void()> change;
        const char* what;
    };
    // These cases write the fields directly, past the checks in the setters, so
    // validateParameters() has to find the bad value. 40000 is refused as a minimum because the
    // default maximum is 33000.
    const Case invalid[] = {
        {[&] { b.myParamEdgeSensitivity = 101; }, "sensitivity 101"},
        {[&] { b.myParamMinEdgeLength = 40000; }, "lengths crossed"},
        {[&] { b.myParamMaxEdgeLength = 0; }, "longest 0"},
        {[&] { b.myParamROI = VC::MaskedGenericShape(); }, "no region"},
        {[&] { b.myParamLevel = 4; }, "level 4"},
    };
    for (const Case& c : invalid) {
        b.setDefaultParameters();
        // Shows that the defaults are valid, so the refusal below can only come from the one
        // change.
        ASSERT_EQ(b.validateParameters(), Insp::kToolOk);
        c.change();
        EXPECT_EQ(b.validateParameters(), Insp::kToolInvalidParameters) << c.what;
    }
}

TEST_F(BlemishToolTest, PrintsRangesAndTheSegmentsFound) {
    Insp::BlemishTool& b = blemish();
    b.setEdgeSensitivity(80);
    b.setEdgeLengthRange(1, 33000);
    const std::string parameters = printed([&] { b.printParameters(); });
    EXPECT_NE(parameters.find("    roi: Rectangle: center={160.00, 120.00}, width=240.00, "
                              "height=160.00, angle=0.00(rads) or 0.00(degs)\n"
                              "    edge length range: 1 to 33000\n"
                              "    edge sensitivity: 80%\n"),
              std::string::npos)
        << parameters;
    setup.run(scratchAndSpeck());
    const std::string expected =
        "    pixels in valid segments: " + std::to_string(b.myResultPixelCount) +
        "\n    smallest valid segment: " + std::to_string(b.myResultSmallestValidSegment) +
        " px\n    largest valid segment: " + std::to_string(b.myResultLargestValidSegment) +
        " px\n    segment count: 2 (includes invalid segments)\n";
    // The expected text is built from the result fields and searched for as one piece, so the
    // order of these lines is checked along with their numbers.
    const std::string results = printed([&] { b.printResults(); });
    EXPECT_NE(results.find("    transformed roi: Rectangle"), std::string::npos) << results;
    EXPECT_NE(results.find(expected), std::string::npos) << results;
}

TEST_F(BlemishToolTest, ComparisonNamesTheFirstDifference) {
    blemish().setEdgeSensitivity(80);
    setup.run(scratchAndSpeck());
    Inspection other(1 << 21);
    // Copying everything brings the results along with the parameters, which gives a twin that
    // differs in nothing until a case changes it.
    ASSERT_EQ(other.copyFrom(setup.insp, kCopyEverything), kInspOk);
    auto* twin = static_cast<Insp::BlemishTool*>(other.findToolByName(u"Blemish"));
    ASSERT_NE(twin, nullptr);
    struct Case {
        std::function<void()> change;
        bool parameters;
        const char* printed;
    };
    // Each case changes one field. The flag says whether that field is a parameter or a result,
    // and only that half is compared. The change to pixel 3 needs at least four pixels, which the
    // scratch provides.
    const Case cases[] = {
        {[&] { twin->myParamEdgeSensitivity = 7; }, true,
         "BLEMISH TOOL COMPARISON: myParamEdgeSensitivity not equal\n"},
        {[&] { twin->myParamMaxEdgeLength = 7; }, true,
         "BLEMISH TOOL COMPARISON: myParamMaxEdgeLength not equal\n"},
        {[&] { twin->myResultPixels[3].y += 1; }, false,
         "BLEMISH TOOL COMPARISON: myResultPixels[3] not equal\n"},
        {[&] { twin->myResultSegmentSizes.count = 1; }, false,
         "BLEMISH TOOL COMPARISON: myResultSegmentSizes SIZES not equal\n"},
        {[&] { twin->myResultLargestValidSegment = 1; }, false,
         "BLEMISH TOOL COMPARISON: myResultLargestValidSegment not equal\n"},
    };
    for (const Case& c : cases) {
        // Copying parameters and results again undoes the change of the case before; otherwise the
        // comparison would stop at that older difference.
        ASSERT_EQ(twin->copyParameters(blemish(), other), Insp::kToolOk);
        ASSERT_EQ(twin->copyResults(blemish()), Insp::kToolOk);
        EXPECT_TRUE(blemish().isEqualForRegression(*twin, true, true));
        c.change();
        // The captured text must be the one message and nothing more, so the comparison has to
        // stop at the first difference.
        EXPECT_EQ(printed([&] {
                      EXPECT_FALSE(
                          blemish().isEqualForRegression(*twin, c.parameters, !c.parameters));
                  }),
                  c.printed);
    }
}

// Written by a script without the program: the values the script put there.
TEST_F(BlemishToolTest, ReadsADocumentAndBlockMadeWithoutTheProgram) {
    OwnedHeap work(1 << 20);
    Inspection loaded(1 << 21);
    // The expected values below repeat what is stored in the two fixture files, so a change to
    // either file has to be made here as well.
    const saved::Loaded l =
        saved::load(loaded, saved::readText(saved::fixturePath("area_blemish.xml")),
                    saved::readBytes(saved::fixturePath("area_blemish.bin")), work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    const auto* b = static_cast<const Insp::BlemishTool*>(loaded.findToolByName(u"Blemish"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->myParamLevel, 1);
    VC::MaskedGenericShape region;
    region.primary.setCircle(VC::Circle(VC::FloatPoint(80.0f, 60.0f), 30.0f));
    region.masks[0].setRectangle(VC::Rectangle(VC::FloatPoint(80.0f, 60.0f), 10.0f, 8.0f, 0.0f));
    EXPECT_TRUE(b->myParamROI.isEqual(region));
    EXPECT_TRUE(b->myParamROI.masksEnabled);
    EXPECT_TRUE(b->myResultTransformedROI.isEqual(region));
    EXPECT_EQ(b->myParamMinEdgeLength, 3u);
    EXPECT_EQ(b->myParamMaxEdgeLength, 900u);
    EXPECT_EQ(b->myParamEdgeSensitivity, 75);
    // 2.25 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(b->myResultExecutionTimeMS, 2.25f);
    ASSERT_EQ(b->myResultPixels.count, 4);
    EXPECT_EQ(std::vector<int32_t>({b->myResultPixels[3].x, b->myResultPixels[3].y}),
              std::vector<int32_t>({30, 31}));
    // The sizes 3 and 1 account for the four pixels. With a minimum length of 3 only the first
    // segment is valid, so the count, the smallest and the largest are all 3.
    EXPECT_EQ(sizesOf(b->myResultSegmentSizes), std::vector<int32_t>({3, 1}));
    EXPECT_EQ(b->myResultPixelCount, 3);
    EXPECT_EQ(b->myResultSmallestValidSegment, 3);
    EXPECT_EQ(b->myResultLargestValidSegment, 3);
    EXPECT_EQ(loaded.clear(), 0);
}

class BlemishToolDocumentTest : public BlemishToolTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on d holding a
    // complete document with results.
    void SetUp() override {
        ASSERT_EQ(blemish().setEdgeSensitivity(80), Insp::kToolOk);
        ASSERT_EQ(blemish().setEdgeLengthRange(1, 33000), Insp::kToolOk);
        setup.run(scratchAndSpeck());
        ASSERT_EQ(blemish().myResultStatus, Insp::kToolOk);
        d = saved::save(setup.insp, work.heap);
        ASSERT_TRUE(d.saved);
    }
    // Saving and loading borrow this heap, and both must have returned everything by the end of
    // each test.
    void TearDown() override { EXPECT_TRUE(work.heap.checkEmpty()); }

    OwnedHeap work{1 << 21};
    saved::Document d;
};

TEST_F(BlemishToolDocumentTest, RoundTripsParametersResultsAndTheEdgeComponents) {
    // Loading into a separate inspection means that nothing can be carried over from the one that
    // was saved.
    Inspection loaded(1 << 21);
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    EXPECT_TRUE(saved::sameInspections(setup.insp, loaded, true));
    // Saving the loaded inspection must reproduce the text and the block exactly, which would also
    // reveal a value that the comparison above does not look at.
    const saved::Document again = saved::save(loaded, work.heap);
    EXPECT_EQ(again.xml, d.xml);
    EXPECT_EQ(again.binary, d.binary);

    // As python reads the block: edge pixels of 4 bytes (x, y), then the two
    // segment sizes of 4, keyed by tool 0 and type 5.
    const Insp::BlemishTool& b = blemish();
    const int32_t pixels = b.myResultPixels.count;
    // Eight hex digits and the terminating zero. Coordinates inside the image are not negative, so
    // %04x gives four digits for each.
    char first[9];
    std::snprintf(first, sizeof first, "%04x%04x", b.myResultPixels[0].x, b.myResultPixels[0].y);
    char sizes[17];
    std::snprintf(sizes, sizeof sizes, "%08x%08x", b.myResultSegmentSizes[0],
                  b.myResultSegmentSizes[1]);
    const std::string walked = saved::walkBlock(d.binary);
    // rfind with position 0 matches only at the very start, so the edge pixels must be the first
    // component of the block.
    EXPECT_EQ(walked.rfind("count 2\n0 5 6 0 " + std::to_string(4 * pixels) + " 4 " + first, 0), 0u)
        << walked;
    EXPECT_NE(walked.find("\n0 5 7 0 8 4 " + std::string(sizes) + "\n"), std::string::npos)
        << walked;
}

TEST_F(BlemishToolDocumentTest, LoadMessagesNameTheirKey) {
    const std::string failure = "XML LOAD FAILURE (Blemish Tool): ";
    const std::string warning = "XML LOAD WARNING (Blemish Tool): ";
    // File header, component header and pixels at 4 bytes each: a block cut here ends exactly
    // where the segment sizes would begin, so the pixels load and the sizes do not.
    const size_t onlyPixels = 12 + 16 + 4 * static_cast<size_t>(blemish().myResultPixels.count);
    struct Case {
        std::string xml;
        saved::Bytes binary;
        bool loads;
        std::string printed;
        std::function<void(const Insp::BlemishTool&)> check;
    };
    const auto unchanged = [](const Insp::BlemishTool&) {};
    // A missing parameter or count gives a warning and the default, and the load goes on; a value
    // out of range or a component missing from the block makes it fail. In the last case the
    // result status is 10000 instead of 0: the load then needs no components, so an empty block
    // passes without a message and the results stay empty.
    const Case cases[] = {
        {edit::replaced(edit::replaced(d.xml, "name=\"MinEdgeLength\" type=\"i32\" val=\"1\"",
                                       "name=\"MinEdgeLength\" type=\"i32\" val=\"50\""),
                        "name=\"MaxEdgeLength\" type=\"i32\" val=\"33000\"",
                        "name=\"MaxEdgeLength\" type=\"i32\" val=\"40\""),
         d.binary, false, failure + "Corrupt values found in MinEdgeLength and/or MaxEdgeLength.\n",
         unchanged},
        {edit::withoutLine(d.xml, "\"MinEdgeLength\""), d.binary, true,
         warning + "MinEdgeLength not found. Using defaults.\n",
         [](const Insp::BlemishTool& t) { EXPECT_EQ(t.myParamMinEdgeLength, 20u); }},
        {edit::withoutLine(d.xml, "\"EdgeSensitivity\""), d.binary, true,
         warning + "EdgeSensitivity is missing.\n",
         [](const Insp::BlemishTool& t) { EXPECT_EQ(t.myParamEdgeSensitivity, 60); }},
        {edit::replaced(d.xml, "name=\"EdgeSensitivity\" type=\"i32\" val=\"80\"",
                        "name=\"EdgeSensitivity\" type=\"i32\" val=\"101\""),
         d.binary, false, failure + "Invalid value (101) found for EdgeSensitivity.\n", unchanged},
        {edit::withoutLine(d.xml, "\"PixelCount\""), d.binary, true,
         warning + "PixelCount is missing.\n",
         [](const Insp::BlemishTool& t) { EXPECT_EQ(t.myResultPixelCount, 0); }},
        {d.xml, saved::Bytes(d.binary.begin(), d.binary.begin() + 12), false,
         failure + "Problem loading edge pixels from binary.\n", unchanged},
        {d.xml, saved::Bytes(d.binary.begin(), d.binary.begin() + onlyPixels), false,
         failure + "Problem loading segment sizes from binary.\n", unchanged},
        {edit::replaced(d.xml, "<Obj name=\"ResultStatus\" type=\"i32\" val=\"0\" />",
                        "<Obj name=\"ResultStatus\" type=\"i32\" val=\"10000\" />"),
         saved::Bytes(), true, "",
         [](const Insp::BlemishTool& t) {
             EXPECT_EQ(t.myResultPixelCount, 0);
             EXPECT_EQ(t.myResultPixels.count, 0);
         }},
    };
    for (const Case& c : cases) {
        // An edit that matched nothing would leave the document as it was and test nothing, so
        // each case must differ from the saved one.
        ASSERT_TRUE(c.xml != d.xml || c.binary != d.binary) << c.printed;
        Inspection loaded(1 << 21);
        const saved::Loaded l = saved::load(loaded, c.xml, c.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        const auto* t = static_cast<const Insp::BlemishTool*>(loaded.findToolByName(u"Blemish"));
        // The tool is present even after a failed load, so it can be looked up by name in every
        // case.
        ASSERT_NE(t, nullptr) << c.printed;
        c.check(*t);
        EXPECT_EQ(loaded.clear(), 0);
    }
}

TEST_F(BlemishToolDocumentTest, ToolThatFailedBeforeRelocatingLoadsBack) {
    Inspection fresh(1 << 21);
    Insp::Tool* tool = nullptr;
    ASSERT_EQ(fresh.createToolAtTail(Insp::kBlemishTool, u"Blemish", &tool), 0);
    // With no grey image the run ends before the region is relocated, so the saved document
    // describes a tool without results.
    VC::Album empty;
    fresh.run(empty, setup.context, nullptr, -1.0f);
    ASSERT_EQ(tool->myResultStatus, Insp::kToolInvalidGrayImage);
    const saved::Document stored = saved::save(fresh, work.heap);
    Inspection loaded(1 << 21);
    const saved::Loaded l = saved::load(loaded, stored.xml, stored.binary, work.heap);
    EXPECT_TRUE(l.loaded) << l.printed;
    // The failure status and the untouched results must come back as saved, because a failed run
    // is a valid state to store.
    EXPECT_TRUE(saved::sameInspections(fresh, loaded, true));
}

} // namespace
