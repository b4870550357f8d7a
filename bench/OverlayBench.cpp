// The overlay's costs on a pointer event and a redraw: the hit test of the
// selected ellipse with its outline reused and rebuilt, and drawing 70
// selected-style ellipse masks (outline, hatch) on a 400 x 300 screen.
#include "gui/home/OverlayDrawing.h"
#include "support/FrameScreen.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kItems = 70; // the overlay control's item list

void BM_HitTestEllipse(benchmark::State& state) {
    const bool stale = state.range(0) != 0;
    CacheEllipseOutline(100, 80, 300, 220, 30);
    uint8_t toggle = 0;
    int32_t x = 0;
    for (auto _ : state) {
        if (stale)
            SetEllipseOutlineStale();
        benchmark::DoNotOptimize(HitTestEllipse(100, 80, 300, 220, 100 + x % 200, 150, 30, toggle,
                                                false, PegRect(0, 0, 399, 299)));
        ++x;
    }
}
BENCHMARK(BM_HitTestEllipse)->Arg(0)->Arg(1)->ArgNames({"stale"});

void BM_DrawEllipseMasks(benchmark::State& state) {
    FrameScreen frame;
    PegThing control(PegRect(0, 0, 399, 299));
    for (auto _ : state) {
        frame.screen->Invalidate(control.Rect());
        control.BeginDraw();
        for (int32_t i = 0; i < kItems; ++i) {
            const float x = float(10 + (i % 10) * 36), y = float(30 + (i / 10) * 36);
            DrawEllipseItem(control, x, y, x + 30, y + 24, float(i * 5), PegColor{0x03C0, 0, 0}, 1,
                            kPatternDashed, 0, true);
        }
        control.EndDraw();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DrawEllipseMasks)->Unit(benchmark::kMicrosecond);

} // namespace
