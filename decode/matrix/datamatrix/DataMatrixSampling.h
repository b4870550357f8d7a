#pragma once

// Module sampling of a fitted candidate: grey values into a bit grid, the
// bit grid through ECC 200 decoding in normal and mirrored reading, and the
// five-point module sample of the grading.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// The first extraction samples the grid as fitted; the second aligns its
// rows and columns on the clock tracks first.
constexpr int32_t kFirstExtraction = 1;
constexpr int32_t kSecondExtraction = 2;

// Samples every module of the candidate's grid into the module grey map and
// thresholds it into the bit grid. True when the grid was filled and holds
// enough modules of the symbol's colour.
bool extractBits(DataMatrixDecoder& engine, int32_t method);

// Decodes the bit grid, normally and then mirrored as the orientation mode
// allows, and records the candidate's outcome. Returns the codewords
// repaired (0 or more) when the symbol was decoded, else a negative value.
int32_t decodeGrid(DataMatrixDecoder& engine);

// The centre of module (r, k) of the symbol as read (a mirrored reading's
// rows run along the fitted columns) in the working image.
Point moduleCentreInImage(const DataMatrixDecoder& engine, int32_t r, int32_t k);

// The mean of five samples within module (r, k), which may lie one module
// outside the grid. False when a sample point lies less than a pixel inside
// the image.
bool sampleModule(const DataMatrixDecoder& engine, int32_t r, int32_t k, int32_t& value);

} // namespace DataMatrix
