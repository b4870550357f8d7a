#pragma once

#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderApi.h"
#include "decode/linear/LinearDecoderHandle.h"

#include <cstdint>
#include <vector>

// A tick counter the test moves by hand.
inline uint32_t fakeTickCount = 0;
inline uint32_t fakeTicks() {
    return fakeTickCount;
}

// A grey image with its row pointers, as the caller hands it over.
struct TestImage {
    TestImage(int32_t imageRows, int32_t imageColumns, uint8_t grey = 200)
        : rows(imageRows), columns(imageColumns),
          pixels(static_cast<size_t>(imageRows) * imageColumns, grey) {
        for (int32_t r = 0; r < rows; ++r)
            rowPointers.push_back(pixels.data() + static_cast<size_t>(r) * columns);
    }
    uint8_t& at(int32_t row, int32_t column) {
        return pixels[static_cast<size_t>(row) * columns + column];
    }

    int32_t rows;
    int32_t columns;
    std::vector<uint8_t> pixels;
    std::vector<const uint8_t*> rowPointers;
};

// An engine made through the call interface, set to an image of its own and
// on the fake tick counter.
struct EngineFixture {
    explicit EngineFixture(int32_t rows = 200, int32_t columns = 1000)
        : image(rows, columns), handle(linearDecoderCreate(752, 752)), engine(*handle->engine) {
        engine.stopwatch.setUp(fakeTicks);
        engine.clampConfig(kDefaultLinearDecoderConfig, rows, columns);
        engine.setImage(rows, columns, image.rowPointers.data());
    }
    ~EngineFixture() { linearDecoderDestroy(&handle); }

    // Starts the image again with a time limit, the tick counter at `tick`.
    void startTimed(int32_t milliseconds, uint32_t tick = 0) {
        engine.setTimeLimit(milliseconds);
        fakeTickCount = tick;
        engine.setImage(engine.rows, engine.columns, engine.rowPointers);
    }
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    TestImage image;
    LinearDecoderHandle* handle;
    LinearDecoder& engine;
};
