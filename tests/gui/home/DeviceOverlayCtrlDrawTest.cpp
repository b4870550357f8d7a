// The overlay control on the frame buffer: items in their colours, the
// status messages and the labels beside shapes, probed pixel by pixel.

#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "shell/screen/Layout.h"
#include "support/FrameScreen.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Draws the overlay control into a frame buffer and judges the result by counting pixels of given
// RGB565 colours. A test fills in items or flags, calls draw(), which paints the whole screen grey
// and the control over it, and then counts. Messages, labels and quads that are drawn by direct
// calls come after draw(), since it would wipe them. Expected places are worked out from the same
// text measures the fonts give, so the tests do not depend on fixed glyph widths.
constexpr COLORVAL kBackground = 0x7BEF; // grey, none of the overlay's colours
constexpr COLORVAL kYellow = 0xFFE0;
constexpr COLORVAL kBlack = 0x0000;
constexpr COLORVAL kLabelBlue = 0x000F; // RGB565 (0, 0, 15)

// Makes a rectangle with solid sides; the corners are in image coordinates, not screen ones.
// Result, mask index and visibility keep their defaults, so a test sets just those it is about.
OverlayItem rectangleItem(const char16_t* tool, float x1, float y1, float x2, float y2) {
    OverlayItem item;
    item.shapeKind = kOverlayRectangle;
    item.overlayKind = kOverlayAreaRegion;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.relocated = 1; // solid: a relocated region of a triggered run
    item.SetToolName(tool);
    return item;
}

// Gives each test a fresh control on a 400 by 300 screen. The edition, the selected tool and the
// inspection list are shared by the process, so they are set before each test, and the edition and
// the list are reset after it.
class DeviceOverlayCtrlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        // A tool left selected by an earlier test could change what is drawn.
        GetSelectedToolRef() = SelectedToolRef();
        overlay = std::make_unique<DeviceOverlayCtrl>();
    }
    void TearDown() override {
        overlay.reset();
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
    }

    // The whole screen is invalidated before drawing begins, as PEG draws only inside the invalid
    // area. The grey fill removes what the last round drew, so counts belong to one drawing.
    void draw() {
        frame.screen->Invalidate(PegRect(0, 0, 399, 299));
        frame.screen->BeginDraw(nullptr);
        frame.screen->RectFill(PegRect(0, 0, 399, 299), kBackground);
        frame.screen->EndDraw();
        frame.draw(overlay.get());
    }
    // Both ends of the area count: a rectangle from (5, 5) to (5, 5) is one pixel.
    int32_t count(COLORVAL colour, const PegRect& area) const {
        int32_t n = 0;
        for (int32_t y = area.top; y <= area.bottom; ++y)
            for (int32_t x = area.left; x <= area.right; ++x)
                n += frame.at(x, y) == colour ? 1 : 0;
        return n;
    }
    // The pixels of a screen row between two columns.
    int32_t countInRow(COLORVAL colour, int32_t y, int32_t x1, int32_t x2) const {
        return count(colour, PegRect(x1, y, x2, y));
    }

    // From the first to the last pixel of the row that is not background.
    int32_t drawnWidth(int32_t y) const {
        // With -1 for none yet, a blank row gives 0. Pixels at 10 and 19 give 19 - 10 + 1 = 10,
        // whatever lies between them, so text on a box does not shorten the width.
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < 400; ++x)
            if (frame.at(x, y) != kBackground) {
                first = first < 0 ? x : first;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    }

    // Rows holding at least n pixels of the colour.
    int32_t rowsWith(COLORVAL colour, int32_t n) const {
        // Tells the level sides of a shape from the upright ones: a level side fills a long
        // stretch of one row, an upright one adds only its own thickness to each row.
        int32_t rows = 0;
        for (int32_t y = 0; y < 300; ++y)
            rows += countInRow(colour, y, 0, 399) >= n ? 1 : 0;
        return rows;
    }

    // Declared before the control, so the frame outlives it when the fixture is destroyed.
    FrameScreen frame;
    std::unique_ptr<DeviceOverlayCtrl> overlay;
};

TEST_F(DeviceOverlayCtrlDrawTest, ItemsTakeThePassedFailedAndMaskColours) {
    struct Case {
        const char* what;
        uint8_t passed;
        // An index of -1 means no mask. The last case has a failed result and index 2 and is still
        // blue, so the mask colour goes before the result colour.
        int32_t maskIndex;
        COLORVAL colour;
    } cases[] = {
        {"a passed region is green", 1, -1, 0x03C0},
        {"a failed region is dark red", 0, -1, 0x8000},
        {"a mask is blue whatever the result", 0, 2, 0x001F},
    };
    for (const Case& c : cases) {
        // A new control for each case; otherwise the items of the earlier cases would be drawn as
        // well.
        overlay = std::make_unique<DeviceOverlayCtrl>();
        OverlayItem item = rectangleItem(u"A", 100, 100, 200, 180);
        item.passed = c.passed;
        item.maskIndex = c.maskIndex;
        overlay->AddItem(item);
        draw();
        // Image (100, 100) lies at screen (129, 133) at zoom 0, half resolution.
        const PackedPoint corner = ImageToScreen(100, 100);
        ASSERT_EQ(PackedX(corner), 129);
        ASSERT_EQ(PackedY(corner), 133);
        const PackedPoint far = ImageToScreen(200, 180);
        // 100 image pixels are 80 screen pixels at this zoom.
        EXPECT_EQ(rowsWith(c.colour, 80), 2) << c.what << ": top and bottom sides";
        // The area keeps about ten pixels away from every side, so only a filled shape could put
        // the colour there.
        EXPECT_EQ(count(c.colour, PegRect(140, 145, PackedX(far) - 10, PackedY(far) - 10)), 0)
            << c.what << ": the inside stays clear";
    }
}

TEST_F(DeviceOverlayCtrlDrawTest, HiddenItemsAreNotDrawnAndTheSelectedOneIsWide) {
    OverlayItem shown = rectangleItem(u"A", 100, 100, 200, 180);
    OverlayItem hidden = rectangleItem(u"B", 250, 100, 300, 180);
    // B spans image x 250 to 300, which is screen 129 + 150 x 0.8 = 249 to 289. A ends at 129 + 80
    // = 209, so none of its pixels can fall in the area checked for B.
    hidden.shown = 0;
    overlay->AddItem(shown);
    overlay->AddItem(hidden);
    draw();
    const int32_t x2 = PackedX(ImageToScreen(300, 180));
    const int32_t xb = PackedX(ImageToScreen(250, 100));
    EXPECT_EQ(count(0x03C0, PegRect(xb - 2, 120, x2 + 2, 299)), 0) << "B is not shown";
    // Measured with nothing selected, as the base for the comparison after SelectItem.
    const int32_t unselected = count(0x03C0, PegRect(0, 0, 399, 299));
    overlay->SelectItem(0);
    draw();
    // The selected item is two pixels wide; its handles and marks add more.
    EXPECT_GT(count(0x03C0, PegRect(0, 0, 399, 299)), unselected * 3 / 2);
}

TEST_F(DeviceOverlayCtrlDrawTest, TheFirstSetMessageFlagWins) {
    const PegRect bar = GetBottomBarRect();
    // Centred messages stand around row 150, so this band catches them and stays clear of the
    // bottom bar.
    const PegRect middle(0, 100, 399, 200);
    struct Case {
        const char* what;
        void (*set)(DeviceOverlayCtrl&);
        bool inMiddle;
        bool inBar;
    } cases[] = {
        {"the tool label over the unselect message: in the bottom bar",
         [](DeviceOverlayCtrl& o) {
             // Both flags are set at once, so where the yellow text appears tells which of them
             // won: the tool label goes to the bar, the unselect message to the middle.
             o.toolLabelShown = 1;
             o.unselectMessageShown = 1;
         },
         false, true},
        {"the unselect message alone is centred",
         [](DeviceOverlayCtrl& o) { o.unselectMessageShown = 1; }, true, false},
        {"waiting for a trigger over the tool label",
         [](DeviceOverlayCtrl& o) {
             // The same idea one rank higher: the text is in the middle and the bar stays empty,
             // so waiting for a trigger goes before the tool label.
             o.waitingForTrigger = true;
             o.toolLabelShown = 1;
         },
         true, false},
        {"suppressed image-folder messages draw nothing",
         [](DeviceOverlayCtrl& o) {
             // Both image-folder flags are on, so the suppression has to cover each of them.
             o.noImageShown = true;
             o.noMatchingLogShown = true;
             o.imageMessagesSuppressed = 1;
         },
         false, false},
        {"the image-folder message when not suppressed",
         [](DeviceOverlayCtrl& o) { o.noMatchingLogShown = true; }, true, false},
        {"a disabled control draws no message",
         [](DeviceOverlayCtrl& o) {
             // The flag alone asks for a message; clearing enabled must keep it off the screen.
             o.invalidParamShown = 1;
             o.enabled = 0;
         },
         false, false},
    };
    for (const Case& c : cases) {
        // Flags are never cleared one by one; each case starts from the defaults of a new control.
        overlay = std::make_unique<DeviceOverlayCtrl>();
        c.set(*overlay);
        draw();
        EXPECT_EQ(count(kYellow, middle) > 0, c.inMiddle) << c.what;
        EXPECT_EQ(count(kYellow, bar) > 0, c.inBar) << c.what;
    }
}

TEST_F(DeviceOverlayCtrlDrawTest, OnlyLinesWiderThanFifteenPixelsGetTheirBox) {
    for (const char16_t* text : {u"i", u"Invalid Tool Parameter"}) {
        draw();
        overlay->DrawCentredMessage(text, nullptr);
        const int32_t width = TextWidth(text, &kLatinFont17);
        // The line is centred on the 400 pixel screen. A text 100 wide starts at 150, and its box
        // runs from 145 to 254, which is 110 pixels.
        const int32_t left = (400 - width) / 2;
        const int32_t top = 150 - TextHeight(&kLatinFont17) / 2;
        // Exactly 15 pixels still counts as narrow; the box begins at 16.
        if (width <= 15) {
            EXPECT_EQ(count(kBlack, PegRect(0, 0, 399, 299)), 0) << "a narrow line has no box";
            continue;
        }
        // 5 pixels either side and 1 above the text.
        EXPECT_EQ(countInRow(kBlack, top - 1, 0, 399), width + 10);
        // The box's corner pixel is black while its neighbours to the left and above are grey,
        // which fixes the corner to the pixel.
        EXPECT_EQ(frame.at(left - 5, top - 1), kBlack);
        EXPECT_EQ(frame.at(left - 6, top - 1), kBackground);
        EXPECT_EQ(frame.at(left - 5, top - 2), kBackground);
    }
}

TEST_F(DeviceOverlayCtrlDrawTest, ALongSecondLineIsSplitInTwoAtHalfItsLength) {
    std::u16string second;
    // Fourteen times seven characters make 98, so half is 49, which is seven whole folders.
    for (int32_t i = 0; i < 14; ++i)
        second += u"folder/";
    // The text has to be too wide for one line, or there would be no split to measure.
    ASSERT_GT(TextWidth(second.c_str(), &kLatinFont12), 400 - 12);
    draw();
    overlay->DrawCentredMessage(u"No image found.", second.c_str());
    const int32_t line = TextHeight(&kLatinFont12);
    // The halves' boxes, 5 pixels beyond each end of their text, in a row
    // of each that no other box reaches.
    EXPECT_EQ(drawnWidth(150 + line / 2), TextWidth(second.c_str(), &kLatinFont12, 49) + 10);
    EXPECT_EQ(drawnWidth(150 + line + line / 2), TextWidth(second.c_str() + 49, &kLatinFont12) + 10);
}

// The zoom controls stand on the right edge over the picture: the lines of
// a message keep as far from both edges, in every font, and go on in more
// lines rather than under the buttons.
TEST_F(DeviceOverlayCtrlDrawTest, MessagesKeepClearOfTheZoomControlsOnBothSides) {
    const std::u16string path =
        u"/home/operator/line-3/station-12/parts-of-the-day/first-shift/InspLog";
    struct Case {
        const char* what;
        int32_t language;
        const char16_t* first;
        const char16_t* second;
        int32_t secondLines;
    } cases[] = {
        {"a long path in the Latin font", kLanguageEnglish, u"No image found.", path.c_str(), 2},
        {"a long path in the wide font", kLanguageJapanese,
         u"\u753b\u50cf\u304c\u3042\u308a\u307e\u305b\u3093", path.c_str(), 2},
        {"a long first text alone goes on at its blanks", kLanguageGerman,
         u"Kein Log mit passender Aufl\u00f6sung gefunden und keine weiteren Bilder", nullptr, 0},
    };
    // The buttons' left edge gives the forbidden strip on the right, and its mirror image is
    // forbidden on the left. With an edge at 360 the strips are 360 to 399 and 0 to 39, 40 pixels
    // each.
    const int32_t band = GetRightEdgeUpperButtonRect().left;
    for (const Case& c : cases) {
        // The language decides which font the message is drawn in, so it has to be set before
        // drawing.
        SetUiLanguage(c.language);
        draw();
        overlay->DrawCentredMessage(c.first, c.second);
        EXPECT_EQ(count(kYellow, PegRect(band, 0, 399, 299)) +
                      count(kBlack, PegRect(band, 0, 399, 299)),
                  0)
            << c.what << ": under the zoom controls";
        EXPECT_EQ(count(kYellow, PegRect(0, 0, 399 - band, 299)) +
                      count(kBlack, PegRect(0, 0, 399 - band, 299)),
                  0)
            << c.what << ": as far from the left edge";
        // Clear strips would prove nothing if no message had been drawn at all.
        EXPECT_GT(count(kYellow, PegRect(0, 0, 399, 299)), 0) << c.what;
        if (c.second != nullptr) {
            // The small message font, the wide font in Japanese.
            const PegFont* font = c.language == kLanguageJapanese && WideFont() != nullptr
                                      ? WideFont()
                                      : &kLatinFont12;
            // Lines of the second text are one text height apart, starting at row 150. Two
            // neighbouring rows in the middle of each are added up, so one that falls between the
            // strokes does no harm.
            const int32_t line = TextHeight(font);
            // Each line of the path in a row of its own below the centre.
            for (int32_t i = 0; i < c.secondLines; ++i)
                EXPECT_GT(countInRow(kYellow, 150 + i * line + line / 2, 0, 399) +
                              countInRow(kYellow, 150 + i * line + line / 2 + 1, 0, 399),
                          0)
                    << c.what << ": line " << i + 1;
        }
    }
    // The language is shared by the process; later tests measure with the Latin fonts.
    SetUiLanguage(kLanguageEnglish);
}

TEST_F(DeviceOverlayCtrlDrawTest, ALabelIsDrawnOnlyForAShapeOnScreen) {
    OverlayItem region = rectangleItem(u"S", 100, 100, 200, 180);
    // The two items get different kinds, 9 and 10, because DrawItemLabel finds its shape by the
    // kind it is given.
    region.overlayKind = 9;
    overlay->AddItem(region);
    OverlayItem away = rectangleItem(u"S", 2000, 2000, 2100, 2080);
    away.overlayKind = 10;
    overlay->AddItem(away);

    // Corners go top left, top right, bottom left, bottom right, not round the outline; the other
    // quads here keep the same order.
    const PackedPoint outside[4] = {PackPoint(2000, 2000), PackPoint(2100, 2000),
                                    PackPoint(2000, 2080), PackPoint(2100, 2080)};
    // A budget of 0 characters stands for a label that has no place on the screen.
    EXPECT_EQ(overlay->PlaceQuadLabel(outside, u"Pattern").budget, 0);
    draw();
    overlay->DrawItemLabel(u"Pattern", 10, -1);
    EXPECT_EQ(count(kLabelBlue, PegRect(0, 0, 399, 299)), 0) << "no label off screen";

    // Drawn on the same frame without wiping it: the count before was 0, so all the blue found now
    // belongs to this label.
    overlay->DrawItemLabel(u"Pattern", 9, -1);
    EXPECT_GT(count(kLabelBlue, PegRect(0, 0, 399, 299)), 100) << "the label's box";
    EXPECT_GT(count(kYellow, PegRect(0, 0, 399, 299)), 10) << "the label's text";
}

TEST_F(DeviceOverlayCtrlDrawTest, TheCharacterBudgetShortensALongLabel) {
    const PackedPoint quad[4] = {PackPoint(100, 100), PackPoint(200, 100), PackPoint(100, 180),
                                 PackPoint(200, 180)};
    const std::u16string name(40, u'W');
    const QuadLabelPlace place = overlay->PlaceQuadLabel(quad, name.c_str());
    // A text wider than 192 pixels counts as 182: 2 x 91 / (width - 1) + 3.
    ASSERT_GT(TextWidth(name.c_str(), &kLatinFont15), 192);
    // An average width of 8 would give 182 / 7 = 26, and 26 + 3 = 29 characters. The division
    // drops the remainder.
    EXPECT_EQ(place.budget, 182 / (DeviceOverlayCtrl::AverageCharWidth() - 1) + 3);
    // The formula divides by this width less one, so 2 is the least that keeps the divisor above
    // zero.
    EXPECT_GE(DeviceOverlayCtrl::AverageCharWidth(), 2);
    char16_t text[64] = {};
    AppendBounded(text, 64, name.c_str());
    // The two dots count towards the budget: with 29 allowed, 27 letters stay and ".." follows.
    TruncateWithDots(text, place.budget);
    EXPECT_EQ(std::u16string(text),
              std::u16string(size_t(place.budget - 2), u'W') + u"..");
}

TEST_F(DeviceOverlayCtrlDrawTest, QuadsAreGreenOrRedAndDashedOnRequest) {
    // These are screen points, handed to DrawQuad as they are. The outline is about 2 x 100 + 2 x
    // 80 = 360 pixels long.
    const PackedPoint quad[4] = {PackPoint(100, 100), PackPoint(200, 100), PackPoint(100, 180),
                                 PackPoint(200, 180)};
    struct Case {
        const char* what;
        bool failed;
        bool dashed;
        COLORVAL colour;
    } cases[] = {
        {"a code read", false, false, 0x05E0},
        {"a code that failed", true, false, 0xB800},
        {"dashed", false, true, 0x05E0},
    };
    int32_t solid = 0;
    for (const Case& c : cases) {
        draw();
        overlay->DrawQuad(quad, c.failed, c.dashed);
        const int32_t n = count(c.colour, PegRect(0, 0, 399, 299));
        // 240 of the roughly 360 outline pixels are enough, which leaves room for the gaps of the
        // dashed quad.
        EXPECT_GT(n, 4 * 60) << c.what;
        // The dashed case has to come after a solid one, since it is measured against the last
        // solid count; that count starts at 0, and nothing could be below it.
        if (!c.dashed)
            solid = n;
        else
            EXPECT_LT(n, solid * 3 / 4) << c.what;
    }
}

TEST_F(DeviceOverlayCtrlDrawTest, ANumberedLabelPutsTheNumberInAWhiteFramedBlackBox) {
    draw();
    overlay->DrawTextLabel(7, PegPoint{200, 150}, u"Code", true, false);
    const int32_t height = TextHeight(&kLatinFont15);
    // The blank after the digit is part of the number's width, so the expected place of the text
    // moves with it.
    const int32_t numberWidth = TextWidth(u"7 ", &kLatinFont15);
    const int32_t whole = numberWidth + 2 + TextWidth(u"Code", &kLatinFont15);
    // Number, a gap of 2 and text are centred as one on x 200. If they are 46 wide together, the
    // label starts at 177.
    const int32_t left = 200 - whole / 2;
    // The half pixel is cut off after the subtraction: a height of 15 gives 134.5 and so row 134,
    // one row higher than 150 - 15.
    const int32_t top = int32_t(150 - (height + 0.5f));
    EXPECT_EQ(frame.at(left - 5, top - 1), 0xFFFF) << "the number box's outline";
    EXPECT_EQ(frame.at(left - 4, top), kBlack) << "inside the number box";
    // The blue goes three pixels past the last text column and stops there. For a start at 177 and
    // a width of 46 that is column 225, and 226 is background again.
    EXPECT_EQ(frame.at(left + whole - 1 + 3, top + 1), kLabelBlue) << "the label's right end";
    EXPECT_EQ(frame.at(left + whole + 3, top + 1), kBackground);
    EXPECT_GT(count(kYellow, PegRect(left + numberWidth, top - 8, left + whole, top + height)),
              5)
        << "the text after the number";
}

} // namespace
