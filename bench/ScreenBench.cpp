// The screen driver's primitives and presents in pixels per second, on a
// 400 x 300 screen whose host takes the presented rows and does nothing.
#include "platform/host/Host.h"
#include "platform/peg/PegFont.h"
#include "shell/screen/L16Screen.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;

// Stands in for a window so that no display work enters the timings. ClientSize reports the same
// 400 x 300 that the screens are built with.
class NullHost : public Host {
public:
    bool OpenWindow(const HostWindowSpec&) override { return true; }
    void ShowWindow() override {}
    void SetTitle(const char*) override {}
    void ClientSize(int32_t& w, int32_t& h) override { w = kWidth, h = kHeight; }
    void Present(const uint16_t* pixels, int32_t, int32_t, int32_t, const HostRect&, int32_t,
                 int32_t) override {
        // Makes the compiler treat the pointer as used, so it cannot drop the work that produces
        // it.
        benchmark::DoNotOptimize(pixels);
    }
    void SetPointerShape(int32_t) override {}
    void CaptureMouse(bool) override {}
    uint32_t ModifierKeys() override { return 0; }
    HostEvent NextEvent() override { return HostEvent{}; }
    bool SetClipboardText(const std::u16string&) override { return true; }
    std::u16string ClipboardText() override { return {}; }
};

// Set-up for the drawing benchmarks: the pass opened in the constructor stays open through the
// whole timed loop.
struct Bench {
    // Declared before the screen, which is built from a reference to it; members are destroyed in
    // reverse order, so the host also outlives the screen.
    NullHost host;
    L16Screen screen{host, PegRect(0, 0, kWidth - 1, kHeight - 1)};

    Bench() {
        screen.Invalidate(screen.ScreenRect());
        screen.BeginDraw(nullptr); // one open pass: drawing without presents
    }
    // Closes the constructor's pass. It runs when the benchmark function returns, after the timed
    // loop, so its cost is not measured.
    ~Bench() { screen.EndDraw(); }
};

// Call it after the loop, when state.iterations() holds the final count. With 120000 pixels an
// iteration, 10 iterations report 1200000 items.
void setPixels(benchmark::State& state, int64_t perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.SetLabel("items = pixels");
}

void BM_PresentFullScreen(benchmark::State& state) {
    NullHost host;
    L16Screen screen(host, PegRect(0, 0, kWidth - 1, kHeight - 1));
    for (auto _ : state) {
        // Each iteration is a complete pass with nothing drawn in it, which leaves the cost of
        // opening, ending and presenting.
        screen.Invalidate(screen.ScreenRect());
        screen.BeginDraw(nullptr);
        screen.EndDraw();
    }
    setPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_PresentFullScreen);

void BM_PresentDirtyRectangle(benchmark::State& state) {
    NullHost host;
    L16Screen screen(host, PegRect(0, 0, kWidth - 1, kHeight - 1));
    // Both corners belong to the rectangle: 199 - 100 + 1 = 100 columns and 159 - 140 + 1 = 20
    // rows, so an iteration counts 2000 pixels.
    const PegRect dirty(100, 140, 199, 159); // a 100 x 20 button
    for (auto _ : state) {
        screen.Invalidate(dirty);
        screen.BeginDraw(nullptr);
        screen.EndDraw();
    }
    setPixels(state, dirty.Width() * dirty.Height());
}
BENCHMARK(BM_PresentDirtyRectangle);

void BM_FillScreen(benchmark::State& state) {
    Bench b;
    // Goes up by one each iteration, so successive fills use different colours.
    COLORVAL c = 0;
    for (auto _ : state)
        b.screen.RectFill(b.screen.ScreenRect(), c++);
    setPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_FillScreen);

void BM_DiagonalLine(benchmark::State& state) {
    Bench b;
    const int32_t width = int32_t(state.range(0));
    for (auto _ : state)
        b.screen.Line(0, 0, kWidth - 1, kHeight - 1, b.screen.ScreenRect(), 0xF800, width);
    // A nominal count of `width` pixels for each of the 400 columns: 400 for width 1 and 1200 for
    // width 3.
    setPixels(state, int64_t(kWidth) * width);
}
BENCHMARK(BM_DiagonalLine)->Arg(1)->Arg(3);

// Draws one 100 x 100 bitmap as plain, run-length or alpha pixels. The words are made before the
// loop, so only the drawing is timed.
void BM_Bitmap(benchmark::State& state) {
    Bench b;
    const uint8_t flags = uint8_t(state.range(0));
    const int32_t side = 100;
    std::vector<uint16_t> words;
    if (flags & kBitmapRle) {
        // Each run is a count word and a colour. The count is the length less one, so 9 means 10
        // pixels, and 1000 runs give the 10000 pixels of the bitmap.
        for (int32_t run = 0; run < side * side / 10; ++run) // runs of 10 pixels
            words.insert(words.end(), {9, uint16_t(run * 37)});
    } else {
        for (int32_t i = 0; i < side * side; ++i) {
            // The cast keeps the low 16 bits: i = 9363 gives 65541, stored as 5.
            words.push_back(uint16_t(i * 7));
            // Alpha pixels take a second word whose high byte runs through 0 to 255, so the blend
            // meets the whole range and not one constant value.
            if (flags & kBitmapAlpha)
                words.push_back(uint16_t((i & 0xFF) << 8));
        }
    }
    PegBitmap bitmap;
    bitmap.flags = flags;
    bitmap.width = bitmap.height = uint16_t(side);
    // Points into the vector's storage, so `words` must not grow after this line and must live
    // until the loop ends.
    bitmap.pixels = reinterpret_cast<uint8_t*>(words.data());
    for (auto _ : state)
        b.screen.Bitmap(PegPoint{50, 50}, &bitmap);
    setPixels(state, side * side);
}
BENCHMARK(BM_Bitmap)->Arg(0)->Arg(kBitmapRle)->Arg(kBitmapAlpha)->ArgName("flags");

void BM_Text(benchmark::State& state) {
    Bench b;
    const bool wide = state.range(0) != 0;
    const PegFont* font = wide ? WideFont() : &kLatinFont17;
    const char16_t* text =
        wide ? u"\u691C\u67FB\u30C4\u30FC\u30EB\u306E\u8A2D\u5B9A" : u"Inspection tool setup";
    // Counts the whole box of the text, not just the inked pixels, and is measured once outside
    // the timed loop.
    const int64_t pixels = int64_t(TextWidth(text, font)) * TextHeight(font);
    for (auto _ : state)
        b.screen.DrawText(PegPoint{10, 100}, text, font, 0xFFE0, 0x18C3, true);
    setPixels(state, pixels);
}
BENCHMARK(BM_Text)->Arg(0)->Arg(1)->ArgName("wide");

} // namespace
