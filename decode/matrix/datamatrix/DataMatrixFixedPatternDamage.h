#pragma once

// The fixed-pattern damage of a graded symbol (its L, the quiet zones
// beside it, the clock tracks and alignment patterns) and the modulation of
// its codewords.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

namespace DataMatrix {

// The five segment grades, in the order L1 (the vertical arm), L2 (the
// horizontal arm), the quiet zones beside L1 and L2, and the clock tracks
// with the alignment patterns.
constexpr int32_t kFixedPatternSegments = 5;

// Grades the segments of the current symbol into the engine's segment
// grades, and the modulation of its codewords (0 for a symbol that did not
// decode). False on a time-out.
bool gradeFixedPattern(DataMatrixDecoder& engine, bool decoded);

} // namespace DataMatrix
