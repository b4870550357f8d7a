#include "vision/images/QuarterPixelSampler.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Point.h"
#include "vision/images/Image.h"

namespace VC {
namespace {

constexpr int32_t kSamplesPerSide = 4;

bool isInsideQuarterGrid(int64_t x4, int64_t y4, const GrayImage& image) {
    return y4 > 1 && y4 < 4 * int64_t{image.height} - 1 && x4 >= 2 &&
           x4 < 4 * int64_t{image.width} - 1;
}

} // namespace

uint8_t sampleQuarterPixel(const GrayImage& image, const FloatPoint& point) {
    return sampleQuarterPosition(image, truncToInt(point.x * 4.0f + 0.5f),
                                 truncToInt(point.y * 4.0f + 0.5f));
}

uint8_t sampleQuarterPosition(const GrayImage& image, int64_t x4, int64_t y4) {
    if (!isInsideQuarterGrid(x4, y4, image))
        return 0;
    const int32_t column = static_cast<int32_t>(x4) - 2;
    const int32_t firstRow = static_cast<int32_t>(y4) - 2;
    int32_t sum = 0;
    for (int32_t i = 0; i < kSamplesPerSide; ++i) {
        const uint8_t* row = image.row((firstRow + i) >> 2);
        for (int32_t j = 0; j < kSamplesPerSide; ++j)
            sum += row[(column + j) >> 2];
    }
    const int32_t mean = (sum + 8) >> 4;
    return static_cast<uint8_t>(mean == 0 ? 1 : mean);
}

} // namespace VC
