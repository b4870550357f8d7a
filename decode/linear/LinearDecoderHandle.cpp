/*
 * Runs a decode with one handle's settings on the shared engine and turns the engine's slots into
 * results for the caller. A decode checks the image, clamps the settings into the engine and
 * chooses a postal, recorded or whole linear search. Results stay in the engine until getResult
 * fills the handle's own entry on request. Their texts point into engine memory, so a later decode
 * through another handle can change them.
 */
#include "decode/linear/LinearDecoderHandle.h"

#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

const char kEmptyText[] = "";

// The coverage map bounds the image, the search's border margins need a
// pixel between them, and every row is read.
bool imageUsable(int32_t rows, int32_t columns, const uint8_t* const* rowPointers) {
    if (rows < kMinImageSide || rows > kMaxImageSide || columns < kMinImageSide ||
        columns > kMaxImageSide || rowPointers == nullptr)
        return false;
    // The row count has been bounded by now, so only that many pointers are read; reaching the end
    // means none is null.
    return std::find(rowPointers, rowPointers + rows, nullptr) == rowPointers + rows;
}

LinearScanLineResult lineResult(const ScanLineRecord& record, bool selected, char* textCopy) {
    // One byte is kept back for the terminating zero.
    const int32_t length = std::clamp<int32_t>(record.textLength, 0, kLineTextCapacity - 1);
    std::memcpy(textCopy, record.text, static_cast<size_t>(length));
    textCopy[length] = '\0';
    return {record.x0,
            record.y0,
            record.x1,
            record.y1,
            static_cast<uint8_t>(selected),
            record.quietZoneMet,
            record.checkValid,
            static_cast<uint8_t>(length),
            textCopy};
}

// Measures 0 to 8 of the selected line; of its grades and of the symbol's,
// all but the one that stands for the global threshold.
void copyGrades(const GradingSlot& graded, int32_t line, float* grades) {
    // Index 3 is left out, so later grades move down one place: index 4 lands at 12 for the line
    // and at 21 for the symbol. The total is 9 measures and twice 9 grades, 27 values.
    static constexpr int32_t kGradeIndices[] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    constexpr int32_t kMeasureCount = 9;
    static_assert(kMeasureCount + 2 * std::size(kGradeIndices) == kResultGradeValues);
    std::copy_n(graded.measures[line].values, kMeasureCount, grades);
    float* next = grades + kMeasureCount;
    for (const int32_t i : kGradeIndices)
        *next++ = graded.grades[line].values[i];
    for (const int32_t i : kGradeIndices)
        *next++ = graded.symbol.values[i];
}

} // namespace

int32_t LinearDecoderHandle::decode(int32_t rows, int32_t columns,
                                    const uint8_t* const* rowPointers, bool sameImage) {
    if (!imageUsable(rows, columns, rowPointers)) {
        // The old results go even though nothing is searched, or handles of this engine would go
        // on reporting codes of an earlier image.
        engine->clearResults();
        engine->searchRecord.spoil();
        return 0;
    }
    // Done at each decode because another handle may have used the engine last; the record tests
    // below compare against these clamped settings.
    engine->clampConfig(config, rows, columns);
    engine->setImage(rows, columns, rowPointers);
    // The record stands for the image until one not vouched the same.
    if (!sameImage)
        engine->searchRecord.spoil();
    bool found = false;
    if (engine->runsPostalSearch()) {
        found = engine->searchPostal();
    } else if (sameImage && engine->searchRecord.covers(engine->symbologyFlags, engine->active, rows, columns)) {
        found = engine->searchRecorded(false);
    } else if (sameImage &&
               engine->searchRecord.coversPharmacode(engine->symbologyFlags, engine->active, rows, columns)) {
        found = engine->searchRecorded(true);
    } else {
        // Also taken for a repeated image when the record does not cover the settings of this
        // decode.
        found = engine->searchLinear();
    }
    return found ? 1 : 0;
}

void LinearDecoderHandle::refreshHeader() {
    header.count = engine->resultCount;
    header.status = engine->headerStatus;
    header.flag = engine->timedOut != 0 ? kDecodeTimedOut : kDecodeEnded;
}

const LinearDecodeResult* LinearDecoderHandle::getResult(int32_t index) {
    // The engine's results are shared by all its handles, this handle's room is not.
    if (index < 0 || index >= header.count || index >= engine->resultCount ||
        index >= resultCapacity)
        return nullptr;
    LinearResultSlot& slot = engine->slots[index];
    const GradingSlot& graded = engine->grading.slots[index];
    LinearDecodeResult& result = results[index];

    const int32_t length = std::clamp(slot.textLength, 0, kTextCapacity - 1);
    // The zero is written into the engine's slot itself, which the result then points to; the
    // clamp keeps it inside the buffer.
    slot.text[length] = '\0';
    result.status = static_cast<int16_t>(slot.status);
    result.symbology = static_cast<int16_t>(slot.symbology);
    result.textLength = static_cast<uint8_t>(length);
    result.text = length > 0 ? slot.text : kEmptyText;
    for (int32_t i = 0; i < kCornerValues; ++i)
        result.corners[i] = static_cast<int16_t>(slot.corners[i]);

    const int32_t selected = graded.selectedLine;
    // A selected line out of range means there is none: selectedLine then reads 0, but no line
    // carries the selected mark and the grades stay 0.
    const bool hasSelected = selected >= 0 && selected < kGradedLines;
    result.selectedLine = static_cast<uint8_t>(hasSelected ? selected : 0);
    for (int32_t line = 0; line < kGradedLines; ++line)
        result.lines[line] = lineResult(graded.lines[line], hasSelected && line == selected,
                                        engine->lineTexts[index][line]);

    // Cleared first because the entry is reused and may hold grades of an earlier decode.
    std::fill_n(result.grades, kResultGradeValues, 0.0f);
    // This asks the settings of the engine's last decode, not this handle's: if that ran with
    // grading off, a handle with grading on still reads zeros.
    if (engine->active.grading == kSwitchOn && hasSelected)
        copyGrades(graded, selected, result.grades);
    // The engine has one postal record, so all results point to the same one.
    result.postalGrading = &engine->postalGrading;
    return &result;
}
