// Rejected matches on the real home screen: a Match tool taught on one part
// and run on a second one that it finds only below its Percent Match. While
// the Percent Match slider is open the image view draws that rejected match
// in yellow; after the user leaves the slider the view shows it no more,
// also when it is drawn again without a new run (as the ROI Type list that
// the user opens next draws it).

#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "gui/home/ImageAnnotation.h"
#include "inspection/MatchTool.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuPageTable.h"
#include "support/PartShell.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kPercentMatchNode = 12;
constexpr int32_t kRoiTypeNode = 26;
constexpr COLORVAL kYellow = 0xFFE0;

// A bright block with a dark square in it on a grey ground; the second
// part's square is smaller, so that its edges match the taught ones only
// in part.
void drawPart(VC::GrayImage& image, int32_t squareSide) {
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const bool block = x >= 240 && x < 400 && y >= 160 && y < 320;
            const bool square =
                x >= 280 && x < 280 + squareSide && y >= 200 && y < 200 + squareSide;
            image.row(y)[x] = square ? 20 : block ? 230 : 90;
        }
}

struct ShowAllMatchesTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shell.Started());
        home = &shell.Home();
        VC::GrayImage part(752, 480);
        drawPart(part, 80);
        ASSERT_TRUE(shell.AddPart(u"a_taught.bmp", part));
        drawPart(part, 56);
        ASSERT_TRUE(shell.AddPart(u"b_found.bmp", part));
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        const Insp::Tool* tool = addMadeInspection(Insp::kMatchTool, u"Parts");
        ASSERT_NE(nullptr, tool);
        name = tool->name;
        home->Overlay().BuildItems(nullptr);
        SelectedToolRef::Set(GetSelectedToolRef(), name.c_str(), -1, nullptr);
    }
    void TearDown() override {
        GetInspectionList().Clear();
        GetSelectedToolRef() = SelectedToolRef();
        SetEdition(Edition::Marq);
    }

    // Yellow pixels of the picture the image view last drew.
    int32_t yellowPixels() {
        const bool full = InspGetResolution(nullptr) == kFullResolution;
        const int32_t count = full ? 752 * 480 : 376 * 240;
        const COLORVAL* pixels = home->Image().WorkPixels();
        int32_t yellow = 0;
        for (int32_t i = 0; i < count; ++i)
            yellow += pixels[i] == kYellow ? 1 : 0;
        return yellow;
    }
    const Insp::MatchTool& shownMatch() {
        InspBuf* shown = GetMainFrame()->GetActiveInspBuf();
        Insp::Tool* tool = shown->inspection.findToolByNameAndType(name.c_str(), Insp::kMatchTool);
        return *static_cast<const Insp::MatchTool*>(tool);
    }

    PartShell shell{"quelo-allmatches-"};
    std::u16string name;
    HomeScreen* home = nullptr;
};

TEST_F(ShowAllMatchesTest, TheRejectedMatchIsDrawnWhilePercentMatchIsOpenAndNotAfterItIsLeft) {
    MainFrame& frame = *GetMainFrame();
    frame.TriggerOnce(); // the first part
    shell.Ticks(4);
    frame.runTeach(kOverlayMatchRegion);
    ASSERT_TRUE(frame.taughtPattern);
    ASSERT_EQ(kInspAccessOk, MatchToolSetPercentMatch(95, name.c_str(), 0, nullptr, 1));
    frame.TriggerOnce(); // the second part
    shell.Ticks(4);
    const Insp::MatchTool& match = shownMatch();
    ASSERT_EQ(0, match.myResultMatchCount) << "the second part passes Percent Match";
    ASSERT_GT(match.myResultNearMatches.count, 0) << "no rejected match on the second part";
    ASSERT_GT(match.myResultNearMatches[0].quality, 95 - 20) << "the rejected match is too poor";

    shell.OpenRow(kToolPage, kPercentMatchNode);
    EXPECT_TRUE(GetShowAllMatches());
    EXPECT_GT(yellowPixels(), 0) << "the rejected match is not drawn under the slider";

    home->GoBack(); // leaves the slider
    EXPECT_FALSE(GetShowAllMatches());
    shell.OpenRow(kToolPage, kRoiTypeNode);
    EXPECT_EQ(0, yellowPixels()) << "the rejected match is still drawn";
    home->ReturnHome();
}

} // namespace
