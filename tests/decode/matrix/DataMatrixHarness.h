#pragma once

// Test helpers of the Data Matrix decoder: the symbols of
// tests/fixtures/datamatrix/symbols.txt, an engine with one handle ready to
// take a fitted grid, and images of symbols drawn from their modules.

#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DataMatrixTest {

using Modules = std::vector<std::vector<uint8_t>>; // top row first, 1 dark

constexpr double kPi = 3.14159265358979323846;

struct SymbolFixture {
    std::string name;
    std::string made;
    int32_t rows = 0;
    int32_t columns = 0;
    bool fails = false;
    std::string text;
    bool hasAppend = false;
    int32_t append[4] = {};
    std::vector<uint8_t> codewords;
    Modules modules;
};

inline std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::vector<uint8_t> modulesFromHex(const std::string& hex, int32_t columns) {
    std::vector<uint8_t> row;
    for (char digit : hex) {
        const int value = std::stoi(std::string(1, digit), nullptr, 16);
        for (int bit = 3; bit >= 0 && static_cast<int32_t>(row.size()) < columns; --bit)
            row.push_back(static_cast<uint8_t>(value >> bit & 1));
    }
    return row;
}

inline std::vector<SymbolFixture> loadSymbolFixtures() {
    std::ifstream file(std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/datamatrix/symbols.txt");
    std::vector<SymbolFixture> fixtures;
    std::string line;
    SymbolFixture current;
    bool inMatrix = false;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (inMatrix && key != "end") {
            current.modules.push_back(modulesFromHex(key, current.columns));
        } else if (key == "symbol") {
            current = SymbolFixture{};
            words >> current.name;
        } else if (key == "made") {
            current.made = line.substr(5);
        } else if (key == "size") {
            char by = 0;
            words >> current.rows >> by >> current.columns;
        } else if (key == "text") {
            std::string hex;
            words >> hex;
            current.text = fromHex(hex);
        } else if (key == "fails") {
            current.fails = true;
        } else if (key == "append") {
            current.hasAppend = true;
            for (int32_t& value : current.append)
                words >> value;
        } else if (key == "codewords") {
            std::string hex;
            while (words >> hex)
                current.codewords.push_back(static_cast<uint8_t>(std::stoi(hex, nullptr, 16)));
        } else if (key == "matrix") {
            inMatrix = true;
        } else if (key == "end") {
            inMatrix = false;
            fixtures.push_back(current);
        }
    }
    return fixtures;
}

inline const SymbolFixture& findFixture(const std::vector<SymbolFixture>& fixtures,
                                        const std::string& name) {
    for (const SymbolFixture& fixture : fixtures) {
        if (fixture.name == name)
            return fixture;
    }
    ADD_FAILURE() << "no fixture " << name;
    return fixtures.front();
}

// A symbol seen in a mirror: its columns in reverse order.
inline Modules mirrored(const Modules& modules) {
    Modules out = modules;
    for (auto& row : out)
        std::reverse(row.begin(), row.end());
    return out;
}

// An 8-bit image held row by row.
struct GreyImage {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<uint8_t> pixels;
    std::vector<const uint8_t*> rowPointers;

    GreyImage(int32_t rowCount, int32_t columnCount, uint8_t fill)
        : rows(rowCount), columns(columnCount),
          pixels(static_cast<size_t>(rowCount) * columnCount, fill) {
        for (int32_t r = 0; r < rows; ++r)
            rowPointers.push_back(pixels.data() + static_cast<size_t>(r) * columns);
    }
    uint8_t& at(int32_t r, int32_t c) { return pixels[static_cast<size_t>(r) * columns + c]; }
};

// Where a symbol lies in an image: the image point of each corner of the
// symbol's outline, c0 upper left, c1 lower left, c2 lower right, c3 upper
// right of the upright symbol.
struct Placement {
    DataMatrix::Point corners[4];
};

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

// Draws the symbol into the image by mapping each pixel back into the
// symbol's unit square (the inverse of the corners' perspective map); 4 x 4
// samples a pixel give grey edges. columnDrift moves the module columns off
// the straight grid, by up to that many modules in the middle.
inline void drawSymbol(GreyImage& image, const Modules& modules, const Placement& placement,
                       double columnDrift = 0) {
    DataMatrix::Transform t{};
    ASSERT_TRUE(DataMatrix::makeTransform(placement.corners, t));
    // [row, column, w] = [u, v, 1] M, so [u, v, 1] is [row, column, 1] times
    // the adjugate of M, up to scale.
    const double m[3][3] = {{t.m11, t.m12, t.m13}, {t.m21, t.m22, t.m23}, {t.m31, t.m32, t.m33}};
    double inverse[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            inverse[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        }
    }
    const int32_t rows = static_cast<int32_t>(modules.size());
    const int32_t columns = static_cast<int32_t>(modules[0].size());
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& corner : placement.corners) {
        top = std::min(top, corner.row);
        bottom = std::max(bottom, corner.row);
        left = std::min(left, corner.column);
        right = std::max(right, corner.column);
    }
    const int32_t firstRow = std::max(0, static_cast<int32_t>(top) - 1);
    const int32_t lastRow = std::min(image.rows - 1, static_cast<int32_t>(bottom) + 1);
    const int32_t firstColumn = std::max(0, static_cast<int32_t>(left) - 1);
    const int32_t lastColumn = std::min(image.columns - 1, static_cast<int32_t>(right) + 1);
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            int32_t dark = 0;
            for (int32_t sr = 0; sr < 4; ++sr) {
                for (int32_t sc = 0; sc < 4; ++sc) {
                    const double y = r + (sr + 0.5) / 4;
                    const double x = c + (sc + 0.5) / 4;
                    const double a = y * inverse[0][0] + x * inverse[1][0] + inverse[2][0];
                    const double b = y * inverse[0][1] + x * inverse[1][1] + inverse[2][1];
                    const double w = y * inverse[0][2] + x * inverse[1][2] + inverse[2][2];
                    const double u = a / w;
                    const double v = b / w;
                    if (u < 0 || u >= 1 || v < 0 || v >= 1)
                        continue;
                    const double drifted = u * columns - columnDrift * std::sin(kPi * u);
                    const int32_t k = std::clamp(static_cast<int32_t>(std::floor(drifted)), 0,
                                                 columns - 1);
                    const int32_t row = static_cast<int32_t>(v * rows);
                    dark += modules[row][k];
                }
            }
            image.at(r, c) = static_cast<uint8_t>(image.at(r, c) - dark * image.at(r, c) / 16);
        }
    }
}

// An upright symbol with its upper left corner at (top, left) and square
// modules of the given size.
inline Placement uprightPlacement(const Modules& modules, float top, float left, float module) {
    const float height = module * static_cast<float>(modules.size());
    const float width = module * static_cast<float>(modules[0].size());
    return {{{top, left}, {top + height, left}, {top + height, left + width}, {top, left + width}}};
}

// The same outline turned by angle (radians) about its centre.
inline Placement turned(const Placement& placement, float angle) {
    float centreRow = 0;
    float centreColumn = 0;
    for (const auto& corner : placement.corners) {
        centreRow += corner.row / 4;
        centreColumn += corner.column / 4;
    }
    Placement out = placement;
    for (auto& corner : out.corners) {
        const float dr = corner.row - centreRow;
        const float dc = corner.column - centreColumn;
        corner.row = centreRow + dr * std::cos(angle) - dc * std::sin(angle);
        corner.column = centreColumn + dr * std::sin(angle) + dc * std::cos(angle);
    }
    return out;
}

} // namespace DataMatrixTest
