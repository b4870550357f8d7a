/*
 * Checks the decoder's map of fixed modules against symbols drawn by an independent encoder, and
 * its count of data modules against tabulated capacities. Each test sets a version and size in the
 * engine's work area, runs one engine step directly without any camera image, and inspects what
 * that step left in the work area. Both cover QR versions 1 to 40 and Micro QR M1 to M4.
 */
#include "decode/matrix/qr/QrDecoder.h"

#include "QrSymbolTools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QrFunctionPatterns : public ::testing::Test {
protected:
    void TearDown() override { qrDecoderDestroy(&engine); }

    // Must be called before an engine step, which works on the version and size left here. The
    // same work area is reused for all versions in a test, so each step also has to cope with what
    // the previous one left. Sizes run from 21 to 177 for QR and from 11 to 17 for Micro QR.
    QrWorkArea& symbol(int32_t version, bool micro) {
        QrWorkArea& work = *engine->work;
        work.version = version;
        work.size = micro ? 9 + 2 * version : 17 + 4 * version;
        return work;
    }

    // Function modules of the template that differ from the encoder's symbol.
    static int32_t mismatches(const QrWorkArea& work, const qrtest::Grid& grid) {
        int32_t count = 0;
        for (int32_t r = 0; r < grid.size; ++r)
            for (int32_t c = 0; c < grid.size; ++c) {
                const uint8_t expected = work.templateModule(r, c);
                // Modules the template leaves open are skipped, as their colour depends on the
                // message; the others add 1 when the colours differ.
                count += expected != kQrNoFunction && expected != grid.at(r, c);
            }
        return count;
    }

    QrDecoder* engine = qrDecoderCreate(0, 0);
};

TEST_F(QrFunctionPatterns, TemplatesMatchTheEncodersFunctionModules) {
    // Batches of eight, starting at 1, 9, 17, 25 and 33, hand the encoder several requests at a
    // time.
    for (int32_t first = 1; first <= 40; first += 8) {
        std::vector<qrtest::Request> requests;
        for (int32_t version = first; version < first + 8; ++version)
            requests.push_back({{"-v", std::to_string(version), "-l", "M"}, "A"});
        const std::vector<qrtest::Grid> grids = qrtest::qrencodeAll(requests);
        for (int32_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(first + i);
            // The comparison walks the grid's size over the template, so both must agree on it
            // first.
            ASSERT_EQ(grids[i].size, 17 + 4 * (first + i));
            symbol(first + i, false);
            engine->buildTemplate();
            EXPECT_EQ(mismatches(*engine->work, grids[i]), 0);
        }
    }
    for (int32_t version = 1; version <= 4; ++version) {
        SCOPED_TRACE("M" + std::to_string(version));
        const qrtest::Grid grid = qrtest::qrencode({"-M", "-v", std::to_string(version)}, "1");
        symbol(version, true);
        engine->buildMicroTemplate();
        EXPECT_EQ(mismatches(*engine->work, grid), 0);
    }
}

int32_t dataModules(const QrWorkArea& work) {
    int32_t count = 0;
    for (int32_t i = 0; i < work.size * work.size; ++i)
        count += work.dataModules[i];
    return count;
}

TEST_F(QrFunctionPatterns, DataModulesHoldEveryCodewordAndTheRemainderBits) {
    // ISO/IEC 18004 Table 1: codewords and remainder bits of each version.
    const int32_t codewords[40] = {26,   44,   70,   100,  134,  172,  196,  242,  292,  346,
                                   404,  466,  532,  581,  655,  733,  815,  901,  991,  1085,
                                   1156, 1258, 1364, 1474, 1588, 1706, 1828, 1921, 2051, 2185,
                                   2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};
    const int32_t remainderBits[40] = {0, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3,
                                       4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
    for (int32_t version = 1; version <= 40; ++version) {
        symbol(version, false);
        engine->unmaskQr();
        // Version 2, for example, needs 8 * 44 + 7 = 359 data modules.
        EXPECT_EQ(dataModules(*engine->work), 8 * codewords[version - 1] + remainderBits[version - 1])
            << version;
    }
    // Micro QR: M1 and M3 end their data on a 4-bit codeword.
    const int32_t microBits[4] = {5 * 8 - 4, 10 * 8, 17 * 8 - 4, 24 * 8};
    for (int32_t version = 1; version <= 4; ++version) {
        symbol(version, true);
        engine->unmaskMicroQr();
        EXPECT_EQ(dataModules(*engine->work), microBits[version - 1]) << "M" << version;
    }
}

} // namespace
