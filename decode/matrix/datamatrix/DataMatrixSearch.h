#pragma once

// The stages of a decode between the copy of the caller's image and the
// recorded results: preparation of the working image and the candidate
// search over it.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// After the copy: tile grid, speed mode, image filter and the quarter-size
// image. False refuses the image.
bool prepareWorkingImage(DataMatrixDecoder& engine);

// Tile statistics, thresholds and binarisation of the standard path.
bool prepareStandardSearch(DataMatrixDecoder& engine);

// Edge image, dots and binarisation of the dot-peened path.
bool prepareDotPeenedSearch(DataMatrixDecoder& engine);

// One search run over the prepared image: the number of result records,
// -1 when the time limit cut it off.
int32_t runCandidateSearch(DataMatrixDecoder& engine);

} // namespace DataMatrix
