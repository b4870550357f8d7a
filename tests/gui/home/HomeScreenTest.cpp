#include "gui/home/HomeScreen.h"

#include "datastore/InspBuf.h"
#include "shell/ConfigChangedMark.h"
#include "shell/HomeLinks.h"
#include "shell/Layout.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsMade());
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        home = new HomeScreen(0, 0);
        toolkit.pm->Add(home);
    }
    void TearDown() override {
        delete toolkit.pm->Remove(home);
        ConfigChangedMark = 0;
    }

    WorkingFolder folder{"homescreen"};
    ToolkitHarness toolkit;
    HomeScreen* home = nullptr;
};

TEST_F(HomeScreenTest, BackAndHomeSaveTheConfigurationOnlyWhenAChangeIsMarked) {
    struct Case {
        const char* what;
        void (*leave)();
        uint8_t mark;
        bool saved;
    } cases[] = {
        {"back without a change", GoBackHome, 0, false},
        {"back after a change", GoBackHome, 1, true},
        {"home without a change", [] { GetHomeLinks().returnHome(); }, 0, false},
        {"home after a change", [] { GetHomeLinks().returnHome(); }, 1, true},
    };
    for (const Case& c : cases) {
        fs::remove("CONFIG.CFG");
        ConfigChangedMark = c.mark;
        c.leave();
        EXPECT_EQ(c.saved, fs::exists("CONFIG.CFG")) << c.what;
        EXPECT_EQ(0, ConfigChangedMark) << c.what;
        EXPECT_EQ(1, home->LayoutState()) << c.what;
    }
}

// The pane's picture at every zoom is checked in ImageAnnotationTest.
TEST_F(HomeScreenTest, TheStatusLineShowsTheOutcomeAndTheFrameNumber) {
    InspBuf buffer;
    buffer.inspection.InspectionOutcome = kInspPass;
    buffer.inspection.InspFrameNumber = 7;

    home->UpdateOverlaysFromResults(buffer);
    EXPECT_EQ(u"PASS   Frame 7", home->StatusText());
}

TEST_F(HomeScreenTest, TheOverlayControlFindsItemsByKindAndByName) {
    OverlayItem region;
    region.overlayKind = kOverlayAreaRegion;
    region.SetToolName(u"Area1");
    OverlayItem mask = region;
    mask.maskIndex = 0;
    OverlayItem pattern;
    pattern.overlayKind = kOverlaySortRegion + 3;
    pattern.SetToolName(u"Sort");
    for (const OverlayItem& item : {mask, region, pattern})
        home->Overlay().AddItem(item);

    OverlayItem found;
    ASSERT_TRUE(home->Overlay().FindItemByName(u"Area1", kOverlayOwnRegion, found));
    EXPECT_EQ(kOverlayOwnRegion, found.maskIndex) << "the region, not its mask";
    ASSERT_TRUE(home->Overlay().FindItem(kOverlaySortRegion + 3, kOverlayOwnRegion, found));
    EXPECT_EQ(u"Sort", std::u16string(found.toolName));
    EXPECT_FALSE(home->Overlay().FindItemByName(u"Area2", kOverlayOwnRegion, found));
    EXPECT_FALSE(home->Overlay().GetSelectedItem(found));
    home->Overlay().SelectItem(2);
    ASSERT_TRUE(home->Overlay().GetSelectedItem(found));
    EXPECT_EQ(kOverlaySortRegion + 3, found.overlayKind);
    home->Overlay().SelectItem(3);
    EXPECT_FALSE(home->Overlay().GetSelectedItem(found));
}

} // namespace
