// The tool previews and the focus view as a user meets them on the real
// home screen: the Area tool's intensity range highlighted in the picture
// while its slider is dragged, the histogram's split points as marks on the
// slider, a touch on the picture with the slider hidden picking a range,
// the Blemish preview, and the focus line. Expected values come from python
// reading the same bitmap files.

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeScreen.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "support/GreyOracle.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Full red and full green without blue in RGB565: 31 << 11 | 63 << 5. A grey converted by rgb565
// has equal red and blue parts, so no grey pixel can be mistaken for this colour.
constexpr COLORVAL kYellow = 0xFFE0;
constexpr int32_t kIntensityRangeNode = 10;
constexpr int32_t kAreaRangeNode = 11;
constexpr int32_t kBlemishSensitivityNode = 18;
constexpr int32_t kFocusNode = 32;
constexpr uint16_t kSidFocus = 718;
const char* const kPicture = "InspLog/bands.bmp";

// Grey to RGB565, as the view converts a pixel.
COLORVAL rgb565(int32_t g) {
    // Red and blue keep five bits and green six. Grey 100 gives 12, 25 and 12, which pack to
    // 0x632C. The comparison with the pane is exact, so the low bits must be cut, not rounded.
    return COLORVAL(((g >> 3) << 11) | ((g >> 2) << 5) | (g >> 3));
}

PegPoint at(int32_t x, int32_t y) {
    PegPoint p;
    p.x = static_cast<int16_t>(x);
    p.y = static_cast<int16_t>(y);
    return p;
}

// Takes each unit as one char, which suits the plain ASCII texts compared here; a unit above 0xFF
// would lose its high byte.
std::string narrowText(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

class ToolPreviewsTest : public ::testing::Test {
protected:
    // The shell and the picture are made once for the suite, while the inspection is built anew
    // for each test. A test that replaces the picture therefore has to write the bands again
    // before it ends.
    static void SetUpTestSuite() {
        shell = new ShellInFolder("toolpreviews", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
        fs::create_directory("InspLog");
        grey_oracle::writePicture("bands", kPicture);
    }
    static void TearDownTestSuite() { delete shell; }
    // Builds a running inspection with an Area tool over the whole picture. The tools have to be
    // in place before BuildItems makes the overlay from them, and one inspection is run at the end
    // so that a picture is shown when the test starts.
    void SetUp() override {
        ASSERT_NE(GetHomeScreen(), nullptr);
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        Inspection* inspection = storeInspection(u"Parts", 1);
        ASSERT_NE(inspection, nullptr);
        // The full-resolution frame: the picture's own pixels are shown.
        ASSERT_EQ(kInspAccessOk, InspSetResolution(kFullResolution, false, 1, nullptr, 1));
        VC::IntBox full;
        MakeFullFrameBox(full, kFullResolution);
        ASSERT_EQ(kInspAccessOk, InspSetImagerWindow(full, 1, nullptr, 1));
        area = static_cast<Insp::AreaTool*>(appendTool(*inspection, Insp::kAreaTool, u"Area 1"));
        ASSERT_NE(area, nullptr);
        ASSERT_NE(appendTool(*inspection, Insp::kTestTool, kTheTestToolName), nullptr);
        // Every pixel of the picture lies in the region.
        area->myParamROI.primary =
            VC::GenericShape(VC::Rectangle(VC::FloatPoint(0, 0), VC::FloatPoint(752, 480), 0.0f));
        // The starting range for the tests that drag a handle: they find the low handle at 100 and
        // the high one at 150.
        ASSERT_EQ(0, AreaToolSetIntensityRange(100, 150, u"Area 1", 0, nullptr, 1));
        // No blob is as large as this: the tool paints no blob of its own.
        ASSERT_EQ(0, area->setBlobAreaRange(400000, 400000));
        home().Overlay().BuildItems(inspection);
        home().ReturnHome();
        GetMainFrame()->RunNextInspection();
        // Cleared last, after the setup's own changes, so that a mark seen later comes from the
        // test.
        ConfigChangedMark = 0;
    }
    // The screen goes home while the inspection still exists, and the list is cleared after that.
    // Edition, selected tool and change mark are shared by the whole process and would otherwise
    // leak into the next test.
    void TearDown() override {
        home().ReturnHome();
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
        GetSelectedToolRef() = SelectedToolRef();
        ConfigChangedMark = 0;
    }

    static HomeScreen& home() { return *GetHomeScreen(); }
    static SliderWnd& slider() { return home().SliderPanel(); }
    static MenuCtrl& menu() { return *home().Menus().Menu(); }

    // Dispatches the pointer message directly and then empties the queue by hand, because no
    // message loop runs in the test. The queue is looked at again after each dispatch, so messages
    // posted by a handler are delivered too before this returns.
    static void pointer(uint16_t type, PegPoint p) {
        PegMessage m(type);
        m.payload.point = p;
        PegThing::Presentation()->Dispatch(m);
        // What the press and release sent on, as the toolkit's loop hands it.
        PegMessage queued;
        while (!PegThing::MessageQueue()->IsEmpty() && PegThing::MessageQueue()->Pop(queued))
            PegThing::Presentation()->Dispatch(queued);
    }
    static void clickAt(PegPoint p) {
        pointer(kMsgLeftDown, p);
        pointer(kMsgLeftUp, p);
    }
    // Clicks the middle of a thing that must be visible. A failed assertion here leaves this
    // helper but not the calling test, which goes on with the failure recorded.
    static void click(PegThing* thing) {
        ASSERT_NE(thing, nullptr);
        ASSERT_TRUE(thing->IsVisible());
        const PegRect r = thing->Rect();
        clickAt(at((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // Drags the coarse slider's handle of the value to the value's place.
    static void dragHandle(int32_t from, int32_t to) {
        // The value to start from must be the one the handle stands at, or the press lands beside
        // it. The height stays that of the handle's middle, so the drag is purely horizontal.
        // Callers read the stored range back instead of relying on the exact target.
        AdvSliderCtrl& coarse = *slider().ZoomSlider()->Coarse();
        const PegRect handle = coarse.HandleBox(from);
        const PegPoint start =
            at((handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2);
        pointer(kMsgLeftDown, start);
        pointer(kMsgPointerMove, at(coarse.ValueToPosition(to), start.y));
        pointer(kMsgLeftUp, at(coarse.ValueToPosition(to), start.y));
    }
    // A row of a menu page, clicked as a user clicks it.
    static void openNode(int32_t page, const char16_t* tool, int32_t node) {
        // From the home state the menu is opened first. The tool is selected before the page is
        // shown, so that the page opens for that tool; a null tool leaves the selection as it is.
        if (home().IsHomeState())
            click(home().Menus().MenuButton());
        if (tool != nullptr)
            SelectedToolRef::Set(GetSelectedToolRef(), tool, -1, nullptr);
        home().Menus().ShowMenuPage(page, kPageDeeper);
        for (int32_t row = 0; row < menu().RowCount(); ++row) {
            if (menu().RowNodeId(row) != node)
                continue;
            PegList& list = *menu().List();
            // Scrolling to the top first makes the row's place count from the unscrolled list.
            // With the client area at 40 and the row at 200, the list then scrolls by 160 and the
            // row sits at the top edge, where it can be clicked.
            list.ScrollTo(0, 0);
            list.ScrollTo(0, menu().RowButton(row)->Rect().top - list.ClientRect().top);
            click(menu().RowButton(row));
            return;
        }
        ADD_FAILURE() << "page " << page << " has no row of node " << node;
    }
    // The shown level is the full-resolution frame at zoom 2: a pane pixel
    // is the frame pixel 216 to the right and 120 down, the centre kept.
    static void zoomToTheFrame() {
        // Setting zoom 1 first gives the button a known start, so a single click leads to 2
        // whatever zoom an earlier test left.
        home().Image().SetZoom(1);
        click(home().Control(kZoomInButtonId));
        ASSERT_EQ(home().Image().GetZoom(), 2);
    }
    // The offsets are the equal margins around a pane of 320 by 240 centred in the frame: (752 -
    // 320) / 2 = 216 and (480 - 240) / 2 = 120. They hold at zoom 2 with the centre unmoved, so
    // zoomToTheFrame has to come first.
    static PegPoint frameOfPane(int32_t px, int32_t py) { return at(px + 216, py + 120); }
    static COLORVAL paneAt(int32_t px, int32_t py) {
        return home().Image().PanePixels()[py * kImagePaneWidth + px];
    }
    // A sparse grid keeps the number of oracle lookups small. In a pane of 320 by 240 it takes 15
    // rows of 107 points, 1605 in all.
    static std::vector<std::pair<int32_t, int32_t>> paneProbes() {
        std::vector<std::pair<int32_t, int32_t>> probes;
        for (int32_t y = 1; y < kImagePaneHeight; y += 17)
            for (int32_t x = 0; x < kImagePaneWidth; x += 3)
                probes.push_back({x, y});
        return probes;
    }
    // Keeps the order of the pane points, so that the grey at index i belongs to the probe at
    // index i.
    static std::vector<std::pair<int32_t, int32_t>>
    framePoints(const std::vector<std::pair<int32_t, int32_t>>& pane) {
        std::vector<std::pair<int32_t, int32_t>> frame;
        for (const auto& p : pane) {
            const PegPoint f = frameOfPane(p.first, p.second);
            frame.push_back({f.x, f.y});
        }
        return frame;
    }
    // Pixels in the colours of a passed or failed tool's marks.
    static int32_t blobPixelsInPane() {
        int32_t n = 0;
        for (int32_t i = 0; i < kImagePaneWidth * kImagePaneHeight; ++i) {
            const COLORVAL c = home().Image().PanePixels()[i];
            n += c == MarkColor16(1) || c == MarkColor16(2) ? 1 : 0;
        }
        return n;
    }
    static int32_t yellowInPane() {
        int32_t n = 0;
        for (int32_t i = 0; i < kImagePaneWidth * kImagePaneHeight; ++i)
            n += home().Image().PanePixels()[i] == kYellow ? 1 : 0;
        return n;
    }

    Insp::AreaTool* area = nullptr;
    static ShellInFolder* shell;
};

ShellInFolder* ToolPreviewsTest::shell = nullptr;

// Each drag starts from the range the previous one left, so the order of the cases matters: low
// from 100 towards 118, high from 150 towards 208, then low again down towards 39. Every probed
// pixel must be yellow inside the stored range and plain grey outside it.
TEST_F(ToolPreviewsTest, TheIntensityRangeLightsUpYellowWhereTheGreyLiesInTheDraggedRange) {
    struct Case {
        const char* what;
        bool lowHandle;
        int32_t to;
    };
    const Case cases[] = {
        {"low handle into the middle band's texture", true, 118},
        {"high handle into the bright band's texture", false, 208},
        {"low handle down into the dark band's texture", true, 39},
    };
    openNode(kToolPage, u"Area 1", kIntensityRangeNode);
    ASSERT_TRUE(slider().IsVisible());
    ASSERT_EQ(slider().Mode(), kSliderIntensityRange);
    zoomToTheFrame();
    const auto probes = paneProbes();
    // Read once for all cases, since dragging changes the range and not the picture.
    const std::vector<int32_t> greys = grey_oracle::greysAt(kPicture, framePoints(probes));
    ASSERT_EQ(greys.size(), probes.size());
    for (const Case& c : cases) {
        int32_t low = 0, high = 0;
        ASSERT_EQ(0, AreaToolGetIntensityRange(low, high, u"Area 1", nullptr));
        dragHandle(c.lowHandle ? low : high, c.to);
        int32_t newLow = 0, newHigh = 0;
        ASSERT_EQ(0, AreaToolGetIntensityRange(newLow, newHigh, u"Area 1", nullptr));
        // Without this check a press that missed the handle could go unnoticed: the pixels would
        // still agree with the unchanged range.
        ASSERT_TRUE(c.lowHandle ? newLow != low : newHigh != high) << c.what << ": the drag stored";
        int32_t inside = 0, outside = 0;
        for (size_t i = 0; i < probes.size(); ++i) {
            // Both ends belong to the range, so a grey equal to either of them is highlighted.
            const bool inRange = newLow <= greys[i] && greys[i] <= newHigh;
            (inRange ? inside : outside) += 1;
            ASSERT_EQ(paneAt(probes[i].first, probes[i].second),
                      inRange ? kYellow : rgb565(greys[i]))
                << c.what << ": pane (" << probes[i].first << ", " << probes[i].second << ") grey "
                << greys[i] << " range " << newLow << " to " << newHigh;
        }
        // Enough probes on each side show that the case tested both colours and not a picture
        // wholly in or out of the range.
        EXPECT_GT(inside, 100) << c.what;
        EXPECT_GT(outside, 100) << c.what;
    }
    // Back: the preview goes with the slider.
    click(home().Menus().BackButton());
    GetMainFrame()->RunNextInspection();
    EXPECT_EQ(yellowInPane(), 0);
}

TEST_F(ToolPreviewsTest, TheIntensitySliderCarriesTheSplitPointsOfTheGreysInTheRegion) {
    openNode(kToolPage, u"Area 1", kIntensityRangeNode);
    dragHandle(100, 110);
    // The corners are inclusive: 0 to 751 and 0 to 479 cover the same 752 by 480 pixels as the
    // tool's region in SetUp.
    const std::vector<int32_t> expected = grey_oracle::splitPoints(kPicture, 0, 0, 751, 479);
    ASSERT_GE(expected.size(), 3u);
    ZoomSliderCtrl& zoom = *slider().ZoomSlider();
    // The coarse and the zoomed slider must carry the same marks, in the same order and number.
    for (AdvSliderCtrl* s : {zoom.Coarse(), zoom.Zoomed()}) {
        std::vector<int32_t> marks;
        for (int32_t i = 0; i < s->marks.count; ++i)
            marks.push_back(s->marks[i]);
        EXPECT_EQ(marks, expected);
    }
}

// The expected range is the pair of neighbouring split points around the mean grey at the touched
// place. Each turn hides the slider, and the touch must bring it back, which the next turn needs
// to click the hide button again.
TEST_F(ToolPreviewsTest, ATouchWithTheSliderHiddenPicksTheSegmentOfTheGreyUnderIt) {
    struct Case {
        const char* what;
        int32_t px, py;
    };
    const Case cases[] = {
        {"dark band", 40, 100},
        {"middle band", 160, 60},
        {"bright band", 290, 200},
    };
    const std::vector<int32_t> splits = grey_oracle::splitPoints(kPicture, 0, 0, 751, 479);
    openNode(kToolPage, u"Area 1", kIntensityRangeNode);
    zoomToTheFrame();
    for (const Case& c : cases) {
        PegThing* hide = home().Control(kSliderHideButtonId);
        click(hide);
        ASSERT_FALSE(slider().IsVisible()) << c.what;
        ASSERT_TRUE(home().SliderHidden()) << c.what;
        const PegPoint f = frameOfPane(c.px, c.py);
        const std::vector<int32_t> mean = grey_oracle::blockMeansAt(kPicture, {{f.x, f.y}});
        ASSERT_EQ(mean.size(), 1u);
        const int32_t m = mean[0];
        int32_t e = -1, g = -1;
        // A segment excludes its lower split and includes its upper one. With splits 0, 90 and
        // 170, a mean of 90 would pick 0 to 90 and a mean of 91 would pick 90 to 170. Mean 0 lies
        // above no split, so it is given to the segment that starts at 0.
        for (size_t i = 0; i + 1 < splits.size(); ++i)
            if ((splits[i] < m && m <= splits[i + 1]) || (m == 0 && splits[i] == 0)) {
                e = splits[i];
                g = splits[i + 1];
                break;
            }
        ASSERT_GE(e, 0) << c.what << ": mean " << m;
        const PegRect icon = home().ImageIcon().Rect();
        // Pane coordinates become screen coordinates by adding the icon's corner; the frame point
        // above is for the oracle alone.
        clickAt(at(icon.left + c.px, icon.top + c.py));
        EXPECT_TRUE(slider().IsVisible()) << c.what;
        EXPECT_FALSE(home().SliderHidden()) << c.what;
        int32_t low = 0, high = 0;
        ASSERT_EQ(0, AreaToolGetIntensityRange(low, high, u"Area 1", nullptr));
        EXPECT_EQ(low, e) << c.what << ": mean " << m;
        EXPECT_EQ(high, g) << c.what << ": mean " << m;
        EXPECT_EQ(ConfigChangedMark, 1) << c.what;
        // The picked range is what the picture shows.
        EXPECT_EQ(paneAt(c.px, c.py), kYellow) << c.what;
    }
}

// Leaving the intensity slider while it is hidden must not carry the hidden state, or the picking
// by touch, over to the area slider opened next.
TEST_F(ToolPreviewsTest, ASliderHiddenOnceLeavesTheNextSliderToItsOwnValues) {
    ASSERT_EQ(0, area->setBlobAreaRange(10, 100000));
    openNode(kToolPage, u"Area 1", kIntensityRangeNode);
    click(home().Control(kSliderHideButtonId));
    ASSERT_TRUE(home().SliderHidden());
    click(home().Menus().BackButton());
    openNode(kToolPage, u"Area 1", kAreaRangeNode);
    ASSERT_TRUE(slider().IsVisible());
    EXPECT_FALSE(home().SliderHidden());
    EXPECT_FALSE(home().Control(kSliderHideButtonId)->IsVisible()) << "no pick of an area";
    int32_t low = 0, high = 0;
    ASSERT_EQ(0, AreaToolGetAreaRange(low, high, u"Area 1", nullptr));
    const PegRect icon = home().ImageIcon().Rect();
    // The same kind of touch that picks a grey range with the intensity slider; here both ends
    // read before it must come back unchanged.
    clickAt(at(icon.left + 160, icon.top + 120));
    int32_t afterLow = 0, afterHigh = 0;
    ASSERT_EQ(0, AreaToolGetAreaRange(afterLow, afterHigh, u"Area 1", nullptr));
    EXPECT_EQ(afterLow, low) << "a touch takes no grey level for an area";
    EXPECT_EQ(afterHigh, high);
}

TEST_F(ToolPreviewsTest, BlemishSensitivityPreviewsTheEdgesBeyondTheCountInYellow) {
    Inspection* inspection = GetInspectionList().GetRunning();
    ASSERT_NE(inspection, nullptr);
    // This tool is added after SetUp built the overlay, so BuildItems has to run again below to
    // take it in.
    auto* blemish =
        static_cast<Insp::BlemishTool*>(appendTool(*inspection, Insp::kBlemishTool, u"Blemish 1"));
    ASSERT_NE(blemish, nullptr);
    blemish->myParamROI.primary =
        VC::GenericShape(VC::Rectangle(VC::FloatPoint(250, 150), VC::FloatPoint(500, 330), 0.0f));
    home().Overlay().BuildItems(inspection);
    // The band edges are far longer than a blemish: found, not counted.
    ASSERT_EQ(0, BlemishToolSetEdgeLengthRange(1, 10, u"Blemish 1", 0, nullptr, 1));
    GetMainFrame()->RunNextInspection();
    openNode(kToolPage, u"Blemish 1", kBlemishSensitivityNode);
    ASSERT_TRUE(slider().IsVisible());
    zoomToTheFrame();
    click(slider().IncreaseButton());
    // Yellow lies on the two band edges inside the region, and nowhere else.
    int32_t onEdges = 0;
    for (int32_t py = 0; py < kImagePaneHeight; ++py)
        for (int32_t px = 0; px < kImagePaneWidth; ++px) {
            if (paneAt(px, py) != kYellow)
                continue;
            const PegPoint f = frameOfPane(px, py);
            // Two pixels of play on each side: columns 298 to 302 and 448 to 452 count as on an
            // edge. A yellow pixel elsewhere stops the test at once and names its place.
            const bool nearEdge = std::abs(f.x - 300) <= 2 || std::abs(f.x - 450) <= 2;
            ASSERT_TRUE(nearEdge && f.y >= 150 && f.y <= 330)
                << "yellow at frame (" << f.x << ", " << f.y << ")";
            ++onEdges;
        }
    // The region is 180 rows high, so asking for 170 pixels on each of the two edges leaves about
    // ten rows at the ends without yellow.
    EXPECT_GE(onEdges, 2 * 170) << "both edges down the region's height";
    click(home().Menus().BackButton());
    GetMainFrame()->RunNextInspection();
    EXPECT_EQ(yellowInPane(), 0);
}

// Checks three stages: marks present at home, no marks but a focus number for each picture while
// the focus view is open, and marks again after it closes.
TEST_F(ToolPreviewsTest, TheFocusLineShowsTheFocusNumberAndResultsAreMarkedOnlyOutsideIt) {
    struct Case {
        const char* picture;
    };
    const Case cases[] = {{"bands"}, {"checker"}, {"uniform"}, {"ramp"}};
    // The Area tool finds the middle band: a blob it marks.
    ASSERT_EQ(0, area->setBlobAreaRange(10, 100000));
    GetMainFrame()->RunNextInspection();
    ASSERT_GT(home().Overlay().MarkCount(), 0) << "a blob centre is marked at home";
    ASSERT_GT(blobPixelsInPane(), 1000) << "the blob is painted at home";
    openNode(kImagerPage, nullptr, kFocusNode);
    PegThing* line = home().Menus().FocusPanel();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsVisible());
    EXPECT_EQ(home().Overlay().MarkCount(), 0) << "no marks once the focus view shows";
    // No inspection has run since the menu was opened, so the marks must go by a repaint of the
    // picture already held.
    EXPECT_EQ(blobPixelsInPane(), 0) << "the picture shown again without its marks";
    VC::IntBox window;
    // The oracle computes over the imager window, so its corners are read from the inspection
    // instead of being written out here.
    ASSERT_EQ(kInspAccessOk, InspGetImagerWindow(window, nullptr, false));
    const std::string focusWord = narrowText(LookupSidText(kSidFocus)) + " : ";
    EXPECT_EQ(narrowText(home().FocusText()),
              focusWord + std::to_string(grey_oracle::focusNumber(
                              kPicture, window.p0.x, window.p0.y, window.p1.x, window.p1.y)))
        << "the number of the picture shown when the view opens";
    for (const Case& c : cases) {
        // The folder is emptied first, so the picture written next is the only one the inspection
        // can take from it.
        fs::remove_all("InspLog");
        fs::create_directory("InspLog");
        const std::string path = std::string("InspLog/") + c.picture + ".bmp";
        grey_oracle::writePicture(c.picture, path);
        const int32_t expected =
            grey_oracle::focusNumber(path, window.p0.x, window.p0.y, window.p1.x, window.p1.y);
        ASSERT_GE(expected, 0) << c.picture;
        GetMainFrame()->RunNextInspection();
        EXPECT_EQ(narrowText(home().FocusText()), focusWord + std::to_string(expected))
            << c.picture;
        EXPECT_EQ(home().Overlay().MarkCount(), 0) << c.picture;
        EXPECT_TRUE(line->IsVisible()) << c.picture;
    }
    // Puts the bands back for the tests that follow, since the suite writes them just once, and
    // gives the Area tool its blob again for the last checks.
    fs::remove_all("InspLog");
    fs::create_directory("InspLog");
    grey_oracle::writePicture("bands", kPicture);
    GetMainFrame()->RunNextInspection();
    click(home().Menus().BackButton());
    EXPECT_FALSE(line->IsVisible());
    GetMainFrame()->RunNextInspection();
    EXPECT_GT(home().Overlay().MarkCount(), 0) << "marks back after the focus view";
    EXPECT_GT(blobPixelsInPane(), 1000);
}

} // namespace
