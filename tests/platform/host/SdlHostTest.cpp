#include "platform/host/SdlHost.h"

#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The real host on SDL's dummy video driver: no display needed.
TEST(SdlHostTest, OpensPresentsAndTicksHeadless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlHost host;
    HostWindowSpec spec;
    spec.className = "Quelo Test";
    spec.title = "test";
    spec.clientWidth = 400;
    spec.clientHeight = 300;
    spec.minimumWidth = 320;
    spec.minimumHeight = 240;
    ASSERT_TRUE(host.OpenWindow(spec));
    host.ShowWindow();
    int32_t w = 0, h = 0;
    host.ClientSize(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    std::vector<uint16_t> frame(400 * 300, 0xF800);
    host.Present(frame.data(), 400, 400, 300, HostRect{10, 20, 30, 40}, 0, 0);
    host.SetPointerShape(5);

    const uint64_t start = HostMilliseconds();
    int ticks = 0;
    while (ticks < 2 && HostMilliseconds() - start < 2000) {
        if (host.NextEvent().kind == HostEventKind::Tick)
            ++ticks;
    }
    EXPECT_EQ(ticks, 2);
    const uint64_t took = HostMilliseconds() - start;
    EXPECT_GE(took, 40u);
    EXPECT_LT(took, 1000u);
}

} // namespace
