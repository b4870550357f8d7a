// What a drag step costs on the overlay: every pointer move during a drag
// redraws the control whole, with its full list of 70 items (rectangles,
// ellipses, circles, hatched masks and Locate paths, one of them selected
// with its handles and highlight), on the start-up screen and on a
// screen at display scale 3.
#include "gui/home/DeviceOverlayCtrl.h"
#include "inspection/DeviceModel.h"
#include "shell/screen/Layout.h"
#include "support/FrameScreen.h"

#include <benchmark/benchmark.h>

namespace {

struct ScaledView : OverlayViewSource {
    OverlayView CurrentOverlayView() const override { return view; }
    OverlayView view;
};

OverlayItem itemAt(int32_t i) {
    OverlayItem item;
    const float x = float(30 + (i % 10) * 32);
    const float y = float(20 + (i / 10) * 30);
    item.x1 = x;
    item.y1 = y;
    item.x2 = x + 28.0f;
    item.y2 = y + 24.0f;
    item.angle = float((i * 7) % 60);
    item.shapeKind = i % 7 == 6 ? kOverlayLine : 1 + i % 3;
    item.overlayKind = item.shapeKind == kOverlayLine ? kOverlayLocate1Path : kOverlayAreaRegion;
    item.maskIndex = i % 4 == 3 ? i % 10 : kOverlayOwnRegion;
    item.passed = uint8_t(i % 5 != 0);
    item.relocated = uint8_t(i % 2);
    item.SetToolName(u"Area");
    return item;
}

void BM_RedrawWithSeventyItems(benchmark::State& state) {
    const int32_t scale = int32_t(state.range(0));
    GetDeviceModelInfo().SetFields(2, 0, 1, 1, 1, 1, 0, 2);
    SetLogicalScreenSize(400 * scale, 300 * scale);
    UpdateScreenRect();
    SetDisplayScale(scale);
    ScaledView source;
    source.view.zoom = 1;
    source.view.screenScale = scale;
    source.view.displayScale = scale;
    source.view.screenWidth = 400 * scale;
    source.view.screenHeight = 300 * scale;
    SetOverlayViewSource(&source);
    {
        FrameScreen frame(LogicalScreenRect());
        DeviceOverlayCtrl overlay;
        for (int32_t i = 0; i < kOverlayItemCapacity; ++i)
            overlay.AddItem(itemAt(i));
        overlay.SelectItem(14);
        for (auto _ : state)
            frame.draw(&overlay);
        state.SetItemsProcessed(state.iterations() * overlay.ItemCount());
    }
    SetOverlayViewSource(nullptr);
    SetDisplayScale(1);
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}
BENCHMARK(BM_RedrawWithSeventyItems)
    ->Arg(1)
    ->Arg(3)
    ->ArgNames({"scale"})
    ->Unit(benchmark::kMillisecond);

} // namespace
