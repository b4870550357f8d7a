/*
 * Draws Postnet symbols as tall and short bars, reads one image row through them and compares the
 * decode with the drawing. PostnetImage paints the bars and keeps, in reading order, where their
 * ends lie; scanRow gives the engine the image and the row's samples; readPostnet then extracts
 * the edges and decodes. One test varies symbol, rotation and scan direction and checks text,
 * check flag and corners; the other changes bar heights and expects no symbol.
 */
#include "EngineFixture.h"
#include "LineProfile.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRows = 100;
constexpr int32_t kColumns = 400;
constexpr int32_t kFirstBarColumn = 40;
constexpr int32_t kBarPitch = 4; // 2 pixels of bar, 2 of space
// Upright, the short bars fill rows 48 to 59 and the tall ones rows 30 to 59, so a row a little
// above the baseline meets both kinds.
constexpr int32_t kBaseline = 59;
constexpr int32_t kTallHeight = 30;
constexpr int32_t kShortHeight = 12;

// Where the drawing put a bar's two ends.
struct BarEnds {
    ImagePoint base;
    ImagePoint top;
};

// Draws the bars upright, or turned half round (baseline on top, the first
// bar on the right).
struct PostnetImage {
    PostnetImage(const std::vector<uint8_t>& tall, bool halfRound) : image(kRows, kColumns), turned(halfRound) {
        const int32_t bars = static_cast<int32_t>(tall.size());
        for (int32_t k = 0; k < bars; ++k) {
            const int32_t height = tall[k] ? kTallHeight : kShortHeight;
            // Turned half round, bar 0 takes the rightmost place: of 32 bars it starts at column
            // 40 + 4 * 31 = 164, and the last one at column 40.
            const int32_t column = kFirstBarColumn + kBarPitch * (turned ? bars - 1 - k : k);
            for (int32_t h = 0; h < height; ++h)
                for (int32_t c = column; c < column + 2; ++c)
                    image.at(turned ? kRows - 1 - kBaseline + h : kBaseline - h, c) = kBarGrey;
            // Both ends are rows the bar still covers. A turned tall bar runs down from row 40 to
            // row 100 - 59 + 30 - 2 = 69, which is 30 rows.
            ends.push_back({{turned ? kRows - 1 - kBaseline : kBaseline, column},
                            {turned ? kRows - kBaseline + height - 2 : kBaseline - height + 1, column}});
        }
    }
    // A row through the short bars.
    int32_t scanRow() const { return turned ? kRows - 1 - kBaseline + kShortHeight / 2 : kBaseline - kShortHeight / 2; }

    TestImage image;
    bool turned;
    std::vector<BarEnds> ends;
};

// Lays the image row along the scan line, from the left or from the right.
void scanRow(LinearDecoder& engine, TestImage& image, int32_t row, bool fromTheRight) {
    // Tall and short bars are equally wide on the scanned row, so its samples alone can't tell
    // them apart; the engine needs the image as well.
    engine.setImage(image.rows, image.columns, image.rowPointers.data());
    ScanLine& line = engine.line;
    line.sampleCount = image.columns;
    for (int32_t i = 0; i < image.columns; ++i) {
        // Sample 0 is the rightmost pixel when scanning from the right. The true column is stored
        // with each sample, so positions still refer to the image.
        const int32_t column = fromTheRight ? image.columns - 1 - i : i;
        line.samples[i] = kSampleScale * kUnitLength * image.at(row, column);
        line.sampleRows[i] = row;
        line.sampleColumns[i] = column;
    }
}

struct PostnetRead {
    int32_t value;
    std::string text;
    uint8_t checkValid;
    uint8_t reversed;
    // Points into the engine's first result slot, so the fixture must outlive this record.
    const int32_t* corners;
};

// The symbology is chosen first and the edges are extracted before decoding, which works on them.
// The decodability is checked only after a read, since it means nothing otherwise.
PostnetRead readPostnet(EngineFixture& fixture, PostnetImage& drawn, bool fromTheRight) {
    LinearDecoder& engine = fixture.engine;
    engine.setSymbology(kPostnet);
    scanRow(engine, drawn.image, drawn.scanRow(), fromTheRight);
    EXPECT_TRUE(engine.extractEdges(kStrongThreshold, kUnitLength));
    float decodability = 0.0f;
    uint8_t quietZoneMet = 0;
    uint8_t checkValid = 0;
    const int32_t value = engine.decodeScanLine(kStrongThreshold, kUnitLength, decodability, quietZoneMet, checkValid);
    if (value >= 0) {
        EXPECT_EQ(decodability, -1.0f) << "Postnet has no decodability";
    }
    return {value, std::string(engine.decoded.text, engine.decoded.length), checkValid, engine.run.reversed,
            engine.slots[0].corners};
}

void expectNear(const int32_t* corner, const ImagePoint& drawn, const char* which) {
    EXPECT_LE(std::abs(corner[0] - drawn.row), 2) << which;
    EXPECT_LE(std::abs(corner[1] - drawn.column), 2) << which;
}

TEST(PostnetTest, ReadsEveryLengthUprightTurnedAndFromEitherSide) {
    struct Way {
        const char* what;
        bool turned;
        bool fromTheRight;
        // 1 when the scan meets the last bar first. Turning the symbol and scanning from the right
        // each swap the direction, so both together give 0 again.
        uint8_t reversed;
    };
    const Way ways[] = {
        {"upright, from the left", false, false, 0},
        {"upright, from the right", false, true, 1},
        {"turned, from the left", true, false, 1},
        {"turned, from the right", true, true, 0},
    };
    for (const LinearSymbol& symbol : linearSymbolsOf({kPostnet})) {
        for (const Way& way : ways) {
            SCOPED_TRACE(symbol.name + ", " + way.what);
            EngineFixture fixture;
            PostnetImage drawn(symbol.tall, way.turned);
            const PostnetRead r = readPostnet(fixture, drawn, way.fromTheRight);
            ASSERT_EQ(r.value, kPostnet);
            EXPECT_EQ(r.text, symbol.text);
            EXPECT_EQ(r.checkValid, symbol.check);
            EXPECT_EQ(r.reversed, way.reversed);
            // The baseline and top of the first bar, then the top and
            // baseline of the last, in reading order.
            expectNear(r.corners, drawn.ends.front().base, "first bar's baseline end");
            // The eight corner values are four row and column pairs, hence the steps of two.
            expectNear(r.corners + 2, drawn.ends.front().top, "first bar's top");
            expectNear(r.corners + 4, drawn.ends.back().top, "last bar's top");
            expectNear(r.corners + 6, drawn.ends.back().base, "last bar's baseline end");
        }
    }
}

// A digit has two tall bars among its five, and the two frame bars are tall: six digits make 32
// bars, 14 of them tall.
TEST(PostnetTest, TheTallBarsMustBeAsManyAsTheDigitsNeed) {
    const LinearSymbol symbol = linearSymbolNamed("postnet_6_digits");
    struct Case {
        const char* what;
        int32_t bar; // turned from tall to short or back
        int32_t value;
    };
    // Bars 1 to 5 are the first digit, "1": short, short, short, tall, tall.
    const Case cases[] = {
        {"as drawn", -1, kPostnet},
        {"13 tall bars", 4, kNoSymbol},
        {"15 tall bars", 2, kNoSymbol},
        {"the last frame bar short, a digit bar tall", 31, kNoSymbol},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> tall = symbol.tall;
        if (c.bar >= 0)
            tall[c.bar] ^= 1;
        // Making bar 2 tall brings the count back to 14, so this case fails on the short frame bar
        // and not on the number of tall bars.
        if (c.bar == 31)
            tall[2] ^= 1;
        EngineFixture fixture;
        PostnetImage drawn(tall, false);
        EXPECT_EQ(readPostnet(fixture, drawn, false).value, c.value) << c.what;
    }
}

} // namespace
