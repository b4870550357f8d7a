// Symbols drawn into sensor frames found and decoded through the decoder's
// interface.
#include "DataMatrixHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace DataMatrixTest;

const std::vector<SymbolFixture>& fixtures() {
    static const std::vector<SymbolFixture> loaded = loadSymbolFixtures();
    return loaded;
}

constexpr int32_t kFrameRows = 480;
constexpr int32_t kFrameColumns = 752;

struct Decoded {
    DecodeResultsHeader header;
    std::vector<DataMatrixDecodeResult> results;
    std::vector<std::string> texts;
};

Decoded decodeFrame(const GreyImage& image, const Settings& s = {}) {
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    DataMatrixDecoderHandle* handle =
        dataMatrixDecoderConfigure(engine, s.maxCodes, s.polarityMode, s.orientationMode,
                                   s.speedMode, s.gradingMask, s.readMode, s.timeLimitMs,
                                   s.imageFilter);
    dataMatrixDecoderDecode(handle, image.rows, image.columns, image.rowPointers.data());
    Decoded out{*dataMatrixDecoderGetResultsHeader(handle), {}, {}};
    for (int32_t i = 0; i < std::max(out.header.count, 1); ++i) {
        const DataMatrixDecodeResult* r = dataMatrixDecoderGetResult(handle, i);
        if (r == nullptr)
            break;
        out.results.push_back(*r);
        out.texts.push_back(r->text ? std::string(r->text, r->textLength) : "<none>");
    }
    dataMatrixDecoderDestroyHandle(&handle);
    dataMatrixDecoderDestroy(&engine);
    return out;
}


struct Probe {
    const char* name;
    float module;
    int angle;
    float tilt;
    bool invert;
    bool mirror;
    double dot;
    bool uneven;
    Settings s;
};

void run(const Probe& pr) {
    const SymbolFixture& fixture = findFixture(fixtures(), pr.name);
    GreyImage image(kFrameRows, kFrameColumns, 230);
    if (pr.uneven)
        for (int r = 0; r < image.rows; ++r)
            for (int c = 0; c < image.columns; ++c)
                image.at(r, c) = static_cast<uint8_t>(60 + 190 * c / image.columns);
    const float h = pr.module * fixture.rows, w = pr.module * fixture.columns;
    Placement p = uprightPlacement(fixture.modules, 240 - h / 2, 376 - w / 2, pr.module);
    p.corners[2].row -= pr.tilt;
    p.corners[3].row += pr.tilt;
    p = turned(p, static_cast<float>(pr.angle * kPi / 180));
    drawSymbol(image, pr.mirror ? mirrored(fixture.modules) : fixture.modules, p, {0, pr.dot});
    if (pr.invert)
        for (auto& px : image.pixels) px = static_cast<uint8_t>(255 - px);
    const Decoded d = decodeFrame(image, pr.s);
    bool ok = d.header.status == 0 && !d.texts.empty() && d.texts[0] == fixture.text;
    printf("%s %-16s m%.1f a%3d t%.0f inv%d mir%d dot%.1f uneven%d f%d sp%d rd%d: status %d count %d flag %d",
           ok ? "OK  " : "FAIL", pr.name, pr.module, pr.angle, pr.tilt, pr.invert, pr.mirror, pr.dot, pr.uneven,
           pr.s.imageFilter, pr.s.speedMode, pr.s.readMode, d.header.status, d.header.count, d.header.flag);
    if (!d.results.empty())
        printf(" rows %d cols %d c0 (%.1f %.1f) want (%.1f %.1f) ov %.0f dv %d", d.results[0].rows, d.results[0].columns,
               d.results[0].corners[0].row, d.results[0].corners[0].column, p.corners[0].row, p.corners[0].column,
               d.results[0].quality.overallGrade, d.results[0].decodeValue);
    printf("\n");
}

TEST(DataMatrixSearchTest, Probe) {
    Settings def; def.gradingMask = 0x7FFF;
    std::vector<Probe> probes;
    for (const char* n : {"ascii_10x10", "ascii_32x32", "ascii_12x26", "zint_version_27"})
        for (int a : {0, 33, 135, 250}) {
            probes.push_back({n, 4, a, 12, false, false, 0, false, def});
            probes.push_back({n, 4, a, 0, true, false, 0, false, def});
            probes.push_back({n, 4, a, 0, false, true, 0, false, def});
            probes.push_back({n, 5, a, 0, false, false, 0, true, def});
            Settings dp = def; dp.readMode = 1;
            probes.push_back({n, 6, a, 0, false, false, 0.7, false, dp});
            dp.readMode = 3;
            probes.push_back({n, 6, a, 0, false, false, 0.8, false, dp});
            for (int f = 1; f <= 5; ++f) { Settings fs = def; fs.imageFilter = f; probes.push_back({n, 4, a, 0, false, false, 0, false, fs}); }
            for (int sp = 1; sp <= 4; ++sp) { Settings ss = def; ss.speedMode = sp; probes.push_back({n, 5, a, 0, false, false, 0, sp >= 3, ss}); }
        }
    for (auto& pr : probes) run(pr);
}

} // namespace
