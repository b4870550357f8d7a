/*
 * Turns the outcomes of tried candidates into result records and keeps the best failure for a run
 * that decodes nothing. recordOutcome ranks failures by fit error until a success ends the
 * contest; recordDecodedSymbol fills the next record and packs its text behind the earlier ones.
 * finishSearch comes last: without a success it loads the kept failure back into the engine and
 * describes it in record 0. Records are filled from the engine's current candidate, so it must
 * still be in place when fillResult runs.
 */
#include "decode/matrix/datamatrix/DataMatrixResults.h"

#include "decode/matrix/datamatrix/DataMatrixGrading.h"
#include "decode/matrix/datamatrix/DataMatrixPreparation.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace DataMatrix {

namespace {

constexpr uint8_t kUnsampledModule = 128;
constexpr DataMatrixQuality kUnmeasured = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f,
                                           -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
// A measure added to the struct would get 0 from this initialiser instead of -1; the assertion
// stops the build until the list is extended.
static_assert(sizeof(kUnmeasured) == 15 * sizeof(float), "fifteen measures");
constexpr int32_t kSpeedHalfResolution = 1;

// The record keeps 16 bits: a count of failed blocks must stay negative.
int16_t decodeValueField(int32_t value) {
    // Four failed blocks give about -40000, which a plain cast would wrap to 25536, a success;
    // clamping gives -32768.
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

void saveBestFailure(DataMatrixDecoder& engine, int32_t outcome) {
    BestFailure& best = engine.best;
    best.hasGrid = true;
    best.candidate = engine.candidate;
    best.polarity = engine.polarity;
    best.dotPeened = engine.dotPeenedRun;
    // Only a grid that reached correction keeps its greys and codeword count; for the others a
    // uniform grey and 0 overwrite what an earlier best failure stored.
    if (outcome == kDataMatrixNotCorrected) {
        std::memcpy(best.moduleGrey, engine.moduleGrey, kGridBytes);
        best.codewordCount = engine.symbol->codewordCount;
    } else {
        std::memset(best.moduleGrey, kUnsampledModule, kGridBytes);
        best.codewordCount = 0;
    }
}

void makeBestFailureCurrent(DataMatrixDecoder& engine) {
    const BestFailure& best = engine.best;
    engine.candidate = best.candidate;
    // With the stage cleared, fillResult reports sizes of -1 and skips grading and corners.
    if (!best.hasGrid)
        engine.candidate.stage = kStageNone;
    engine.polarity = best.polarity;
    engine.polarityComplement = static_cast<uint8_t>(255 - best.polarity);
    engine.dotPeenedRun = best.dotPeened;
    std::memcpy(engine.moduleGrey, best.moduleGrey, kGridBytes);
}

// The text goes to the buffer without the identifier "]d1"; any other
// identifier tells the reader of the data format and stays.
void copyText(DataMatrixDecoder& engine, DataMatrixDecodeResult& result, int32_t textOffset) {
    const DecodedText& text = engine.symbol->text;
    int32_t start = 0;
    if (text.length >= kIdentifierBytes && text.bytes[kIdentifierBytes - 1] == '1')
        start = kIdentifierBytes;
    const int32_t length = std::max(text.length - start, 0);
    char* destination = engine.textBuffer + textOffset;
    std::memcpy(destination, text.bytes + start, static_cast<size_t>(length));
    destination[length] = 0;
    result.text = destination;
    result.textLength = static_cast<int16_t>(length);
    result.appendTotal = text.appendTotal;
    result.appendPosition = text.appendPosition;
    result.appendFileId1 = text.appendFileId1;
    result.appendFileId2 = text.appendFileId2;
}

// Working coordinates back to those of the image as passed to the decode:
// each filter's shift is undone at the resolution it worked at.
float imageCoordinate(const DataMatrixDecoder& engine, float value) {
    // The steps run from the last filter back to the first, so their order matters. Without dot
    // peening, with a sharpening shift of 1, half resolution and a maximum shift of 2, 10 becomes
    // (10 + 1) * 2 + 2 = 24.
    if (engine.dotPeenedRun)
        value = (value + (engine.dotPitch - engine.dotSizeAllowance) / 2) * 2 + 1;
    value += static_cast<float>(sharpeningShift(engine));
    if (engine.config.speedMode == kSpeedHalfResolution)
        value *= 2;
    return value + static_cast<float>(maximumShift(engine));
}

} // namespace

DataMatrixDecodeResult freshResult() {
    DataMatrixDecodeResult result{};
    result.decodeValue = kNotDecoded;
    result.quality = kUnmeasured;
    return result;
}

void recordOutcome(DataMatrixDecoder& engine, int32_t outcome) {
    BestFailure& best = engine.best;
    if (best.status == kDataMatrixDecoded)
        return;
    if (outcome == kDataMatrixDecoded) {
        engine.decodeStatus = kDataMatrixDecoded;
        best.status = kDataMatrixDecoded;
        // A failure already reported by the standard path gives way.
        engine.resultsRecorded = 0;
        return;
    }
    const Candidate& candidate = engine.candidate;
    if (candidate.fitError < best.fitError) {
        best.status = outcome;
        best.fitError = candidate.fitError;
        if (candidate.stage == kStageGrid) {
            saveBestFailure(engine, outcome);
            return;
        }
    } else if (best.status == kDataMatrixNothingFound || best.status == kDataMatrixNoGrid) {
        // A fit that is no better may still replace a status that says nothing or no grid was
        // found; the kept fit error remains the one to beat.
        best.status = outcome;
    } else {
        return;
    }
    // The new status comes from a candidate without a grid, so a grid saved earlier must not be
    // reported with it.
    if (candidate.stage != kStageGrid)
        best.hasGrid = false;
}

bool fillResult(DataMatrixDecoder& engine, int32_t index, int32_t decodeValue, int32_t textOffset) {
    DataMatrixDecodeResult& result = engine.results[index];
    // Cleared before the time check, so a time-out leaves no values of an earlier record.
    result = freshResult();
    if (engine.timer.checkpoint())
        return false;
    result.decodeValue = decodeValueField(decodeValue);
    const Candidate& candidate = engine.candidate;
    if (candidate.stage != kStageGrid) {
        result.rows = -1;
        result.columns = -1;
        return true;
    }
    result.rows = static_cast<int16_t>(candidate.rows);
    result.columns = static_cast<int16_t>(candidate.columns);
    result.dotPeened = engine.dotPeenedRun ? 1 : 0;
    result.mirrored = candidate.mirrored ? 1 : 0;
    if (decodeValue >= 0)
        copyText(engine, result, textOffset);
    if (!gradeSymbol(engine, result.quality, decodeValue >= 0))
        return false;
    for (int32_t i = 0; i < 4; ++i) {
        result.corners[i].row = imageCoordinate(engine, candidate.result[i].row);
        result.corners[i].column = imageCoordinate(engine, candidate.result[i].column);
    }
    return true;
}

RecordStep recordDecodedSymbol(DataMatrixDecoder& engine, int32_t decodeValue) {
    if (engine.config.maxCodes == 1) {
        if (!fillResult(engine, 0, decodeValue, 0))
            return RecordStep::TimedOut;
        engine.resultsRecorded = 1;
        return RecordStep::SearchEnds;
    }
    // The whole text counts, so a dropped "]d1" leaves its bytes unused.
    const int32_t bytes = engine.symbol->text.length + 1;
    // The extra byte is the terminator copyText writes. A text that does not fit ends the search
    // without a record.
    if (bytes > engine.textBufferBytes - engine.textBytesUsed)
        return RecordStep::SearchEnds;
    if (!fillResult(engine, engine.resultsRecorded, decodeValue, engine.textBytesUsed))
        return RecordStep::TimedOut;
    engine.textBytesUsed += bytes;
    ++engine.resultsRecorded;
    return engine.resultsRecorded >= engine.config.maxCodes ? RecordStep::SearchEnds
                                                            : RecordStep::Continue;
}

int32_t finishSearch(DataMatrixDecoder& engine) {
    // A success whose record was not completed returns 0 here and is not overwritten by a failure.
    if (engine.resultsRecorded > 0 || engine.best.status == kDataMatrixDecoded)
        return engine.resultsRecorded;
    makeBestFailureCurrent(engine);
    engine.decodeStatus = engine.best.status;
    // kNotDecoded is negative, so the minimum keeps record 0 from looking like a decoded symbol.
    const int32_t decodeValue = std::min(engine.lastDecodeValue, kNotDecoded);
    if (!fillResult(engine, 0, decodeValue, 0))
        return 0;
    // Record 0 is filled in both cases but counted only when a grid was found.
    return engine.best.hasGrid ? 1 : 0;
}

} // namespace DataMatrix
