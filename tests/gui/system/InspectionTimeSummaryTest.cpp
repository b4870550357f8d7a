/*
 * Checks the inspection time summary: how the table's height follows its rows, how failed and
 * passed rows are coloured, how times are written and where adding rows stops. Tests fill the
 * screen through AddRow() and SetTotal(), then read labels and rectangles directly, or call
 * drawShown() and sample pixels. ClearRows() comes before a refill, because rows otherwise add up.
 */
#include "gui/system/InspectionTimeSummaryScrn.h"

#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "support/FrameScreen.h"
#include "support/PythonOracle.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Cuts each character down to one byte, so it is only right for ASCII text such as the names and
// numbers used here.
std::string narrow(const char16_t* text) {
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i)
        out += char(text[i]);
    return out;
}

struct InspectionTimeSummaryTest : ::testing::Test {
    // Members are built before this body runs, so the harness and the screen already exist when
    // the size is set.
    InspectionTimeSummaryTest() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
    }
    // Only tests that called drawShown() have given the screen a parent. It is taken out before
    // the delete so that the parent keeps no pointer to it; the harness is still alive, as members
    // go after this body.
    ~InspectionTimeSummaryTest() override {
        if (screen->Parent() != nullptr)
            screen->Parent()->Remove(screen);
        delete screen;
    }
    void drawShown(FrameScreen& frame) {
        kit.pm->Add(screen);
        frame.draw(screen);
    }
    InspectionTimeSummaryInternal& body() const { return *screen->Table()->Body(); }

    ToolkitHarness kit;
    InspectionTimeSummaryScrn* screen = new InspectionTimeSummaryScrn;
};

TEST_F(InspectionTimeSummaryTest, UpToFiveRowsFitTheWindowMoreScroll) {
    // A row's frame: the cell (text height + 7) and 3.
    const int32_t f = TextHeight(&kLatinFont15) + 10;
    // Neighbouring rows share a line, so each adds f - 1. With f = 25, two rows give 50 and five
    // give 122; from six on the height stays at 121 and a scroll bar appears.
    const struct {
        int32_t rows;
        int32_t height;
        bool bar;
    } cases[] = {{1, (f - 1) + 2, false},     {2, 2 * (f - 1) + 2, false},
                 {5, 5 * (f - 1) + 2, false}, {6, 5 * (f - 1) + 1, true},
                 {9, 5 * (f - 1) + 1, true}};
    for (const auto& c : cases) {
        screen->ClearRows();
        for (int32_t i = 0; i < c.rows; ++i)
            ASSERT_TRUE(screen->AddRow(u"Area", 1.0f, true));
        EXPECT_EQ(screen->Table()->Rect().Height(), c.height) << c.rows << " rows";
        EXPECT_EQ(screen->Table()->VerticalBar() != nullptr, c.bar) << c.rows << " rows";
        EXPECT_EQ(body().RowFrameHeight(), f);
    }
}

TEST_F(InspectionTimeSummaryTest, WithoutRowsTheBodyHasNoHeightAndNoOutline) {
    screen->ClearRows();
    EXPECT_EQ(body().Rect().Height(), 0);
    FrameScreen frame;
    drawShown(frame);
    const PegRect table = screen->Table()->Rect();
    // 0xC618 is the outline's colour, so the table's top line must not hold it anywhere.
    for (int32_t x = table.left; x <= table.right; ++x)
        ASSERT_NE(frame.at(x, table.top), 0xC618) << x;
}

TEST_F(InspectionTimeSummaryTest, FailedRowsAreRedWithWhiteTextPassedOnesFramedGrey) {
    screen->AddRow(u"Match", 2.0f, false);
    screen->AddRow(u"Area", 3.0f, true);
    screen->AddRow(u"Sort", 4.0f, true);
    FrameScreen frame;
    drawShown(frame);
    const PegRect failed = body().RowFrame(0);
    const PegRect passed = body().RowFrame(1);
    // The outline covers columns 0 and 1, so column 2 is the first that shows the row's own
    // background.
    EXPECT_EQ(frame.at(failed.left + 2, failed.top + 3), 0xA000);
    EXPECT_EQ(frame.at(passed.left + 2, passed.top + 3), 0x0000);
    EXPECT_EQ(frame.at(passed.left + 5, passed.top), 0x8410) << "grey between the rows";
    bool white = false;
    const PegRect name = body().NameCell(0);
    for (int32_t y = name.top; y <= name.bottom; ++y)
        for (int32_t x = name.left; x <= name.right; ++x)
            white = white || frame.at(x, y) == 0xFFFF;
    EXPECT_TRUE(white) << "the failed row's name in white";
    EXPECT_EQ(frame.at(failed.left, failed.top + 3), 0xC618) << "the outline around the rows";
    EXPECT_EQ(frame.at(failed.left + 1, failed.top + 3), 0xC618);
}

TEST_F(InspectionTimeSummaryTest, TimesHaveOneDecimalAsPrintfWritesThem) {
    const float times[] = {12.5f, 0.04f, 0.05f, 0.25f, 99.95f, 1234.5678f, -1.0f, 0.0f};
    std::ostringstream args;
    // Hex notation hands over the exact value, so both sides round the same number. For example,
    // 99.95f is really about 99.949997 and gives 99.9, while 0.25 is an exact tie and goes to the
    // even digit, 0.2.
    for (float t : times)
        args << ' ' << std::hexfloat << double(t);
    const std::string expected = RunPython(
        "time_summary_format", "import sys\nfor a in sys.argv[1:]: print('%0.1f' % float.fromhex(a))\n",
        args.str());
    std::string shown;
    for (float t : times) {
        screen->ClearRows();
        screen->AddRow(u"Tool", t, true);
        shown += narrow(body().Row(0).time->DataGet()) + "\n";
    }
    EXPECT_EQ(shown, expected);

    screen->SetTotal(u"Bottle", 7.75f);
    EXPECT_EQ(narrow(screen->TotalLabel().DataGet()), "Bottle");
    // Another exact tie: 7.75 goes to the even digit, 7.8.
    EXPECT_EQ(narrow(screen->TotalValue().DataGet()), "7.8");
    screen->SetTotal(nullptr, 1.0f);
    EXPECT_EQ(narrow(screen->TotalLabel().DataGet()), "Bottle") << "no label keeps the one shown";
}

TEST_F(InspectionTimeSummaryTest, TheTwentyFirstRowIsRefused) {
    for (int32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(screen->AddRow(u"Area", 1.0f, true));
    // Capturing starts after the twenty accepted rows, so the comparison covers just what the
    // refused call prints.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(screen->AddRow(u"Area", 1.0f, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "InspectionTimeSummaryInternal::AddRow: error: unable to allocate new row, "
              "nRowsUsed:20 >= MAX_ROWS:20\n");
    EXPECT_EQ(body().RowCount(), 20);
}

} // namespace
