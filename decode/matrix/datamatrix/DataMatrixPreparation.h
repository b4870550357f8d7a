#pragma once

// The working image made ready for the candidate search: after the copy of
// the caller's image, the tile grid, the speed mode's halving, the image
// filter and the quarter-size image; then, for each search path, the tile
// thresholds and the binarisation.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// After the copy: tile grid, speed mode, image filter and the quarter-size
// image. False refuses the image.
bool prepareWorkingImage(DataMatrixDecoder& engine);

// Pixels the image filter moved the working image up and to the left: the
// sharpening filters at working resolution, the maximum filter at the
// resolution of the image as passed.
int32_t sharpeningShift(const DataMatrixDecoder& engine);
int32_t maximumShift(const DataMatrixDecoder& engine);

// Tile statistics, thresholds and binarisation of the standard path.
bool prepareStandardSearch(DataMatrixDecoder& engine);

// Edge image, dots and binarisation of the dot-peened path.
bool prepareDotPeenedSearch(DataMatrixDecoder& engine);

} // namespace DataMatrix
