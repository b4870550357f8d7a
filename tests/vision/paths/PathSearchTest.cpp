#include "vision/paths/PathSearch.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using VC::FloatPoint;
using VC::GrayImage;
using VC::LinearPath;

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;

// The Locate tool's settings at sensitivity 60.
VC::PathSearchSettings locateSettings(const LinearPath& path) {
    VC::PathSearchSettings settings;
    settings.mode = VC::kPathSearchLinearMode;
    settings.path.setLinearPath(path);
    settings.thresholdMethod = VC::kThresholdMethodGradient;
    settings.threshold = 40;
    settings.polarity = VC::kPolarityEither;
    settings.smoothingWidth = 3;
    settings.minimumLength = 5.0f;
    return settings;
}

class PathSearchTest : public testing::Test {
protected:
    void SetUp() override {
        heap.init(buffer.data(), static_cast<uint32_t>(buffer.size()));
        work.secondHeap = &heap;
        results.init(nullptr);
    }
    void TearDown() override {
        results.release();
        // Every search gives all its memory back.
        EXPECT_TRUE(heap.checkEmpty());
    }

public:
    int32_t search(const GrayImage& image, const VC::PathSearchSettings& settings) {
        return run(image, settings);
    }

protected:
    int32_t run(const GrayImage& image, const VC::PathSearchSettings& settings) {
        VC::findPathTransitions(work, image, settings, results);
        return results.status;
    }

    std::vector<uint8_t> buffer = std::vector<uint8_t>(1 << 20);
    BlockHeap heap;
    VC::PathSearchWorkArea work;
    VC::LocateResults results;
};

// A straight edge through `through` whose bright side lies toward `normal`
// (unit), anti-aliased by 16 x 16 sub-samples in the pixels it crosses, with
// Gaussian noise of the given deviation.
void drawStraightEdge(GrayImage& image, FloatPoint through, FloatPoint normal, int dark, int bright,
                      double noise, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise > 0.0 ? noise : 1.0);
    constexpr int kSub = 16;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const double centre =
                (x + 0.5 - through.x) * normal.x + (y + 0.5 - through.y) * normal.y;
            double cover = centre > 0 ? 1.0 : 0.0;
            if (std::fabs(centre) < 0.75) {
                int inside = 0;
                for (int j = 0; j < kSub; ++j)
                    for (int i = 0; i < kSub; ++i) {
                        const double sx = x + (i + 0.5) / kSub - through.x;
                        const double sy = y + (j + 0.5) / kSub - through.y;
                        inside += sx * normal.x + sy * normal.y > 0 ? 1 : 0;
                    }
                cover = static_cast<double>(inside) / (kSub * kSub);
            }
            double value = dark + (bright - dark) * cover;
            if (noise > 0.0)
                value += gauss(random);
            image.row(y)[x] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        }
}

// The band's centre line: its rows are centred half a pixel plus
// (r - n / 2) rows across from the start, so their mean lies (n / 2 - n div 2)
// rows across (a half row for an odd count).
struct Band {
    Band(FloatPoint middle, float angle, float halfLength, float span) {
        along = FloatPoint(std::cos(angle), std::sin(angle));
        across = FloatPoint(-along.y, along.x);
        start = FloatPoint(middle.x - halfLength * along.x, middle.y - halfLength * along.y);
        end = FloatPoint(middle.x + halfLength * along.x, middle.y + halfLength * along.y);
        const int32_t rows = static_cast<int32_t>(span);
        const float offset = rows * 0.5f - static_cast<float>(rows / 2);
        centre = FloatPoint(start.x + offset * across.x, start.y + offset * across.y);
        path = LinearPath(start, end, span, 1.0f, 1.0f);
    }
    // Where the centre line meets the edge through p with the given normal.
    FloatPoint crossing(FloatPoint p, FloatPoint normal) const {
        const float t = ((p.x - centre.x) * normal.x + (p.y - centre.y) * normal.y) /
                        (along.x * normal.x + along.y * normal.y);
        return FloatPoint(centre.x + t * along.x, centre.y + t * along.y);
    }
    FloatPoint along, across, start, end, centre;
    LinearPath path;
};

float signedDistance(FloatPoint q, FloatPoint p, FloatPoint normal) {
    return (q.x - p.x) * normal.x + (q.y - p.y) * normal.y;
}

float angleDifference(float a, float b) {
    float d = std::fmod(a - b, 2.0f * kPi);
    if (d > kPi)
        d -= 2.0f * kPi;
    if (d < -kPi)
        d += 2.0f * kPi;
    return d;
}

// The image angle of an edge runs from the band's first row to its last.
float expectedImageAngle(FloatPoint normal, FloatPoint across) {
    FloatPoint e(-normal.y, normal.x);
    if (e.x * across.x + e.y * across.y < 0)
        e = FloatPoint(-e.x, -e.y);
    return std::atan2(e.y, e.x);
}

TEST_F(PathSearchTest, RefusesWhatItCannotSearch) {
    GrayImage image(64, 64);
    image.fill(100);
    const LinearPath good(FloatPoint(10, 30), FloatPoint(50, 30), 5.0f, 1.0f, 1.0f);
    VC::PathSearchSettings mode2 = locateSettings(good);
    mode2.mode = 2;
    VC::PathSearchSettings absolute = locateSettings(good);
    absolute.thresholdMethod = 1;
    VC::PathSearchSettings nil = locateSettings(good);
    nil.path = VC::GenericPath();
    VC::PathSearchSettings circular = locateSettings(good);
    circular.path.setCircularPath(
        VC::CircularPath(FloatPoint(30, 30), 10.0f, 0.0f, 1.0f, true, 4.0f, 1.0f, 1.0f));
    const VC::PathSearchSettings coincident =
        locateSettings(LinearPath(FloatPoint(20, 20), FloatPoint(20, 20), 5.0f, 1.0f, 1.0f));
    const VC::PathSearchSettings noRows =
        locateSettings(LinearPath(FloatPoint(10, 30), FloatPoint(50, 30), 0.5f, 1.0f, 1.0f));
    const VC::PathSearchSettings outside =
        locateSettings(LinearPath(FloatPoint(100, 100), FloatPoint(150, 100), 5.0f, 1.0f, 1.0f));
    const VC::PathSearchSettings mostlyOutside =
        locateSettings(LinearPath(FloatPoint(58, 30), FloatPoint(120, 30), 5.0f, 1.0f, 1.0f));
    const struct {
        const char* name;
        const VC::PathSearchSettings& settings;
        int32_t status;
    } cases[] = {
        {"mode 2", mode2, VC::kPathSearchBadRequest},
        {"absolute threshold", absolute, VC::kPathSearchBadThresholdMethod},
        {"nil path", nil, VC::kPathSearchBadRequest},
        {"circular path", circular, VC::kPathSearchBadRequest},
        {"coincident ends", coincident, VC::kPathSearchBadRequest},
        {"no rows", noRows, VC::kPathSearchBadRequest},
        {"outside the image", outside, VC::kPathSearchOutsideImage},
        {"mostly outside", mostlyOutside, VC::kPathSearchOutsideImage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(image, c.settings), c.status) << c.name;
        EXPECT_EQ(results.transitions.count, 0) << c.name;
    }
}

TEST_F(PathSearchTest, ReportsMemoryExhausted) {
    GrayImage image(64, 64);
    image.fill(100);
    heap.init(buffer.data(), 2048);
    EXPECT_EQ(run(image, locateSettings(
                             LinearPath(FloatPoint(5, 30), FloatPoint(60, 30), 13.0f, 1.0f, 1.0f))),
              VC::kPathSearchNoMemory);
    VC::LocateResults unprepared;
    VC::findPathTransitions(
        work, image,
        locateSettings(LinearPath(FloatPoint(5, 30), FloatPoint(20, 30), 3.0f, 1.0f, 1.0f)),
        unprepared);
    EXPECT_EQ(unprepared.status, VC::kPathSearchNoMemory);
}

TEST_F(PathSearchTest, UniformBandHasNoTransition) {
    GrayImage image(64, 64);
    image.fill(120);
    EXPECT_EQ(run(image, locateSettings(
                             LinearPath(FloatPoint(5, 30), FloatPoint(60, 30), 13.0f, 1.0f, 1.0f))),
              VC::kPathSearchDone);
    EXPECT_EQ(results.transitions.count, 0);
}

TEST_F(PathSearchTest, ThresholdZeroFindsNothingInAUniformBand) {
    GrayImage image(64, 64);
    image.fill(120);
    VC::PathSearchSettings settings =
        locateSettings(LinearPath(FloatPoint(5, 30), FloatPoint(60, 30), 13.0f, 1.0f, 1.0f));
    settings.threshold = 0;
    EXPECT_EQ(run(image, settings), VC::kPathSearchDone);
    EXPECT_EQ(results.transitions.count, 0);
}

// Steps one pixel from the start and from the end: the gradient windows
// there reach past the samples and take only those that exist. The one near
// the end is followed by too few pixels to be kept.
TEST_F(PathSearchTest, WindowsNearBothEndsTakeOnlyTheSamplesThereAre) {
    const LinearPath path(FloatPoint(10, 30), FloatPoint(40, 30), 5.0f, 1.0f, 1.0f);
    const struct {
        int32_t stepColumn;
        int32_t found;
    } cases[] = {{12, 1}, {39, 0}};
    for (const auto& c : cases) {
        GrayImage image(60, 60);
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 60; ++x)
                image.row(y)[x] = x < c.stepColumn ? 40 : 200;
        VC::PathSearchSettings settings = locateSettings(path);
        settings.smoothingWidth = 0;
        ASSERT_EQ(run(image, settings), VC::kPathSearchDone) << c.stepColumn;
        ASSERT_EQ(results.transitions.count, c.found) << c.stepColumn;
        // Its run is cut short by the path's first sample.
        if (c.found == 1) {
            EXPECT_NEAR(results.transitions[0].locationInImage.x, 12.0f, 1.0f);
        }
    }
}

TEST_F(PathSearchTest, VerticalStepAcrossAHorizontalPath) {
    GrayImage image(80, 60);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x)
            image.row(y)[x] = x < 40 ? 50 : 200;
    const LinearPath path(FloatPoint(10, 30), FloatPoint(70, 30), 13.0f, 1.0f, 1.0f);
    ASSERT_EQ(run(image, locateSettings(path)), VC::kPathSearchDone);
    ASSERT_EQ(results.transitions.count, 1);
    const VC::Transition& t = results.transitions[0];
    // The step lies between samples 29 and 30, at x = 40 in the image, on the
    // band's centre line half a row below the path's own row.
    EXPECT_FLOAT_EQ(t.locationInPath.x, 30.0f);
    EXPECT_FLOAT_EQ(t.locationInPath.y, 6.5f);
    EXPECT_FLOAT_EQ(t.angleInPath, kPi / 2);
    EXPECT_FLOAT_EQ(t.locationInImage.x, 40.0f);
    EXPECT_FLOAT_EQ(t.locationInImage.y, 30.5f);
    EXPECT_FLOAT_EQ(t.angleInImage, kPi / 2);
    EXPECT_EQ(t.polarity, VC::kPolarityRising);
    // From the step to the end of the path.
    EXPECT_FLOAT_EQ(t.lengthInPath, 31.0f);
    EXPECT_FLOAT_EQ(t.lengthInImage, 31.0f);
}

// Four rows: a rising step in the upper two, a falling one in the lower two.
void drawSplitPolarity(GrayImage& image) {
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const bool right = x >= 50;
            image.row(y)[x] = (y < 20) == right ? 180 : 60;
        }
}

TEST_F(PathSearchTest, EvenPolarityVoteChoosesRising) {
    const LinearPath path(FloatPoint(10, 20), FloatPoint(90, 20), 4.0f, 1.0f, 1.0f);
    GrayImage image(100, 40);
    drawSplitPolarity(image);
    ASSERT_EQ(run(image, locateSettings(path)), VC::kPathSearchDone);
    ASSERT_EQ(results.transitions.count, 1);
    EXPECT_EQ(results.transitions[0].polarity, VC::kPolarityRising);
    VC::PathSearchSettings falling = locateSettings(path);
    falling.polarity = VC::kPolarityFalling;
    ASSERT_EQ(run(image, falling), VC::kPathSearchDone);
    ASSERT_EQ(results.transitions.count, 1);
    EXPECT_EQ(results.transitions[0].polarity, VC::kPolarityFalling);
    EXPECT_FLOAT_EQ(results.transitions[0].locationInImage.x, 50.0f);
}

// Every row: 50 up to sample 20, then `middle` for `width` samples, then 170.
void drawTwoSteps(GrayImage& image, int32_t width, int middle) {
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const int32_t k = x - 10;
            image.row(y)[x] = static_cast<uint8_t>(k < 20 ? 50 : (k < 20 + width ? middle : 170));
        }
}

TEST_F(PathSearchTest, GapsInsideARunAreBridgedOnlyWhenShort) {
    const LinearPath path(FloatPoint(10, 20), FloatPoint(70, 20), 5.0f, 1.0f, 1.0f);
    VC::PathSearchSettings settings = locateSettings(path);
    settings.smoothingWidth = 0;
    // Classes 19-20 rising, 21 none, 22-26 rising: one run [19, 27).
    GrayImage image(80, 40);
    drawTwoSteps(image, 5, 100);
    ASSERT_EQ(run(image, settings), VC::kPathSearchDone);
    ASSERT_EQ(results.transitions.count, 1);
    EXPECT_FLOAT_EQ(results.transitions[0].locationInPath.x, 23.0f);
    // Classes 18-21 rising, 22-23 none, 24-27 rising: two runs; the first,
    // 6 pixels before the second, is kept.
    drawTwoSteps(image, 6, 110);
    ASSERT_EQ(run(image, settings), VC::kPathSearchDone);
    ASSERT_EQ(results.transitions.count, 1);
    EXPECT_FLOAT_EQ(results.transitions[0].locationInPath.x, 20.0f);
    EXPECT_FLOAT_EQ(results.transitions[0].lengthInPath, 6.0f);
    // With a longer minimum the first is too short and goes with the second.
    settings.minimumLength = 7.0f;
    ASSERT_EQ(run(image, settings), VC::kPathSearchDone);
    EXPECT_EQ(results.transitions.count, 0);
}

// At two samples a pixel the bridge spans 2s - 1 = 3 positions. Plateaus of
// 5 pixels at 80 (threshold 25) and at 90 (threshold 35) leave gaps of 3 and
// of 4 positions in the rising classes (worked out from the sampled values
// with a separate model of the scan): the first is one run [38, 54), the second two runs [38, 41)
// and [45, 53).
TEST_F(PathSearchTest, GapsAreBridgedUpToTwiceTheSampleRateLessOne) {
    const LinearPath path(FloatPoint(10, 20), FloatPoint(70, 20), 5.0f, 2.0f, 1.0f);
    const struct {
        int middle;
        int32_t threshold;
        float expectedX;
    } cases[] = {{80, 25, 46.0f}, {90, 35, 39.5f}};
    for (const auto& c : cases) {
        GrayImage image(80, 40);
        drawTwoSteps(image, 5, c.middle);
        VC::PathSearchSettings settings = locateSettings(path);
        settings.threshold = c.threshold;
        settings.minimumLength = 4.0f;
        ASSERT_EQ(run(image, settings), VC::kPathSearchDone) << c.middle;
        ASSERT_EQ(results.transitions.count, 1) << c.middle;
        EXPECT_FLOAT_EQ(results.transitions[0].locationInPath.x, c.expectedX) << c.middle;
    }
}

struct EdgeCase {
    float pathAngle; // degrees
    float tilt;      // of the edge from square across the path, degrees
    float offset;    // of the edge along the path from the middle, pixels
    double noise;
    bool rising;
};

struct Located {
    bool found = false;
    float distance = 0.0f;  // from the true edge, pixels
    float offCentre = 0.0f; // from the band's centre line, pixels
    float angleError = 0.0f;
    int32_t polarity = -1;
};

Located locate(PathSearchTest& test, const EdgeCase& c, unsigned seed, VC::LocateResults& results) {
    const FloatPoint middle(100.0f, 100.0f);
    const Band band(middle, c.pathAngle * kDegree, 70.0f, 13.0f);
    const float normalAngle = (c.pathAngle + c.tilt) * kDegree + (c.rising ? 0.0f : kPi);
    const FloatPoint normal(std::cos(normalAngle), std::sin(normalAngle));
    const FloatPoint through(middle.x + c.offset * band.along.x,
                             middle.y + c.offset * band.along.y);
    GrayImage image(200, 200);
    drawStraightEdge(image, through, normal, 60, 160, c.noise, seed);
    Located out;
    if (test.search(image, locateSettings(band.path)) != 0 || results.transitions.count != 1)
        return out;
    const VC::Transition& t = results.transitions[0];
    out.found = true;
    out.distance = signedDistance(t.locationInImage, through, normal);
    out.offCentre = signedDistance(t.locationInImage, band.centre, band.across);
    out.angleError = angleDifference(t.angleInImage, expectedImageAngle(normal, band.across));
    out.polarity = t.polarity;
    return out;
}

// Straight edges at several angles of path and edge, sub-pixel offsets and
// noise levels, both polarities: located within 0.35 pixel of the true edge
// (0.5 with noise of 8 grey levels on a contrast of 100), on the band's centre
// line, at the edge's angle within 2 degrees (4 with noise).
TEST_F(PathSearchTest, LocatesStraightEdgesAgainstGroundTruth) {
    const float pathAngles[] = {0.0f, 30.0f, -60.0f, 90.0f, 135.0f};
    const float tilts[] = {0.0f, 12.0f, -25.0f};
    const float offsets[] = {-40.0f, 0.3f, 17.55f, 45.75f};
    const double noises[] = {0.0, 4.0, 8.0};
    unsigned seed = 1;
    float worstClean = 0.0f;
    float worstNoisy = 0.0f;
    float worstAngle = 0.0f;
    for (float pathAngle : pathAngles)
        for (float tilt : tilts)
            for (float offset : offsets)
                for (double noise : noises)
                    for (bool rising : {true, false}) {
                        const EdgeCase c{pathAngle, tilt, offset, noise, rising};
                        const Located l = locate(*this, c, seed++, results);
                        const float tolerance = noise > 4.0 ? 0.5f : 0.35f;
                        const float angleTolerance = (noise > 0.0 ? 4.0f : 2.0f) * kDegree;
                        SCOPED_TRACE(testing::Message()
                                     << "path " << pathAngle << " tilt " << tilt << " offset "
                                     << offset << " noise " << noise << " rising " << rising);
                        ASSERT_TRUE(l.found);
                        float& worst = noise > 4.0 ? worstNoisy : worstClean;
                        worst = std::max(worst, std::fabs(l.distance));
                        worstAngle = std::max(worstAngle, std::fabs(l.angleError) / kDegree);
                        EXPECT_LT(std::fabs(l.distance), tolerance);
                        EXPECT_LT(std::fabs(l.offCentre), 0.05f);
                        EXPECT_LT(std::fabs(l.angleError), angleTolerance);
                        EXPECT_EQ(l.polarity, rising ? VC::kPolarityRising : VC::kPolarityFalling);
                    }
    RecordProperty("worst_px_noise_up_to_4", std::to_string(worstClean));
    RecordProperty("worst_px_noise_8", std::to_string(worstNoisy));
    RecordProperty("worst_angle_deg", std::to_string(worstAngle));
}

// The located position carries no bias anywhere along the path. A run [e, h)
// of a gradient class is centred at (e + h) / 2 in path coordinates, and
// sampledPointAt maps it to where the samples were taken. Placing it at
// (e + h + 1) / 2 and mapping it with pointAt, whose step is the direction
// over the spine length d + 1 instead of d, gives a position half a sample
// late near the start and shrunk towards the start by up to a pixel at the
// far end: that is measured here too, against the same edges.
TEST_F(PathSearchTest, LocatedPositionHasNoBiasAlongThePath) {
    constexpr int kPlaces = 7;  // edges from near the start to near the end
    constexpr int kOffsets = 4; // sub-pixel offsets at each place
    double centred[kPlaces] = {};
    double lateAndShrunk[kPlaces] = {};
    for (int place = 0; place < kPlaces; ++place) {
        for (int i = 0; i < kOffsets; ++i) {
            const float offset = -60.0f + 20.0f * place + static_cast<float>(i) / kOffsets;
            const EdgeCase c{30.0f, 0.0f, offset, 0.0, true};
            const Band band(FloatPoint(100.0f, 100.0f), c.pathAngle * kDegree, 70.0f, 13.0f);
            const Located l = locate(*this, c, 99, results);
            ASSERT_TRUE(l.found) << offset;
            centred[place] += l.distance / kOffsets;
            const FloatPoint along = results.transitions[0].locationInPath;
            const FloatPoint late = band.path.pointAt(FloatPoint(along.x + 0.5f, along.y));
            const FloatPoint through(100.0f + offset * band.along.x,
                                     100.0f + offset * band.along.y);
            lateAndShrunk[place] += signedDistance(late, through, band.along) / kOffsets;
        }
    }
    std::printf("mean distance from the edge, start to end of the path, in pixels:\n");
    std::printf("  (e + h) / 2 through sampledPointAt:");
    for (const double b : centred)
        std::printf(" %+.2f", b);
    std::printf("\n  (e + h + 1) / 2 through pointAt:    ");
    for (const double b : lateAndShrunk)
        std::printf(" %+.2f", b);
    std::printf("\n");
    for (int place = 0; place < kPlaces; ++place)
        EXPECT_LT(std::fabs(centred[place]), 0.15) << place;
    EXPECT_GT(lateAndShrunk[0], 0.3);
    EXPECT_LT(lateAndShrunk[kPlaces - 1], -0.25);
}

// Sample rates other than 1 change the windows in samples, not in pixels.
TEST_F(PathSearchTest, FindsEdgesAtEverySampleRate) {
    const float rates[] = {0.25f, 0.4f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
    for (float rate : rates)
        for (float spanRate : {0.5f, 1.0f, 2.0f}) {
            const FloatPoint normal(std::cos(0.2f), std::sin(0.2f));
            const FloatPoint through(101.3f, 100.0f);
            GrayImage image(200, 200);
            drawStraightEdge(image, through, normal, 60, 160, 0.0, 1);
            const LinearPath path(FloatPoint(30, 100), FloatPoint(170, 100), 13.0f, rate, spanRate);
            SCOPED_TRACE(testing::Message() << "rates " << rate << ", " << spanRate);
            ASSERT_EQ(run(image, locateSettings(path)), VC::kPathSearchDone);
            ASSERT_EQ(results.transitions.count, 1);
            const VC::Transition& t = results.transitions[0];
            // Coarse sampling halves nothing finer than its own step.
            const float tolerance = std::max(0.35f, 0.5f / rate);
            EXPECT_LT(std::fabs(signedDistance(t.locationInImage, through, normal)), tolerance);
            EXPECT_NEAR(t.angleInImage, kPi / 2 + 0.2f, (rate < 1.0f ? 6.0f : 3.0f) * kDegree);
            EXPECT_NEAR(t.lengthInImage, t.lengthInPath / rate, 1e-4f);
        }
}

} // namespace
