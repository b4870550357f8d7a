#include "vision/measures/Histogram.h"

#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

struct RandomImage : VC::GrayImage {
    explicit RandomImage(uint32_t seed) : VC::GrayImage(kWidth, kHeight) {
        std::mt19937 random(seed);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                row(y)[x] = static_cast<uint8_t>(random() & 0xFF);
    }
};

// Sets the bins from the probability mass of normal classes.
struct GreyClass {
    double mean, sigma, weight;
};

void fillMixture(VC::Histogram& h, const std::vector<GreyClass>& classes) {
    h.clear();
    for (int32_t v = 0; v < VC::Histogram::kBinCount; ++v) {
        double mass = 0;
        for (const GreyClass& c : classes)
            mass += c.weight * std::exp(-0.5 * std::pow((v - c.mean) / c.sigma, 2));
        h.bins[v] = static_cast<uint32_t>(mass);
    }
}

std::vector<int32_t> thresholdsOf(const VC::Histogram& h) {
    return std::vector<int32_t>(h.thresholds, h.thresholds + h.thresholdCount);
}

TEST(HistogramTest, CountsEqualAPixelByPixelCountOfRandomRuns) {
    const RandomImage image(7);
    std::mt19937 random(11);
    VC::StreakList streaks(200, nullptr);
    for (int32_t i = 0; i < streaks.capacity; ++i) {
        // Rows and columns reach past the image on every side.
        const int32_t row = static_cast<int32_t>(random() % (kHeight + 10)) - 5;
        const int32_t start = static_cast<int32_t>(random() % (kWidth + 20)) - 10;
        const int32_t length = static_cast<int32_t>(random() % 40);
        streaks.append(VC::Streak(static_cast<int16_t>(row), static_cast<int16_t>(start),
                                  static_cast<int16_t>(start + length)));
    }
    uint32_t expected[VC::Histogram::kBinCount] = {};
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t i = 0; i < streaks.count; ++i) {
                const VC::Streak& s = streaks[i];
                if (s.row == y && s.start <= x && x <= s.end)
                    ++expected[image.row(y)[x]];
            }

    VC::Histogram histogram;
    ASSERT_EQ(VC::computeHistogram(image, streaks, histogram), VC::kHistogramDone);
    for (int32_t v = 0; v < VC::Histogram::kBinCount; ++v)
        EXPECT_EQ(histogram.bins[v], expected[v]) << "bin " << v;
}

TEST(HistogramTest, RefusesEmptyRegionAndRegionOutsideTheImage) {
    const RandomImage image(3);
    VC::Histogram histogram;
    VC::StreakList streaks(4, nullptr);
    EXPECT_EQ(VC::computeHistogram(image, streaks, histogram), VC::kHistogramNoPixels);
    streaks.append(VC::Streak(-1, 0, 10));
    streaks.append(VC::Streak(kHeight, 0, 10));
    streaks.append(VC::Streak(3, kWidth, kWidth + 5));
    streaks.append(VC::Streak(4, -9, -1));
    EXPECT_EQ(VC::computeHistogram(image, streaks, histogram), VC::kHistogramNoPixels);
    EXPECT_EQ(histogram.total(), 0u);
}

TEST(HistogramTest, ReportsMissingStorageAndGivesHeapStorageBack) {
    std::vector<uint8_t> buffer(64 * 1024);
    BlockHeap heap;
    heap.init(buffer.data(), static_cast<uint32_t>(buffer.size()));
    const RandomImage image(5);
    VC::StreakList streaks(1, nullptr);
    streaks.append(VC::Streak(0, 0, 9));
    {
        VC::Histogram histogram(&heap);
        ASSERT_TRUE(histogram.hasStorage());
        EXPECT_EQ(VC::computeHistogram(image, streaks, histogram), VC::kHistogramDone);
        EXPECT_EQ(histogram.total(), 10u);
    }
    EXPECT_TRUE(heap.checkEmpty());

    std::vector<uint8_t> tiny(256);
    BlockHeap small;
    small.init(tiny.data(), static_cast<uint32_t>(tiny.size()));
    VC::Histogram starved(&small);
    EXPECT_FALSE(starved.hasStorage());
    EXPECT_EQ(VC::computeHistogram(image, streaks, starved), VC::kHistogramNoMemory);
    EXPECT_EQ(starved.findThresholds(), VC::kHistogramNoMemory);
}

TEST(HistogramTest, SingleGreyValueHasNoSplitAndTakesTheFallbackMiddle) {
    VC::Histogram histogram;
    histogram.bins[100] = 5000;
    ASSERT_EQ(histogram.findThresholds(), VC::kHistogramDone);
    EXPECT_EQ(thresholdsOf(histogram), (std::vector<int32_t>{0, 127, 255}));
}

TEST(HistogramTest, BimodalGreyLevelsSplitInTheValley) {
    VC::Histogram histogram;
    fillMixture(histogram, {{60, 10, 4000}, {180, 12, 3000}});
    ASSERT_EQ(histogram.findThresholds(), VC::kHistogramDone);
    const std::vector<int32_t> t = thresholdsOf(histogram);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[2], 255);
    // Between the classes, well clear of both.
    EXPECT_GT(t[1], 60 + 2 * 10);
    EXPECT_LT(t[1], 180 - 2 * 12);
}

TEST(HistogramTest, TrimodalGreyLevelsGiveTwoThresholdsInTheValleys) {
    VC::Histogram histogram;
    fillMixture(histogram, {{30, 6, 5000}, {110, 6, 5000}, {200, 6, 5000}});
    ASSERT_EQ(histogram.findThresholds(), VC::kHistogramDone);
    const std::vector<int32_t> t = thresholdsOf(histogram);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], 0);
    EXPECT_GT(t[1], 30 + 12);
    EXPECT_LT(t[1], 110 - 12);
    EXPECT_GT(t[2], 110 + 12);
    EXPECT_LT(t[2], 200 - 12);
    EXPECT_EQ(t[3], 255);
}

// Triangular peaks (centre, height, fall per grey level), summed into the bins.
struct Peak {
    int32_t centre;
    int64_t height, slope;
};

struct ThresholdCase {
    const char* name;
    std::vector<Peak> peaks;
    std::vector<int32_t> thresholds;
};

TEST(HistogramTest, ThresholdsEqualAnIndependentModelOfEveryBranch) {
    // Expected lists from a separate Python model of the smoothing, the
    // rescale (single precision), the split score and the branch order:
    // both sides weak keep the valley alone, else the stronger side splits.
    const ThresholdCase cases[] = {
        {"no split: fallback middle", {{100, 5000, 1000}}, {0, 127, 255}},
        {"two peaks: the valley alone", {{60, 4000, 200}, {180, 3000, 150}}, {0, 113, 255}},
        {"wide and narrow peak", {{70, 300, 5}, {190, 6000, 600}}, {0, 142, 255}},
        {"strong pair below: valley then upper split",
         {{30, 5000, 400}, {90, 5000, 400}, {200, 800, 40}},
         {0, 70, 120, 255}},
        {"strong pair above: lower split then valley",
         {{40, 800, 40}, {150, 5000, 400}, {220, 5000, 400}},
         {0, 120, 170, 255}},
        {"three strong peaks",
         {{30, 5000, 400}, {110, 5000, 400}, {200, 5000, 400}},
         {0, 70, 130, 255}},
    };
    for (const ThresholdCase& c : cases) {
        VC::Histogram histogram;
        for (int32_t v = 0; v < VC::Histogram::kBinCount; ++v)
            for (const Peak& p : c.peaks)
                histogram.bins[v] += static_cast<uint32_t>(
                    std::max<int64_t>(0, p.height - std::abs(v - p.centre) * p.slope));
        ASSERT_EQ(histogram.findThresholds(), VC::kHistogramDone) << c.name;
        EXPECT_EQ(thresholdsOf(histogram), c.thresholds) << c.name;
    }
}

// Worked by hand: two peaks of 100 with a valley of v between them score
// (100 - v)^2 + 100 (the masses balance); a valley above 25 first damps each
// peak by (1 - v / 100): 74 x 0.74 = 54.76, so 54 x 54 + 100.
TEST(HistogramTest, ValleysAbove25DampThePeaksBesideThem) {
    const struct {
        uint32_t valley;
        int32_t score;
    } cases[] = {{25, 75 * 75 + 100}, {26, 54 * 54 + 100}};
    for (const auto& c : cases) {
        VC::Histogram histogram;
        histogram.bins[0] = 100;
        histogram.bins[1] = c.valley;
        histogram.bins[2] = 100;
        const VC::Histogram::Split split = histogram.findSplit(0, 2);
        EXPECT_EQ(split.bin, 1) << c.valley;
        EXPECT_EQ(split.score, c.score) << c.valley;
    }
}

// Bins 100, 10, 10, 100: both inner bins score 90 x 90 + trunc(100 x 100 / 210).
TEST(HistogramTest, EqualScoresKeepTheLowerBin) {
    VC::Histogram histogram;
    histogram.bins[0] = 100;
    histogram.bins[1] = 10;
    histogram.bins[2] = 10;
    histogram.bins[3] = 100;
    const VC::Histogram::Split split = histogram.findSplit(0, 3);
    EXPECT_EQ(split.bin, 1);
    EXPECT_EQ(split.score, 90 * 90 + 47);
}

TEST(HistogramTest, SplitOfAUnimodalRangeIsNone) {
    VC::Histogram histogram;
    fillMixture(histogram, {{128, 20, 1000}});
    const VC::Histogram::Split split = histogram.findSplit(0, 255);
    EXPECT_EQ(split.bin, -1);
    EXPECT_EQ(split.score, -1);
    EXPECT_EQ(histogram.findSplit(10, 9).score, -1);
}

struct IterationCase {
    const char* name;
    std::vector<std::pair<int32_t, uint32_t>> bins;
    int32_t start;
    int32_t threshold;
    int32_t code;
};

// Worked by hand from the class means, round by round. "One move of 1"
// (start; new threshold): 127: all below, their mean 61; 61: means 45 and
// 74, (45 + 74 + 1) / 2 = 60, moved by 1: settled. Rounding down (59) or
// settling only on no move would go on to 39. "A move of 2 goes on": 60: all
// above, their mean 142; 142: means 138 and 150, 144, moved by 2: not
// settled; 144: means 138 and 157, 148; 148: the same, settled. Rounding down
// ends at 147, settling on a move of 2 at 144.
TEST(HistogramTest, IterativeThresholdFollowsTheRoundsWorkedByHand) {
    const IterationCase cases[] = {
        {"two classes settle midway", {{50, 100}, {200, 100}}, 127, 125, VC::kIterationConverged},
        {"means within ten", {{100, 100}, {105, 100}}, 103, 103, VC::kIterationMeansClose},
        {"one value keeps swapping sides", {{200, 100}}, 0, 201, VC::kIterationNotConverged},
        {"no pixels", {}, 127, 127, VC::kIterationNoPixels},
        {"one move of 1", {{10, 4}, {60, 10}, {74, 17}}, 127, 60, VC::kIterationConverged},
        {"a move of 2 goes on", {{138, 19}, {142, 5}, {157, 6}}, 60, 148, VC::kIterationConverged},
    };
    for (const IterationCase& c : cases) {
        VC::Histogram histogram;
        for (const auto& [value, count] : c.bins)
            histogram.bins[value] = count;
        const VC::Histogram::Iteration it = histogram.iterativeThreshold(c.start, 0, 255);
        EXPECT_EQ(it.threshold, c.threshold) << c.name;
        EXPECT_EQ(it.code, c.code) << c.name;
    }
}

TEST(HistogramTest, IterativeThresholdTakesAnyStartAndRange) {
    VC::Histogram histogram;
    histogram.bins[50] = 100;
    histogram.bins[200] = 100;
    // Worked by hand: the first round moves to the mean of the one class the
    // start leaves (125), the next settles there.
    const int32_t starts[] = {INT32_MIN, -2, 256, INT32_MAX};
    for (const int32_t start : starts) {
        const VC::Histogram::Iteration it = histogram.iterativeThreshold(start, 0, 255);
        EXPECT_EQ(it.threshold, 125) << start;
        EXPECT_EQ(it.code, VC::kIterationConverged) << start;
    }
    // The middle of 1..INT32_MAX lies above every bin: the lower class's mean.
    const VC::Histogram::Iteration wide = histogram.iterativeThreshold(-1, 1, INT32_MAX);
    EXPECT_EQ(wide.threshold, 125);
    EXPECT_EQ(wide.code, VC::kIterationConverged);
}

TEST(HistogramTest, IterativeThresholdStartsMidRangeWhenAskedTo) {
    VC::Histogram histogram;
    histogram.bins[20] = 10;
    histogram.bins[220] = 10;
    // -1, -1: low 0 and the start (0 + 255) / 2; the means 20 and 220 meet at 120.
    const VC::Histogram::Iteration it = histogram.iterativeThreshold(-1, -1, 255);
    EXPECT_EQ(it.threshold, 120);
    EXPECT_EQ(it.code, VC::kIterationConverged);
}

} // namespace
