// The function-pattern templates: which modules are finder, separator,
// timing, alignment and version modules, and the value each must have.
#include "decode/matrix/qr/QrDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kFinderBlock = 8; // the finder and its separator
constexpr int32_t kTimingLine = 6;
constexpr int32_t kMicroTimingLine = 0;
constexpr int32_t kVersionInfoFrom = 7;

// The template of one symbol; the size is read once, as writes of single
// bytes could otherwise be taken to change it.
struct Template {
    explicit Template(QrWorkArea& work) : modules(work.functionTemplate), size(work.size) {}

    void set(int32_t row, int32_t column, int32_t dark) {
        modules[row * size + column] = static_cast<uint8_t>(dark);
    }
    bool isFree(int32_t row, int32_t column) const {
        return modules[row * size + column] == kQrNoFunction;
    }

    uint8_t* modules;
    int32_t size;
};

// A finder's 7 x 7 rings and the light separator round it, clipped to the
// symbol: dark centre 3 x 3, light ring, dark ring, light separator.
void placeFinder(Template& t, int32_t centreRow, int32_t centreColumn) {
    for (int32_t dr = -4; dr <= 4; ++dr)
        for (int32_t dc = -4; dc <= 4; ++dc) {
            const int32_t row = centreRow + dr;
            const int32_t column = centreColumn + dc;
            if (row < 0 || row >= t.size || column < 0 || column >= t.size)
                continue;
            const int32_t ring = std::max(std::abs(dr), std::abs(dc));
            t.set(row, column, ring <= 1 || ring == 3);
        }
}

void placeAlignment(Template& t, int32_t centreRow, int32_t centreColumn) {
    for (int32_t dr = -2; dr <= 2; ++dr)
        for (int32_t dc = -2; dc <= 2; ++dc)
            t.set(centreRow + dr, centreColumn + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
}

// Timing modules are dark at even positions.
void placeTiming(Template& t, int32_t line, int32_t from) {
    for (int32_t i = from; i < t.size; ++i) {
        if (t.isFree(line, i))
            t.set(line, i, i % 2 == 0);
        if (t.isFree(i, line))
            t.set(i, line, i % 2 == 0);
    }
}

bool overlapsFinder(int32_t row, int32_t column, int32_t last) {
    return (row == kTimingLine && (column == kTimingLine || column == last)) ||
           (row == last && column == kTimingLine);
}

// Bit k of the version code: top-right block row k / 3, column size - 11 +
// k % 3; the bottom-left block is its transpose.
void placeVersionInfo(Template& t, int32_t version) {
    const int32_t code = Qr::versionCode(version);
    for (int32_t k = 0; k < 18; ++k) {
        const int32_t bit = (code >> k) & 1;
        t.set(k / 3, t.size - 11 + k % 3, bit);
        t.set(t.size - 11 + k % 3, k / 3, bit);
    }
}

void clearTemplate(QrWorkArea& work) {
    std::memset(work.functionTemplate, kQrNoFunction, sizeof work.functionTemplate);
}

} // namespace

// The size follows from the version, so the template never leaves the grid.
void QrDecoder::buildTemplate() {
    QrWorkArea& w = *work;
    w.micro = false;
    w.size = Qr::symbolSize(w.version);
    clearTemplate(w);
    Template t(w);
    const int32_t far = t.size - 4;
    placeFinder(t, 3, 3);
    placeFinder(t, 3, far);
    placeFinder(t, far, 3);
    int32_t centres[Qr::kMaxAlignmentCentres];
    const int32_t count = Qr::alignmentCentres(w.version, centres);
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j)
            if (!overlapsFinder(centres[i], centres[j], centres[count - 1]))
                placeAlignment(t, centres[i], centres[j]);
    placeTiming(t, kTimingLine, kFinderBlock);
    if (w.version >= kVersionInfoFrom)
        placeVersionInfo(t, w.version);
}

void QrDecoder::buildMicroTemplate() {
    QrWorkArea& w = *work;
    w.micro = true;
    w.size = Qr::microSymbolSize(w.version);
    clearTemplate(w);
    Template t(w);
    placeFinder(t, 3, 3);
    placeTiming(t, kMicroTimingLine, kFinderBlock);
}
