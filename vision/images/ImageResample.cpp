/*
 * Scales a grey image by walking the destination row by row and averaging the source rectangle
 * that each destination pixel covers.
 */
#include "vision/images/ImageResample.h"

namespace VC {

int32_t resample(const GrayImage& source, GrayImage& destination) {
    // Also keeps the divisions below from dividing by zero.
    if (destination.width == 0 || destination.height == 0)
        return 0;
    // Source pixels per destination pixel: 640 columns into 320 give 2.0, so pixel j covers
    // columns 2j to 2j + 2.
    const float sx = static_cast<float>(source.width) / static_cast<float>(destination.width);
    const float sy = static_cast<float>(source.height) / static_cast<float>(destination.height);
    // The footprints are stepped by adding, so neighbouring pixels share an
    // edge exactly.
    float y0 = 0.0f;
    for (int32_t i = 0; i < destination.height; ++i) {
        const float y1 = y0 + sy;
        uint8_t* line = destination.row(i);
        float x0 = 0.0f;
        for (int32_t j = 0; j < destination.width; ++j) {
            const float x1 = x0 + sx;
            line[j] = source.areaSample(x0, y0, x1, y1);
            x0 = x1;
        }
        y0 = y1;
    }
    return 0;
}

} // namespace VC
