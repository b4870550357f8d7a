/*
 * Exercises the handle interface of the linear decoder: creating, configuring and destroying
 * handles, decoding an image and fetching results. Several handles share one engine, and with it
 * one set of results, while each has its own room for results and its own last-read header. The
 * order a caller keeps to is decode, then header, then results; a result is refused while the
 * handle's header does not match the engine. To test the result side without a readable symbol,
 * leaveResults() writes straight into the engine's slots, as a search would.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes a further handle on the engine of the given one, or gives null. Only the room for results
// and the grading switch vary between tests; the remaining settings are fixed here.
LinearDecoderHandle* configure(LinearDecoderHandle* handle, int32_t maxCodes, int32_t grading = 1) {
    return linearDecoderConfigure(handle, maxCodes, -1, 1000, grading, 0, 0, 10, 0, 2, 0, 2, 8,
                                  -1, -1, -1, -1);
}

// Results as a search leaves them: slot i reads "code<i>".
void leaveResults(LinearDecoder& engine, int32_t count) {
    // Nothing here checks the count against the number of slots, so the caller must keep within
    // it.
    engine.resultCount = count;
    for (int32_t i = 0; i < count; ++i) {
        const std::string text = "code" + std::to_string(i);
        LinearDecoder::storeSlotText(engine.slots[i], text.c_str(), static_cast<int32_t>(text.size()));
        engine.slots[i].status = kResultRead;
        LinearDecoder::makeAimId(kCode39, engine.slots[i]);
        engine.grading.slots[i].selectedLine = 0;
    }
}

TEST(LinearDecoderApiTest, InvalidHandlesGiveNullMinusOneOrNothing) {
    LinearDecoderHandle stale{};
    // The memory is readable but the mark of a live handle is missing, so the refusal must come
    // from checking magic and not just from a null test.
    stale.magic = 0;
    TestImage image(20, 20);
    for (LinearDecoderHandle* handle : {static_cast<LinearDecoderHandle*>(nullptr), &stale}) {
        EXPECT_EQ(configure(handle, 1), nullptr);
        EXPECT_EQ(linearDecoderDecode(handle, 20, 20, image.rowPointers.data()), kLinearDecodeBadHandle);
        EXPECT_EQ(linearDecoderDecodeSameImage(handle, 20, 20, image.rowPointers.data()), kLinearDecodeBadHandle);
        EXPECT_EQ(linearDecoderGetResultsHeader(handle), nullptr);
        EXPECT_EQ(linearDecoderGetResult(handle, 0), nullptr);
        // The destroy calls take the address of the handle and set it to null on success. For a
        // handle they refuse, the caller's pointer must stay as it was.
        LinearDecoderHandle* kept = handle;
        linearDecoderDestroyHandle(&kept);
        EXPECT_EQ(kept, handle);
        linearDecoderDestroy(&kept);
        EXPECT_EQ(kept, handle);
    }
    linearDecoderDestroyHandle(nullptr);
    linearDecoderDestroy(nullptr);
}

TEST(LinearDecoderApiTest, RefusesTheThirtySecondHandleOfAnEngine) {
    LinearDecoderHandle* first = linearDecoderCreate(752, 752);
    ASSERT_NE(first, nullptr);
    std::vector<LinearDecoderHandle*> handles;
    // With the first handle these make 31, the most an engine takes; i + 2 is the number of the
    // handle within the engine.
    for (int32_t i = 0; i < 30; ++i) {
        handles.push_back(configure(first, 1));
        ASSERT_NE(handles.back(), nullptr) << "handle " << i + 2;
    }
    EXPECT_EQ(configure(first, 1), nullptr);
    // A freed place is taken again.
    linearDecoderDestroyHandle(&handles[7]);
    EXPECT_EQ(handles[7], nullptr);
    // Any live handle can serve as the source of a new one, not only the first. The engine is then
    // full again, as the next refusal shows.
    handles[7] = configure(handles[3], 4);
    EXPECT_NE(handles[7], nullptr);
    EXPECT_EQ(configure(first, 1), nullptr);
    // Destroying the engine frees all 31 (the leak check would tell).
    linearDecoderDestroy(&first);
    EXPECT_EQ(first, nullptr);
}

TEST(LinearDecoderApiTest, DestroyThroughAnyHandleFreesTheEngineAndItsHandles) {
    LinearDecoderHandle* first = linearDecoderCreate(752, 752);
    LinearDecoderHandle* second = configure(first, 3);
    LinearDecoderHandle* third = configure(second, 5);
    // Configuring from a null handle gives null, so this one check covers the second handle too.
    ASSERT_NE(third, nullptr);
    // Gives up one handle only; even the one that came from linearDecoderCreate is not special to
    // the engine.
    linearDecoderDestroyHandle(&first);
    EXPECT_EQ(first, nullptr);
    // The other handles still work on the engine.
    TestImage image(30, 40);
    EXPECT_EQ(linearDecoderDecode(second, 30, 40, image.rowPointers.data()), 0);
    EXPECT_NE(linearDecoderGetResultsHeader(third), nullptr);
    // Frees the second handle as well, but only the pointer passed in becomes null, so second must
    // not be used from here on.
    linearDecoderDestroy(&third);
    EXPECT_EQ(third, nullptr);
}

TEST(LinearDecoderApiTest, ResultsNeedAFreshHeaderAndFitEveryCount) {
    LinearDecoderHandle* first = linearDecoderCreate(752, 752); // room for 1 result
    LinearDecoderHandle* wide = configure(first, 5);
    LinearDecoder& engine = *first->engine;
    leaveResults(engine, 3);

    EXPECT_EQ(linearDecoderGetResult(wide, 0), nullptr) << "header not read yet";
    // Reading the header is what makes results available, and it does so for this handle alone;
    // first needs its own call.
    ASSERT_EQ(linearDecoderGetResultsHeader(wide)->count, 3);
    ASSERT_EQ(linearDecoderGetResultsHeader(first)->count, 3);
    struct Case {
        LinearDecoderHandle* handle;
        int32_t index;
        bool given;
    };
    const Case cases[] = {
        {wide, 0, true},   {wide, 2, true},  {wide, 3, false}, {wide, -1, false},
        {first, 0, true},
        {first, 1, false}, // beyond this handle's own room, though the engine has it
    };
    for (const Case& c : cases) {
        const LinearDecodeResult* result = linearDecoderGetResult(c.handle, c.index);
        EXPECT_EQ(result != nullptr, c.given) << "index " << c.index;
        if (result != nullptr) {
            EXPECT_EQ(std::string(result->text), "code" + std::to_string(c.index));
        }
    }
    // Another decode through any handle replaces the results all of them see.
    TestImage image(30, 40);
    // The decode finds nothing and so sets the engine's count to 0, while the header last read
    // through wide still says 3.
    EXPECT_EQ(linearDecoderDecode(first, 30, 40, image.rowPointers.data()), 0);
    EXPECT_EQ(linearDecoderGetResult(wide, 0), nullptr) << "header says 3, the engine 0";
    EXPECT_EQ(linearDecoderGetResultsHeader(wide)->count, 0);
    linearDecoderDestroy(&first);
}

TEST(LinearDecoderApiTest, ResultCopiesTheSlotLinesAndGradesOfTheSelectedLine) {
    LinearDecoderHandle* first = linearDecoderCreate(752, 752);
    LinearDecoderHandle* handle = configure(first, 2);
    LinearDecoder& engine = *first->engine;
    TestImage image(30, 40);
    // The decode has to come before the results are laid down, since it clears those of earlier
    // decodes.
    ASSERT_EQ(linearDecoderDecode(handle, 30, 40, image.rowPointers.data()), 0);
    leaveResults(engine, 2);
    LinearResultSlot& slot = engine.slots[1];
    slot.status = kResultCheckFailed;
    LinearDecoder::storeSlotText(slot, "12345670", 8);
    LinearDecoder::makeAimId(kInterleaved2of5, slot);
    for (int32_t i = 0; i < kCornerValues; ++i)
        slot.corners[i] = 10 * i + 1;
    GradingSlot& graded = engine.grading.slots[1];
    graded.selectedLine = 3;
    for (int32_t line = 0; line < kGradedLines; ++line) {
        ScanLineRecord& record = graded.lines[line];
        // Positions, flag and text depend on the line, so a copy taken from the wrong line shows
        // up.
        record = {static_cast<int16_t>(line), 2, 30, 4, 1, static_cast<uint8_t>(line % 2), 2, {}};
        record.text[0] = static_cast<char>('a' + line);
        record.text[1] = 'z';
        for (int32_t v = 0; v < kGradeRecordValues; ++v) {
            graded.measures[line].values[v] = 100.0f * line + v;
            graded.grades[line].values[v] = 1000.0f + 100.0f * line + v;
        }
    }
    for (int32_t v = 0; v < kGradeRecordValues; ++v)
        graded.symbol.values[v] = 5000.0f + v;

    ASSERT_EQ(linearDecoderGetResultsHeader(handle)->count, 2);
    const LinearDecodeResult* result = linearDecoderGetResult(handle, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, kResultCheckFailed);
    EXPECT_EQ(result->symbology, kInterleaved2of5);
    EXPECT_EQ(result->textLength, 8);
    EXPECT_EQ(std::string(result->text), "12345670");
    // The three-character AIM identifier lies directly before the text in the same memory, so both
    // can be read as one string.
    EXPECT_EQ(std::string(result->text - 3), "]I012345670");
    for (int32_t i = 0; i < kCornerValues; ++i)
        EXPECT_EQ(result->corners[i], 10 * i + 1);
    EXPECT_EQ(result->selectedLine, 3);
    for (int32_t line = 0; line < kResultLines; ++line) {
        const LinearScanLineResult& copy = result->lines[line];
        EXPECT_EQ(copy.x0, line);
        EXPECT_EQ(copy.y1, 4);
        EXPECT_EQ(copy.selected, line == 3 ? 1 : 0);
        EXPECT_EQ(copy.checkValid, line % 2);
        EXPECT_EQ(copy.textLength, 2);
        EXPECT_EQ(std::string(copy.text), std::string(1, static_cast<char>('a' + line)) + "z");
    }
    // Measures 0 to 8 of line 3; its grades and the symbol's without the
    // place of the global threshold (3).
    const float expected[kResultGradeValues] = {
        300, 301, 302, 303, 304, 305, 306, 307, 308,
        1300, 1301, 1302, 1304, 1305, 1306, 1307, 1308, 1309,
        5000, 5001, 5002, 5004, 5005, 5006, 5007, 5008, 5009,
    };
    // Three groups of nine values. They are small whole numbers, which a float holds exactly, so
    // they can be compared without a tolerance.
    for (int32_t g = 0; g < kResultGradeValues; ++g)
        EXPECT_EQ(result->grades[g], expected[g]) << "grade " << g;
    // The result points into the engine instead of holding a copy, so this pointer is good only
    // until the engine is destroyed.
    EXPECT_EQ(result->postalGrading, &engine.postalGrading);
    linearDecoderDestroy(&first);
}

TEST(LinearDecoderApiTest, GradesAreZeroWithoutGradingOrAGradedLine) {
    struct Case {
        const char* what;
        int32_t grading;
        int32_t selectedLine;
    };
    const Case cases[] = {
        {"grading off", 0, 2},
        {"no line graded", 1, kNoSelectedLine},
        {"line 10 does not exist", 1, 10},
    };
    for (const Case& c : cases) {
        LinearDecoderHandle* first = linearDecoderCreate(752, 752);
        LinearDecoderHandle* handle = configure(first, 1, c.grading);
        LinearDecoder& engine = *first->engine;
        TestImage image(30, 40);
        linearDecoderDecode(handle, 30, 40, image.rowPointers.data());
        leaveResults(engine, 1);
        // What a grading of an earlier decode left behind.
        for (GradingSlot& graded : engine.grading.slots)
            for (ScanGrades& grades : graded.grades)
                grades.values[0] = 4.0f;
        // Must follow leaveResults, which sets the line to 0.
        engine.grading.slots[0].selectedLine = c.selectedLine;
        linearDecoderGetResultsHeader(handle);
        const LinearDecodeResult* result = linearDecoderGetResult(handle, 0);
        ASSERT_NE(result, nullptr) << c.what;
        for (const float grade : result->grades)
            EXPECT_EQ(grade, 0.0f) << c.what;
        const bool lineExists = c.selectedLine >= 0 && c.selectedLine < kResultLines;
        for (int32_t line = 0; line < kResultLines; ++line)
            EXPECT_EQ(result->lines[line].selected, lineExists && line == c.selectedLine) << c.what;
        linearDecoderDestroy(&first);
    }
}

TEST(LinearDecoderApiTest, RefusesImagesItCannotSearch) {
    struct Case {
        const char* what;
        int32_t rows;
        int32_t columns;
        bool nullArray;
        int32_t nullRow;
        int32_t answer;
    };
    // The sizes 4001 and 4 lie just outside the range whose ends, 4000 and 5, the next test
    // accepts. The null row is the last of 50, so a look at the first rows is not enough.
    const Case cases[] = {
        {"4001 rows", 4001, 5, false, -1, 0},
        {"4001 columns", 5, 4001, false, -1, 0},
        {"4 rows", 4, 100, false, -1, 0},
        {"4 columns", 100, 4, false, -1, 0},
        {"no rows", 0, 100, false, -1, 0},
        {"negative columns", 100, -3, false, -1, 0},
        {"no row pointers", 50, 50, true, -1, 0},
        {"a null row", 50, 50, false, 49, 0},
    };
    for (const Case& c : cases) {
        LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
        LinearDecoder& engine = *handle->engine;
        // The image needs at least one row and column to be built; the decoder is still given the
        // size from the table.
        TestImage image(std::max(c.rows, 1), std::max(c.columns, 1));
        if (c.nullRow >= 0)
            image.rowPointers[c.nullRow] = nullptr;
        leaveResults(engine, 2);
        // Leftovers of an earlier decode that timed out. A refused image must clear these too, or
        // the header would report the old results and the old end.
        engine.timedOut = 1;
        const int32_t answer = linearDecoderDecode(handle, c.rows, c.columns,
                                                   c.nullArray ? nullptr : image.rowPointers.data());
        EXPECT_EQ(answer, c.answer) << c.what;
        const DecodeResultsHeader* header = linearDecoderGetResultsHeader(handle);
        EXPECT_EQ(header->count, 0) << c.what << ": no result of an earlier decode remains";
        EXPECT_EQ(header->flag, kDecodeEnded) << c.what;
        EXPECT_EQ(linearDecoderGetResult(handle, 0), nullptr) << c.what;
        linearDecoderDestroy(&handle);
    }
}

TEST(LinearDecoderApiTest, TakesImagesOfUpTo4000PixelsASide) {
    for (const auto& [rows, columns] : {std::pair{4000, 5}, std::pair{5, 4000}}) {
        LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
        LinearDecoder& engine = *handle->engine;
        // The block index reached by dividing the full side length, the furthest one for this
        // image. The mark set there must be gone afterwards, which shows that clearing goes that
        // far for the longest side.
        const int32_t lastBlockRow = rows / kCoverageBlock;
        const int32_t lastBlockColumn = columns / kCoverageBlock;
        engine.coverage[lastBlockRow][lastBlockColumn] = 1;
        TestImage image(rows, columns);
        // A refused image is answered with 0 as well, so the size taken over and the header status
        // below are what show that this one was accepted.
        EXPECT_EQ(linearDecoderDecode(handle, rows, columns, image.rowPointers.data()), 0);
        EXPECT_EQ(engine.rows, rows);
        EXPECT_EQ(engine.columns, columns);
        EXPECT_EQ(engine.coverage[lastBlockRow][lastBlockColumn], 0);
        // The search ran and found nothing.
        EXPECT_EQ(linearDecoderGetResultsHeader(handle)->status, kHeaderSearching);
        linearDecoderDestroy(&handle);
    }
}

} // namespace
