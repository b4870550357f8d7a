/*
 * Checks how edge pixels get their curvature class from the directions of their neighbours. Each
 * test builds a 5 by 5 image of edge words, names the pixels to classify by runs, and calls the
 * classifier with tolerances of 6 and 12 degrees. The class is written into bits 0x3000 of the
 * same word, so the tests look at those bits and at the rest separately.
 */
#include "vision/edges/EdgeCurvature.h"

#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An edge word of strong strength pointing at the given degrees.
uint16_t edgeAt(double degrees) {
    // Degrees become 1/512 radian: 90 gives 804. The mask keeps twelve bits, so a negative angle
    // wraps: -10 gives -89, stored as 4007.
    const int direction = static_cast<int>(std::lround(degrees / 57.295776 * 512.0));
    return static_cast<uint16_t>(0xC000 | (direction & 0x0FFF));
}

// The same by its direction in 1/512 radian.
uint16_t edgeAtUnits(int direction) {
    return static_cast<uint16_t>(0xC000 | (direction & 0x0FFF));
}

// Offset from the centre pixel, with dy counting rows downwards, and the direction of the edge
// there.
struct Neighbour {
    int dx;
    int dy;
    double degrees;
};

struct Case {
    const char* name;
    double centre;
    std::vector<Neighbour> neighbours;
    uint16_t curvature;
};

// Two neighbours within 6 degrees make low curvature, two within 12 make medium, and anything less
// is high. A single agreeing neighbour is therefore not enough.
TEST(EdgeCurvatureTest, ClassifiesByAgreeingNeighbours) {
    const Case cases[] = {
        {"isolated pixel", 30.0, {}, VC::kCurvatureHighBits},
        {"straight edge", 90.0, {{-1, 0, 90.0}, {1, 0, 90.0}}, VC::kCurvatureLowBits},
        {"one agreeing neighbour", 90.0, {{-1, 0, 92.0}}, VC::kCurvatureHighBits},
        {"two near neighbours", 0.0, {{-1, 0, 9.0}, {1, 0, -10.0}}, VC::kCurvatureMediumBits},
        {"one same one near", 0.0, {{-1, 1, 4.0}, {1, -1, 11.0}}, VC::kCurvatureMediumBits},
        {"far neighbours", 0.0, {{-1, 0, 40.0}, {1, 0, -40.0}}, VC::kCurvatureHighBits},
        {"same across the half turn",
         179.0,
         {{-1, 0, -179.0}, {1, 0, -177.0}},
         VC::kCurvatureLowBits},
    };
    for (const Case& k : cases) {
        std::vector<uint16_t> words(25, 0);
        VC::GradientImage image(words.data(), 5, 5);
        // Starts with a curvature bit already set, so the result shows that the old class is
        // replaced and not merely added to.
        image.row(2)[2] = static_cast<uint16_t>(edgeAt(k.centre) | 0x1000);
        for (const Neighbour& n : k.neighbours)
            image.row(2 + n.dy)[2 + n.dx] = edgeAt(n.degrees);
        VC::StreakList streaks(1, nullptr);
        // Only the centre is to be classified; its neighbours are read although they lie outside
        // the run.
        streaks.append(VC::Streak(2, 2, 2));
        ASSERT_EQ(VC::classifyCurvature(image, streaks, 6, 12), VC::kChainsDone);
        EXPECT_EQ(image.row(2)[2] & 0x3000, k.curvature) << k.name;
        EXPECT_EQ(image.row(2)[2] & 0xCFFF, edgeAt(k.centre))
            << k.name << ": only curvature changes";
    }
}

// 108/512 radian is 12.09 degrees, 12 once truncated; 117/512 is 13.09.
TEST(EdgeCurvatureTest, NearToleranceIncludesItsBoundary) {
    const struct {
        int direction;
        uint16_t curvature;
    } cases[] = {{108, VC::kCurvatureMediumBits}, {117, VC::kCurvatureHighBits}};
    for (const auto& c : cases) {
        std::vector<uint16_t> words(25, 0);
        VC::GradientImage image(words.data(), 5, 5);
        image.row(2)[2] = edgeAtUnits(0);
        image.row(2)[1] = edgeAtUnits(c.direction);
        image.row(2)[3] = edgeAtUnits(-c.direction);
        VC::StreakList streaks(1, nullptr);
        streaks.append(VC::Streak(2, 2, 2));
        ASSERT_EQ(VC::classifyCurvature(image, streaks, 6, 12), VC::kChainsDone);
        EXPECT_EQ(image.row(2)[2] & 0x3000, c.curvature) << c.direction;
    }
}

// The runs cover the whole image, so both pixels are offered to the classifier. The one in row 0
// stays because its ring of neighbours would leave the image, the other because 0x0123 has no
// strength bits.
TEST(EdgeCurvatureTest, LeavesBorderAndNonEdgesAndRefusesNoStreaks) {
    std::vector<uint16_t> words(25, 0);
    VC::GradientImage image(words.data(), 5, 5);
    image.row(0)[2] = edgeAt(0.0);
    image.row(2)[2] = 0x0123;
    VC::StreakList streaks(5, nullptr);
    for (int16_t row = 0; row < 5; ++row)
        streaks.append(VC::Streak(row, 0, 4));
    EXPECT_EQ(VC::classifyCurvature(image, streaks, 6, 12), VC::kChainsDone);
    EXPECT_EQ(image.row(0)[2], edgeAt(0.0));
    EXPECT_EQ(image.row(2)[2], 0x0123);
    VC::StreakList none(1, nullptr);
    EXPECT_EQ(VC::classifyCurvature(image, none, 6, 12), VC::kChainsNoStreaks);
}

} // namespace
