// Home-screen rules a user meets without seeing the code: which match of a
// Sort slot is drawn, which layout a menu page gives, the FOV button while
// the imager window is edited, and the pattern name a tap on a Sort region
// shows. Every expected value is worked out by hand from the rules.

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/OverlayGeometry.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/MultiStatusBar.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "support/SortHomeInFolder.h"
#include "vision/base/WideString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kTeachButtonId = 24;
// The Imager page's FOV row runs Modify FOV.
constexpr int32_t kFovNode = 33;
constexpr int32_t kPercentMatchMode = 6;

// The windows of the two resolutions, by hand from the image sizes and the
// default window (28, 0)-(347, 239), doubled at full resolution.
const VC::IntBox kHalfFull(0, 0, 375, 239);
const VC::IntBox kHalfDefault(28, 0, 347, 239);
const VC::IntBox kFullFull(0, 0, 751, 479);
const VC::IntBox kFullDefault(56, 0, 695, 479);

std::string boxText(const VC::IntBox& b) {
    return std::to_string(b.p0.x) + "," + std::to_string(b.p0.y) + "-" + std::to_string(b.p1.x) +
           "," + std::to_string(b.p1.y);
}

struct HomeScreenRulesTest : SortHomeInFolder {
    HomeScreenRulesTest() : SortHomeInFolder("quelo-homerules-") {}

    // A running Sort inspection on the general-inspection line, as the
    // edition makes it, with the overlay's items built from it.
    Insp::SortTool& runningSort() {
        Insp::SortTool& sort = addRunningSort();
        GetInspectionList().GetRunning()->FOV = kHalfDefault;
        home->Overlay().BuildItems(nullptr);
        return sort;
    }
    OverlayItem itemOfKind(int32_t kind) {
        OverlayItem found;
        EXPECT_TRUE(home->Overlay().FindItem(kind, kOverlayOwnRegion, found)) << kind;
        return found;
    }
    DualTextButton& teachButton() {
        return *static_cast<DualTextButton*>(home->Control(kTeachButtonId));
    }
    // The FOV button's text, or "off" while it is not up.
    std::string fovButton() {
        DualTextButton& button = teachButton();
        if (button.Parent() == nullptr)
            return "off";
        return narrow(button.TextBox()->LeftText()->DataGet());
    }
    void click(PegThing& thing) { kit.clickAt(thing.Rect().left + 4, thing.Rect().top + 4); }
    // Opens the Imager page and clicks the FOV row, scrolled into view.
    void modifyFov() {
        home->ShowMenuPage(kImagerPage, 2);
        MenuCtrl& menu = *home->Menus().Menu();
        int32_t row = 0;
        while (row < menu.RowCount() && menu.RowNodeId(row) != kFovNode)
            ++row;
        ASSERT_LT(row, menu.RowCount());
        PegList& list = *menu.List();
        list.ScrollTo(0, 0);
        list.ScrollTo(0, menu.RowButton(row)->Rect().top - list.ClientRect().top);
        click(*menu.RowButton(row));
    }
    VC::IntBox shownWindow() {
        VC::IntBox w;
        home->Overlay().GetImagerWindow(w);
        return w;
    }
    VC::IntBox storedWindow() {
        VC::IntBox w;
        InspGetImagerWindow(w, nullptr, true);
        return w;
    }
};

// A slot's results: accepted and near match scores, each match placed
// apart from the others so that the drawn region tells which one won.
struct SlotResults {
    std::vector<int32_t> accepted;
    std::vector<int32_t> near;
};

void fillResults(Insp::SortTool& sort, int32_t slot, const SlotResults& r) {
    if (sort.resultSets[slot] == nullptr)
        sort.resultSets[slot] = new (sort.heap) Insp::SortResultSet(sort.heap);
    Insp::SortResultSet& set = *sort.resultSets[slot];
    set.matches.count = 0;
    set.nearMatches.count = 0;
    VC::FeatureFindMatch m;
    m.position = VC::FloatPoint(90, 110);
    for (int32_t quality : r.accepted) {
        m.quality = quality;
        m.position.x += 12;
        set.matches.append(m);
    }
    m.position = VC::FloatPoint(90, 150);
    for (int32_t quality : r.near) {
        m.quality = quality;
        m.position.x += 12;
        set.nearMatches.append(m);
    }
}

TEST_F(HomeScreenRulesTest, ASortSlotsBestMatchGivesWayOnlyToAStrictlyBetterNearMatch) {
    struct Case {
        const char* what;
        int32_t sliderMode;
        SlotResults first;  // slot 1, the one looked at
        SlotResults second; // slot 2
        int32_t index;      // -1: slot 1 not shown
        bool nearMatch;
    } cases[] = {
        {"equal accepted scores keep the first", 0, {{60, 70, 70}, {}}, {}, 1, false},
        {"outside Percent Match near matches stand back", 0, {{60}, {90}}, {}, 0, false},
        {"an equal near match keeps the accepted one", kPercentMatchMode, {{60}, {60}}, {}, 0,
         false},
        {"a strictly better near match wins, the first of equals", kPercentMatchMode,
         {{60}, {59, 61, 61}}, {}, 1, true},
        {"no accepted match anywhere: the first best near match", 0, {{}, {40, 55, 55}}, {}, 1,
         true},
        {"an accepted match in another slot keeps near matches out", 0, {{}, {50}}, {{70}, {}},
         -1, false},
    };
    Insp::SortTool& sort = runningSort();
    ASSERT_NE(nullptr, sort.getPattern(1));
    SelectedToolRef::Set(GetSelectedToolRef(), sort.name, -1, nullptr);
    InspBuf buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, GetInspectionList().CopyInspection(buffer.inspection, nullptr));
        auto& copy = *static_cast<Insp::SortTool*>(buffer.inspection.findToolByName(sort.name));
        fillResults(copy, 1, c.first);
        fillResults(copy, 2, c.second);
        home->ScreensForTest().sliderWindow->SetMode(c.sliderMode);

        home->UpdateOverlaysFromResults(buffer);

        const OverlayItem shown = itemOfKind(kOverlayFirstSortPattern);
        if (c.index < 0) {
            EXPECT_EQ(0, shown.shown);
            continue;
        }
        ASSERT_EQ(1, shown.shown);
        VC::MaskedGenericShape region;
        ASSERT_EQ(Insp::kToolOk, copy.getMatchROI(1, c.index, c.nearMatch, region));
        OverlayItem expected;
        expected.FromMaskedShape(region, float(kHalfDefault.p0.x), float(kHalfDefault.p0.y));
        EXPECT_FLOAT_EQ(expected.x1, shown.x1);
        EXPECT_FLOAT_EQ(expected.y1, shown.y1);
    }
    home->ScreensForTest().sliderWindow->SetMode(0);
}

TEST_F(HomeScreenRulesTest, InspectionAndToolPagesGiveLayoutStateSixEveryOtherPageSeven) {
    // The pages of the inspection and tool group, from the layout table.
    const std::set<int32_t> inspectionGroup = {4, 7, 8, 9, 10, 11, 12, 13, 16, 17, 32};
    int32_t pages = 0;
    for (int32_t page = 1; page <= 40; ++page) {
        if (FindMenuPage(page) == nullptr)
            continue;
        SCOPED_TRACE(page);
        ++pages;
        home->ShowMenuPage(page, 2);
        EXPECT_EQ(inspectionGroup.count(page) != 0 ? 6 : 7, home->LayoutState());
        home->ReturnHome();
    }
    EXPECT_GT(pages, 20) << "the table's pages were visited";
}

TEST_F(HomeScreenRulesTest, TheFovButtonSetsMaxOrDefaultWhileTheImagerWindowIsEdited) {
    struct Step {
        std::string button; // after the step
        VC::IntBox window;
    };
    struct Case {
        const char* what;
        uint32_t line;
        Edition edition;
        VC::IntBox start;
        std::vector<Step> steps; // Modify FOV, then a click of the button per step
    } cases[] = {
        {"general inspection, a smaller window", kOtherProductLine, Edition::Tolv, kHalfDefault,
         {{"Set Max", kHalfDefault}, {"Set Default", kHalfFull}, {"Set Max", kHalfDefault},
          {"Set Default", kHalfFull}}},
        {"general inspection, the whole image", kOtherProductLine, Edition::Tolv, kHalfFull,
         {{"Set Default", kHalfFull}, {"Set Max", kHalfDefault}, {"Set Default", kHalfFull}}},
        {"barcode reading, a smaller window", kBarcodeProductLine, Edition::Marq, kFullDefault,
         {{"Set Max", kFullDefault}, {"off", kFullFull}}},
        {"barcode reading, the whole image", kBarcodeProductLine, Edition::Marq, kFullFull,
         {{"off", kFullFull}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyInspectionList(c.line, c.edition);
        ASSERT_NE(nullptr, storeInspection(u"Window", 1));
        // Each line's own resolution: half on the general-inspection line.
        GetInspectionList().GetRunning()->Resolution =
            c.edition == Edition::Tolv ? kHalfResolution : kFullResolution;
        ASSERT_EQ(0, InspSetImagerWindow(c.start, 0, nullptr, 0));
        home->Overlay().LoadImagerWindow();

        modifyFov();
        ASSERT_EQ(1, home->Overlay().editMode);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            if (i > 0)
                click(teachButton());
            EXPECT_EQ(c.steps[i].button, fovButton());
            EXPECT_EQ(boxText(c.steps[i].window), boxText(shownWindow()));
            EXPECT_EQ(boxText(c.steps[i].window), boxText(storedWindow()));
        }
        // Leaving the window's set-up takes the button away.
        home->GoBack();
        EXPECT_EQ(0, home->Overlay().editMode);
        EXPECT_EQ("off", fovButton());
        home->ReturnHome();
    }
}

TEST_F(HomeScreenRulesTest, OnTheBarcodeLineAWindowDraggedSmallerOffersSetMax) {
    emptyInspectionList(kBarcodeProductLine, Edition::Marq);
    ASSERT_NE(nullptr, storeInspection(u"Window", 1));
    GetInspectionList().GetRunning()->Resolution = kFullResolution;
    ASSERT_EQ(0, InspSetImagerWindow(kFullFull, 0, nullptr, 0));
    home->Overlay().LoadImagerWindow();
    modifyFov();
    ASSERT_EQ("off", fovButton()) << "the whole image needs no Set Max";

    // The window's lower-right corner dragged in, in steps.
    const PackedPoint corner = ImageToScreen(kFullFull.p1.x, kFullFull.p1.y);
    const int32_t x = PackedX(corner);
    const int32_t y = PackedY(corner);
    kit.pressAt(x, y);
    for (int32_t i = 1; i <= 5; ++i)
        kit.moveTo(x - 10 * i, y - 8 * i);
    kit.releaseAt(x - 50, y - 40);
    const VC::IntBox dragged = storedWindow();
    ASSERT_LT(dragged.p1.x, kFullFull.p1.x);
    EXPECT_EQ("Set Max", fovButton());

    click(teachButton());
    EXPECT_EQ("off", fovButton());
    EXPECT_EQ(boxText(kFullFull), boxText(storedWindow()));
    home->GoBack();
}

TEST_F(HomeScreenRulesTest, TappingASortPatternRegionShowsThatPatternsName) {
    Insp::SortTool& sort = runningSort();
    Insp::SortPattern named(sort.heap);
    ASSERT_TRUE(named.assign(*sort.getPattern(1)));
    for (const auto& [slot, name] : {std::pair{1, u"Cap"}, std::pair{2, u"Lid"}}) {
        ASSERT_EQ(0, named.setName(name));
        ASSERT_EQ(0, sort.setPattern(slot, named));
    }
    // A picture point in the middle, and an image box around it.
    const VC::FloatPoint p = ScreenToImageF(200.0f, 150.0f);
    struct Case {
        int32_t kind;
        const char* name;
    } cases[] = {{kOverlayFirstSortPattern, "Cap"}, {kOverlayFirstSortPattern + 1, "Lid"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->Overlay().BuildItems(nullptr);
        OverlayItem region = itemOfKind(c.kind);
        region.x1 = p.x - 20;
        region.y1 = p.y - 20;
        region.x2 = p.x + 20;
        region.y2 = p.y + 20;
        region.shapeKind = kOverlayRectangle;
        region.shown = 1;
        ASSERT_TRUE(home->Overlay().UpdateItem(c.kind, region));
        GetSelectedToolRef() = SelectedToolRef();
        home->ScreensForTest().statusBar->MessageLine()->DataSet(u"");

        kit.clickAt(200, 150);

        EXPECT_EQ(c.name, narrow(home->ScreensForTest().statusBar->MessageLine()->DataGet()));
        EXPECT_EQ(narrow(sort.name), narrow(GetSelectedToolRef().name));
        EXPECT_EQ(home, home->ScreensForTest().statusBar->Parent());
        home->Overlay().EndEditAndNotify();
    }
}

} // namespace
