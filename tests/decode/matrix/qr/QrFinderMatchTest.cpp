// The finder patterns a scan line's edges offer, thirty-two tried at once
// in every form the processor runs, against the plain test kept here: each of the five runs within half a
// module of its share of 1:1:3:1:1, over at least seven pixels.
#include "decode/matrix/qr/QrFinderMatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Judges the six edges from k on, whose gaps are the five runs. The caller makes sure that edge k
// + 5 exists.
bool plainMatch(const std::vector<int16_t>& e, int32_t k) {
    const int32_t shares[5] = {1, 1, 3, 1, 1};
    const int32_t total = e[k + 5] - e[k];
    if (total < 7)
        return false;
    for (int32_t i = 0; i < 5; ++i) {
        // |run - share total / 7| <= total / 14, in whole numbers.
        const int32_t run = e[k + i + 1] - e[k + i];
        // The rule is multiplied by 14 to avoid fractions. Edges 0, 4, 8, 24, 28, 32 have a total
        // of 32 and a centre run of 16: 224 - 192 = 32, just within. With a centre of 17 and a
        // total of 33 it is 238 - 198 = 40, too much.
        if (std::abs(14 * run - 2 * shares[i] * total) > total)
            return false;
    }
    return true;
}

// Bit i stands for the pattern that starts at edge from + 2i. Steps of two keep each start on a
// dark run, as runs alternate. Bit 3 with from 0 needs edges 6 to 11, so twelve edges suffice and
// eleven do not.
uint32_t plainBits(const std::vector<int16_t>& e, int32_t from) {
    uint32_t bits = 0;
    for (int32_t i = 0; i < Qr::kFinderPatternsAtOnce; ++i)
        if (from + 2 * i + 5 < static_cast<int32_t>(e.size()) && plainMatch(e, from + 2 * i))
            bits |= 1u << i;
    return bits;
}

// Forms the processor can't run are skipped in both tests, so what gets covered depends on the
// machine.
constexpr Qr::FinderMatchForm kForms[] = {Qr::FinderMatchForm::kSse2, Qr::FinderMatchForm::kAvx512};

TEST(QrFinderMatch, MarksThePatternsOfHandMadeEdges) {
    struct Case {
        const char* name;
        std::vector<int16_t> edges;
        uint32_t bits;
    };
    // The wide cases sit at the edge of sixteen-bit arithmetic: 14 times the centre run of 2340 is
    // 32760, which still fits a signed value, while 14 times 2341 is 32774, which does not. The
    // last case's first run of 4000 gives 56000.
    const Case cases[] = {
        {"one module a pixel", {10, 11, 12, 15, 16, 17}, 1},
        {"too short a pattern", {10, 11, 12, 14, 15, 16}, 0},
        {"a centre run of two modules", {0, 4, 8, 16, 20, 24}, 0},
        {"a centre run half a module long on the limit", {0, 4, 8, 24, 28, 32}, 1},
        {"a centre run just past the limit", {0, 4, 8, 25, 29, 33}, 0},
        {"at the far end of a wide line", {3972, 3976, 3980, 3992, 3996, 4000}, 1},
        {"a pattern from the second dark run", {0, 9, 12, 15, 18, 27, 30, 33}, 0b10},
        {"the fourth of four, edges to spare", {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}, 0b1000},
        {"the fourth of four, thirteen edges", {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14}, 0b1000},
        {"the fourth of four, twelve edges", {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13}, 0b1000},
        {"eleven edges: no fourth pattern", {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}, 0},
        {"the eighth of eight, twenty edges",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21}, 0b10000000},
        {"nineteen edges: no eighth pattern",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20}, 0},
        {"the seventh of eight, eighteen edges",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19}, 0b1000000},
        {"a wide centre run on the limit, at the furthest edge", {1, 586, 1171, 3511, 4096, 4681}, 1},
        {"a wide centre run just past the limit", {1, 586, 1171, 3512, 4096, 4681}, 0},
        {"a first run of most of a long pattern", {0, 4000, 4170, 4511, 4600, 4681}, 0},
    };
    for (const Case& c : cases) {
        const int32_t count = static_cast<int32_t>(c.edges.size());
        EXPECT_EQ(Qr::matchFinderPatterns(c.edges.data(), count), c.bits) << c.name;
        for (const Qr::FinderMatchForm form : kForms) {
            if (Qr::processorRuns(form)) {
                EXPECT_EQ(Qr::matchFinderPatternsIn(form, c.edges.data(), count), c.bits)
                    << c.name << ", form " << static_cast<int32_t>(form);
            }
        }
        // The plain test is held to the same table, since the random test below relies on it as
        // its reference.
        EXPECT_EQ(plainBits(c.edges, 0), c.bits) << c.name;
    }
}

// Runs near the finder's shares of modules 1 to 40 pixels, of modules up
// to 660 pixels, or random, with every count of edges from 6 to 80 (past
// the 69 thirty-two patterns read) and from every even edge, the last edge
// no further than the matcher takes.
TEST(QrFinderMatch, MarksThePlainTestsPatternsOnRandomEdges) {
    // A fixed seed gives the same edges in each run, so a trial number in a failure message can be
    // reproduced.
    std::mt19937 random(5);
    int32_t matches = 0;
    for (int32_t trial = 0; trial < 30000; ++trial) {
        const bool wide = trial % 4 == 1;
        const int32_t module = 1 + static_cast<int32_t>(random() % (wide ? 660 : 40));
        const int32_t shares[5] = {1, 1, 3, 1, 1};
        std::vector<int16_t> e;
        int32_t at = static_cast<int32_t>(random() % (wide ? 20 : 3000));
        // The limit may end a line early, even below six edges; the comparison loop then has
        // nothing to do.
        for (int32_t k = 0, count = 6 + static_cast<int32_t>(random() % 75);
             k < count && at <= Qr::kFinderEdgeLimit; ++k) {
            e.push_back(static_cast<int16_t>(at));
            // Shifts a run by up to about half a module either way, close to the tolerance, so
            // that both matches and near misses turn up.
            const int32_t jitter = static_cast<int32_t>(random() % (module + 1)) - module / 2;
            const int32_t run = trial % 3 == 0 ? 1 + static_cast<int32_t>(random() % (wide ? 1500 : 60))
                                               : shares[k % 5] * module + jitter;
            at += std::max(run, 1);
        }
        const int32_t count = static_cast<int32_t>(e.size());
        // Steps by two edges to keep the dark and light runs in phase. The matcher gets the rest
        // of the line as if it began there, so its bit 0 is the pattern at this edge.
        for (int32_t from = 0; from + 5 < count; from += 2) {
            const uint32_t bits = Qr::matchFinderPatterns(e.data() + from, count - from);
            ASSERT_EQ(bits, plainBits(e, from)) << "trial " << trial << ", from edge " << from;
            for (const Qr::FinderMatchForm form : kForms) {
                if (Qr::processorRuns(form)) {
                    ASSERT_EQ(Qr::matchFinderPatternsIn(form, e.data() + from, count - from), bits)
                        << "trial " << trial << ", from edge " << from << ", form " << static_cast<int32_t>(form);
                }
            }
            matches += bits != 0;
        }
    }
    // Guards against an empty comparison: if the random lines offered no patterns, matchers that
    // return 0 would agree throughout.
    EXPECT_GT(matches, 1000);
}

} // namespace
