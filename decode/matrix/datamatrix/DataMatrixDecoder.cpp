/*
 * Implements the decoder's public calls: creating an engine, attaching configured handles to it,
 * decoding an image and reading the results. The engine owns the image-sized working buffers,
 * while a handle owns its configuration, results and text. A decode lends the handle's buffers to
 * the engine, resets the search state, copies the image, runs the searches the read mode asks for
 * and publishes the outcome in the handle's header. Since handles share one engine's state, their
 * decodes must run one after another.
 */
#include "decode/matrix/datamatrix/DataMatrixDecoder.h"

#include "decode/matrix/datamatrix/DataMatrixAllocation.h"
#include "decode/matrix/datamatrix/DataMatrixEngine.h"
#include "decode/matrix/datamatrix/DataMatrixResults.h"
#include "decode/matrix/datamatrix/DataMatrixPreparation.h"
#include "decode/matrix/datamatrix/DataMatrixSearch.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

using namespace DataMatrix;

// The engine and handle records come zeroed from the allocator.
static_assert(std::is_trivial<DataMatrixDecoder>::value, "engine record");
static_assert(std::is_trivial<DataMatrixDecoderHandle>::value, "handle record");

namespace {

constexpr int32_t kBothPolarities = 3;
constexpr int32_t kLightModulesOnly = 2;
constexpr int32_t kNormalReading = 1;
constexpr int32_t kBothReadings = 3;
constexpr int32_t kMaxSpeedMode = 4;
constexpr int32_t kMaxGradingMask = 0xFFFF;
constexpr int32_t kMaxReadMode = 3;
constexpr int32_t kReadDotPeened = 1;
constexpr int32_t kReadBoth = 3;
constexpr int32_t kRowsCopiedPerCheckpoint = 32;
// The candidate map works on thirds of the image, in rows and columns of
// whole groups of eight cells.
constexpr int32_t kMapMargin = 16;

bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// No value is refused. The code count is clamped to its nearest limit and negative times and
// filters become 0, but a mode outside its range falls back to its default: speed mode 9 becomes
// 0, not 4.
DataMatrixDecoderConfig clampConfig(int32_t maxCodes, int32_t polarityMode,
                                    int32_t orientationMode, int32_t speedMode,
                                    int32_t gradingMask, int32_t readMode, int32_t timeLimitMs,
                                    int32_t imageFilter) {
    DataMatrixDecoderConfig config{};
    config.maxCodes = std::clamp(maxCodes, 1, kDataMatrixMaxCodes);
    config.polarityMode = inRange(polarityMode, 1, kBothPolarities) ? polarityMode : kBothPolarities;
    config.orientationMode =
        inRange(orientationMode, 1, kBothReadings) ? orientationMode : kNormalReading;
    config.speedMode = inRange(speedMode, 0, kMaxSpeedMode) ? speedMode : 0;
    config.gradingMask = inRange(gradingMask, 0, kMaxGradingMask) ? gradingMask : 0;
    config.readMode = inRange(readMode, 0, kMaxReadMode) ? readMode : 0;
    config.timeLimitMs = std::max(timeLimitMs, 0);
    config.imageFilter = std::max(imageFilter, 0);
    return config;
}

bool readsDotPeened(const DataMatrixDecoderConfig& config) {
    return config.readMode == kReadDotPeened || config.readMode == kReadBoth;
}

// Modes 0 and 2 read standard symbols only, 1 dot-peened only and 3 both.
bool readsStandard(const DataMatrixDecoderConfig& config) {
    return config.readMode != kReadDotPeened;
}

// Adding 16 before rounding down to a multiple of 8 leaves the side 9 to 16 cells longer than a
// third of the limit: 640 gives 213, then 229, then 224.
int32_t mapSide(int32_t limit) {
    return (limit / 3 + kMapMargin) / 8 * 8;
}

// Also runs after a partly failed allocation, when some of these pointers are null.
void releaseEngineBuffers(DataMatrixDecoder* engine) {
    release(engine->symbol);
    release(engine->rowPointers);
    release(engine->workingCopy);
    release(engine->retryCopy);
    release(engine->map);
    release(engine->mapRows);
}

bool allocateEngineBuffers(DataMatrixDecoder* engine) {
    // Widened before the multiplication, so the product is formed in size_t and not in 32 bits.
    const size_t imageBytes = static_cast<size_t>(engine->rowLimit) * engine->columnLimit;
    engine->mapRowCount = mapSide(engine->rowLimit);
    engine->mapColumnCount = mapSide(engine->columnLimit);
    engine->rowPointers = allocateArray<uint8_t*>(engine->rowLimit);
    // Every image buffer is written before it is read.
    engine->workingCopy = allocateScratchArray<uint8_t>(imageBytes);
    engine->retryCopy = allocateScratchArray<uint8_t>(imageBytes);
    engine->map = allocateArray<uint8_t>(static_cast<size_t>(engine->mapRowCount) *
                                         engine->mapColumnCount);
    engine->mapRows = allocateArray<uint8_t*>(engine->mapRowCount);
    engine->symbol = allocateArray<SymbolContext>(1);
    // Tested once after all the requests; on failure the caller releases those that succeeded.
    if (engine->rowPointers == nullptr || engine->workingCopy == nullptr ||
        engine->retryCopy == nullptr || engine->map == nullptr || engine->mapRows == nullptr ||
        engine->symbol == nullptr)
        return false;
    for (int32_t row = 0; row < engine->mapRowCount; ++row)
        engine->mapRows[row] = engine->map + static_cast<size_t>(row) * engine->mapColumnCount;
    return true;
}

void releaseHandle(DataMatrixDecoderHandle* handle) {
    release(handle->results);
    release(handle->textBuffer);
    release(handle->quarterBuffer);
    release(handle);
}

// On failure the buffers already obtained stay in the handle, and the caller frees them with
// releaseHandle.
bool allocateHandleBuffers(DataMatrixDecoderHandle* handle, const DataMatrixDecoder& engine) {
    const DataMatrixDecoderConfig& config = handle->config;
    handle->results = allocateArray<DataMatrixDecodeResult>(config.maxCodes);
    // The text area stops growing at kMaxTextBuffers texts, however many codes are asked for.
    handle->textBufferBytes = std::min(config.maxCodes, kMaxTextBuffers) * kTextBytes;
    handle->textBuffer = allocateArray<char>(handle->textBufferBytes);
    if (readsDotPeened(config)) {
        // Sized from the engine's limits rather than from an image, so it serves whatever image
        // acceptsImage lets through.
        const size_t quarterBytes = static_cast<size_t>(engine.rowLimit) * engine.columnLimit / 4;
        handle->quarterBuffer = allocateScratchArray<uint8_t>(quarterBytes);
        if (handle->quarterBuffer == nullptr)
            return false;
    }
    if (handle->results == nullptr || handle->textBuffer == nullptr)
        return false;
    std::fill(handle->results, handle->results + config.maxCodes, freshResult());
    return true;
}

// Closes the gap so that the first handleCount entries stay contiguous, as adding and destroying
// handles rely on: removing B from A, B, C leaves A, C. An unknown handle changes nothing.
void unregisterHandle(DataMatrixDecoder& engine, const DataMatrixDecoderHandle* handle) {
    DataMatrixDecoderHandle** end = engine.handles + engine.handleCount;
    DataMatrixDecoderHandle** found = std::find(engine.handles, end, handle);
    if (found == end)
        return;
    std::copy(found + 1, end, found);
    --engine.handleCount;
}

bool acceptsImage(const DataMatrixDecoder& engine, int32_t rows, int32_t columns,
                  const uint8_t* const* rowPointers) {
    // The limits sized the buffers, so a larger image would write past them. The row count is
    // checked before the row pointers are scanned.
    if (rows < 1 || columns < 1 || rows > engine.rowLimit || columns > engine.columnLimit ||
        rowPointers == nullptr)
        return false;
    // A single null row refuses the whole image, since copyImage reads each row.
    return std::find(rowPointers, rowPointers + rows, nullptr) == rowPointers + rows;
}

// The caller's image is copied once; every later step works on the copy.
bool copyImage(DataMatrixDecoder& engine, int32_t rows, int32_t columns,
               const uint8_t* const* rowPointers) {
    engine.rows = rows;
    engine.columns = columns;
    // Only borrowed: the caller's row array must stay valid while the decode runs.
    engine.callerRows = rowPointers;
    engine.callerRowCount = rows;
    for (int32_t row = 0; row < rows; ++row) {
        // The clock is consulted at rows 0, 32, 64 and so on, so a time limit can also stop the
        // copy.
        if (row % kRowsCopiedPerCheckpoint == 0 && engine.timer.checkpoint())
            return false;
        // Rows lie columnLimit bytes apart whatever the image width, so bytes beyond the image's
        // columns are not written here.
        uint8_t* copy = engine.workingCopy + static_cast<size_t>(row) * engine.columnLimit;
        std::memcpy(copy, rowPointers[row], static_cast<size_t>(columns));
        engine.rowPointers[row] = copy;
    }
    return true;
}

// The reset comes first because it starts the timer that the copy checks. The && chain keeps a
// refused image from being copied and an incomplete copy from being prepared.
bool prepareImage(DataMatrixDecoder& engine, int32_t rows, int32_t columns,
                  const uint8_t* const* rowPointers) {
    resetDecodeState(engine);
    return acceptsImage(engine, rows, columns, rowPointers) &&
           copyImage(engine, rows, columns, rowPointers) && prepareWorkingImage(engine);
}

// The header always tells the outcome of this decode, also when it ends
// early: never the status of an earlier one.
void publishOutcome(DataMatrixDecoderHandle& handle, const DataMatrixDecoder& engine) {
    handle.header.status = engine.decodeStatus;
    handle.header.flag = engine.timer.expired ? 1 : 0;
}

int32_t runStandardPath(DataMatrixDecoderHandle& handle, DataMatrixDecoder& engine) {
    if (!prepareStandardSearch(engine))
        return 0;
    const int32_t found = runCandidateSearch(engine);
    // With nothing found the header keeps the count of 0 that beginDecode stored.
    if (found > 0)
        handle.header.count = found;
    return found;
}

// Dot-peened symbols are read as light dots in an edge image.
int32_t runDotPeenedPath(DataMatrixDecoderHandle& handle, DataMatrixDecoder& engine) {
    if (engine.timer.checkpoint())
        return 0;
    engine.dotPeenedRun = true;
    if (!prepareDotPeenedSearch(engine))
        return 0;
    const int32_t polarityMode = engine.config.polarityMode;
    // The polarity is overridden for this search only and then restored, so the engine's
    // configuration leaves as it came.
    engine.config.polarityMode = kLightModulesOnly;
    const int32_t found = runCandidateSearch(engine);
    engine.config.polarityMode = polarityMode;
    // Unlike the standard path, a count of 0 is stored too and replaces what that path left; a
    // negative result is not stored.
    if (found >= 0)
        handle.header.count = found;
    return found;
}

// The standard path, then, while nothing is decoded and time is left, the
// dot-peened path. Returns the result count of the last search run.
int32_t runSearches(DataMatrixDecoderHandle& handle, DataMatrixDecoder& engine) {
    int32_t found = 0;
    if (readsStandard(engine.config)) {
        found = runStandardPath(handle, engine);
        // The status decides here, not the count: results without a decoded symbol still let the
        // dot-peened path run.
        if (engine.timer.expired || engine.decodeStatus == kDataMatrixDecoded)
            return found;
    }
    if (readsDotPeened(engine.config) && engine.quarterBuffer != nullptr)
        found = runDotPeenedPath(handle, engine);
    return found;
}

} // namespace

namespace DataMatrix {

// Lends the handle's buffers to the engine and clears the outcome of the previous decode. It must
// run before prepareImage, which takes the time limit from the configuration copied here and may
// fail before any search sets a status.
void beginDecode(DataMatrixDecoderHandle& handle) {
    DataMatrixDecoder& engine = *handle.engine;
    handle.header.count = 0;
    handle.sharpeningLevel = 0;
    engine.config = handle.config;
    engine.results = handle.results;
    engine.textBuffer = handle.textBuffer;
    engine.textBufferBytes = handle.textBufferBytes;
    engine.quarterBuffer = handle.quarterBuffer;
    engine.decodeStatus = kDataMatrixNothingFound;
    // Slot 0 can be read even when the count is 0, so it must not keep an earlier symbol.
    engine.results[0] = freshResult();
}

// Clears what one decode leaves in the engine for the next, perhaps through another handle. The
// timer starts here, so the time limit covers copying and preparation as well as the searches. The
// configuration and buffers from beginDecode are left alone.
void resetDecodeState(DataMatrixDecoder& engine) {
    engine.timer.start(engine.config.timeLimitMs);
    engine.best.status = kDataMatrixNothingFound;
    engine.best.fitError = kUnmeasuredFit;
    engine.best.hasGrid = false;
    engine.best.candidate.stage = kStageNone;
    engine.candidate.stage = kStageNone;
    engine.candidate.rows = -1;
    engine.candidate.columns = -1;
    engine.candidate.mirrored = false;
    engine.candidate.fitError = kUnmeasuredFit;
    engine.polarity = kUndecidedPolarity;
    engine.polarityComplement = kUndecidedPolarity;
    engine.resultsRecorded = 0;
    engine.textBytesUsed = 0;
    engine.lastDecodeValue = kNotDecoded;
    engine.dotPeenedRun = false;
    engine.sharpeningLevel = 0;
    engine.nearMissCount = 0;
    engine.dotPitch = 0;
    engine.dotSizeAllowance = 0;
    std::fill(std::begin(engine.segmentGrades), std::end(engine.segmentGrades), 0);
    engine.modulationGrade = 0;
}

} // namespace DataMatrix

// The requested size is clamped to the supported maximum, so an engine may accept smaller images
// than were asked for. Returns null when an allocation fails, with everything obtained so far
// released.
DataMatrixDecoder* dataMatrixDecoderCreate(int32_t rows, int32_t columns) {
    auto* engine = allocateArray<DataMatrixDecoder>(1);
    if (engine == nullptr)
        return nullptr;
    engine->rowLimit = std::clamp(rows, 0, kDataMatrixMaxRows);
    engine->columnLimit = std::clamp(columns, 0, kDataMatrixMaxColumns);
    if (!allocateEngineBuffers(engine)) {
        releaseEngineBuffers(engine);
        release(engine);
        return nullptr;
    }
    // Default settings; beginDecode replaces them with the handle's own.
    engine->config = clampConfig(1, kBothPolarities, kNormalReading, 0, 0, 0, 0, 0);
    engine->timer.clock = monotonicMilliseconds;
    engine->decodeStatus = kDataMatrixNothingFound;
    engine->initialised = true;
    return engine;
}

DataMatrixDecoderHandle* dataMatrixDecoderConfigure(DataMatrixDecoder* engine, int32_t maxCodes,
                                                    int32_t polarityMode, int32_t orientationMode,
                                                    int32_t speedMode, int32_t gradingMask,
                                                    int32_t readMode, int32_t timeLimitMs,
                                                    int32_t imageFilter) {
    // A full handle table refuses a new handle until one is destroyed.
    if (engine == nullptr || engine->handleCount >= kDataMatrixMaxHandles)
        return nullptr;
    auto* handle = allocateArray<DataMatrixDecoderHandle>(1);
    if (handle == nullptr)
        return nullptr;
    handle->config = clampConfig(maxCodes, polarityMode, orientationMode, speedMode, gradingMask,
                                 readMode, timeLimitMs, imageFilter);
    handle->header = {0, kDataMatrixNothingFound, 0};
    if (!allocateHandleBuffers(handle, *engine)) {
        releaseHandle(handle);
        return nullptr;
    }
    // The handle is registered only once it is complete, so the failure path above can free it
    // without touching the engine's table.
    handle->engine = engine;
    engine->handles[engine->handleCount++] = handle;
    return handle;
}

// Returns -1 for a null handle and 0 when the handle has no engine or the image is refused or not
// prepared in time; otherwise the result of the last search run. The header is published on both
// paths that follow beginDecode.
int32_t dataMatrixDecoderDecode(DataMatrixDecoderHandle* handle, int32_t rows, int32_t columns,
                                const uint8_t* const* rowPointers) {
    if (handle == nullptr)
        return -1;
    if (handle->engine == nullptr)
        return 0;
    DataMatrixDecoder& engine = *handle->engine;
    beginDecode(*handle);
    if (!prepareImage(engine, rows, columns, rowPointers)) {
        publishOutcome(*handle, engine);
        return 0;
    }
    // Taken after preparation; if that fails, the handle keeps the 0 set by beginDecode.
    handle->sharpeningLevel = engine.sharpeningLevel;
    const int32_t found = runSearches(*handle, engine);
    publishOutcome(*handle, engine);
    return found;
}

const DecodeResultsHeader* dataMatrixDecoderGetResultsHeader(const DataMatrixDecoderHandle* handle) {
    return handle != nullptr ? &handle->header : nullptr;
}

const DataMatrixDecodeResult* dataMatrixDecoderGetResult(const DataMatrixDecoderHandle* handle,
                                                         int32_t index) {
    if (handle == nullptr)
        return nullptr;
    // Index 0 or below gives the first slot whatever the count, so a caller must look at the
    // header to tell whether it holds a symbol.
    if (index <= 0)
        return &handle->results[0];
    // With a count of 3, indexes 1 and 2 give results and 3 gives null.
    if (index >= handle->header.count)
        return nullptr;
    return &handle->results[index];
}

// Unregisters before freeing, as the engine would otherwise free the handle again when it is
// destroyed. The caller's pointer is set to null, so a second call does nothing.
void dataMatrixDecoderDestroyHandle(DataMatrixDecoderHandle** handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    if ((*handle)->engine != nullptr)
        unregisterHandle(*(*handle)->engine, *handle);
    releaseHandle(*handle);
    *handle = nullptr;
}

void dataMatrixDecoderDestroy(DataMatrixDecoder** engine) {
    if (engine == nullptr || *engine == nullptr || !(*engine)->initialised)
        return;
    DataMatrixDecoder* doomed = *engine;
    // Handles still attached are freed with the engine. Callers' own pointers to them are not
    // reset and must not be used or destroyed afterwards, nor may results obtained through them.
    for (int32_t i = doomed->handleCount - 1; i >= 0; --i)
        releaseHandle(doomed->handles[i]);
    releaseEngineBuffers(doomed);
    release(doomed);
    *engine = nullptr;
}
