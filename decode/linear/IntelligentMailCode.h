#pragma once

// The Intelligent Mail barcode (USPS-B-3200) from its 65 bar states to its
// text: ten 13-bit characters, their codewords, the 102-bit data value with
// its 11-bit frame check sequence, and the tracking and routing code.

#include <cstdint>

constexpr int32_t kImbBars = 65;
constexpr int32_t kImbCharacters = 10;
constexpr int32_t kImbDataBytes = 13;
constexpr int32_t kMaxCorrectionDepth = 4;

// Bar states: bit 0 the ascender part, bit 1 the descender part.
enum ImbBarState : uint8_t {
    kTracker = 0,
    kAscender = 1,
    kDescender = 2,
    kFullBar = 3,
};

__extension__ using ImbValue = unsigned __int128; // the 102-bit data value

// One character's reading: whether it was inverted, for character A whether
// it carried the eleventh check bit, and its codeword (-1 while unread).
struct ImbCharacterResult {
    uint8_t inverted;
    uint8_t highCheckBit;
    int16_t codeword;
};

// The text fields, each zero-terminated.
struct ImbFields {
    char barcodeId[3];
    char serviceType[4];
    char mailerId[7];
    char serialNumber[10];
    char routingCode[12];
};

struct IntelligentMailState {
    uint8_t reversed;
    int32_t correctionCount;
    ImbFields fields;
    uint8_t currentBars[kImbBars];
    uint8_t forwardBars[kImbBars];
    uint8_t reversedBars[kImbBars];
    uint16_t characters[kImbCharacters];
    uint16_t bitCounts[kImbCharacters];
    int16_t codewords[kImbCharacters];
    uint16_t frameCheck;
    ImbCharacterResult characterResults[kImbCharacters];
    uint8_t data[kImbDataBytes];
    int32_t correctionList[kMaxCorrectionDepth];
    ImbValue firstData;
    uint8_t firstStored;
    int32_t correctionDepth;

    // True when the bars decode in exactly one orientation; the fields then
    // hold the text and `reversed` the orientation.
    bool decodeBars(const uint8_t* states);
    // The text: the five fields joined by "-"; its length.
    int32_t writeText(char* text, int32_t capacity) const;

private:
    void buildCharacters(const uint8_t* bars);
    bool decodeInOrientation(const uint8_t* bars, uint8_t isReversed);
    bool decodeWithCorrection();
    bool searchCorrections(int32_t listed, bool& conflict, uint16_t* chosen);
    bool decodeCharacters();
    void splitFields(ImbValue value);
};

// The 13-bit characters of 65 bar states.
void barsToCharacters(const uint8_t* bars, uint16_t* characters);

// A 13-bit value's entry in the character table: kNoCharacter, or the
// codeword (0 to 1364) with kInvertedCharacter set when the value is the
// inverse of a table character.
constexpr uint16_t kNoCharacter = 0xFFFF;
constexpr uint16_t kInvertedCharacter = 0x8000;
constexpr uint16_t kCodewordMask = 0x1FFF;
uint16_t lookupCharacter(uint16_t value);

// Codewords A to J (J already halved, A without the check bit) to the data
// value, and back; false when a codeword is out of its range.
ImbValue codewordsToBinary(const int16_t* codewords);
bool binaryToCodewords(ImbValue value, int16_t* codewords);

// The 11-bit frame check sequence of a data value.
uint16_t frameCheckSequence(ImbValue value);
