// Codabar: its start and stop letters are part of the text, and no check
// character is verified.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/TwoWidthClassification.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr CharacterShape kCharacter = {7, 0.166f};
constexpr int32_t kMaxCharacters = kMaxElements / (kCharacter.elements + 1) + 1;
// Without a spare-element limit a short symbol must fill its run.
constexpr int32_t kFewestFreeDataCharacters = 3;

constexpr char kCharacterSet[] = "0123456789-$:/.+ABCD";
constexpr int32_t kFirstLetter = 16;
// The characters' wide/narrow words (1 wide), first element in the highest
// bit, then the four start/stop letters read from their other end.
constexpr uint32_t kWords[] = {
    0b0000011, 0b0000110, 0b0001001, 0b1100000, 0b0010010, 0b1000010, 0b0100001, 0b0100100,
    0b0110000, 0b1001000, 0b0001100, 0b0011000, 0b1000101, 0b1010001, 0b1010100, 0b0010101,
    0b0011010, 0b0101001, 0b0001011, 0b0001110, 0b0101100, 0b1001010, 0b1101000, 0b0111000,
};
static_assert(std::size(kWords) == std::size(kCharacterSet) - 1 + 4);
constexpr int32_t kForwardWords = std::size(kCharacterSet) - 1;
constexpr int32_t kLetters = 4;

} // namespace

int32_t decodeCodabar(LinearDecoder& engine, WidthDecode& read) {
    TwoWidthSymbol symbol;
    const StartWords startWords = {kWords + kFirstLetter, kWords + kForwardWords, kLetters};
    if (!startTwoWidthSymbol(engine, kCharacter, startWords, symbol))
        return kNoSymbol;
    char text[kMaxCharacters];
    const int32_t startLetter = indexOfWord(symbol.reversed ? startWords.reversed : startWords.forward, kLetters,
                                            symbol.characters[0].word);
    text[0] = kCharacterSet[kFirstLetter + startLetter];
    int32_t length = 1;
    // Up to the stop letter; a letter read backwards is no character here.
    for (int32_t index = 0; index < kFirstLetter;) {
        uint32_t word = 0;
        if (!readNextCharacter(engine.run, symbol, word))
            return kNoSymbol;
        index = indexOfWord(kWords, kForwardWords, word);
        if (index < 0)
            return kNoSymbol;
        text[length++] = kCharacterSet[index];
    }
    const int32_t spareLimit = engine.active.spareElements;
    const int32_t end = symbol.next - 1;
    const int32_t dataCount = length - 2;
    if (tooManyAfter(spareLimit, engine.run.count, end) || dataCount < 1)
        return kNoSymbol;
    const bool fillsRun = symbol.start == 0 && end == engine.run.count;
    if (spareLimit < 0 && dataCount < kFewestFreeDataCharacters && !fillsRun)
        return kNoSymbol;
    if (symbol.reversed)
        std::reverse(text, text + length);
    read.checkValid = kCheckPassed;
    return finishTwoWidthRead(engine, read, symbol, text, length) ? kCodabar : kNoSymbol;
}
