/*
 * Tests the search for blemish edges, which groups edge pixels of a region into segments and
 * reports their sizes and pixels. The fixture's run() prepares the results for a region, starts
 * the search and checks that the scratch heap is empty again; the tests then read status, counts
 * and pixel lists from the shared results. Drawn defects, step edges and noise serve as input, and
 * groupEdges does the grouping a second way for comparison. Other tests starve the heap or fill
 * the fixed-size lists to pin down how shortage and overflow are reported.
 */
#include "vision/measures/Blemish.h"

#include "support/OwnedHeap.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Gradient.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Both corners belong to the box. The masks are left alone, so a test can cut pieces out of the
// region through masks[0] afterwards.
VC::MaskedGenericShape boxRegion(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    VC::MaskedGenericShape region;
    region.primary.setIntBox(VC::IntBox(x0, y0, x1, y1));
    return region;
}

// Fills up to and including both corners. Clipping to the image lets callers pass boxes that reach
// past its border.
void fillBox(VC::GrayImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value) {
    for (int32_t y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y)
        for (int32_t x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x)
            image.row(y)[x] = value;
}

void fillNoise(VC::GrayImage& image, uint32_t seed) {
    std::mt19937 random(seed);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = static_cast<uint8_t>(random() & 0xFF);
}

using Pixel = std::pair<int32_t, int32_t>;

// Members are destroyed in reverse order, so results goes before the heap it was initialised with;
// keep the heaps declared first. Settings persist between runs within one test, while each test
// gets a new fixture.
class BlemishTest : public ::testing::Test {
protected:
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    VC::BlemishWorkArea work{&first.heap, &second.heap};
    VC::BlemishSettings settings;
    VC::BlemishResults results;

    // With these limits every segment length the tests produce is valid, unless a test raises the
    // minimum.
    void SetUp() override {
        settings.minEdgeLength = 0;
        settings.maxEdgeLength = 1000000;
    }

    // The results live on the first heap so that the second can be checked
    // empty after every search.
    int run(const VC::GrayImage& image, const VC::MaskedGenericShape& region, int32_t threshold) {
        settings.region = region;
        settings.edgeThreshold = threshold;
        // The results must be initialised with the same region before each search.
        EXPECT_TRUE(results.init(&first.heap, region));
        const int status = work.findBlemishEdges(image, settings, results);
        EXPECT_TRUE(second.heap.checkEmpty());
        return status;
    }

    // Lists all stored segments, those outside the length limits included.
    std::vector<int32_t> sizes() const {
        return std::vector<int32_t>(results.segmentSizes.elements,
                                    results.segmentSizes.elements + results.segmentSizes.count);
    }

    // The pixels of each segment, in the order of the sizes.
    std::vector<std::set<Pixel>> segments() const {
        // Pixels are stored one segment after another, so a single index k runs through them while
        // the sizes say where each segment ends. The bound on k stops the walk at the end of the
        // pixel list should the sizes add up to more.
        std::vector<std::set<Pixel>> out;
        int32_t k = 0;
        for (int32_t s = 0; s < results.segmentSizes.count; ++s) {
            std::set<Pixel> pixels;
            for (int32_t i = 0; i < results.segmentSizes[s] && k < results.pixels.count; ++i, ++k)
                pixels.insert({results.pixels[k].x, results.pixels[k].y});
            out.push_back(pixels);
        }
        return out;
    }
};

// A surface of grey 128, optionally with a gentle ripple and a little noise.
void paintSurface(VC::GrayImage& image, bool textured) {
    std::mt19937 random(21);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            double v = 128;
            // Ripple and noise add at most 12 + 4 either way, keeping values within 112 to 144 and
            // so inside a byte. The draw is made signed before 4 is taken off, which would
            // otherwise wrap for small draws.
            if (textured)
                v += 12 * std::sin(x / 6.0) * std::cos(y / 9.0) + int32_t(random() % 9) - 4;
            image.row(y)[x] = static_cast<uint8_t>(v);
        }
}

// Corners are inclusive, as in fillBox.
struct Defect {
    int32_t x0, y0, x1, y1; // box holding it
};

// Draws over whatever the image holds and returns one box per defect, in drawing order.
std::vector<Defect> paintDefects(VC::GrayImage& image) {
    // A diagonal scratch two pixels thick.
    for (int32_t i = 0; i <= 80; ++i) {
        // Integer division makes the scratch fall 30 rows over 80 columns: the last column is x =
        // 110, y = 70, and its second pixel reaches row 71, the bottom of the box returned.
        const int32_t x = 30 + i, y = 40 + (i * 30) / 80;
        fillBox(image, x, y, x, y + 1, 40);
    }
    // A hairline, and two specks.
    fillBox(image, 170, 60, 170, 130, 60);
    // The specks are brighter than the surface and the scratches darker, so edges of both
    // directions are tried.
    fillBox(image, 150, 30, 152, 32, 220);
    fillBox(image, 60, 110, 62, 112, 220);
    return {{30, 40, 110, 71}, {170, 60, 170, 130}, {150, 30, 152, 32}, {60, 110, 62, 112}};
}

// Grows the box by reach on all four sides, since an edge may be found beside the pixels drawn.
bool near(const Pixel& p, const Defect& d, int32_t reach) {
    return p.first >= d.x0 - reach && p.first <= d.x1 + reach && p.second >= d.y0 - reach &&
           p.second <= d.y1 + reach;
}

TEST_F(BlemishTest, FindsDrawnScratchesAndSpecksAndNothingOnACleanSurface) {
    constexpr int32_t kReach = 3;
    VC::GrayImage image(200, 150);
    settings.minEdgeLength = 5;
    for (const bool textured : {false, true}) {
        // Repaints every pixel, which also wipes the defects of the previous round.
        paintSurface(image, textured);
        ASSERT_EQ(run(image, boxRegion(5, 5, 194, 144), 20), VC::kBlemishDone);
        EXPECT_EQ(results.segmentSizes.count, 0) << "clean, textured " << textured;
        EXPECT_EQ(results.pixelCount, 0);
        EXPECT_EQ(results.smallestValid, 0);
        EXPECT_EQ(results.largestValid, 0);

        const std::vector<Defect> defects = paintDefects(image);
        ASSERT_EQ(run(image, boxRegion(5, 5, 194, 144), 20), VC::kBlemishDone);
        EXPECT_GT(results.pixelCount, 0);
        EXPECT_FALSE(results.overflow);
        EXPECT_FALSE(results.truncated);
        std::vector<int32_t> hits(defects.size(), 0);
        // pixelCount covers the valid segments only, and these lie at the front of the pixel list.
        for (int32_t k = 0; k < results.pixelCount; ++k) {
            const Pixel p{results.pixels[k].x, results.pixels[k].y};
            bool explained = false;
            for (size_t d = 0; d < defects.size(); ++d)
                if (near(p, defects[d], kReach)) {
                    ++hits[d];
                    explained = true;
                }
            // Checks both directions: no pixel may lie away from all defects, and further down no
            // defect may be left without a pixel.
            EXPECT_TRUE(explained) << "false alarm at " << p.first << ", " << p.second;
        }
        for (size_t d = 0; d < defects.size(); ++d)
            EXPECT_GT(hits[d], 0) << "defect " << d << " missed, textured " << textured;
    }
}

TEST_F(BlemishTest, LoneEdgePixelIsASegmentOfOne) {
    // A vertical step; the region is one pixel on it.
    VC::GrayImage image(100, 40);
    image.fill(0);
    fillBox(image, 50, 0, 99, 39, 200);
    // With a minimum of 2 the single pixel is still listed as a segment but is not valid, so
    // pixelCount and smallestValid stay 0. Lowering the minimum to 1 makes the same segment count.
    settings.minEdgeLength = 2;
    ASSERT_EQ(run(image, boxRegion(50, 20, 50, 20), 20), VC::kBlemishDone);
    EXPECT_EQ(sizes(), (std::vector<int32_t>{1}));
    EXPECT_EQ(results.pixels.count, 1);
    EXPECT_EQ(results.pixelCount, 0);
    EXPECT_EQ(results.smallestValid, 0);

    settings.minEdgeLength = 1;
    ASSERT_EQ(run(image, boxRegion(50, 20, 50, 20), 20), VC::kBlemishDone);
    EXPECT_EQ(results.pixelCount, 1);
    EXPECT_EQ(results.smallestValid, 1);
    EXPECT_EQ(results.largestValid, 1);
}

struct GapCase {
    bool alongRow;
    int32_t gap;
    int32_t segments;
};

// Pixels up to two apart belong together. Cutting out column 30 leaves 29 and 31, two apart and
// joined; cutting out 30 and 31 leaves 29 and 32, three apart and separate.
TEST_F(BlemishTest, BridgesAGapOfOnePixelButNotOfTwo) {
    // A one-pixel-wide region along a straight step edge, with a gap cut out.
    const GapCase cases[] = {
        {true, 0, 1},  {true, 1, 1},  {true, 2, 2},  {true, 3, 2},
        {false, 0, 1}, {false, 1, 1}, {false, 2, 2}, {false, 3, 2},
    };
    VC::GrayImage image(80, 80);
    for (const GapCase& c : cases) {
        image.fill(0);
        VC::MaskedGenericShape region;
        if (c.alongRow) {
            fillBox(image, 0, 40, 79, 79, 200);
            region = boxRegion(10, 40, 60, 40);
            if (c.gap > 0)
                region.masks[0].setIntBox(VC::IntBox(30, 40, 30 + c.gap - 1, 40));
        } else {
            fillBox(image, 40, 0, 79, 79, 200);
            region = boxRegion(40, 10, 40, 60);
            if (c.gap > 0)
                region.masks[0].setIntBox(VC::IntBox(40, 30, 40, 30 + c.gap - 1));
        }
        ASSERT_EQ(run(image, region, 20), VC::kBlemishDone);
        EXPECT_EQ(results.segmentSizes.count, c.segments)
            << (c.alongRow ? "row" : "column") << " gap " << c.gap;
        // The region spans 51 pixels, 10 to 60, and loses just those masked out; a bridged gap
        // adds no pixels of its own.
        EXPECT_EQ(results.pixelCount, 51 - c.gap);
    }
}

TEST_F(BlemishTest, ValidSegmentsComeFirst) {
    VC::GrayImage image(80, 80);
    image.fill(0);
    fillBox(image, 0, 40, 79, 79, 200);
    // Columns 10..29 and 32..60 of the step: 20 and 29 pixels.
    VC::MaskedGenericShape region = boxRegion(10, 40, 60, 40);
    region.masks[0].setIntBox(VC::IntBox(30, 40, 31, 40));
    // Only the right-hand part reaches 25. It must move ahead of the left one, although the left
    // one comes first along the row.
    settings.minEdgeLength = 25;
    ASSERT_EQ(run(image, region, 20), VC::kBlemishDone);
    EXPECT_EQ(sizes(), (std::vector<int32_t>{29, 20}));
    EXPECT_EQ(results.pixelCount, 29);
    EXPECT_EQ(results.smallestValid, 29);
    EXPECT_EQ(results.largestValid, 29);
    EXPECT_GE(results.pixels[0].x, 32);
}

TEST_F(BlemishTest, FullSensitivityFindsTheFaintestEdge) {
    // A step of three grey levels.
    VC::GrayImage image(100, 40);
    image.fill(100);
    fillBox(image, 50, 0, 99, 39, 103);
    ASSERT_EQ(run(image, boxRegion(5, 5, 94, 34), 0), VC::kBlemishDone);
    ASSERT_EQ(results.segmentSizes.count, 1);
    for (int32_t k = 0; k < results.pixels.count; ++k)
        EXPECT_EQ(results.pixels[k].x, 50);
    // The step of three levels gives a magnitude of 12, while a threshold of 5 asks seeds to
    // exceed 20, so nothing remains.
    ASSERT_EQ(run(image, boxRegion(5, 5, 94, 34), 5), VC::kBlemishDone);
    EXPECT_EQ(results.segmentSizes.count, 0);
}

struct StatusCase {
    const char* name;
    VC::MaskedGenericShape region;
    int status;
};

// The two 100-column boxes sit either side of the limit: 20 columns inside pass, 19 do not. The
// tall box has 2,101 rows, mostly below the image, yet the row failure is the status expected for
// it. Each status must be both returned and stored in the results.
TEST_F(BlemishTest, RegionFailuresHaveTheirOwnStatus) {
    VC::GrayImage image(100, 80);
    image.fill(0);
    VC::MaskedGenericShape covered = boxRegion(10, 10, 20, 20);
    covered.masks[0].setIntBox(VC::IntBox(0, 0, 30, 30));
    const StatusCase cases[] = {
        {"outside the image", boxRegion(200, 200, 260, 260), VC::kBlemishMostlyOutside},
        {"20 of 100 columns inside", boxRegion(-80, 10, 19, 20), VC::kBlemishDone},
        {"19 of 100 columns inside", boxRegion(-81, 10, 18, 20), VC::kBlemishMostlyOutside},
        {"masked away", covered, VC::kBlemishNoRegion},
        {"more rows than the streak list holds", boxRegion(0, 0, 10, 2100),
         VC::kBlemishRegionFailed},
    };
    for (const StatusCase& c : cases) {
        EXPECT_EQ(run(image, c.region, 20), c.status) << c.name;
        EXPECT_EQ(results.status, c.status) << c.name;
    }
}

// A vertical step of 3 grey levels above row 20 (suppressed magnitude 12) and
// of 2 below it (magnitude 8). With the sensitivity threshold T the seeds
// must exceed 4T and the edges reach min(max(2T, 10), 4T).
TEST_F(BlemishTest, SeedsExceedFourTimesTheThresholdAndEdgesReachAtMostThat) {
    VC::GrayImage image(40, 40);
    image.fill(100);
    fillBox(image, 20, 0, 39, 19, 103);
    fillBox(image, 20, 20, 39, 39, 102);
    const struct {
        int32_t threshold;
        bool upper, lower; // rows of the segment found
    } cases[] = {
        {2, true, true},   // seeds above 8; edges from 8 (not 10): both halves
        {3, false, false}, // edges from 10, seeds above 12: the 12s only reach it
        {1, true, true},
    };
    // Threshold 2 gives an edge limit of min(max(4, 10), 8) = 8 and seeds above 8: the upper 12s
    // are seeds and draw in the lower 8s, which could not start a segment. With 1 the limits are 4
    // and above 4, so both halves hold seeds. Either way the halves touch and form one segment.
    for (const auto& c : cases) {
        ASSERT_EQ(run(image, boxRegion(2, 2, 37, 37), c.threshold), VC::kBlemishDone);
        bool upper = false, lower = false;
        for (int32_t k = 0; k < results.pixels.count; ++k)
            (results.pixels[k].y < 20 ? upper : lower) = true;
        EXPECT_EQ(results.segmentSizes.count, c.upper ? 1 : 0) << c.threshold;
        EXPECT_EQ(upper, c.upper) << c.threshold;
        EXPECT_EQ(lower, c.lower) << c.threshold;
    }
}

// As the scratch heap grows, the measure first lacks its streak list and
// images (3), then only the gradient step's scratch rows (4), then the
// segment lists (3), and then has all it needs.
TEST_F(BlemishTest, ScratchShortageInsideTheGradientStepIsAGradientFailure) {
    VC::GrayImage image(64, 48);
    paintSurface(image, false);
    fillBox(image, 20, 10, 40, 30, 30);
    settings.region = boxRegion(2, 2, 61, 45);
    settings.edgeThreshold = 20;
    ASSERT_TRUE(results.init(&first.heap, settings.region));
    std::vector<int> statuses;
    // Block by block while the scratch rows (a few hundred bytes) may be
    // what is missing, then faster.
    std::vector<uint8_t> buffer(1 << 20);
    // starved keeps a pointer to this heap, so each init below changes how much scratch memory the
    // next search has.
    BlockHeap scratch;
    const VC::BlemishWorkArea starved(&first.heap, &scratch);
    // Steps of 16 bytes keep the narrow range where only the gradient step fails from being jumped
    // over. Once a second status has appeared, steps of 1,024 are enough.
    for (uint32_t bytes = 1024; bytes <= buffer.size(); bytes += statuses.size() < 2 ? 16 : 1024) {
        scratch.init(buffer.data(), bytes);
        const int status = starved.findBlemishEdges(image, settings, results);
        ASSERT_TRUE(scratch.checkEmpty()) << bytes;
        // Records a status only when it changes, so the list shows the order of stages; the memory
        // status can therefore appear twice.
        if (statuses.empty() || statuses.back() != status)
            statuses.push_back(status);
        if (status == VC::kBlemishDone)
            break;
    }
    EXPECT_EQ(statuses, (std::vector<int>{VC::kBlemishNoMemory, VC::kBlemishGradientFailed,
                                          VC::kBlemishNoMemory, VC::kBlemishDone}));
}

// The expected count is one below the exact result, so a change of precision in the calculation
// shows up here.
TEST(BlemishCapacityTest, PixelCapacityIsWorkedInSinglePrecision) {
    VC::MaskedGenericShape circle;
    circle.primary.setCircle(VC::Circle(VC::FloatPoint(376, 240), 242.5f));
    EXPECT_EQ(VC::blemishPixelCapacity(circle), 17117) << "17,118 in exact arithmetic";
    EXPECT_EQ(VC::blemishSegmentCapacity(circle), 2140);
}

TEST_F(BlemishTest, MemoryShortageIsReportedAsSuch) {
    VC::GrayImage image(200, 150);
    paintSurface(image, false);
    paintDefects(image);
    // No room for the streak list; room for it but not for the two images.
    for (const uint32_t bytes : {256u, 65536u}) {
        // Only the scratch heap is small; the results stay on the fixture's first heap, so their
        // init succeeds and the shortage arises in the search itself.
        OwnedHeap small(bytes);
        const VC::BlemishWorkArea starved(&first.heap, &small.heap);
        settings.region = boxRegion(5, 5, 194, 144);
        settings.edgeThreshold = 20;
        ASSERT_TRUE(results.init(&first.heap, settings.region));
        EXPECT_EQ(starved.findBlemishEdges(image, settings, results), VC::kBlemishNoMemory)
            << bytes;
        // A failed search must also give back whatever it had already taken.
        EXPECT_TRUE(small.heap.checkEmpty());
    }
}

// Independent grouping: edge pixels joined when at most two apart in x and in
// y, a group kept when it holds a pixel stronger than the seed threshold.
std::multiset<std::set<Pixel>> groupEdges(const VC::GrayImage& image,
                                          const VC::MaskedGenericShape& region,
                                          uint16_t edgeThreshold = 0, uint16_t seedThreshold = 0) {
    // The arrays cover the whole image, so y * w + x indexes magnitudes, words and groups alike.
    const int32_t w = image.width, h = image.height;
    std::vector<uint16_t> magnitudes(size_t(w) * h), words(size_t(w) * h);
    VC::ShortImage magnitude(magnitudes.data(), w, h);
    VC::GradientImage gradient(words.data(), w, h);
    VC::StreakList streaks(2000, nullptr);
    EXPECT_EQ(region.rasterize(streaks), 0);
    EXPECT_EQ(VC::computeGradientInRegion(image, streaks, edgeThreshold, edgeThreshold,
                                          edgeThreshold, magnitude, gradient, nullptr),
              0);
    EXPECT_EQ(VC::suppressNonMaxima(magnitude, gradient, streaks), 0);
    // -1 marks a pixel not yet in a group.
    std::vector<int32_t> group(size_t(w) * h, -1);
    std::vector<std::set<Pixel>> groups;
    std::vector<bool> seeded;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!VC::isEdgePixel(words[size_t(y) * w + x]) || group[size_t(y) * w + x] >= 0)
                continue;
            const int32_t id = int32_t(groups.size());
            groups.emplace_back();
            seeded.push_back(false);
            std::vector<Pixel> queue{{x, y}};
            group[size_t(y) * w + x] = id;
            // The queue grows while it is read, hence the index and a fresh size check on each
            // pass instead of iterators.
            for (size_t q = 0; q < queue.size(); ++q) {
                // Copies the pixel, because push_back below may move the queue's storage and leave
                // a reference dangling.
                const auto [px, py] = queue[q];
                groups[id].insert({px, py});
                // Strictly greater: a pixel exactly at the seed threshold does not keep its group.
                if (magnitudes[size_t(py) * w + px] > seedThreshold)
                    seeded[id] = true;
                for (int32_t ny = py - 2; ny <= py + 2; ++ny)
                    for (int32_t nx = px - 2; nx <= px + 2; ++nx)
                        if (nx >= 0 && nx < w && ny >= 0 && ny < h &&
                            VC::isEdgePixel(words[size_t(ny) * w + nx]) &&
                            group[size_t(ny) * w + nx] < 0) {
                            // Marked when queued, not when read, so that no pixel enters the queue
                            // twice.
                            group[size_t(ny) * w + nx] = id;
                            queue.push_back({nx, ny});
                        }
            }
        }
    // A multiset compares groups without regard to the order in which they were found.
    std::multiset<std::set<Pixel>> kept;
    for (size_t i = 0; i < groups.size(); ++i)
        if (seeded[i])
            kept.insert(groups[i]);
    return kept;
}

TEST_F(BlemishTest, SegmentsTooBigForTheFillStackLoseNoPixels) {
    VC::GrayImage image(120, 100);
    fillNoise(image, 5);
    const VC::MaskedGenericShape region = boxRegion(0, 0, 119, 99);
    ASSERT_EQ(run(image, region, 0), VC::kBlemishDone);
    // Cut-off lists would make the comparison below meaningless, so the test stops here if that
    // happens.
    ASSERT_FALSE(results.truncated);
    EXPECT_FALSE(results.overflow);
    const std::vector<std::set<Pixel>> found = segments();
    const std::multiset<std::set<Pixel>> expected = groupEdges(image, region);
    size_t largest = 0;
    for (const std::set<Pixel>& g : expected)
        largest = std::max(largest, g.size());
    // Makes sure the noise really forms a segment large enough for this test; without one it would
    // pass without proving anything.
    ASSERT_GT(largest, 2000u);
    EXPECT_EQ(std::multiset<std::set<Pixel>>(found.begin(), found.end()), expected);
}

TEST_F(BlemishTest, FullPointListRaisesOverflow) {
    // 300 x 250 pixels of noise at full sensitivity: more edge pixels than the
    // 16,000 places of the point list.
    VC::GrayImage image(300, 250);
    fillNoise(image, 9);
    ASSERT_EQ(run(image, boxRegion(0, 0, 299, 249), 0), VC::kBlemishDone);
    EXPECT_TRUE(results.overflow);
    EXPECT_TRUE(results.truncated);
    int64_t total = 0;
    for (const int32_t size : sizes())
        total += size;
    // The stored sizes must add up to exactly the places available, twice the pixel capacity,
    // although the noise holds more edge pixels.
    EXPECT_EQ(total, 2 * VC::blemishPixelCapacity(boxRegion(0, 0, 299, 249)));
}

} // namespace

TEST_F(BlemishTest, MoreSegmentsThanTheStartListHoldsRaiseOverflow) {
    // Specks six pixels apart along a one-row region, each its own small
    // segment: more of them than the 2,000 segment starts a small region is
    // given, fewer pixels than its 16,000 points.
    VC::GrayImage image(15000, 21);
    image.fill(0);
    // Puts 2,499 specks at x = 3, 9, up to 14,991. The spacing has to keep edge pixels of
    // neighbouring specks more than two apart, or they would merge into fewer segments.
    for (int32_t x = 3; x < image.width - 3; x += 6)
        image.row(10)[x] = 255;
    const VC::MaskedGenericShape region = boxRegion(0, 10, image.width - 1, 10);
    // Threshold 20: edges from 40, seeds above 80.
    const std::multiset<std::set<Pixel>> expected = groupEdges(image, region, 40, 80);
    size_t pixels = 0;
    for (const std::set<Pixel>& g : expected)
        pixels += g.size();
    // Both conditions are needed: enough segments to fill the start list, and too few pixels to
    // fill the point list, so overflow can be put down to the starts.
    ASSERT_GT(expected.size(), 2000u);
    ASSERT_LT(pixels, 16000u);
    ASSERT_EQ(run(image, region, 20), VC::kBlemishDone);
    EXPECT_TRUE(results.overflow);
    EXPECT_TRUE(results.truncated);
    // The result keeps as many segments as its own capacity allows and drops the rest, which is
    // why truncated is set too.
    EXPECT_EQ(results.segmentSizes.count, VC::blemishSegmentCapacity(region));
}
