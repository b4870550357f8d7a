// A line's support over a side's point groups, counted four points at a
// time, against the plain count kept here: group by group from the last,
// point by point, stopping before a group once the points beyond the line
// outnumber the limit and the points on it, or once the rest could not
// beat the score given. The search for the best line through the groups,
// against the plain search over every pair with the plain count.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrLineSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Group = std::vector<QrPoint>;
// In the order the decoder forms them; counting starts with the last.
using Groups = std::vector<Group>;

int32_t plainSupport(const Groups& groups, const QrLine& line, float tolerance, float outlierLimit, int32_t toBeat) {
    int32_t left = 0;
    for (const Group& g : groups)
        left += static_cast<int32_t>(g.size());
    int32_t on = 0;
    int32_t outside = 0;
    for (int32_t g = static_cast<int32_t>(groups.size()) - 1; g >= 0 && !(outside > outlierLimit && outside > on);
         --g) {
        if (on + left - outside <= toBeat)
            break;
        for (const QrPoint& p : groups[g]) {
            const float d = line.distance(p);
            if (d > tolerance)
                ++outside;
            else if (d >= -tolerance)
                ++on;
        }
        left -= static_cast<int32_t>(groups[g].size());
    }
    return on - outside;
}

float uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Points along the line x = 40 + slope y, each group a whole number of
// quarter tolerances off it; on the upright side (slope 0) with a tolerance
// of a few quarters, many lie exactly on the tolerance either way.
Groups groupsAlongASide(std::mt19937& random, int32_t count, int32_t largest, float slope, float tolerance) {
    Groups groups(count);
    float y = 0.0f;
    for (Group& g : groups) {
        const int32_t n = 1 + static_cast<int32_t>(random() % largest);
        const float off = tolerance * 0.25f * static_cast<float>(static_cast<int32_t>(random() % 41) - 20);
        for (int32_t k = 0; k < n; ++k, y += 1.0f) {
            const float tie = random() % 3 == 0 ? (random() % 2 ? tolerance : -tolerance) : 0.0f;
            g.push_back({40.0f + slope * y + (tie != 0.0f ? tie : off), y});
        }
    }
    return groups;
}

struct Case {
    const char* name;
    int32_t groups;
    int32_t largest; // points of the largest group
    bool oddPoints;  // a few points not a number or infinite
};

const Case kCases[] = {
    {"groups of one point, as in noise", 60, 1, false},
    {"groups of up to three", 40, 3, false},
    {"long pieces of a side", 12, 40, false},
    {"one group", 1, 40, false},
    {"many groups of mixed sizes", 300, 12, false},
    {"points not a number or infinite", 30, 9, true},
};

// Every case filled 20 times into one instance (each fill must forget the
// last), each fill measured along 40 lines near the side, through the
// points or across them: check(groups, counted, line, tolerance,
// outlierLimit, where) for each.
template <typename Check>
void forEachLine(Check check) {
    const float outlierLimits[] = {-1.0f, 0.0f, 2.5f, 7.0f, 1e9f};
    std::mt19937 random(7);
    const auto counted = std::make_unique<Qr::SupportPoints>();
    for (const Case& c : kCases)
        for (int32_t fill = 0; fill < 20; ++fill) {
            const bool upright = fill % 2 == 0;
            const float tolerance =
                upright ? 0.25f * static_cast<float>(1 + random() % 8) : uniform(random, 0.3f, 2.0f);
            Groups groups = groupsAlongASide(random, 1 + static_cast<int32_t>(random() % c.groups), c.largest,
                                             upright ? 0.0f : 0.125f, tolerance);
            if (c.oddPoints)
                for (Group& g : groups)
                    if (random() % 3 == 0)
                        g[random() % g.size()] = {random() % 2 ? std::numeric_limits<float>::quiet_NaN()
                                                               : std::numeric_limits<float>::infinity(),
                                                  5.0f};
            counted->clear();
            int32_t points = 0;
            for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
                counted->addGroup(g->data(), static_cast<int32_t>(g->size()));
                points += static_cast<int32_t>(g->size());
            }
            ASSERT_EQ(counted->count(), points) << c.name;
            for (int32_t trial = 0; trial < 40; ++trial) {
                const float x0 = uniform(random, 30.0f, 50.0f);
                const float x1 = trial % 4 == 0 ? x0 : x0 + uniform(random, -20.0f, 20.0f);
                const float dy = static_cast<float>(points);
                const float length = std::hypot(x1 - x0, dy);
                QrLine line{dy / length, (x0 - x1) / length, 0.0f};
                line.c = -(line.a * x0);
                if (trial % 4 == 0)
                    line = {1.0f, 0.0f, upright ? -40.0f : -std::round(x0)};
                const std::string where =
                    std::string(c.name) + ", fill " + std::to_string(fill) + ", trial " + std::to_string(trial);
                check(groups, *counted, line, tolerance, outlierLimits[trial % 5], where);
            }
        }
}

int32_t pointsOf(const Groups& groups) {
    int32_t points = 0;
    for (const Group& g : groups)
        points += static_cast<int32_t>(g.size());
    return points;
}

TEST(QrLineSupport, CountsAsThePlainFormGroupByGroup) {
    int32_t stoppedEarly = 0;
    int32_t trials = 0;
    int32_t ties = 0;
    forEachLine([&](const Groups& groups, const Qr::SupportPoints& counted, const QrLine& line, float tolerance,
                    float outlierLimit, const std::string& where) {
        const int32_t points = pointsOf(groups);
        for (const Group& g : groups)
            for (const QrPoint& p : g)
                ties += std::fabs(line.distance(p)) == tolerance;
        const int32_t best = plainSupport(groups, line, tolerance, outlierLimit, INT32_MIN);
        for (int32_t toBeat : {INT32_MIN, best - 1, best, best / 2, -points, points}) {
            const int32_t plain = plainSupport(groups, line, tolerance, outlierLimit, toBeat);
            ASSERT_EQ(counted.support(line, tolerance, outlierLimit, toBeat), plain) << where << ", to beat " << toBeat;
            stoppedEarly += plain != best;
            ++trials;
        }
    });
    // The stops were exercised, not only whole counts.
    EXPECT_GT(stoppedEarly, trials / 10);
    // Points exactly on the tolerance were met.
    EXPECT_GT(ties, 1000);
}

// All a line search may rely on: above the score to beat, the plain count
// to the point; otherwise at most that score.
TEST(QrLineSupport, CountsAboveTheScoreToBeatAsThePlainForm) {
    int32_t above = 0;
    int32_t notAbove = 0;
    forEachLine([&](const Groups& groups, const Qr::SupportPoints& counted, const QrLine& line, float tolerance,
                    float outlierLimit, const std::string& where) {
        const int32_t points = pointsOf(groups);
        const int32_t best = plainSupport(groups, line, tolerance, outlierLimit, INT32_MIN);
        for (int32_t toBeat : {INT32_MIN, -2, -1, 0, 1, best - 1, best, best / 2, -points, points}) {
            const int32_t plain = plainSupport(groups, line, tolerance, outlierLimit, toBeat);
            const int32_t fast = counted.supportAbove(line, tolerance, outlierLimit, toBeat);
            if (plain > toBeat) {
                ASSERT_EQ(fast, plain) << where << ", to beat " << toBeat;
                ++above;
            } else {
                ASSERT_LE(fast, toBeat) << where << ", to beat " << toBeat;
                ++notAbove;
            }
        }
    });
    EXPECT_GT(above, 1000);
    EXPECT_GT(notAbove, 1000);
}

// The AVX2 and AVX-512 forms stop where the SSE2 form does, at the same
// score: a distance rounded otherwise, a point off by one lane or a tail of
// a block counted wrong shows.
TEST(QrLineSupport, EveryFormCountsAsTheSse2Form) {
    for (const Qr::SupportForm form : {Qr::SupportForm::kAvx2, Qr::SupportForm::kAvx512}) {
        if (!Qr::processorRuns(form))
            continue;
        int32_t stopped = 0;
        int32_t compared = 0;
        forEachLine([&](const Groups& groups, const Qr::SupportPoints& counted, const QrLine& line, float tolerance,
                        float outlierLimit, const std::string& where) {
            const int32_t points = pointsOf(groups);
            const int32_t best = plainSupport(groups, line, tolerance, outlierLimit, INT32_MIN);
            for (int32_t toBeat : {-1, 0, 1, best - 1, best, best / 2, points / 2, points}) {
                const int32_t sse2 =
                    counted.supportAboveIn(Qr::SupportForm::kSse2, line, tolerance, outlierLimit, toBeat);
                ASSERT_EQ(counted.supportAboveIn(form, line, tolerance, outlierLimit, toBeat), sse2)
                    << where << ", to beat " << toBeat << ", form " << static_cast<int32_t>(form);
                stopped += sse2 <= toBeat && sse2 != best;
                ++compared;
            }
        });
        EXPECT_GT(stopped, compared / 10);
    }
}

// Of lines tried together, the first whose points all counted score above
// the score to beat, in every form: one passed over that could win, or one
// taken that cannot, shows.
TEST(QrLineSupport, FirstReachingIsTheFirstLineWhoseFullCountIsAbove) {
    constexpr int32_t kLines = 7;
    for (const Qr::SupportForm form : {Qr::SupportForm::kSse2, Qr::SupportForm::kAvx2, Qr::SupportForm::kAvx512}) {
        if (!Qr::processorRuns(form))
            continue;
        int32_t passedOver = 0;
        int32_t none = 0;
        forEachLine([&](const Groups& groups, const Qr::SupportPoints& counted, const QrLine& line, float tolerance,
                        float, const std::string& where) {
            // The line moved by half tolerances either way: some count all
            // the points the line does, some few.
            QrLine lines[kLines];
            int32_t full[kLines];
            for (int32_t k = 0; k < kLines; ++k) {
                lines[k] = line;
                lines[k].c += 0.5f * tolerance * static_cast<float>((k * 5) % kLines - kLines / 2);
                full[k] = plainSupport(groups, lines[k], tolerance, std::numeric_limits<float>::infinity(), INT32_MIN);
            }
            const int32_t points = pointsOf(groups);
            for (int32_t toBeat : {-1, 0, 1, full[0], full[3] - 1, points / 2, points})
                for (int32_t from = 0; from < kLines; ++from) {
                    int32_t expected = from;
                    while (expected < kLines && full[expected] <= toBeat)
                        ++expected;
                    ASSERT_EQ(from + counted.firstReaching(form, lines + from, kLines - from, tolerance, toBeat),
                              expected)
                        << where << ", to beat " << toBeat << ", from " << from << ", form "
                        << static_cast<int32_t>(form);
                    passedOver += expected > from;
                    none += expected == kLines;
                }
        });
        EXPECT_GT(passedOver, 1000);
        EXPECT_GT(none, 1000);
    }
}

TEST(QrLineSupport, AGroupOfNoPointsChangesNothing) {
    const Group first = {{1.0f, 0.0f}, {1.0f, 1.0f}, {9.0f, 2.0f}};
    const Group second = {{1.0f, 3.0f}, {0.0f, 4.0f}};
    Qr::SupportPoints with;
    Qr::SupportPoints without;
    with.addGroup(second.data(), 2);
    with.addGroup(nullptr, 0);
    with.addGroup(first.data(), 3);
    without.addGroup(second.data(), 2);
    without.addGroup(first.data(), 3);
    const QrLine line{1.0f, 0.0f, -1.0f};
    for (float outlierLimit : {0.0f, 1.0f, 5.0f})
        for (int32_t toBeat : {INT32_MIN, 0, 2, 3})
            EXPECT_EQ(with.support(line, 0.5f, outlierLimit, toBeat), without.support(line, 0.5f, outlierLimit, toBeat))
                << outlierLimit << ", " << toBeat;
    for (float outlierLimit : {0.0f, 1.0f, 5.0f})
        for (int32_t toBeat : {-1, 0, 2, 3})
            EXPECT_EQ(with.supportAbove(line, 0.5f, outlierLimit, toBeat),
                      without.supportAbove(line, 0.5f, outlierLimit, toBeat))
                << outlierLimit << ", " << toBeat;
    // Three points lie on x = 1, (9, 2) beyond it and (0, 4) inside.
    EXPECT_EQ(with.support(line, 0.5f, 5.0f, INT32_MIN), 3 - 1);
}

// The plain search: every pair of groups well apart, both ways round, every
// anchor of each, each line counted in full against the best so far.
int32_t plainBestLine(const std::vector<QrPointGroup>& groups, const Qr::LineSearch& search, QrDecodeTimer& timer,
                      QrLine& line) {
    const int32_t n = static_cast<int32_t>(groups.size());
    Groups stored;
    int32_t largest = 0;
    for (const QrPointGroup& g : groups) {
        stored.emplace_back(g.points, g.points + g.stored);
        largest = std::max(largest, g.count);
    }
    auto anchors = [&](const QrPointGroup& g) {
        std::vector<QrPoint> tried = {{g.sumX / g.count, g.sumY / g.count}};
        if (g.stored > 1 && 4 * g.count >= largest) {
            tried.push_back(g.points[0]);
            tried.push_back(g.points[g.stored - 1]);
        }
        return tried;
    };
    int32_t bestScore = INT32_MIN;
    for (int32_t i = 0; i < n; ++i) {
        if (4 * groups[i].count < largest)
            continue;
        if (timer.checkpointEvery(n * 16, 6025))
            return kQrTimedOut;
        for (int32_t j = 0; j < n; ++j) {
            if (j == i || std::abs(i - j) < n / 3)
                continue;
            for (const QrPoint& from : anchors(groups[i]))
                for (const QrPoint& to : anchors(groups[j])) {
                    QrLine candidate;
                    if (!Qr::lineThrough(from, to, search.centre, candidate) ||
                        std::fabs(candidate.distance(search.centre)) < 5.0f)
                        continue;
                    const int32_t score = plainSupport(stored, candidate, search.tolerance, search.outlierLimit, bestScore);
                    if (score > bestScore) {
                        bestScore = score;
                        line = candidate;
                    }
                }
        }
    }
    return bestScore == INT32_MIN ? kQrSetUpFailed : 0;
}

int64_t counterRead = 0;
int64_t readCounter() { return ++counterRead; }

enum class Side {
    // Whole and half coordinates: many lines are the same both ways round,
    // and many tie.
    Upright,
    Slanted,
    // Points exactly on a slanted side, a group each, with a tolerance of
    // a unit in the last place: rounding decides, and a line through two
    // groups often counts otherwise than the line through them the other
    // way round.
    Hair,
    // The same with groups of a few points: the lines through one pair's
    // anchors differ in their last bits and often tie.
    HairPieces,
};

constexpr float kHairTolerance = 2e-6f;

// Pieces of the side x = 40 + slope y and pieces of noise.
std::vector<QrPointGroup> groupsOfASide(std::mt19937& random, int32_t count, Side side, bool oddPoints) {
    const bool upright = side == Side::Upright;
    const bool hair = side == Side::Hair || side == Side::HairPieces;
    std::vector<QrPointGroup> groups(count);
    float y = 0.0f;
    for (QrPointGroup& g : groups) {
        const bool piece = hair || random() % 3 != 0;
        const int32_t largest = side == Side::Hair ? 1 : random() % 4 == 0 ? kQrGroupPoints : 4;
        g.stored = 1 + static_cast<int32_t>(random() % largest);
        if (hair)
            y += static_cast<float>(random() % 7);
        g.count = g.stored + (g.stored == kQrGroupPoints ? static_cast<int32_t>(random() % 20) : 0);
        const float off = piece ? 0.0f : static_cast<float>(static_cast<int32_t>(random() % 41) - 20) * 0.5f;
        g.sumX = 0.0f;
        g.sumY = 0.0f;
        for (int32_t k = 0; k < g.stored; ++k, y += 1.0f) {
            const float wobble = upright                ? static_cast<float>(random() % 3) * 0.5f - 0.5f
                                 : side == Side::Slanted ? uniform(random, -1.0f, 1.0f)
                                                         : 0.0f;
            g.points[k] = {40.0f + (upright ? 0.0f : 0.3f * y) + off + wobble, y};
            g.sumX += g.points[k].x;
            g.sumY += y;
        }
        g.sumX += static_cast<float>(g.count - g.stored) * g.points[g.stored - 1].x;
        g.sumY += static_cast<float>(g.count - g.stored) * g.points[g.stored - 1].y;
        if (oddPoints && random() % 4 == 0)
            g.points[random() % g.stored] = {random() % 2 ? std::numeric_limits<float>::quiet_NaN()
                                                          : std::numeric_limits<float>::infinity(),
                                             y};
    }
    return groups;
}

bool sameLine(const QrLine& p, const QrLine& q) { return std::memcmp(&p, &q, sizeof(QrLine)) == 0; }

TEST(QrLineSupport, FindsThePlainSearchsLineAndStopsWhereItDoes) {
    struct SearchCase {
        const char* name;
        int32_t groups;
        Side side;
        bool oddPoints;
        int32_t fills;
        int32_t limit; // checkpoints before the time runs out; 0 for none
    };
    const SearchCase cases[] = {
        {"no groups", 0, Side::Upright, false, 1, 0},
        {"one group", 1, Side::Upright, false, 5, 0},
        {"an upright side", 24, Side::Upright, false, 25, 0},
        {"a slanted side", 24, Side::Slanted, false, 25, 0},
        {"a side to the hair", 6, Side::Hair, false, 1000, 0},
        {"points not a number or infinite", 18, Side::Upright, true, 25, 0},
        {"out of time part way", 60, Side::Upright, false, 25, 1},
        {"a side to the hair in pieces", 8, Side::HairPieces, false, 1000, 0},
    };
    std::mt19937 random(11);
    const auto counted = std::make_unique<Qr::SupportPoints>();
    int32_t found = 0;
    int32_t timedOut = 0;
    for (const SearchCase& c : cases)
        for (int32_t fill = 0; fill < c.fills; ++fill) {
            const std::vector<QrPointGroup> groups =
                groupsOfASide(random, c.groups == 0 ? 0 : 1 + static_cast<int32_t>(random() % c.groups), c.side,
                              c.oddPoints);
            counted->clear();
            for (auto g = groups.rbegin(); g != groups.rend(); ++g)
                counted->addGroup(g->points, g->stored);
            const float tolerance = c.side == Side::Upright                                   ? 0.5f
                                    : c.side == Side::Hair || c.side == Side::HairPieces ? kHairTolerance
                                                                                          : uniform(random, 0.3f, 1.5f);
            const Qr::LineSearch search{{70.0f, 20.0f}, tolerance, fill % 3 == 0 ? 1e9f : uniform(random, 0.0f, 12.0f)};
            QrDecodeTimer plainTimer;
            QrDecodeTimer timer;
            for (QrDecodeTimer* t : {&plainTimer, &timer}) {
                t->readCounter = readCounter;
                t->frequency = 1000;
            }
            const int32_t limit = c.limit > 0 ? c.limit + fill % 3 : 1000000;
            plainTimer.start(limit);
            QrLine plainLine{7.0f, 7.0f, 7.0f};
            const int32_t plain = plainBestLine(groups, search, plainTimer, plainLine);
            timer.start(limit);
            QrLine line{7.0f, 7.0f, 7.0f};
            const int32_t fast =
                Qr::bestLine(groups.data(), static_cast<int32_t>(groups.size()), *counted, search, timer, line);
            const std::string where = std::string(c.name) + ", fill " + std::to_string(fill);
            ASSERT_EQ(fast, plain) << where;
            EXPECT_TRUE(sameLine(line, plainLine)) << where;
            EXPECT_EQ(timer.checks, plainTimer.checks) << where;
            found += plain == 0;
            timedOut += plain == kQrTimedOut;
        }
    EXPECT_GT(found, 50);
    EXPECT_GT(timedOut, 5);
}

} // namespace
