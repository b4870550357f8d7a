#include "vision/regions/MeasureRegion.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(MeasureRegionTest, CapacityRisesLinearlyFromLowToHighArea) {
    const std::pair<float, int32_t> cases[] = {
        {0.0f, 8000},       {76800.0f, 8000},   {76801.0f, 8001},
        {218880.0f, 12000}, {360960.0f, 16000}, {645120.0f, 24000},
    };
    for (const auto& [area, places] : cases)
        EXPECT_EQ(VC::interpolateCapacity(8000, 16000, area), places) << area;
    EXPECT_EQ(VC::interpolateCapacity(8000, 32000, 360960.0f), 32000);
    EXPECT_EQ(VC::interpolateCapacity(1000, 4000, 1e30f), INT32_MAX);
}

// ceil((high - low) / 284160 x (area - 76800) + low) in single precision and
// in that order, as numpy's float32 works it out: for these shape areas it
// lands just below the whole number that exact arithmetic reaches.
TEST(MeasureRegionTest, CapacityIsWorkedInSinglePrecision) {
    const struct {
        const char* shape;
        int32_t low, high;
        float area;
        int32_t places;
    } cases[] = {
        {"circle of radius 199.5", 8000, 16000, 125036.17f, 9358},
        {"circle of radius 242.5", 8000, 16000, 184745.28f, 11039},
        {"circle of radius 242.5", 8000, 32000, 184745.28f, 17117},
        {"rectangle 546.5 x 410.5", 8000, 32000, 224338.25f, 20461},
        {"rectangle 565.5 x 300.25", 8000, 16000, 169791.38f, 10618},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VC::interpolateCapacity(c.low, c.high, c.area), c.places)
            << c.shape << ", " << c.low << " to " << c.high;
}

} // namespace
