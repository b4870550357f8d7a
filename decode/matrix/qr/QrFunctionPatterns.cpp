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

void setTemplate(QrWorkArea& work, int32_t row, int32_t column, int32_t dark) {
    work.functionTemplate[row * work.size + column] = static_cast<uint8_t>(dark);
}

// A finder's 7 x 7 rings and the light separator round it, clipped to the
// symbol: dark centre 3 x 3, light ring, dark ring, light separator.
void placeFinder(QrWorkArea& work, int32_t centreRow, int32_t centreColumn) {
    for (int32_t dr = -4; dr <= 4; ++dr)
        for (int32_t dc = -4; dc <= 4; ++dc) {
            const int32_t row = centreRow + dr;
            const int32_t column = centreColumn + dc;
            if (row < 0 || row >= work.size || column < 0 || column >= work.size)
                continue;
            const int32_t ring = std::max(std::abs(dr), std::abs(dc));
            setTemplate(work, row, column, ring <= 1 || ring == 3);
        }
}

void placeAlignment(QrWorkArea& work, int32_t centreRow, int32_t centreColumn) {
    for (int32_t dr = -2; dr <= 2; ++dr)
        for (int32_t dc = -2; dc <= 2; ++dc)
            setTemplate(work, centreRow + dr, centreColumn + dc,
                        std::max(std::abs(dr), std::abs(dc)) != 1);
}

// Timing modules are dark at even positions.
void placeTiming(QrWorkArea& work, int32_t line, int32_t from) {
    for (int32_t i = from; i < work.size; ++i) {
        if (work.templateModule(line, i) == kQrNoFunction)
            setTemplate(work, line, i, i % 2 == 0);
        if (work.templateModule(i, line) == kQrNoFunction)
            setTemplate(work, i, line, i % 2 == 0);
    }
}

bool overlapsFinder(int32_t row, int32_t column, int32_t last) {
    return (row == kTimingLine && (column == kTimingLine || column == last)) ||
           (row == last && column == kTimingLine);
}

// Bit k of the version code: top-right block row k / 3, column size - 11 +
// k % 3; the bottom-left block is its transpose.
void placeVersionInfo(QrWorkArea& work) {
    const int32_t code = Qr::versionCode(work.version);
    for (int32_t k = 0; k < 18; ++k) {
        const int32_t bit = (code >> k) & 1;
        setTemplate(work, k / 3, work.size - 11 + k % 3, bit);
        setTemplate(work, work.size - 11 + k % 3, k / 3, bit);
    }
}

void clearTemplate(QrWorkArea& work) {
    std::memset(work.functionTemplate, kQrNoFunction, sizeof work.functionTemplate);
}

} // namespace

void QrDecoder::buildTemplate() {
    QrWorkArea& w = *work;
    w.micro = false;
    clearTemplate(w);
    const int32_t centre = 3;
    const int32_t far = w.size - 4;
    placeFinder(w, centre, centre);
    placeFinder(w, centre, far);
    placeFinder(w, far, centre);
    int32_t centres[Qr::kMaxAlignmentCentres];
    const int32_t count = Qr::alignmentCentres(w.version, centres);
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j)
            if (!overlapsFinder(centres[i], centres[j], centres[count - 1]))
                placeAlignment(w, centres[i], centres[j]);
    placeTiming(w, kTimingLine, kFinderBlock);
    if (w.version >= kVersionInfoFrom)
        placeVersionInfo(w);
}

void QrDecoder::buildMicroTemplate() {
    QrWorkArea& w = *work;
    w.micro = true;
    clearTemplate(w);
    placeFinder(w, 3, 3);
    placeTiming(w, kMicroTimingLine, kFinderBlock);
}
