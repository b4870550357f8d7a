// Reading QR Code and Micro QR symbols in 752 x 480 camera frames: read
// rate and time per frame of the decoder, side by side with zxing-cpp and
// zbar (when installed) on the same frames, one table row per decoder and
// difficulty. Frames are qrencode symbols rendered by ImageMagick.
//
// Counters: read = share of frames whose text came out exactly; the time
// of a row is that of decoding all its frames once, per_frame that time
// divided by the frames; x_zxing-cpp on our rows: our time over zxing-cpp's
// on the same frames, timed in turn in the same run.
#include "decode/matrix/qr/QrDecoder.h"

#include "decode/matrix/qr/QrFrameTools.h"

#include "Yardstick.h"

#include <benchmark/benchmark.h>

// zbar before zxing-cpp, whose error macros clash with zbar's class names.
#ifdef QUELO_HAVE_ZBAR
#include <zbar.h>
#endif
#ifdef QUELO_HAVE_ZXING
// The zxing-cpp headers test this macro while they are preprocessed, so it has to be defined
// before the include.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#endif

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A multiple of 6 and of 3, so that the requested versions come up equally often: QR versions 1 to
// 6 four times each, Micro QR versions 2 to 4 eight times each.
constexpr int32_t kFramesPerDifficulty = 24;

struct Sample {
    qrtest::Image image{1, 1};
    std::string text;
};

// One row of test conditions. vary sets the scene fields that make the row hard and leaves the
// others at the Scene defaults; its draws come from the caller's generator, so adding or
// reordering them changes the later frames of that row.
struct Difficulty {
    const char* name;
    bool micro;
    std::function<void(std::mt19937&, qrtest::Scene&)> vary;
};

float uniform(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// The names must be unique: they key the cache in frames() and form part of the benchmark names.
// The registered benchmarks keep references to these entries, so the array needs static lifetime.
const Difficulty kDifficulties[] = {
    {"upright", false, [](std::mt19937& r, qrtest::Scene& s) { s.module = uniform(r, 3, 6); }},
    {"turned", false, [](std::mt19937& r, qrtest::Scene& s) {
         s.module = uniform(r, 3, 6);
         s.angle = uniform(r, 0, 360);
     }},
    {"tilted", false, [](std::mt19937& r, qrtest::Scene& s) {
         s.module = uniform(r, 3, 6);
         s.angle = uniform(r, 0, 360);
         s.tilt = uniform(r, -0.2f, 0.2f);
     }},
    {"blurred", false, [](std::mt19937& r, qrtest::Scene& s) {
         s.module = uniform(r, 3, 5);
         s.angle = uniform(r, 0, 360);
         s.blur = uniform(r, 0.6f, 1.4f);
     }},
    {"noisy", false, [](std::mt19937& r, qrtest::Scene& s) {
         s.module = uniform(r, 3, 6);
         s.angle = uniform(r, 0, 360);
         s.noise = uniform(r, 1.0f, 2.0f);
     }},
    {"small modules", false, [](std::mt19937& r, qrtest::Scene& s) {
         s.module = uniform(r, 2, 2.6f);
         s.angle = uniform(r, 0, 360);
     }},
    {"micro", true, [](std::mt19937& r, qrtest::Scene& s) {
         s.module = uniform(r, 3, 6);
         s.angle = uniform(r, 0, 360);
     }},
};

// Makes the frames of a difficulty on the first call and hands out the same ones afterwards, so
// that all decoders see equal images. The returned reference stays valid when other difficulties
// are added, because std::map does not move its elements. The fixed seed makes runs repeatable,
// and since the texts are drawn before any scene, each difficulty gets the same 24 texts.
const std::vector<Sample>& frames(const Difficulty& d) {
    static std::map<std::string, std::vector<Sample>> made;
    std::vector<Sample>& samples = made[d.name];
    if (!samples.empty())
        return samples;
    std::mt19937 random(2024);
    std::vector<qrtest::Request> requests;
    for (int32_t i = 0; i < kFramesPerDifficulty; ++i) {
        // For i = 4 this asks for version 5, or for Micro QR version 3.
        const int32_t version = d.micro ? 2 + i % 3 : 1 + i % 6;
        // Lower-case letters are outside QR's alphanumeric set, so the odd frames need byte mode
        // for their ending and the even ones do not.
        const std::string text = "Q" + std::to_string(random() % 100000) + (i % 2 ? "abc" : "XYZ");
        // qrencode takes a larger version where the text does not fit.
        const std::vector<std::string> options =
            d.micro ? std::vector<std::string>{"-M", "-v", std::to_string(version)}
                    : std::vector<std::string>{"-v", std::to_string(version), "-l", "M"};
        requests.push_back({options, text});
    }
    const std::vector<qrtest::Grid> grids = qrtest::qrencodeAll(requests);
    std::vector<qrtest::Scene> scenes;
    for (const qrtest::Grid& grid : grids) {
        qrtest::Scene s;
        s.grid = grid;
        d.vary(random, s);
        scenes.push_back(s);
    }
    const std::vector<qrtest::Frame> rendered = qrtest::renderFrames(scenes);
    // Image i is paired with the text of request i, so both batch calls above must keep order and
    // count.
    for (size_t i = 0; i < rendered.size(); ++i)
        samples.push_back({rendered[i].image, requests[i].data});
    return samples;
}

// A decoder: the texts it reads in a frame.
using Reader = std::function<std::vector<std::string>(const qrtest::Image&)>;

// The engine is a function-local static, made once on the first call and shared by all readers
// returned from here, which is why the lambda needs no capture. Its calls must not overlap, as
// they decode and fetch results through one handle.
Reader queloReader() {
    struct Engine {
        Engine() {
            engine = qrDecoderCreate(752, 752);
            QrDecoderConfig config;
            config.symbolKinds = 2;
            handle = qrDecoderConfigure(engine, config);
        }
        ~Engine() { qrDecoderDestroy(&engine); }
        QrDecoder* engine;
        QrDecoderHandle* handle;
    };
    static Engine e;
    return [](const qrtest::Image& image) {
        const std::vector<const uint8_t*> rows = image.rows();
        qrDecoderDecode(e.handle, image.height, image.width, rows.data());
        std::vector<std::string> texts;
        const DecodeResultsHeader* header = qrDecoderGetResultsHeader(e.handle);
        // The status is part of the loop condition, so a frame that was not decoded gives an empty
        // list and counts as a miss.
        for (int32_t i = 0; header->status == kQrStatusDecoded && i < header->count; ++i) {
            const QrDecodeResult* r = qrDecoderGetResult(e.handle, i);
            texts.emplace_back(r->text, r->text + r->textLength);
        }
        return texts;
    };
}

#ifdef QUELO_HAVE_ZXING
// zxing-cpp with its default hints: it also tries turned and scaled-down copies.
Reader zxingReader() {
    return [](const qrtest::Image& image) {
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode);
        // No row stride is passed, so the pixels must be packed at width bytes a row. ReadBarcode
        // returns one result at most, which is enough for frames of one symbol.
        const ZXing::Result result = ZXing::ReadBarcode(
            ZXing::ImageView(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum), hints);
        std::vector<std::string> texts;
        if (result.isValid())
            texts.emplace_back(result.bytes().begin(), result.bytes().end());
        return texts;
    };
}
#endif

#ifdef QUELO_HAVE_ZBAR
// zbar reads QR Code only, no Micro QR.
Reader zbarReader() {
    static zbar::zbar_image_scanner_t* scanner = [] {
        zbar::zbar_image_scanner_t* s = zbar::zbar_image_scanner_create();
        // ZBAR_NONE addresses all symbologies, so this has to come before QR Code is enabled; the
        // other way round would switch it off again.
        zbar::zbar_image_scanner_set_config(s, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
        zbar::zbar_image_scanner_set_config(s, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
        return s;
    }();
    return [](const qrtest::Image& image) {
        zbar::zbar_image_t* z = zbar::zbar_image_create();
        zbar::zbar_image_set_format(z, zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(z, image.width, image.height);
        // With no cleanup handler the pixels stay owned by the frame, and zbar only borrows them
        // until the image is destroyed.
        zbar::zbar_image_set_data(z, image.pixels.data(), image.pixels.size(), nullptr);
        std::vector<std::string> texts;
        if (zbar::zbar_scan_image(scanner, z) > 0)
            for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(z); s; s = zbar::zbar_symbol_next(s))
                texts.emplace_back(zbar::zbar_symbol_get_data(s));
        zbar::zbar_image_destroy(z);
        return texts;
    };
}
#endif

void readFrames(benchmark::State& state, const Difficulty& d, const Reader& read, const Reader* yardstick) {
    const std::vector<Sample>& samples = frames(d);
    int32_t exact = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter tells the share of one pass however many iterations
        // run: 21 of 24 frames give 0.875.
        exact = 0;
        for (const Sample& s : samples) {
            const std::vector<std::string> texts = read(s.image);
            exact += std::find(texts.begin(), texts.end(), s.text) != texts.end();
        }
    }
    state.counters["read"] = static_cast<double>(exact) / samples.size();
    // The inverted rate is time over iterations times frames: a pass of 48 ms over 24 frames shows
    // as 2 ms.
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(samples.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    if (yardstick == nullptr)
        return;
    auto allFrames = [&samples](const Reader& reader) {
        return [&samples, &reader] {
            for (const Sample& s : samples)
                benchmark::DoNotOptimize(reader(s.image));
        };
    };
    bench::reportRatio(state, "zxing-cpp", allFrames(read), allFrames(*yardstick), 10);
}

// Registers each pairing of difficulty and decoder during static initialisation, before main runs
// the benchmarks. It must stay below kDifficulties, since objects in one source file are
// initialised in order of definition.
const bool kRegistered = [] {
    std::vector<std::pair<std::string, Reader>> readers = {{"quelo", queloReader()}};
#ifdef QUELO_HAVE_ZXING
    readers.emplace_back("zxing-cpp", zxingReader());
#endif
#ifdef QUELO_HAVE_ZBAR
    readers.emplace_back("zbar", zbarReader());
#endif
    // Static because the benchmarks keep a pointer to it. Without zxing-cpp it stays empty, tests
    // false below, and no ratio is reported.
    static Reader yardstick;
#ifdef QUELO_HAVE_ZXING
    yardstick = zxingReader();
#endif
    for (const Difficulty& d : kDifficulties)
        for (const auto& [name, reader] : readers) {
            const Reader* against = name == "quelo" && yardstick ? &yardstick : nullptr;
            // The reader is captured by copy because the readers vector is gone by the time the
            // benchmark runs.
            benchmark::RegisterBenchmark(("BM_QrReadFrames/" + std::string(d.name) + "/" + name).c_str(),
                                         [&d, reader = reader, against](benchmark::State& state) {
                                             readFrames(state, d, reader, against);
                                         })
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
