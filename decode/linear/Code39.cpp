// Code 39 (ISO/IEC 16388) without its full-ASCII reading.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/TwoWidthClassification.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CharacterShape kCharacter = {9, 1.0f / 8.0f};
// A character takes its nine elements plus the gap that parts it from the next, hence the one
// added.
constexpr int32_t kMaxCharacters = kMaxElements / (kCharacter.elements + 1);
constexpr int32_t kCheckModulus = 43;

constexpr char kCharacterSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// The characters' wide/narrow words (1 wide), first element in the highest bit.
constexpr uint32_t kWords[] = {
    0b000110100, 0b100100001, 0b001100001, 0b101100000, 0b000110001, 0b100110000,
    0b001110000, 0b000100101, 0b100100100, 0b001100100, 0b100001001, 0b001001001,
    0b101001000, 0b000011001, 0b100011000, 0b001011000, 0b000001101, 0b100001100,
    0b001001100, 0b000011100, 0b100000011, 0b001000011, 0b101000010, 0b000010011,
    0b100010010, 0b001010010, 0b000000111, 0b100000110, 0b001000110, 0b000010110,
    0b110000001, 0b011000001, 0b111000000, 0b010010001, 0b110010000, 0b011010000,
    0b010000101, 0b110000100, 0b011000100, 0b010101000, 0b010100010, 0b010001010,
    0b000101010,
};
// A word's index in kWords is also its character's index in kCharacterSet and its check value, so
// both must keep the same order; the one taken off is the string's terminating null.
static_assert(std::size(kWords) == std::size(kCharacterSet) - 1);
// "*", and read from its other end.
constexpr uint32_t kStartStop = 0b010010100;
constexpr uint32_t kStartStopReversed = 0b001010010;

} // namespace

int32_t decodeCode39(LinearDecoder& engine, WidthDecode& read) {
    TwoWidthSymbol symbol;
    if (!startTwoWidthSymbol(engine, kCharacter, {&kStartStop, &kStartStopReversed, 1}, symbol))
        return kNoSymbol;
    int32_t values[kMaxCharacters];
    int32_t count = 0;
    // Zero differs from the stop word, so at least one character is read; the stop ends the loop
    // without being stored.
    for (uint32_t word = 0; word != kStartStop;) {
        if (!readNextCharacter(engine.run, symbol, word))
            return kNoSymbol;
        const int32_t value = indexOfWord(kWords, static_cast<int32_t>(std::size(kWords)), word);
        // The start/stop word is not in kWords, so a negative index means either the stop or an
        // unknown pattern, and only the latter fails the read.
        if (value >= 0)
            values[count++] = value;
        else if (word != kStartStop)
            return kNoSymbol;
    }
    if (tooManyAfter(engine.active.spareElements, engine.run.count, symbol.next - 1) || count == 0)
        return kNoSymbol;
    // Characters of a reversed symbol arrive last first; they must be turned round before the sum,
    // which takes the final value as the check character.
    if (symbol.reversed)
        std::reverse(values, values + count);

    char text[kMaxCharacters];
    int32_t sum = 0;
    for (int32_t k = 0; k < count; ++k) {
        text[k] = kCharacterSet[values[k]];
        if (k < count - 1)
            sum += values[k];
    }
    // For "A1B" the values are 10, 1 and 11: 10 + 1 = 11 matches the last, so the check passes. A
    // mismatch is only recorded here, and the text keeps its last character either way.
    read.checkValid = sum % kCheckModulus == values[count - 1] ? kCheckPassed : kCheckFailed;
    return finishTwoWidthRead(engine, read, symbol, text, count) ? kCode39 : kNoSymbol;
}
