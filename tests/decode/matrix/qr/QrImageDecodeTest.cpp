// Camera frames of qrencode and zint symbols, rendered by ImageMagick, read
// through the decoder's interface with its own image front end.
#include "decode/KeptEngineMemory.h"
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"
#include "decode/matrix/qr/QrWorkArea.h"

#include "QrFrameTools.h"
#include "QrPixelFrontEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using qrtest::Frame;
using qrtest::Grid;
using qrtest::Scene;

struct Symbol {
    Grid grid;
    std::string text;
    int32_t version;
    bool micro;
};

// The symbols of the tests, each made once.
const std::map<std::string, Symbol>& symbols() {
    static const std::map<std::string, Symbol> made = [] {
        struct Made {
            const char* name;
            const char* encoder;
            std::vector<std::string> options;
            std::string text;
            int32_t version;
            bool micro;
        };
        const Made list[] = {
            {"v1", "qrencode", {"-v", "1", "-l", "M"}, "Quelo 1-M", 1, false},
            {"v2", "qrencode", {"-v", "2", "-l", "Q"}, "QUELO 2-Q SYMBOL", 2, false},
            {"v5", "qrencode", {"-v", "5", "-l", "H"}, "Version five, level H: 0123456789", 5, false},
            {"v10", "qrencode", {"-v", "10", "-l", "L"}, std::string(150, 'q') + " ten", 10, false},
            {"zint3", "zint", {"-b", "58", "--vers=3", "--secure=2"}, "zint QR 3 symbol", 3, false},
            {"M2", "qrencode", {"-M", "-v", "2", "-l", "L"}, "A1B2C3", 2, true},
            {"M3", "qrencode", {"-M", "-v", "3", "-l", "M"}, "3141592653", 3, true},
            {"M4", "qrencode", {"-M", "-v", "4", "-l", "L"}, "micro four", 4, true},
            {"zintM3", "zint", {"-b", "97", "--vers=3"}, "zint m3", 3, true},
        };
        std::map<std::string, Symbol> m;
        for (const Made& s : list) {
            const Grid grid = std::string(s.encoder) == "qrencode" ? qrtest::qrencode(s.options, s.text)
                                                                    : qrtest::zint(s.options, s.text);
            m[s.name] = {grid, s.text, s.version, s.micro};
        }
        return m;
    }();
    return made;
}

Scene sceneOf(const std::string& name, float module, float angle) {
    Scene s;
    s.grid = symbols().at(name).grid;
    s.module = module;
    s.angle = angle;
    return s;
}


qrtest::Outcome decodeFrame(const qrtest::Image& image, QrDecoderConfig config) {
    QrDecoder* engine = qrDecoderCreate(752, 752);
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    const std::vector<const uint8_t*> rows = image.rows();
    const qrtest::Outcome outcome =
        qrtest::readOutcome(handle, qrDecoderDecode(handle, image.height, image.width, rows.data()));
    qrDecoderDestroy(&engine);
    return outcome;
}

std::u16string wide(const std::string& text) { return qrtest::latin1(text); }

// Record corners run top-right, top-left, bottom-left, bottom-right; the
// scene's top-left, top-right, bottom-right, bottom-left.
void expectCorners(const QrDecodeResult& result, const Frame& frame, float tolerance) {
    const int32_t sceneCorner[4] = {1, 0, 3, 2};
    for (int32_t k = 0; k < 4; ++k) {
        const qrtest::Corner& expected = frame.corners[sceneCorner[k]];
        EXPECT_NEAR(result.corners[k][0], expected.y, tolerance) << "corner " << k << " row";
        EXPECT_NEAR(result.corners[k][1], expected.x, tolerance) << "corner " << k << " column";
    }
}

TEST(QrImageDecode, ReadsSymbolsTurnedTiltedBlurredNoisyAndInvertedWithTheirCorners) {
    struct Case {
        const char* name;
        const char* symbol;
        float module;
        float angle;
        float tilt;
        float blur;
        float noise;
        bool inverted;
    };
    const Case cases[] = {
        {"upright", "v1", 4, 0, 0, 0, 0, false},
        {"a quarter turn", "zint3", 3, 90, 0, 0, 0, false},
        {"45 degrees", "v1", 4, 45, 0, 0, 0, false},
        {"135 degrees", "v5", 3, 135, 0, 0, 0, false},
        {"200 degrees", "v2", 5, 200, 0, 0, 0, false},
        {"version 10 at 290 degrees", "v10", 3, 290, 0, 0, 0, false},
        {"333 degrees", "zint3", 3, 333, 0, 0, 0, false},
        {"tilted away on the right", "v2", 4, 20, 0.15f, 0, 0, false},
        {"tilted away on the left", "v5", 4, 250, -0.15f, 0, 0, false},
        {"blurred", "v1", 4, 10, 0, 0.8f, 0, false},
        {"blurred more, large modules", "v2", 6, 100, 0, 1.2f, 0, false},
        {"noisy", "v2", 4, 30, 0, 0, 1.0f, false},
        {"noisy and blurred", "zint3", 5, 160, 0, 0.5f, 1.0f, false},
        {"light on dark", "v1", 4, 15, 0, 0, 0, true},
        {"light on dark, blurred", "v2", 5, 220, 0, 0.7f, 0, true},
        {"small modules", "v1", 2.5f, 5, 0, 0, 0, false},
        {"2.15 pixels a module, turned and blurred", "zint3", 2.15f, 54, 0, 0.5f, 0, false},
        {"2.4 pixels a module, blurred and noisy", "zint3", 2.4f, 343, 0, 0.5f, 0.3f, false},
        {"large modules", "v2", 8, 60, 0, 0, 0, false},
        {"Micro QR M2", "M2", 4, 0, 0, 0, 0, false},
        {"Micro QR M3 turned", "M3", 5, 100, 0, 0, 0, false},
        {"Micro QR M4 tilted", "M4", 4, 215, 0.1f, 0, 0, false},
        {"Micro QR from zint, blurred", "zintM3", 6, 300, 0, 0.6f, 0, false},
        {"Micro QR light on dark", "M3", 5, 45, 0, 0, 0, true},
    };
    std::vector<Scene> scenes;
    for (const Case& c : cases) {
        Scene s = sceneOf(c.symbol, c.module, c.angle);
        s.tilt = c.tilt;
        s.blur = c.blur;
        s.noise = c.noise;
        s.inverted = c.inverted;
        scenes.push_back(s);
    }
    const std::vector<Frame> frames = qrtest::renderFrames(scenes);
    for (size_t i = 0; i < frames.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_GT(frames[i].image.width, 0) << "ImageMagick made no frame";
        const Symbol& symbol = symbols().at(c.symbol);
        // The quiet zone as the Barcode tool has it by default: narrow ones allowed.
        for (int32_t relaxed : {0, 1}) {
            SCOPED_TRACE("relaxedQuietZone " + std::to_string(relaxed));
            QrDecoderConfig config;
            config.symbolKinds = 2;
            config.polarityMode = c.inverted ? 3 : 1;
            config.relaxedQuietZone = relaxed;
            const qrtest::Outcome outcome = decodeFrame(frames[i].image, config);
            ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
            ASSERT_EQ(outcome.header.count, 1);
            const QrDecodeResult& result = outcome.results[0];
            EXPECT_EQ(outcome.texts[0], wide(symbol.text));
            EXPECT_EQ(result.version, symbol.version);
            EXPECT_EQ(result.micro, symbol.micro ? 1 : 0);
            EXPECT_EQ(result.symbolSize, symbol.grid.size);
            EXPECT_EQ(result.pass, c.inverted ? 2 : 1);
            expectCorners(result, frames[i], std::max(1.0f, 0.4f * c.module));
        }
    }
}

// Symbols printed side by side: each frame's paper is white, so the darker
// of two frames shows both.
qrtest::Image overlay(const std::vector<Frame>& frames) {
    qrtest::Image image = frames[0].image;
    for (const Frame& f : frames)
        for (size_t p = 0; p < image.pixels.size(); ++p)
            image.pixels[p] = std::min(image.pixels[p], f.image.pixels[p]);
    return image;
}

TEST(QrImageDecode, ReportsEverySymbolOfAFrameUpToMaxCodes) {
    std::vector<Scene> scenes = {sceneOf("v1", 4, 10), sceneOf("v2", 3, 300), sceneOf("M3", 5, 80)};
    scenes[0].centreX = 150;
    scenes[0].centreY = 140;
    scenes[1].centreX = 560;
    scenes[1].centreY = 300;
    scenes[2].centreX = 330;
    scenes[2].centreY = 360;
    const qrtest::Image image = overlay(qrtest::renderFrames(scenes));
    struct Case {
        int32_t maxCodes;
        int32_t symbolKinds;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {10, 2, {"v1", "v2", "M3"}},
        {2, 2, {"v1", "v2"}},
        {10, 0, {"v1", "v2"}},
        {10, 1, {"M3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("maxCodes " + std::to_string(c.maxCodes) + ", kinds " + std::to_string(c.symbolKinds));
        QrDecoderConfig config;
        config.maxCodes = c.maxCodes;
        config.symbolKinds = c.symbolKinds;
        const qrtest::Outcome outcome = decodeFrame(image, config);
        EXPECT_EQ(outcome.header.status, kQrStatusDecoded);
        std::vector<std::u16string> expected;
        for (const std::string& name : c.texts)
            expected.push_back(wide(symbols().at(name).text));
        std::vector<std::u16string> read = outcome.texts;
        // QR Code symbols come before Micro QR ones; among QR Code symbols
        // the order is the triples'.
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected);
    }
}

// A false triple, larger than the symbol so that its finders rank first,
// and one readable symbol beside it. Asked for one code, as the Barcode
// tool asks, the triple's failure must not use that code up: neither a QR
// Code symbol after it nor a Micro QR symbol is hidden.
TEST(QrImageDecode, AFalseTripleDoesNotHideTheSymbolAfterIt) {
    struct Case {
        const char* symbol;
        int32_t symbolKinds;
    };
    for (const Case& c : {Case{"zint3", 0}, Case{"zint3", 2}, Case{"zintM3", 2}}) {
        SCOPED_TRACE(std::string(c.symbol) + ", kinds " + std::to_string(c.symbolKinds));
        Scene triple;
        triple.grid = qrtest::falseTriple(25);
        triple.module = 8;
        triple.angle = 5;
        triple.centreX = 200;
        triple.centreY = 240;
        Scene symbol = sceneOf(c.symbol, 4, 20);
        symbol.centreX = 560;
        symbol.centreY = 240;
        const std::vector<Frame> frames = qrtest::renderFrames({triple, symbol});
        ASSERT_GT(frames[0].image.width, 0) << "ImageMagick made no frame";
        ASSERT_GT(frames[1].image.width, 0) << "ImageMagick made no frame";
        QrDecoderConfig config;
        config.maxCodes = 1;
        config.symbolKinds = c.symbolKinds;
        // The triple alone is seen and fails: a failure record, status 3 or more.
        const qrtest::Outcome alone = decodeFrame(frames[0].image, config);
        ASSERT_GE(alone.header.status, kQrStatusGeometry);
        ASSERT_EQ(alone.header.count, 1);
        const qrtest::Outcome outcome = decodeFrame(overlay(frames), config);
        ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
        ASSERT_EQ(outcome.header.count, 1);
        EXPECT_EQ(outcome.texts[0], wide(symbols().at(c.symbol).text));
        EXPECT_EQ(outcome.results[0].micro, symbols().at(c.symbol).micro ? 1 : 0);
    }
}

TEST(QrImageDecode, ReadsNothingWhereThereIsNoSymbol) {
    qrtest::Image blank(qrtest::kFrameWidth, qrtest::kFrameHeight);
    qrtest::Image stripes = blank;
    qrtest::Image checkers = blank;
    qrtest::Image noise = blank;
    uint32_t state = 12345;
    for (int32_t y = 0; y < blank.height; ++y)
        for (int32_t x = 0; x < blank.width; ++x) {
            stripes.at(y, x) = (x / 3) % 2 ? 0 : 255;
            checkers.at(y, x) = ((x / 4) + (y / 4)) % 2 ? 0 : 255;
            state = state * 1103515245u + 12345u;
            noise.at(y, x) = static_cast<uint8_t>(state >> 24);
        }
    struct Case {
        const char* name;
        const qrtest::Image& image;
    };
    const Case cases[] = {{"blank paper", blank}, {"stripes", stripes}, {"checkers", checkers}, {"noise", noise}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QrDecoderConfig config;
        config.symbolKinds = 2;
        config.polarityMode = 3;
        const qrtest::Outcome outcome = decodeFrame(c.image, config);
        EXPECT_EQ(outcome.returned, kQrDecodeComplete);
        EXPECT_NE(outcome.header.status, kQrStatusDecoded);
        EXPECT_LE(outcome.header.count, 1);
    }
}

// The engine's large records are made where the last engine's stood: each
// frame read there reads as in new memory, a frame without a symbol after
// one that held a symbol too.
TEST(QrImageDecode, AnEngineInTheMemoryTheLastOneLeftReadsAsOneInNewMemory) {
    std::vector<Scene> scenes = {sceneOf("v5", 3, 135), sceneOf("M3", 5, 100), sceneOf("zint3", 2.4f, 343)};
    scenes[2].blur = 0.5f;
    scenes[2].noise = 0.3f;
    std::vector<qrtest::Image> images;
    for (const Frame& frame : qrtest::renderFrames(scenes))
        images.push_back(frame.image);
    ASSERT_GT(images[0].width, 0) << "ImageMagick made no frame";
    images.push_back(qrtest::Image(qrtest::kFrameWidth, qrtest::kFrameHeight));
    QrDecoderConfig config;
    config.symbolKinds = 2;
    config.polarityMode = 3;
    config.maxCodes = 2;
    int32_t read = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const qrtest::Outcome inKept = decodeFrame(images[i], config);
        KeptEngineMemory<QrImageFrontEnd>::release();
        KeptEngineMemory<QrWorkArea>::release();
        const qrtest::Outcome inNew = decodeFrame(images[i], config);
        EXPECT_EQ(inKept.returned, inNew.returned);
        EXPECT_EQ(inKept.header.status, inNew.header.status);
        EXPECT_EQ(inKept.texts, inNew.texts);
        ASSERT_EQ(inKept.results.size(), inNew.results.size());
        for (size_t r = 0; r < inNew.results.size(); ++r)
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(inKept.results[r].corners[k][0], inNew.results[r].corners[k][0]);
                EXPECT_EQ(inKept.results[r].corners[k][1], inNew.results[r].corners[k][1]);
            }
        read += inNew.header.status == kQrStatusDecoded ? 1 : 0;
    }
    EXPECT_EQ(read, 3);
}

// A dark frame one module outside a symbol whose quiet zone is one module.
TEST(QrImageDecode, ANarrowQuietZoneReadsOnlyWhenRelaxed) {
    const Grid& grid = symbols().at("v1").grid;
    constexpr int32_t kModule = 4;
    qrtest::Image image(qrtest::kFrameWidth, qrtest::kFrameHeight);
    const int32_t left = 300;
    const int32_t top = 180;
    const int32_t side = grid.size * kModule;
    for (int32_t y = top - 2 * kModule; y < top + side + 2 * kModule; ++y)
        for (int32_t x = left - 2 * kModule; x < left + side + 2 * kModule; ++x) {
            const int32_t r = (y - top + 8 * kModule) / kModule - 8;
            const int32_t c = (x - left + 8 * kModule) / kModule - 8;
            const bool inside = r >= 0 && c >= 0 && r < grid.size && c < grid.size;
            const bool frame = r == -2 || c == -2 || r == grid.size + 1 || c == grid.size + 1;
            image.at(y, x) = (inside ? grid.at(r, c) != 0 : frame) ? 0 : 255;
        }
    for (int32_t relaxed : {0, 1}) {
        SCOPED_TRACE("relaxedQuietZone " + std::to_string(relaxed));
        QrDecoderConfig config;
        config.relaxedQuietZone = relaxed;
        const qrtest::Outcome outcome = decodeFrame(image, config);
        if (relaxed == 0) {
            EXPECT_EQ(outcome.header.status, kQrStatusNothingFound);
            continue;
        }
        ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
        EXPECT_EQ(outcome.texts[0], wide(symbols().at("v1").text));
    }
}

// A frame of tests/fixtures/qr_frames/; width 0 when it cannot be read.
qrtest::Image fixtureFrame(const std::string& name) {
    std::ifstream file(std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/qr_frames/" + name + ".pgm", std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    qrtest::Image image(0, 0);
    return qrtest::parsePgm(data, image) ? image : qrtest::Image(0, 0);
}

// Frames of tests/fixtures/qr_frames/, drawn by make_qr_frame_fixtures.py:
// one blurred, noisy symbol turned a little, with a wide quiet zone, under
// two draws of the noise. Its right column of modules is mostly light, so
// the edges along its right side are mostly those of the modules one in.
TEST(QrImageDecode, ReadsABlurredSymbolWhoseSideShowsFewEdges) {
    struct Case {
        const char* frame;
        const char* shows;
    };
    const Case cases[] = {
        // The outer points the relaxed quiet zone puts near the symbol lie on
        // the lines of its sides, and the lines across it cut its lower right
        // corner; read from the standard outer points it decodes.
        {"blurred_turned_v1", "read from the standard outer points"},
        // The right side's line runs through the finder's edge and those of
        // the modules one in, and cuts the corner across from the corner
        // finder; the parallelogram of the other three corners puts it right.
        {"blurred_turned_v1_other_noise", "read with the fourth corner of the parallelogram"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const qrtest::Image image = fixtureFrame(c.frame);
        ASSERT_GT(image.width, 0) << "no frame " << c.frame;
        for (int32_t relaxed : {0, 1}) {
            SCOPED_TRACE("relaxedQuietZone " + std::to_string(relaxed));
            QrDecoderConfig config;
            config.symbolKinds = 2;
            config.relaxedQuietZone = relaxed;
            const qrtest::Outcome outcome = decodeFrame(image, config);
            ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
            EXPECT_EQ(outcome.texts[0], wide("IZFhCxw5x0HScgJn"));
            EXPECT_EQ(outcome.results[0].version, 1);
        }
    }
}

// tests/fixtures/qr_frames/small_modules_m2.pgm, drawn by
// make_qr_frame_fixtures.py: an M2 symbol of 2.2 pixels a module, turned and
// blurred. The lines fitted along its sides move its lower left corner off;
// the corners the set-up took from its finder read it.
TEST(QrImageDecode, ReadsAMicroQrSymbolFromItsFindersCornersWhenTheFittedOnesFail) {
    const qrtest::Image image = fixtureFrame("small_modules_m2");
    ASSERT_GT(image.width, 0);
    QrDecoderConfig config;
    config.symbolKinds = 2;
    config.relaxedQuietZone = 1;
    const qrtest::Outcome outcome = decodeFrame(image, config);
    ASSERT_EQ(outcome.header.status, kQrStatusDecoded);
    EXPECT_EQ(outcome.texts[0], wide("R5T8"));
    EXPECT_EQ(outcome.results[0].micro, 1);
    EXPECT_EQ(outcome.results[0].version, 2);
}

TEST(QrImageDecode, PrefilterSharpensABlurredSymbolAndKeepsItsCorners) {
    Scene s = sceneOf("v2", 4, 10);
    s.blur = 2.5f;
    const Frame frame = qrtest::renderFrames({s})[0];
    const std::vector<uint8_t> before = frame.image.pixels;
    QrDecoderConfig config;
    const qrtest::Outcome plain = decodeFrame(frame.image, config);
    EXPECT_NE(plain.header.status, kQrStatusDecoded);
    config.prefilter = 1;
    const qrtest::Outcome sharpened = decodeFrame(frame.image, config);
    ASSERT_EQ(sharpened.header.status, kQrStatusDecoded);
    EXPECT_EQ(sharpened.texts[0], wide(symbols().at("v2").text));
    expectCorners(sharpened.results[0], frame, 1.6f);
    EXPECT_EQ(frame.image.pixels, before);
}

// The finders of a mirrored symbol are taken in the one turn order there
// is, which reads it transposed: its function patterns and format do not check.
TEST(QrImageDecode, AMirroredSymbolIsNotRead) {
    Grid mirrored = symbols().at("v2").grid;
    for (int32_t r = 0; r < mirrored.size; ++r)
        std::reverse(mirrored.modules.begin() + r * mirrored.size, mirrored.modules.begin() + (r + 1) * mirrored.size);
    Scene s = sceneOf("v2", 4, 0);
    s.grid = mirrored;
    const qrtest::Outcome outcome = decodeFrame(qrtest::renderFrames({s})[0].image, QrDecoderConfig{});
    EXPECT_NE(outcome.header.status, kQrStatusDecoded);
}

// The time limit is checked inside every stage of the front end: whenever
// it runs out, the decode stops with the flag set and what it has.
TEST(QrImageDecode, StopsAtTheTimeLimitInAnyStage) {
    const Frame frame = qrtest::renderFrames({sceneOf("v2", 4, 30)})[0];
    const std::vector<const uint8_t*> rows = frame.image.rows();
    QrDecoder* engine = qrDecoderCreate(752, 752);
    QrDecoderConfig config;
    config.gradingMask = 1;
    config.timeLimitMs = 1000000;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    qrtest::FakeClock::install(*engine->timer, 1, 1000);
    ASSERT_EQ(qrDecoderDecode(handle, frame.image.height, frame.image.width, rows.data()), kQrDecodeComplete);
    const int32_t checks = engine->timer->checks;
    qrDecoderDestroyHandle(&handle);
    ASSERT_GT(checks, 100);
    for (int32_t limit = 1; limit < checks; limit += std::max(1, checks / 40)) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        config.timeLimitMs = limit;
        handle = qrDecoderConfigure(engine, config);
        qrtest::FakeClock::install(*engine->timer, 1, 1000);
        EXPECT_EQ(qrDecoderDecode(handle, frame.image.height, frame.image.width, rows.data()), kQrDecodeStopped);
        EXPECT_EQ(qrDecoderGetResultsHeader(handle)->flag, kDecodeTimedOut);
        qrDecoderDestroyHandle(&handle);
    }
    qrDecoderDestroy(&engine);
}

} // namespace
