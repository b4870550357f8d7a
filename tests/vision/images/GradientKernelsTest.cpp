/*
 * Holds every available kernel set to a slow scalar reference: plain sums for smoothing and Sobel,
 * the squared test for weak candidates, cordicMagnitudeAngle for polar values and makeEdgeWord for
 * edge words. The sets come from kernelSets(), and the tests on random input repeat each check for
 * every length in kCounts, so that full batches and leftovers both count. Results must match
 * exactly, with no tolerance. Each random test seeds its own generator with a constant, so a
 * failure repeats with the same data.
 */
#include "vision/images/GradientKernels.h"

#include "vision/geometry/EdgeWord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Counts that end full batches, part batches and odd stretches.
constexpr int32_t kCounts[] = {1, 2, 7, 8, 9, 31, 63, 64, 65, 127, 200, 751, 1023};

// The vector holds bare pointers and owns no set. The count returned is used as the end of the
// range, so it must not exceed the four slots offered; more sets need a larger array and limit
// here.
std::vector<const VC::GradientKernels*> kernelSets() {
    const VC::GradientKernels* sets[4] = {};
    const int32_t count = VC::availableGradientKernels(sets, 4);
    return std::vector<const VC::GradientKernels*>(sets, sets + count);
}

// Bytes of a row with a margin of one on each side, mostly random with runs
// of the extremes.
std::vector<uint8_t> randomRow(std::mt19937& random, int32_t count) {
    // Element 0 is the left neighbour of the first pixel and element count + 1 the right neighbour
    // of the last. Callers therefore pass data() + 1, and a kernel may read index -1 and index
    // count.
    std::vector<uint8_t> row(static_cast<size_t>(count) + 2);
    for (uint8_t& b : row) {
        // One byte in eight is forced to 0 and one in eight to 255; the rest take the low byte of
        // a second draw.
        const uint32_t pick = random() % 8;
        b = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random());
    }
    return row;
}

// Sobel components of 8-bit pixels: anywhere in -1020..1020, the ends often.
std::vector<int16_t> randomComponents(std::mt19937& random, int32_t count) {
    std::vector<int16_t> values(static_cast<size_t>(count));
    for (int16_t& v : values) {
        const uint32_t pick = random() % 10;
        // Three in ten are forced to an end or to zero. For the others, % 2041 gives 0..2040 and
        // subtracting 1020 centres that on zero; the inner cast keeps the subtraction signed.
        v = pick == 0   ? -1020
            : pick == 1 ? 1020
            : pick == 2 ? 0
                        : static_cast<int16_t>(static_cast<int32_t>(random() % 2041) - 1020);
    }
    return values;
}

// The chosen set is looked up by address, not by name, so gradientKernels() must return a
// reference to one of the listed sets; an equal copy would fail.
TEST(GradientKernelsTest, PortableSetComesFirstAndTheChosenSetIsAvailable) {
    const auto sets = kernelSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ(sets[0]->name, "portable");
    bool found = false;
    for (const VC::GradientKernels* set : sets)
        found = found || set == &VC::gradientKernels();
    EXPECT_TRUE(found);
}

TEST(GradientKernelsTest, SmoothedRowWeighsTheNeighbourhoodLikeThePlainSum) {
    std::mt19937 random(1120);
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts) {
            const auto up = randomRow(random, count);
            const auto middle = randomRow(random, count);
            const auto down = randomRow(random, count);
            std::vector<uint8_t> out(static_cast<size_t>(count));
            set->smoothedRow(up.data() + 1, middle.data() + 1, down.data() + 1, count, out.data());
            for (int32_t i = 0; i < count; ++i) {
                const int32_t x = i + 1;
                // The weights 1 2 1, 2 4 2, 1 2 1 add up to 16, so the shift by 4 divides by their
                // sum. It rounds down: a sum of 24 gives 1. Nine pixels of 255 give 4080 and so
                // 255 again, which means the result fits a byte without clamping.
                const int32_t sum = up[x - 1] + 2 * up[x] + up[x + 1] + 2 * middle[x - 1] +
                                    4 * middle[x] + 2 * middle[x + 1] + down[x - 1] +
                                    2 * down[x] + down[x + 1];
                ASSERT_EQ(out[i], sum >> 4) << set->name << ", " << count << " at " << i;
            }
        }
}

TEST(GradientKernelsTest, SobelRowGivesThePlainKernelsSums) {
    std::mt19937 random(1121);
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts) {
            const auto top = randomRow(random, count);
            const auto middle = randomRow(random, count);
            const auto bottom = randomRow(random, count);
            std::vector<int16_t> gx(static_cast<size_t>(count)), gy(static_cast<size_t>(count));
            set->sobelRow(top.data() + 1, middle.data() + 1, bottom.data() + 1, count, gx.data(),
                          gy.data());
            for (int32_t i = 0; i < count; ++i) {
                const int32_t x = i + 1;
                // Right column minus left, and below, bottom row minus top. A left column of 0
                // beside a right column of 255 gives 4 * 255 = 1020, the largest value possible,
                // so the 16-bit outputs cannot overflow.
                const int32_t expectedX = (top[x + 1] + 2 * middle[x + 1] + bottom[x + 1]) -
                                          (top[x - 1] + 2 * middle[x - 1] + bottom[x - 1]);
                const int32_t expectedY = (bottom[x - 1] + 2 * bottom[x] + bottom[x + 1]) -
                                          (top[x - 1] + 2 * top[x] + top[x + 1]);
                ASSERT_EQ(gx[i], expectedX) << set->name << ", " << count << " at " << i;
                ASSERT_EQ(gy[i], expectedY) << set->name << ", " << count << " at " << i;
            }
        }
}

TEST(GradientKernelsTest, WeakCandidatesAreThePixelsThatPassTheSquaredTest) {
    std::mt19937 random(1122);
    // The smallest possible sum is 1 + 1 = 2, so bounds 0 and 1 mark every pixel. 2 * 1021 * 1021
    // is reached only when both components are 1020 or -1020, and INT32_MAX never.
    const int32_t bounds[] = {0, 1, 1600, 6400, 40 * 40 + 1, 2 * 1021 * 1021, INT32_MAX};
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts)
            for (const int32_t bound : bounds) {
                const auto gx = randomComponents(random, count);
                const auto gy = randomComponents(random, count);
                // The marks start at 7, neither of the two legal values, so an element the kernel
                // skips is caught.
                std::vector<uint8_t> marks(static_cast<size_t>(count), 7);
                const int32_t marked =
                    set->weakCandidates(gx.data(), gy.data(), count, bound, marks.data());
                int32_t expectedMarked = 0;
                for (int32_t i = 0; i < count; ++i) {
                    // One is added to each absolute component before squaring. With gy = 0, gx =
                    // 39 gives 40 * 40 + 1 = 1601 and just passes the bound of 1601, while gx = 38
                    // gives 1522 and fails. The comparison includes equality.
                    const int64_t ax = std::abs(gx[i]) + 1;
                    const int64_t ay = std::abs(gy[i]) + 1;
                    const int32_t expected = ax * ax + ay * ay >= bound ? 1 : 0;
                    ASSERT_EQ(marks[i], expected)
                        << set->name << ", bound " << bound << " at " << i;
                    expectedMarked += expected;
                }
                ASSERT_EQ(marked, expectedMarked) << set->name << ", bound " << bound;
            }
}

// Compares one cordicPolar call with the scalar result for each vector. The length comes from gx,
// so gy must be at least as long. A failed ASSERT leaves only this helper; the caller's loops go
// on to the next set or length.
void expectPolarAsCordic(const VC::GradientKernels& set, const std::vector<int32_t>& gx,
                         const std::vector<int32_t>& gy) {
    const int32_t count = static_cast<int32_t>(gx.size());
    // Starting at -1 keeps an element the kernel never wrote from passing as a fresh zero.
    std::vector<int32_t> magnitude(gx.size(), -1), angle(gx.size(), -1);
    set.cordicPolar(gx.data(), gy.data(), count, magnitude.data(), angle.data());
    for (int32_t i = 0; i < count; ++i) {
        const VC::PolarVector p = VC::cordicMagnitudeAngle(gx[i], gy[i]);
        ASSERT_EQ(magnitude[i], p.magnitude)
            << set.name << ": (" << gx[i] << ", " << gy[i] << ") of " << count;
        ASSERT_EQ(angle[i], p.angle) << set.name << ": (" << gx[i] << ", " << gy[i] << ") of "
                                     << count;
    }
}

TEST(GradientKernelsTest, CordicPolarAgreesWithTheScalarCordicOnRandomVectors) {
    std::mt19937 random(1123);
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts) {
            const auto x = randomComponents(random, count);
            const auto y = randomComponents(random, count);
            // The components are drawn as 16-bit values and widened, since cordicPolar takes
            // 32-bit input.
            expectPolarAsCordic(*set, std::vector<int32_t>(x.begin(), x.end()),
                                std::vector<int32_t>(y.begin(), y.end()));
        }
}

// Every seventh vector of the square the Sobel of 8-bit pixels reaches, and
// the axes, diagonals and the corners, where the angle is folded and mirrored.
TEST(GradientKernelsTest, CordicPolarAgreesWithTheScalarCordicAcrossTheGradientSquare) {
    std::vector<int32_t> gx, gy;
    // Steps of 7 from -1020 run to 1017 and step over 0, so this grid touches neither the axes nor
    // the far edges. The loop after it adds those cases.
    for (int32_t y = -1020; y <= 1020; y += 7)
        for (int32_t x = -1020; x <= 1020; x += 7) {
            gx.push_back(x);
            gy.push_back(y);
        }
    for (int32_t v = -1020; v <= 1020; ++v) {
        // The last two pairs lie one step off an axis, where a small component decides on which
        // side the angle falls.
        const int32_t pairs[][2] = {{v, 0}, {0, v}, {v, v}, {v, -v}, {v, 1}, {1, v}};
        for (const auto& p : pairs) {
            gx.push_back(p[0]);
            gy.push_back(p[1]);
        }
    }
    for (const VC::GradientKernels* set : kernelSets())
        expectPolarAsCordic(*set, gx, gy);
}

// Every vector of the first octant, 0 <= gy <= gx <= 1020, a column of gx at
// a time: each result a set may read from a table instead of turning the
// vector must be the CORDIC's. The other octants unfold these.
TEST(GradientKernelsTest, CordicPolarAgreesWithTheScalarCordicOnEveryVectorOfTheFirstOctant) {
    constexpr int32_t kLargest = 1020;
    // gy holds 0..1020 once and for all, and each gx uses only its first x + 1 entries. The batch
    // length thus grows from 1 to 1021 along with the column, which also tries every length in
    // between.
    std::vector<int32_t> gx, gy(kLargest + 1), magnitude(kLargest + 1), angle(kLargest + 1);
    std::vector<VC::PolarVector> expected(kLargest + 1);
    for (int32_t y = 0; y <= kLargest; ++y)
        gy[y] = y;
    const auto sets = kernelSets();
    for (int32_t x = 0; x <= kLargest; ++x) {
        const int32_t count = x + 1;
        gx.assign(count, x);
        // The reference does not depend on the set, so it is worked out once per column, before
        // the loop over the sets.
        for (int32_t y = 0; y <= x; ++y)
            expected[y] = VC::cordicMagnitudeAngle(x, y);
        for (const VC::GradientKernels* set : sets) {
            set->cordicPolar(gx.data(), gy.data(), count, magnitude.data(), angle.data());
            for (int32_t y = 0; y <= x; ++y) {
                if (magnitude[y] == expected[y].magnitude && angle[y] == expected[y].angle)
                    continue;
                FAIL() << set->name << ": (" << x << ", " << y << ") gives " << magnitude[y] << ", "
                       << angle[y] << " for " << expected[y].magnitude << ", " << expected[y].angle;
            }
        }
    }
}

// Components beyond the Sobel range, alone and among ordinary ones, in the
// first and the last lanes of a group.
TEST(GradientKernelsTest, CordicPolarAgreesWithTheScalarCordicBeyondTheSobelRange) {
    std::mt19937 random(1125);
    const int32_t beyond[] = {1021, -1021, 4096, VC::kLargestKernelComponent,
                              -VC::kLargestKernelComponent};
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts)
            for (const int32_t far : beyond) {
                const auto x = randomComponents(random, count);
                const auto y = randomComponents(random, count);
                std::vector<int32_t> gx(x.begin(), x.end()), gy(y.begin(), y.end());
                // With a count of 1, front and back are the same element, and the vector becomes
                // (far, far).
                gx.front() = far;
                gy.back() = far;
                expectPolarAsCordic(*set, gx, gy);
                // The second call makes every x component large and reuses gx as y, so the first
                // vector is (far, far) and the others pair far with ordinary values.
                std::vector<int32_t> all(gx.size(), far);
                expectPolarAsCordic(*set, all, gx);
            }
}

// Sobel components of 16 bits beyond those of 8-bit pixels, first in a row
// and last, marked or not.
TEST(GradientKernelsTest, MarkedVectorWordsAreThoseOfMakeEdgeWordBeyondTheSobelRange) {
    std::mt19937 random(1126);
    // The same three thresholds appear as literals in the expected word below; change both
    // together.
    const VC::EdgeThresholds t{40, 80, 120};
    // The last two are the ends of int16_t. The absolute value of -32768 does not fit in 16 bits,
    // so a kernel has to widen before it negates.
    const int16_t beyond[] = {1021, -1021, 32767, -32768};
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts)
            for (const int16_t far : beyond) {
                auto gx = randomComponents(random, count);
                auto gy = randomComponents(random, count);
                gx.front() = far;
                gy.back() = far;
                std::vector<uint8_t> marks(gx.size());
                for (uint8_t& m : marks)
                    m = static_cast<uint8_t>(random() % 4 != 0);
                // The filler 0x1234 shows that unmarked elements are really written as 0 and not
                // just left alone.
                std::vector<uint16_t> words(gx.size(), 0x1234);
                set->markedVectorWords(gx.data(), gy.data(), marks.data(), count, t, words.data());
                for (int32_t i = 0; i < count; ++i) {
                    const uint16_t expected =
                        marks[i] != 0 ? VC::makeEdgeWord(gx[i], gy[i], 40, 80, 120) : 0;
                    ASSERT_EQ(words[i], expected)
                        << set->name << ": (" << gx[i] << ", " << gy[i] << ") of " << count;
                }
            }
}

TEST(GradientKernelsTest, EdgeWordsAreTheWordsOfMakeEdgeWordAndMarkedOnesOnlyWhereMarked) {
    std::mt19937 random(1124);
    // Besides ordinary ascending thresholds, these cover all equal, descending order and 65535,
    // the largest value that survives the uint16_t casts below.
    const VC::EdgeThresholds thresholdSets[] = {{40, 80, 120}, {0, 0, 0}, {1, 1, 1},
                                                {120, 80, 40}, {65535, 65535, 65535}};
    for (const VC::GradientKernels* set : kernelSets())
        for (const int32_t count : kCounts)
            for (const VC::EdgeThresholds& t : thresholdSets) {
                const auto x16 = randomComponents(random, count);
                const auto y16 = randomComponents(random, count);
                std::vector<int32_t> gx(x16.begin(), x16.end()), gy(y16.begin(), y16.end());
                // Magnitudes on and next to each threshold: (v, 0) has magnitude v.
                for (const int32_t v : {t.weak, t.medium, t.strong})
                    for (const int32_t near : {v - 1, v, v + 1})
                        if (near >= 0 && near <= 1020) {
                            gx.push_back(near);
                            gy.push_back(0);
                        }
                // The additions make the row longer than count: {40, 80, 120} adds nine vectors,
                // {0, 0, 0} six because -1 is dropped, and 65535 none. Everything from here on is
                // sized by the new total.
                const int32_t total = static_cast<int32_t>(gx.size());
                std::vector<int32_t> magnitude(gx.size()), angle(gx.size());
                std::vector<uint16_t> words(gx.size(), 0x1234), markedWords(gx.size(), 0x1234);
                std::vector<uint8_t> marks(gx.size());
                for (uint8_t& m : marks)
                    m = static_cast<uint8_t>(random() % 2);
                // edgeWords works on the magnitudes and angles this call fills in, so it must come
                // first. A mismatch in words can therefore stem from either kernel.
                set->cordicPolar(gx.data(), gy.data(), total, magnitude.data(), angle.data());
                set->edgeWords(magnitude.data(), angle.data(), total, t, words.data());
                // markedVectorWords takes the 16-bit components directly. Narrowing loses nothing,
                // because the added values were limited to 0..1020.
                const std::vector<int16_t> x16All(gx.begin(), gx.end()),
                    y16All(gy.begin(), gy.end());
                set->markedVectorWords(x16All.data(), y16All.data(), marks.data(), total, t,
                                       markedWords.data());
                for (int32_t i = 0; i < total; ++i) {
                    const uint16_t expected = VC::makeEdgeWord(
                        gx[i], gy[i], static_cast<uint16_t>(t.weak),
                        static_cast<uint16_t>(t.medium), static_cast<uint16_t>(t.strong));
                    ASSERT_EQ(words[i], expected)
                        << set->name << ": (" << gx[i] << ", " << gy[i] << ")";
                    // Both paths must agree on one expected word, except that an unmarked element
                    // has to be 0 whatever its gradient.
                    ASSERT_EQ(markedWords[i], marks[i] != 0 ? expected : 0)
                        << set->name << ": (" << gx[i] << ", " << gy[i] << ") marked " << marks[i];
                }
            }
}

} // namespace
