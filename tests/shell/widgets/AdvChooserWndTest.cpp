/*
 * Checks a scrolling chooser made of an outer window and an inner body that holds the entries. A
 * click goes to the body, which changes the selection, opens a detail line with a button under the
 * chosen entry, lays the entries below it out again and signals the screen. The tests read the
 * entry rects afresh after such changes and compare them with places worked out from the font
 * height. One test draws into a frame buffer and compares single pixels.
 */
#include "shell/widgets/AdvChooserWnd.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegTextButton.h"
#include "shell/widgets/AdvSignals.h"
#include "support/FrameScreen.h"
#include "support/ScreenLog.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint16_t kId = 7;
const PegRect kFrame(10, 20, 209, 219);
// Signal types are spaced 16 apart per id. For id 7 a choice is 16612 + 112 = 16724, and the
// detail button is the next one, 16725.
constexpr uint16_t kChosen = 16612 + 16 * kId;
constexpr uint16_t kButton = 16613 + 16 * kId;

// A screen holding a chooser of three entries.
struct AdvChooserWndTest : ::testing::Test {
    // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow, so
    // the entries are added here.
    void SetUp() override {
        kit.pm->Add(screen);
        screen->Add(chooser);
        for (const char16_t* t : {u"Alpha", u"Beta", u"Gamma"})
            ASSERT_TRUE(chooser->AddItem(t));
        // Drops whatever the setup caused, so the tests see just the messages of their own clicks.
        screen->messages.clear();
    }
    AdvChooserInternal& body() const { return *chooser->Body(); }
    PegRect entry(int32_t i) const { return body().Entry(i)->Rect(); }
    // The entry's rect is looked up at the time of the click, since choosing another entry may
    // have moved it.
    void clickEntry(int32_t i) { kit.clickAt(entry(i).left + 20, entry(i).top + 3); }

    ToolkitHarness kit;
    ScreenLog* screen = new ScreenLog;
    AdvChooserWnd* chooser = new AdvChooserWnd(kFrame, kId, kFrameThin);
    const int32_t h = TextHeight(&kLatinFont17);
};

TEST_F(AdvChooserWndTest, HundredEntriesFitAndTheNextIsRefused) {
    // Starts at 3 because the fixture has already added three entries.
    for (int32_t i = 3; i < kChooserMaxEntries; ++i)
        ASSERT_TRUE(chooser->AddItem(u"x")) << i;
    EXPECT_FALSE(chooser->AddItem(u"one too many"));
    EXPECT_EQ(body().EntryCount(), kChooserMaxEntries);
    EXPECT_EQ(body().Entry(kChooserMaxEntries - 1)->Text(), u"x");
    // An entry's id is its index plus 3, and the count starts over after RemoveAll.
    EXPECT_EQ(body().Entry(99)->Id(), 99 + 3);
    EXPECT_EQ(body().Entry(0)->Parent(), nullptr) << "entries hold texts, they are no children";

    // An entry is chosen first so that RemoveAll has a selection and an open detail line to take
    // back.
    clickEntry(1);
    chooser->RemoveAll();
    EXPECT_EQ(body().EntryCount(), 0);
    EXPECT_EQ(chooser->GetSelection(), -1);
    EXPECT_EQ(body().DetailButton()->Parent(), nullptr);
    EXPECT_TRUE(chooser->AddItem(u"again"));
    EXPECT_EQ(body().Entry(0)->Id(), 3);
}

TEST_F(AdvChooserWndTest, LongTextsAreCutToTheirLimit) {
    const std::u16string longText(1500, u'w');
    chooser->RemoveAll();
    chooser->AddItem(longText.c_str());
    EXPECT_EQ(body().Entry(0)->Text(), longText.substr(0, 1000));
    chooser->SetDetailText(longText.c_str());
    EXPECT_EQ(body().DetailBox()->Text().size(), 1000u);
    // A null text still makes an entry, one with an empty text.
    EXPECT_TRUE(chooser->AddItem(nullptr));
    EXPECT_EQ(body().Entry(1)->Text(), u"");
}

TEST_F(AdvChooserWndTest, EntriesAndTheOpenDetailLineLieWhereTheLayoutPutsThem) {
    // The body fills the frame inside its line: (11, 21) to (208, 218).
    EXPECT_EQ(body().Rect(), PegRect(11, 21, 208, 218));
    // Entries 3 apart from the body's top, each as high as its font.
    for (int32_t i = 0; i < 3; ++i) {
        // Each entry starts 3 below the end of the slot before it. If h were 17, the tops would be
        // 24, 44 and 64. The bottom is h - 1 further down because rects include their last row.
        const int32_t top = 21 + i * (h + 3) + 3;
        EXPECT_EQ(entry(i), PegRect(16, top, 205, top + h - 1)) << i;
    }
    clickEntry(1);
    const int32_t top1 = 21 + (h + 3) + 3;
    // Entry 1 ends at 26 + 2h and the detail line starts at 28 + 2h, which leaves one free row
    // between them.
    const int32_t detailTop = 21 + 2 * (h + 3) + 1;
    // The chosen entry gives up its right end, from 205 down to 129, to the button, which stands
    // beside both the entry and its detail line.
    EXPECT_EQ(entry(1), PegRect(16, top1, 208 - 79, top1 + h - 1));
    EXPECT_EQ(body().DetailBox()->Rect(), PegRect(24, detailTop, 129, detailTop + 15 - 1))
        << "15 high without a text";
    EXPECT_EQ(body().DetailButton()->Rect(), PegRect(128, top1 + 2, 186, detailTop + 14 - 2));
    EXPECT_EQ(body().DetailButton()->Parent(), &body());
    // The next entry moves down below the detail line, again 3 away from it.
    EXPECT_EQ(entry(2).top, detailTop + 15 + 3);

    chooser->SetDetailText(u"Holds 3 inspections");
    // Once there is a text, the detail line is as high as its font instead of 15.
    EXPECT_EQ(body().DetailBox()->Rect().Height(), TextHeight(&kLatinFont12));

    // Other fonts lay the entries and the detail line out again.
    chooser->SetItemFont(&kLatinFont12);
    chooser->SetDetailFont(&kLatinFont18);
    const int32_t h12 = TextHeight(&kLatinFont12);
    EXPECT_EQ(entry(1).top, 21 + (h12 + 3) + 3);
    EXPECT_EQ(body().DetailBox()->Rect().Height(), TextHeight(&kLatinFont18));
    chooser->AddItem(u"Delta");
    EXPECT_EQ(entry(3).Height(), h12) << "a new entry takes the font too";
}

TEST_F(AdvChooserWndTest, ClicksChooseAnEntryAndTellTheScreen) {
    struct Step {
        const char* what;
        int32_t x, y; // from the frame's top-left corner
        int32_t selection;
        bool signalled;
    };
    clickEntry(1);
    ASSERT_EQ(screen->types(), (std::vector<uint16_t>{kChosen}));
    const PegMessage m = screen->messages[0];
    // The datum carries the chooser's id, but the source is the inner body, not the chooser.
    EXPECT_EQ(m.datum, kId);
    EXPECT_EQ(m.source, &body());
    EXPECT_EQ(chooser->GetSelection(), 1);

    const PegRect detail = body().DetailBox()->Rect();
    // The places are worked out once, while entry 1 is open. Entry 0 lies above it and does not
    // move, so its place holds for the later step too. Offsets are taken from the frame's corner
    // at (10, 20), which the loop adds back.
    const Step steps[] = {
        {"the chosen entry again", entry(1).left + 5 - 10, entry(1).top + 1 - 20, 1, false},
        {"the detail line", detail.left + 2 - 10, detail.top + 2 - 20, 1, false},
        {"another entry", entry(0).left + 5 - 10, entry(0).top + 2 - 20, 0, true},
        {"empty space below", 50, 190, -1, true},
        {"empty space again", 50, 190, -1, false},
    };
    for (const Step& s : steps) {
        screen->messages.clear();
        kit.clickAt(10 + s.x, 20 + s.y);
        EXPECT_EQ(chooser->GetSelection(), s.selection) << s.what;
        // A signal goes out only when the selection changes: a click into empty space reports the
        // loss of the choice once, and a second one there is silent.
        EXPECT_EQ(screen->messages.size(), s.signalled ? 1u : 0u) << s.what;
    }
    EXPECT_EQ(body().DetailButton()->Parent(), nullptr) << "no detail line without a choice";
}

TEST_F(AdvChooserWndTest, DetailButtonTellsTheScreen) {
    clickEntry(2);
    screen->messages.clear();
    EXPECT_EQ(body().DetailButton()->Text(), u"Load");
    const PegRect b = body().DetailButton()->Rect();
    kit.clickAt(b.left + 3, b.top + 3);
    ASSERT_EQ(screen->types(), (std::vector<uint16_t>{kButton}));
    EXPECT_EQ(screen->messages[0].datum, kId);
    // Pressing the button leaves the entry chosen.
    EXPECT_EQ(chooser->GetSelection(), 2);
    chooser->SetButtonText(u"Restore");
    EXPECT_EQ(body().DetailButton()->Text(), u"Restore");
}

TEST_F(AdvChooserWndTest, BodyGrowsWithItsEntriesAndScrollsWithTheBar) {
    EXPECT_EQ(chooser->VerticalBar(), nullptr);
    for (int32_t i = 0; i < 20; ++i)
        chooser->AddItem(u"Backup");
    // The fixture's 3 entries and the 20 added here make 22 the last index.
    const PegRect last = entry(22);
    // 15 / 2 is cut to 7, so the body ends 10 below the last entry.
    EXPECT_EQ(body().Rect().bottom, last.bottom + 15 / 2 + 3);
    ASSERT_NE(chooser->VerticalBar(), nullptr);
    const int32_t top = entry(0).top;
    PegMessage scroll(kMsgVerticalScroll, 0, chooser);
    // The scroll is sent straight to the chooser, and the payload 40 moves the entries up by 40.
    scroll.payload.value = 40;
    chooser->Message(scroll);
    EXPECT_EQ(entry(0).top, top - 40) << "laid out again where the body now is";

    chooser->RemoveAll();
    // The bottom differs from before just by the 40 scrolled, although no entry is left.
    EXPECT_EQ(body().Rect().bottom, last.bottom + 15 / 2 + 3 - 40) << "never shrinks";
}

// The look on the frame buffer: the light grey body, raised frames
// around the entries not chosen and a dark blue frame two pixels wide
// around the chosen entry and its detail line, whose text is green when
// good and red when not.
TEST_F(AdvChooserWndTest, ChosenEntryIsFramedAndTheOthersRaised) {
    FrameScreen frame;
    clickEntry(1);
    chooser->SetDetail(u"IIII", false);
    frame.draw(kit.pm);
    const PegRect e0 = entry(0);
    const PegRect e1 = entry(1);
    const PegRect d = body().DetailBox()->Rect();
    EXPECT_EQ(frame.at(12, 200), 0xC618) << "body";
    EXPECT_EQ(frame.at(e0.left + 2, e0.top + 5), 0xFFFF) << "raised frame, left edge";
    EXPECT_EQ(frame.at(e0.left + 40, e0.top), 0xFFFF) << "top edge";
    EXPECT_EQ(frame.at(e0.left + 40, e0.bottom), 0x8410) << "bottom edge";
    EXPECT_EQ(frame.at(e0.right - 19, e0.top + 5), 0x8410) << "right edge";
    EXPECT_EQ(frame.at(e0.right - 18, e0.top + 5), 0xC618) << "nothing right of it";
    // The points lie on the outer ring, x 14 from one row above the entry to one row below the
    // detail line, and on the inner ring, x 15 and 191.
    for (const PegPoint p :
         {PegPoint{14, int16_t(e1.top - 1)}, PegPoint{15, int16_t(e1.top)},
          PegPoint{int16_t(208 - 17), int16_t(d.bottom)}, PegPoint{14, int16_t(d.bottom + 1)}})
        EXPECT_EQ(frame.at(p.x, p.y), 0x0017) << p.x << ", " << p.y;
    EXPECT_EQ(frame.at(16, e1.top + 2), 0xC618) << "inside the frame";

    int32_t red = 0;
    for (int32_t y = d.top; y <= d.bottom; ++y) {
        for (int32_t x = d.left + 5; x < d.left + 5 + TextWidth(u"IIII", &kLatinFont12); ++x)
            red += frame.at(x, y) == 0xF800 ? 1 : 0;
    }
    // A lower bound is enough here and does not tie the test to the exact shape of the glyphs.
    EXPECT_GT(red, 8) << "the stems of the detail text in red";
    EXPECT_EQ(frame.at(d.left + 2, d.top + 2), 0xC618) << "the detail box paints no face";
}

} // namespace
