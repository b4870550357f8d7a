/*
 * Checks blob analysis against an independent flood fill on random masked images, and against
 * small pictures whose areas, order and centroids are worked out by hand. The fixture owns two
 * heaps, an analyzer built on them, and the settings and results. A test paints an image, sets its
 * limits and calls run(), which stores the region, readies the results and analyzes. Tests that
 * need a starved analyzer or a shortened result list do those steps themselves, in the same order.
 */
#include "vision/measures/BlobAnalyzer.h"

#include "support/OwnedHeap.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace {

// Both corners belong to the box: (0, 0, 751, 479) covers 752 x 480 pixels. The masks stay unset,
// so a caller can add its own.
VC::MaskedGenericShape boxRegion(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    VC::MaskedGenericShape region;
    region.primary.setIntBox(VC::IntBox(x0, y0, x1, y1));
    return region;
}

// One blob as a multiset element: area and bounding box.
using BlobKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

// The means are of pixel indices, without the half-pixel shift that the analyzer's centroids
// carry; the comparison adds it.
struct Component {
    BlobKey key;
    double meanX, meanY;
};

// Independent labelling: the region's pixels marked from its own runs, then
// a plain 4-connected flood fill over the qualifying pixels.
std::vector<Component> floodFillBlobs(const VC::GrayImage& image,
                                      const VC::MaskedGenericShape& region, uint8_t low,
                                      uint8_t high) {
    const int32_t w = image.width, h = image.height;
    VC::StreakList streaks(2000, nullptr);
    EXPECT_EQ(region.rasterize(streaks), 0);
    std::vector<uint8_t> open(size_t(w) * h, 0);
    for (int32_t i = 0; i < streaks.count; ++i)
        for (int32_t x = streaks[i].start; x <= streaks[i].end; ++x)
            if (streaks[i].row >= 0 && streaks[i].row < h && x >= 0 && x < w) {
                const uint8_t v = image.row(streaks[i].row)[x];
                // Stores the outcome instead of adding to it, so a pixel covered by two runs still
                // counts once.
                open[size_t(streaks[i].row) * w + x] = low <= v && v <= high;
            }
    std::vector<Component> found;
    std::vector<std::pair<int32_t, int32_t>> stack;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!open[size_t(y) * w + x])
                continue;
            int32_t area = 0, x0 = x, y0 = y, x1 = x, y1 = y;
            double sumX = 0, sumY = 0;
            open[size_t(y) * w + x] = 0;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++area;
                sumX += px;
                sumY += py;
                x0 = std::min(x0, px), x1 = std::max(x1, px);
                y0 = std::min(y0, py), y1 = std::max(y1, py);
                const int32_t nx[4] = {px - 1, px + 1, px, px};
                const int32_t ny[4] = {py, py, py - 1, py + 1};
                for (int k = 0; k < 4; ++k)
                    if (nx[k] >= 0 && nx[k] < w && ny[k] >= 0 && ny[k] < h &&
                        open[size_t(ny[k]) * w + nx[k]]) {
                        // Cleared when pushed, not when popped; otherwise a pixel reached from two
                        // neighbours would be stacked twice and counted twice in the area and
                        // sums.
                        open[size_t(ny[k]) * w + nx[k]] = 0;
                        stack.push_back({nx[k], ny[k]});
                    }
            }
            found.push_back({{area, x0, y0, x1, y1}, sumX / area, sumY / area});
        }
    return found;
}

// Takes the box from the blob's own slice of the shared streak list but the area from the record,
// so a wrong slice shows up as a wrong key.
BlobKey keyOfResult(const VC::BlobAnalysisResults& results, int32_t b) {
    const VC::BlobRecord& record = results.blobs[b];
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int32_t i = record.firstStreak; i < record.firstStreak + record.streakCount; ++i) {
        const VC::Streak& s = results.streaks[i];
        x0 = std::min<int32_t>(x0, s.start), x1 = std::max<int32_t>(x1, s.end);
        y0 = std::min<int32_t>(y0, s.row), y1 = std::max<int32_t>(y1, s.row);
    }
    return {record.area, x0, y0, x1, y1};
}

// Grey blocks of random size on a random background, so blobs of many sizes.
void paintBlocks(VC::GrayImage& image, uint32_t seed) {
    // A fixed seed repeats the same image. The background stays in 0..99 and the blocks in
    // 100..255, so those two grey ranges pick out exactly the background or the blocks.
    std::mt19937 random(seed);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = static_cast<uint8_t>(random() % 100);
    for (int32_t n = 0; n < 300; ++n) {
        const int32_t bw = 1 + random() % 12, bh = 1 + random() % 12;
        const int32_t bx = random() % image.width, by = random() % image.height;
        const uint8_t value = static_cast<uint8_t>(100 + random() % 156);
        for (int32_t y = by; y < std::min(image.height, by + bh); ++y)
            for (int32_t x = bx; x < std::min(image.width, bx + bw); ++x)
                image.row(y)[x] = value;
    }
}

class BlobAnalyzerTest : public ::testing::Test {
protected:
    // The heaps are declared first because the analyzer's constructor takes their addresses;
    // members are built in this order and destroyed in reverse.
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    VC::BlobAnalyzer analyzer{&first.heap, &second.heap};
    VC::BlobAnalysisSettings settings;
    VC::BlobAnalysisResults results;

    void SetUp() override {
        ASSERT_FALSE(analyzer.failed());
        // Limits wide enough to filter nothing: the largest image here has 752 x 480 = 360,960
        // pixels. Tests about area limits narrow them.
        settings.minArea = 0;
        settings.maxArea = 1000000;
        settings.keepBorderBlobs = 1;
        settings.holeLimit = 1000000;
        settings.lastFlag = 1;
    }

    int run(const VC::GrayImage& image, const VC::MaskedGenericShape& region) {
        settings.region = region;
        EXPECT_TRUE(results.init(&second.heap, region));
        const int status = analyzer.analyze(image, settings, results);
        return status;
    }

    std::vector<int32_t> areasOfBlobs() const {
        std::vector<int32_t> areas;
        for (int32_t b = 0; b < results.blobs.count; ++b)
            areas.push_back(results.blobs[b].area);
        return areas;
    }
};

struct RandomCase {
    uint32_t seed;
    uint8_t low, high;
    uint32_t minArea, maxArea;
};

TEST_F(BlobAnalyzerTest, EqualsAFloodFillOnRandomMaskedImages) {
    const RandomCase cases[] = {
        {1, 100, 255, 0, 1000000}, {2, 150, 230, 0, 1000000}, {3, 120, 255, 5, 60},
        {4, 0, 99, 0, 1000000},    {5, 180, 255, 1, 1},
    };
    VC::GrayImage image(240, 160);
    for (const RandomCase& c : cases) {
        paintBlocks(image, c.seed);
        // A rotated rectangle reaching out of the image, less a circle and a box.
        VC::MaskedGenericShape region;
        region.primary.setRectangle(VC::Rectangle(VC::FloatPoint(130, 70), 230, 150, 0.3f));
        // Using masks 0 and 3 leaves a gap at 1 and 2, so code that stopped at the first unset
        // mask would miss the box.
        region.masks[0].setCircle(VC::Circle(VC::FloatPoint(60, 60), 25));
        region.masks[3].setIntBox(VC::IntBox(150, 90, 190, 120));
        settings.low = c.low;
        settings.high = c.high;
        settings.minArea = c.minArea;
        settings.maxArea = c.maxArea;
        ASSERT_EQ(run(image, region), VC::kBlobDone) << c.seed;
        EXPECT_FALSE(results.overflow);
        EXPECT_FALSE(results.truncated);

        const std::vector<Component> truth = floodFillBlobs(image, region, c.low, c.high);
        // Two lists are needed: the area limits decide which blobs are kept, while results.areas
        // also records the rejected ones.
        std::vector<BlobKey> expected, expectedAll;
        for (const Component& comp : truth) {
            const uint32_t area = static_cast<uint32_t>(std::get<0>(comp.key));
            expectedAll.push_back(comp.key);
            if (c.minArea <= area && area <= c.maxArea)
                expected.push_back(comp.key);
        }
        std::vector<BlobKey> found;
        for (int32_t b = 0; b < results.blobs.count; ++b)
            found.push_back(keyOfResult(results, b));
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << c.seed;

        std::vector<int32_t> allAreas, expectedAreas;
        for (int32_t i = 0; i < results.areas.count; ++i)
            allAreas.push_back(static_cast<int32_t>(results.areas[i]));
        for (const BlobKey& k : expectedAll)
            expectedAreas.push_back(std::get<0>(k));
        std::sort(allAreas.begin(), allAreas.end());
        std::sort(expectedAreas.begin(), expectedAreas.end());
        EXPECT_EQ(allAreas, expectedAreas) << c.seed;

        // Centroids are the pixel-centre means: the mean index plus a half.
        for (int32_t b = 0; b < results.blobs.count; ++b) {
            const BlobKey key = keyOfResult(results, b);
            // Two separate 4-connected blobs cannot share a bounding box, since a path across one
            // would have to cross a path down the other. The key therefore identifies one
            // component.
            const auto match = std::find_if(truth.begin(), truth.end(),
                                            [&](const Component& t) { return t.key == key; });
            ASSERT_NE(match, truth.end());
            EXPECT_NEAR(results.blobs[b].centroid.x, match->meanX + 0.5, 1e-3);
            EXPECT_NEAR(results.blobs[b].centroid.y, match->meanY + 0.5, 1e-3);
        }
        if (results.blobs.count > 0) {
            const std::vector<int32_t> areas = areasOfBlobs();
            // largest and smallest are indices into blobs, so at least one blob must have been
            // kept. Comparing areas instead of indices leaves ties to their own test.
            EXPECT_EQ(areas[results.largest], *std::max_element(areas.begin(), areas.end()));
            EXPECT_EQ(areas[results.smallest], *std::min_element(areas.begin(), areas.end()));
        }
    }
    // Only the result arrays remain on the scratch heap.
    results.blobs.release();
    results.streaks.release();
    results.areas.release();
    // run() set up the results five times but they are released once, so this also fails if a
    // repeated init() leaves earlier arrays behind.
    EXPECT_TRUE(second.heap.checkEmpty());
}

// The grey range keeps its defaults, which must therefore admit 0. One run per row gives 480
// streaks, and the mean indices 375.5 and 239.5 plus a half give the centroid.
TEST_F(BlobAnalyzerTest, FullFrameOfQualifyingPixelsIsOneBlob) {
    VC::GrayImage image(752, 480);
    image.fill(0);
    ASSERT_EQ(run(image, boxRegion(0, 0, 751, 479)), VC::kBlobDone);
    ASSERT_EQ(results.blobs.count, 1);
    EXPECT_EQ(results.blobs[0].area, 360960);
    EXPECT_EQ(results.blobs[0].streakCount, 480);
    EXPECT_FLOAT_EQ(results.blobs[0].centroid.x, 376.0f);
    EXPECT_FLOAT_EQ(results.blobs[0].centroid.y, 240.0f);
    EXPECT_EQ(results.smallest, 0);
    EXPECT_EQ(results.largest, 0);
}

// The mean row of the box is 299.5 exactly, but the centroid is taken in
// single precision: numpy's float32(16833697) / float32(56206) + 0.5 gives
// 299.99997, so the integer centroid is row 299.
TEST_F(BlobAnalyzerTest, CentroidIsTakenInSinglePrecision) {
    VC::GrayImage image(752, 480);
    image.fill(0);
    // 358 rows of 157 pixels. The row sum 16,833,697 is odd and above 2^24 = 16,777,216, so a
    // float cannot hold it and the quotient lands just below 299.5.
    for (int32_t y = 121; y <= 478; ++y)
        std::fill(image.row(y), image.row(y) + 157, uint8_t{1});
    settings.low = settings.high = 1;
    ASSERT_EQ(run(image, boxRegion(0, 0, 751, 479)), VC::kBlobDone);
    ASSERT_EQ(results.blobs.count, 1);
    EXPECT_EQ(results.blobs[0].area, 157 * 358);
    // The column sum 56,206 x 78 = 4,384,068 is below 2^24, so x is exact. EXPECT_FLOAT_EQ would
    // not do for y, as it would also accept 300.
    EXPECT_EQ(results.blobs[0].centroid.x, 78.5f);
    EXPECT_EQ(results.blobs[0].centroid.y, 299.99997f);
}

// Draws 1 where the picture has '#', 0 elsewhere.
void draw(VC::GrayImage& image, const std::vector<const char*>& picture) {
    // Clearing first lets one image be redrawn and leaves everything beyond the picture at 0. The
    // picture must be no larger than the image.
    image.fill(0);
    for (size_t y = 0; y < picture.size(); ++y)
        for (size_t x = 0; picture[y][x] != '\0'; ++x)
            image.row(int32_t(y))[x] = picture[y][x] == '#' ? 1 : 0;
}

TEST_F(BlobAnalyzerTest, DiagonalTouchMakesTwoBlobsAndAUIsOne) {
    VC::GrayImage image(12, 6);
    settings.low = settings.high = 1;
    draw(image, {"##..........", "..##........"});
    ASSERT_EQ(run(image, boxRegion(0, 0, 11, 5)), VC::kBlobDone);
    EXPECT_EQ(results.blobs.count, 2);
    EXPECT_EQ(results.areas.count, 2);

    // Each U starts as two arms that join lower down. The areas are 3 x 2 + 5 = 11 and 2 x 2 + 3 =
    // 7; an areas count of 2 shows that joined arms leave no entry of their own.
    draw(image, {"#...#..#.#..", "#...#..#.#..", "#...#..###..", "#####......."});
    ASSERT_EQ(run(image, boxRegion(0, 0, 11, 5)), VC::kBlobDone);
    ASSERT_EQ(results.blobs.count, 2);
    EXPECT_EQ(results.areas.count, 2);
    EXPECT_EQ(areasOfBlobs(), (std::vector<int32_t>{11, 7}));
}

TEST_F(BlobAnalyzerTest, BlobsComeInScanOrderAndTiedExtremesKeepTheFirst) {
    VC::GrayImage image(16, 4);
    settings.low = settings.high = 1;
    // The three blobs of row 0 in column order, then the one of row 1; areas
    // 2, 3, 3 and 2.
    draw(image, {"##.###.###......", "............##.."});
    ASSERT_EQ(run(image, boxRegion(0, 0, 15, 3)), VC::kBlobDone);
    EXPECT_EQ(areasOfBlobs(), (std::vector<int32_t>{2, 3, 3, 2}));
    // Blobs 1 and 2 tie at area 3, blobs 0 and 3 at area 2. Letting an equal area replace the
    // current extreme would give 2 and 3 instead.
    EXPECT_EQ(results.largest, 1);
    EXPECT_EQ(results.smallest, 0);
    ASSERT_EQ(results.blobs.count, 4);
    EXPECT_EQ(results.streaks[results.blobs[3].firstStreak].row, 1);
}

TEST_F(BlobAnalyzerTest, AreaRangeKeepsMinimumAndDropsAboveMaximumButListsItsArea) {
    VC::GrayImage image(12, 6);
    settings.low = settings.high = 1;
    // A diagonal staircase of 5 pixels (box 3 x 3 = 9) and a bar of 6.
    draw(image, {"##..........", ".##.........", "..#.........", "......######"});
    // Equal limits show that both ends are inclusive. Measuring the staircase by its box of 9
    // would reject it, and the bar is just one pixel too large.
    settings.minArea = 5;
    settings.maxArea = 5;
    ASSERT_EQ(run(image, boxRegion(0, 0, 11, 5)), VC::kBlobDone);
    EXPECT_EQ(areasOfBlobs(), (std::vector<int32_t>{5}));
    std::vector<uint32_t> all(results.areas.elements, results.areas.elements + results.areas.count);
    EXPECT_EQ(all, (std::vector<uint32_t>{5, 6}));
}

struct StatusCase {
    const char* name;
    VC::MaskedGenericShape region;
    int status;
};

TEST_F(BlobAnalyzerTest, RegionFailuresHaveTheirOwnStatus) {
    VC::GrayImage image(100, 80);
    image.fill(0);
    VC::MaskedGenericShape covered = boxRegion(10, 10, 20, 20);
    covered.masks[0].setIntBox(VC::IntBox(0, 0, 30, 30));
    // The last case marks the boundary: columns -80..19 put 20 of 100 inside and pass, while
    // -81..19 put 20 of 101 inside and fail. The 2,101-row box is also mostly outside the 80-row
    // image, yet the streak list failure must be the one reported.
    const StatusCase cases[] = {
        {"outside the image", boxRegion(200, 200, 260, 260), VC::kBlobMostlyOutside},
        {"four fifths outside", boxRegion(-81, 0, 19, 9), VC::kBlobMostlyOutside},
        {"masked away", covered, VC::kBlobNoRegion},
        {"more rows than the streak list holds", boxRegion(0, 0, 10, 2100), VC::kBlobRegionFailed},
        {"a fifth inside", boxRegion(-80, 0, 19, 9), VC::kBlobDone},
    };
    for (const StatusCase& c : cases) {
        EXPECT_EQ(run(image, c.region), c.status) << c.name;
        EXPECT_EQ(results.status, c.status) << c.name;
    }
}

TEST_F(BlobAnalyzerTest, MemoryShortageIsReportedAsSuch) {
    VC::GrayImage image(100, 80);
    image.fill(0);
    OwnedHeap tinyFirst(4096);
    VC::BlobAnalyzer starved(&tinyFirst.heap, &second.heap);
    EXPECT_TRUE(starved.failed());
    settings.region = boxRegion(0, 0, 50, 50);
    // Done by hand because run() uses the fixture's analyzer. The results have room on the
    // fixture's heap, so the shortage lies in the analyzer alone.
    ASSERT_TRUE(results.init(&second.heap, settings.region));
    EXPECT_EQ(starved.analyze(image, settings, results), VC::kBlobNoMemory);

    // No room for the clipping scratch on the second heap.
    OwnedHeap tinySecond(256);
    // Takes another set of working lists from the fixture's first heap, so kFirstHeapBytes must
    // have room for two sets.
    VC::BlobAnalyzer noScratch(&first.heap, &tinySecond.heap);
    ASSERT_FALSE(noScratch.failed());
    EXPECT_EQ(noScratch.analyze(image, settings, results), VC::kBlobNoMemory);
}

TEST_F(BlobAnalyzerTest, ThousandBlobsStopTheNextRunEvenWhenItJoins) {
    VC::GrayImage image(752, 8);
    image.fill(0);
    settings.low = settings.high = 1;
    // 376 single pixels on rows 0 and 2, 248 on row 4: 1,000 blobs.
    for (int32_t x = 0; x < 752; x += 2) {
        image.row(0)[x] = 1;
        image.row(2)[x] = 1;
        if (x < 496)
            image.row(4)[x] = 1;
    }
    ASSERT_EQ(run(image, boxRegion(0, 0, 751, 4)), VC::kBlobDone);
    EXPECT_EQ(results.blobs.count, 1000);
    // A run under the first pixel of row 4 would join its blob.
    image.row(5)[0] = 1;
    // Exactly 1,000 blobs passed above. With the list full, the next run ends the analysis before
    // its join to the blob above can count.
    EXPECT_EQ(run(image, boxRegion(0, 0, 751, 7)), VC::kBlobListFull);
}

TEST_F(BlobAnalyzerTest, RunGuardThatLeavesPixelsOutRaisesOverflow) {
    // Every other column qualifies: 376 runs a row; the guard admits 21 rows.
    VC::GrayImage image(752, 40);
    settings.low = settings.high = 1;
    for (const int32_t rows : {21, 22}) {
        image.fill(0);
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < 752; x += 2)
                image.row(y)[x] = 1;
        // 21 rows make 7,896 runs and 22 would make 8,272, against labelling lists of 8,000. Each
        // column is one blob either way, so the overflow flag is what reveals the lost pixels.
        ASSERT_EQ(run(image, boxRegion(0, 0, 751, 39)), VC::kBlobDone);
        EXPECT_EQ(results.blobs.count, 376);
        EXPECT_EQ(results.overflow, rows == 22) << rows;
        EXPECT_FALSE(results.truncated);
    }
}

TEST(BlobCapacityTest, StreakCapacityGrowsWithThePrimaryShape) {
    VC::MaskedGenericShape small = boxRegion(0, 0, 319, 239);
    VC::MaskedGenericShape full = boxRegion(0, 0, 751, 479);
    // Masks do not shrink the capacity.
    full.masks[0].setIntBox(VC::IntBox(0, 0, 700, 400));
    EXPECT_EQ(VC::maxStreakCountForROI(small), 8000);
    EXPECT_EQ(VC::maxStreakCountForROI(full), 16000);
    EXPECT_EQ(VC::maxBlobCount(), 1000);
    // A circle of radius 199.5: 9,358 places in single precision (9,359 exact).
    VC::MaskedGenericShape circle;
    // The expected figures fit a straight line from 8,000 places at 320 x 240 pixels to 16,000 at
    // 752 x 480. This circle's area, about 125,036, lands so close to 9,358 that single precision
    // decides the count.
    circle.primary.setCircle(VC::Circle(VC::FloatPoint(376, 240), 199.5f));
    EXPECT_EQ(VC::maxStreakCountForROI(circle), 9358);
}

// The hole-filling lists are taken with the labelling lists although no
// analysis uses them, so the first heap fills as it always did.
TEST(BlobWorkAreaTest, TakesTheHoleFillingListsWithTheOthers) {
    OwnedHeap first(kFirstHeapBytes);
    OwnedHeap second(1 << 16);
    const uint32_t freeBefore = first.heap.totalFreeBytes();
    VC::BlobAnalyzer analyzer(&first.heap, &second.heap);
    ASSERT_FALSE(analyzer.failed());
    const uint64_t used = freeBefore - first.heap.totalFreeBytes();
    // Six lists in all. The smallest takes 2,000 bytes, far more than the 6 x 48 = 288 bytes of
    // slack allowed below, so one list too few or too many breaks a bound.
    const uint64_t lists = 2000 * sizeof(VC::Streak) + 2 * 8000 * sizeof(VC::BlobStreak) +
                           2 * 1000 * sizeof(VC::BlobInfo) + 2000;
    EXPECT_GE(used, lists);
    EXPECT_LE(used, lists + 6 * 48) << "block rounding and prefixes of the six lists";
}

TEST_F(BlobAnalyzerTest, FullStreakListCutsTheBlobAndRaisesTruncation) {
    VC::GrayImage image(10, 10);
    image.fill(1);
    settings.low = settings.high = 1;
    settings.region = boxRegion(0, 0, 9, 9);
    ASSERT_TRUE(results.init(&second.heap, settings.region));
    // Must follow init(), which sizes the list for the region; calling run() here would undo the
    // shortening. Four places hold four of the ten rows.
    ASSERT_TRUE(results.streaks.reset(4));
    ASSERT_EQ(analyzer.analyze(image, settings, results), VC::kBlobDone);
    ASSERT_EQ(results.blobs.count, 1);
    EXPECT_EQ(results.blobs[0].streakCount, 4);
    // The area still counts the rows whose streaks were cut, so after truncation it can exceed
    // what the stored streaks add up to.
    EXPECT_EQ(results.blobs[0].area, 100);
    EXPECT_TRUE(results.truncated);
    EXPECT_FALSE(results.overflow);
}

} // namespace
