// A line's support over a side's point groups, counted four points at a
// time, against the plain count kept here: group by group from the last,
// point by point, stopping before a group once the points beyond the line
// outnumber the limit and the points on it, or once the rest could not
// beat the score given.
#include "decode/matrix/qr/QrLineSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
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

TEST(QrLineSupport, CountsAsThePlainFormGroupByGroup) {
    const Case cases[] = {
        {"groups of one point, as in noise", 60, 1, false},
        {"groups of up to three", 40, 3, false},
        {"long pieces of a side", 12, 40, false},
        {"one group", 1, 40, false},
        {"many groups of mixed sizes", 300, 12, false},
        {"points not a number or infinite", 30, 9, true},
    };
    const float outlierLimits[] = {-1.0f, 0.0f, 2.5f, 7.0f, 1e9f};
    std::mt19937 random(7);
    // One instance through every case: each fill must forget the last.
    const auto counted = std::make_unique<Qr::SupportPoints>();
    int32_t stoppedEarly = 0;
    int32_t trials = 0;
    int32_t ties = 0;
    for (const Case& c : cases)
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
                // Lines near the side, through the points or across them.
                const float x0 = uniform(random, 30.0f, 50.0f);
                const float x1 = trial % 4 == 0 ? x0 : x0 + uniform(random, -20.0f, 20.0f);
                const float dy = static_cast<float>(points);
                const float length = std::hypot(x1 - x0, dy);
                QrLine line{dy / length, (x0 - x1) / length, 0.0f};
                line.c = -(line.a * x0);
                if (trial % 4 == 0)
                    line = {1.0f, 0.0f, upright ? -40.0f : -std::round(x0)};
                for (const Group& g : groups)
                    for (const QrPoint& p : g)
                        ties += std::fabs(line.distance(p)) == tolerance;
                const float outlierLimit = outlierLimits[trial % 5];
                const int32_t best = plainSupport(groups, line, tolerance, outlierLimit, INT32_MIN);
                for (int32_t toBeat : {INT32_MIN, best - 1, best, best / 2, -points, points}) {
                    const int32_t plain = plainSupport(groups, line, tolerance, outlierLimit, toBeat);
                    ASSERT_EQ(counted->support(line, tolerance, outlierLimit, toBeat), plain)
                        << c.name << ", fill " << fill << ", trial " << trial << ", to beat " << toBeat;
                    stoppedEarly += plain != best;
                    ++trials;
                }
            }
        }
    // The stops were exercised, not only whole counts.
    EXPECT_GT(stoppedEarly, trials / 10);
    // Points exactly on the tolerance were met.
    EXPECT_GT(ties, 1000);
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
    // Three points lie on x = 1, (9, 2) beyond it and (0, 4) inside.
    EXPECT_EQ(with.support(line, 0.5f, 5.0f, INT32_MIN), 3 - 1);
}

} // namespace
