#pragma once

// A stand-in for the image front end: symbols printed at one pixel a module
// at places the test names. A symbol is a finder candidate in a pass when
// its top-left module is dark in the image of that pass, so the polarity
// passes and the caller's pixels work as with camera images.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrFrontEnd.h"

#include "QrSymbolTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrtest {

struct Placement {
    int32_t top = 0;
    int32_t left = 0;
    int32_t size = 0;
    bool micro = false;
};

class PixelFrontEnd : public QrFrontEnd {
public:
    explicit PixelFrontEnd(std::vector<Placement> placed) : symbols(std::move(placed)) {}

    // Marks the engine's copy and moves nothing, but says it moved the image.
    int32_t prefilterImage(QrDecoder& engine) override {
        ++prefilterRuns;
        engine.imageShift = prefilterShift;
        engine.imageCopy[0] = 7;
        return engine.timer->checkpoint(207) ? kQrTimedOut : 0;
    }

    int32_t findCandidates(QrDecoder& engine) override {
        candidates.clear();
        for (size_t i = 0; i < symbols.size(); ++i)
            if (pixel(engine, symbols[i].top, symbols[i].left) < 128)
                candidates.push_back(static_cast<int32_t>(i));
        nextIndex = 0;
        return candidates.empty() ? kQrStatusNothingFound : 0;
    }

    int32_t nextTriple(QrDecoder&) override {
        while (nextIndex < candidates.size()) {
            current = candidates[nextIndex++];
            if (!symbols[current].micro)
                return 0;
        }
        return kQrStatusNothingFound;
    }

    int32_t sampleTriple(QrDecoder& engine, QrQuietZone) override {
        const Placement& symbol = symbols[current];
        engine.work->version = (symbol.size - 17) / 4;
        sample(engine, symbol);
        return 0;
    }

    int32_t resampleShifted(QrDecoder& engine) override {
        ++resamples;
        sample(engine, symbols[current]);
        return 0;
    }

    int32_t resampleAsParallelogram(QrDecoder&) override { return kQrStatusGeometry; }
    int32_t resampleMicroFromSetUp(QrDecoder&) override { return kQrStatusGeometry; }

    void removeTriple(QrDecoder&) override {
        candidates.erase(candidates.begin() + (nextIndex - 1));
        nextIndex = 0;
    }

    int32_t collectSingleFinders(QrDecoder&) override {
        singles.clear();
        for (int32_t i : candidates)
            if (symbols[i].micro)
                singles.push_back(i);
        return static_cast<int32_t>(singles.size());
    }

    // The format bits of ISO/IEC 18004 for Micro QR, bit 14 first: row 8
    // columns 1 to 8, then column 8 rows 7 up to 1.
    int32_t setUpMicroQr(QrDecoder& engine, int32_t index) override {
        current = singles[index];
        const Placement& symbol = symbols[current];
        int32_t word = 0;
        for (int32_t c = 1; c <= 8; ++c)
            word = (word << 1) | dark(engine, symbol, 8, c);
        for (int32_t r = 7; r >= 1; --r)
            word = (word << 1) | dark(engine, symbol, r, 8);
        return engine.decodeMicroFormat(word);
    }

    int32_t sampleMicroQr(QrDecoder& engine) override {
        sample(engine, symbols[current]);
        return 0;
    }

    int32_t gradeSymbol(QrDecoder& engine) override {
        engine.grades[0] = 1.0f;
        return 0;
    }

    std::vector<Placement> symbols;
    int32_t prefilterShift = 0;
    int32_t prefilterRuns = 0;
    int32_t resamples = 0;

private:
    static uint8_t pixel(const QrDecoder& engine, int32_t row, int32_t column) {
        return engine.rows[row][column];
    }

    static int32_t dark(const QrDecoder& engine, const Placement& symbol, int32_t r, int32_t c) {
        return pixel(engine, symbol.top + r, symbol.left + c) < 128 ? 1 : 0;
    }

    // Grid and corners c0 to c3: bottom-left, top-left, top-right, bottom-right.
    void sample(QrDecoder& engine, const Placement& symbol) {
        QrWorkArea& work = *engine.work;
        work.size = symbol.size;
        for (int32_t r = 0; r < symbol.size; ++r)
            for (int32_t c = 0; c < symbol.size; ++c)
                work.module(r, c) = static_cast<uint8_t>(dark(engine, symbol, r, c));
        const float top = static_cast<float>(symbol.top);
        const float left = static_cast<float>(symbol.left);
        const float side = static_cast<float>(symbol.size);
        engine.corners[0] = {left, top + side};
        engine.corners[1] = {left, top};
        engine.corners[2] = {left + side, top};
        engine.corners[3] = {left + side, top + side};
    }

    std::vector<int32_t> candidates;
    std::vector<int32_t> singles;
    size_t nextIndex = 0;
    int32_t current = 0;
};

// A counter that moves on by a fixed step at every reading, so time limits
// can be tested without waiting.
struct FakeClock {
    static int64_t read() { return now += step; }
    static void install(QrDecodeTimer& timer, int64_t countsPerReading, int64_t frequency) {
        now = 0;
        step = countsPerReading;
        timer.readCounter = read;
        timer.frequency = frequency;
    }

    static inline int64_t now = 0;
    static inline int64_t step = 1;
};

// What one decode through the API hands back.
struct Outcome {
    int32_t returned = 0;
    DecodeResultsHeader header;
    std::vector<QrDecodeResult> results;
    std::vector<std::u16string> texts;
};

inline Outcome readOutcome(QrDecoderHandle* handle, int32_t returned) {
    Outcome outcome;
    outcome.returned = returned;
    outcome.header = *qrDecoderGetResultsHeader(handle);
    for (int32_t i = 0; i < outcome.header.count; ++i) {
        const QrDecodeResult* result = qrDecoderGetResult(handle, i);
        // Every record's text is terminated, failure records' too.
        EXPECT_EQ(result->text[result->textLength], 0);
        outcome.results.push_back(*result);
        outcome.texts.emplace_back(result->text, result->textLength);
    }
    return outcome;
}

// Decodes an image on a fresh engine whose front end sees the symbols placed.
inline Outcome decodePlaced(const Image& image, std::vector<Placement> placed,
                            QrDecoderConfig config = QrDecoderConfig{}) {
    QrDecoder* engine = qrDecoderCreate(752, 752);
    PixelFrontEnd frontEnd(std::move(placed));
    engine->frontEnd = &frontEnd;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    const std::vector<const uint8_t*> rows = image.rows();
    const Outcome outcome =
        readOutcome(handle, qrDecoderDecode(handle, image.height, image.width, rows.data()));
    qrDecoderDestroyHandle(&handle);
    qrDecoderDestroy(&engine);
    return outcome;
}

// One symbol with a quiet zone of four modules.
inline Outcome decodeGrid(const Grid& grid, bool micro, QrDecoderConfig config = QrDecoderConfig{}) {
    Image image(grid.size + 8, grid.size + 8);
    image.print(grid, 4, 4);
    if (micro)
        config.symbolKinds = 1;
    return decodePlaced(image, {{4, 4, grid.size, micro}}, config);
}

} // namespace qrtest
