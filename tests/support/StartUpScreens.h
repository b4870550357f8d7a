#pragma once

// The screens the home screen builds once at start-up, each checked the way
// the home screen uses it: made off the toolkit's tree on a 400 x 300
// screen, re-laid for a 640 x 480 one, shown, and destroyed while attached
// (and once more unattached), so the sanitizers see every build and
// teardown.

#include "platform/peg/PegThing.h"
#include "shell/screen/Layout.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct StartUpScreen {
    const char* name;
    std::function<PegThing*()> make;
    // Empty for a screen the home screen does not re-lay.
    std::function<void(PegThing&, const PegRect&)> relayout;
    // Where it stands at 400 x 300 and after the relayout for 640 x 480;
    // none where the screen is placed when it is shown.
    std::optional<PegRect> atStart;
    std::optional<PegRect> afterRelayout;
};

inline const PegRect kStartScreen(0, 0, 399, 299);
inline const PegRect kLargerScreen(0, 0, 639, 479);

// A screen over the whole logical screen, re-laid with the new screen
// rectangle.
template <class Screen>
StartUpScreen OverTheScreen(const char* name, std::function<PegThing*()> make) {
    return {name, std::move(make),
            [](PegThing& screen, const PegRect& rect) { static_cast<Screen&>(screen).Relayout(rect); },
            kStartScreen, kLargerScreen};
}

// Made with its default constructor.
template <class Screen>
StartUpScreen FullScreen(const char* name) {
    return OverTheScreen<Screen>(name, [] { return new Screen(); });
}

// Made on the home screen's rectangle.
template <class Screen>
StartUpScreen FullScreenOnHomeRect(const char* name) {
    return OverTheScreen<Screen>(name, [] { return new Screen(LogicalScreenRect()); });
}

// One that is placed when it is shown and never re-laid.
template <class Screen>
StartUpScreen PlacedWhenShown(const char* name) {
    return {name, [] { return new Screen(); }, {}, std::nullopt, std::nullopt};
}

inline void ExpectBuiltRelaidAndDestroyed(const std::vector<StartUpScreen>& screens) {
    for (const StartUpScreen& c : screens) {
        SCOPED_TRACE(c.name);
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        ToolkitHarness toolkit;

        PegThing* screen = c.make();
        EXPECT_EQ(screen->Parent(), nullptr) << "added to the toolkit only when opened";
        if (c.atStart) {
            EXPECT_TRUE(screen->Rect() == *c.atStart);
        }
        if (c.relayout) {
            SetLogicalScreenSize(640, 480);
            UpdateScreenRect();
            c.relayout(*screen, LogicalScreenRect());
            if (c.afterRelayout) {
                EXPECT_TRUE(screen->Rect() == *c.afterRelayout);
            }
        }
        toolkit.pm->Add(screen);
        toolkit.redraw();
        delete screen;
        EXPECT_EQ(toolkit.pm->First(), nullptr);

        delete c.make();
    }
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
}
