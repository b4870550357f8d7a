// A window with a few drawn primitives and texts, for the checks of the
// shell under a real X server (tests/xvfb). Prints "screen W x H" after
// every drawing of the whole screen, so a script can follow resizes.

#include "platform/host/SdlHost.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "shell/window/EmulatorWinMain.h"

#include <cstdio>

namespace {

constexpr COLORVAL kBackground = 0x18C3;
constexpr COLORVAL kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kYellow = 0xFFE0,
                   kWhite = 0xFFFF;

class DemoFrame : public PegWindow {
public:
    explicit DemoFrame(const PegRect& rect) : PegWindow(rect) { SetColor(kBackground); }

    int Message(const PegMessage& m) override {
        if (m.type == kMsgResize)
            Resize(Screen()->ScreenRect());
        return PegWindow::Message(m);
    }

    void Draw() override {
        BeginDraw();
        PegScreen& s = *Screen();
        const int32_t bottom = mReal.bottom;
        s.RectFill(mReal, Color());
        s.RectFill(PegRect(20, 20, 119, 69), kRed);
        s.RectFill(PegRect(280, 20, 379, 69), kGreen);
        s.Rectangle(PegRect(150, 20, 249, 69), kYellow, 3);
        s.Line(20, 150, 379, 150, mReal, kBlue, 3);
        s.Line(20, 100, 379, 140, mReal, kWhite, 1);
        s.DrawText(PegPoint{20, 200}, u"Quelo 400 x 300", &kLatinFont17, kYellow, kBackground,
                   true);
        if (WideFont() != nullptr)
            s.DrawText(PegPoint{20, 225}, u"\u4E2D\u6587 \u3042", WideFont(), kWhite, kBackground,
                       true);
        s.HorizontalLine(mReal.left, mReal.right, bottom, kWhite, 1); // the last row is shown too
        EndDraw();
        std::printf("screen %d x %d\n", int(s.Width()), int(s.Height()));
        std::fflush(stdout);
    }
};

void createDemoFrame(PegPresentationManager& pm) {
    auto* frame = new DemoFrame(pm.Rect());
    pm.Add(frame);
}

} // namespace

int main(int argc, char** argv) {
    SdlHost host;
    const int code = EmulatorWinMain(host, argc > 1 ? argv[1] : "", createDemoFrame);
    std::printf("closed\n");
    return code;
}
