// Codabar: its start and stop letters are part of the text, and no check
// character is verified.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/TwoWidthClassification.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kCharacterElements = 7;
constexpr int32_t kCharacterPitch = kCharacterElements + 1;
constexpr int32_t kShortestSymbol = 3 * kCharacterPitch - 1;
constexpr float kThresholdShare = 0.166f;
constexpr float kNoCharacterDecodability = 10000.0f;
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
    ElementRun& run = engine.run;
    const int32_t spareLimit = engine.active.spareElements;
    if (run.count < kShortestSymbol || (spareLimit == 0 && run.count % kCharacterPitch != kCharacterElements))
        return kNoSymbol;
    TwoWidthSymbol symbol;
    const StartWords startWords = {kWords + kFirstLetter, kWords + kForwardWords, kLetters};
    if (!findTwoWidthStart(engine, kCharacterElements, kShortestSymbol, kThresholdShare, startWords, symbol))
        return kNoSymbol;

    char text[kMaxElements / kCharacterPitch + 1];
    const uint32_t startWord = symbol.characters[0].word;
    const int32_t startLetter = indexOfWord(symbol.reversed ? startWords.reversed : startWords.forward,
                                            kLetters, startWord);
    text[0] = kCharacterSet[kFirstLetter + startLetter];
    int32_t length = 1;
    int32_t end = -1;
    for (int32_t first = symbol.start + kCharacterPitch; first + kCharacterElements <= run.count;
         first += kCharacterPitch) {
        uint32_t word = 0;
        if (!readNextCharacter(run, first, kCharacterElements, kThresholdShare, symbol, word))
            return kNoSymbol;
        const int32_t index = indexOfWord(kWords, kForwardWords, word);
        if (index < 0)
            return kNoSymbol;
        text[length++] = kCharacterSet[index];
        if (index >= kFirstLetter) {
            end = first + kCharacterElements;
            break;
        }
    }
    const int32_t dataCount = length - 2;
    if (end < 0 || tooManyAfter(spareLimit, run.count, end) || dataCount < 1)
        return kNoSymbol;
    const bool fillsRun = symbol.start == 0 && end == run.count;
    if (spareLimit < 0 && dataCount < kFewestFreeDataCharacters && !fillsRun)
        return kNoSymbol;
    if (symbol.reversed)
        std::reverse(text, text + length);

    read.checkValid = kCheckPassed;
    if (engine.active.grading != 0 &&
        !twoWidthDecodability(symbol.characters, symbol.count, symbol.sums, kNoCharacterDecodability,
                              read.decodability))
        return kNoSymbol;
    setDecodedText(engine.decoded, text, length);
    markSymbol(run, symbol.start, end, symbol.reversed);
    return kCodabar;
}
