/*
 * Runs the system screens through one shared check that builds them, lays them out again and
 * destroys them, against the rectangles given for each stage. Screens that differ from the usual
 * kinds of entry get their rectangles or re-layout call changed before the list is passed on. A
 * second test pins the page the statistics screen starts on.
 */
#include "gui/system/BackupAndRestoreSysConfigScrn.h"
#include "gui/system/CDebugLogVw.h"
#include "gui/system/CDeviceInforWnd.h"
#include "gui/system/CFWUpdateWnd.h"
#include "gui/system/DeviceLockWnd.h"
#include "gui/system/InspLogNavCtrl.h"
#include "gui/system/InspectionTimeSummaryScrn.h"
#include "gui/system/LogViewerWnd.h"
#include "gui/system/OutputSignalScrn.h"
#include "gui/system/QueloStatPage.h"
#include "gui/system/SensorModeScrn.h"
#include "gui/system/SystemLogWnd.h"
#include "gui/system/TouchScrnCal.h"
#include "gui/system/TriggerModesScrn.h"
#include "support/FakeMenuHost.h"
#include "support/StartUpScreens.h"

#include <gtest/gtest.h>

namespace {

// No home screen stands above these tests: a quiet host answers what
// the screens under test open.
FakeMenuHost gHomeStandIn;

TEST(SystemScreens, AreBuiltReLaidAndDestroyedAsTheHomeScreenDoes) {
    // The strip of logged frames: 5 in from the sides, 142 below its top,
    // which is an eighth of the screen plus 5 down.
    StartUpScreen viewer = FullScreenOnHomeRect<LogViewerWnd>("LogViewerWnd");
    // Top 42 is 37 + 5, and 42 + 142 gives 184; after the re-layout the eighth is 60, hence 65 and
    // 207.
    viewer.atStart = PegRect(5, 42, 394, 184);
    viewer.afterRelayout = PegRect(5, 65, 634, 207);
    StartUpScreen navigation = FullScreen<InspLogNavCtrl>("InspLogNavCtrl");
    // Both rectangles are left empty, so no position is stated for this screen.
    navigation.atStart = navigation.afterRelayout = std::nullopt;
    StartUpScreen statistics = PlacedWhenShown<QueloStatPage>("QueloStatPage");
    // This page is laid out again through its own Relayout(), so the rectangle goes unused; the
    // cast holds because this entry builds a QueloStatPage.
    statistics.relayout = [](PegThing& page, const PegRect&) {
        static_cast<QueloStatPage&>(page).Relayout();
    };

    ExpectBuiltRelaidAndDestroyed({
        viewer,
        FullScreen<SystemLogWnd>("SystemLogWnd"),
        FullScreen<CDeviceInforWnd>("CDeviceInforWnd"),
        statistics,
        FullScreen<InspectionTimeSummaryScrn>("InspectionTimeSummaryScrn"),
        PlacedWhenShown<CFWUpdateWnd>("CFWUpdateWnd"),
        PlacedWhenShown<CDebugLogVw>("CDebugLogVw"),
        FullScreen<TriggerModesScrn>("TriggerModesScrn"),
        PlacedWhenShown<TouchScrnCal>("TouchScrnCal"),
        FullScreenOnHomeRect<BackupAndRestoreSysConfigScrn>("BackupAndRestoreSysConfigScrn"),
        FullScreenOnHomeRect<DeviceLockWnd>("DeviceLockWnd"),
        navigation,
        FullScreen<OutputSignalScrn>("OutputSignalScrn"),
        FullScreen<SensorModeScrn>("SensorModeScrn"),
    });
}

TEST(SystemScreens, StatisticsPageStartsOnTheInspectionResultPage) {
    ToolkitHarness toolkit;
    QueloStatPage page;
    EXPECT_EQ(page.pageKind, 1);
}

} // namespace
