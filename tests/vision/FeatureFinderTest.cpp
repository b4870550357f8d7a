/*
 * Trains a feature finder on drawn patterns and checks what it then reports for images whose poses
 * are known. A test draws one copy at the training pose, trains the target from it, puts another
 * image into the album and searches, so the found position, angle and quality can be held against
 * the pose drawn. Training has to come before a search, because the search reads the target that
 * training filled. Both write into the same results object, so its status and matches belong to
 * the last call.
 */
#include "tests/vision/PatternScene.h"

#include "vision/FeatureFinder.h"
#include "vision/FixedTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using scene::Pose;

// The fractions put the pattern off the pixel grid, so the tests do not rest on a copy that
// happens to lie on whole pixels.
constexpr Pose kTrained{300.3, 200.6, 0.0};

// The heaps come first because members are destroyed in reverse order: finder, target and results
// are given pointers to them and have to go before them. The target lasts for the whole test, so
// one training serves many searches.
struct Fixture {
    scene::Heap first{scene::kFirstHeapBytes};
    scene::Heap second{scene::kSecondHeapBytes};
    scene::SceneAlbum images;
    VC::FeatureFinder finder{&first.heap, &second.heap};
    VC::FeatureFindTarget target{&first.heap, 1, 1};
    VC::FeatureFindResults results{&first.heap};

    std::vector<uint8_t> draw(const std::vector<scene::Part>& parts,
                              const std::vector<Pose>& poses) {
        std::vector<uint8_t> image = scene::plainImage();
        for (const Pose& p : poses)
            scene::drawPattern(image, scene::kWidth, scene::kHeight, parts, p);
        return image;
    }
    void show(const std::vector<scene::Part>& parts, const std::vector<Pose>& poses) {
        images.setImage(draw(parts, poses));
    }
    // Replaces the album's image with a single copy at pose, which has to agree with the pose p
    // was made for.
    int32_t train(const std::vector<scene::Part>& parts, const VC::FeatureFindBladeParameters& p,
                  const Pose& pose = kTrained) {
        show(parts, {pose});
        finder.train(images.album, p, target, results);
        return results.status;
    }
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
    // The reference is the trained center, not kTrained: the center comes out of training and need
    // not coincide with the pose the pattern was drawn at.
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
    // The sections follow one another in the edge array, so the difference of two starts is the
    // size of the section between them: 20 primary edges, then 40 secondary ones.
    EXPECT_EQ(t.firstSecondary - t.firstPrimary, 20);
    EXPECT_EQ(t.firstTertiary - t.firstSecondary, 40);
    const auto distance = [&](int i) {
        return t.edges[i].x * t.edges[i].x + t.edges[i].y * t.edges[i].y;
    };
    // Compares edge 0 with the anchors and primary edges; the order among the others is left open.
    for (int i = 1; i < t.firstSecondary; ++i)
        EXPECT_LE(distance(0), distance(i)) << i;
    // Edge positions are relative to their own mean.
    long sumX = 0;
    long sumY = 0;
    for (int i = 0; i < t.edges.count; ++i) {
        sumX += t.edges[i].x;
        sumY += t.edges[i].y;
    }
    // A sum smaller than the edge count means a mean of less than one coordinate unit, the most
    // that rounding the mean to a whole unit can leave: with 300 edges, sums from -299 to 299
    // pass.
    EXPECT_LT(std::abs(sumX), t.edges.count);
    EXPECT_LT(std::abs(sumY), t.edges.count);
    ASSERT_EQ(t.symmetries.count, 1) << "an asymmetric pattern matches itself once";
    EXPECT_NEAR(t.symmetries[0].position.x, 0.0, 1.0);
    EXPECT_NEAR(t.symmetries[0].position.y, 0.0, 1.0);
    EXPECT_NEAR(t.symmetries[0].angle, 0.0, 1.0);
}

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
            // x runs from 200 to 507.51 and y through five steps from 150 to 275.2, while the
            // angle goes from -179.6 to 165.4. The extra 0.4 keeps the angles off whole multiples
            // of 15, the quarter turns among them.
            const Pose placed{200.0 + i * 13.37, 150.0 + (i % 5) * 31.3, -180.0 + i * 15.0 + 0.4};
            f.show(scene::asymmetricPattern(), {placed});
            f.search(p);
            ASSERT_EQ(f.results.matches.count, 1)
                << "level " << k.level << " angle " << placed.angle;
            const VC::FeatureFindMatch& m = f.results.matches[0];
            double x = 0.0;
            double y = 0.0;
            // The finder reports where the trained center lies, so the expected point is that
            // center carried from the training pose to the placed one, not the placed pose itself.
            scene::expectedPosition(f.target, kTrained, placed, x, y);
            EXPECT_LE(std::hypot(m.position.x - x, m.position.y - y), k.positionTolerance)
                << "level " << k.level << " angle " << placed.angle;
            // Near the half turn a plain difference would mislead: 179.9 found for -179.6 placed
            // is 0.5 degrees off, not 359.5.
            EXPECT_LE(std::fabs(scene::angleError(m.angle, placed.angle)), k.angleTolerance)
                << "level " << k.level << " angle " << placed.angle;
            EXPECT_GE(m.quality, 95);
        }
    }
}

// A level-d pixel covers 2^d base pixels: found positions scale by 2^d with
// no offset. Adding d, as a plain reading of the mapping would, shifts every
// result by d base pixels.
TEST(FeatureFinderTest, CoarseLevelResultsAreUnbiasedAtBaseLevel) {
    const auto parts = scene::asymmetricPattern(2.0);
    const Pose trained{300.0, 200.0, 0.0};
    for (int32_t level = 1; level <= 3; ++level) {
        Fixture f;
        // At level 3 a pixel covers 8 by 8 base pixels, so a side of 200 leaves 25 pixels there,
        // where the default of 100 would leave about 12.
        VC::FeatureFindBladeParameters p = defaults(level, 200.0f, trained);
        p.minimumAngle = -10.0f;
        p.maximumAngle = 10.0f;
        ASSERT_EQ(f.train(parts, p, trained), VC::kTrainDone) << level;
        // Seeded anew for each level, so the three levels see the same 24 placements.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> offset(0.0, 64.0);
        double sumX = 0.0;
        double sumY = 0.0;
        const int samples = 24;
        for (int i = 0; i < samples; ++i) {
            const Pose placed{trained.x + 40 + offset(random), trained.y + 20 + offset(random),
                              0.0};
            f.show(parts, {placed});
            f.search(p);
            ASSERT_GE(f.results.matches.count, 1);
            double x = 0.0;
            double y = 0.0;
            scene::expectedPosition(f.target, trained, placed, x, y);
            // Signed errors are added, so scatter to either side cancels out and a constant shift
            // stays.
            sumX += f.results.matches[0].position.x - x;
            sumY += f.results.matches[0].position.y - y;
        }
        const double meanX = sumX / samples;
        const double meanY = sumY / samples;
        const double levelPixel = 1 << level;
        EXPECT_LT(std::fabs(meanX), 0.6 * levelPixel) << level;
        EXPECT_LT(std::fabs(meanY), 0.6 * levelPixel) << level;
        // Holds as long as the mean lies above -level / 2, nearer to no offset than to one of that
        // size: at level 2 a mean of 0.3 passes with 0.3 < 2.3, and -1.2 fails with 1.2 against
        // 0.8.
        EXPECT_LT(std::fabs(meanX), std::fabs(meanX + level)) << level;
        EXPECT_LT(std::fabs(meanY), std::fabs(meanY + level)) << level;
        std::printf("level %d: mean error (%.2f, %.2f) px; with + d it would be (%.2f, %.2f)\n",
                    level, meanX, meanY, meanX + level, meanY + level);
    }
}

TEST(FeatureFinderTest, QualityFallsWithNoiseAndOcclusion) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    // Low enough that the copy without its upright still lands in matches; qualityOf looks at no
    // other list and would give 0 for it.
    p.minimumQuality = 50;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    const Pose placed{420.0, 260.0, 0.0};
    const std::vector<uint8_t> clean = f.draw(scene::asymmetricPattern(), {placed});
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
    // Exactly one symmetry must lie within 2 degrees of each quarter turn, in whatever order they
    // are stored; a pose listed twice would leave another turn with none.
    for (double quarter : {0.0, 90.0, 180.0, -90.0}) {
        int near = 0;
        for (double a : angles)
            near += std::fabs(scene::angleError(a, quarter)) <= 2.0 ? 1 : 0;
        EXPECT_EQ(near, 1) << quarter;
    }
    // The symmetries fold the four poses of a copy into one match.
    f.show(scene::squarePattern(30.0), {{450.0, 250.0, 20.0}});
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

TEST(FeatureFinderTest, PoorMatchGoesToNearMatches) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    std::vector<uint8_t> image = f.draw(scene::asymmetricPattern(), {{420.0, 260.0, 0.0}});
    // Hide the upright of the F: somewhat more than half of the edges stay.
    scene::fillBox(image, scene::kWidth, 380, 200, 410, 300, scene::kBackground);
    f.images.setImage(image);
    // Changed for the search alone, after training. The hidden upright leaves a quality between 50
    // and 70, so a minimum of 70 sends the copy to the near matches, and the 40 further down sends
    // it to the matches.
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
    EXPECT_EQ(f.results.status, VC::kSearchDone);
    EXPECT_EQ(f.results.matches.count, 0);
    EXPECT_EQ(f.results.nearMatches.count, 0);
}

TEST(FeatureFinderTest, NarrowRotationRangeSearchesFiveDegrees) {
    Fixture f;
    VC::FeatureFindBladeParameters p = defaults();
    // A range of no width is searched as 5 degrees, 2.5 to either side: the copy at 2 degrees lies
    // inside, the one at 8 outside.
    p.minimumAngle = 0.0f;
    p.maximumAngle = 0.0f;
    ASSERT_EQ(f.train(scene::asymmetricPattern(), p), VC::kTrainDone);
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 2.0}});
    f.search(p);
    ASSERT_EQ(f.results.matches.count, 1);
    EXPECT_NEAR(f.results.matches[0].angle, 2.0, 1.5);
    f.show(scene::asymmetricPattern(), {{420.0, 260.0, 8.0}});
    f.search(p);
    // Finding nothing passes too; a match is accepted if its angle stays within the 2.5 degrees
    // plus a margin of 0.1.
    for (int i = 0; i < f.results.matches.count; ++i)
        EXPECT_LE(std::fabs(f.results.matches[i].angle), 2.6);
}

} // namespace
