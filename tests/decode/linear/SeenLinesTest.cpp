#include "decode/linear/SeenLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <tuple>

namespace {

using Line = std::tuple<int32_t, int32_t, int32_t, int32_t, uint8_t, int32_t>;

bool inRange(const Line& l) {
    const auto coordinate = [](int32_t v) { return v >= 0 && v < 4096; };
    return coordinate(std::get<0>(l)) && coordinate(std::get<1>(l)) && coordinate(std::get<2>(l)) &&
           coordinate(std::get<3>(l)) && std::get<5>(l) >= 0 && std::get<5>(l) < (1 << 14);
}

// Lines that differ in one field at a time, often, and a few whose fields
// fall outside what a key holds.
Line randomLine(std::mt19937& random) {
    std::uniform_int_distribution<int32_t> near(0, 3);
    std::uniform_int_distribution<int32_t> any(0, 99);
    const auto field = [&](int32_t base) {
        const int32_t pick = any(random);
        if (pick == 0)
            return -1;
        if (pick == 1)
            return 4096;
        if (pick == 2)
            return 3999;
        return base + near(random);
    };
    return {field(0), field(100), field(479), field(639), static_cast<uint8_t>(near(random) & 1),
            any(random) < 2 ? 1 << 14 : field(20)};
}

// The plain form: a set of every line added while fewer than 512 are held.
TEST(SeenLinesTest, RemembersTheLinesAPlainSetHolds) {
    std::mt19937 random(86);
    std::uniform_int_distribution<int32_t> action(0, 999);
    SeenLines seen;
    std::set<Line> plain;
    int32_t hits = 0;
    for (int32_t step = 0; step < 200000; ++step) {
        const Line l = randomLine(random);
        const auto [firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast] = l;
        const int32_t a = action(random);
        if (a == 0) {
            seen.forget();
            plain.clear();
        } else if (a < 500) {
            seen.add(firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast);
            if (inRange(l) && plain.size() < 512)
                plain.insert(l);
        } else {
            const bool expected = plain.count(l) != 0;
            ASSERT_EQ(seen.seen(firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast), expected)
                << "step " << step;
            hits += expected ? 1 : 0;
        }
    }
    // Lines are found again, not only missed.
    EXPECT_GT(hits, 10000);
}

} // namespace
