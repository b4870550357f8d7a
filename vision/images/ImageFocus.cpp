/*
 * Scores contrast from the strongest short-range differences of an image. Differences along
 * sampled rows, then along sampled columns, go into one shared list that keeps the ten largest,
 * and their rounded mean is the score. The order of the two passes does not matter, because the
 * list depends only on the values offered.
 */
#include "vision/images/ImageFocus.h"

#include <cstdlib>

namespace VC {

namespace {

constexpr int32_t kKeptDifferences = 10;
constexpr int32_t kPixelDistance = 3;
constexpr int32_t kSampledLines = 25;
constexpr int32_t kFewLines = 50;
constexpr int32_t kFewLinesStep = 2;

// The largest values offered so far, in descending order.
class TopValues {
public:
    void offer(int32_t value) {
        // A value equal to the smallest kept one is dropped too, as swapping equals would not
        // change the sum.
        if (value <= kept[kKeptDifferences - 1])
            return;
        int32_t i = kKeptDifferences - 1;
        for (; i > 0 && kept[i - 1] < value; --i)
            kept[i] = kept[i - 1];
        kept[i] = value;
    }

    int32_t sum() const {
        int32_t total = 0;
        for (int32_t value : kept)
            total += value;
        return total;
    }

private:
    int32_t kept[kKeptDifferences] = {};
};

// Above 50 lines the step is extent / 25, so 480 lines give step 19 and 26 sampled lines.
int32_t lineStep(int32_t extent) {
    return extent > kFewLines ? extent / kSampledLines : kFewLinesStep;
}

// Offers the differences of pixels kPixelDistance apart along every step-th
// row, or column when not alongRows.
void offerDifferences(const GrayImage& image, bool alongRows, TopValues& top) {
    const int32_t lines = alongRows ? image.height : image.width;
    const int32_t length = alongRows ? image.width : image.height;
    const int32_t step = lineStep(lines);
    for (int32_t line = 0; line < lines; line += step) {
        for (int32_t i = 0; i + kPixelDistance < length; ++i) {
            const int32_t j = i + kPixelDistance;
            const int32_t a = alongRows ? image.row(line)[i] : image.row(i)[line];
            const int32_t b = alongRows ? image.row(line)[j] : image.row(j)[line];
            top.offer(std::abs(a - b));
        }
    }
}

} // namespace

int32_t computeFocusNumber(const GrayImage& image, uint16_t& focusNumber) {
    TopValues top;
    offerDifferences(image, true, top);
    offerDifferences(image, false, top);
    const uint16_t sum = static_cast<uint16_t>(top.sum());
    // Adding 5 rounds to nearest: a sum of 1236 gives 124. Slots never filled count as 0.
    focusNumber = static_cast<uint16_t>((sum + 5) / kKeptDifferences);
    return 0;
}

} // namespace VC
