// Finder-pattern search and grouping on drawn lines and symbols.
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include "QrEdgeFrames.h"
#include "QrFrameTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using qrtest::Image;

// An engine set up on an image, and its own image front end.
class QrFinderSearch : public ::testing::Test {
protected:
    void SetUp() override { engine = qrDecoderCreate(752, 752); }
    void TearDown() override { qrDecoderDestroy(&engine); }

    QrImageFrontEnd& frontEnd() { return *static_cast<QrImageFrontEnd*>(engine->ownFrontEnd); }

    void use(const Image& picture, int32_t maxCodes = 1) {
        image = picture;
        rows = image.rows();
        engine->config = QrDecoderConfig{};
        engine->config.maxCodes = maxCodes;
        ASSERT_EQ(engine->setImage(image.height, image.width, rows.data()), 0);
    }

    QrDecoder* engine = nullptr;
    Image image{1, 1};
    std::vector<const uint8_t*> rows;
};

// A row of runs, light and dark by turns beginning light, each run its
// width in pixels.
Image lineOfRuns(const std::vector<int32_t>& runs, bool endDark = false) {
    int32_t width = 0;
    for (int32_t r : runs)
        width += r;
    Image image(width, 1);
    int32_t x = 0;
    for (size_t i = 0; i < runs.size(); ++i)
        for (int32_t k = 0; k < runs[i]; ++k)
            image.at(0, x++) = i % 2 == 1 || (endDark && i + 1 == runs.size()) ? 0 : 255;
    return image;
}

TEST_F(QrFinderSearch, MatchesOnlyRunsInFinderProportions) {
    struct Case {
        const char* name;
        std::vector<int32_t> runs;
        bool endDark;
        int32_t segments;
        int32_t size;
    };
    const Case cases[] = {
        {"two pixels a module", {10, 2, 2, 6, 2, 2, 10}, false, 1, 6},
        {"three pixels a module", {10, 3, 3, 9, 3, 3, 10}, false, 1, 9},
        {"runs half a module off", {10, 4, 4, 10, 5, 3, 10}, false, 1, 10},
        {"centre run too short", {10, 2, 2, 4, 2, 2, 10}, false, 0, 0},
        {"an outer run too long", {10, 4, 4, 12, 4, 7, 10}, false, 0, 0},
        {"six pixels of pattern", {10, 1, 1, 2, 1, 1, 10}, false, 0, 0},
        {"five edges only: the line ends dark", {10, 2, 2, 6, 2, 10}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(lineOfRuns(c.runs, c.endDark));
        frontEnd().lists[0].clear();
        int32_t threshold = 12;
        ASSERT_EQ(frontEnd().scanLine(*engine, 0, 0, {0, 0}, 1, 0, image.width, threshold), 0);
        ASSERT_EQ(frontEnd().lists[0].count, c.segments);
        if (c.segments == 1) {
            EXPECT_EQ(frontEnd().lists[0].entries[0].size, c.size);
        }
    }
}

// A clock that moves a millisecond each time it is read.
int64_t millisecondEachReading() {
    static int64_t now = 0;
    return ++now;
}

// The clock is read neither at every line nor at every match, but once
// their work adds up (a line its pixels, a match 256), and a line of many
// matches still stops at the time limit before it adds them all: with no
// limit each of the forty patterns is a segment of its own; with a limit the
// first reading (after the line's pixels and a few matches) leaves unspent,
// the second comes sixteen matches later and ends the line.
TEST_F(QrFinderSearch, ALineOfManyMatchesStopsAtTheTimeLimit) {
    constexpr int32_t kPatterns = 40;
    std::vector<int32_t> runs = {10};
    for (int32_t p = 0; p < kPatterns; ++p)
        runs.insert(runs.end(), {2, 2, 6, 2, 2, 20});
    use(lineOfRuns(runs));
    for (const int32_t limit : {0, 2}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        engine->timer->readCounter = millisecondEachReading;
        engine->timer->frequency = 1000;
        engine->timer->start(limit);
        frontEnd().lists[0].clear();
        int32_t threshold = 12;
        const int32_t scanned = frontEnd().scanLine(*engine, 0, 0, {0, 0}, 1, 0, image.width, threshold);
        if (limit == 0) {
            EXPECT_EQ(scanned, 0);
            EXPECT_EQ(frontEnd().lists[0].count, kPatterns);
        } else {
            EXPECT_EQ(scanned, kQrTimedOut);
            EXPECT_LT(frontEnd().lists[0].count, 32);
        }
    }
}

TEST_F(QrFinderSearch, SkipsLinesThatLeaveTheImage) {
    use(lineOfRuns({10, 2, 2, 6, 2, 2, 10}));
    frontEnd().lists[0].clear();
    int32_t threshold = 12;
    ASSERT_EQ(frontEnd().scanLine(*engine, 0, 0, {0, 0}, 1, 0, image.width + 1, threshold), 0);
    EXPECT_EQ(frontEnd().lists[0].count, 0);
}

// Every pixel an edge: the edge buffer holds the longest line there is.
TEST_F(QrFinderSearch, ScansTheLongestLineWithAnEdgeAtEveryPixel) {
    Image stripes(kQrImageSideLimit, 4);
    for (int32_t y = 0; y < stripes.height; ++y)
        for (int32_t x = 0; x < stripes.width; ++x)
            stripes.at(y, x) = x % 2 ? 0 : 255;
    use(stripes);
    frontEnd().lists[0].clear();
    EXPECT_EQ(frontEnd().scanStraightLines(*engine, 0), 0);
    EXPECT_EQ(frontEnd().lists[0].count, 0);
}

// The finder centres of a symbol printed from (left, top): bottom-left,
// top-left and top-right, module centres 3.5 modules in from the corners.
TEST_F(QrFinderSearch, FindsAnUprightSymbolsThreeFindersAsOneTriple) {
    const qrtest::Grid grid = qrtest::qrencode({"-v", "2"}, "finders");
    constexpr float kModule = 4.0f;
    use(qrtest::crispFrame(grid, kModule, 200, 100));
    ASSERT_EQ(frontEnd().findCandidates(*engine), 0);
    ASSERT_EQ(frontEnd().candidateCount, 3);
    // Sizes are centre runs along the scan lines: three modules across,
    // a little more where diagonal scans cross the finder.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_GT(frontEnd().candidates[i].crossCount, 0);
        EXPECT_NEAR(frontEnd().candidates[i].size, 3 * kModule, 0.15f * 3 * kModule);
    }
    ASSERT_EQ(frontEnd().nextTriple(*engine), 0);
    const float near = 3.5f * kModule - 0.5f;
    const float far = (grid.size - 3.5f) * kModule - 0.5f;
    const float expected[3][2] = {{200 + near, 100 + far}, {200 + near, 100 + near}, {200 + far, 100 + near}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(frontEnd().triple[i].column, expected[i][0], 1.0f) << "finder " << i;
        EXPECT_NEAR(frontEnd().triple[i].row, expected[i][1], 1.0f) << "finder " << i;
    }
    // No other triple: the corner finder is set aside for the Micro QR
    // stage, which takes the other two as well.
    EXPECT_EQ(frontEnd().nextTriple(*engine), kQrStatusNothingFound);
    EXPECT_EQ(frontEnd().singleCount, 1);
    EXPECT_EQ(frontEnd().collectSingleFinders(*engine), 3);
}

// Fifteen lone finder patterns in a grid.
Image finderField() {
    qrtest::Grid finder;
    finder.size = 7;
    for (int32_t r = 0; r < 7; ++r)
        for (int32_t c = 0; c < 7; ++c) {
            const int32_t ring = std::max(std::abs(r - 3), std::abs(c - 3));
            finder.modules.push_back(ring != 2);
        }
    Image image(qrtest::kFrameWidth, qrtest::kFrameHeight);
    for (int32_t i = 0; i < 15; ++i)
        qrtest::printCrisp(image, 7, qrtest::moduleLevels(finder), 40.0f + (i % 5) * 140, 40.0f + (i / 5) * 140, 4, 4);
    return image;
}

TEST_F(QrFinderSearch, KeepsThreeCandidatesForEachCodeToFindAndSix) {
    struct Case {
        int32_t maxCodes;
        int32_t candidates;
    };
    for (const Case& c : {Case{1, 9}, Case{2, 12}, Case{10, 15}}) {
        SCOPED_TRACE("maxCodes " + std::to_string(c.maxCodes));
        use(finderField(), c.maxCodes);
        ASSERT_EQ(frontEnd().findCandidates(*engine), 0);
        EXPECT_EQ(frontEnd().candidateCount, c.candidates);
    }
}

// The finder search as plainly as it goes: every scan line of a kind
// found alone, the threshold carried from line to line, and after a line
// with a match its neighbour, as the search lays them out.
void plainScan(QrImageFrontEnd& frontEnd, QrDecoder& engine, int32_t kind) {
    const QrSearchBox& box = engine.searchBox;
    int32_t threshold = 12;
    auto scan = [&](QrPixel start, int32_t dx, int32_t dy, int32_t n) {
        ASSERT_EQ(frontEnd.scanLine(engine, 1, kind, start, dx, dy, n, threshold), 0);
    };
    if (kind == 0)
        for (int32_t y = box.top + 1; y <= box.bottom; y += 2)
            scan({box.left, y}, 1, 0, box.right - box.left);
    if (kind == 2)
        for (int32_t x = box.left + 1; x <= box.right; x += 2)
            scan({x, box.top}, 0, 1, box.bottom - box.top);
    if (kind == 0 || kind == 2)
        return;
    const int32_t width = box.right - box.left + 1;
    const int32_t height = box.bottom - box.top + 1;
    for (int32_t i = 20; i < width + height - 21; i += 2) {
        QrPixel start;
        int32_t n = 0;
        if (kind == 1) {
            const int32_t offset = width - 1 - i;
            start = offset >= 0 ? QrPixel{box.left + offset, box.top} : QrPixel{box.left, box.top - offset};
            n = std::min(width - (start.x - box.left), height - (start.y - box.top));
        } else {
            start = i < width ? QrPixel{box.left + i, box.top} : QrPixel{box.right, box.top + i - (width - 1)};
            n = std::min(start.x - box.left + 1, height - (start.y - box.top));
        }
        if (n >= 20)
            scan(start, kind == 1 ? 1 : -1, 1, n);
    }
}

using ClusterFields = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;

std::vector<ClusterFields> clustersOf(const Qr::SegmentList& list) {
    std::vector<ClusterFields> fields;
    for (int32_t i = 0; i < list.count; ++i) {
        const Qr::SegmentCluster& c = list.entries[i];
        fields.emplace_back(c.row, c.column, c.count, c.size, c.rowSum, c.columnSum, c.sizeSum);
    }
    return fields;
}

// The scan in strips (lines in lanes, found again in lanes where the
// threshold has moved, neighbours in lanes) clusters the same segments
// in the same order as the plain scan.
TEST_F(QrFinderSearch, ClustersThePlainScansSegmentsOnFrames) {
    for (const qrtest::NamedImage& frame : qrtest::edgeDetectorFrames()) {
        use(frame.image);
        for (int32_t kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(frame.name + ", kind " + std::to_string(kind));
            Qr::SegmentList& list = frontEnd().lists[kind < 2 ? 0 : 1];
            list.clear();
            list.directionKind = kind < 2 ? 0 : 2;
            plainScan(frontEnd(), *engine, kind);
            const std::vector<ClusterFields> plain = clustersOf(list);
            list.clear();
            const int32_t scanned = kind % 2 == 0 ? frontEnd().scanStraightLines(*engine, kind)
                                                  : frontEnd().scanSlantedLines(*engine, kind);
            ASSERT_EQ(scanned, 0);
            EXPECT_EQ(clustersOf(list), plain);
            if (frame.name != "no code") {
                EXPECT_FALSE(plain.empty());
            }
        }
    }
}

// The centre stone's outline as plainly as it goes: the same fill from the
// centre, then every pixel of the whole window weighed against each
// extreme's direction.
std::vector<Qr::ShortPoint> plainStoneOutline(const QrDecoder& engine, const Qr::SegmentCluster& candidate) {
    constexpr int32_t kWindow = 80;
    const Qr::ShortPoint centre{candidate.column, candidate.row};
    std::vector<Qr::ShortPoint> outline(4, centre);
    const int32_t reach = std::min<int32_t>(candidate.size, 39);
    const int32_t origin = kWindow / 2;
    std::vector<std::vector<bool>> seen(kWindow, std::vector<bool>(kWindow, false));
    auto fillable = [&](int32_t x, int32_t y) {
        const int32_t dx = x - centre.x;
        const int32_t dy = y - centre.y;
        return std::abs(dx) <= reach && std::abs(dy) <= reach && x >= 0 && y >= 0 && x < engine.width &&
               y < engine.height && !seen[dy + origin][dx + origin] && engine.rows[y][x] < candidate.threshold;
    };
    if (!fillable(centre.x, centre.y))
        return outline;
    std::vector<Qr::ShortPoint> stack{centre};
    seen[origin][origin] = true;
    int32_t pushed = 1;
    Qr::ShortPoint diagonal[4] = {centre, centre, centre, centre};
    Qr::ShortPoint axis[4] = {centre, centre, centre, centre};
    int32_t filled = 0;
    while (!stack.empty()) {
        const Qr::ShortPoint p = stack.back();
        stack.pop_back();
        ++filled;
        const int32_t sum = p.x + p.y;
        const int32_t difference = p.x - p.y;
        if (sum < diagonal[0].x + diagonal[0].y)
            diagonal[0] = p;
        if (difference > diagonal[1].x - diagonal[1].y)
            diagonal[1] = p;
        if (sum > diagonal[2].x + diagonal[2].y)
            diagonal[2] = p;
        if (difference < diagonal[3].x - diagonal[3].y)
            diagonal[3] = p;
        if (p.y < axis[0].y)
            axis[0] = p;
        if (p.x > axis[1].x)
            axis[1] = p;
        if (p.y > axis[2].y)
            axis[2] = p;
        if (p.x < axis[3].x)
            axis[3] = p;
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const Qr::ShortPoint q{static_cast<int16_t>(p.x + step[0]), static_cast<int16_t>(p.y + step[1])};
            if (!fillable(q.x, q.y))
                continue;
            if (pushed++ == 4992)
                return outline;
            seen[q.y - centre.y + origin][q.x - centre.x + origin] = true;
            stack.push_back(q);
        }
    }
    if (filled <= 8)
        return outline;
    auto area = [](const Qr::ShortPoint* q) {
        int32_t twice = 0;
        for (int32_t i = 0; i < 4; ++i)
            twice += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        return std::abs(twice);
    };
    const Qr::ShortPoint* extremes = area(diagonal) >= area(axis) ? diagonal : axis;
    float sumX = 0.0f;
    float sumY = 0.0f;
    int32_t count = 0;
    for (int32_t y = 0; y < kWindow; ++y)
        for (int32_t x = 0; x < kWindow; ++x)
            if (seen[y][x]) {
                sumX += x;
                sumY += y;
                ++count;
            }
    const float cx = sumX / count;
    const float cy = sumY / count;
    float farthest[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    outline.assign(extremes, extremes + 4);
    for (int32_t y = 0; y < kWindow; ++y)
        for (int32_t x = 0; x < kWindow; ++x) {
            if (!seen[y][x])
                continue;
            const float dx = x - cx;
            const float dy = y - cy;
            int32_t quarter = 0;
            float best = -2.0f;
            for (int32_t k = 0; k < 4; ++k) {
                const float ex = extremes[k].x - centre.x + origin - cx;
                const float ey = extremes[k].y - centre.y + origin - cy;
                const float cosine = (dx * ex + dy * ey) / (std::hypot(ex, ey) + 1e-6f);
                if (cosine > best) {
                    best = cosine;
                    quarter = k;
                }
            }
            const float distance = dx * dx + dy * dy;
            if (distance > farthest[quarter]) {
                farthest[quarter] = distance;
                outline[quarter] = {static_cast<int16_t>(x - origin + centre.x), static_cast<int16_t>(y - origin + centre.y)};
            }
        }
    return outline;
}

// Every candidate's outline on the frames, and on a lattice of dark bars
// fills that reach as far as the fill goes, touch the image's edge, or
// hold more pixels than the fill takes.
TEST_F(QrFinderSearch, TracesTheOutlineOfThePlainFill) {
    std::vector<qrtest::NamedImage> frames = qrtest::edgeDetectorFrames();
    Image lattice(200, 160);
    for (int32_t y = 0; y < lattice.height; ++y)
        for (int32_t x = 0; x < lattice.width; ++x)
            lattice.at(y, x) = x % 20 < 7 + y / 40 || y % 23 < 6 ? static_cast<uint8_t>(20 + (x * 7 + y * 3) % 60) : 255;
    frames.push_back({"lattice", lattice});
    int32_t traced = 0;
    for (const qrtest::NamedImage& frame : frames) {
        use(frame.image);
        std::vector<Qr::SegmentCluster> candidates;
        if (frame.name == "lattice") {
            for (int32_t size : {12, 38, 39, 40, 90})
                for (const Qr::ShortPoint at : {Qr::ShortPoint{102, 93}, Qr::ShortPoint{63, 155}, Qr::ShortPoint{2, 3}}) {
                    Qr::SegmentCluster c;
                    c.column = at.x;
                    c.row = at.y;
                    c.size = static_cast<int16_t>(size);
                    c.threshold = 100;
                    candidates.push_back(c);
                }
        } else {
            ASSERT_EQ(frontEnd().findCandidates(*engine), frame.name == "no code" ? kQrStatusNothingFound : 0);
            candidates.assign(frontEnd().candidates, frontEnd().candidates + frontEnd().candidateCount);
        }
        for (Qr::SegmentCluster& c : candidates) {
            SCOPED_TRACE(frame.name + " at " + std::to_string(c.column) + ", " + std::to_string(c.row) + " size " +
                         std::to_string(c.size));
            const std::vector<Qr::ShortPoint> plain = plainStoneOutline(*engine, c);
            frontEnd().traceStoneOutline(*engine, c);
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(c.outline[k].x, plain[k].x) << "corner " << k;
                EXPECT_EQ(c.outline[k].y, plain[k].y) << "corner " << k;
            }
            traced += plain[0].x != c.column || plain[0].y != c.row;
        }
    }
    EXPECT_GE(traced, 20);
}

TEST_F(QrFinderSearch, AnImageWithoutFindersEndsTheSearch) {
    use(Image(200, 100));
    EXPECT_EQ(frontEnd().findCandidates(*engine), kQrStatusNothingFound);
}

} // namespace
