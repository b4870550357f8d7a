#pragma once

// The image filters applied to the working image before the search, and the
// despeckle step. Each works in place on the working image; the sharpening
// kernels write their result up and to the left of the pixel they are
// centred on, which moves the image (the engine records by how much).

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Subtracts a smooth background of 8 x 8 block means. Stops early, and
// still succeeds, when the time is up. False when it gets no memory.
bool flattenBackground(DataMatrixDecoder& engine);

// Sharpens against a recursively smoothed copy. False on a time-out or
// without memory.
bool unsharpRecursively(DataMatrixDecoder& engine);

// Sharpens with a 5 x 5 kernel; the image moves two pixels. False on a
// time-out.
bool sharpenFiveByFive(DataMatrixDecoder& engine);

// Chooses from the image's edges between no sharpening, a 3 x 3 kernel
// (level 1, one pixel of shift) and a 5 x 5 kernel (level 2, two pixels)
// and leaves the level in the engine. False on an image without contrast
// or a time-out.
bool sharpenAdaptively(DataMatrixDecoder& engine);

// Each pixel takes the brightest of its 2 x 2 block.
bool takeTwoByTwoMaximum(DataMatrixDecoder& engine);

// Smooths out isolated specks. False on a time-out.
bool despeckle(DataMatrixDecoder& engine);

} // namespace DataMatrix
