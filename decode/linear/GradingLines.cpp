// The ten lines drawn across a code once it is read and outlined: each is
// decoded, graded and checked against the first read.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A confirming line's symbol must end this close to where its line was drawn.
constexpr int32_t kEndTolerance = 10;
// Quiet-zone settings this small read twice as far past each end.
constexpr int32_t kWideExtensionQuietZone = 3;

struct Step {
    double row;
    double column;
};

Step stepBetween(ImagePoint from, ImagePoint to, double parts) {
    return {(to.row - from.row) / parts, (to.column - from.column) / parts};
}

ImagePoint movedBy(ImagePoint from, const Step& step, int32_t times) {
    return {static_cast<int32_t>(std::lround(from.row + times * step.row)),
            static_cast<int32_t>(std::lround(from.column + times * step.column))};
}

bool closeTo(ImagePoint a, ImagePoint b) {
    return std::abs(a.row - b.row) <= kEndTolerance && std::abs(a.column - b.column) <= kEndTolerance;
}

} // namespace

int32_t LinearDecoder::placeGradingLines(ImagePoint first, ImagePoint last, const CodeOutline& outline,
                                         int32_t divisions, int32_t& selected) {
    const ImagePoint* c = outline.corners;
    const Step near = stepBetween(c[0], c[1], divisions);
    if (near.row * near.row + near.column * near.column <= 3.0)
        return -1;
    // How many near steps the read line lies from corner 0, along the larger part.
    const double along = std::fabs(near.column) >= std::fabs(near.row) ? (first.column - c[0].column) / near.column
                                                                          : (first.row - c[0].row) / near.row;
    const int32_t u = std::clamp(static_cast<int32_t>(along), 1, kGradedLines);
    selected = u - 1;
    const Step before = stepBetween(c[3], last, u);
    const Step after = stepBetween(last, c[2], divisions - u);
    GradingLines& lines = search.gradingLines;
    for (int32_t i = 0; i < kGradedLines; ++i) {
        lines.first[i] = movedBy(first, near, i - selected);
        lines.last[i] = movedBy(last, i <= selected ? before : after, i - selected);
        for (const ImagePoint& p : {lines.first[i], lines.last[i]})
            if (p.row < 0 || p.row >= rows || p.column < 0 || p.column >= columns)
                return -1;
    }
    const bool even = std::lround(before.row) == std::lround(after.row) &&
                      std::lround(before.column) == std::lround(after.column);
    return even ? 0 : 1;
}

bool LinearDecoder::gradeAndConfirmLines(int32_t contrast, int32_t& selected, int32_t firstExtension,
                                         int32_t lastExtension) {
    if (active.quietZone >= 1 && active.quietZone <= kWideExtensionQuietZone) {
        firstExtension *= 2;
        lastExtension *= 2;
    }
    FirstRead& firstRead = search.firstRead;
    const GradingLines& lines = search.gradingLines;
    for (int32_t i = 0; i < kGradedLines; ++i) {
        if (i == selected)
            continue;
        float decodability = -1.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        int32_t length = 0;
        const int32_t value = decodeSegmentLine(lines.first[i], lines.last[i], firstExtension, lastExtension,
                                                contrast, decodability, quietZoneMet, checkValid, length);
        if (timeLimitReached())
            return false;
        int32_t decode = value == kNoSymbol ? kLineNotDecoded : kLineNotProfiled;
        if (value > 0) {
            ImagePoint a{};
            ImagePoint b{};
            stretchEndPoints(a, b);
            const DecodeBuffer& text = decoded;
            decode = kLineDecoded;
            if (firstRead.checkValid != 0 && checkValid == 0) {
                decode = kLineNotDecoded;
            } else if (firstRead.checkValid == 0 && checkValid != 0) {
                // A line whose check holds replaces a first read whose check failed.
                grading.beginSlot(resultCount);
                selected = i;
                storeSlotText(slots[resultCount], text.text, text.length);
                firstRead.length = std::clamp(text.length, 0, kTextCapacity - 1);
                std::memcpy(firstRead.text, text.text, static_cast<size_t>(firstRead.length));
                firstRead.checkValid = checkValid;
            } else if (text.length != firstRead.length ||
                       std::memcmp(text.text, firstRead.text, static_cast<size_t>(firstRead.length)) != 0 ||
                       !closeTo(a, lines.first[i]) || !closeTo(b, lines.last[i])) {
                // A line read again (edges at their neighbourhood's level,
                // or samples five pixels across) only adds reads: one that
                // disagrees counts as a line that read nothing.
                if (line.reread == 0)
                    return false;
                decode = kLineNotDecoded;
            }
            if (decode == kLineDecoded)
                grading.recordScanLine(i, quietZoneMet, checkValid, a.column, a.row, b.column, b.row, text.text,
                                       text.length);
        }
        if (!active.grading) {
            grading.addDecodeOnly(decode, i);
            continue;
        }
        if (decode != kLineNotProfiled)
            measureElementExtremes(length);
        grading.addLinearScan(decode, decodability, i);
    }
    return true;
}
