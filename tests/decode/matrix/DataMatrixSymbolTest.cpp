// Module matrices made by dmtxwrite and zint, in every ECC 200 size and
// encodation mode, decoded from their bit grids.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixResults.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using namespace DataMatrixTest;
using DataMatrix::decodeGrid;
using DataMatrix::recordDecodedSymbol;

// Decodes module matrices directly from the bit grid, leaving out image search and fitting. A
// fixture's modules are set as the fitted grid, decodeGrid returns a count of corrected errors or
// a negative value, and a success must be recorded before its result and text can be fetched from
// the engine. Tests that need errors first decode a clean copy to learn where each codeword's
// modules lie, then flip bits in the engine's own grid. Each case builds a new engine, so nothing
// carries over between symbols.
std::string hex(const std::string& bytes) {
    std::string out;
    // Two digits, a space and the terminating null fill these four bytes exactly.
    char buffer[4];
    // Taking the bytes as unsigned keeps values above 127 at two digits; a negative char would be
    // widened to FFFFFF.. and cut off by the buffer.
    for (unsigned char byte : bytes) {
        std::snprintf(buffer, sizeof(buffer), "%02X ", byte);
        out += buffer;
    }
    return out;
}

// Decodes the modules as a fitted grid and reports the symbol as the search
// would; the record's text is what the reader passes on.
struct Reading {
    int32_t value;
    int32_t status;
    std::string text;
    // Nothing here frees this pointer, which comes from the engine's handle; read it while that
    // engine is alive.
    const DataMatrixDecodeResult* result;
};

Reading readModules(Engine& engine, const Modules& modules) {
    engine.fitGrid(modules);
    const int32_t value = decodeGrid(*engine);
    // Only a success is recorded. After a failure the text and result do not describe the symbol,
    // so callers check the value first.
    if (value >= 0) {
        EXPECT_EQ(recordDecodedSymbol(*engine, value), DataMatrix::RecordStep::SearchEnds);
    }
    return {value, engine->best.status, engine.reportedText(),
            dataMatrixDecoderGetResult(engine.handle, 0)};
}

TEST(DataMatrixSymbolTest, FixturesCoverEverySizeAndMode) {
    std::set<std::pair<int32_t, int32_t>> sizes;
    std::set<std::string> kinds;
    for (const SymbolFixture& fixture : symbolFixtures()) {
        sizes.insert({fixture.rows, fixture.columns});
        // The kind is the part of the name before the first underscore, so ascii_10x10 counts as
        // ascii. A name without one is taken whole.
        kinds.insert(fixture.name.substr(0, fixture.name.find('_')));
    }
    // ECC 200 has 24 square and 6 rectangular sizes. The set drops repeats, so many fixtures of
    // one size cannot hide a missing one.
    EXPECT_EQ(sizes.size(), 30u);
    EXPECT_THAT(kinds, testing::IsSupersetOf({"ascii", "c40", "text", "x12", "edifact",
                                              "base256", "gs1", "zint"}));
}

TEST(DataMatrixSymbolTest, DecodesEveryFixtureToTheEncodersInput) {
    for (const SymbolFixture& fixture : symbolFixtures()) {
        SCOPED_TRACE(fixture.name + ": " + fixture.made);
        Settings normalReading;
        // Mode 1 keeps to the normal reading, so a failed symbol is not tried again as a mirrored
        // one and the codewords checked below are those of the upright grid.
        normalReading.orientationMode = 1;
        Engine engine(normalReading);
        const Reading reading = readModules(engine, fixture.modules);
        // Placement reads the codewords as the encoder listed them, also
        // where the correction then fails.
        if (!fixture.codewords.empty()) {
            const DataMatrix::SymbolContext& symbol = *engine->symbol;
            EXPECT_THAT(std::vector<uint8_t>(symbol.codewords,
                                             symbol.codewords + symbol.codewordCount),
                        testing::ElementsAreArray(fixture.codewords));
        }
        // The check of the codewords above also runs for these fixtures, which shows that the
        // failure arises in correction and not in placement.
        if (fixture.fails) {
            EXPECT_LT(reading.value, 0);
            EXPECT_EQ(reading.status, kDataMatrixNotCorrected);
            continue;
        }
        // Exactly zero, not merely a success: an undamaged matrix must not need a single
        // correction.
        ASSERT_EQ(reading.value, 0);
        EXPECT_EQ(reading.status, kDataMatrixDecoded);
        // Comparing in hexadecimal keeps control bytes and nulls legible when the texts differ.
        EXPECT_EQ(hex(reading.text), hex(fixture.text));
        EXPECT_EQ(reading.result->rows, fixture.rows);
        EXPECT_EQ(reading.result->columns, fixture.columns);
        EXPECT_EQ(reading.result->mirrored, 0);
        const int32_t append[4] = {reading.result->appendTotal, reading.result->appendPosition,
                                   reading.result->appendFileId1, reading.result->appendFileId2};
        const int32_t none[4] = {};
        // A symbol that is not part of a series must report four zeros, not values left over from
        // elsewhere.
        EXPECT_THAT(append, testing::ElementsAreArray(fixture.hasAppend ? fixture.append : none));
    }
}

struct MirrorCase {
    const char* shows;
    const char* fixture;
    bool mirror;
    int32_t orientationMode;
    int32_t status;
};

TEST(DataMatrixSymbolTest, ReadsMirroredSymbolsOnlyWhenTheOrientationModeAllows) {
    const MirrorCase cases[] = {
        {"square, both readings", "ascii_10x10", true, 3, kDataMatrixDecoded},
        {"rectangle, both readings", "ascii_12x26", true, 3, kDataMatrixDecoded},
        {"rectangle, mirrored only", "zint_version_30", true, 2, kDataMatrixDecoded},
        {"mirrored square, normal only: tried and not corrected", "ascii_10x10", true, 1,
         kDataMatrixNotCorrected},
        {"mirrored rectangle, normal only: a 26 x 12 grid is no size", "ascii_12x26", true, 1,
         kDataMatrixNotAnEcc200Grid},
        {"upright square, mirrored only", "ascii_10x10", false, 2, kDataMatrixNotCorrected},
        {"upright rectangle, mirrored only", "ascii_12x26", false, 2, kDataMatrixNotAnEcc200Grid},
    };
    for (const MirrorCase& test : cases) {
        SCOPED_TRACE(test.shows);
        const SymbolFixture& fixture = findFixture(test.fixture);
        Settings settings;
        settings.orientationMode = test.orientationMode;
        Engine engine(settings);
        if (test.mirror)
            engine.fitMirroredGrid(fixture.modules);
        else
            engine.fitGrid(fixture.modules);
        const int32_t value = decodeGrid(*engine);
        EXPECT_EQ(engine->best.status, test.status);
        // The decoded cases in the table are all mirrored ones, which is why the mark below is
        // expected without looking at the case.
        if (test.status != kDataMatrixDecoded) {
            EXPECT_LT(value, 0);
            continue;
        }
        ASSERT_EQ(value, 0);
        ASSERT_EQ(recordDecodedSymbol(*engine, value), DataMatrix::RecordStep::SearchEnds);
        const DataMatrixDecodeResult* result = dataMatrixDecoderGetResult(engine.handle, 0);
        EXPECT_EQ(result->mirrored, 1);
        // Rows and columns are those of the symbol as it was made: a mirrored 12 x 26 symbol is
        // fitted as 26 x 12 but reported as 12 x 26.
        EXPECT_EQ(result->rows, fixture.rows);
        EXPECT_EQ(result->columns, fixture.columns);
        EXPECT_EQ(engine.reportedText(), fixture.text);
    }
}

// Flips one module of each listed codeword, found where a clean reading
// placed it.
void damageCodewords(Engine& engine, const SymbolFixture& fixture,
                     const std::vector<int32_t>& codewords) {
    Settings normalReading;
    normalReading.orientationMode = 1;
    Engine clean(normalReading);
    clean.fitGrid(fixture.modules);
    // The positions are known only after a successful decode. If this fails the helper returns
    // early and the engine is left without a grid.
    ASSERT_GE(decodeGrid(*clean), 0);
    // The grid has to be set before the flips, which change the engine's copy and leave the
    // fixture as it was.
    engine.fitGrid(fixture.modules);
    for (int32_t codeword : codewords) {
        // The remainder picks a different one of the eight modules from codeword to codeword, for
        // instance 0, 4 and 7 for those codewords.
        const DataMatrix::ModulePosition at = clean->symbol->modules[codeword][codeword % 8];
        // One flipped bit makes the whole codeword one error. Naming a codeword twice would flip
        // the bit back and leave it undamaged.
        engine->bitGrid[at.row * DataMatrix::kGridStride + at.column] ^= 1;
    }
}

// Codeword j of interleaved block i is stream codeword j x blocks + i; every
// stride-th codeword of the block, count of them.
std::vector<int32_t> blockCodewords(int32_t block, int32_t blocks, int32_t count,
                                    int32_t stride = 1) {
    // Blocks count from zero here. Block 1 of 2 with 21 codewords gives 1, 3, 5 and so on up to
    // 41; block 9 of 10 with a stride of 7 gives 9, 79, 149 and so on up to 2109, which reaches
    // beyond the 1558 data codewords into the check codewords.
    std::vector<int32_t> out;
    for (int32_t j = 0; j < count; ++j)
        out.push_back(j * stride * blocks + block);
    return out;
}

struct DamageCase {
    const char* shows;
    const char* fixture;
    std::vector<int32_t> codewords;
    int32_t value;
    // This is the share left in the worst block, 1 - 2 x errors / check codewords: two errors
    // against five give 1 - 4 / 5 = 0.2. A failed block leaves 0.
    float unusedErrorCorrection;
};

TEST(DataMatrixSymbolTest, CorrectsDamagedCodewordsBlockByBlock) {
    // Each error uses up two check codewords, so five correct two errors, 42 correct 21 and 62
    // correct 31. The cases sit at those limits or one past them, and one failed block gives
    // -10000 even when the others are clean.
    const DamageCase cases[] = {
        {"10 x 10, no damage", "ascii_10x10", {}, 0, 1.0f},
        {"10 x 10, two errors of five check codewords", "ascii_10x10", {0, 4}, 2, 0.2f},
        {"10 x 10, three errors", "ascii_10x10", {0, 4, 7}, -10000, 0.0f},
        {"52 x 52, 21 errors in block 2", "ascii_52x52", blockCodewords(1, 2, 21), 21,
         1.0f - 42.0f / 42},
        {"52 x 52, 22 errors in block 2, block 1 clean", "ascii_52x52", blockCodewords(1, 2, 22),
         -10000, 0.0f},
        {"144 x 144, 31 errors in the short block 10, check codewords included",
         "zint_version_24", blockCodewords(9, 10, 31, 7), 31, 0.0f},
    };
    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.shows);
        const SymbolFixture& fixture = findFixture(test.fixture);
        Settings normalReading;
        normalReading.orientationMode = 1;
        Engine engine(normalReading);
        damageCodewords(engine, fixture, test.codewords);
        const int32_t value = decodeGrid(*engine);
        EXPECT_EQ(value, test.value);
        EXPECT_FLOAT_EQ(engine->symbol->unusedErrorCorrection, test.unusedErrorCorrection);
        if (value >= 0) {
            ASSERT_EQ(recordDecodedSymbol(*engine, value), DataMatrix::RecordStep::SearchEnds);
            EXPECT_EQ(engine.reportedText(), fixture.text);
            EXPECT_EQ(dataMatrixDecoderGetResult(engine.handle, 0)->decodeValue, value);
        } else {
            EXPECT_EQ(engine->best.status, kDataMatrixNotCorrected);
        }
    }
}

TEST(DataMatrixSymbolTest, ReportsAFailureOfEveryBlockAsNegative) {
    // Ten failed blocks make -100,000, beyond the record's 16 bits.
    const SymbolFixture& fixture = findFixture("zint_version_24");
    std::vector<int32_t> everyBlock;
    for (int32_t block = 0; block < 10; ++block) {
        // With 62 check codewords a block corrects 31 errors, so 32 are just too many in each.
        const std::vector<int32_t> damaged = blockCodewords(block, 10, 32);
        everyBlock.insert(everyBlock.end(), damaged.begin(), damaged.end());
    }
    Settings normalReading;
    normalReading.orientationMode = 1;
    Engine engine(normalReading);
    damageCodewords(engine, fixture, everyBlock);
    EXPECT_EQ(decodeGrid(*engine), -100000);
    // No decoded symbol was recorded, so the failed one becomes the single result only when the
    // search is finished.
    EXPECT_EQ(DataMatrix::finishSearch(*engine), 1);
    const DataMatrixDecodeResult* result = dataMatrixDecoderGetResult(engine.handle, 0);
    // The value is held at the smallest 16-bit number. Merely cutting -100000 to 16 bits would
    // give 31072, which would pass for a successful reading.
    EXPECT_EQ(result->decodeValue, INT16_MIN);
    EXPECT_EQ(result->rows, 144);
    EXPECT_EQ(result->textLength, 0);
}

} // namespace
