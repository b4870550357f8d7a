// A Sort tool's ROI Type on the real home screen: a user taps one stored
// pattern's region on the picture, opens ROI Type from the status bar's
// parameter menu, sees that pattern's own
// shape checked, chooses another and is left editing the region on the
// picture with the FOV button up in the bottom-right corner.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/OverlayGeometry.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegMenu.h"
#include "platform/peg/PegMenuButton.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/PullUpComboBox.h"
#include "support/SortHomeInFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t kFovButtonId = 24;
constexpr int32_t kRegionEditState = 4;
constexpr int32_t kShapeEditStatusMode = 5;

struct SortRoiTypeTest : SortHomeInFolder {
    SortRoiTypeTest() : SortHomeInFolder("quelo-sortroi-") {}

    // A stored pattern in the location whose region has the shape kind.
    void storePattern(Insp::SortTool& sort, int32_t location, int32_t shapeKind) {
        Insp::SortPattern pattern(sort.heap);
        ASSERT_TRUE(pattern.assign(*sort.getPattern(1)));
        OverlayItem region;
        region.shapeKind = shapeKind;
        region.x1 = 60;
        region.y1 = 50;
        region.x2 = 140;
        region.y2 = 130;
        region.ToShape(pattern.region.primary, 0.0f, 0.0f);
        ASSERT_EQ(0, sort.setPattern(location, pattern));
    }
    // The location's region shown alone, 40 screen pixels square about the
    // picture's point (200, 150), the Sort tool's own region hidden.
    void showAlone(int32_t location) {
        DeviceOverlayCtrl& overlay = home->Overlay();
        overlay.BuildItems(nullptr);
        ASSERT_TRUE(overlay.SetItemEnabledByKind(kOverlaySortRegion, false));
        const int32_t kind = kOverlaySortRegion + location;
        OverlayItem region;
        ASSERT_TRUE(overlay.FindItem(kind, kOverlayOwnRegion, region));
        const VC::FloatPoint a = ScreenToImageF(180.0f, 130.0f);
        const VC::FloatPoint b = ScreenToImageF(220.0f, 170.0f);
        region.x1 = a.x;
        region.y1 = a.y;
        region.x2 = b.x;
        region.y2 = b.y;
        region.shown = 1;
        ASSERT_TRUE(overlay.UpdateItem(kind, region));
    }
    void click(const PegThing& thing) {
        const PegRect& r = thing.Rect();
        kit.clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::string selectedOption() {
        PullUpComboBox& list = *home->ScreensForTest().comboBox;
        const PegThing* chosen = list.GetSelected();
        if (list.Parent() == nullptr || chosen == nullptr)
            return "no list";
        return narrow(static_cast<const PegPrompt*>(chosen)->DataGet());
    }
    int32_t optionIndex(const char* text) {
        PullUpComboBox& list = *home->ScreensForTest().comboBox;
        for (int32_t i = 0; i < list.Count(); ++i)
            if (narrow(static_cast<const PegPrompt*>(list.Item(i))->DataGet()) == text)
                return i;
        return -1;
    }
};

TEST_F(SortRoiTypeTest, TheEditedPatternsShapeIsOfferedAndAChoiceLeavesTheFovButtonUp) {
    Insp::SortTool& sort = addRunningSort();
    // Location 1 differs from every other, so that a shape read from
    // another location than the one tapped shows.
    storePattern(sort, 1, kOverlayCircle);
    storePattern(sort, 2, kOverlayEllipse);
    storePattern(sort, 5, kOverlayCircle);
    storePattern(sort, 7, kOverlayRectangle);
    struct Case {
        int32_t location;
        const char* offered; // checked in the list
        const char* chosen;
        int32_t chosenKind;
    } cases[] = {
        {2, "Ellipse", "Circle", kOverlayCircle},
        {5, "Circle", "Rectangle", kOverlayRectangle},
        {7, "Rectangle", "Ellipse", kOverlayEllipse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        showAlone(c.location);
        kit.clickAt(200, 150);
        OverlayItem tapped;
        ASSERT_TRUE(home->Overlay().GetSelectedItem(tapped));
        ASSERT_EQ(kOverlaySortRegion + c.location, tapped.overlayKind);
        ASSERT_EQ(narrow(sort.name), narrow(GetSelectedToolRef().name));

        // ROI Type from the region's parameter menu, under the status bar's
        // tool button.
        MultiStatusBar& bar = *home->ScreensForTest().statusBar;
        click(*bar.ToolButton());
        ASSERT_NE(nullptr, bar.OpenMenu()) << "the tool button opens no menu";
        PegThing* roiType = nullptr;
        for (PegThing* entry = bar.OpenMenu()->First(); entry != nullptr; entry = entry->Next())
            if (narrow(static_cast<PegMenuButton*>(entry)->DataGet()) == "ROI Type")
                roiType = entry;
        ASSERT_NE(nullptr, roiType);
        click(*roiType);
        EXPECT_EQ(c.offered, selectedOption());

        PullUpComboBox& list = *home->ScreensForTest().comboBox;
        const int32_t choice = optionIndex(c.chosen);
        ASSERT_GE(choice, 0);
        list.Choose(choice);
        kit.pump();

        // The list gives way to the region on the picture and the FOV button.
        EXPECT_EQ(nullptr, list.Parent());
        EXPECT_EQ(kRegionEditState, home->LayoutState());
        EXPECT_TRUE(home->ShapeEditing());
        EXPECT_EQ(kShapeEditStatusMode, home->ScreensForTest().statusBar->Mode());
        OverlayItem reshaped;
        ASSERT_TRUE(home->Overlay().GetSelectedItem(reshaped));
        EXPECT_EQ(c.chosenKind, reshaped.shapeKind);
        auto* fov = static_cast<DualTextButton*>(home->Control(kFovButtonId));
        ASSERT_NE(nullptr, fov);
        EXPECT_EQ(home, fov->Parent());
        EXPECT_TRUE(fov->IsVisible());
        EXPECT_TRUE(fov->Rect() == GetBottomRightButtonRect());
        EXPECT_EQ("Teach Pattern", narrow(fov->TextBox()->LeftText()->DataGet()));
        const PegRect r = fov->Rect();
        const PegThing* hit = kit.pm->ThingAt(
            PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)});
        while (hit != nullptr && hit != fov)
            hit = hit->Parent();
        EXPECT_EQ(fov, hit) << "nothing lies over the button";

        home->Overlay().EndEditAndNotify();
        home->ReturnHome();
        home->SetShapeEditing(false);
    }
}

} // namespace
