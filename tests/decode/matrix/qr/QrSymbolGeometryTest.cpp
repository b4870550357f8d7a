// Symbol geometry and module sampling: the perspective transform, the grid
// sampled from drawn symbols, the timing and version checks, the version
// search and the edge-point collection.
#include "decode/matrix/qr/QrGridSampling.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include "QrEdgeFrames.h"
#include "QrFrameTools.h"
#include "QrPlainContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using qrtest::Grid;
using qrtest::Image;

// The edge points of the lines across a symbol found line by line with
// the plain detector: the form collectEdgePoints must keep.
struct Collected {
    std::vector<QrPoint> first;
    std::vector<QrPoint> last;
};

QrPoint plainEdgePoint(const std::vector<QrPixel>& line, const std::vector<uint8_t>& pixels, int32_t at) {
    const int32_t n = static_cast<int32_t>(pixels.size());
    float offset = 0.0f;
    if (at >= 2 && at + 1 < n) {
        const float before = static_cast<float>(pixels[at - 1] - pixels[at - 2]);
        const float step = static_cast<float>(pixels[at] - pixels[at - 1]);
        const float after = static_cast<float>(pixels[at + 1] - pixels[at]);
        const float curvature = before - 2.0f * step + after;
        if (curvature != 0.0f)
            offset = std::clamp(0.5f * (before - after) / curvature, -0.5f, 0.5f);
    }
    const float position = at - 0.5f + offset;
    const int32_t i = std::clamp(static_cast<int32_t>(std::floor(position)), 0, n - 2);
    const float t = position - i;
    return {line[i].x + t * (line[i + 1].x - line[i].x), line[i].y + t * (line[i + 1].y - line[i].y)};
}

Collected plainCollection(const Image& image, const QrSymbolGeometry& s, int32_t n) {
    // Left and right sides, then top and bottom, from outer point to outer point.
    const int32_t pathEnds[2][2][2] = {{{1, 0}, {2, 3}}, {{1, 2}, {0, 3}}};
    std::vector<QrPixel> paths[2];
    for (int32_t p = 0; p < 2; ++p) {
        paths[p].resize(kQrImageSideLimit);
        paths[p].resize(Qr::bresenhamLine(s.outer[pathEnds[n][p][0]], s.outer[pathEnds[n][p][1]], paths[p].data(),
                                          kQrImageSideLimit));
    }
    const int32_t start = (s.lightLevel - s.darkLevel) / 3;
    int32_t threshold = start;
    Collected c;
    std::vector<QrPixel> line;
    std::vector<uint8_t> pixels;
    std::vector<int16_t> edges;
    for (size_t i = 0; i < std::min(paths[0].size(), paths[1].size()); ++i) {
        line.resize(kQrImageSideLimit);
        line.resize(Qr::bresenhamLine(paths[0][i], paths[1][i], line.data(), kQrImageSideLimit));
        pixels.clear();
        for (const QrPixel& p : line)
            pixels.push_back(image.pixels[static_cast<size_t>(p.y) * image.width + p.x]);
        edges.resize(pixels.size() + 1);
        const Qr::LineEdges found = Qr::detectEdges(pixels.data(), static_cast<int32_t>(pixels.size()), threshold,
                                                    edges.data(), static_cast<int32_t>(edges.size()));
        if (found.count >= 1)
            c.first.push_back(plainEdgePoint(line, pixels, edges[0]));
        const int32_t lastRise = found.count % 2 == 0 ? found.count - 1 : found.count - 2;
        if (lastRise >= 1)
            c.last.push_back(plainEdgePoint(line, pixels, edges[lastRise]));
        const int32_t estimate = found.count <= 1 ? start : qrtest::plainContrastEstimate(pixels);
        threshold = (start + estimate) / 2;
    }
    return c;
}

::testing::AssertionResult samePoints(const QrEdgePoints& list, const std::vector<QrPoint>& plain) {
    if (list.count != static_cast<int32_t>(plain.size()))
        return ::testing::AssertionFailure() << list.count << " points, plain " << plain.size();
    for (int32_t i = 0; i < list.count; ++i)
        if (list.points[i].x != plain[i].x || list.points[i].y != plain[i].y)
            return ::testing::AssertionFailure() << "point " << i << " (" << list.points[i].x << ", "
                                                 << list.points[i].y << "), plain (" << plain[i].x << ", "
                                                 << plain[i].y << ")";
    return ::testing::AssertionSuccess();
}

class QrGeometry : public ::testing::Test {
protected:
    void SetUp() override { engine = qrDecoderCreate(752, 752); }
    void TearDown() override { qrDecoderDestroy(&engine); }

    QrImageFrontEnd& frontEnd() { return *static_cast<QrImageFrontEnd*>(engine->ownFrontEnd); }
    QrWorkArea& work() { return *engine->work; }

    void use(const Image& picture) {
        image = picture;
        rows = image.rows();
        engine->config = QrDecoderConfig{};
        ASSERT_EQ(engine->setImage(image.height, image.width, rows.data()), 0);
    }

    // The transform of a symbol of size modules printed from (left, top),
    // modules of the given pixels; corners on the edges between pixels.
    void placeSymbol(int32_t size, float left, float top, float module) {
        const float a = left - 0.5f;
        const float b = top - 0.5f;
        const float side = size * module;
        frontEnd().transform.set({a, b}, {a + side, b}, {a, b + side}, {a + side, b + side});
    }

    // Copies a grid into the work area as if it had been sampled.
    void sampled(const Grid& grid) {
        work().size = grid.size;
        std::copy(grid.modules.begin(), grid.modules.end(), work().grid);
    }

    QrDecoder* engine = nullptr;
    Image image{1, 1};
    std::vector<const uint8_t*> rows;
};

TEST(QrPerspectiveTransform, MapsTheUnitSquareOntoTheCornersAndRefusesWhatFoldsTooFar) {
    Qr::PerspectiveTransform t;
    const QrPoint c1{10, 20}, c2{110, 30}, c0{5, 120}, c3{100, 115};
    t.set(c1, c2, c0, c3);
    struct Case {
        float u, v;
        QrPoint expected;
    };
    for (const Case& c : {Case{0, 0, c1}, Case{1, 0, c2}, Case{0, 1, c0}, Case{1, 1, c3}}) {
        QrPoint p;
        ASSERT_TRUE(t.map(c.u, c.v, p));
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
    // A far side a third of the near one: the divisor reaches 3.
    Qr::PerspectiveTransform steep;
    steep.set({0, 0}, {100, 40}, {0, 120}, {100, 80});
    QrPoint p;
    EXPECT_TRUE(steep.map(0.0f, 0.5f, p));
    EXPECT_FALSE(steep.map(1.0f, 0.5f, p));
    Qr::PerspectiveTransform flat;
    flat.set({0, 0}, {10, 0}, {20, 0}, {30, 0});
    EXPECT_TRUE(flat.degenerate);
    EXPECT_FALSE(flat.map(0.5f, 0.5f, p));
}

TEST_F(QrGeometry, SamplesADrawnSymbolModuleForModule) {
    struct Case {
        const char* name;
        float module;
        int32_t dx, dy;
    };
    const Grid grid = qrtest::qrencode({"-v", "3"}, "sampled module for module");
    for (const Case& c : {Case{"three pixels a module", 3, 0, 0}, Case{"five pixels a module", 5, 0, 0},
                          Case{"shifted a quarter module", 4, 2, -2}}) {
        SCOPED_TRACE(c.name);
        use(qrtest::crispFrame(grid, c.module, 150, 60));
        placeSymbol(grid.size, 150, 60, c.module);
        ASSERT_EQ(Qr::sampleGrid(*engine, frontEnd().transform, grid.size, c.dx, c.dy), 0);
        EXPECT_TRUE(std::equal(grid.modules.begin(), grid.modules.end(), work().grid));
        EXPECT_EQ(work().sampleContrast, 255);
    }
}

// Where the transform cannot be trusted the grid fails rather than taking
// the image's first pixel for those modules.
TEST_F(QrGeometry, AGridTheTransformFoldsTooFarFails) {
    Image dark(200, 200);
    dark.at(0, 0) = 0;
    use(dark);
    frontEnd().transform.set({10, 10}, {190, 60}, {10, 190}, {190, 140});
    EXPECT_EQ(Qr::sampleGrid(*engine, frontEnd().transform, 21, 0, 0), kQrStatusGeometry);
}

// The plain sampling, a module at a time through the transform's map:
// samples, then contrast and mean of those inside the image, or the status
// of the first module the map is not trusted at; a checkpoint after every
// second row and one at the end.
struct PlainSampling {
    int32_t status = 0;
    std::vector<uint8_t> samples;
    int32_t contrast = 0;
    float mean = 0.0f;
    int32_t checks = 0;
};

PlainSampling plainSampling(const QrDecoder& engine, const Qr::PerspectiveTransform& transform, int32_t size,
                            int32_t dx, int32_t dy, std::vector<uint8_t> samples) {
    PlainSampling plain;
    int32_t darkest = 255;
    int32_t lightest = 0;
    int64_t sum = 0;
    int32_t inside = 0;
    const float scale = 1.0f / static_cast<float>(size);
    for (int32_t r = 0; r < size && plain.status == 0; ++r) {
        for (int32_t c = 0; c < size; ++c) {
            QrPoint p;
            if (!transform.map((c + 0.5f + dx / 8.0f) * scale, (r + 0.5f + dy / 8.0f) * scale, p)) {
                plain.status = kQrStatusGeometry;
                break;
            }
            const QrPixel at = Qr::roundToPixel(p);
            uint8_t& sample = samples[r * size + c];
            if (!Qr::insideImage(at, engine.width, engine.height)) {
                sample = 255;
                continue;
            }
            sample = engine.rows[at.y][at.x];
            darkest = std::min<int32_t>(darkest, sample);
            lightest = std::max<int32_t>(lightest, sample);
            sum += sample;
            ++inside;
        }
        plain.checks += plain.status == 0 && r % 2 == 1 ? 1 : 0;
    }
    plain.checks += plain.status == 0 ? 1 : 0;
    plain.samples = samples;
    plain.contrast = inside > 0 ? lightest - darkest : 0;
    plain.mean = inside > 0 ? static_cast<float>(sum) / inside : 0.0f;
    return plain;
}

// The plain thresholds: per row and per column, halfway between the levels
// the lightest and darkest eighth reach, from a histogram of all 256; half
// of each summed per module, which is dark at or below it.
int32_t plainLineThreshold(const std::vector<uint8_t>& samples, int32_t first, int32_t stride, int32_t size) {
    int32_t histogram[256] = {};
    for (int32_t i = 0; i < size; ++i)
        ++histogram[samples[first + i * stride]];
    int32_t low = -1;
    for (int32_t level = 0, running = 0; level < 256 && low < 0; ++level)
        if ((running += histogram[level]) > size / 8)
            low = level;
    int32_t high = -1;
    for (int32_t level = 255, running = 0; level >= 0 && high < 0; --level)
        if ((running += histogram[level]) > size / 8)
            high = level;
    return high < 0 ? low / 2 : (low + high) / 2;
}

std::vector<uint8_t> plainGrid(const std::vector<uint8_t>& samples, int32_t size, std::vector<uint8_t>& thresholds) {
    std::vector<int32_t> rows(size);
    std::vector<int32_t> columns(size);
    for (int32_t i = 0; i < size; ++i) {
        rows[i] = plainLineThreshold(samples, i * size, 1, size);
        columns[i] = plainLineThreshold(samples, i, size, size);
    }
    thresholds.assign(static_cast<size_t>(size) * size, 0);
    for (int32_t r = 0; r < size; ++r)
        for (int32_t c = 0; c < size; ++c)
            thresholds[r * size + c] = static_cast<uint8_t>(rows[r] / 2 + columns[c] / 2);
    std::vector<uint8_t> grid(thresholds.size());
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = thresholds[i] >= samples[i] ? 1 : 0;
    return grid;
}

int64_t checkpointsRead = 0;
int64_t countCheckpoint() { return ++checkpointsRead; }

// Four modules are mapped at once where the map holds at all four and their
// centres round by truncation; the rest, and any four of which one fails,
// one at a time; the thresholds are set a row at a time. Every
// quadrilateral here is sampled at each size and shift as the plain
// sampling does, on a frame of noise, and binarised as the plain grid.
TEST_F(QrGeometry, SamplesEachModuleAsThePlainSamplingDoes) {
    struct Case {
        const char* name;
        QrPoint c1, c2, c0, c3; // top left, top right, bottom left, bottom right
        float jitter;           // pixels each corner is moved at random
    };
    const Case cases[] = {
        {"upright within the frame", {20, 20}, {180, 20}, {20, 180}, {180, 180}, 0.0f},
        {"turned and tilted", {100, 5}, {195, 90}, {10, 95}, {110, 170}, 30.0f},
        {"far side a half of the near", {10, 10}, {190, 55}, {10, 190}, {190, 145}, 8.0f},
        {"partly beyond the frame", {-60, 40}, {150, -30}, {-20, 250}, {230, 210}, 40.0f},
        {"across the frame's first pixel, at fractions of it", {-3.3f, -2.7f}, {20.6f, -1.4f}, {-1.6f, 21.3f},
         {18.2f, 19.8f}, 1.5f},
        {"folding too far part way across", {10, 10}, {190, 60}, {10, 190}, {190, 140}, 20.0f},
        {"far beyond exact truncation", {-9e6f, 9e6f}, {9e6f, 9.5e6f}, {-9.2e6f, -9e6f}, {9e6f, -9.4e6f}, 1e5f},
        {"a line, no quadrilateral", {0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.0f},
    };
    const int32_t sizes[] = {11, 17, 21, 25, 57, 177};
    std::mt19937 random(13);
    Image noise(200, 200);
    for (uint8_t& p : noise.pixels)
        p = static_cast<uint8_t>(random());
    use(noise);
    QrDecodeTimer& timer = *engine->timer;
    timer.readCounter = countCheckpoint;
    timer.frequency = 1000;
    int32_t failed = 0;
    int32_t timedOut = 0;
    for (const Case& c : cases)
        for (int32_t trial = 0; trial < 24; ++trial) {
            auto moved = [&](QrPoint p) {
                std::uniform_real_distribution<float> by(-c.jitter, c.jitter);
                return QrPoint{p.x + by(random), p.y + by(random)};
            };
            Qr::PerspectiveTransform& transform = frontEnd().transform;
            transform.set(moved(c.c1), moved(c.c2), moved(c.c0), moved(c.c3));
            for (int32_t size : sizes) {
                const int32_t dx = static_cast<int32_t>(random() % 5) - 2;
                const int32_t dy = static_cast<int32_t>(random() % 5) - 2;
                // What the samples held before: a failed grid leaves the rest.
                std::vector<uint8_t> before(static_cast<size_t>(size) * size);
                for (uint8_t& b : before)
                    b = static_cast<uint8_t>(random());
                std::copy(before.begin(), before.end(), work().samples);
                const PlainSampling plain = plainSampling(*engine, transform, size, dx, dy, before);
                // Some runs are cut part way.
                const int32_t limit = trial % 4 == 3 ? 1 + static_cast<int32_t>(random() % (size / 2 + 1)) : 1000000;
                timer.start(limit);
                const int32_t sampled = Qr::sampleGrid(*engine, transform, size, dx, dy);
                const std::string where = std::string(c.name) + ", trial " + std::to_string(trial) + ", size " +
                                          std::to_string(size);
                ASSERT_EQ(sampled, limit <= plain.checks ? kQrTimedOut : plain.status) << where;
                ASSERT_EQ(timer.checks, std::min(limit, plain.checks)) << where;
                timedOut += sampled == kQrTimedOut;
                if (sampled == kQrTimedOut)
                    continue;
                ASSERT_TRUE(std::equal(plain.samples.begin(), plain.samples.end(), work().samples)) << where;
                failed += sampled == kQrStatusGeometry;
                if (sampled != 0)
                    continue;
                EXPECT_EQ(work().sampleContrast, plain.contrast) << where;
                EXPECT_EQ(work().sampleMean, plain.mean) << where;
                std::vector<uint8_t> thresholds;
                const std::vector<uint8_t> grid = plainGrid(plain.samples, size, thresholds);
                ASSERT_TRUE(std::equal(thresholds.begin(), thresholds.end(), work().thresholds)) << where;
                ASSERT_TRUE(std::equal(grid.begin(), grid.end(), work().grid)) << where;
            }
        }
    // Grids that failed part way and runs cut short were met.
    EXPECT_GT(failed, 50);
    EXPECT_GT(timedOut, 20);
}

TEST_F(QrGeometry, TimingFailsOnlyWhenBothPatternsAreMoreThanAQuarterWrong) {
    const Grid grid = qrtest::qrencode({"-v", "2"}, "timing");
    // Flips timing modules 8, 9, ... of row 6 or column 6 (line length 9).
    auto damaged = [&](int32_t row, int32_t column) {
        Grid g = grid;
        for (int32_t i = 8; i < 8 + row; ++i)
            g.modules[6 * g.size + i] ^= 1;
        for (int32_t i = 8; i < 8 + column; ++i)
            g.modules[i * g.size + 6] ^= 1;
        return g;
    };
    struct Case {
        const char* name;
        int32_t row, column;
        int32_t result;
    };
    const Case cases[] = {{"intact", 0, 0, 0},
                          {"one line wholly wrong", 9, 0, 0},
                          {"both a quarter wrong, rounded down", 2, 2, 0},
                          {"both more than a quarter wrong", 3, 3, kQrStatusGeometry}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sampled(damaged(c.row, c.column));
        EXPECT_EQ(Qr::checkTiming(work()), c.result);
    }
}

TEST_F(QrGeometry, ReadsTheVersionFromTheBetterOfItsTwoBlocks) {
    const Grid grid = qrtest::qrencode({"-v", "7"}, "version seven");
    // Flips the first bits of each block, or with kBlank clears it: no
    // version code lies within six bits of none. Bit k of the top-right
    // block is at row k / 3, column size - 11 + k % 3.
    constexpr int32_t kBlank = -1;
    auto damaged = [&](int32_t first, int32_t second) {
        Grid g = grid;
        for (int32_t k = 0; k < 18; ++k) {
            uint8_t& topRight = g.modules[(k / 3) * g.size + g.size - 11 + k % 3];
            uint8_t& bottomLeft = g.modules[(g.size - 11 + k % 3) * g.size + k / 3];
            topRight = first == kBlank ? 0 : topRight ^ (k < first);
            bottomLeft = second == kBlank ? 0 : bottomLeft ^ (k < second);
        }
        return g;
    };
    struct Case {
        const char* name;
        int32_t first, second;
        int32_t tried;
        int32_t result;
        int32_t block;
    };
    const Case cases[] = {
        {"both intact", 0, 0, 7, 0, 1},
        {"top right blank", kBlank, 0, 7, 0, 2},
        {"top right with three errors, bottom left intact", 3, 0, 7, 0, 2},
        {"bottom left damaged, top right with two errors", 2, 4, 7, 0, 1},
        {"both blank", kBlank, kBlank, 7, kQrStatusGeometry, 0},
        {"another version tried", 0, 0, 8, kQrStatusGeometry, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sampled(damaged(c.first, c.second));
        EXPECT_EQ(Qr::readVersionInfo(work(), c.tried), c.result);
        EXPECT_EQ(work().versionBlock, c.block);
        if (c.block != 0) {
            EXPECT_EQ(work().versionCodeRead, Qr::versionCode(7));
        }
    }
}

// The version estimate follows the spacing of the finders against the
// module size: the test moves the two outer finders until it reads as
// wished, and the search goes on from there.
TEST_F(QrGeometry, SearchesVersionsAroundTheEstimateAndRefusesEstimatesAboveFortyTwo) {
    const Grid grid = qrtest::qrencode({"-v", "6", "-l", "H"}, "version six");
    use(qrtest::crispFrame(grid, 4, 200, 40));
    ASSERT_EQ(frontEnd().findCandidates(*engine), 0);
    ASSERT_EQ(frontEnd().nextTriple(*engine), 0);
    ASSERT_EQ(frontEnd().sampleTriple(*engine, QrQuietZone::Standard), 0);
    ASSERT_EQ(work().version, 6);
    const QrPixel finders[3] = {frontEnd().symbol.finders[0], frontEnd().symbol.finders[1],
                                frontEnd().symbol.finders[2]};
    const QrPoint* c = engine->corners;
    const float outline = (Qr::distanceBetween(c[1], c[2]) + Qr::distanceBetween(c[1], c[0])) / 2.0f;
    auto estimateAs = [&](float version) {
        // spacing / module = 10 + 4 version, module = (outline - spacing) / 7
        const float ratio = 10.0f + 4.0f * version;
        const float spacing = ratio * outline / (7.0f + ratio);
        QrSymbolGeometry& s = frontEnd().symbol;
        const float now = (Qr::distanceBetween(Qr::toPoint(finders[1]), Qr::toPoint(finders[0])) +
                           Qr::distanceBetween(Qr::toPoint(finders[1]), Qr::toPoint(finders[2]))) / 2.0f;
        for (int32_t i : {0, 2})
            s.finders[i] = Qr::roundToPixel({finders[1].x + (finders[i].x - finders[1].x) * spacing / now,
                                             finders[1].y + (finders[i].y - finders[1].y) * spacing / now});
    };
    struct Case {
        const char* name;
        float estimate;
        int32_t result;
    };
    const Case cases[] = {{"read as 7: refused by its version information, then 6", 7.0f, 0},
                          {"read as 9: 6 is the last tried", 9.0f, 0},
                          {"read as 10: 6 is not tried", 10.0f, kQrStatusGeometry},
                          {"read as 43", 43.0f, kQrStatusGeometry}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        estimateAs(k.estimate);
        work().version = 0;
        EXPECT_EQ(frontEnd().findVersion(*engine), k.result);
        if (k.result == 0) {
            EXPECT_EQ(work().version, 6);
        }
    }
}

// The lines across a symbol are read eight at a time; each must give the
// edge points the plain detector finds line by line, its threshold moving
// with each line's contrast: over frames of every look, outer points on
// quadrilaterals turned and sized about the symbol (some reaching the
// frame's edges), and symbol levels of full and low contrast.
TEST_F(QrGeometry, CollectsTheEdgePointsOfThePlainLineByLineDetector) {
    struct Levels {
        int32_t dark;
        int32_t light;
    };
    const Levels levels[] = {{0, 255}, {110, 150}, {128, 128}};
    const float reaches[] = {40.0f, 90.0f, 250.0f};
    int32_t lines = 0;
    for (const qrtest::NamedImage& frame : qrtest::edgeDetectorFrames()) {
        use(frame.image);
        const QrPoint centre{image.width / 2.0f, image.height / 2.0f};
        for (int32_t turn = 0; turn < 2; ++turn)
            for (float reach : reaches)
                for (const Levels& l : levels) {
                    QrSymbolGeometry& s = frontEnd().symbol;
                    s.darkLevel = l.dark;
                    s.lightLevel = l.light;
                    // Bottom-left, top-left, top-right, bottom-right.
                    const float angle = 0.4f * turn;
                    const float corner[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
                    for (int32_t i = 0; i < 4; ++i) {
                        const float x = corner[i][0] * reach;
                        const float y = corner[i][1] * reach * (1.0f + 0.1f * i);
                        const QrPoint p{centre.x + x * std::cos(angle) - y * std::sin(angle),
                                        centre.y + x * std::sin(angle) + y * std::cos(angle)};
                        s.outer[i] = {std::clamp(static_cast<int32_t>(p.x), 0, image.width - 1),
                                      std::clamp(static_cast<int32_t>(p.y), 0, image.height - 1)};
                    }
                    for (int32_t n = 0; n < 2; ++n) {
                        ASSERT_EQ(frontEnd().collectEdgePoints(*engine, n), 0);
                        const Collected plain = plainCollection(image, s, n);
                        ASSERT_TRUE(samePoints(frontEnd().edgePoints[0], plain.first))
                            << frame.name << ", turn " << turn << ", reach " << reach << ", levels " << l.dark
                            << ".." << l.light << ", collection " << n << ", first edges";
                        ASSERT_TRUE(samePoints(frontEnd().edgePoints[1], plain.last))
                            << frame.name << ", turn " << turn << ", reach " << reach << ", levels " << l.dark
                            << ".." << l.light << ", collection " << n << ", last edges";
                        lines += static_cast<int32_t>(plain.first.size());
                    }
                }
    }
    EXPECT_GT(lines, 10000);
}

// A collection runs one line across the symbol for each pixel of the
// shorter side path; the lists hold at most their capacity.
TEST_F(QrGeometry, EdgePointListsStopAtTheirCapacity) {
    Image band(kQrImageSideLimit, 40);
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 0; x < band.width; ++x)
            band.at(y, x) = 0;
    use(band);
    QrSymbolGeometry& s = frontEnd().symbol;
    s.darkLevel = 0;
    s.lightLevel = 255;
    s.outer[0] = {0, 39};
    s.outer[1] = {0, 0};
    s.outer[2] = {band.width - 1, 0};
    s.outer[3] = {band.width - 1, 39};
    ASSERT_EQ(frontEnd().collectEdgePoints(*engine, 1), 0);
    EXPECT_EQ(frontEnd().edgePoints[0].count, kQrEdgePointCapacity);
    EXPECT_EQ(frontEnd().edgePoints[1].count, kQrEdgePointCapacity);
    EXPECT_NEAR(frontEnd().edgePoints[0].points[100].y, 9.5f, 0.01f);
    EXPECT_NEAR(frontEnd().edgePoints[1].points[100].y, 29.5f, 0.01f);
}

} // namespace
