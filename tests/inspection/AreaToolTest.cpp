/*
 * Runs the area tool on pictures whose parts are known in advance and compares what it counted,
 * kept and flagged. Most tests use one inspection that holds the area tool and a test tool judging
 * its blob count: they set the ranges, run a picture and read the result fields. Blobs are
 * connected pixels within the intensity range and the region, and their records point into a
 * shared list of runs. Later tests cover limits, statistics, level changes, printing and
 * comparison, and the saved form, where a second fixture saves one finished run for the tests to
 * load or edit.
 */
#include "inspection/AreaTool.h"

#include "DocumentText.h"
#include "MeasureToolSetup.h"
#include "SavedInspection.h"
#include "inspection/LocateTool.h"
#include "vision/images/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using measure::Picture;

// The one intensity inside the tool's default range of 0 to 0, so parts drawn with it count
// without any setup.
constexpr uint8_t kBlack = 0;

// What a test knows of a drawn part: its area and its centroid.
struct Part {
    int32_t area;
    float x;
    float y;
};

std::string printed(const std::function<void()>& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// x and y are the centre: (160, 120) with 240 x 160 spans columns 40 to 280 and rows 40 to 200,
// the default region that the pictures here are drawn for.
VC::MaskedGenericShape rectangleRegion(float x, float y, float width, float height) {
    VC::MaskedGenericShape region;
    region.primary.setRectangle(VC::Rectangle(VC::FloatPoint(x, y), width, height, 0.0f));
    return region;
}

// Works on its own copy, and lets the tests compare areas without relying on the order in which
// blobs were found.
std::vector<int32_t> sorted(std::vector<int32_t> values) {
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<int32_t> keptAreas(const Insp::AreaTool& tool) {
    std::vector<int32_t> areas;
    for (int32_t i = 0; i < tool.myResultBlobs.count; ++i)
        areas.push_back(tool.myResultBlobs[i].area);
    return sorted(areas);
}

// Unlike the kept blobs, this list also has the areas that the area range rejected.
std::vector<int32_t> allAreas(const Insp::AreaTool& tool) {
    const HeapArray<int32_t>& a = tool.myResultAllBlobAreas;
    return sorted(std::vector<int32_t>(a.elements, a.elements + a.count));
}

std::string hexOf(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Copies the bits rather than converting the number: 63.0f becomes 427c0000.
std::string hexOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return hexOf(bits);
}

class AreaToolTest : public ::testing::Test {
protected:
    Insp::AreaTool& area() { return *setup.tool; }
    const VC::BlobRecord& blobNamed(int32_t index) { return area().myResultBlobs[index]; }

    // The drawn parts of the picture, with one in an intensity out of range,
    // a speck below the least area, one outside the region and one cut by
    // its left edge (columns 40 to 50 of it lie inside).
    Picture parts(std::vector<Part>& counted) {
        Picture p;
        struct Drawn {
            int32_t x, y, width, height;
            uint8_t value;
            bool counted;
        };
        // With an intensity range of 0 to 50 the part of value 50 just counts and that of 51 just
        // does not. The 4 x 4 speck has 16 pixels, under the default least area of 20, and the
        // part at (10, 10) ends before the region begins at 40.
        const Drawn drawn[] = {
            {60, 60, 6, 5, kBlack, true},   {100, 60, 10, 10, kBlack, true},
            {150, 100, 4, 8, 20, true},     {200, 120, 25, 20, kBlack, true},
            {160, 160, 5, 7, 50, true},     {120, 150, 8, 8, 51, false},
            {80, 150, 4, 4, kBlack, false}, {10, 10, 8, 8, kBlack, false},
        };
        for (const Drawn& d : drawn) {
            p.fill(d.x, d.y, d.width, d.height, d.value);
            // Pixel x covers x to x + 1, so the 6 x 5 part at (60, 60) has its centroid at (63,
            // 62.5).
            if (d.counted)
                counted.push_back(
                    {d.width * d.height, d.x + d.width / 2.0f, d.y + d.height / 2.0f});
        }
        // Columns 30 to 50 are drawn and 40 to 50 lie inside: 11 x 10 = 110 pixels, centred at 40
        // + 5.5 and 180 + 5.
        p.fill(30, 180, 21, 10, kBlack);
        counted.push_back({110, 45.5f, 185.0f});
        return p;
    }

    measure::ToolInInspection<Insp::AreaTool> setup{Insp::kAreaTool, u"Area"};
};

TEST_F(AreaToolTest, NewToolTakesTheProductDefaults) {
    const Insp::AreaTool& a = area();
    EXPECT_EQ(a.getToolType(), Insp::kAreaTool);
    EXPECT_TRUE(a.myParamROI.isEqual(rectangleRegion(160.0f, 120.0f, 240.0f, 160.0f)));
    EXPECT_FALSE(a.myParamROI.hasMasks());
    // Only black pixels, blobs of 20 to 33000 pixels.
    EXPECT_EQ(a.myParamMinIntensity, 0);
    EXPECT_EQ(a.myParamMaxIntensity, 0);
    EXPECT_EQ(a.myParamMinBlobArea, 20u);
    EXPECT_EQ(a.myParamMaxBlobArea, 33000u);
    EXPECT_EQ(a.myResultStatus, Insp::kToolNotRun);
    // With no run behind it the tool has no blob to point at, so indices and areas are -1 and not
    // 0, which would be a valid index.
    EXPECT_EQ(a.myResultIndexOfSmallestBlob, -1);
    EXPECT_EQ(a.myResultIndexOfLargestBlob, -1);
    EXPECT_EQ(a.myResultAreaMin, -1);
    EXPECT_EQ(a.myResultAreaMax, -1);
    EXPECT_EQ(area().validateParameters(), Insp::kToolOk);
}

TEST_F(AreaToolTest, CountsAndMeasuresTheDrawnPartsAndTheTestToolDecides) {
    std::vector<Part> counted;
    const Picture picture = parts(counted);
    ASSERT_EQ(area().setIntensityRange(0, 50), Insp::kToolOk);
    // Passes only while the count lies in 6 to 6, so the outcome of the inspection depends on the
    // blob count.
    setup.passWhile(6, 6);
    setup.run(picture);
    const Insp::AreaTool& a = area();
    ASSERT_EQ(a.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(a.myResultBlobCount, 6);
    EXPECT_EQ(setup.insp.InspectionOutcome, kInspPass);
    std::vector<int32_t> expected;
    for (const Part& p : counted)
        expected.push_back(p.area);
    EXPECT_EQ(keptAreas(a), sorted(expected));
    // Every labelled blob, the speck included.
    expected.push_back(16);
    EXPECT_EQ(allAreas(a), sorted(expected));
    // The speck of 16 pixels is in the list of all areas but not in the extremes, which cover only
    // blobs within the area range.
    EXPECT_EQ(a.myResultAreaMin, 30);
    EXPECT_EQ(a.myResultAreaMax, 500);
    EXPECT_EQ(blobNamed(a.myResultIndexOfSmallestBlob).area, 30);
    EXPECT_EQ(blobNamed(a.myResultIndexOfLargestBlob).area, 500);
    for (int32_t i = 0; i < a.myResultBlobs.count; ++i) {
        const VC::BlobRecord& blob = a.myResultBlobs[i];
        // The six areas 30, 100, 32, 500, 35 and 110 differ, so an area is enough to find the
        // drawn part.
        const auto part = std::find_if(counted.begin(), counted.end(),
                                       [&](const Part& p) { return p.area == blob.area; });
        ASSERT_NE(part, counted.end());
        EXPECT_EQ(blob.centroid, VC::FloatPoint(part->x, part->y)) << blob.area;
        // Its runs hold its pixels.
        int32_t pixels = 0;
        // A run's end is its last pixel, hence the + 1; a blob owns streakCount consecutive runs
        // from firstStreak on.
        for (int32_t k = blob.firstStreak; k < blob.firstStreak + blob.streakCount; ++k)
            pixels += a.myResultStreaks[k].end - a.myResultStreaks[k].start + 1;
        EXPECT_EQ(pixels, blob.area);
    }
    EXPECT_FALSE(a.resultTruncated || a.resultOverflow || a.resultAllocationFailed);

    setup.passWhile(7, 10);
    // Without a picture the run takes the one shown before: still six blobs, now below the range
    // of 7 to 10.
    setup.run();
    EXPECT_EQ(setup.insp.InspectionOutcome, kInspFail);
    // The second heap is working memory; whatever a run takes from it has to be back by the end.
    EXPECT_TRUE(setup.second.heap.checkEmpty());
}

// The parts are drawn by ImageMagick, which also counted each one's pixels.
TEST_F(AreaToolTest, MeasuresThePartsOfAnImageMagickBitmap) {
    VC::GrayImage image(measure::kWidth, measure::kHeight);
    const std::string path = saved::fixturePath("../tools/parts.bmp");
    const std::u16string widePath(path.begin(), path.end());
    ASSERT_EQ(VC::readImageFromFile(image, widePath.c_str(), nullptr, 0), 0);
    ASSERT_EQ(image.width, measure::kWidth);
    ASSERT_EQ(image.height, measure::kHeight);
    Picture picture;
    for (int32_t y = 0; y < image.height; ++y)
        std::copy(image.row(y), image.row(y) + image.width, &picture.at(0, y));
    std::ifstream list(saved::fixturePath("../tools/parts.areas"));
    std::vector<int32_t> everyPart;
    std::vector<int32_t> largeParts;
    for (int32_t n = 0; list >> n;) {
        everyPart.push_back(n);
        // 20 is the tool's default least area; a smaller part still belongs in the list of all
        // areas.
        if (n >= 20)
            largeParts.push_back(n);
    }
    // Also stops the test when the list cannot be read, which would otherwise leave both
    // expectations empty.
    ASSERT_EQ(everyPart.size(), 7u);
    setup.run(picture);
    ASSERT_EQ(area().myResultStatus, Insp::kToolOk);
    EXPECT_EQ(area().myResultBlobCount, 6);
    EXPECT_EQ(keptAreas(area()), sorted(largeParts));
    EXPECT_EQ(allAreas(area()), sorted(everyPart));
}

TEST_F(AreaToolTest, NoPixelInRangeGivesNoBlobsAndLeavesTheMeasureTracker) {
    setup.run(Picture());
    const Insp::AreaTool& a = area();
    EXPECT_EQ(a.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(a.myResultBlobCount, 0);
    EXPECT_EQ(a.myResultIndexOfSmallestBlob, -1);
    EXPECT_EQ(a.myResultIndexOfLargestBlob, -1);
    EXPECT_EQ(a.myResultAreaMin, -1);
    EXPECT_EQ(a.myResultAreaMax, -1);
    // A run without blobs is a count of 0 and enters the statistics; it has no area, so the
    // measure stays unset and no false 0 becomes its minimum.
    EXPECT_TRUE(a.statistics.count.isSet);
    EXPECT_EQ(a.statistics.count.maximum, 0);
    EXPECT_FALSE(a.statistics.measure.isSet);
}

TEST_F(AreaToolTest, RunStatusesNameWhatWentWrong) {
    std::vector<Part> counted;
    const Picture picture = parts(counted);
    OwnedHeap smallScratch(4096);
    OwnedHeap smallFirst(4096);
    // Each context shrinks one heap to 4096 bytes: a small second heap leaves no room for the
    // analysis results, a small first heap none for its work lists, and the two fail with
    // different statuses.
    VC::VisionRunContext tightScratch(&setup.first.heap, &smallScratch.heap, 1);
    VC::VisionRunContext noWorkLists(&smallFirst.heap, &setup.second.heap, 1);
    VC::Album empty;
    Picture dots;
    // 53 rows of 80 single pixels, 4240 in all, spaced by 3 so that none touch, not even at a
    // corner.
    for (int32_t y = 41; y < 199; y += 3)
        for (int32_t x = 41; x < 279; x += 3)
            dots.at(x, y) = kBlack;
    Insp::AreaTool& a = area();
    VC::MaskedGenericShape masked = a.myParamROI;
    // The region's own shape as a mask covers it completely and leaves no pixel to inspect.
    masked.masks[0] = masked.primary;
    const auto inspect = [&] { setup.run(); };
    struct Case {
        std::function<void()> arrange;
        std::function<void()> run;
        int32_t status;
        const char* what;
    };
    // The region centred at column 390 and 200 wide spans 290 to 490, so in an image 320 wide only
    // 30 of its 200 columns, 15%, are inside. The dots need a least area of 1, or each single
    // pixel would be rejected by size.
    const Case cases[] = {
        {[&] { a.setROI(rectangleRegion(160.0f, 120.0f, 0.0f, 50.0f)); }, inspect,
         Insp::kToolInvalidRoi, "region of no width"},
        {[&] { a.setROI(masked); }, inspect, Insp::kToolInvalidRoi, "region wholly masked"},
        {[&] { a.setROI(rectangleRegion(390.0f, 120.0f, 200.0f, 50.0f)); }, inspect,
         Insp::kToolRoiOutOfBounds, "15% inside the image"},
        {[&] { a.setROI(rectangleRegion(1000.0f, 1000.0f, 20.0f, 20.0f)); }, inspect,
         Insp::kToolRoiOutOfBounds, "wholly outside"},
        {[&] { setup.images.album.setLevel(1); }, inspect, Insp::kToolLevelBelowBase,
         "level below base"},
        {[] {}, [&] { setup.insp.run(empty, setup.context, nullptr, -1.0f); },
         Insp::kToolInvalidGrayImage, "no grey image"},
        {[] {}, [&] { setup.insp.run(setup.images.album, tightScratch, nullptr, -1.0f); },
         Insp::kToolOutOfMemory, "no room for the analysis results"},
        {[] {}, [&] { setup.insp.run(setup.images.album, noWorkLists, nullptr, -1.0f); },
         Insp::kToolUnexpectedStatus, "the analysis has no work lists"},
        {[&] {
             a.setBlobAreaRange(1, 33000);
             setup.show(dots);
         },
         inspect, Insp::kToolBlobLimit, "more blobs than one analysis takes"},
    };
    for (const Case& c : cases) {
        // Picture and parameters are restored before arrange(), which may replace either; the
        // other way round the case would be undone.
        setup.show(picture);
        a.setDefaultParameters();
        c.arrange();
        c.run();
        EXPECT_EQ(a.myResultStatus, c.status) << c.what;
        EXPECT_EQ(a.myResultBlobCount, 0) << c.what;
        EXPECT_EQ(a.myResultBlobs.count, 0) << c.what;
        EXPECT_EQ(a.myResultIndexOfLargestBlob, -1) << c.what;
        EXPECT_EQ(a.myResultAreaMax, -1) << c.what;
        EXPECT_TRUE(smallScratch.heap.checkEmpty()) << c.what;
        EXPECT_TRUE(setup.second.heap.checkEmpty()) << c.what;
        // Undoes the level case, whose album level would otherwise spoil the cases after it.
        setup.images.album.setLevel(0);
    }
}

TEST_F(AreaToolTest, ToolAnchoredToAFailedLocateCannotRun) {
    Insp::Tool* tool = nullptr;
    // Put at the head so that it runs before the area tool, which then finds its anchor failed and
    // reports that instead of a result of its own.
    ASSERT_EQ(setup.insp.createToolAtHead(Insp::kLocateTool, u"Locate", &tool), 0);
    ASSERT_EQ(area().setAnchorTool(tool), 0);
    setup.run(Picture());
    EXPECT_EQ(tool->myResultStatus, Insp::kToolNoAnchorProduced);
    EXPECT_EQ(area().myResultStatus, Insp::kToolAnchorNotOk);
}

// 30 x 20 blobs two rows tall, numbered in reading order: 3 pixels wide, the
// smallest 1 and the largest 5. The first 500 are kept; a smallest or largest
// blob beyond them takes one of the last two places.
TEST_F(AreaToolTest, KeepsFiveHundredOfSixHundredBlobsWithTheirExtremes) {
    struct Case {
        int32_t smallestAt;
        int32_t largestAt;
        int32_t smallestIndex;
        int32_t largestIndex;
        const char* what;
    };
    // A cut smallest goes to place 498 and a cut largest to 499. If the other extreme already
    // stands there by its own number, the neighbouring place is used: with the largest at 498, the
    // smallest from 560 goes to 499; with the smallest at 499, the largest from 560 goes to 498.
    // Extremes among the first 500 keep their place.
    const Case cases[] = {
        {10, 549, 10, 499, "largest cut"},
        {580, 9, 498, 9, "smallest cut"},
        {560, 550, 498, 499, "both cut"},
        {560, 498, 499, 498, "smallest cut, largest kept in place 498"},
        {499, 560, 499, 498, "largest cut, smallest kept in place 499"},
    };
    for (const Case& c : cases) {
        Picture grid;
        for (int32_t k = 0; k < 600; ++k) {
            // Two rows tall, so the areas are 2, 10 and 6; unique extremes make the expected
            // indices certain.
            const int32_t width = k == c.smallestAt ? 1 : k == c.largestAt ? 5 : 3;
            grid.fill(41 + 8 * (k % 30), 41 + 8 * (k / 30), width, 2, kBlack);
        }
        // The default least area of 20 would reject every blob of this grid.
        ASSERT_EQ(area().setBlobAreaRange(1, 33000), Insp::kToolOk);
        setup.run(grid);
        const Insp::AreaTool& a = area();
        ASSERT_EQ(a.myResultStatus, Insp::kToolOk) << c.what;
        EXPECT_EQ(a.myResultBlobCount, 600) << c.what;
        EXPECT_EQ(a.myResultBlobs.count, 500) << c.what;
        EXPECT_EQ(a.myResultAllBlobAreas.count, 500) << c.what;
        EXPECT_EQ(a.resultTruncated, 1) << c.what;
        EXPECT_EQ(a.myResultAreaMin, 2) << c.what;
        EXPECT_EQ(a.myResultAreaMax, 10) << c.what;
        EXPECT_EQ(a.myResultIndexOfSmallestBlob, c.smallestIndex) << c.what;
        EXPECT_EQ(a.myResultIndexOfLargestBlob, c.largestIndex) << c.what;
        EXPECT_EQ(blobNamed(c.smallestIndex).area, 2) << c.what;
        EXPECT_EQ(blobNamed(c.largestIndex).area, 10) << c.what;
        // The blobs in reading order: number 123 is column 3 of row 4, from 0.
        EXPECT_EQ(blobNamed(123).centroid,
                  VC::FloatPoint(41.0f + 24.0f + 1.5f, 41.0f + 32.0f + 1.0f))
            << c.what;
    }
}

// An inspection heap with room for its tools but not for 500 blobs: the count
// and the largest area stay whole, the blobs are not kept, and the flag says
// so.
TEST_F(AreaToolTest, KeptListsWithoutRoomRaiseTheAllocationFlag) {
    measure::ToolInInspection<Insp::AreaTool> small(Insp::kAreaTool, u"Area", 12288);
    Picture grid;
    for (int32_t k = 0; k < 600; ++k)
        grid.fill(41 + 8 * (k % 30), 41 + 8 * (k / 30), 3, 2, kBlack);
    ASSERT_EQ(small.tool->setBlobAreaRange(1, 33000), Insp::kToolOk);
    small.run(grid);
    const Insp::AreaTool& a = *small.tool;
    EXPECT_EQ(a.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(a.resultAllocationFailed, 1);
    EXPECT_EQ(a.myResultBlobCount, 600);
    EXPECT_EQ(a.myResultAreaMax, 6);
    EXPECT_EQ(a.myResultBlobs.count, 0);
    // The indices point into the kept list, so without it they are -1 even though the largest area
    // is known.
    EXPECT_EQ(a.myResultIndexOfSmallestBlob, -1);
    EXPECT_EQ(a.myResultIndexOfLargestBlob, -1);

    ASSERT_EQ(area().setBlobAreaRange(1, 33000), Insp::kToolOk);
    setup.run(grid);
    ASSERT_EQ(area().myResultBlobs.count, 500);
    // 500 kept blobs do not fit in the small inspection either; the copy reports that with this
    // status.
    EXPECT_EQ(small.tool->copyResults(area()), Insp::kToolNoRelocationAnchor);
}

// 50 bars of 100 rows: 5,000 runs, of which a region of at most 320 x 240
// pixels keeps half of the analysis' 8,000.
TEST_F(AreaToolTest, KeepsHalfTheRunsOneAnalysisTakes) {
    // Each bar is one blob with a run in each of its 100 rows. All 5,000 fit into one analysis, so
    // the overflow flag stays 0; only the stored list is cut to 4,000, which raises the truncation
    // flag.
    Picture bars;
    for (int32_t k = 0; k < 50; ++k)
        bars.fill(41 + 4 * k, 50, 1, 100, kBlack);
    setup.run(bars);
    const Insp::AreaTool& a = area();
    ASSERT_EQ(a.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(a.myResultBlobs.count, 50);
    EXPECT_EQ(a.myResultStreaks.count, 4000);
    EXPECT_EQ(a.resultTruncated, 1);
    EXPECT_EQ(a.resultOverflow, 0);
}

// More runs than the analysis labels: stripes one pixel wide, two apart,
// cut where the run list ends. The result is still shown, marked as cut.
TEST_F(AreaToolTest, AnalysisThatLeftPixelsOutRaisesTheOverflowFlag) {
    Picture stripes;
    // 120 stripes of 160 rows are 19,200 runs. Taken row by row, 8,000 of them cover 66 full rows,
    // so each stripe is still found, once, with an area above the least of 20.
    for (int32_t x = 40; x < 280; x += 2)
        stripes.fill(x, 40, 1, 160, kBlack);
    setup.run(stripes);
    const Insp::AreaTool& a = area();
    EXPECT_EQ(a.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(a.resultOverflow, 1);
    EXPECT_EQ(a.myResultBlobCount, 120);
}

TEST_F(AreaToolTest, StatisticsFollowASequenceOfRuns) {
    Picture one;
    one.fill(60, 60, 6, 5, kBlack);
    Picture three;
    three.fill(60, 60, 5, 8, kBlack);
    three.fill(100, 60, 5, 10, kBlack);
    three.fill(140, 60, 6, 10, kBlack);
    setup.passWhile(1, 2);
    // The counts are 1, 3 and 0, so with a range of 1 to 2 the first run passes and the others
    // fail. The last has no area, so the smallest measure stays 30, and the largest is the 60 of
    // the second run.
    for (const Picture& p : {one, three, Picture()})
        setup.run(p);
    const Insp::CountStatistics& s = area().statistics;
    EXPECT_EQ(s.passedCount, 1u);
    EXPECT_EQ(s.failedCount, 2u);
    EXPECT_EQ(s.count.minimum, 0);
    EXPECT_EQ(s.count.maximum, 3);
    EXPECT_EQ(s.measure.minimum, 30);
    EXPECT_EQ(s.measure.maximum, 60);
    EXPECT_TRUE(s.executionTime.isSet);

    // The copy keeps the statistics while the original is reset, and later gives them back.
    Inspection copy(1 << 21);
    ASSERT_EQ(copy.copyFrom(setup.insp, kCopyEverything), kInspOk);
    const auto* copied = static_cast<const Insp::AreaTool*>(copy.findToolByName(u"Area"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->statistics.failedCount, 2u);
    EXPECT_EQ(copied->statistics.measure.maximum, 60);
    EXPECT_TRUE(area().isEqualForRegression(*copied, true, true));

    setup.insp.resetStatistics();
    EXPECT_EQ(s.passedCount + s.failedCount, 0u);
    EXPECT_FALSE(s.count.isSet || s.measure.isSet || s.executionTime.isSet);
    EXPECT_EQ(s.count.minimum, -1);
    EXPECT_EQ(s.measure.maximum, -1);
    EXPECT_EQ(s.executionTime.minimum, -1.0f);
    ASSERT_EQ(setup.insp.copyStatisticsFrom(&copy), kInspOk);
    EXPECT_EQ(s.measure.maximum, 60);
}

TEST_F(AreaToolTest, ChangeLevelScalesTheRegionAndTheAreasBySquares) {
    Insp::AreaTool& a = area();
    // Set by hand, as no run has happened yet, to show that the result region is scaled along with
    // the parameters.
    a.myResultTransformedROI = rectangleRegion(100.0f, 80.0f, 40.0f, 20.0f);
    ASSERT_EQ(a.changeLevel(1), Insp::kToolOk);
    EXPECT_EQ(a.myParamLevel, 1);
    EXPECT_TRUE(a.myParamROI.isEqual(rectangleRegion(80.0f, 60.0f, 120.0f, 80.0f)));
    EXPECT_TRUE(a.myResultTransformedROI.isEqual(rectangleRegion(50.0f, 40.0f, 20.0f, 10.0f)));
    // One level up halves lengths and quarters areas: 20 / 4 = 5 and 33000 / 4 = 8250.
    EXPECT_EQ(a.myParamMinBlobArea, 5u);
    EXPECT_EQ(a.myParamMaxBlobArea, 8250u);

    // A part of 20 x 20 pixels is 10 x 10 on level 1.
    Picture p;
    p.fill(100, 100, 20, 20, kBlack);
    setup.run(p);
    EXPECT_EQ(a.myResultStatus, Insp::kToolOk);
    EXPECT_EQ(keptAreas(a), std::vector<int32_t>{100});

    // Asking for the level already set must scale nothing, or 8250 would be quartered again.
    ASSERT_EQ(a.changeLevel(1), Insp::kToolOk);
    EXPECT_EQ(a.myParamMaxBlobArea, 8250u);
    ASSERT_EQ(a.changeLevel(0), Insp::kToolOk);
    EXPECT_EQ(a.myParamMinBlobArea, 20u);
    EXPECT_EQ(a.myParamMaxBlobArea, 33000u);
    EXPECT_EQ(a.changeLevel(4), Insp::kToolInvalidParameters);
    EXPECT_EQ(a.myParamLevel, 0);
    // Limits beyond 32 bits stop at the largest count.
    ASSERT_EQ(a.setLevel(3), Insp::kToolOk);
    // From level 3 to 0 areas grow by 8 * 8 = 64: 7 becomes 448, while 6,400,000,000 exceeds 32
    // bits and is held at 4294967295 instead of wrapping.
    ASSERT_EQ(a.setBlobAreaRange(7, 100000000), Insp::kToolOk);
    ASSERT_EQ(a.changeLevel(0), Insp::kToolOk);
    EXPECT_EQ(a.myParamMinBlobArea, 448u);
    EXPECT_EQ(a.myParamMaxBlobArea, UINT32_MAX);
}

TEST_F(AreaToolTest, SettersAndValidationRefuseWhatTheToolCannotUse) {
    Insp::AreaTool& a = area();
    const VC::MaskedGenericShape before = a.myParamROI;
    EXPECT_EQ(a.setROI(VC::MaskedGenericShape()), Insp::kToolInvalidParameters);
    EXPECT_TRUE(a.myParamROI.isEqual(before));
    EXPECT_EQ(a.setIntensityRange(5, 4), Insp::kToolInvalidParameters);
    EXPECT_EQ(a.setBlobAreaRange(5, 4), Insp::kToolInvalidParameters);
    EXPECT_EQ(a.myParamMaxIntensity, 0);
    EXPECT_EQ(a.myParamMaxBlobArea, 33000u);
    struct Case {
        std::function<void()> change;
        int32_t status;
        const char* what;
    };
    // The area setter accepts a range past the frame as long as it is not crossed, and leaves it
    // to validateParameters() to refuse. Crossed values get past the setters only by writing the
    // fields directly, as some cases do.
    const Case cases[] = {
        {[&] { a.setIntensityRange(255, 255); }, Insp::kToolOk, "brightest only"},
        {[&] { a.myParamMinIntensity = 9; }, Insp::kToolInvalidParameters, "intensities crossed"},
        {[&] { a.setBlobAreaRange(0, 360960); }, Insp::kToolOk, "whole frame"},
        {[&] { a.setBlobAreaRange(0, 360961); }, Insp::kToolInvalidParameters, "past the frame"},
        {[&] { a.setBlobAreaRange(0x80000000u, 0x80000000u); }, Insp::kToolInvalidParameters,
         "past 31 bits"},
        {[&] { a.myParamMinBlobArea = 40000; }, Insp::kToolInvalidParameters, "areas crossed"},
        {[&] { a.myParamROI = VC::MaskedGenericShape(); }, Insp::kToolInvalidParameters,
         "no region"},
        {[&] { a.myParamLevel = 4; }, Insp::kToolInvalidParameters, "level 4"},
    };
    for (const Case& c : cases) {
        a.setDefaultParameters();
        c.change();
        EXPECT_EQ(a.validateParameters(), c.status) << c.what;
    }
}

TEST_F(AreaToolTest, PrintsRegionRangesAndTheAnnotatedBlobs) {
    Insp::AreaTool& a = area();
    a.setIntensityRange(0, 90);
    a.myParamROI.masks[2].setCircle(VC::Circle(VC::FloatPoint(100.0f, 100.0f), 5.0f));
    const std::string parameters = printed([&] { a.printParameters(); });
    EXPECT_NE(parameters.find("    roi: Rectangle: center={160.00, 120.00}, width=240.00, "
                              "height=160.00, angle=0.00(rads) or 0.00(degs)\n"
                              "        mask 0: Nil Shape\n"),
              std::string::npos)
        << parameters;
    EXPECT_NE(parameters.find("        mask 9: Nil Shape\n"
                              "    intensity range: 0 to 90\n"
                              "    area range: 20 to 33000\n"),
              std::string::npos)
        << parameters;

    // An unmasked region must print no mask lines with the results, which the last check looks
    // for.
    a.myParamROI.clearMasks();
    Picture p;
    p.fill(60, 60, 6, 5, kBlack);
    p.fill(100, 60, 10, 10, kBlack);
    setup.run(p);
    const std::string results = printed([&] { a.printResults(); });
    // A run for each row gives 5 + 10 = 15, and the numbers #0 and #1 are places in the kept list.
    EXPECT_NE(results.find("    blob count: 2 (2 annotated)\n"
                           "    smallest blob: 30, annotated:(#0) 63.000000, 62.500000, 30 px\n"
                           "    largest blob: 100, annotated:(#1) 105.000000, 65.000000, 100 px\n"
                           "    streak count: 15\n"
                           "    all areas count: 2\n"),
              std::string::npos)
        << results;
    EXPECT_EQ(results.find("mask"), std::string::npos) << results;
}

TEST_F(AreaToolTest, ComparisonNamesTheFirstDifference) {
    std::vector<Part> counted;
    setup.run(parts(counted));
    Inspection other(1 << 21);
    ASSERT_EQ(other.copyFrom(setup.insp, kCopyEverything), kInspOk);
    auto* twin = static_cast<Insp::AreaTool*>(other.findToolByName(u"Area"));
    ASSERT_NE(twin, nullptr);
    struct Case {
        std::function<void()> change;
        bool parameters;
        const char* printed;
    };
    // The flag tells which half the change belongs to, parameters or results. The comparison names
    // only the first difference, so one line is expected per case.
    const Case cases[] = {
        {[&] { twin->myParamMaxIntensity = 7; }, true,
         "AREA TOOL COMPARISON: myParamMaxIntensity not equal\n"},
        {[&] { twin->myParamROI.masks[4].setCircle(VC::Circle(VC::FloatPoint(1, 1), 1)); }, true,
         "AREA TOOL COMPARISON: myParamROI not equal\n"},
        {[&] { twin->myResultBlobs[2].centroid.y += 0.5f; }, false,
         "AREA TOOL COMPARISON: myResultBlobs[2] not equal\n"},
        {[&] { twin->myResultStreaks.count -= 1; }, false,
         "AREA TOOL COMPARISON: myResultStreaks SIZES not equal\n"},
        {[&] { twin->myResultAllBlobAreas[1] += 1; }, false,
         "AREA TOOL COMPARISON: myResultAllBlobAreas[1] not equal\n"},
        {[&] { twin->myResultAreaMax = 1; }, false,
         "AREA TOOL COMPARISON: myResultAreaMax not equal\n"},
    };
    for (const Case& c : cases) {
        // Brings the twin back in line, as the previous case left its change in place.
        ASSERT_EQ(twin->copyParameters(area(), other), Insp::kToolOk);
        ASSERT_EQ(twin->copyResults(area()), Insp::kToolOk);
        EXPECT_TRUE(area().isEqualForRegression(*twin, true, true));
        c.change();
        // Only the changed half is compared here and must differ with its message; the other half,
        // compared below, must still be equal.
        EXPECT_EQ(printed([&] {
                      EXPECT_FALSE(area().isEqualForRegression(*twin, c.parameters, !c.parameters));
                  }),
                  c.printed);
        EXPECT_TRUE(area().isEqualForRegression(*twin, !c.parameters, c.parameters));
    }
    // The masks-enabled flag is not part of the region.
    ASSERT_EQ(twin->copyParameters(area(), other), Insp::kToolOk);
    twin->myParamROI.masksEnabled = !twin->myParamROI.masksEnabled;
    EXPECT_TRUE(area().isEqualForRegression(*twin, true, false));
}

// Starts each test from one saved inspection with six kept blobs. The work heap serves saving and
// loading alike, and TearDown fails the test if anything taken from it is still out.
class AreaToolDocumentTest : public AreaToolTest {
protected:
    void SetUp() override {
        std::vector<Part> counted;
        ASSERT_EQ(area().setIntensityRange(0, 50), Insp::kToolOk);
        setup.run(parts(counted));
        ASSERT_EQ(area().myResultStatus, Insp::kToolOk);
        d = saved::save(setup.insp, work.heap);
        ASSERT_TRUE(d.saved);
    }
    void TearDown() override { EXPECT_TRUE(work.heap.checkEmpty()); }

    // Null when no tool has this name, since the cast passes null through; the name must belong to
    // an area tool.
    const Insp::AreaTool* loadedArea(const Inspection& loaded) {
        return static_cast<const Insp::AreaTool*>(loaded.findToolByName(u"Area"));
    }

    OwnedHeap work{1 << 21};
    saved::Document d;
};

TEST_F(AreaToolDocumentTest, RoundTripsParametersResultsAndTheBlobComponents) {
    Inspection loaded(1 << 21);
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    EXPECT_TRUE(saved::sameInspections(setup.insp, loaded, true));
    // Saving the loaded inspection again must give the same bytes, which also catches a lost field
    // that the comparison ignores.
    const saved::Document again = saved::save(loaded, work.heap);
    EXPECT_EQ(again.xml, d.xml);
    EXPECT_EQ(again.binary, d.binary);

    // The block as python reads it: blobs of 20 bytes (the first, 6 x 5 at
    // (60, 60), holds runs 0 to 4 and its centroid's float bits), runs of 6,
    // areas of 4, each keyed by tool 0 and type 1.
    const std::string walked = saved::walkBlock(d.binary);
    const std::string firstBlob = hexOf(0u) + hexOf(5u) + hexOf(30u) + hexOf(63.0f) + hexOf(62.5f);
    // rfind with position 0 matches only at the start. 120 bytes are 6 blobs of 20; the 360 and 28
    // below are 60 runs of 6 and 7 areas of 4, the seventh being the speck.
    EXPECT_EQ(walked.rfind("count 3\n0 1 3 0 120 20 " + firstBlob, 0), 0u) << walked;
    // Each run is row, start and end in 16 bits: 003c 003c 0041 is row 60, columns 60 to 65, and
    // 003d begins row 61.
    EXPECT_NE(walked.find("\n0 1 4 0 360 6 003c003c0041003d003c0041"), std::string::npos) << walked;
    EXPECT_NE(walked.find("\n0 1 5 0 28 4 0000001e"), std::string::npos) << walked;

    // xmllint reads the file independently of the program's own reader, so the document has to be
    // well-formed XML and hold the values under the expected names.
    const std::string file = saved::scratchFile("area.xml");
    saved::writeFile(file, d.xml);
    EXPECT_EQ(saved::runCommand("xmllint --noout " + file).status, 0);
    const std::string tool = "/TarvekVisionSensor/Node[@type=\"Inspection\"]/Node[@type=\"Tools\"]/"
                             "Node[@type=\"Tool\"][1]";
    const saved::Command maxIntensity = saved::runCommand(
        "xmllint --xpath 'string(" + tool +
        "/Node[@type=\"ToolParameters\"]/Obj[@name=\"MaxIntensity\"]/@val)' " + file);
    EXPECT_EQ(maxIntensity.output, "50\n");
    const saved::Command count = saved::runCommand(
        "xmllint --xpath 'string(" + tool +
        "/Node[@type=\"ToolResults\"]/Obj[@name=\"ResultBlobCount\"]/@val)' " + file);
    EXPECT_EQ(count.output, "6\n");
}

TEST_F(AreaToolDocumentTest, LoadMessagesNameTheirKey) {
    const std::string failure = "XML LOAD FAILURE (Area Tool): ";
    const std::string warning = "XML LOAD WARNING (Area Tool): ";
    const std::string notRun = "<Obj name=\"ResultStatus\" type=\"i32\" val=\"10000\" />";
    const std::string ran = "<Obj name=\"ResultStatus\" type=\"i32\" val=\"0\" />";
    struct Case {
        std::string xml;
        saved::Bytes binary;
        bool loads;
        std::string printed;
        std::function<void(const Insp::AreaTool&)> check;
    };
    const auto unchanged = [](const Insp::AreaTool&) {};
    // A missing limit or result entry costs a warning at most, while a crossed pair, a shape
    // without its width or a cut block fails the load. The limits are read in pairs: without
    // MinIntensity the stored maximum of 50 is not taken either and stays 0. The corrupt cases
    // raise a minimum past its maximum: 51 over 50, 40000 over 33000.
    const Case cases[] = {
        {edit::replaced(d.xml, "<Node type=\"GenericShape\" name=\"ROI\">",
                        "<Node type=\"GenericShape\" name=\"Region\">"),
         d.binary, true, warning + "GenericShape not found. Keeping default.\n",
         [](const Insp::AreaTool& t) {
             EXPECT_TRUE(t.myParamROI.isEqual(GetAreaDefaults().region));
         }},
        {edit::withoutLine(d.xml, "\"Width\""), d.binary, false,
         "XML LOAD FAILURE: problem reading 'Width'.\n", unchanged},
        {edit::withoutLine(d.xml, "\"MaxBlobArea\""), d.binary, true,
         warning + "MaxBlobArea not found. Using defaults.\n",
         [](const Insp::AreaTool& t) {
             EXPECT_EQ(t.myParamMinBlobArea, 20u);
             EXPECT_EQ(t.myParamMaxBlobArea, 33000u);
         }},
        {edit::withoutLine(d.xml, "\"MinIntensity\""), d.binary, true,
         warning + "MinIntensity not found. Keeping defaults.\n",
         [](const Insp::AreaTool& t) { EXPECT_EQ(t.myParamMaxIntensity, 0); }},
        {edit::replaced(d.xml, "name=\"MinIntensity\" type=\"i32\" val=\"0\"",
                        "name=\"MinIntensity\" type=\"i32\" val=\"51\""),
         d.binary, false, failure + "Corrupt values found in MinIntensity and/or MaxIntensity.\n",
         unchanged},
        {edit::replaced(d.xml, "name=\"MinBlobArea\" type=\"i32\" val=\"20\"",
                        "name=\"MinBlobArea\" type=\"i32\" val=\"40000\""),
         d.binary, false, failure + "Corrupt values found in MinBlobArea and/or MaxBlobArea.\n",
         unchanged},
        {edit::replaced(d.xml, ran, notRun), saved::Bytes(), true, "",
         [](const Insp::AreaTool& t) {
             // The XML still lists six blobs, but a tool marked as not run reads no results and so
             // needs no binary block.
             EXPECT_EQ(t.myResultBlobCount, 0);
             EXPECT_EQ(t.myResultBlobs.count, 0);
             EXPECT_EQ(t.myResultIndexOfLargestBlob, -1);
         }},
        {d.xml, saved::Bytes(d.binary.begin(), d.binary.begin() + 12), false,
         failure + "Problem loading blobs from binary.\n", unchanged},
        {edit::withoutLine(d.xml, "\"IdxLargestBlob\""), d.binary, true,
         warning + "IdxLargestBlob is missing.\n",
         [](const Insp::AreaTool& t) { EXPECT_EQ(t.myResultIndexOfLargestBlob, 0); }},
        {edit::withoutLine(d.xml, "\"ResultBlobCount\""), d.binary, true,
         warning + "ResultBlobCount is missing.\n",
         [](const Insp::AreaTool& t) { EXPECT_EQ(t.myResultBlobCount, 6); }},
        {edit::withoutLine(d.xml, "\"ResultAreaMax\""), d.binary, true,
         warning + "ResultAreaMax is missing.\n",
         [](const Insp::AreaTool& t) {
             // Without the stored maximum the area is taken from the largest blob, here 500.
             EXPECT_EQ(t.myResultAreaMax, t.myResultBlobs[t.myResultIndexOfLargestBlob].area);
         }},
        {edit::replaced(d.xml, "<Node type=\"GenericShape\" name=\"ResultTransROI\">",
                        "<Node type=\"GenericShape\" name=\"Other\">"),
         d.binary, true, "",
         [](const Insp::AreaTool& t) {
             EXPECT_EQ(t.myResultTransformedROI.primary.getTypeId(), VC::kShapeTypeNil);
         }},
    };
    for (const Case& c : cases) {
        // Guards against an edit that matches nothing, which would test the unchanged document.
        ASSERT_TRUE(c.xml != d.xml || c.binary != d.binary) << c.printed;
        Inspection loaded(1 << 21);
        const saved::Loaded l = saved::load(loaded, c.xml, c.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        const Insp::AreaTool* t = loadedArea(loaded);
        ASSERT_NE(t, nullptr) << c.printed;
        c.check(*t);
        EXPECT_EQ(loaded.clear(), 0);
    }
}

// Written by a script without the program: the values the script put there.
TEST_F(AreaToolTest, ReadsADocumentAndBlockMadeWithoutTheProgram) {
    OwnedHeap work(1 << 20);
    Inspection loaded(1 << 21);
    const saved::Loaded l =
        saved::load(loaded, saved::readText(saved::fixturePath("area_blemish.xml")),
                    saved::readBytes(saved::fixturePath("area_blemish.bin")), work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    const auto* a = static_cast<const Insp::AreaTool*>(loaded.findToolByName(u"Area"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->myParamROI.isEqual(rectangleRegion(150.0f, 110.0f, 200.0f, 120.0f)));
    EXPECT_EQ(a->myParamMinIntensity, 10);
    EXPECT_EQ(a->myParamMaxIntensity, 90);
    EXPECT_EQ(a->myParamMinBlobArea, 5u);
    EXPECT_EQ(a->myParamMaxBlobArea, 5000u);
    EXPECT_EQ(a->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(a->myResultExecutionTimeMS, 1.5f);
    EXPECT_TRUE(a->myResultTransformedROI.isEqual(a->myParamROI));
    ASSERT_EQ(a->myResultBlobs.count, 2);
    const VC::BlobRecord& first = a->myResultBlobs[0];
    const VC::BlobRecord& second = a->myResultBlobs[1];
    EXPECT_EQ(std::vector<int32_t>({first.firstStreak, first.streakCount, first.area}),
              std::vector<int32_t>({0, 2, 12}));
    EXPECT_EQ(first.centroid, VC::FloatPoint(10.5f, 20.25f));
    // The records agree with the runs: the second blob owns run 2, columns 37 to 42 of row 30,
    // which is 6 pixels with the centroid at (40, 30.5).
    EXPECT_EQ(std::vector<int32_t>({second.firstStreak, second.streakCount, second.area}),
              std::vector<int32_t>({2, 1, 6}));
    EXPECT_EQ(second.centroid, VC::FloatPoint(40.0f, 30.5f));
    ASSERT_EQ(a->myResultStreaks.count, 3);
    const VC::Streak& last = a->myResultStreaks[2];
    EXPECT_EQ(std::vector<int32_t>({last.row, last.start, last.end}),
              std::vector<int32_t>({30, 37, 42}));
    // The third area, 3, is below the least area of 5, so it has no kept blob.
    EXPECT_EQ(std::vector<int32_t>(a->myResultAllBlobAreas.elements,
                                   a->myResultAllBlobAreas.elements + 3),
              std::vector<int32_t>({12, 6, 3}));
    EXPECT_EQ(a->myResultIndexOfSmallestBlob, 1);
    EXPECT_EQ(a->myResultIndexOfLargestBlob, 0);
    EXPECT_EQ(a->myResultBlobCount, 2);
    EXPECT_EQ(a->myResultAreaMin, 6);
    EXPECT_EQ(a->myResultAreaMax, 12);
    const auto* range = static_cast<const Insp::IntegerRangeCondition*>(
        loaded.getTestTool(kTheTestToolName)->firstCondition);
    // The condition's source must be the very tool just loaded, not merely one of the same name.
    EXPECT_EQ(range->myParamSourceTool, a);
    EXPECT_EQ(range->myParamMaxValue, 4);
    EXPECT_EQ(loaded.clear(), 0);
    EXPECT_TRUE(work.heap.checkEmpty());
}

// A tool that failed before relocating its region has none to store; it
// loads back so, instead of failing the whole inspection.
TEST_F(AreaToolDocumentTest, ToolThatFailedBeforeRelocatingLoadsBack) {
    Inspection fresh(1 << 21);
    Insp::Tool* tool = nullptr;
    ASSERT_EQ(fresh.createToolAtTail(Insp::kAreaTool, u"Area", &tool), 0);
    VC::Album empty;
    // An empty album makes the tool fail before it places its region.
    fresh.run(empty, setup.context, nullptr, -1.0f);
    ASSERT_EQ(tool->myResultStatus, Insp::kToolInvalidGrayImage);
    const saved::Document stored = saved::save(fresh, work.heap);
    ASSERT_TRUE(stored.saved);
    Inspection loaded(1 << 21);
    const saved::Loaded l = saved::load(loaded, stored.xml, stored.binary, work.heap);
    EXPECT_TRUE(l.loaded) << l.printed;
    // This inspection was made without a test tool, hence the one warning.
    EXPECT_EQ(l.printed, "XML LOAD WARNING: PassFailTool is missing.\n");
    EXPECT_TRUE(saved::sameInspections(fresh, loaded, true));
}

} // namespace
