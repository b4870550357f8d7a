// A window showing the slider panel over a grey-level range, for the
// checks under a real X server (tests/xvfb). It prints where the low
// handle stands and what the user's drags did to the zoom and the range.

#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "tests/demo/DemoFrame.h"

#include <cstdio>

namespace {

constexpr int32_t kGreyRangeMode = 5;

SliderWnd* gPanel = nullptr;

bool gZoomed = false;

void report() {
    const AdvSliderCtrl& c = *gPanel->ZoomSlider()->Coarse();
    std::printf("range %d %d\n", int(c.low), int(c.high));
    std::fflush(stdout);
}

// The panel asks for a redraw of the main frame after every change: the
// moment to tell whether the zoom opened or closed.
void reportZoom() {
    const ZoomSliderCtrl& z = *gPanel->ZoomSlider();
    if (z.IsZoomed() == gZoomed)
        return;
    gZoomed = z.IsZoomed();
    if (gZoomed) {
        const PegRect t = z.Zoomed()->TrackRect();
        std::printf("zoom opened %d %d track %d %d %d %d\n", int(z.WindowLow()),
                    int(z.WindowHigh()), int(t.left), int(t.top), int(t.right), int(t.bottom));
    } else {
        std::printf("zoom closed\n");
    }
    std::fflush(stdout);
}

class SliderFrame : public DemoFrame {
public:
    explicit SliderFrame(const PegRect& rect) : DemoFrame(rect) {
        SetLogicalScreenSize(rect.Width(), rect.Height());
        UpdateScreenRect();
        HomeLinks links;
        links.redrawMainFrame = reportZoom;
        SetHomeLinks(links);
        SetColor(0x0000);
        gPanel = new SliderWnd;
        gPanel->SetMode(kGreyRangeMode);
        gPanel->SetRange(0, 255);
        for (AdvSliderCtrl* s : {gPanel->ZoomSlider()->Coarse(), gPanel->ZoomSlider()->Zoomed()}) {
            s->low = 50;
            s->high = 200;
        }
        gPanel->changeCallback = report;
        Add(gPanel);
        const AdvSliderCtrl& c = *gPanel->ZoomSlider()->Coarse();
        std::printf("low handle %d %d\n", int(c.ValueToPosition(c.low)), int(c.TrackCentre()));
        std::fflush(stdout);
    }
};

} // namespace

int main() {
    return RunDemo<SliderFrame>();
}
