/*
 * Shrinks grey images by fixed ratios, replacing each output pixel with a weighted mean of a small
 * source block. Both shrinkers first size the output through one helper, then map each output row
 * and column back to a source position in integer arithmetic. The output must be a separate image,
 * as it is resized before the source is read.
 */
#include "vision/images/DisplayShrink.h"

#include "vision/images/Image.h"

namespace VC {
namespace {

// The 2 x 2 block of the four-fifths shrink weighs one of its pixels twice,
// chosen by the output row and column.
int32_t weightedQuad(const uint8_t* top, const uint8_t* bottom, int32_t c, int32_t j, int32_t k) {
    const int32_t rowPhase = j % 5;
    const int32_t columnPhase = k % 5;
    int32_t sum = top[c] + top[c + 1] + bottom[c] + bottom[c + 1];
    if (rowPhase == 0 && columnPhase == 0)
        sum += top[c];
    else if (rowPhase == 0 && columnPhase == 1)
        sum += top[c + 1];
    else if (rowPhase == 1 && columnPhase == 0)
        sum += bottom[c];
    else
        sum += bottom[c + 1];
    // The weights add up to 5, so four pixels of 255 give 1275 * 2 / 10 = 255, which still fits a
    // byte.
    return sum * 2 / 10;
}

// Weights of the three source pixels of the two-fifths shrink.
const int32_t kEvenWeights[3] = {2, 2, 1};
const int32_t kOddWeights[3] = {1, 2, 2};

// An output pixel spans 2.5 source pixels, so the one shared by two neighbours has weight 1 in
// both and the others 2.
const int32_t* weightsFor(int32_t index) {
    return index % 2 == 0 ? kEvenWeights : kOddWeights;
}

// Sizes round down, which keeps the blocks inside the source; the product is 64-bit so that it
// cannot overflow.
bool sizeOutput(const GrayImage& source, GrayImage& out, int32_t numerator) {
    return out.setSize(static_cast<int32_t>(int64_t{numerator} * source.width / 5),
                       static_cast<int32_t>(int64_t{numerator} * source.height / 5));
}

} // namespace

int shrinkImageFourFifths(const GrayImage& source, GrayImage& out) {
    if (!sizeOutput(source, out, 4))
        return kShrinkCannotSize;
    for (int32_t j = 0; j < out.height; ++j) {
        // With 5 source rows, output rows 0 to 3 start at 0 to 3, and the last also reads row 4.
        const int32_t r = 5 * j / 4;
        const uint8_t* top = source.row(r);
        const uint8_t* bottom = source.row(r + 1);
        uint8_t* line = out.row(j);
        for (int32_t k = 0; k < out.width; ++k)
            line[k] = static_cast<uint8_t>(weightedQuad(top, bottom, 5 * k / 4, j, k));
    }
    return kShrinkOk;
}

int shrinkImageTwoFifths(const GrayImage& source, GrayImage& out) {
    if (!sizeOutput(source, out, 2))
        return kShrinkCannotSize;
    for (int32_t j = 0; j < out.height; ++j) {
        // Rows 0, 1, 2 start at 0, 2, 5, so source row 2 is shared by the first two.
        const int32_t r = 5 * j / 2;
        const int32_t* rowWeights = weightsFor(j);
        uint8_t* line = out.row(j);
        for (int32_t k = 0; k < out.width; ++k) {
            const int32_t c = 5 * k / 2;
            const int32_t* columnWeights = weightsFor(k);
            int32_t sum = 0;
            for (int32_t dy = 0; dy < 3; ++dy) {
                const uint8_t* in = source.row(r + dy) + c;
                for (int32_t dx = 0; dx < 3; ++dx)
                    sum += in[dx] * rowWeights[dy] * columnWeights[dx];
            }
            // Row and column weights each add up to 5, hence 25.
            line[k] = static_cast<uint8_t>(sum / 25);
        }
    }
    return kShrinkOk;
}

} // namespace VC
