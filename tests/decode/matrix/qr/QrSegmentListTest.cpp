// The segment list against a plain one kept here, which looks for the
// cluster a segment lies on one cluster at a time from the newest: the same
// clusters, in the same order, with the same sums and means, after segments
// near a few finders and scattered over a frame (of 4000 pixels, and as
// dense as noise in one of the camera's size), in both kinds of list,
// with chance matches removed in between and up to the list's capacity.
#include "decode/matrix/qr/QrSegmentList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

struct PlainCluster {
    int32_t row = 0;
    int32_t column = 0;
    int32_t count = 0;
    int32_t size = 0;
    int32_t rowSum = 0;
    int32_t columnSum = 0;
    int32_t sizeSum = 0;

    void takeMeans() {
        row = rowSum / count;
        column = columnSum / count;
        size = sizeSum / count;
    }
};

struct PlainList {
    std::vector<PlainCluster> clusters;
    int32_t directionKind = 0;

    void add(const Qr::Segment& s) {
        if (static_cast<int32_t>(clusters.size()) >= Qr::SegmentList::kMaxClusters)
            return;
        const int32_t run = directionKind == 0 ? std::abs(s.centreLast.x - s.centreFirst.x)
                                               : std::abs(s.centreLast.y - s.centreFirst.y);
        const int32_t a = s.diagonal ? static_cast<int32_t>(std::lround((run + 1) * 1.41421356)) : run + 1;
        const int32_t column = (s.first.x + s.last.x) / 2;
        const int32_t row = (s.first.y + s.last.y) / 2;
        for (auto c = clusters.rbegin(); c != clusters.rend(); ++c) {
            const int32_t dx = c->column - column;
            const int32_t dy = c->row - row;
            const int32_t d = dx * dx + dy * dy;
            const int32_t m = std::min(a, c->size);
            if (d <= a * a && 4 * d < m * m) {
                ++c->count;
                c->rowSum += row;
                c->columnSum += column;
                c->sizeSum += a;
                c->takeMeans();
                return;
            }
        }
        PlainCluster fresh;
        fresh.count = 1;
        fresh.rowSum = row;
        fresh.columnSum = column;
        fresh.sizeSum = a;
        fresh.takeMeans();
        clusters.push_back(fresh);
    }

    void removeSingles() {
        clusters.erase(std::remove_if(clusters.begin(), clusters.end(),
                                      [](const PlainCluster& c) { return c.count <= 1; }),
                       clusters.end());
    }
};

void expectSame(const Qr::SegmentList& list, const PlainList& plain, int32_t trial) {
    ASSERT_EQ(list.count, static_cast<int32_t>(plain.clusters.size())) << "trial " << trial;
    for (int32_t i = 0; i < list.count; ++i) {
        const Qr::SegmentCluster& c = list.entries[i];
        const PlainCluster& p = plain.clusters[i];
        ASSERT_EQ(c.count, p.count) << "trial " << trial << ", cluster " << i;
        ASSERT_EQ(c.rowSum, p.rowSum) << "trial " << trial << ", cluster " << i;
        ASSERT_EQ(c.columnSum, p.columnSum) << "trial " << trial << ", cluster " << i;
        ASSERT_EQ(c.sizeSum, p.sizeSum) << "trial " << trial << ", cluster " << i;
        ASSERT_EQ(c.row, p.row) << "trial " << trial << ", cluster " << i;
        ASSERT_EQ(c.column, p.column) << "trial " << trial << ", cluster " << i;
        ASSERT_EQ(c.size, p.size) << "trial " << trial << ", cluster " << i;
    }
}

// A match on a scan line in the list's direction, of a finder of run pixels
// across its centre around column, row, or anywhere in the frame.
Qr::Segment segmentNear(std::mt19937& random, int32_t kind, int32_t column, int32_t row, int32_t run,
                        int32_t side) {
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % n); };
    const bool diagonal = below(3) == 0;
    const int32_t length = std::max(1, run + below(5) - 2);
    const int32_t x = std::clamp(column + below(2 * run + 1) - run, 0, side - 1);
    const int32_t y = std::clamp(row + below(2 * run + 1) - run, 0, side - 1);
    const int32_t reach = std::min({length * 7 / 6, x, y, side - 1 - x, side - 1 - y});
    const int32_t centre = length / 2;
    Qr::Segment s;
    s.diagonal = diagonal;
    if (kind == 0) {
        const int32_t dy = diagonal ? 1 : 0;
        s.first = {x - reach, y - dy * reach};
        s.last = {x + reach, y + dy * reach};
        s.centreFirst = {x - std::min(centre, reach), y};
        s.centreLast = {x + std::min(length - centre, reach), y};
    } else {
        const int32_t dx = diagonal ? -1 : 0;
        s.first = {x - dx * reach, y - reach};
        s.last = {x + dx * reach, y + reach};
        s.centreFirst = {x, y - std::min(centre, reach)};
        s.centreLast = {x, y + std::min(length - centre, reach)};
    }
    return s;
}

TEST(QrSegmentList, ClustersAsThePlainListDoes) {
    std::mt19937 random(70);
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % n); };
    auto list = std::make_unique<Qr::SegmentList>();
    struct Case {
        int32_t finders;   // places segments gather at
        int32_t segments;  // before chance matches are removed, twice
        int32_t scattered; // one in so many anywhere in the frame
        int32_t repeats;
        int32_t side = 4000;     // of the frame
        int32_t scatteredRun = 60; // largest run of a segment anywhere
    };
    const Case cases[] = {
        {0, 40, 1, 4},     // all scattered
        {1, 30, 1000, 4},  // one finder
        {3, 300, 4, 4},    // three finders among chance matches
        {40, 2000, 3, 2},  // a noisy frame's many clusters
        {0, 4100, 1, 1},   // past the list's capacity
        // Noise in a frame of the camera's size: small chance matches close
        // together, their clusters' centres moving as they grow, and a few
        // finders as large as the frame allows.
        {0, 3000, 1, 2, 752, 10},
        {12, 2500, 2, 2, 752, 10},
        {2, 200, 3, 2, 480, 200},
    };
    int32_t trial = 0;
    int32_t merged = 0; // segments that joined a cluster
    int32_t full = 0;   // lists that reached their capacity
    for (const Case& c : cases)
        for (int32_t kind : {0, 2})
            for (int32_t repeat = 0; repeat < c.repeats; ++repeat, ++trial) {
                std::vector<std::array<int32_t, 3>> finders;
                for (int32_t f = 0; f < c.finders; ++f)
                    finders.push_back({below(c.side), below(c.side), 6 + below(200)});
                list->clear();
                list->directionKind = kind;
                PlainList plain;
                plain.directionKind = kind;
                for (int32_t half = 0; half < 2; ++half) {
                    for (int32_t k = 0; k < c.segments; ++k) {
                        const bool anywhere = finders.empty() || below(c.scattered) == 0;
                        const auto f = anywhere ? std::array<int32_t, 3>{below(c.side), below(c.side),
                                                                         3 + below(c.scatteredRun)}
                                                : finders[below(static_cast<int32_t>(finders.size()))];
                        const Qr::Segment s = segmentNear(random, kind, f[0], f[1], f[2], c.side);
                        list->addSegment(s);
                        plain.add(s);
                    }
                    expectSame(*list, plain, trial);
                    for (const PlainCluster& p : plain.clusters)
                        merged += p.count - 1;
                    full += list->count == Qr::SegmentList::kMaxClusters;
                    list->removeSingles();
                    plain.removeSingles();
                    expectSame(*list, plain, trial);
                }
            }
    EXPECT_GT(merged, 5000);
    EXPECT_GT(full, 0);
}

} // namespace
