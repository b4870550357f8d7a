// The marks over a scan line's elements against a plain list of flags that
// inserts and searches one element at a time.
#include "decode/linear/ElementMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPlaces = kMaxOrderedEdges;

struct PlainMarks {
    std::vector<bool> flags = std::vector<bool>(kPlaces, false);

    void open(int32_t at, int32_t count) {
        flags.insert(flags.begin() + at, static_cast<size_t>(count), false);
        flags.resize(kPlaces);
    }
    int32_t lastBefore(int32_t element) const {
        for (int32_t e = element - 1; e >= 0; --e)
            if (flags[static_cast<size_t>(e)])
                return e;
        return -1;
    }
    int32_t firstFrom(int32_t element, int32_t limit) const {
        for (int32_t e = element; e < limit; ++e)
            if (flags[static_cast<size_t>(e)])
                return e;
        return limit;
    }
};

// Every mark, and the searches from every fifth element (from `offset` on).
void expectAlike(const ElementMarks& marks, const PlainMarks& plain, int32_t offset, const std::string& step) {
    for (int32_t e = 0; e < kPlaces; ++e)
        ASSERT_EQ(marks.test(e), plain.flags[static_cast<size_t>(e)]) << step << ", element " << e;
    for (int32_t e = offset % 5; e < kPlaces; e += 5) {
        ASSERT_EQ(marks.lastBefore(e), plain.lastBefore(e)) << step << ", before " << e;
        for (const int32_t limit : {e, e + 1, e + 70, kPlaces})
            ASSERT_EQ(marks.firstFrom(e, std::min(limit, kPlaces)), plain.firstFrom(e, std::min(limit, kPlaces)))
                << step << ", from " << e << " below " << limit;
    }
}

// Places at word ends and across them, sparse and dense marks, and marks
// pushed past the last place.
TEST(ElementMarksTest, OpeningAndSearchingMatchAPlainList) {
    ElementMarks marks;
    PlainMarks plain;
    std::mt19937 random(7);
    const std::vector<int32_t> wordEnds = {0, 1, 62, 63, 64, 65, 126, 127, 128, 191, 192, 255, 256, 298, 299};
    for (int32_t step = 0; step < 150; ++step) {
        const int32_t density = step < 75 ? 10 : 2; // one mark in ten, then one in two
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t e = std::uniform_int_distribution<int32_t>(0, kPlaces - 1)(random);
            const bool mark = std::uniform_int_distribution<int32_t>(0, density - 1)(random) == 0;
            marks.assign(e, mark);
            plain.flags[static_cast<size_t>(e)] = mark;
        }
        const int32_t at = step % 3 == 0 ? wordEnds[static_cast<size_t>(step / 3) % wordEnds.size()]
                                         : std::uniform_int_distribution<int32_t>(0, kPlaces - 1)(random);
        const int32_t count = 1 + step % 2;
        // Marks just below the opening stay where they are, even at a word's top.
        for (int32_t e = std::max(at - 2, 0); e < at; ++e) {
            marks.assign(e, true);
            plain.flags[static_cast<size_t>(e)] = true;
        }
        marks.open(at, count);
        plain.open(at, count);
        expectAlike(marks, plain, step, "step " + std::to_string(step) + " opened " + std::to_string(count) + " at " +
                                      std::to_string(at));
    }
}

// Marked a word at a time: counts that end inside, at and past a word.
TEST(ElementMarksTest, MarkingWhereATestHoldsMatchesAPlainList) {
    std::mt19937 random(11);
    for (const int32_t count : {0, 1, 63, 64, 65, 128, 200, 299, kPlaces}) {
        std::vector<bool> flags(kPlaces);
        for (int32_t e = 0; e < kPlaces; ++e)
            flags[static_cast<size_t>(e)] = std::uniform_int_distribution<int32_t>(0, 2)(random) == 0;
        ElementMarks marks;
        marks.markWhere(kPlaces, [](int32_t) { return true; }); // cleared past `count` below
        marks.markWhere(count, [&](int32_t e) { return flags[static_cast<size_t>(e)]; });
        PlainMarks plain;
        for (int32_t e = 0; e < count; ++e)
            plain.flags[static_cast<size_t>(e)] = flags[static_cast<size_t>(e)];
        for (int32_t offset = 0; offset < 5; ++offset)
            expectAlike(marks, plain, offset, "count " + std::to_string(count));
    }
}

} // namespace
