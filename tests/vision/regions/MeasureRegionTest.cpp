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

} // namespace
