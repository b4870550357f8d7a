#pragma once

// The finder pattern of a candidate: which two sides of its quadrilateral
// are the solid arms of the L, and how far the arms really reach.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

namespace DataMatrix {

// Finds the L's arms among the sides of the working corners and numbers the
// corners so that c0-c1 and c1-c2 are the arms (c1 the corner of the L);
// the result corners take the same places. False when no L stands out, or
// a corner lies too near the image's edge (the stage then becomes 0).
bool identifyFinder(DataMatrixDecoder& engine);

// Moves c0 and c2 outward along the arms while the arms go on. False when
// an arm is too short to probe.
bool extendArms(DataMatrixDecoder& engine);

} // namespace DataMatrix
