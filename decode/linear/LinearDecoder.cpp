/*
 * Sets up the decoder and keeps the state its readers share: the settings in force, the resolved
 * symbology, the time limit, the image and the result slots. Call init before clampConfig, since
 * init clears the tick limit that clampConfig sets. setImage then starts each image with no
 * results, a cleared coverage map and a restarted stopwatch, while the settings carry over.
 */
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cstring>

void LinearDecoder::init() {
    stopwatch.setUp(readMicrosecondTicks);
    limitTicks = 0;
    timedOut = 0;
    handleCount = 0;
    notingPharmacode = 0;
    readLevel = 0;
    searchRecord.spoil();
}

void LinearDecoder::clampConfig(const LinearDecoderConfig& config, int32_t imageRows,
                                int32_t imageColumns) {
    setSymbology(config.symbology);
    // Keeps the value as requested; symbologyNumber and symbologyFlags hold what setSymbology made
    // of it.
    active.symbology = config.symbology;
    active.maxCodes = clampMaxCodes(config.maxCodes);
    setTimeLimit(config.timeLimitMs);
    active.grading = config.grading == kSwitchOn;
    active.interleaved2of5Check = config.interleaved2of5Check == kSwitchOn;
    active.code39Check = config.code39Check == kSwitchOn;
    active.quietZone = inRangeOr(config.quietZone, 0, kMaxQuietZone, kNoQuietZoneSetting);
    // Copied as given because the sign matters: the Interleaved 2 of 5 reader takes a negative
    // value as no limit on spare elements, and 0 as a run that must divide into whole pairs.
    active.spareElements = config.spareElements;
    active.intelligentMailDepth = config.intelligentMailDepth;
    active.pharmacodeDirection = inRangeOr(config.pharmacodeDirection, 0, kMaxPharmacodeDirection, 0);
    active.orientation = inRangeOr(config.orientation, kScanColumns, kScanBoth, kScanBoth);
    active.step = inRangeOr(config.step, 1, kMaxStep, kDefaultStep);
    active.firstColumn = inRangeOr(config.firstColumn, 0, imageColumns - 1, 0);
    active.lastColumn = inRangeOr(config.lastColumn, 0, imageColumns - 1, imageColumns - 1);
    active.firstRow = inRangeOr(config.firstRow, 0, imageRows - 1, 0);
    active.lastRow = inRangeOr(config.lastRow, 0, imageRows - 1, imageRows - 1);
}

// Values from 1 to kPharmacode name one symbology, and larger ones are read as a set of bits.
// Anything below 1, or a set with no known bit, keeps the defaults assigned first: all
// width-modulated symbologies.
void LinearDecoder::setSymbology(int32_t value) {
    constexpr int32_t kLastSingleSymbology = kPharmacode;
    symbologyNumber = kSeveralSymbologies;
    symbologyFlags = kWidthModulatedFlags;
    if (value >= 1 && value <= kLastSingleSymbology) {
        symbologyNumber = value;
        symbologyFlags = symbologyFlag(value);
        return;
    }
    if (value <= kLastSingleSymbology)
        return;
    const uint32_t bits = static_cast<uint32_t>(value);
    int32_t postal = kSeveralSymbologies;
    // Width-modulated bits win over postal ones, and just one postal symbology is chosen, in the
    // order tested: with 0x8 and 0x2 set and no earlier match, kIntelligentMail is taken.
    if ((bits & kWidthModulatedFlags) != 0)
        symbologyFlags = bits & kWidthModulatedFlags;
    else if ((bits & 0x11u) != 0)
        postal = kThirdPostalLocator;
    else if ((bits & 0x8u) != 0)
        postal = kIntelligentMail;
    else if ((bits & 0x2u) != 0)
        postal = kPharmacode;
    if (postal != kSeveralSymbologies) {
        symbologyNumber = postal;
        symbologyFlags = symbologyFlag(postal);
    }
}

// Negative limits become 0, and limitTicks of 0 means no limit to timeLimitReached. A limit of 5
// ms is stored as 4 ms of ticks.
void LinearDecoder::setTimeLimit(int32_t milliseconds) {
    active.timeLimitMs = std::clamp(milliseconds, 0, kMaxTimeLimitMs);
    // The last millisecond is given away, so a limit of 1 ms means none.
    limitTicks = active.timeLimitMs > 0
                     ? static_cast<uint32_t>((active.timeLimitMs - 1) * stopwatch.ticksPerMillisecond)
                     : 0;
}

// The slots keep their old contents; resultCount alone tells how many count.
void LinearDecoder::clearResults() {
    resultCount = 0;
    timedOut = 0;
    headerStatus = kHeaderImageSet;
}

void LinearDecoder::setImage(int32_t imageRows, int32_t imageColumns,
                             const uint8_t* const* imageRowPointers) {
    rows = imageRows;
    columns = imageColumns;
    // Only the pointer is kept, so the caller's row table and pixels must outlive the decoding.
    rowPointers = imageRowPointers;
    clearResults();
    // The added 1 covers a partly filled last block; an exact multiple clears one block more,
    // which coverage must have room for.
    const int32_t blockRows = rows / kCoverageBlock + 1;
    const int32_t blockColumns = columns / kCoverageBlock + 1;
    for (int32_t r = 0; r < blockRows; ++r)
        std::memset(coverage[r], 0, static_cast<size_t>(blockColumns));
    coverageMarked = 0;
    stopwatch.restart();
    postalGrading = PostalGradingRecord{};
}

// Once the limit is reached, timedOut stays set until clearResults or init, so callers can tell a
// timeout from a failed read, as decodeInterleaved2of5 does before trying the reversed widths.
bool LinearDecoder::timeLimitReached() {
    if (limitTicks == 0)
        return timedOut != 0;
    if (stopwatch.running)
        stopwatch.read();
    if (stopwatch.accumulatedTicks < limitTicks)
        return false;
    timedOut = 1;
    return true;
}

bool LinearDecoder::runsPostalSearch() const {
    return (symbologyFlags & kPostalSearchFlags) != 0;
}

void LinearDecoder::makeAimId(int32_t readValue, LinearResultSlot& slot) {
    // Sixteen digits, so kAimModifierMask must not exceed 15; a modifier of 10 gives 'A'.
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const int32_t number = symbologyOf(readValue);
    const int32_t modifier = (readValue >> kAimModifierShift) & kAimModifierMask;
    char letter = 'X';
    char digit = kHexDigits[modifier];
    switch (number) {
    case kCode128: letter = 'C'; break;
    case kCode39: letter = 'A'; break;
    case kCodabar: letter = 'F'; break;
    case kInterleaved2of5: letter = 'I'; break;
    case kEan13: letter = 'E'; digit = '0'; break;
    case kEan8: letter = 'E'; digit = '4'; break;
    default: break;
    }
    slot.symbology = number;
    // The identifier fills elements 1 to 3, such as ]C1 for Code 128 with modifier 1, and no
    // terminator follows it.
    slot.aimId[0] = '\0';
    slot.aimId[1] = ']';
    slot.aimId[2] = letter;
    slot.aimId[3] = digit;
}

void LinearDecoder::storeSlotText(LinearResultSlot& slot, const char* text, int32_t length) {
    // Leaves room for the terminator: longer text is cut to kTextCapacity - 1 characters, and a
    // negative length stores an empty text.
    const int32_t kept = std::clamp(length, 0, kTextCapacity - 1);
    std::memcpy(slot.text, text, static_cast<size_t>(kept));
    slot.text[kept] = '\0';
    slot.textLength = kept;
}
