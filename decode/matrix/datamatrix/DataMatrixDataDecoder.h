#pragma once

#include "decode/matrix/datamatrix/DataMatrixSymbolContext.h"

#include <cstdint>

namespace DataMatrix {

// Decodes corrected data codewords through the ECC 200 encodation modes
// (ASCII, C40, Text, X12, EDIFACT, Base 256) into text behind its symbology
// identifier, with the Macro 05 and 06 headers and trailer, structured
// append and ECI designators. False when a codeword is not valid where it
// stands, a mode's data run past the data codewords, or the text would not
// fit: the symbol then does not count as read.
bool decodeDataCodewords(const uint8_t* codewords, int32_t count, DecodedText& text);

} // namespace DataMatrix
