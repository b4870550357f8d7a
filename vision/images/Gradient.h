#pragma once

#include "vision/geometry/Streak.h"

#include <cstdint>

class BlockHeap;

namespace VC {

class GrayImage;
class ShortImage;
class GradientImage;

// Results of the gradient operations.
constexpr int kGradientOk = 0;
constexpr int kGradientSizeMismatch = 1;
constexpr int kGradientNoStreaks = 4;
constexpr int kGradientNoScratch = 6;

// Edge thresholds of a new gradient pyramid and album.
constexpr uint16_t kDefaultWeakThreshold = 40;
constexpr uint16_t kDefaultMediumThreshold = 80;
constexpr uint16_t kDefaultStrongThreshold = 120;

// One row smoothed with the 1 2 1 / 2 4 2 / 1 2 1 kernel (>> 4) into a buffer
// of image-width bytes; the first and last rows and the first and last pixel of
// a row are copied unchanged.
void smoothRow(const GrayImage& image, int32_t row, uint8_t* out);

// Sobel gradient of the smoothed image as edge words; border pixels and
// pixels below the weak threshold are 0. Scratch rows come from the heap.
int computeGradientImage(const GrayImage& gray, uint16_t weak, uint16_t medium, uint16_t strong,
                         GradientImage& gradient, BlockHeap* heap);

// The same over the pixels of the streaks only, also storing each pixel's
// magnitude; words below weak keep their direction with strength 0.
int computeGradientInRegion(const GrayImage& gray, const StreakList& streaks, uint16_t weak,
                            uint16_t medium, uint16_t strong, ShortImage& magnitude,
                            GradientImage& gradient, BlockHeap* heap);

// Clears the strength of every edge pixel of the streaks that is not a
// maximum of the magnitude across its edge.
int suppressNonMaxima(const ShortImage& magnitude, GradientImage& gradient,
                      const StreakList& streaks);

} // namespace VC
