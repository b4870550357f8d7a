#pragma once

// The edge searches of the grid fitting: a first look at whether a
// candidate lies on a symbol, and the searches that move the sides of its
// quadrilateral onto the symbol's solid edges and its clock tracks.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Whether the working corners lie well inside the image and one side has
// the symbol's colour just inside it. A candidate too near the edge loses
// its stage.
bool passesSanityTest(DataMatrixDecoder& engine);

// Moves sides firstSide to 3 of the working corners out to the edge of the
// symbol and back onto it (step, range in pixels, threshold a share of the
// side), the corners following. Returns the soundness of the worst corner
// met: 1 when every corner stands at a sound angle, less otherwise.
int32_t refineSides(DataMatrixDecoder& engine, int32_t firstSide, float step, float range,
                    float threshold);

// Puts the fourth corner where the two clock tracks, aligned on their
// modules, meet.
void refineClockCorner(DataMatrixDecoder& engine);

} // namespace DataMatrix
