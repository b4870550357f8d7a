#pragma once

// Print quality of a decoded QR Code or Micro QR symbol, in the manner of
// ISO/IEC 15415 for matrix symbols: symbol contrast, axial and grid
// nonuniformity, unused error correction, modulation, fixed pattern damage,
// format and version information and decode, each graded 4 (A) to 0 (F),
// the overall grade the lowest of them.
#include "decode/matrix/qr/QrPerspectiveTransform.h"

#include <cstdint>

struct QrDecoder;

namespace Qr {

// The fourteen values of a result record, in their order.
enum GradeValue : int32_t {
    kContrastPercent,
    kAxialNonuniformity,
    kGridNonuniformity,
    kUnusedCorrection,
    kContrastGrade,
    kAxialGrade,
    kGridGrade,
    kUnusedCorrectionGrade,
    kModulationGrade,
    kFixedPatternGrade,
    kFormatGrade,
    kVersionGrade,
    kDecodeGrade,
    kOverallGrade,
    kGradeValueCount
};

// Fills the engine's grades from the symbol just decoded (its samples and
// transform, the codeword and format records of the work area); a symbol
// that did not decode is not graded. -1 when the time ran out, leaving the
// grades reached so far.
int32_t gradeSymbol(QrDecoder& engine, const PerspectiveTransform& transform);

} // namespace Qr
