/*
 * Drives the SDL host through its public calls and checks the events that come back. One test
 * opens a window, presents a frame and times two ticks; the other gives the host a made-up tree of
 * drives and counts the drive changes reported between ticks. The video driver has to be chosen
 * before the window opens, so both tests set it first.
 */
#include "platform/host/SdlHost.h"

#include "platform/drives/HostTree.h"
#include "platform/host/HostClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// The real host on SDL's dummy video driver: no display needed.
TEST(SdlHostTest, OpensPresentsAndTicksHeadless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Ticks are due 50 ms apart from the opening of the window; a late one is
    // never made up by an early one.
    const uint64_t opened = HostMilliseconds();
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
    // Counted from before the window opened, since two ticks 50 ms apart cannot both be due before
    // 100 ms. Counted from start the wait may be shorter, as presenting the frame uses up part of
    // the first interval.
    EXPECT_GE(HostMilliseconds() - opened, 100u);
}

// The drive changes that come before the next tick; -1 when no tick comes.
int driveChangesBeforeTheNextTick(SdlHost& host) {
    int changes = 0;
    for (const uint64_t start = HostMilliseconds(); HostMilliseconds() - start < 2000;) {
        const HostEventKind kind = host.NextEvent().kind;
        if (kind == HostEventKind::Tick)
            return changes;
        changes += kind == HostEventKind::DriveChange ? 1 : 0;
    }
    return -1;
}

TEST(SdlHostTest, AStickMountedGivesOneDriveChangeAndItsRemovalAnother) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HostTree tree;
    tree.disk(kStick, "sdb", "1");
    tree.partition(kStick, "sdb", "sdb1");
    const std::string system = "1 0 8:2 / / rw - ext4 /dev/sda2 rw";
    const std::string stick = "42 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw";
    tree.mount(system);
    tree.write();
    setenv("QUELO_DRIVES_ROOT", tree.root.c_str(), 1);
    SdlHost host;
    HostWindowSpec window;
    window.clientWidth = 400;
    window.clientHeight = 300;
    const bool opened = host.OpenWindow(window);
    // Unset before the assertion, because a failing ASSERT_TRUE leaves the test at once and the
    // variable would stay set for the tests after it.
    unsetenv("QUELO_DRIVES_ROOT");
    ASSERT_TRUE(opened);
    auto mountOnly = [&](const std::vector<std::string>& lines) {
        // Opening the stream empties the old table, and its destructor writes the new one out
        // before the lambda returns, so the host's next look finds it complete.
        std::ofstream table(tree.root + "/proc/self/mountinfo");
        for (const std::string& line : lines)
            table << line << "\n";
    };
    EXPECT_EQ(driveChangesBeforeTheNextTick(host), 0) << "nothing changed";
    mountOnly({system, stick});
    EXPECT_EQ(driveChangesBeforeTheNextTick(host), 1) << "plugged in";
    EXPECT_EQ(driveChangesBeforeTheNextTick(host), 0) << "still there";
    mountOnly({system});
    EXPECT_EQ(driveChangesBeforeTheNextTick(host), 1) << "removed";
}

} // namespace
