// The Data Matrix decoder's interface: settings, handles, refused images,
// the time limit, the outcome of the candidates and the result records.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixAllocation.h"
#include "decode/matrix/datamatrix/DataMatrixResults.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace DataMatrixTest;
using DataMatrix::RecordStep;

struct ClampCase {
    const char* shows;
    DataMatrixDecoderConfig given;
    DataMatrixDecoderConfig stored;
};

bool sameConfig(const DataMatrixDecoderConfig& a, const DataMatrixDecoderConfig& b) {
    // Compares the raw bytes, so a field added to the settings is covered without a change here.
    // This holds as long as the struct has no padding, whose bytes need not agree.
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// A failed ASSERT leaves this helper and not the test that called it, so the caller goes on after
// a null header.
void expectHeader(const DataMatrixDecoderHandle* handle, int32_t count, int32_t status,
                  int32_t flag) {
    const DecodeResultsHeader* header = dataMatrixDecoderGetResultsHeader(handle);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->count, count);
    EXPECT_EQ(header->status, status);
    EXPECT_EQ(header->flag, flag);
}

// Spreads the fields into the arguments in the order of the struct, so the case tables can give
// settings as one brace list.
DataMatrixDecoderHandle* configure(DataMatrixDecoder* engine, const DataMatrixDecoderConfig& c) {
    return dataMatrixDecoderConfigure(engine, c.maxCodes, c.polarityMode, c.orientationMode,
                                      c.speedMode, c.gradingMask, c.readMode, c.timeLimitMs,
                                      c.imageFilter);
}

TEST(DataMatrixDecoderTest, ClampsTheSettings) {
    // Only the number of codes is pulled to the nearer end of its range: 0 becomes 1 and 250
    // becomes 100. Other fields out of range fall back to one fixed value whichever side they
    // miss, so polarity 0 and 4 both become 3 and orientation 0 and 4 both become 1. The time
    // limit and the filter are shown with a lower end alone: 100000 and 7 are stored as given.
    const ClampCase cases[] = {
        {"the Barcode tool's", {3, 3, 3, 4, 0x7FFF, 1, 1000, 5}, {3, 3, 3, 4, 0x7FFF, 1, 1000, 5}},
        {"below their ranges", {0, 0, 0, -1, -1, -1, -5, -2}, {1, 3, 1, 0, 0, 0, 0, 0}},
        {"above their ranges", {250, 4, 4, 5, 0x10000, 4, 100000, 7},
         {100, 3, 1, 0, 0, 0, 100000, 7}},
        {"the ends of the ranges", {100, 1, 2, 0, 0xFFFF, 3, 1, 0}, {100, 1, 2, 0, 0xFFFF, 3, 1, 0}},
    };
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(100, 100);
    for (const ClampCase& test : cases) {
        SCOPED_TRACE(test.shows);
        DataMatrixDecoderHandle* handle = configure(engine, test.given);
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(sameConfig(handle->config, test.stored));
        dataMatrixDecoderDestroyHandle(&handle);
        // Destroying takes the address of the pointer and sets it to null, so the caller keeps no
        // stale handle.
        EXPECT_EQ(handle, nullptr);
    }
    dataMatrixDecoderDestroy(&engine);
    EXPECT_EQ(engine, nullptr);
}

TEST(DataMatrixDecoderTest, TakesTheBuffersTheSettingsNeed) {
    struct Case {
        int32_t maxCodes;
        int32_t readMode;
        int32_t textBytes;
        bool quarterImage;
    };
    // The text buffer takes 3200 bytes for each code asked for, up to ten codes: 3 give 9600,
    // while 10 and 250 both give 32000. The quarter image comes with read modes 1 and 3 and not
    // with 0 and 2.
    const Case cases[] = {{1, 0, 3200, false}, {3, 1, 9600, true}, {250, 2, 32000, false},
                          {10, 3, 32000, true}};
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    for (const Case& test : cases) {
        DataMatrixDecoderHandle* handle =
            dataMatrixDecoderConfigure(engine, test.maxCodes, 3, 3, 0, 0, test.readMode, 0, 0);
        EXPECT_EQ(handle->textBufferBytes, test.textBytes);
        EXPECT_EQ(handle->quarterBuffer != nullptr, test.quarterImage);
        // A new handle must already answer with an empty result, before a first decode has run.
        expectHeader(handle, 0, kDataMatrixNothingFound, 0);
        dataMatrixDecoderDestroyHandle(&handle);
    }
    dataMatrixDecoderDestroy(&engine);
}

TEST(DataMatrixDecoderTest, RefusesAHandleWithoutAnEngineOrBeyondTheLast) {
    EXPECT_EQ(dataMatrixDecoderConfigure(nullptr, 1, 3, 3, 0, 0, 0, 0, 0), nullptr);

    DataMatrixDecoder* engine = dataMatrixDecoderCreate(16, 16);
    std::vector<DataMatrixDecoderHandle*> handles;
    // Fills the engine to its last place, so that the next configure must be refused.
    for (int32_t i = 0; i < kDataMatrixMaxHandles; ++i)
        handles.push_back(dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0, 0, 0, 0));
    EXPECT_THAT(handles, testing::Not(testing::Contains(nullptr)));
    EXPECT_EQ(dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0, 0, 0, 0), nullptr);

    // Frees a place in the middle, which the next configure must be able to take again. The entry
    // in the vector becomes null.
    dataMatrixDecoderDestroyHandle(&handles[5]);
    DataMatrixDecoderHandle* again = dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0, 0, 0, 0);
    EXPECT_NE(again, nullptr);
    // The engine frees the handles still registered on it.
    dataMatrixDecoderDestroy(&engine);
}

TEST(DataMatrixDecoderTest, AnswersANullHandleWithoutTouchingIt) {
    const uint8_t row[4] = {};
    const uint8_t* rows[1] = {row};
    // A null handle gives -1, unlike a refused image, which gives 0 and reports through the
    // header.
    EXPECT_EQ(dataMatrixDecoderDecode(nullptr, 1, 4, rows), -1);
    EXPECT_EQ(dataMatrixDecoderGetResultsHeader(nullptr), nullptr);
    EXPECT_EQ(dataMatrixDecoderGetResult(nullptr, 0), nullptr);
    DataMatrixDecoderHandle* none = nullptr;
    // Both forms are covered here: a pointer to a null handle, and no pointer at all.
    dataMatrixDecoderDestroyHandle(&none);
    dataMatrixDecoderDestroyHandle(nullptr);
    DataMatrixDecoder* noEngine = nullptr;
    dataMatrixDecoderDestroy(&noEngine);
    dataMatrixDecoderDestroy(nullptr);
}

TEST(DataMatrixDecoderTest, GivesTheFirstRecordForIndexZeroOrLessAndNothingPastTheCount) {
    Settings settings;
    settings.maxCodes = 3;
    Engine engine(settings);
    const DataMatrixDecodeResult* first = &engine.handle->results[0];
    // The count is still 0 here. Record 0 can be had all the same, which lets a caller read it
    // after a decode that found nothing.
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 0), first);
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, -5), first);
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 1), nullptr);

    // Set by hand, as a decode of two symbols would leave it. The count, not the three records
    // asked for, decides which indexes above 0 are answered.
    engine.handle->header.count = 2;
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 1), &engine.handle->results[1]);
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 2), nullptr);
}

// Counts the allocations and fails the one numbered failAt (from 1).
struct FailingAllocator {
    // The counters are static because the allocator is a plain function pointer and has no object
    // to reach them through. Two of these objects alive at once would share them.
    static int32_t& made() {
        static int32_t count = 0;
        return count;
    }
    static int32_t& failAt() {
        static int32_t at = 0;
        return at;
    }
    static void* allocate(size_t bytes) {
        // The count goes up before it is compared, so the first allocation is number 1 and a
        // failAt of 0 fails none. That is how the counting run below works.
        return ++made() == failAt() ? nullptr : std::calloc(1, bytes);
    }
    // The allocator in use is saved before it is replaced, and the destructor puts it back. The
    // replacement thus lasts as long as the object's scope, even if an ASSERT leaves the test
    // early.
    explicit FailingAllocator(int32_t at) : previous(DataMatrix::allocator) {
        made() = 0;
        failAt() = at;
        DataMatrix::allocator = allocate;
    }
    ~FailingAllocator() { DataMatrix::allocator = previous; }

    DataMatrix::Allocator previous;
};

// Leaks of what a failed create or configure took are found by the leak
// checker when the program ends.
TEST(DataMatrixDecoderTest, FailsACreateOrConfigureWhoseAllocationFailsAndFreesWhatItTook) {
    // Counted in a first run and not written down, so that the loop below fails each allocation in
    // turn even when their number changes.
    int32_t createAllocations = 0;
    {
        FailingAllocator counting(0);
        DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
        createAllocations = FailingAllocator::made();
        // Read mode 3 makes configure take the quarter image too, so the four allocations include
        // that optional buffer.
        DataMatrixDecoderHandle* handle = dataMatrixDecoderConfigure(engine, 2, 3, 3, 0, 0, 3, 0, 0);
        EXPECT_EQ(FailingAllocator::made() - createAllocations, 4);
        dataMatrixDecoderDestroyHandle(&handle);
        dataMatrixDecoderDestroy(&engine);
    }
    // Guards the loop below: if create went round the replaced allocator, the count would be 0 and
    // the loop would test nothing.
    EXPECT_GE(createAllocations, 7);
    for (int32_t at = 1; at <= createAllocations; ++at) {
        // Made anew in each round, which starts the count at 0 again and moves the failure on by
        // one.
        FailingAllocator failing(at);
        EXPECT_EQ(dataMatrixDecoderCreate(752, 752), nullptr) << "allocation " << at;
    }
    // Created after the failing allocator has gone out of scope, so this engine is whole and just
    // the configure calls below fail.
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    for (int32_t at = 1; at <= 4; ++at) {
        FailingAllocator failing(at);
        EXPECT_EQ(dataMatrixDecoderConfigure(engine, 2, 3, 3, 0, 0, 3, 0, 0), nullptr)
            << "allocation " << at;
        // A handle whose allocation failed must not stay registered, because the engine frees what
        // is registered on it when it is destroyed.
        EXPECT_EQ(engine->handleCount, 0);
    }
    dataMatrixDecoderDestroy(&engine);
}

// One way of spoiling a call that would otherwise be taken. The cases change one thing at a time
// from an image the engine accepts.
struct RefusalCase {
    const char* shows;
    int32_t rows;
    int32_t columns;
    bool nullTable;
    int32_t nullRow; // -1 none
};

TEST(DataMatrixDecoderTest, RefusesAnImageItCannotTakeAndSaysSo) {
    const RefusalCase cases[] = {
        {"one row more than the engine takes", 753, 752, false, -1},
        {"one column more", 480, 753, false, -1},
        {"no rows", 0, 752, false, -1},
        {"negative columns", 480, -1, false, -1},
        {"no row table", 480, 752, true, -1},
        {"a null row", 480, 752, false, 17},
    };
    // One row and one column larger than the engine takes, so the oversized cases still point at
    // real pixels and the size alone gives the reason to refuse.
    GreyImage image(753, 753, 200);
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    DataMatrixDecoderHandle* handle = dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0, 0, 0, 0);
    for (const RefusalCase& test : cases) {
        SCOPED_TRACE(test.shows);
        // A copy for each case, so the null row of one case does not reach the next.
        std::vector<const uint8_t*> rows = image.rowPointers;
        if (test.nullRow >= 0)
            rows[static_cast<size_t>(test.nullRow)] = nullptr;
        // As an earlier decode that read a symbol and ran out of time left it.
        handle->header = {1, kDataMatrixDecoded, 1};
        // A refusal returns 0, the number of symbols, and must clear what the header held before.
        // Otherwise the caller would take the earlier symbol for one in this image.
        EXPECT_EQ(dataMatrixDecoderDecode(handle, test.rows, test.columns,
                                          test.nullTable ? nullptr : rows.data()),
                  0);
        expectHeader(handle, 0, kDataMatrixNothingFound, 0);
    }
    dataMatrixDecoderDestroyHandle(&handle);
    dataMatrixDecoderDestroy(&engine);
}

TEST(DataMatrixDecoderTest, WorksOnACopyOfTheToolsFrame) {
    // The Barcode tool's engine is made for 752 x 752 and reads 480 x 752.
    GreyImage image(480, 752, 0);
    // A slanted pattern that wraps at 256 gives neighbouring pixels different values, so a write
    // into the frame is likely to change something.
    for (int32_t r = 0; r < image.rows; ++r) {
        for (int32_t c = 0; c < image.columns; ++c)
            image.at(r, c) = static_cast<uint8_t>(r * 7 + c * 3);
    }
    // Taken before the decode, as the reference for the comparison at the end.
    const std::vector<uint8_t> before = image.pixels;
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    DataMatrixDecoderHandle* handle = dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0x7FFF, 3, 1000, 0);
    EXPECT_EQ(dataMatrixDecoderDecode(handle, image.rows, image.columns, image.rowPointers.data()),
              0);
    // The frame was taken: its tiles of 25 pixels were laid over it. The
    // working copy is rewritten by every step; the frame stays as it was.
    EXPECT_EQ(engine->tileGrid.size, 25);
    // Whole tiles are counted: 480 / 25 gives 19 with 5 rows over, and 752 / 25 gives 30 with 2
    // columns over.
    EXPECT_EQ(engine->tileGrid.rows, 19);
    EXPECT_EQ(engine->tileGrid.columns, 30);
    EXPECT_EQ(image.pixels, before);
    expectHeader(handle, 0, kDataMatrixNothingFound, 0);
    dataMatrixDecoderDestroyHandle(&handle);
    dataMatrixDecoderDestroy(&engine);
}

TEST(DataMatrixDecoderTest, EachDecodeUsesTheBuffersOfItsHandle) {
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(64, 64);
    // Two handles on one engine with buffers of different size. Each decode must point the engine
    // at those of the handle it is given, or the second would write by the limits of the first.
    DataMatrixDecoderHandle* small = dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0, 0, 0, 0);
    DataMatrixDecoderHandle* large = dataMatrixDecoderConfigure(engine, 10, 3, 3, 0, 0, 0, 0, 0);
    GreyImage image(64, 64, 255);
    dataMatrixDecoderDecode(small, 64, 64, image.rowPointers.data());
    // One code at 3200 bytes. After the second decode it must be ten times that, along with the
    // other handle's buffer.
    EXPECT_EQ(engine->textBufferBytes, 3200);
    EXPECT_EQ(engine->results, small->results);
    EXPECT_EQ(engine->config.maxCodes, 1);
    dataMatrixDecoderDecode(large, 64, 64, image.rowPointers.data());
    EXPECT_EQ(engine->textBufferBytes, 32000);
    EXPECT_EQ(engine->textBuffer, large->textBuffer);
    dataMatrixDecoderDestroyHandle(&small);
    dataMatrixDecoderDestroyHandle(&large);
    dataMatrixDecoderDestroy(&engine);
}

TEST(DataMatrixDecoderTest, TimeLimitRunsOnTheClockInMilliseconds) {
    DataMatrix::DecodeTimer timer{};
    timer.clock = FakeClock::read;
    FakeClock::now() = 5000;
    // A limit of 0 means the default. The times below show it to be 2000 ms: at 6999 the decode
    // has run for 1999 and goes on, at 7000 it ends, so reaching the limit counts as running out.
    timer.start(0);
    EXPECT_EQ(timer.limitMs, kDataMatrixDefaultTimeLimitMs);
    FakeClock::now() = 6999;
    EXPECT_FALSE(timer.checkpoint());
    FakeClock::now() = 7000;
    EXPECT_TRUE(timer.checkpoint());
    // The clock is turned back to the start, yet the timer stays expired. Once a step has seen the
    // time-out, later steps must see it too.
    FakeClock::now() = 5000;
    EXPECT_TRUE(timer.checkpoint());
    // One unit of work is far from the 4096 that make it read the clock, so this answer comes from
    // the expiry already noted.
    EXPECT_TRUE(timer.workCheckpoint(1, 4096));

    // Starting again clears the expiry and measures from the clock's present 5000, so the limit of
    // 30 is reached at 5030.
    timer.start(30);
    EXPECT_EQ(timer.limitMs, 30);
    FakeClock::now() = 5029;
    EXPECT_FALSE(timer.checkpoint());
    FakeClock::now() = 5030;
    EXPECT_TRUE(timer.checkpoint());
}

TEST(DataMatrixDecoderTest, WorkCheckpointsReadTheClockOnceInAWhile) {
    struct CountingClock {
        static int32_t& reads() {
            static int32_t count = 0;
            return count;
        }
        // Counts the read and gives 0 each time, so time stands still and the timer cannot expire
        // during the count.
        static int64_t read() { return ++reads(), 0; }
    };
    DataMatrix::DecodeTimer timer{};
    timer.clock = CountingClock::read;
    timer.start(1000);
    // Reset after the start, which may read the clock itself, so that just the reads of the
    // checkpoints are counted.
    CountingClock::reads() = 0;
    // 752 pixels of a row against 4096: one read every sixth row.
    for (int32_t row = 0; row < 60; ++row)
        EXPECT_FALSE(timer.workCheckpoint(752, 4096));
    // 45120 / 4096 gives 11 reads, the last one on row 60. The work beyond 4096 must be carried
    // over for this: starting from 0 after each read would take six full rows each time and give
    // 10.
    EXPECT_EQ(CountingClock::reads(), 60 * 752 / 4096);
    // A plain checkpoint reads it and starts the work afresh.
    EXPECT_FALSE(timer.checkpoint());
    // The rows above leave 45120 - 11 x 4096 = 64 units over, which the plain checkpoint has to
    // clear.
    EXPECT_EQ(timer.work, 0);
}

TEST(DataMatrixDecoderTest, ATimeOutWhileCopyingEndsTheDecodeWithTheFlag) {
    struct SteppingClock {
        // Each read moves the clock on by 10 ms, so with the limit of 5 the first check after the
        // start finds the time used up, whatever the clock showed before.
        static int64_t read() { return FakeClock::now() += 10; }
    };
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(480, 752);
    DataMatrixDecoderHandle* handle = dataMatrixDecoderConfigure(engine, 1, 3, 3, 0, 0, 0, 5, 0);
    // Replaced after configure and before the decode, which starts the timer on whatever clock is
    // set.
    engine->timer.clock = SteppingClock::read;
    GreyImage image(480, 752, 255);
    EXPECT_EQ(dataMatrixDecoderDecode(handle, 480, 752, image.rowPointers.data()), 0);
    // A time-out is told apart from an empty image by the flag alone: the count and the status are
    // the same for both.
    expectHeader(handle, 0, kDataMatrixNothingFound, 1);
    dataMatrixDecoderDestroyHandle(&handle);
    dataMatrixDecoderDestroy(&engine);
}

// A candidate as the grid fitting may leave it.
struct CandidateStep {
    int32_t outcome;
    bool grid;
    float fitError;
    int32_t rows; // tells the candidates apart
};

struct OutcomeCase {
    const char* shows;
    std::vector<CandidateStep> steps;
    int32_t status;
    int32_t count;
    int32_t rows; // of record 0
};

// Puts a candidate into the engine as a search step would and records its outcome. Rows and
// columns get the same number, which later shows whose record was kept.
void offer(Engine& engine, const CandidateStep& step) {
    DataMatrix::Candidate& candidate = engine->candidate;
    candidate.stage = step.grid ? DataMatrix::kStageGrid : DataMatrix::kStageThreeCorners;
    candidate.fitError = step.fitError;
    candidate.rows = step.rows;
    candidate.columns = step.rows;
    DataMatrix::recordOutcome(*engine, step.outcome);
}

TEST(DataMatrixDecoderTest, ReportsTheBestFailureWhenNothingIsDecoded) {
    // The smaller fit error wins in either order, and the status follows the winner: outcome 2
    // gives no grid, 3 no ECC 200 size and 5 not corrected. The unmeasured fit is 9999, so it
    // loses to a measured one. In the last case 10 beats 20 but has no grid, so the record of the
    // earlier candidate is given up and the count is 0.
    const OutcomeCase cases[] = {
        {"no candidate", {}, kDataMatrixNothingFound, 0, -1},
        {"located, no grid", {{2, false, 9999, 0}}, kDataMatrixNoGrid, 0, -1},
        {"a grid of no ECC 200 size", {{3, true, 20, 10}}, kDataMatrixNotAnEcc200Grid, 1, 10},
        {"the better fit wins", {{3, true, 20, 10}, {5, true, 30, 12}}, kDataMatrixNotAnEcc200Grid,
         1, 10},
        {"the better fit wins when it comes later", {{5, true, 30, 12}, {3, true, 20, 10}},
         kDataMatrixNotAnEcc200Grid, 1, 10},
        {"an unmeasured fit does not replace a grid", {{3, true, 20, 10}, {2, false, 9999, 0}},
         kDataMatrixNotAnEcc200Grid, 1, 10},
        {"a grid after a candidate without one", {{2, false, 9999, 0}, {5, true, 40, 14}},
         kDataMatrixNotCorrected, 1, 14},
        {"a better fit without a grid leaves none to report", {{3, true, 20, 10}, {2, false, 10, 0}},
         kDataMatrixNoGrid, 0, -1},
    };
    for (const OutcomeCase& test : cases) {
        SCOPED_TRACE(test.shows);
        // A new engine for each case, since the best failure so far is kept in the engine.
        Engine engine;
        for (const CandidateStep& step : test.steps)
            offer(engine, step);
        EXPECT_EQ(DataMatrix::finishSearch(*engine), test.count);
        EXPECT_EQ(engine->decodeStatus, test.status);
        const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(engine.handle, 0);
        // With no grid to report the rows are set to -1, which differs from the 0 of a record that
        // no search has finished with.
        EXPECT_EQ(record->rows, test.rows);
        EXPECT_LT(record->decodeValue, 0);
        EXPECT_EQ(record->text, nullptr);
    }
}

TEST(DataMatrixDecoderTest, KeepsTheModulesOfAFailureThatReachedCorrection) {
    Engine engine;
    // A value other than the 128 below, so it is plain whether the modules were copied.
    std::memset(engine->moduleGrey, 17, sizeof(engine->moduleGrey));
    offer(engine, {3, true, 30, 10});
    // Outcome 3 comes before correction, so the kept modules are an even 128 and not the engine's
    // grey values.
    EXPECT_EQ(engine->best.moduleGrey[0], 128);
    // The fit of 20 beats the 30 before it, so this failure takes over and brings its modules
    // along.
    offer(engine, {5, true, 20, 10});
    EXPECT_EQ(engine->best.moduleGrey[0], 17);
}

TEST(DataMatrixDecoderTest, AFailureOfTheStandardPathGivesWayToADotPeenedRead) {
    Settings settings;
    settings.readMode = 3;
    Engine engine(settings);
    offer(engine, {5, true, 20, 10});
    // The first finish stands for the end of the standard path, with a failure in record 0 that
    // the second path may overwrite.
    EXPECT_EQ(DataMatrix::finishSearch(*engine), 1);
    EXPECT_EQ(engine->decodeStatus, kDataMatrixNotCorrected);

    engine->dotPeenedRun = true;
    engine->symbol->text = {};
    // Six bytes are the five characters and the terminator, while the length set below leaves the
    // terminator out.
    std::memcpy(engine->symbol->text.bytes, "]d1AB", 6);
    engine->symbol->text.length = 5;
    // Twelve rows against the ten of the failure, so the rows checked at the end show which of the
    // two the record holds.
    offer(engine, {0, true, 5, 12});
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 0), RecordStep::SearchEnds);
    EXPECT_EQ(DataMatrix::finishSearch(*engine), 1);
    EXPECT_EQ(engine->decodeStatus, kDataMatrixDecoded);
    const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(engine.handle, 0);
    EXPECT_EQ(engine.reportedText(), "AB");
    EXPECT_EQ(record->dotPeened, 1);
    EXPECT_EQ(record->rows, 12);
    EXPECT_EQ(record->decodeValue, 0);
}

void setText(Engine& engine, const std::string& text) {
    DataMatrix::DecodedText& decoded = engine->symbol->text;
    // Clearing first also supplies the terminator, since the copy below brings none. The text must
    // therefore leave at least one byte of the room free.
    decoded = {};
    std::memcpy(decoded.bytes, text.data(), text.size());
    decoded.length = static_cast<int32_t>(text.size());
}

TEST(DataMatrixDecoderTest, DropsOnlyTheIdentifierOfPlainData) {
    struct Case {
        const char* decoded;
        const char* reported;
    };
    // The last case is an identifier with no data after it: dropping it must leave an empty text
    // and not a null one.
    const Case cases[] = {{"]d1ABC", "ABC"}, {"]d2AB", "]d2AB"}, {"]d3X", "]d3X"}, {"]d1", ""}};
    for (const Case& test : cases) {
        Engine engine;
        engine->candidate.stage = DataMatrix::kStageGrid;
        setText(engine, test.decoded);
        ASSERT_TRUE(DataMatrix::fillResult(*engine, 0, 0, 0));
        const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(engine.handle, 0);
        EXPECT_EQ(engine.reportedText(), test.reported);
        // The length counts what is reported, so ABC gives 3 and not the 6 that were decoded.
        EXPECT_EQ(record->textLength, static_cast<int16_t>(std::strlen(test.reported)));
        EXPECT_EQ(record->text[record->textLength], 0);
    }
}

TEST(DataMatrixDecoderTest, PacksTheTextsOfSeveralSymbols) {
    Settings settings;
    settings.maxCodes = 3;
    Engine engine(settings);
    engine->candidate.stage = DataMatrix::kStageGrid;
    setText(engine, "]d1AB");
    // Two of the three places are still free, so the search goes on. The third symbol fills the
    // last one and ends it.
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 0), RecordStep::Continue);
    setText(engine, "]d2CD");
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 1), RecordStep::Continue);
    setText(engine, "]d1E");
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 2), RecordStep::SearchEnds);
    EXPECT_EQ(engine->resultsRecorded, 3);
    // Set by hand because no decode has run here, and records past the count are not given out.
    engine.handle->header.count = 3;
    // Each text takes its whole length, identifier and terminator included.
    const char* buffer = engine.handle->textBuffer;
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 0)->text, buffer);
    // The first text takes 5 + 1 bytes though just AB is reported, so the next starts at 6 and the
    // third at 12. A reported text starts at the beginning of its place: E stands at 12, not at 15
    // behind its dropped identifier.
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 1)->text, buffer + 6);
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 2)->text, buffer + 12);
    EXPECT_EQ(engine.reportedText(1), "]d2CD");
    EXPECT_EQ(engine.reportedText(2), "E");
    EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 2)->decodeValue, 2);
    // 6 + 6 + 5 bytes, the room for the two dropped identifiers included.
    EXPECT_EQ(engine->textBytesUsed, 17);
}

TEST(DataMatrixDecoderTest, EndsTheSearchWhenATextDoesNotFit) {
    Settings settings;
    settings.maxCodes = 2;
    Engine engine(settings);
    engine->candidate.stage = DataMatrix::kStageGrid;
    // Leaves 5 bytes. The first text needs 5 + 1 and is turned away, the second needs 4 + 1 and
    // fits to the last byte.
    engine->textBytesUsed = engine->textBufferBytes - 5;
    setText(engine, "]d1AB");
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 0), RecordStep::SearchEnds);
    EXPECT_EQ(engine->resultsRecorded, 0);
    setText(engine, "]d1A");
    // This works just because the refused text took no room and no record. The search may go on,
    // as one of the two places is free.
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 0), RecordStep::Continue);
    EXPECT_EQ(engine->resultsRecorded, 1);
}

TEST(DataMatrixDecoderTest, ATimeOutWhileFillingLeavesTheRecordUncounted) {
    Settings settings;
    settings.maxCodes = 2;
    Engine engine(settings);
    engine->candidate.stage = DataMatrix::kStageGrid;
    setText(engine, "]d1AB");
    // Expired by hand, since an expired timer answers so at its next check without reading the
    // clock again.
    engine->timer.expired = true;
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, 0), RecordStep::TimedOut);
    EXPECT_EQ(engine->resultsRecorded, 0);
    // The room must stay free as well, or the text area would hold bytes that no counted record
    // points to.
    EXPECT_EQ(engine->textBytesUsed, 0);
}

TEST(DataMatrixDecoderTest, FreshRecordsHoldNoMeasures) {
    Engine engine;
    const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(engine.handle, 0);
    EXPECT_EQ(record->decodeValue, -1);
    EXPECT_EQ(record->rows, 0);
    EXPECT_EQ(record->text, nullptr);
    EXPECT_EQ(record->corners[3].column, 0.0f);
    const DataMatrixQuality& q = record->quality;
    // The value for not measured is -1, because 0 is a grade that a symbol can really get.
    // Gathered into a vector, all fifteen are checked at once and a failure prints them together.
    EXPECT_THAT((std::vector<float>{q.symbolContrast, q.axialNonuniformity, q.gridNonuniformity,
                                    q.fixedPatternAverage, q.unusedErrorCorrection,
                                    q.printGrowthVertical, q.printGrowthHorizontal,
                                    q.symbolContrastGrade, q.axialNonuniformityGrade,
                                    q.gridNonuniformityGrade, q.fixedPatternDamageGrade,
                                    q.unusedErrorCorrectionGrade, q.modulationGrade,
                                    q.decodeGrade, q.overallGrade}),
                testing::Each(-1.0f));
}

// The filter's sharpening level comes last with a default of 0, so the cases that do not need it
// can leave it out.
struct CornerCase {
    const char* shows;
    int32_t speedMode;
    int32_t imageFilter;
    bool dotPeened;
    float row; // the working row 10.5 and column 20.25 become these
    float column;
    int32_t sharpeningLevel = 0; // the adaptive filter's
};

TEST(DataMatrixDecoderTest, ReportsCornersInThePixelsOfTheImageAsPassed) {
    // The steps are undone from the last to the first. Filter 3 ran on the halved image, so its
    // two pixels are added before doubling: (10.5 + 2) x 2 = 25. Filter 5 ran before the halving,
    // so its one pixel comes after: 10.5 x 2 + 1 = 22. In the dot-peened case 5 / 2 is a whole
    // division giving 2: (10.5 + 2) x 2 + 1 = 26.
    const CornerCase cases[] = {
        {"as worked", 0, 0, false, 10.5f, 20.25f},
        {"half resolution", 1, 0, false, 21.0f, 40.5f},
        {"filter 3 moved the image two pixels", 0, 3, false, 12.5f, 22.25f},
        {"filter 5 moved it one", 0, 5, false, 11.5f, 21.25f},
        {"filters above 5 move nothing", 0, 7, false, 10.5f, 20.25f},
        {"filter 4 without sharpening moves nothing", 0, 4, false, 10.5f, 20.25f},
        {"half resolution after filter 3", 1, 3, false, 25.0f, 44.5f},
        // The maximum filter ran before the halving, at full resolution.
        {"half resolution after filter 5", 1, 5, false, 22.0f, 41.5f},
        {"filter 4 sharpened with its 3 x 3 kernel", 0, 4, false, 11.5f, 21.25f, 1},
        {"filter 4 sharpened with its 5 x 5 kernel", 1, 4, false, 25.0f, 44.5f, 2},
        // Pitch 9, allowance 4: (v + 5 / 2) x 2 + 1.
        {"the dot-peened edge image", 0, 0, true, 26.0f, 45.5f},
    };
    for (const CornerCase& test : cases) {
        SCOPED_TRACE(test.shows);
        Settings settings;
        settings.speedMode = test.speedMode;
        settings.imageFilter = test.imageFilter;
        Engine engine(settings);
        DataMatrix::Candidate& candidate = engine->candidate;
        candidate.stage = DataMatrix::kStageGrid;
        // All four corners get the same point, so one expected pair serves for each of them.
        for (DataMatrix::Point& corner : candidate.result)
            corner = {10.5f, 20.25f};
        engine->dotPeenedRun = test.dotPeened;
        engine->sharpeningLevel = test.sharpeningLevel;
        // Set in all cases, though just the dot-peened one may use them. The other cases would be
        // off if the pitch were applied without that flag.
        engine->dotPitch = 9;
        engine->dotSizeAllowance = 4;
        ASSERT_TRUE(DataMatrix::fillResult(*engine, 0, -1, 0));
        const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(engine.handle, 0);
        for (const DataMatrixCorner& corner : record->corners) {
            EXPECT_FLOAT_EQ(corner.row, test.row);
            EXPECT_FLOAT_EQ(corner.column, test.column);
        }
        EXPECT_EQ(record->dotPeened, test.dotPeened ? 1 : 0);
    }
}

TEST(DataMatrixDecoderTest, EachEngineKeepsItsOwnCorrectionStorage) {
    const SymbolFixture& first = findFixture("ascii_52x52");
    const SymbolFixture& second = findFixture("ascii_40x40");
    Engine one;
    Engine two;
    // Both engines hold a grid before either is decoded, so storage shared between them would be
    // overwritten by the second decode.
    one.fitGrid(first.modules);
    two.fitGrid(second.modules);
    ASSERT_EQ(DataMatrix::decodeGrid(*one), 0);
    // A copy and not a pointer, since it has to outlast whatever the second decode writes.
    const std::vector<uint8_t> corrected(one->symbol->codewords,
                                         one->symbol->codewords + one->symbol->codewordCount);
    ASSERT_EQ(DataMatrix::decodeGrid(*two), 0);
    EXPECT_EQ(std::vector<uint8_t>(one->symbol->codewords,
                                   one->symbol->codewords + one->symbol->codewordCount),
              corrected);
    // Recorded after the other engine has decoded, so the text too must still be that of the first
    // symbol.
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*one, 0), RecordStep::SearchEnds);
    EXPECT_EQ(one.reportedText(), first.text);
}

} // namespace
