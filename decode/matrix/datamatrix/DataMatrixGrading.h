#pragma once

// The print quality of a symbol with a module grid, measured in the manner
// of ISO/IEC 15415 as the grading mask selects and graded 4 (best) to 0.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

namespace DataMatrix {

// Bits of the grading mask.
constexpr int32_t kGradeAxialNonuniformity = 1;
constexpr int32_t kGradePrintGrowth = 2;
constexpr int32_t kGradeSymbolContrast = 4;
constexpr int32_t kGradeGridAndPattern = 8; // grid nonuniformity, fixed pattern, modulation

// Measures and grades the current candidate into the record's measures.
// False when the time limit passed; the measures then stand as far as they
// were taken.
bool gradeSymbol(DataMatrixDecoder& engine, DataMatrixQuality& quality, bool decoded);

} // namespace DataMatrix
