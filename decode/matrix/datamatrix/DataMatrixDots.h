#pragma once

// The dot-peened path's image: the edges of the half-size image, the dots
// found in it, their pitch, and a closing that joins the dots of a module
// into one blob.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Replaces the working image by the edges of the quarter-size image (half
// the rows and columns, less one). False on a time-out.
bool makeEdgeImage(DataMatrixDecoder& engine);

// Finds the dots of the edge image and estimates their pitch and the size
// allowance of a dot. False on a time-out.
bool measureDots(DataMatrixDecoder& engine);

// Closes the gaps between dots closer than the pitch; every pass moves the
// image a pixel up and to the left. False on a time-out.
bool closeDots(DataMatrixDecoder& engine);

} // namespace DataMatrix
