/*
 * Runs the pattern finder from end to end on drawn scenes: an image is put into the album, a
 * target is trained from it, and later searches look for that target in other images. A search
 * uses the target that the last successful training left in the fixture, and training and
 * searching write to the same results, so a test must read or copy a match before the next run.
 * Accuracy, quality and ordering are tested first; the status tests then provoke failures with
 * small heaps, empty regions and spoilt targets. Many tests end by checking that the scratch heap
 * is empty again.
 */
#include "tests/vision/pattern/PatternScene.h"

#include "vision/geometry/FixedTrig.h"
#include "vision/pattern/FeatureFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using scene::Pose;

// The fractional position keeps the trained pattern off the whole-pixel grid. Tests that train
// elsewhere must pass their pose both to the parameters and to the training.
constexpr Pose kTrained{300.3, 200.6, 0.0};

// Joins drawing, training and searching around the album, heaps, finder, target and results of the
// shared setup. The target outlives a change of image, which is what lets a test train once and
// search many scenes.
struct Fixture : scene::FinderSetup {

    // The image is returned without being put into the album, so that a test can add noise or hide
    // parts of it first. Poses are drawn in order onto one plain background.
    std::vector<uint8_t> draw(const std::vector<scene::Element>& elements,
                              const std::vector<Pose>& poses) {
        std::vector<uint8_t> image = scene::plainImage();
        for (const Pose& p : poses)
            scene::drawPattern(image, scene::kWidth, scene::kHeight, elements, p);
        return image;
    }
    void show(const std::vector<scene::Element>& elements, const std::vector<Pose>& poses) {
        images.setImage(draw(elements, poses));
    }
    // Replaces the album's image with a single copy at the given pose and trains on it. That image
    // stays in the album, so a search without another call of show looks at the training image.
    // The pose must be the one the parameters were made for, or the pattern region lies elsewhere.
    int32_t train(const std::vector<scene::Element>& elements,
                  const VC::FeatureFindBladeParameters& p, const Pose& pose = kTrained) {
        show(elements, {pose});
        finder.train(images.album, p, target, results);
        return results.status;
    }
    // The outcome is left in the results, where the status tells whether the search ran to its end
    // and the match lists tell what it found.
    void search(const VC::FeatureFindBladeParameters& p) {
        finder.search(images.album, p, target, results);
    }
};

VC::FeatureFindBladeParameters defaults(int32_t level = 0, float side = 100.0f,
                                        const Pose& pose = kTrained) {
    return scene::parameters(pose, side, level);
}

TEST(FeatureFinderTest, FindsTargetInItsTrainingImage) {
    Fixture f;
    const VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    EXPECT_TRUE(f.second.heap.checkEmpty()) << "training returns all scratch memory";
    f.search(p);
    ASSERT_EQ(f.results.status, VC::kSearchDone);
    ASSERT_EQ(f.results.matches.count, 1);
    const VC::FeatureFindMatch& m = f.results.matches[0];
    EXPECT_GE(m.quality, 98);
    EXPECT_NEAR(m.position.x, f.target.center.x, 0.01);
    EXPECT_NEAR(m.position.y, f.target.center.y, 0.01);
    EXPECT_NEAR(m.angle, 0.0, 0.5);
    EXPECT_EQ(m.extraEdgeStart, -1);
    EXPECT_TRUE(f.second.heap.checkEmpty()) << "searching returns all scratch memory";
}

TEST(FeatureFinderTest, TrainedTargetStartsWithThreeAnchorsNearestFirst) {
    Fixture f;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), defaults()), VC::kTrainDone);
    const VC::FeatureFindTarget& t = f.target;
    EXPECT_EQ(t.valid, 1);
    EXPECT_EQ(t.firstAnchor, 0);
    EXPECT_EQ(t.anchorCount(), 3);
    // With the three anchors in front, the stages start at edges 3, 23 and 63; the edges from 63
    // on are the tertiary ones.
    EXPECT_EQ(t.firstSecondary - t.firstPrimary, 20);
    EXPECT_EQ(t.firstTertiary - t.firstSecondary, 40);
    const auto distance = [&](int i) {
        // Squared distances order the edges just as distances do and stay whole numbers, so no
        // rounding can upset the comparison.
        return t.edges[i].x * t.edges[i].x + t.edges[i].y * t.edges[i].y;
    };
    for (int i = 1; i < t.firstSecondary; ++i)
        EXPECT_LE(distance(0), distance(i)) << i;
    // Edge positions are relative to their own mean.
    long sumX = 0;
    long sumY = 0;
    for (int i = 0; i < t.edges.count; ++i) {
        sumX += t.edges[i].x;
        sumY += t.edges[i].y;
    }
    // A sum smaller than the number of edges means that the mean is less than one pixel from zero.
    // Whole-number positions cannot in general average exactly zero: with 200 edges, a sum of up
    // to 199 passes.
    EXPECT_LT(std::abs(sumX), t.edges.count);
    EXPECT_LT(std::abs(sumY), t.edges.count);
    ASSERT_EQ(t.symmetries.count, 1) << "an asymmetric pattern matches itself once";
    EXPECT_NEAR(t.symmetries[0].position.x, 0.0, 1.0);
    EXPECT_NEAR(t.symmetries[0].position.y, 0.0, 1.0);
    EXPECT_NEAR(t.symmetries[0].angle, 0.0, 1.0);
}

// The limits are wider at level 1 because one of its pixels covers two base-level pixels, while
// positions are compared at the base level.
struct PlacementCase {
    int32_t level;
    double positionTolerance; // base-level pixels
    double angleTolerance;    // degrees
};

// Shifted and turned copies over a full turn, one per 15 degrees.
TEST(FeatureFinderTest, FindsShiftedAndRotatedCopiesOverFullTurn) {
    const PlacementCase cases[] = {{0, 1.5, 1.5}, {1, 3.0, 2.5}};
    for (const PlacementCase& k : cases) {
        Fixture f;
        const VC::FeatureFindBladeParameters p = defaults(k.level);
        ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
        for (int i = 0; i < 24; ++i) {
            // Runs from (200, 150) at -179.6 degrees to (507.51, 243.9) at 165.4 degrees. The
            // factors 13.37 and 31.3 change the fraction of a pixel from copy to copy, so the
            // accuracy is not measured at one favourable position only.
            const Pose placed{200.0 + i * 13.37, 150.0 + (i % 5) * 31.3, -180.0 + i * 15.0 + 0.4};
            f.show(scene::asymmetricPattern(), {placed});
            f.search(p);
            ASSERT_EQ(f.results.matches.count, 1)
                << "level " << k.level << " angle " << placed.angle;
            const VC::FeatureFindMatch& m = f.results.matches[0];
            double x = 0.0;
            double y = 0.0;
            // A match reports where the target's centre has gone, and that centre need not be the
            // point the pattern is drawn about. The expected position is therefore worked out from
            // the target and both poses, not taken from the placed pose.
            scene::expectedPosition(f.target, kTrained, placed, x, y);
            EXPECT_LE(std::hypot(m.position.x - x, m.position.y - y), k.positionTolerance)
                << "level " << k.level << " angle " << placed.angle;
            EXPECT_LE(std::fabs(scene::angleError(m.angle, placed.angle)), k.angleTolerance)
                << "level " << k.level << " angle " << placed.angle;
            EXPECT_GE(m.quality, 95);
        }
    }
}

// In noise the first pose a hypothesis gives is a pixel or a degree off; the
// hill climbing brings the copies of this scene to a mean error of 0.55
// degrees and 0.50 pixels (1.06 and 0.73 without it).
TEST(FeatureFinderTest, HillClimbingRefinesPosesInNoise) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    double angleError = 0.0;
    double positionError = 0.0;
    constexpr int copies = 24;
    for (int i = 0; i < copies; ++i) {
        // The last term adds 0 to 2.22 degrees (0.37 x 6), so the copies do not all lie at the
        // same fraction of a 15 degree step.
        const Pose placed{200.0 + i * 13.37, 150.0 + (i % 5) * 31.3,
                          -180.0 + i * 15.0 + 0.37 * (i % 7)};
        std::vector<uint8_t> image = f.draw(scene::asymmetricPattern(), {placed});
        // Noise and search around the copy only, which keeps the test short.
        const int32_t cx = static_cast<int32_t>(placed.x);
        const int32_t cy = static_cast<int32_t>(placed.y);
        // A fixed seed for each copy gives every copy its own noise and repeats the same noise
        // from run to run, which the limits on the mean errors rely on.
        std::mt19937 random(5 + i);
        std::normal_distribution<double> noise(0.0, 20.0);
        // The noisy square reaches 70 pixels from the copy and the search box 60, so the box has a
        // border of noise 10 pixels wide around it. The centres lie between 200 and 507 in x and
        // 150 and 275 in y, so the square stays inside the image and needs no clipping.
        for (int32_t y = cy - 70; y <= cy + 70; ++y)
            for (int32_t x = cx - 70; x <= cx + 70; ++x) {
                uint8_t& pixel = image[static_cast<size_t>(y) * scene::kWidth + x];
                // Clamping has to come before the cast: a sum of 270 becomes 255, where the cast
                // alone would wrap it to 14. The bounds are long because lround returns long and
                // clamp needs one common type.
                pixel =
                    static_cast<uint8_t>(std::clamp(std::lround(pixel + noise(random)), 0L, 255L));
            }
        f.images.setImage(image);
        // Only the search region changes between copies; the target trained before the loop is
        // used for all of them.
        p.searchRegion.setIntBox(VC::IntBox(cx - 60, cy - 60, cx + 60, cy + 60));
        f.search(p);
        ASSERT_EQ(f.results.matches.count, 1) << i;
        const VC::FeatureFindMatch& m = f.results.matches[0];
        double x = 0.0;
        double y = 0.0;
        scene::expectedPosition(f.target, kTrained, placed, x, y);
        angleError += std::fabs(scene::angleError(m.angle, placed.angle));
        positionError += std::hypot(m.position.x - x, m.position.y - y);
    }
    // Both limits lie between the mean errors with and without the hill climbing: 0.8 between 0.55
    // and 1.06 degrees, 0.62 between 0.50 and 0.73 pixels. Raising either above the larger figure
    // would stop it from telling the two apart.
    EXPECT_LE(angleError / copies, 0.8);
    EXPECT_LE(positionError / copies, 0.62);
}

// Turning an image by half a turn is an exact permutation of its pixels
// (752 and 480 divide by 2^3, so every level of the pyramid turns the same
// way): what a search finds in the turned image must be what it finds in the
// original, turned, so the two positions add up to (752, 480). Where a few
// poses on a thick coarse edge score the same, the first in row order is
// kept, which in the turned image is the other end: single sums are off by
// one level pixel now and then, their mean by a fraction of one. Carried to
// the base level with an offset, as x 2^d + d would, every sum is off by
// twice the offset.
TEST(FeatureFinderTest, HalfTurnedImageGivesTheHalfTurnedPose) {
    // The default pattern has too few edges at level 3, as the test of the coarsest accepted level
    // shows. This test trains there as well, so it uses a pattern made with 2.0 and a region side
    // of 200 instead of 100.
    const auto elements = scene::asymmetricPattern(2.0);
    const Pose trained{300.0, 200.0, 0.0};
    constexpr int copies = 8;
    for (int32_t level = 1; level <= 3; ++level) {
        Fixture f;
        const VC::FeatureFindBladeParameters p = defaults(level, 200.0f, trained);
        ASSERT_EQ(f.train(elements, p, trained), VC::kTrainDone) << level;
        // Seeded anew for each level, so that all three levels see the same placements and their
        // means can be compared.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> offset(-60.0, 60.0);
        double sumX = 0.0;
        double sumY = 0.0;
        for (int i = 0; i < copies; ++i) {
            // Placements lie within 60 pixels of the image centre (376, 240), so the turned copy,
            // on the opposite side of the centre, is just as far from the border. The angles run
            // from -50 to 55 degrees.
            const Pose placed{376.0 + offset(random), 240.0 + offset(random), 15.0 * i - 50.0};
            std::vector<uint8_t> image = f.draw(elements, {placed});
            f.images.setImage(image);
            f.search(p);
            ASSERT_EQ(f.results.matches.count, 1) << level << ", " << i;
            // Copied by value because the next search overwrites the results. The turned match can
            // be a reference, as no search follows while it is in use.
            const VC::FeatureFindMatch found = f.results.matches[0];
            // Reversing the row-major bytes moves pixel (x, y) to (751 - x, 479 - y), which is
            // exactly half a turn and needs no interpolation.
            std::reverse(image.begin(), image.end());
            f.images.setImage(image);
            f.search(p);
            ASSERT_EQ(f.results.matches.count, 1) << level << ", " << i << " turned";
            const VC::FeatureFindMatch& turned = f.results.matches[0];
            // The deviations are added with their sign, so scatter to either side cancels over the
            // copies while a constant offset in the positions remains.
            sumX += found.position.x + turned.position.x - scene::kWidth;
            sumY += found.position.y + turned.position.y - scene::kHeight;
            EXPECT_LE(std::fabs(scene::angleError(turned.angle, found.angle + 180.0)), 6.0)
                << level << ", " << i;
        }
        // Divides by the width of a level pixel in base pixels, so one limit serves all levels: at
        // level 3 a pixel is 8 base pixels wide and 0.35 of it is 2.8.
        const double levelPixel = 1 << level;
        const double meanX = sumX / copies / levelPixel;
        const double meanY = sumY / copies / levelPixel;
        std::printf("level %d: the positions add up to (752, 480) + (%.2f, %.2f) level pixels\n",
                    level, meanX, meanY);
        EXPECT_LE(std::fabs(meanX), 0.35) << level;
        EXPECT_LE(std::fabs(meanY), 0.35) << level;
    }
}

TEST(FeatureFinderTest, QualityFallsWithNoiseAndOcclusion) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    // Lowered so that the damaged copies still count as matches; one rejected as too poor would
    // not be in the list that the qualities are read from.
    p.minimumQuality = 50;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    const Pose placed{420.0, 260.0, 0.0};
    const std::vector<uint8_t> clean = f.draw(scene::asymmetricPattern(), {placed});
    // No match counts as quality 0, so a lost copy fails the lower limits below instead of reading
    // past an empty list.
    const auto qualityOf = [&](const std::vector<uint8_t>& image) {
        f.images.setImage(image);
        f.search(p);
        return f.results.matches.count > 0 ? f.results.matches[0].quality : 0;
    };
    const auto noisy = [&](double sigma) {
        std::vector<uint8_t> image = clean;
        scene::addNoise(image, sigma, 11);
        return qualityOf(image);
    };
    // Starts from the clean image each time, as the noisy variant does, so that neither noise nor
    // an earlier hidden box adds to the loss being measured.
    const auto occluded = [&](int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> image = clean;
        scene::fillBox(image, scene::kWidth, x0, y0, x1, y1, scene::kBackground);
        return qualityOf(image);
    };
    const int32_t q0 = qualityOf(clean);
    const int32_t q20 = noisy(20.0);
    const int32_t q40 = noisy(40.0);
    const int32_t corner = occluded(430, 200, 480, 250); // the top bar's end
    const int32_t bar = occluded(380, 200, 410, 300);    // the whole upright
    std::printf("quality: clean %d, noise 20: %d, noise 40: %d, corner hidden %d, upright "
                "hidden %d\n",
                q0, q20, q40, corner, bar);
    EXPECT_GE(q0, 98);
    EXPECT_LT(q20, q0);
    EXPECT_LT(q40, q20);
    EXPECT_GT(q40, 60);
    EXPECT_LT(corner, 95);
    EXPECT_LT(bar, corner);
    EXPECT_GT(bar, 50);
}

TEST(FeatureFinderTest, SquareMatchesItselfAtFourQuarterTurns) {
    Fixture f;
    ASSERT_EQ(f.train(scene::squarePattern(30.0), defaults()), VC::kTrainDone);
    ASSERT_EQ(f.target.symmetries.count, 4);
    std::vector<double> angles;
    for (int i = 0; i < 4; ++i) {
        const VC::FeatureFindMatch& s = f.target.symmetries[i];
        EXPECT_LE(std::hypot(s.position.x, s.position.y), 4.0) << i;
        angles.push_back(s.angle);
    }
    // Each quarter turn must be met by exactly one symmetry. The count of four alone would also
    // accept two matches at one angle and none at another.
    for (double quarter : {0.0, 90.0, 180.0, -90.0}) {
        int near = 0;
        for (double a : angles)
            near += std::fabs(scene::angleError(a, quarter)) <= 2.0 ? 1 : 0;
        EXPECT_EQ(near, 1) << quarter;
    }
    // The symmetries fold the four poses of a copy into one match; filtering
    // by distance alone without rescoring, as verification does, keeps one per
    // quarter turn.
    f.show(scene::squarePattern(30.0), {{450.0, 250.0, 20.0}});
    VC::FeatureFindBladeParameters nearbyOnly = defaults();
    // Both settings are needed to see the four poses separately: the filter looks at distance
    // only, and the verifying flag leaves out the rescoring. The same image searched with the
    // default settings then gives one match.
    nearbyOnly.matchFilterMode = VC::kFilterNearbyOnly;
    nearbyOnly.verifying = 1;
    f.search(nearbyOnly);
    EXPECT_EQ(f.results.matches.count, 4);
    f.search(defaults());
    ASSERT_EQ(f.results.matches.count, 1);
    EXPECT_LE(std::fabs(std::fmod(f.results.matches[0].angle - 20.0 + 405.0, 90.0) - 45.0), 43.0);
}

TEST(FeatureFinderTest, CopiesApartGiveOneMatchEach) {
    Fixture f;
    const VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.show(scene::asymmetricPattern(),
           {{150.0, 150.0, 10.0}, {400.0, 300.0, -100.0}, {620.0, 130.0, 170.0}});
    f.search(p);
    ASSERT_EQ(f.results.matches.count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(f.results.matches[i].quality, 95);
}

// Rescoring needs a copy of the level image (752 x 480 words) on the second
// heap; without it the matches stay as found, and the results say why.
TEST(FeatureFinderTest, RescoringSkippedForWantOfItsCopyIsReported) {
    Fixture f;
    const VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.show(scene::asymmetricPattern(), {{150.0, 150.0, 10.0}, {400.0, 300.0, -100.0}});
    f.search(p);
    ASSERT_EQ(f.results.matches.count, 2);
    EXPECT_FALSE(f.results.limits.allocationFailed);
    // The copy takes 752 x 480 x 2 = 721920 bytes, more than this heap holds, while the smaller
    // scratch blocks of the search still fit. A heap much smaller would end the search with the
    // no-memory status before it reached the rescoring.
    OwnedHeap small(600000);
    // Only the second heap is replaced. The album, target and results are still the fixture's, so
    // the outcome can be compared with the full search before it.
    VC::FeatureFinder starved(&f.first.heap, &small.heap);
    starved.search(f.images.album, p, f.target, f.results);
    EXPECT_EQ(f.results.status, VC::kSearchDone);
    EXPECT_EQ(f.results.matches.count, 2);
    EXPECT_TRUE(f.results.limits.allocationFailed);
    EXPECT_TRUE(small.heap.checkEmpty());
}

// Matches of equal quality keep the order in which they were found (the image
// is searched row by row from the top), also behind a better match found
// after them.
TEST(FeatureFinderTest, EqualMatchesKeepTheOrderFound) {
    Fixture f;
    const VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    // Whole-pixel positions without rotation make the three drawings the same pixel for pixel, so
    // the two copies damaged alike can score exactly the same.
    const Pose top{560.0, 100.0, 0.0};
    const Pose middle{380.0, 240.0, 0.0};
    const Pose bottom{160.0, 380.0, 0.0};
    std::vector<uint8_t> image = f.draw(scene::asymmetricPattern(), {top, middle, bottom});
    // The same corner of the two upper copies hidden: equal, poorer matches.
    for (const Pose& hidden : {top, middle})
        scene::fillBox(image, scene::kWidth, static_cast<int>(hidden.x) + 10,
                       static_cast<int>(hidden.y) - 60, static_cast<int>(hidden.x) + 60,
                       static_cast<int>(hidden.y) - 10, scene::kBackground);
    f.images.setImage(image);
    f.search(p);
    ASSERT_EQ(f.results.matches.count, 3);
    const VC::MatchList& m = f.results.matches;
    // The undamaged bottom copy is found last but ranks first by quality; the two equal ones
    // follow in the order top, middle. The copies are 140 rows apart, so a tolerance of 10 is
    // enough to tell which is which.
    EXPECT_NEAR(m[0].position.y, bottom.y, 10.0);
    EXPECT_GT(m[0].quality, m[1].quality);
    EXPECT_EQ(m[1].quality, m[2].quality);
    EXPECT_NEAR(m[1].position.y, top.y, 10.0);
    EXPECT_NEAR(m[2].position.y, middle.y, 10.0);
}

TEST(FeatureFinderTest, PoorMatchGoesToNearMatches) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    std::vector<uint8_t> image = f.draw(scene::asymmetricPattern(), {{420.0, 260.0, 0.0}});
    // Hide the upright of the F: somewhat more than half of the edges stay.
    scene::fillBox(image, scene::kWidth, 380, 200, 410, 300, scene::kBackground);
    f.images.setImage(image);
    // Set only after training, which ran with the default. The same pose, scoring between 50 and
    // 70, is a near match at a minimum of 70 and becomes a match when the minimum drops to 40.
    p.minimumQuality = 70;
    f.search(p);
    EXPECT_EQ(f.results.status, VC::kSearchDone);
    EXPECT_EQ(f.results.matches.count, 0);
    ASSERT_EQ(f.results.nearMatches.count, 1);
    EXPECT_GT(f.results.nearMatches[0].quality, 50);
    EXPECT_LT(f.results.nearMatches[0].quality, 70);
    p.minimumQuality = 40;
    f.search(p);
    EXPECT_EQ(f.results.matches.count, 1);
    EXPECT_EQ(f.results.nearMatches.count, 0);
}

TEST(FeatureFinderTest, NoCandidateMeansNoMatch) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.images.setImage(scene::plainImage());
    f.search(p);
    // Finding nothing is a completed search, not a failure: the status is done and both lists are
    // empty.
    EXPECT_EQ(f.results.status, VC::kSearchDone);
    EXPECT_EQ(f.results.matches.count, 0);
    EXPECT_EQ(f.results.nearMatches.count, 0);
}

TEST(FeatureFinderTest, FullCandidateListIsReported) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    std::vector<uint8_t> image = f.draw(scene::asymmetricPattern(), {{420.0, 260.0, 33.0}});
    scene::addNoise(image, 30.0, 11);
    f.images.setImage(image);
    f.search(p);
    // The same noisy image with the default acceptance does not fill the list, so the flag set
    // further down comes from the lower acceptance and not from the noise alone.
    EXPECT_FALSE(f.results.limits.truncated);
    // A low acceptance keeps every noise pose: more than 500 candidates.
    p.minimumQuality = 10;
    f.search(p);
    EXPECT_TRUE(f.results.limits.truncated);
}

TEST(FeatureFinderTest, NarrowRotationRangeSearchesFiveDegrees) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    // A range of zero width is widened to five degrees, 2.5 to either side. A copy at 2 degrees
    // therefore lies inside it and one at 8 degrees outside.
    p.minimumAngle = 0.0f;
    p.maximumAngle = 0.0f;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 2.0}});
    f.search(p);
    ASSERT_EQ(f.results.matches.count, 1);
    EXPECT_NEAR(f.results.matches[0].angle, 2.0, 1.5);
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 8.0}});
    f.search(p);
    // The copy at 8 degrees may give no match at all or a poor one at the edge of the range; both
    // are accepted. The limit of 2.6 leaves 0.1 degree for rounding.
    for (int i = 0; i < f.results.matches.count; ++i)
        EXPECT_LE(std::fabs(f.results.matches[i].angle), 2.6);
}

TEST(FeatureFinderTest, CoarseQualityFollowsTheMinimum) {
    // The four pairs fit the minimum less 20, held at 10 or more: 70 gives 50 and 31 gives 11,
    // while 30 and 0 both end at 10.
    EXPECT_EQ(VC::featureFindCoarseQuality(0), 10);
    EXPECT_EQ(VC::featureFindCoarseQuality(30), 10);
    EXPECT_EQ(VC::featureFindCoarseQuality(31), 11);
    EXPECT_EQ(VC::featureFindCoarseQuality(70), 50);
}

// Statuses of training, each produced.
TEST(FeatureFinderStatusTest, TrainingStatuses) {
    {
        Fixture f;
        std::vector<uint8_t> tiny(65536);
        // The heap works in memory owned by the vector, which is declared first so that it is
        // destroyed after the heap.
        BlockHeap small;
        small.init(tiny.data(), static_cast<uint32_t>(tiny.size()));
        VC::FeatureFinder starved(&f.first.heap, &small);
        f.show(scene::asymmetricPattern(), {kTrained});
        starved.train(f.images.album, defaults(), f.target, f.results);
        EXPECT_EQ(f.results.status, VC::kTrainNoMemory);
        EXPECT_TRUE(small.checkEmpty());
    }
    {
        Fixture f;
        ASSERT_EQ(f.train(scene::asymmetricPattern(), defaults()), VC::kTrainDone);
        // Kept for comparison after the failed trainings. It starts with room for one edge and one
        // symmetry, and the assignment makes it as large as the target.
        VC::FeatureFindTarget before(&f.first.heap, 1, 1);
        before.assign(f.target);
        // A plain region, then one of 8 x 8 pixels: nothing usable, the
        // caller's target unchanged.
        f.images.setImage(scene::plainImage());
        f.finder.train(f.images.album, defaults(), f.target, f.results);
        EXPECT_EQ(f.results.status, VC::kTrainNoTarget);
        f.show(scene::asymmetricPattern(), {kTrained});
        f.finder.train(f.images.album, defaults(0, 8.0f), f.target, f.results);
        EXPECT_EQ(f.results.status, VC::kTrainNoTarget);
        EXPECT_TRUE(f.target.isEqual(before));
        EXPECT_TRUE(f.second.heap.checkEmpty());
    }
    {
        // Verification searches the search region: one with no pixels there
        // leaves the new target without symmetries, and the old one stays.
        Fixture f;
        ASSERT_EQ(f.train(scene::asymmetricPattern(), defaults()), VC::kTrainDone);
        VC::FeatureFindTarget before(&f.first.heap, 1, 1);
        before.assign(f.target);
        VC::FeatureFindBladeParameters nowhere = defaults();
        nowhere.searchRegion = VC::GenericShape();
        // Shows a different pattern from the one trained, so that a new target wrongly kept would
        // differ from the old one and the comparison would notice it.
        f.show(scene::squarePattern(30.0), {kTrained});
        f.finder.train(f.images.album, nowhere, f.target, f.results);
        EXPECT_EQ(f.results.status, VC::kTrainRegionFailed);
        EXPECT_TRUE(f.target.isEqual(before));
        EXPECT_TRUE(f.second.heap.checkEmpty());
    }
}

// Training levels come from the calling tool; levels beyond the pyramid are
// passed over like any level that cannot be built.
TEST(FeatureFinderStatusTest, TrainsWithinThePyramidWhateverTheLevelsAsked) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    p.coarsestTrainingLevel = INT32_MAX;
    p.finestTrainingLevel = 0;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    EXPECT_EQ(f.target.level, 2) << "levels 11 to 4 have no buffer, 3 too few edges";
    f.images.setImage(scene::plainImage());
    p.coarsestTrainingLevel = 0;
    // Nothing can be trained at level 0 of a plain image, which leaves only the levels below it.
    // None of those exists, so the answer is the usual one for a region without a target.
    p.finestTrainingLevel = INT32_MIN;
    f.finder.train(f.images.album, p, f.target, f.results);
    EXPECT_EQ(f.results.status, VC::kTrainNoTarget);
}

TEST(FeatureFinderStatusTest, ExtractionCodes) {
    // Lengths are in base-level pixels and halve with every level: a half side of 12 is a square
    // of 24 pixels at level 0 but 12 at level 1, and a region of 18 is 9 pixels at level 1.
    struct Case {
        const char* name;
        double squareHalf; // 0: a plain image
        float regionSide;
        int32_t level;
        uint32_t heapBytes;
        int expected;
    };
    const Case cases[] = {
        {"usable", 15.0, 60.0f, 1, kSecondHeapBytes, VC::kExtractDone},
        {"level without buffer", 15.0, 60.0f, 5, kSecondHeapBytes, VC::kExtractNoLevel},
        {"no room for the work", 15.0, 60.0f, 1, 500000, VC::kExtractNoMemory},
        {"no edges", 0.0, 60.0f, 1, kSecondHeapBytes, VC::kExtractTooFewAnchors},
        // Sides of ten pixels at level 1 are corners only: no chains.
        {"no chains", 10.0, 60.0f, 1, kSecondHeapBytes, VC::kExtractTooFewAnchors},
        {"few edges above the region level", 12.0, 60.0f, 1, kSecondHeapBytes,
         VC::kExtractTooFewSecondary},
        {"few edges at the region level", 12.0, 60.0f, 0, kSecondHeapBytes, VC::kExtractDone},
        {"region of 9 pixels", 15.0, 18.0f, 1, kSecondHeapBytes, VC::kExtractRegionTooSmall},
    };
    for (const Case& k : cases) {
        Fixture f;
        // Each case gets a scratch heap of its own size, so it needs its own finder too; the one
        // in the fixture is tied to the full-sized heap.
        OwnedHeap scratch(k.heapBytes);
        VC::FeatureFinder finder(&f.first.heap, &scratch.heap);
        const Pose at{300.0, 200.0, 0.0};
        if (k.squareHalf > 0.0)
            f.show(scene::squarePattern(k.squareHalf), {at});
        else
            f.images.setImage(scene::plainImage());
        VC::FeatureFindTarget target(nullptr, VC::FeatureFindTarget::kTrainingEdgeCapacity,
                                     VC::FeatureFindTarget::kTrainingSymmetryCapacity);
        // The region level stays 0 while the level to extract from varies. That is what separates
        // the two cases with a half side of 12: at level 1 too few edges are refused, at level 0
        // they are accepted.
        EXPECT_EQ(finder.extractTarget(f.images.album, defaults(0, k.regionSide, at), f.results,
                                       target, k.level),
                  k.expected)
            << k.name;
        EXPECT_TRUE(scratch.heap.checkEmpty()) << k.name;
    }
}

// Training tries the coarsest level first and keeps the first it accepts.
TEST(FeatureFinderTest, TrainsAtTheCoarsestAcceptedLevel) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    p.coarsestTrainingLevel = 3;
    p.finestTrainingLevel = 0;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    EXPECT_EQ(f.target.level, 2) << "level 3 has too few edges for the pattern";
    // A pixel of level 2 is 2^2 = 4 base pixels wide, and the centre is carried down by
    // multiplying alone, with no half-pixel added.
    EXPECT_EQ(f.target.centerBaseLevel.x, f.target.center.x * 4);
}

// Verification copies the level image first; without room for it the answer
// is memory exhausted, which training reports as its status 1.
TEST(FeatureFinderStatusTest, VerificationWithoutRoomForItsCopyReportsMemory) {
    Fixture f;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), defaults()), VC::kTrainDone);
    // Less than the 721920 bytes of a level 0 copy (752 x 480 words of two bytes), so the first
    // large request already fails.
    std::vector<uint8_t> tiny(400000);
    BlockHeap small;
    small.init(tiny.data(), static_cast<uint32_t>(tiny.size()));
    VC::FeatureFinder starved(&f.first.heap, &small);
    EXPECT_EQ(starved.verifyTarget(f.images.album, defaults(), f.target), VC::kVerifyNoMemory);
    EXPECT_TRUE(small.checkEmpty());
}

TEST(FeatureFinderStatusTest, SearchStatuses) {
    Fixture f;
    const VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 30.0}});

    std::vector<uint8_t> tiny(16384);
    BlockHeap small;
    small.init(tiny.data(), static_cast<uint32_t>(tiny.size()));
    VC::FeatureFinder starved(&f.first.heap, &small);
    starved.search(f.images.album, p, f.target, f.results);
    EXPECT_EQ(f.results.status, VC::kSearchNoMemory);

    VC::FeatureFindBladeParameters timed = p;
    timed.timeOutMs = 5.0f; // less than the margin kept for the tool
    f.search(timed);
    EXPECT_EQ(f.results.status, VC::kSearchTimedOut);
    EXPECT_EQ(f.results.matches.count, 0);
    EXPECT_EQ(f.results.nearMatches.count, 0);

    VC::FeatureFindBladeParameters nowhere = p;
    nowhere.searchRegion = VC::GenericShape();
    f.search(nowhere);
    EXPECT_EQ(f.results.status, VC::kSearchNoRegion);

    // A second target to spoil, so that the trained one stays valid for the other searches. It is
    // assigned afresh before the invalid case, which puts its level right again.
    VC::FeatureFindTarget coarse(&f.first.heap, 1, 1);
    coarse.assign(f.target);
    coarse.level = 5; // the album has no buffer there
    f.finder.search(f.images.album, p, coarse, f.results);
    EXPECT_EQ(f.results.status, VC::kSearchNoLevel);

    // The region level must lie between 0 and the level of the target. Values on either side of
    // that range are refused with the same status as an invalid target.
    VC::FeatureFindBladeParameters belowZero = p;
    belowZero.regionLevel = -3;
    f.search(belowZero);
    EXPECT_EQ(f.results.status, VC::kSearchInvalidTarget);
    VC::FeatureFindBladeParameters aboveTarget = p;
    aboveTarget.regionLevel = f.target.level + 1;
    f.search(aboveTarget);
    EXPECT_EQ(f.results.status, VC::kSearchInvalidTarget);

    coarse.assign(f.target);
    coarse.valid = 0;
    f.finder.search(f.images.album, p, coarse, f.results);
    EXPECT_EQ(f.results.status, VC::kSearchInvalidTarget);

    // After all the refusals an ordinary search still succeeds, so none of them left the finder,
    // the target or the results in a state that hinders the next run.
    f.search(p);
    EXPECT_EQ(f.results.status, VC::kSearchDone);
    EXPECT_EQ(f.results.matches.count, 1);
    EXPECT_TRUE(f.second.heap.checkEmpty());
    EXPECT_TRUE(small.checkEmpty());
}

// Stage indices, level and anchor count come from inspection files; a target
// whose values could not bound the search is refused, never searched.
TEST(FeatureFinderStatusTest, RefusesTargetWithInconsistentStages) {
    Fixture f;
    const VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 30.0}});
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so each row of the
        // table can carry its own change to the target.
        void (*spoil)(VC::FeatureFindTarget&);
    };
    const Case cases[] = {
        {"first anchor not 0", [](VC::FeatureFindTarget& t) { t.firstAnchor = 1; }},
        {"no anchors", [](VC::FeatureFindTarget& t) { t.firstPrimary = 0; }},
        {"four anchors", [](VC::FeatureFindTarget& t) { t.firstPrimary = 4; }},
        {"primary after secondary",
         [](VC::FeatureFindTarget& t) { t.firstSecondary = t.firstPrimary - 1; }},
        {"secondary after tertiary",
         [](VC::FeatureFindTarget& t) { t.firstTertiary = t.firstSecondary - 1; }},
        {"tertiary past the edges",
         [](VC::FeatureFindTarget& t) { t.firstTertiary = t.edges.count + 1; }},
        {"negative index", [](VC::FeatureFindTarget& t) { t.firstSecondary = -5; }},
        {"level 12", [](VC::FeatureFindTarget& t) { t.level = 12; }},
        {"negative level", [](VC::FeatureFindTarget& t) { t.level = -1; }},
        {"indices far apart",
         [](VC::FeatureFindTarget& t) {
             // The difference of these two is -2181038080, which does not fit in 32 bits and would
             // wrap round to a large positive count. The indices must be checked one by one before
             // any of them is subtracted.
             t.firstAnchor = 50331648;
             t.firstPrimary = -2130706432;
         }},
    };
    for (const Case& k : cases) {
        // Every case spoils a fresh copy, so exactly one thing is wrong at a time and the trained
        // target remains good for the last check.
        VC::FeatureFindTarget spoilt(&f.first.heap, 1, 1);
        spoilt.assign(f.target);
        k.spoil(spoilt);
        f.finder.search(f.images.album, p, spoilt, f.results);
        EXPECT_EQ(f.results.status, VC::kSearchInvalidTarget) << k.name;
        EXPECT_FALSE(spoilt.refuseIfInconsistent()) << k.name;
        EXPECT_EQ(spoilt.valid, 0) << k.name;
    }
    EXPECT_TRUE(f.target.refuseIfInconsistent());
}

// A target read from a file may hold any positions and words: the search
// stays inside the image and its tables.
TEST(FeatureFinderStatusTest, SearchesTargetWithExtremeEdgesSafely) {
    Fixture f;
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 30.0}});
    std::mt19937 random(5);
    // The full range of a 16-bit coordinate, so edges placed around any candidate fall far outside
    // the image on all sides.
    std::uniform_int_distribution<int> coordinate(-32768, 32767);
    std::uniform_int_distribution<int> word(0, 0xFFFF);
    VC::FeatureFindTarget odd(&f.first.heap, 200, 1);
    for (int i = 0; i < 200; ++i)
        odd.edges.append(VC::GradientPoint(static_cast<int16_t>(i % 3 ? coordinate(random) : i % 7),
                                           static_cast<int16_t>(coordinate(random)),
                                           static_cast<uint16_t>(word(random))));
    odd.valid = 1;
    // The same stage starts as in a trained target, 3, 23 and 63, so the target passes the
    // consistency check and the search really works with the odd edges.
    odd.firstPrimary = 3;
    odd.firstSecondary = 23;
    odd.firstTertiary = 63;
    VC::FeatureFindBladeParameters p = defaults();
    p.minimumQuality = 0;
    f.finder.search(f.images.album, p, odd, f.results);
    EXPECT_EQ(f.results.status, VC::kSearchDone);
    EXPECT_TRUE(f.second.heap.checkEmpty());
}

// Placed edges past the right border are outside the image, not on the
// next row.
TEST(FeatureFinderStatusTest, EdgesPlacedPastTheRightBorderAreNotFound) {
    std::vector<uint16_t> words(20 * 10, 0);
    VC::GradientImage image(words.data(), 20, 10);
    for (int x = 0; x < 4; ++x)
        image.row(5)[x] = 0xF000; // strong, low curvature, direction 0
    VC::FeatureFindTarget target(nullptr, 4, 1);
    // Edge positions -1 to 2, which a pose at column 1 places on columns 0 to 3, just where the
    // strong words of row 5 are.
    for (int16_t x = 0; x < 4; ++x)
        target.edges.append(VC::GradientPoint(static_cast<int16_t>(x - 1), 0, 0xF000));
    target.valid = 1;
    target.firstPrimary = 1;
    target.firstSecondary = 2;
    target.firstTertiary = 3;
    // No heaps are given: this test scores single poses directly and asks for no scratch memory.
    VC::FeatureFinder finder(nullptr, nullptr);
    VC::CandidatePose onRow5;
    onRow5.x = 1 * 512;
    onRow5.y = 5 * 512;
    ASSERT_TRUE(finder.scorePose(image, target, 0, onRow5, 1));
    EXPECT_EQ(onRow5.quality, 100u);
    VC::CandidatePose pastRow4;
    // Pose positions count 512 to the pixel. Column 21 puts the edges on columns 20 to 23 of row
    // 4, and in a row of 20 words those offsets reach the strong words at the start of row 5.
    // Without a check of the column the pose would score 100; as it is, one edge of four counts,
    // which gives 25.
    pastRow4.x = 21 * 512;
    pastRow4.y = 4 * 512;
    ASSERT_TRUE(finder.scorePose(image, target, 0, pastRow4, 1));
    EXPECT_EQ(pastRow4.quality, 25u) << "only the anchor given as found counts";
}

// The highest byte of the heap buffer that was ever written: allocation moves
// the heap's end marker upwards and nothing above it is touched, so this is
// the peak extent of the heap during the run.
uint32_t peakHeapBytes(const ZeroedBuffer& buffer) {
    // Looks down from the top for the last byte that is not zero, so the buffer must have been all
    // zero before the heap was set up and used.
    size_t top = buffer.size();
    while (top > 0 && buffer[top - 1] == 0)
        --top;
    return static_cast<uint32_t>(top);
}

TEST(FeatureFinderTest, FullFrameTrainingFitsTheScratchHeap) {
    Fixture f;
    std::vector<uint8_t> image = scene::plainImage();
    for (int i = 0; i < 15; ++i) {
        // Places fifteen copies in three rows of five, from (70, 80) to (670, 380), each turned 24
        // degrees further. Together they fill the frame with edges in many directions, which is
        // what makes the training need much memory.
        const Pose p{70.0 + (i % 5) * 150.0, 80.0 + (i / 5) * 150.0, i * 24.0};
        scene::drawPattern(image, scene::kWidth, scene::kHeight, scene::asymmetricPattern(), p);
    }
    scene::addNoise(image, 6.0, 21);
    f.images.setImage(image);
    VC::FeatureFindBladeParameters p = defaults();
    p.patternRegion.primary.setIntBox(VC::IntBox(0, 0, scene::kWidth - 1, scene::kHeight - 1));
    // The buffer is cleared first and the heap set up after it, because clearing also wipes the
    // heap's own bookkeeping. Nothing may be allocated from this heap at that moment.
    std::fill(f.second.buffer.begin(), f.second.buffer.end(), 0);
    f.second.heap.init(f.second.buffer.data(), kSecondHeapBytes);
    f.finder.train(f.images.album, p, f.target, f.results);
    EXPECT_EQ(f.results.status, VC::kTrainDone);
    const uint32_t peak = peakHeapBytes(f.second.buffer);
    std::printf("peak of the second heap while training a full frame: %u of %u bytes (%d edges)\n",
                peak, kSecondHeapBytes, f.target.edges.count);
    // Equal sizes would mean that the very last byte had been used, so the comparison demands some
    // room to spare.
    EXPECT_LT(peak, kSecondHeapBytes);
    EXPECT_TRUE(f.second.heap.checkEmpty());
}

} // namespace
