/*
 * Puts a checked call interface over handles that share one engine. Creating makes an engine and
 * its first handle, configuring adds further handles to it, and decoding passes through the handle
 * to the engine's buffers. Calls on a handle first test it and turn a bad one into null, -1 or
 * nothing. The engine lists its handles, so destroying it through one of them can free the rest
 * first.
 */
#include "decode/linear/LinearDecoderApi.h"

#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderHandle.h"

#include <new>

namespace {

// With 30 handles held, the next goes to index 30 and the count becomes 31; a further one is
// refused and the list stays as it was.
bool registerHandle(LinearDecoder& engine, LinearDecoderHandle* handle) {
    if (engine.handleCount >= kMaxHandles)
        return false;
    engine.handles[engine.handleCount++] = handle;
    return true;
}

void unregisterHandle(LinearDecoder& engine, const LinearDecoderHandle* handle) {
    for (int32_t i = engine.handleCount - 1; i >= 0; --i) {
        if (engine.handles[i] != handle)
            continue;
        // Closing the gap keeps the entries below handleCount dense and in order, which the
        // destroy loop relies on: removing A from A, B, C leaves B, C and a count of 2.
        for (int32_t j = i + 1; j < engine.handleCount; ++j)
            engine.handles[j - 1] = engine.handles[j];
        --engine.handleCount;
        return;
    }
}

// The magic goes before the memory, so a stale pointer to the handle is no
// longer taken for a valid one while the memory is not reused.
void freeHandle(LinearDecoderHandle* handle) {
    if (handle->engine != nullptr)
        unregisterHandle(*handle->engine, handle);
    handle->magic = 0;
    delete[] handle->results;
    delete handle;
}

// On failure nothing made here survives, but the engine is left alone: its fate is the caller's
// decision.
LinearDecoderHandle* makeHandle(LinearDecoder& engine, const LinearDecoderConfig& config) {
    LinearDecoderHandle* handle = new (std::nothrow) LinearDecoderHandle();
    if (handle == nullptr)
        return nullptr;
    handle->engine = &engine;
    handle->config = config;
    // Out-of-range values fall back to 1, not to the nearest limit: 0 and 500 both give room for
    // one result, 100 gives room for 100.
    handle->resultCapacity = clampMaxCodes(config.maxCodes);
    // Not cleared: a result is written whole each time it is read.
    handle->results = new (std::nothrow) LinearDecodeResult[handle->resultCapacity];
    // Every handle is registered, so destroying the engine frees them all.
    if (handle->results == nullptr || !registerHandle(engine, handle)) {
        // Serves both failures: deleting a null array does nothing, and the handle is on no list,
        // since registration is skipped without an array and changes nothing when refused.
        delete[] handle->results;
        delete handle;
        return nullptr;
    }
    handle->magic = kLinearHandleMagic;
    return handle;
}

} // namespace

LinearDecoderHandle* linearDecoderCreate(int32_t, int32_t) {
    LinearDecoder* engine = new (std::nothrow) LinearDecoder();
    if (engine == nullptr)
        return nullptr;
    engine->init();
    LinearDecoderHandle* handle = makeHandle(*engine, kDefaultLinearDecoderConfig);
    // Without a first handle the caller would have no way to reach the engine, so it is freed
    // here.
    if (handle == nullptr)
        delete engine;
    return handle;
}

LinearDecoderHandle* linearDecoderConfigure(LinearDecoderHandle* handle, int32_t maxCodes,
                                            int32_t symbology, int32_t timeLimitMs,
                                            int32_t grading, int32_t interleaved2of5Check,
                                            int32_t code39Check, int32_t quietZone,
                                            int32_t spareElements, int32_t intelligentMailDepth,
                                            int32_t pharmacodeDirection, int32_t orientation,
                                            int32_t step, int32_t firstColumn, int32_t lastColumn,
                                            int32_t firstRow, int32_t lastRow) {
    if (!isUsableHandle(handle))
        return nullptr;
    // The values are matched to the fields by position and all are int32_t, so a swapped pair
    // would still compile; keep the order of LinearDecoderConfig.
    const LinearDecoderConfig config = {
        maxCodes,      symbology,           timeLimitMs,          grading,
        interleaved2of5Check, code39Check,  quietZone,            spareElements,
        intelligentMailDepth, pharmacodeDirection, orientation,  step,
        firstColumn,   lastColumn,          firstRow,             lastRow,
    };
    return makeHandle(*handle->engine, config);
}

int32_t linearDecoderDecode(LinearDecoderHandle* handle, int32_t rows, int32_t columns,
                            const uint8_t* const* rowPointers) {
    if (!isUsableHandle(handle))
        return kLinearDecodeBadHandle;
    return handle->decode(rows, columns, rowPointers);
}

int32_t linearDecoderDecodeSameImage(LinearDecoderHandle* handle, int32_t rows, int32_t columns,
                                     const uint8_t* const* rowPointers) {
    if (!isUsableHandle(handle))
        return kLinearDecodeBadHandle;
    return handle->decode(rows, columns, rowPointers, true);
}

int32_t linearDecoderExpectPharmacode(LinearDecoderHandle* handle, int32_t expected) {
    if (!isUsableHandle(handle))
        return kLinearDecodeBadHandle;
    // The flag belongs to the engine, so it applies to its other handles too. Values other than 1
    // switch it off.
    handle->engine->notingPharmacode = expected == 1 ? 1 : 0;
    return 0;
}

const DecodeResultsHeader* linearDecoderGetResultsHeader(LinearDecoderHandle* handle) {
    if (!isUsableHandle(handle))
        return nullptr;
    // A decode does not refresh the header, and getResult tests its index against this count, so
    // the header must be asked for after a decode and before its results.
    handle->refreshHeader();
    return &handle->header;
}

const LinearDecodeResult* linearDecoderGetResult(LinearDecoderHandle* handle, int32_t index) {
    if (!isUsableHandle(handle))
        return nullptr;
    return handle->getResult(index);
}

void linearDecoderDestroyHandle(LinearDecoderHandle** handle) {
    if (handle == nullptr || !isValidHandle(*handle))
        return;
    freeHandle(*handle);
    *handle = nullptr;
}

void linearDecoderDestroy(LinearDecoderHandle** handle) {
    if (handle == nullptr || !isValidHandle(*handle))
        return;
    // Read before the handle is freed, as its memory must not be touched afterwards.
    LinearDecoder* engine = (*handle)->engine;
    freeHandle(*handle);
    *handle = nullptr;
    if (engine == nullptr)
        return;
    // Each pass shortens the list by one, because freeHandle unregisters its handle; taking the
    // last means nothing has to be moved. The caller's own pointers to these other handles are not
    // cleared.
    while (engine->handleCount > 0)
        freeHandle(engine->handles[engine->handleCount - 1]);
    delete engine;
}
