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

const std::vector<SymbolFixture>& fixtures() {
    static const std::vector<SymbolFixture> loaded = loadSymbolFixtures();
    return loaded;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char buffer[4];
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
    const DataMatrixDecodeResult* result;
};

Reading readModules(Engine& engine, const Modules& modules) {
    engine.fitGrid(modules);
    const int32_t value = decodeGrid(*engine);
    if (value >= 0) {
        EXPECT_EQ(recordDecodedSymbol(*engine, value), DataMatrix::RecordStep::SearchEnds);
    }
    return {value, engine->best.status, engine.reportedText(),
            dataMatrixDecoderGetResult(engine.handle, 0)};
}

TEST(DataMatrixSymbolTest, FixturesCoverEverySizeAndMode) {
    std::set<std::pair<int32_t, int32_t>> sizes;
    std::set<std::string> kinds;
    for (const SymbolFixture& fixture : fixtures()) {
        sizes.insert({fixture.rows, fixture.columns});
        kinds.insert(fixture.name.substr(0, fixture.name.find('_')));
    }
    EXPECT_EQ(sizes.size(), 30u);
    EXPECT_THAT(kinds, testing::IsSupersetOf({"ascii", "c40", "text", "x12", "edifact",
                                              "base256", "gs1", "zint"}));
}

TEST(DataMatrixSymbolTest, DecodesEveryFixtureToTheEncodersInput) {
    for (const SymbolFixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name + ": " + fixture.made);
        Settings normalReading;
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
        if (fixture.fails) {
            EXPECT_LT(reading.value, 0);
            EXPECT_EQ(reading.status, kDataMatrixNotCorrected);
            continue;
        }
        ASSERT_EQ(reading.value, 0);
        EXPECT_EQ(reading.status, kDataMatrixDecoded);
        EXPECT_EQ(hex(reading.text), hex(fixture.text));
        EXPECT_EQ(reading.result->rows, fixture.rows);
        EXPECT_EQ(reading.result->columns, fixture.columns);
        EXPECT_EQ(reading.result->mirrored, 0);
        const int32_t append[4] = {reading.result->appendTotal, reading.result->appendPosition,
                                   reading.result->appendFileId1, reading.result->appendFileId2};
        const int32_t none[4] = {};
        EXPECT_THAT(append, testing::ElementsAreArray(fixture.hasAppend ? fixture.append : none));
    }
}

} // namespace
