#pragma once

#include "EngineFixture.h"

#include "decode/linear/LinearDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One symbol of tests/fixtures/linear/symbols.txt (made by
// tests/fixtures/make_linear_fixtures.py from zint --dump).
struct LinearSymbol {
    std::string name;
    std::string made;
    int32_t symbology = 0;
    int32_t read = 0; // what the decoder returns; 0: it must not read
    std::string text;
    uint8_t check = 0;
    std::vector<float> widths; // in modules, the first a bar
    std::vector<uint8_t> tall; // Postnet: per bar
    std::vector<uint8_t> states; // Intelligent Mail: per bar
};

inline std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::vector<LinearSymbol> loadLinearSymbols() {
    std::ifstream in(QUELO_SOURCE_DIR "/tests/fixtures/linear/symbols.txt");
    std::vector<LinearSymbol> symbols;
    LinearSymbol symbol;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "symbol") {
            symbol = LinearSymbol{};
            fields >> symbol.name;
        } else if (key == "made") {
            symbol.made = line.substr(5);
        } else if (key == "symbology") {
            fields >> symbol.symbology;
        } else if (key == "read") {
            fields >> symbol.read;
        } else if (key == "text") {
            std::string hex;
            fields >> hex;
            symbol.text = fromHex(hex);
        } else if (key == "check") {
            int32_t check = 0;
            fields >> check;
            symbol.check = static_cast<uint8_t>(check);
        } else if (key == "widths") {
            for (float w = 0; fields >> w;)
                symbol.widths.push_back(w);
        } else if (key == "tall") {
            for (int32_t t = 0; fields >> t;)
                symbol.tall.push_back(static_cast<uint8_t>(t));
        } else if (key == "states") {
            for (int32_t t = 0; fields >> t;)
                symbol.states.push_back(static_cast<uint8_t>(t));
        } else if (key == "end") {
            symbols.push_back(symbol);
        }
    }
    return symbols;
}

inline std::vector<LinearSymbol> linearSymbolsOf(const std::vector<int32_t>& symbologies) {
    std::vector<LinearSymbol> chosen;
    for (const LinearSymbol& s : loadLinearSymbols())
        for (const int32_t wanted : symbologies)
            if (s.symbology == wanted)
                chosen.push_back(s);
    return chosen;
}

// How a run is laid on the engine's scan line.
struct RunLayout {
    float samplesPerModule = 3.0f;
    // Each edge moves by up to this many modules, as print and sampling do.
    float jitter = 0.0f;
    // Scanned from right to left: the run meets the symbol stop side first.
    bool reversed = false;
    uint32_t seed = 1;
    // Extra elements in modules before and after the symbol (bar and space
    // pairs, so the run still begins and ends with bars).
    std::vector<float> before;
    std::vector<float> after;
};

constexpr int32_t kRunFirstColumn = 100;
constexpr int32_t kRunRow = 50;
constexpr float kRunMargin = 20.0f;

// Puts the widths (in modules) into the engine's element run as a scan line
// across them would measure them, with the line's samples along one row.
inline void layRun(LinearDecoder& engine, const std::vector<float>& modules, const RunLayout& layout) {
    std::vector<float> all = layout.before;
    all.insert(all.end(), modules.begin(), modules.end());
    all.insert(all.end(), layout.after.begin(), layout.after.end());

    uint32_t state = layout.seed;
    auto uniform = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
    };
    std::vector<float> edges = {kRunMargin};
    for (const float m : all)
        edges.push_back(edges.back() + m * layout.samplesPerModule);
    const float length = edges.back() + kRunMargin;
    for (float& e : edges)
        e += uniform() * layout.jitter * layout.samplesPerModule;
    if (layout.reversed)
        for (float& e : edges)
            e = length - e;
    if (layout.reversed)
        std::reverse(edges.begin(), edges.end());

    ElementRun& run = engine.run;
    run.count = static_cast<int32_t>(all.size());
    run.edgeCount = run.count + 1;
    for (int32_t i = 0; i <= run.count; ++i) {
        run.edgePositions[i] = edges[i];
        run.edgeIndices[i] = i;
        if (i < run.count)
            run.widths[i] = edges[i + 1] - edges[i];
    }
    run.colourFlag = 1;
    run.symbolStart = run.symbolEnd = -1;
    run.reversed = 0;

    ScanLine& line = engine.line;
    line.sampleCount = static_cast<int32_t>(length) + 1;
    for (int32_t i = 0; i < line.sampleCount; ++i) {
        line.sampleRows[i] = kRunRow;
        line.sampleColumns[i] = layout.reversed ? kRunFirstColumn + line.sampleCount - 1 - i
                                                : kRunFirstColumn + i;
    }
}

inline LinearSymbol linearSymbolNamed(const std::string& name) {
    for (const LinearSymbol& s : loadLinearSymbols())
        if (s.name == name)
            return s;
    return LinearSymbol{};
}

inline WidthDecoder decoderOf(int32_t symbology) {
    for (const WidthDecoderEntry& entry : kWidthDecoders)
        if (entry.flag == symbologyFlag(symbology))
            return entry.decode;
    return nullptr;
}

// What a width decoder made of a run.
struct WidthRead {
    int32_t value;
    std::string text;
    uint8_t checkValid;
    float decodability;
    uint8_t reversed;
    int32_t symbolStart;
    int32_t symbolEnd;
};

inline WidthRead readRun(LinearDecoder& engine, int32_t symbology, const std::vector<float>& modules,
                         const RunLayout& layout = {}) {
    layRun(engine, modules, layout);
    WidthDecode read = {0, -1.0f, kCheckFailed};
    const int32_t value = decoderOf(symbology)(engine, read);
    const DecodeBuffer& text = engine.decoded;
    return {value,
            value >= 0 ? std::string(text.text, text.text + text.length) : std::string(),
            read.checkValid,
            read.decodability,
            engine.run.reversed,
            engine.run.symbolStart,
            engine.run.symbolEnd};
}

// The symbol's elements `first` to `first + count - 1` scaled by `factor`.
inline std::vector<float> widened(std::vector<float> modules, size_t first, size_t count, float factor) {
    for (size_t i = first; i < first + count; ++i)
        modules[i] *= factor;
    return modules;
}

// Spare elements laid around a symbol, the limit set, and where the symbol
// is then read: kNotRead when it is not.
constexpr int32_t kNotRead = -1;
struct SpareCase {
    const char* what;
    std::vector<float> before;
    std::vector<float> after;
    int32_t spareElements;
    int32_t symbolStart;
};

inline void expectSpareCases(const LinearSymbol& symbol, const std::vector<SpareCase>& cases) {
    for (const SpareCase& c : cases) {
        EngineFixture fixture;
        fixture.engine.active.spareElements = c.spareElements;
        const WidthRead r =
            readRun(fixture.engine, symbol.symbology, symbol.widths, {3.0f, 0.0f, false, 1, c.before, c.after});
        if (c.symbolStart == kNotRead) {
            EXPECT_EQ(r.value, kNoSymbol) << symbol.name << ": " << c.what;
            continue;
        }
        EXPECT_EQ(r.value, symbol.read) << symbol.name << ": " << c.what;
        EXPECT_EQ(r.text, symbol.text) << symbol.name << ": " << c.what;
        EXPECT_EQ(r.symbolStart, c.symbolStart) << symbol.name << ": " << c.what;
    }
}
