/*
 * Gives callers engines and handles and settles who owns what: an engine owns its timer, work area
 * and image front end and frees the handles still registered on it, while a handle owns only its
 * record array. A decode copies the handle's settings into the shared engine, runs the set-up and
 * then the search there, and leaves the outcome in the handle's header. Results stay in the engine
 * until fetched, so a decode through another handle of the same engine replaces them.
 */
#include "decode/matrix/qr/QrDecoderInterface.h"

#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr int32_t kGradingOn = 0xFFFF;

int32_t inRangeOr(int32_t value, int32_t low, int32_t high, int32_t fallback) {
    return value >= low && value <= high ? value : fallback;
}

// Counts and times move to the nearest bound, while a mode out of range falls back to its default:
// maxCodes 50 becomes 10, but polarityMode 7 becomes 1. The reserved fields are overwritten
// whatever was passed.
QrDecoderConfig clampConfig(QrDecoderConfig config) {
    config.maxCodes = std::clamp(config.maxCodes, 1, kQrMaxCodes);
    config.polarityMode = inRangeOr(config.polarityMode, 1, 3, 1);
    config.reserved2 = 1;
    config.reserved3 = 0;
    config.gradingMask = config.gradingMask != 0 ? kGradingOn : 0;
    config.reserved5 = 0;
    config.timeLimitMs = std::max(config.timeLimitMs, 0);
    config.prefilter = inRangeOr(config.prefilter, 0, 1, 0);
    config.symbolKinds = inRangeOr(config.symbolKinds, 0, 2, 0);
    config.relaxedQuietZone = inRangeOr(config.relaxedQuietZone, 0, 1, 0);
    return config;
}

void freeHandle(QrDecoderHandle* handle) {
    delete[] handle->results;
    delete handle;
}

void unregisterHandle(QrDecoder& engine, const QrDecoderHandle* handle) {
    QrDecoderHandle** end = engine.handles + engine.handleCount;
    QrDecoderHandle** found = std::find(engine.handles, end, handle);
    if (found == end)
        return;
    // Closes the gap, so the live handles stay in the first handleCount entries, the ones
    // qrDecoderDestroy walks.
    std::copy(found + 1, end, found);
    engine.handles[--engine.handleCount] = nullptr;
}

// Also takes a half-built engine: members whose allocation failed are null, which free and delete
// accept.
void freeEngine(QrDecoder* engine) {
    std::free(engine->imageCopy);
    delete engine->ownFrontEnd;
    delete engine->work;
    delete engine->timer;
    delete engine;
}

} // namespace

QrDecoder* qrDecoderCreate(int32_t, int32_t) {
    QrDecoder* engine = new (std::nothrow) QrDecoder;
    if (engine == nullptr)
        return nullptr;
    engine->timer = new (std::nothrow) QrDecodeTimer;
    engine->work = new (std::nothrow) QrWorkArea;
    engine->ownFrontEnd = new (std::nothrow) QrImageFrontEnd;
    if (engine->timer == nullptr || engine->work == nullptr || engine->ownFrontEnd == nullptr) {
        freeEngine(engine);
        return nullptr;
    }
    engine->frontEnd = engine->ownFrontEnd;
    return engine;
}

QrDecoderHandle* qrDecoderConfigure(QrDecoder* engine, QrDecoderConfig config) {
    // The engine has room for kQrMaxHandles; a further handle is refused.
    if (engine == nullptr || engine->handleCount >= kQrMaxHandles)
        return nullptr;
    QrDecoderHandle* handle = new (std::nothrow) QrDecoderHandle;
    if (handle == nullptr)
        return nullptr;
    handle->config = clampConfig(config);
    handle->results = new (std::nothrow) QrDecodeResult[handle->config.maxCodes + 1];
    if (handle->results == nullptr) {
        delete handle;
        return nullptr;
    }
    handle->engine = engine;
    engine->handles[engine->handleCount++] = handle;
    return handle;
}

int32_t qrDecoderDecode(QrDecoderHandle* handle, int32_t height, int32_t width,
                        const uint8_t* const* rows) {
    if (handle == nullptr)
        return kQrDecodeNoHandle;
    DecodeResultsHeader& header = handle->header;
    // Written before anything can fail, so a decode that stops early does not keep the previous
    // decode's count.
    header = DecodeResultsHeader{0, kQrStatusNotStarted, 0};
    QrDecoder* engine = handle->engine;
    if (engine == nullptr)
        return kQrDecodeStopped;
    // setImage reads the time limit, polarity and prefilter from the engine's config, so this copy
    // has to come first.
    engine->config = handle->config;
    engine->status = kQrStatusNotStarted;
    std::fill(engine->grades, engine->grades + kQrGradeValues, 0.0f);
    engine->clearResults();

    int32_t outcome = engine->setImage(height, width, rows);
    if (outcome == 0) {
        outcome = engine->findSymbols();
        // Taken even when the search ran out of time, so symbols recorded before that can still be
        // fetched.
        header.status = engine->status;
        header.count = engine->resultCount;
    }
    if (outcome == kQrTimedOut) {
        header.flag = engine->timer->expired ? kDecodeTimedOut : kDecodeEnded;
        return kQrDecodeStopped;
    }
    if (outcome != 0)
        return kQrDecodeStopped;
    handle->longestIntervalMs = engine->timer->longestIntervalMs;
    handle->longestIntervalId = engine->timer->longestIntervalId;
    handle->checks = engine->timer->checks;
    return kQrDecodeComplete;
}

const DecodeResultsHeader* qrDecoderGetResultsHeader(QrDecoderHandle* handle) {
    return handle != nullptr ? &handle->header : nullptr;
}

const QrDecodeResult* qrDecoderGetResult(QrDecoderHandle* handle, int32_t index) {
    if (handle == nullptr || handle->engine == nullptr)
        return nullptr;
    const int32_t maxCodes = handle->config.maxCodes;
    // The slot past the last result exists only while fewer than maxCodes
    // were found; the handle's spare record answers every other index.
    if (index >= 0 && index <= handle->header.count && index < maxCodes) {
        // With maxCodes 3 and one symbol found, index 1 copies the cleared slot after it and index
        // 2 gets the spare. The copied text pointer still refers to the engine's storage.
        handle->results[index] = handle->engine->results[index];
        return &handle->results[index];
    }
    QrDecodeResult& spare = handle->results[maxCodes];
    spare = handle->engine->results[0];
    spare.textLength = 0;
    spare.text = kQrEmptyText;
    return &spare;
}

void qrDecoderDestroyHandle(QrDecoderHandle** handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    // Unregistered first, or qrDecoderDestroy would free the same handle again.
    if ((*handle)->engine != nullptr)
        unregisterHandle(*(*handle)->engine, *handle);
    freeHandle(*handle);
    *handle = nullptr;
}

void qrDecoderDestroy(QrDecoder** engine) {
    if (engine == nullptr || *engine == nullptr)
        return;
    // Handles go before the engine, because the list of them lives inside it.
    for (int32_t i = 0; i < (*engine)->handleCount; ++i)
        freeHandle((*engine)->handles[i]);
    freeEngine(*engine);
    *engine = nullptr;
}
