// Format information: error-correction level and data mask (QR Code), or
// symbol number and mask (Micro QR).
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrFormat.h"
#include "decode/matrix/qr/QrFormatBch.h"
#include "decode/matrix/qr/QrReedSolomon.h"

namespace {

// ISO/IEC 18004 masks of the format information.
constexpr int32_t kQrFormatMask = 0x5412;
constexpr int32_t kMicroFormatMask = 0x4445;
constexpr int32_t kFormatLine = 8;

// Level bits (bit 14 first) 00 M, 01 L, 10 H, 11 Q.
constexpr int32_t kLevelOfFormatBits[4] = {Qr::kLevelM, Qr::kLevelL, Qr::kLevelH, Qr::kLevelQ};

int32_t readWord(QrWorkArea& work, const Qr::ModulePosition positions[Qr::kFormatBits]) {
    int32_t word = 0;
    // Position 0 ends up in bit 14 and position 14 in bit 0. formatPositions and bchDecodeFormat
    // share this order, and gradeFormatCopy relies on it again.
    for (int32_t i = 0; i < Qr::kFormatBits; ++i)
        word = (word << 1) | (work.module(positions[i].row, positions[i].column) & 1);
    return word;
}

// Corrects one copy; keeps the corrected word with its mask restored.
int32_t decodeCopy(QrWorkArea& work, int32_t copy, int32_t rawWord, int32_t mask, int32_t& data) {
    // bchDecodeFormat needs the unmasked word and corrects it in place. Applying the same mask
    // again gives the word as the modules should show it, which the grading compares with the
    // image; -1 marks a copy that has none.
    int32_t word = rawWord ^ mask;
    const int32_t corrected = Qr::bchDecodeFormat(word, data);
    work.formatWords[copy] = corrected >= 0 ? (word ^ mask) : -1;
    work.formatCorrected[copy] = corrected;
    return corrected;
}

} // namespace

int32_t QrDecoder::readFormat() {
    QrWorkArea& w = *work;
    Qr::ModulePosition copy1[Qr::kFormatBits];
    Qr::ModulePosition copy2[Qr::kFormatBits];
    Qr::formatPositions(w.size, false, 0, copy1);
    Qr::formatPositions(w.size, false, 1, copy2);
    int32_t data1 = 0;
    int32_t data2 = 0;
    const int32_t corrected1 = decodeCopy(w, 0, readWord(w, copy1), kQrFormatMask, data1);
    if (timer->checkpoint(64401))
        return kQrTimedOut;
    // Copy 2 is decoded even when copy 1 had no errors, because the grading judges each copy by
    // its own word and correction count.
    const int32_t corrected2 = decodeCopy(w, 1, readWord(w, copy2), kQrFormatMask, data2);
    if (timer->checkpoint(64402))
        return kQrTimedOut;
    if (corrected1 < 0 && corrected2 < 0)
        return kQrStatusGeometry;
    // The copy with fewer corrected bits wins and a tie goes to copy 1; with 2 and 1 corrections,
    // copy 2 is taken.
    const bool useFirst = corrected1 >= 0 && (corrected2 < 0 || corrected1 <= corrected2);
    const int32_t data = useFirst ? data1 : data2;
    // Two level bits come before three mask bits: data 13 (01101) gives level bits 01, so L, and
    // mask 5.
    w.level = kLevelOfFormatBits[data >> 3];
    w.levelLetter = Qr::kLevelLetters[w.level];
    w.mask = data & 7;
    return 0;
}

int32_t QrDecoder::decodeMicroFormat(int32_t rawWord) {
    QrWorkArea& w = *work;
    int32_t data = 0;
    // Micro QR has a single copy, so slot 1 is marked unusable. The symbol's own fields change
    // only after the word has decoded.
    w.formatWords[1] = -1;
    w.formatCorrected[1] = Qr::kUncorrectable;
    if (decodeCopy(w, 0, rawWord, kMicroFormatMask, data) < 0)
        return kQrSetUpFailed;
    // Data 22 (10110) is symbol number 5 with mask 2.
    const Qr::MicroSymbol symbol = Qr::microSymbol(data >> 2);
    w.micro = true;
    w.version = symbol.version;
    w.level = symbol.level;
    w.levelLetter = Qr::kLevelLetters[symbol.level];
    w.mask = data & 3;
    w.size = Qr::microSymbolSize(symbol.version);
    return 0;
}

void Qr::formatPositions(int32_t size, bool micro, int32_t copy, ModulePosition positions[kFormatBits]) {
    int32_t n = 0;
    if (micro) {
        for (int32_t column = 1; column <= 8; ++column)
            positions[n++] = {kFormatLine, column};
        for (int32_t row = 7; row >= 1; --row)
            positions[n++] = {row, kFormatLine};
    } else if (copy == 0) {
        // Column 6 and, below, row 6 are left out because the timing patterns run there; 6 + 3 + 6
        // modules make the 15 bits.
        for (int32_t column = 0; column <= 5; ++column)
            positions[n++] = {kFormatLine, column};
        positions[n++] = {kFormatLine, 7};
        positions[n++] = {kFormatLine, 8};
        positions[n++] = {7, kFormatLine};
        for (int32_t row = 5; row >= 0; --row)
            positions[n++] = {row, kFormatLine};
    } else {
        // For size 21 these are rows 20 to 14, then columns 13 to 20: 7 + 8 modules.
        for (int32_t row = size - 1; row >= size - 7; --row)
            positions[n++] = {row, kFormatLine};
        for (int32_t column = size - 8; column < size; ++column)
            positions[n++] = {kFormatLine, column};
    }
}
