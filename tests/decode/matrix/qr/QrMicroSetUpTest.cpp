// The Micro QR set-up from a single finder, on drawn symbols.
#include "decode/matrix/qr/QrImageFrontEnd.h"

#include "QrFrameTools.h"
#include "QrPixelFrontEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qrtest::Grid;
using qrtest::Image;

struct MicroRead {
    qrtest::Outcome outcome;
    int32_t singles = 0;
    Qr::SegmentCluster first; // the first single finder
};

MicroRead readMicro(const Image& image) {
    QrDecoder* engine = qrDecoderCreate(752, 752);
    QrDecoderConfig config;
    config.symbolKinds = 1;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    const std::vector<const uint8_t*> rows = image.rows();
    MicroRead read;
    read.outcome = qrtest::readOutcome(handle, qrDecoderDecode(handle, image.height, image.width, rows.data()));
    const QrImageFrontEnd& frontEnd = *static_cast<QrImageFrontEnd*>(engine->ownFrontEnd);
    read.singles = frontEnd.singleCount;
    if (read.singles > 0)
        read.first = frontEnd.singles[0];
    qrDecoderDestroy(&engine);
    return read;
}

Image printed(const Grid& grid, float module, uint8_t dark, uint8_t light) {
    Image image(qrtest::kFrameWidth, qrtest::kFrameHeight);
    std::fill(image.pixels.begin(), image.pixels.end(), light);
    std::vector<uint8_t> levels;
    for (uint8_t m : grid.modules)
        levels.push_back(m ? dark : light);
    const float side = grid.size * module;
    qrtest::printCrisp(image, grid.size, levels, (image.width - side) / 2, (image.height - side) / 2, module, module);
    return image;
}

// A finder whose light level lies less than 20 grey levels above its dark
// one is not taken for a symbol; 40 levels are enough.
TEST(QrMicroSetUp, RefusesFindersOfTooLittleContrast) {
    const Grid grid = qrtest::qrencode({"-M", "-v", "3"}, "12345");
    struct Case {
        uint8_t dark;
        bool reads;
    };
    for (const Case& c : {Case{112, false}, Case{88, true}}) {
        SCOPED_TRACE("dark " + std::to_string(c.dark) + " on 128");
        const MicroRead read = readMicro(printed(grid, 5, c.dark, 128));
        ASSERT_GE(read.singles, 1);
        EXPECT_EQ(read.outcome.header.status, c.reads ? kQrStatusDecoded : kQrStatusNothingFound);
    }
}

// A centre stone of more pixels than its trace can hold keeps an outline
// without area, and the set-up fails on it rather than on an outline left
// over from another candidate.
TEST(QrMicroSetUp, AStoneTooLargeToTraceFailsTheSetUp) {
    const Grid grid = qrtest::qrencode({"-M", "-v", "2"}, "big");
    struct Case {
        float module;
        bool reads;
    };
    for (const Case& c : {Case{24, false}, Case{20, true}}) {
        SCOPED_TRACE("module " + std::to_string(c.module));
        const MicroRead read = readMicro(printed(grid, c.module, 0, 255));
        ASSERT_GE(read.singles, 1);
        EXPECT_EQ(read.outcome.header.status, c.reads ? kQrStatusDecoded : kQrStatusNothingFound);
        EXPECT_EQ(read.outcome.header.count, c.reads ? 1 : 0);
        const Qr::ShortPoint* q = read.first.outline;
        const bool traced = q[0].x != q[2].x || q[0].y != q[2].y;
        EXPECT_EQ(traced, c.reads);
    }
}

} // namespace
