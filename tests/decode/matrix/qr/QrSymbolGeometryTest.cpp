// Symbol geometry and module sampling: the perspective transform, the grid
// sampled from drawn symbols, the timing and version checks, the version
// search and the edge-point collection.
#include "decode/matrix/qr/QrGridSampling.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include "QrFrameTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using qrtest::Grid;
using qrtest::Image;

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
