/*
 * Holds each available set of edge-search kernels to a slow, plain calculation of the same result.
 * Sliding means are compared with plainMeans, which takes them from 64-bit running totals, and
 * quarter-pixel rows with one sampleQuarterPosition call per sample. The random inputs come from
 * generators with fixed seeds, so a failure can be repeated. The randomized tests give each output
 * one spare element to catch writes past the end, and GuardedImage makes reads outside the pixels
 * fault.
 */
#include "vision/paths/EdgeSearchKernels.h"

#include "vision/images/Image.h"
#include "vision/images/QuarterPixelSampler.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The count is used as the end of the four-entry array, so the array has to grow if more than four
// sets can be reported. Only pointers are gathered, and the tests call the kernels through them.
std::vector<const VC::EdgeSearchKernels*> kernelSets() {
    const VC::EdgeSearchKernels* sets[4] = {};
    const int32_t count = VC::availableEdgeSearchKernels(sets, 4);
    return std::vector<const VC::EdgeSearchKernels*>(sets, sets + count);
}

TEST(EdgeSearchKernelsTest, PortableSetComesFirstAndTheChosenSetIsAvailable) {
    const auto sets = kernelSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ(sets[0]->name, "portable");
    // Addresses are compared, so the chosen set must be one of the listed objects and not an equal
    // copy.
    EXPECT_NE(std::find(sets.begin(), sets.end(), &VC::edgeSearchKernels()), sets.end());
}

// A row of values in 0 .. largest with a margin before and after it: runs of
// zeros, of the largest value and of one value (whose means are whole
// numbers), and noise.
std::vector<int32_t> randomValues(std::mt19937& random, int64_t count, int32_t largest) {
    std::vector<int32_t> values(static_cast<size_t>(count));
    std::uniform_int_distribution<int32_t> anyValue(0, largest);
    int32_t run = 0;
    int32_t value = 0;
    for (int32_t& v : values) {
        if (run == 0) {
            run = static_cast<int32_t>(random() % 40) + 1;
            const uint32_t pick = random() % 5;
            // A value of -1 marks a run of noise, where each element is drawn afresh; it cannot
            // clash with a real value, as those start at 0. Picks 3 and 4 both lead here, about
            // two runs in five.
            value = pick == 0 ? 0 : pick == 1 ? largest : pick == 2 ? anyValue(random) : -1;
        }
        --run;
        v = value >= 0 ? value : anyValue(random);
    }
    return values;
}

// The means from running totals of the row in 64 bits, divided as integers.
std::vector<int32_t> plainMeans(const int32_t* values, int32_t first, int32_t last, int32_t behind,
                                int32_t ahead, int64_t scale, int32_t none) {
    // This is the first element that a window reads. For first 0, last 2 and a reach of 1 each
    // way, begin is -1 and length 5, covering elements -1 to 3.
    const int64_t begin = int64_t{first} - behind;
    const int64_t length = int64_t{last} + ahead + 1 - begin;
    // Entry i holds the total of the first i elements, so a window's total is the difference of
    // two entries. That is why there is one entry more than elements, and why the first is 0.
    std::vector<int64_t> sums(static_cast<size_t>(length) + 1, 0);
    std::vector<int64_t> counts(sums.size(), 0);
    for (int64_t i = 0; i < length; ++i) {
        sums[i + 1] = sums[i] + values[begin + i];
        counts[i + 1] = counts[i] + (values[begin + i] != 0 ? 1 : 0);
    }
    std::vector<int32_t> means;
    for (int64_t p = first; p <= last; ++p) {
        const size_t from = static_cast<size_t>(p - behind - begin);
        const size_t to = static_cast<size_t>(p + ahead + 1 - begin);
        // Zeros are left out of the count too. A window of 10, 0, 15 has the mean 25 / 2 = 12 at
        // scale 1 and 25 * 1024 / 2 = 12800 at scale 1024: scaling before the division keeps the
        // fraction. A window of zeros alone gives none.
        const int64_t taken = counts[to] - counts[from];
        means.push_back(taken == 0 ? none
                                   : static_cast<int32_t>((sums[to] - sums[from]) * scale / taken));
    }
    return means;
}

TEST(EdgeSearchKernelsTest, SlidingMeansOfEverySetAreThePlainMeans) {
    struct Kind {
        const char* shows;
        int32_t largest;
        int32_t scale;
        int32_t none;
    };
    // Largest times scale stays below 2^31 in each kind, so the means fit 32 bits even where the
    // sums do not.
    const Kind kinds[] = {
        {"samples smoothed", 255, 1024, 0},
        {"profile windows", 255 * 1024, 1, -1},
        {"means too large for the lanes", 1 << 20, 4, 0},
        {"sums too large for the lanes", (1 << 30) + 7, 1, -1},
    };
    struct Window {
        int32_t behind;
        int32_t ahead;
    };
    // Windows of one, of the edge search's reaches, that end where the
    // lanes do, and the widest ones the lanes hold or not.
    const Window windows[] = {{0, 0},   {1, 1},     {3, 3},       {0, 5},
                              {0, 15},  {7, 8},     {24, 24},     {0, 97},
                              {51, 51}, {400, 400}, {8223, 8224}, {32768, 32768}};
    const int32_t counts[] = {1, 15, 16, 17, 161, 300};
    std::mt19937 random(3217);
    const auto sets = kernelSets();
    for (const Kind& kind : kinds)
        for (const Window& w : windows) {
            const int64_t margin = int64_t{w.behind} + w.ahead + 2;
            // Element first lands 0 to 199 past the margin, and the longest run ends at most 498
            // past it. The margin exceeds either reach, so each window stays inside the row.
            const std::vector<int32_t> row = randomValues(random, 2 * margin + 500, kind.largest);
            for (const int32_t count : counts) {
                // Starting at -1, 0 or 1 checks that positions are counted from first and not from
                // 0.
                const int32_t first = static_cast<int32_t>(random() % 3) - 1;
                const int32_t last = first + count - 1;
                const int32_t* values = row.data() + margin + random() % 200 - first;
                const std::vector<int32_t> expected =
                    plainMeans(values, first, last, w.behind, w.ahead, kind.scale, kind.none);
                for (const VC::EdgeSearchKernels* set : sets) {
                    // The spare element keeps its 99 unless a kernel writes beyond the last mean;
                    // it is removed before the comparison.
                    std::vector<int32_t> out(static_cast<size_t>(count) + 1, 99);
                    set->slidingMeans(values, first, last, w.behind, w.ahead, kind.scale,
                                      kind.largest, kind.none, out.data() - first);
                    ASSERT_EQ(out.back(), 99) << set->name << " wrote past the last mean";
                    out.pop_back();
                    ASSERT_EQ(out, expected)
                        << set->name << ", " << kind.shows << ", window -" << w.behind << " .. +"
                        << w.ahead << ", " << count << " means";
                }
            }
        }
}

TEST(EdgeSearchKernelsTest, SlidingMeansOfFullWindowsAreExact) {
    // Rows of one value with a few zeros: each mean is the value, a whole
    // number, while the sums lie beyond 2^24, where single precision rounds
    // them either way, up to within 2^16 of 2^32. The full windows of 130562
    // have a single-precision quotient just below 130562.
    struct Case {
        int32_t value;
        int32_t behind;
        int32_t ahead;
    };
    const Case cases[] = {{255 * 1024, 8223, 8224},   {255 * 1024 - 1, 8223, 8223},
                          {255 * 1024 - 3, 100, 100}, {200001, 40, 41},
                          {131071, 0, 1000},          {130562, 8223, 8224}};
    for (const Case& c : cases) {
        const int32_t window = c.behind + c.ahead + 1;
        std::vector<int32_t> row(static_cast<size_t>(window) * 3, c.value);
        // The shortest window here has 82 values, more than both groups of zeros together, so no
        // window is empty and -1 is not expected anywhere.
        std::fill(row.begin(), row.begin() + 5, 0);
        std::fill(row.begin() + window, row.begin() + window + 3, 0);
        // With this offset the first window starts at row element 1, and the last, at position 2 *
        // window - 1, ends on the row's final element.
        const int32_t* values = row.data() + c.behind + 1;
        const int32_t last = static_cast<int32_t>(row.size()) - window - 1;
        const std::vector<int32_t> expected = plainMeans(values, 0, last, c.behind, c.ahead, 1, -1);
        for (const VC::EdgeSearchKernels* set : kernelSets()) {
            std::vector<int32_t> out(static_cast<size_t>(last) + 1);
            // The bound passed is 255 * 1024 even for cases with smaller values: it is an upper
            // limit, not the row's actual maximum.
            set->slidingMeans(values, 0, last, c.behind, c.ahead, 1, 255 * 1024, -1, out.data());
            EXPECT_EQ(out, expected) << set->name << ", value " << c.value << ", window " << window;
        }
    }
}

// An image whose pixels begin right after, or end right before, a page that
// cannot be read, so a read outside it faults.
class GuardedImage {
public:
    // The whole range is mapped without access and only its middle opened, so the pages on both
    // sides keep faulting. Pixels that do not fill whole pages can touch only one of these, hence
    // atEnd.
    GuardedImage(int32_t width, int32_t height, bool atEnd) {
        page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t bytes = static_cast<size_t>(width) * height;
        // Rounds up to whole pages: with pages of 4096 bytes, the 851 pixels of a 37 x 23 image
        // get 4096 bytes, and with atEnd they start at offset 3245.
        inner = (bytes + page - 1) / page * page;
        mapping = static_cast<uint8_t*>(
            mmap(nullptr, inner + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(mapping + page, inner, PROT_READ | PROT_WRITE);
        uint8_t* pixels = mapping + page + (atEnd ? inner - bytes : 0);
        image.attachBuffer(pixels, width, height, -1);
    }
    // The destructor body runs before the image member is destroyed, so the pixels are already
    // gone at that point.
    ~GuardedImage() { munmap(mapping, inner + 2 * page); }
    // A copy would unmap the same pages a second time.
    GuardedImage(const GuardedImage&) = delete;
    GuardedImage& operator=(const GuardedImage&) = delete;

    VC::GrayImage image;

private:
    size_t page = 0;
    size_t inner = 0;
    uint8_t* mapping = nullptr;
};

// Sample j lies at (x + j * stepX, y + j * stepY), in units of 1/4096 pixel.
struct SampledRow {
    int64_t x;
    int64_t y;
    int64_t stepX;
    int64_t stepY;
    int32_t count;
};

// Rows in every direction that start and end inside, outside and across the
// image's edges, at the edge search's steps (4096 a pixel) and others.
std::vector<SampledRow> randomRows(std::mt19937& random, const VC::GrayImage& image) {
    std::uniform_int_distribution<int64_t> anyX(-4096 * 3, 4096 * (int64_t{image.width} + 3));
    std::uniform_int_distribution<int64_t> anyY(-4096 * 3, 4096 * (int64_t{image.height} + 3));
    std::uniform_int_distribution<int64_t> anyStep(-6000, 6000);
    const int32_t counts[] = {1, 2, 15, 16, 17, 31, 48, 100};
    std::vector<SampledRow> rows;
    for (int32_t k = 0; k < 60; ++k) {
        // One row in four runs along x at a pixel a sample. As the counts repeat after eight rows,
        // these rows have 1 or 17 samples.
        const bool axis = k % 4 == 0;
        rows.push_back({anyX(random), anyY(random), axis ? 4096 : anyStep(random),
                        axis ? 0 : anyStep(random), counts[k % std::size(counts)]});
    }
    return rows;
}

TEST(EdgeSearchKernelsTest, QuarterPixelRowsOfEverySetAreTheSamplesAtEachPosition) {
    struct Size {
        int32_t width;
        int32_t height;
    };
    // Images of one pixel, of fewer pixels than a 32-bit word, of one row or
    // column, and of odd sizes.
    const Size sizes[] = {{1, 1}, {3, 1}, {2, 2}, {1, 40}, {40, 1}, {37, 23}, {64, 9}};
    std::mt19937 random(752);
    const auto sets = kernelSets();
    for (const Size& size : sizes)
        for (const bool atEnd : {false, true}) {
            GuardedImage guarded(size.width, size.height, atEnd);
            const VC::GrayImage& image = guarded.image;
            for (int64_t i = 0; i < image.pixelCount(); ++i)
                image.pixels[i] = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
            std::vector<SampledRow> rows = randomRows(random, image);
            // Positions of 32 bits and beyond, and steps beyond them.
            const int64_t edge = int64_t{1} << 31;
            // Starting 20 pixels below 2^31, this row crosses that limit at sample 20, in the
            // middle of its run.
            rows.push_back({edge - 4096 * 20, 4096, 4096, 0, 40});
            rows.push_back({-edge, 4096, 4096, 0, 40});
            // Sample 2 lies at 4096 + 2^32. Cut to 32 bits it would be 4096 again, a position
            // inside the larger images.
            rows.push_back({4096, 4096, edge, 1, 3});
            rows.push_back({4096, 4096, -edge, 0, 3});
            for (const SampledRow& row : rows) {
                std::vector<uint8_t> expected;
                // The shift by 10 turns 1/4096 pixel into quarter pixels, rounding down: 6144, or
                // 1.5 pixels, becomes 6. With j in 64 bits the products do not overflow for the
                // large steps.
                for (int64_t j = 0; j < row.count; ++j)
                    expected.push_back(VC::sampleQuarterPosition(
                        image, (row.x + j * row.stepX) >> 10, (row.y + j * row.stepY) >> 10));
                for (const VC::EdgeSearchKernels* set : sets) {
                    std::vector<uint8_t> out(static_cast<size_t>(row.count) + 1, 99);
                    set->quarterPixelRow(image, row.x, row.y, row.stepX, row.stepY, row.count,
                                         out.data());
                    ASSERT_EQ(out.back(), 99) << set->name << " wrote past the row";
                    out.pop_back();
                    ASSERT_EQ(out, expected)
                        << set->name << ", " << size.width << " x " << size.height << " from "
                        << row.x << ", " << row.y << " by " << row.stepX << ", " << row.stepY;
                }
            }
        }
}

} // namespace
