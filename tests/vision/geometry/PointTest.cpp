/*
 * Checks the small point types: their zero start, exact comparison, printed lines and use as list
 * elements on a block heap. Printing is tested by capturing standard output, so spacing and number
 * format are part of what the tests hold fixed.
 */
#include "vision/geometry/Point.h"
#include "vision/base/BlockHeap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Takes the base type by reference. A GradientPoint passed here must still print its own line,
// which works because print is virtual.
std::string printed(const VC::ShortPoint& p) {
    testing::internal::CaptureStdout();
    p.print();
    return testing::internal::GetCapturedStdout();
}

TEST(PointTest, NewPointsAreAtOrigin) {
    EXPECT_EQ(VC::FloatPoint(), VC::FloatPoint(0.0f, 0.0f));
    const VC::IntPoint i;
    EXPECT_EQ(i.x, 0);
    EXPECT_EQ(i.y, 0);
    const VC::GradientPoint g;
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.edge, 0);
}

// Comparison has no tolerance: the next float after 2 already differs, while 0 and -0 are equal as
// usual for floats.
TEST(PointTest, FloatPointsCompareExactlyAndNaNNeverEqual) {
    EXPECT_EQ(VC::FloatPoint(1.5f, -2.0f), VC::FloatPoint(1.5f, -2.0f));
    EXPECT_EQ(VC::FloatPoint(0.0f, -0.0f), VC::FloatPoint(-0.0f, 0.0f));
    EXPECT_NE(VC::FloatPoint(1.5f, 2.0f), VC::FloatPoint(1.5f, std::nextafter(2.0f, 3.0f)));
    const VC::FloatPoint nan(std::nanf(""), 0.0f);
    EXPECT_FALSE(nan == nan);
}

TEST(PointTest, PrintsOneLabelledLine) {
    testing::internal::CaptureStdout();
    VC::FloatPoint(1.25f, -3.5f).print();
    VC::IntPoint(-7, 42).print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FloatPoint: x=1.25. y=-3.50\nIntPoint: x=-7. y=42\n");
    EXPECT_EQ(printed(VC::ShortPoint(3, -4)), "ShortPoint: x=3. y=-4\n");
}

// The word splits into 2 bits of strength, 2 of curvature and 12 of signed direction. 0xD324 has
// strength 3, curvature 1 and direction 0x324 = 804, and 804 / 512 is 1.57031 radians. 0x3FFF ends
// in twelve set bits, direction -1, printed as -0.00195.
TEST(PointTest, GradientPointPrintsPositionThenEdgeWord) {
    struct Case {
        int16_t x;
        int16_t y;
        uint16_t edge;
        const char* line;
    };
    // Lines from an independent float32 model of the edge-word format.
    const std::vector<Case> cases = {
        {5, -12, 0xD324, "  +5,  -12, HI CURV  STR EDGE  +1.57031,  +90.0 0xD324\n"},
        {0, 0, 0x4CDC, "  +0,   +0, NO CURV  WEAK EDGE -1.57031,  -90.0 0x4CDC\n"},
        {-300, 1000, 0xE000, "-300, +1000, MED CURV STR EDGE  +0.00000,   +0.0 0xE000\n"},
        {7, 7, 0x3FFF, "  +7,   +7, LO CURV  NO EDGE   -0.00195,   -0.1 0x3FFF\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printed(VC::GradientPoint(c.x, c.y, c.edge)), c.line);
}

TEST(PointTest, PointListOnHeapHoldsConstructedPoints) {
    alignas(16) static unsigned char buffer[4096];
    // Four bytes of 0xFF read as a NaN float, which equals nothing, so an element whose
    // constructor was not run would fail the comparison below.
    std::fill(std::begin(buffer), std::end(buffer), 0xFF);
    BlockHeap heap;
    heap.init(buffer, sizeof buffer);
    {
        VC::PointList list(5, &heap);
        ASSERT_NE(list.elements, nullptr);
        // Runs to capacity, not count: the elements must be constructed before anything is
        // appended.
        for (int32_t i = 0; i < list.capacity; ++i)
            EXPECT_EQ(list[i], VC::FloatPoint());
        list.append(VC::FloatPoint(2.0f, 3.0f));
        EXPECT_EQ(list.count, 1);
        EXPECT_EQ(list[0], VC::FloatPoint(2.0f, 3.0f));
    }
    // The inner scope has destroyed the list by now, so its block must be back in the heap.
    EXPECT_TRUE(heap.checkEmpty());
}

} // namespace
