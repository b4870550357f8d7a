// Data Matrix reading on 752 x 480 frames, side by side with libdmtx and
// zxing-cpp on the same frames in one run. Each condition is a set of frames
// drawn from the dmtxwrite and zint module matrices of
// tests/fixtures/datamatrix (sizes 12 x 12 to 44 x 44 and rectangles, turned
// through a full turn). Counters: read_rate (symbols read with the right
// text / symbols drawn), time_per_frame (seconds) and, on our lines, x_zxing
// (our time over zxing-cpp's, timed in turn). Our decoder runs with the Barcode
// tool's settings (dot-peened reading for the dotted frames).

#include "Yardstick.h"
#include "tests/support/DataMatrixFrames.h"

#include "decode/matrix/datamatrix/DataMatrixDecoder.h"

#include <benchmark/benchmark.h>

#ifdef QUELO_HAVE_LIBDMTX
#include <dmtx.h>
#endif
#ifdef QUELO_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace DataMatrixTest;

constexpr int32_t kFrameRows = 480;
constexpr int32_t kFrameColumns = 752;
// A multiple of the six symbols, so each one leads four frames of a condition. It also sets the
// turn between frames: 360 / 24 = 15 degrees.
constexpr int32_t kFramesPerCondition = 24;
// Bounds one frame, not one symbol. It goes to our decoder and to libdmtx; the zxing-cpp reader is
// given no limit.
constexpr int32_t kTimeLimitMs = 1000;

struct Frame {
    GreyImage image{kFrameRows, kFrameColumns, 230};
    std::vector<std::string> texts; // of the symbols drawn
};

struct Condition {
    const char* name;
    float lean;       // pixels the far side leans away
    bool unevenlyLit;
    double darkening; // share of the ground a module takes away
    double dotSize;   // modules; 0 square modules
    int32_t blurs;
    int32_t symbols;  // per frame
};

// The clean row is the baseline, and each other row changes one field of it, so a drop in
// read_rate points to that one difference. A row's position is the benchmark's argument and the
// key of the frames kept in framesOf.
const Condition kConditions[] = {
    {"clean", 0, false, 1.0, 0, 0, 1},       {"leaning", 14, false, 1.0, 0, 0, 1},
    {"uneven light", 0, true, 1.0, 0, 0, 1}, {"low contrast", 0, false, 0.3, 0, 0, 1},
    {"blurred", 0, false, 1.0, 0, 2, 1},     {"dotted", 0, false, 1.0, 0.75, 0, 1},
    {"two a frame", 0, false, 1.0, 0, 0, 2},
};
constexpr int32_t kConditionCount = sizeof(kConditions) / sizeof(kConditions[0]);

// The names must exist among the fixtures, since drawFrame dereferences the lookup unchecked, and
// their number must match the 6 it wraps the index by.
const char* const kSymbols[] = {"ascii_12x12", "ascii_24x24", "zint_version_27",
                                "ascii_32x32", "ascii_16x36", "ascii_44x44"};

// Everything is derived from the index, with nothing random, so a condition's frames are the same
// in every run and for every decoder.
Frame drawFrame(const Condition& condition, int32_t index) {
    Frame frame;
    if (condition.unevenlyLit) {
        // A ramp along the columns, from 60 at the left edge to 60 + 190 * 751 / 752 = 249 at the
        // right. It replaces the even ground and has to come before the symbols, which it would
        // otherwise overwrite.
        for (int32_t r = 0; r < kFrameRows; ++r)
            for (int32_t c = 0; c < kFrameColumns; ++c)
                frame.image.at(r, c) = static_cast<uint8_t>(60 + 190 * c / kFrameColumns);
    }
    for (int32_t s = 0; s < condition.symbols; ++s) {
        // A second symbol comes three places further on in the list, so a frame never pairs a
        // fixture with itself: frame 0 gets ascii_12x12 and ascii_32x32.
        const SymbolFixture& fixture = *fixtureNamed(kSymbols[(index + 3 * s) % 6]);
        // Pixels a module: 4, 5 or 6, and 6, 7 or 8 for dots. As 3 divides 6, a symbol keeps one
        // module size within a condition: ascii_44x44 is drawn at 6 pixels, or 264 a side, and at
        // 8 when dotted.
        const float module = 4.0f + (index % 3) + (condition.dotSize > 0 ? 2 : 0);
        const float height = module * fixture.rows, width = module * fixture.columns;
        const float centreRow = 240;
        // A lone symbol moves between columns 336 and 416 in steps of 20; a pair sits at 200 and
        // 560.
        const float centreColumn = condition.symbols == 1 ? 376.0f + (index % 5 - 2) * 20 : 200.0f + 360 * s;
        Placement placement = uprightPlacement(fixture.modules, centreRow - height / 2,
                                               centreColumn - width / 2, module);
        // The two corners move in opposite directions, so a lean of 14 changes their distance in
        // rows by 28. This happens before the turn, so the distortion turns with the symbol.
        placement.corners[2].row -= condition.lean;
        placement.corners[3].row += condition.lean;
        // Frames 0 to 23 are turned by 7, 22, 37 and so on to 352 degrees. The 7 keeps every
        // symbol off the exact quarter turns; a second symbol is a further 90 degrees round.
        const float angle = static_cast<float>((index * 360 / kFramesPerCondition + 7 + 90 * s) * kPi / 180);
        drawSymbol(frame.image, fixture.modules, turned(placement, angle),
                   {0, condition.dotSize, condition.darkening});
        frame.texts.push_back(fixture.text);
    }
    // Blurring comes after all the drawing, so it softens the symbols' edges against the ground.
    for (int32_t b = 0; b < condition.blurs; ++b)
        frame.image = blurred(frame.image);
    return frame;
}

const std::vector<Frame>& framesOf(int32_t condition) {
    // Frames are drawn on first use and kept for the later benchmarks of the same condition. The
    // outer vector is never resized, so the returned references stay valid.
    static std::vector<std::vector<Frame>> all(kConditionCount);
    std::vector<Frame>& frames = all[static_cast<size_t>(condition)];
    if (frames.empty())
        for (int32_t i = 0; i < kFramesPerCondition; ++i)
            frames.push_back(drawFrame(kConditions[condition], i));
    return frames;
}

// Symbols read with a text drawn in the frame.
int32_t countRight(const Frame& frame, const std::vector<std::string>& read) {
    int32_t right = 0;
    // A text read twice still counts once, and a wrong extra text costs nothing, so read_rate
    // cannot pass 1 and does not show misreads.
    for (const std::string& text : frame.texts)
        right += std::count(read.begin(), read.end(), text) > 0 ? 1 : 0;
    return right;
}

// The decoder is created and destroyed for every frame, so its setup is part of the time measured.
std::vector<std::string> readWithQuelo(const Frame& frame, const Condition& condition) {
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(752, 752);
    DataMatrixDecoderHandle* handle =
        dataMatrixDecoderConfigure(engine, condition.symbols, 3, 3, 0, 0x7FFF,
                                   condition.dotSize > 0 ? 1 : 0, kTimeLimitMs, 0);
    dataMatrixDecoderDecode(handle, kFrameRows, kFrameColumns, frame.image.rowPointers.data());
    std::vector<std::string> read;
    const DecodeResultsHeader* header = dataMatrixDecoderGetResultsHeader(handle);
    // Any status other than decoded leaves the list empty, which counts as a miss.
    for (int32_t i = 0; header->status == kDataMatrixDecoded && i < header->count; ++i) {
        const DataMatrixDecodeResult* result = dataMatrixDecoderGetResult(handle, i);
        read.emplace_back(result->text, static_cast<size_t>(result->textLength));
    }
    dataMatrixDecoderDestroyHandle(&handle);
    dataMatrixDecoderDestroy(&engine);
    return read;
}

#ifdef QUELO_HAVE_LIBDMTX
std::vector<std::string> readWithLibdmtx(const Frame& frame, const Condition& condition) {
    // libdmtx takes a pointer to writable pixels and does not copy them, so this copy must outlive
    // the image.
    std::vector<uint8_t> pixels = frame.image.pixels;
    DmtxImage* image = dmtxImageCreate(pixels.data(), kFrameColumns, kFrameRows, DmtxPack8bppK);
    dmtxImageSetProp(image, DmtxPropImageFlip, DmtxFlipNone);
    DmtxDecode* decode = dmtxDecodeCreate(image, 1);
    // A deadline fixed once and shared by all the region searches of this frame.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), kTimeLimitMs);
    std::vector<std::string> read;
    // A region that fails to decode does not end the search. It stops at the expected number of
    // texts, or when no region is left or the deadline passes, so a missed symbol costs more time
    // than a read one.
    while (static_cast<int32_t>(read.size()) < condition.symbols) {
        DmtxRegion* region = dmtxRegionFindNext(decode, &timeout);
        if (region == nullptr)
            break;
        DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined);
        if (message != nullptr) {
            read.emplace_back(reinterpret_cast<const char*>(message->output),
                              static_cast<size_t>(message->outputIdx));
            dmtxMessageDestroy(&message);
        }
        dmtxRegionDestroy(&region);
    }
    dmtxDecodeDestroy(&decode);
    dmtxImageDestroy(&image);
    return read;
}
#endif

#ifdef QUELO_HAVE_ZXING
std::vector<std::string> readWithZxing(const Frame& frame, const Condition&) {
    const ZXing::ImageView view(frame.image.pixels.data(), kFrameColumns, kFrameRows,
                                ZXing::ImageFormat::Lum);
    const ZXing::DecodeHints hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::DataMatrix);
    std::vector<std::string> read;
    // The bytes are taken rather than the text, which avoids any character set conversion before
    // the comparison.
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid())
            read.emplace_back(result.bytes().begin(), result.bytes().end());
    return read;
}
#endif

using Reader = std::vector<std::string> (*)(const Frame&, const Condition&);

void readEach(Reader read, const std::vector<Frame>& frames, const Condition& condition) {
    for (const Frame& frame : frames)
        benchmark::DoNotOptimize(read(frame, condition));
}

// Our time on the condition's frames over zxing-cpp's, timed in turn.
void reportRatioToZxing(benchmark::State& state, const std::vector<Frame>& frames,
                        const Condition& condition) {
#ifdef QUELO_HAVE_ZXING
    // Each side reads the condition's whole set of frames, outside the benchmark's own timed loop.
    bench::reportRatio(
        state, "zxing", [&] { readEach(readWithQuelo, frames, condition); },
        [&] { readEach(readWithZxing, frames, condition); }, 10);
#endif
}

// The reader is a template argument, so all decoders share this loop. The frames are fetched
// before timing starts; comparing the texts is timed, alike for each decoder.
template <Reader Read> void readFrames(benchmark::State& state) {
    const int32_t index = static_cast<int32_t>(state.range(0));
    const Condition& condition = kConditions[index];
    const std::vector<Frame>& frames = framesOf(index);
    int32_t right = 0;
    int32_t drawn = 0;
    for (auto _ : state) {
        for (const Frame& frame : frames) {
            right += countRight(frame, Read(frame, condition));
            drawn += static_cast<int32_t>(frame.texts.size());
        }
    }
    state.SetLabel(condition.name);
    state.counters["read_rate"] = static_cast<double>(right) / std::max(drawn, 1);
    // The inverted rate gives seconds a frame: 24 frames over 10 iterations in 1.2 s give 1.2 /
    // 240 = 0.005.
    state.counters["time_per_frame"] =
        benchmark::Counter(static_cast<double>(frames.size()) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (Read == readWithQuelo)
        reportRatioToZxing(state, frames, condition);
}

BENCHMARK_TEMPLATE(readFrames, readWithQuelo)
    ->Name("DataMatrix/Quelo")
    ->DenseRange(0, kConditionCount - 1)
    ->Unit(benchmark::kMillisecond);
#ifdef QUELO_HAVE_LIBDMTX
BENCHMARK_TEMPLATE(readFrames, readWithLibdmtx)
    ->Name("DataMatrix/libdmtx")
    ->DenseRange(0, kConditionCount - 1)
    ->Unit(benchmark::kMillisecond);
#endif
#ifdef QUELO_HAVE_ZXING
BENCHMARK_TEMPLATE(readFrames, readWithZxing)
    ->Name("DataMatrix/zxing-cpp")
    ->DenseRange(0, kConditionCount - 1)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
