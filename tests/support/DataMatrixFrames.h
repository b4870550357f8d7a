#pragma once

// Data Matrix symbols for the tests and the benchmarks: the module matrices
// of tests/fixtures/datamatrix/symbols.txt (made by dmtxwrite and zint) and
// frames drawn from them, placed, turned, tilted or dotted.

#include "decode/matrix/datamatrix/DataMatrixGeometry.h"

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

// The fixtures, read once.
inline const std::vector<SymbolFixture>& symbolFixtures() {
    static const std::vector<SymbolFixture> loaded = loadSymbolFixtures();
    return loaded;
}

// The fixture of that name; null when there is none.
inline const SymbolFixture* fixtureNamed(const std::string& name) {
    for (const SymbolFixture& fixture : symbolFixtures()) {
        if (fixture.name == name)
            return &fixture;
    }
    return nullptr;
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
        pointAtRows();
    }
    // A copy points at its own pixels.
    GreyImage(const GreyImage& other) : rows(other.rows), columns(other.columns), pixels(other.pixels) {
        pointAtRows();
    }
    GreyImage& operator=(const GreyImage& other) {
        rows = other.rows;
        columns = other.columns;
        pixels = other.pixels;
        pointAtRows();
        return *this;
    }
    uint8_t& at(int32_t r, int32_t c) { return pixels[static_cast<size_t>(r) * columns + c]; }

private:
    void pointAtRows() {
        rowPointers.clear();
        for (int32_t r = 0; r < rows; ++r)
            rowPointers.push_back(pixels.data() + static_cast<size_t>(r) * columns);
    }
};

// Where a symbol lies in an image: the image point of each corner of the
// symbol's outline, c0 upper left, c1 lower left, c2 lower right, c3 upper
// right of the upright symbol.
struct Placement {
    DataMatrix::Point corners[4];
};

// How a symbol's modules are drawn.
struct DrawStyle {
    double columnDrift = 0; // modules the columns bow off the straight grid in the middle
    double dotSize = 0;     // diameter of a round dot, in modules; 0 draws square modules
    double darkening = 1;   // share of the background's grey a module takes away
};

// Draws the symbol into the image by mapping each pixel back into the
// symbol's unit square (the inverse of the corners' perspective map); 4 x 4
// samples a pixel give grey edges. A module darkens the background it
// covers, to black by default. False when the corners give no transform.
inline bool drawSymbol(GreyImage& image, const Modules& modules, const Placement& placement,
                       const DrawStyle& style = {}) {
    DataMatrix::Transform t{};
    if (!DataMatrix::makeTransform(placement.corners, t))
        return false;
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
                    const double drifted =
                        u * columns - (style.columnDrift != 0 ? style.columnDrift * std::sin(kPi * u) : 0);
                    const int32_t k = std::clamp(static_cast<int32_t>(std::floor(drifted)), 0,
                                                 columns - 1);
                    const int32_t row = static_cast<int32_t>(v * rows);
                    if (style.dotSize > 0) {
                        const double across = drifted - k - 0.5;
                        const double down = v * rows - row - 0.5;
                        if (across * across + down * down > style.dotSize * style.dotSize / 4)
                            continue;
                    }
                    dark += modules[row][k];
                }
            }
            const int32_t taken = static_cast<int32_t>(style.darkening * dark * image.at(r, c));
            image.at(r, c) = static_cast<uint8_t>(image.at(r, c) - taken / 16);
        }
    }
    return true;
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

// A 3 x 3 box blur, as a lens slightly out of focus.
inline GreyImage blurred(const GreyImage& image) {
    GreyImage out = image;
    for (int32_t r = 1; r + 1 < image.rows; ++r) {
        for (int32_t c = 1; c + 1 < image.columns; ++c) {
            int32_t sum = 0;
            for (int32_t dr = -1; dr <= 1; ++dr)
                for (int32_t dc = -1; dc <= 1; ++dc)
                    sum += image.pixels[static_cast<size_t>(r + dr) * image.columns + c + dc];
            out.at(r, c) = static_cast<uint8_t>(sum / 9);
        }
    }
    return out;
}

} // namespace DataMatrixTest
