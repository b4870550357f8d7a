#pragma once

// Test helpers of the Data Matrix decoder: a fixture found by name, and an
// engine with one handle ready to take a fitted grid.

#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include "support/DataMatrixFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace DataMatrixTest {

inline const SymbolFixture& findFixture(const std::string& name) {
    const SymbolFixture* fixture = fixtureNamed(name);
    if (fixture == nullptr) {
        ADD_FAILURE() << "no fixture " << name;
        return symbolFixtures().front();
    }
    return *fixture;
}

// A settable clock for the time limit.
struct FakeClock {
    static int64_t& now() {
        static int64_t milliseconds = 0;
        return milliseconds;
    }
    static int64_t read() { return now(); }
};

struct Settings {
    int32_t maxCodes = 1;
    int32_t polarityMode = 3;
    int32_t orientationMode = 3;
    int32_t speedMode = 0;
    int32_t gradingMask = 0;
    int32_t readMode = 0;
    int32_t timeLimitMs = 0;
    int32_t imageFilter = 0;
};

// An engine with one handle, set up as a decode leaves it just before the
// candidates are searched, so a test can hand it a fitted grid.
class Engine {
public:
    explicit Engine(Settings settings = {}, int32_t rows = 480, int32_t columns = 752) {
        engine = dataMatrixDecoderCreate(rows, columns);
        handle = dataMatrixDecoderConfigure(engine, settings.maxCodes, settings.polarityMode,
                                            settings.orientationMode, settings.speedMode,
                                            settings.gradingMask, settings.readMode,
                                            settings.timeLimitMs, settings.imageFilter);
        engine->timer.clock = FakeClock::read;
        DataMatrix::beginDecode(*handle);
        DataMatrix::resetDecodeState(*engine);
        engine->polarity = DataMatrix::kDarkModules;
        engine->polarityComplement = DataMatrix::kLightModules;
    }
    ~Engine() {
        dataMatrixDecoderDestroyHandle(&handle);
        dataMatrixDecoderDestroy(&engine);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    DataMatrixDecoder& operator*() { return *engine; }
    DataMatrixDecoder* operator->() { return engine; }

    // The bit grid of a fitted candidate whose modules are these (row 0 of
    // the grid is the bottom row of the symbol).
    void fitGrid(const Modules& modules) {
        DataMatrix::Candidate& candidate = engine->candidate;
        candidate.stage = DataMatrix::kStageGrid;
        candidate.rows = static_cast<int32_t>(modules.size());
        candidate.columns = static_cast<int32_t>(modules[0].size());
        candidate.fitError = 10.0f;
        for (int32_t r = 0; r < candidate.rows; ++r) {
            for (int32_t k = 0; k < candidate.columns; ++k)
                engine->bitGrid[r * DataMatrix::kGridStride + k] =
                    modules[candidate.rows - 1 - r][k];
        }
    }

    // The grid the fitting finds on a mirror image of the symbol: the L's
    // arms swap, so the grid is the transpose of the upright one.
    void fitMirroredGrid(const Modules& modules) {
        fitGrid(modules);
        DataMatrix::Candidate& candidate = engine->candidate;
        const int32_t side = std::max(candidate.rows, candidate.columns);
        for (int32_t r = 0; r < side; ++r) {
            for (int32_t k = r + 1; k < side; ++k)
                std::swap(engine->bitGrid[r * DataMatrix::kGridStride + k],
                          engine->bitGrid[k * DataMatrix::kGridStride + r]);
        }
        std::swap(candidate.rows, candidate.columns);
    }

    // The image as the decode leaves it in the working copy.
    void showImage(const GreyImage& image) {
        engine->rows = image.rows;
        engine->columns = image.columns;
        for (int32_t r = 0; r < image.rows; ++r) {
            uint8_t* copy = engine->workingCopy + static_cast<size_t>(r) * engine->columnLimit;
            std::copy(image.rowPointers[r], image.rowPointers[r] + image.columns, copy);
            engine->rowPointers[r] = copy;
        }
    }

    // A candidate fitted onto the symbol's outline with a grid of rows x
    // columns and clock tracks half dark.
    void fitCandidate(const Placement& placement, int32_t rows, int32_t columns) {
        DataMatrix::Candidate& candidate = engine->candidate;
        candidate.stage = DataMatrix::kStageGrid;
        candidate.rows = rows;
        candidate.columns = columns;
        candidate.fitError = 10.0f;
        candidate.uOffset = 0.0f;
        candidate.vOffset = 0.0f;
        for (int32_t i = 0; i < 4; ++i) {
            candidate.working[i] = placement.corners[i];
            candidate.result[i] = placement.corners[i];
        }
        ASSERT_TRUE(DataMatrix::makeTransform(placement.corners, candidate.transform));
        const DataMatrix::Point* c = placement.corners;
        candidate.moduleSize[0] = std::hypot(c[2].row - c[3].row, c[2].column - c[3].column) / rows;
        candidate.moduleSize[1] =
            std::hypot(c[3].row - c[0].row, c[3].column - c[0].column) / columns;
        for (int32_t side = 0; side < 2; ++side) {
            candidate.clockDark[side] = 5;
            candidate.clockLight[side] = 5;
        }
    }

    std::string reportedText(int32_t index = 0) const {
        const DataMatrixDecodeResult* result = dataMatrixDecoderGetResult(handle, index);
        if (result == nullptr || result->text == nullptr)
            return "<no text>";
        return std::string(result->text, static_cast<size_t>(result->textLength));
    }

    DataMatrixDecoder* engine = nullptr;
    DataMatrixDecoderHandle* handle = nullptr;
};

// What one decode reported, copied out of its handle.
struct Reading {
    DecodeResultsHeader header;
    int32_t sharpeningLevel;
    std::vector<DataMatrixDecodeResult> records;
    std::vector<std::string> texts;
};

// One decode as the Barcode tool makes it: an engine for 752 x 752 and one
// handle, both destroyed after. The clock stands still unless the test
// gives one: a slow run never meets the time limit.
inline Reading readFrame(const GreyImage& image, const Settings& s,
                         DataMatrix::Clock clock = FakeClock::read) {
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    DataMatrixDecoderHandle* handle =
        dataMatrixDecoderConfigure(engine, s.maxCodes, s.polarityMode, s.orientationMode,
                                   s.speedMode, s.gradingMask, s.readMode, s.timeLimitMs,
                                   s.imageFilter);
    engine->timer.clock = clock;
    Reading reading{};
    dataMatrixDecoderDecode(handle, image.rows, image.columns, image.rowPointers.data());
    reading.header = *dataMatrixDecoderGetResultsHeader(handle);
    reading.sharpeningLevel = handle->sharpeningLevel;
    for (int32_t i = 0; i < reading.header.count; ++i) {
        const DataMatrixDecodeResult* record = dataMatrixDecoderGetResult(handle, i);
        reading.records.push_back(*record);
        reading.texts.push_back(record->text != nullptr
                                    ? std::string(record->text, static_cast<size_t>(record->textLength))
                                    : "<no text>");
    }
    dataMatrixDecoderDestroyHandle(&handle);
    dataMatrixDecoderDestroy(&engine);
    return reading;
}

} // namespace DataMatrixTest
