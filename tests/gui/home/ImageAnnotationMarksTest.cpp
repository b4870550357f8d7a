// Results painted into the image view's work buffer and handed to the
// overlay control, on generated results of Area, Match and Sort tools, and
// the barcode marks of symbols made by the public encoders, read by the
// Barcode tool and checked against the public decoders.

#include "gui/home/ImageAnnotation.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "gui/home/OverlayGeometry.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "support/FrameCompare.h"
#include "support/FrameScreen.h"
#include "support/RecordingScreen.h"
#include "support/StoredInspections.h"
#include "support/ViewHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

namespace {

// Only the green field is filled, with 0x05E0 >> 5 = 47 of 63. Red below is 23 of 31 and yellow is
// full red plus full green, so a pixel can be matched by plain equality with no tolerance.
constexpr COLORVAL kGreen = 0x05E0;
constexpr COLORVAL kRed = 0xB800;
constexpr COLORVAL kYellow = 0xFFE0;
// Grey 128 gives 128 >> 3 = 16 for red and blue and 128 >> 2 = 32 for green: 16 << 11 | 32 << 5 |
// 16 = 0x8410. It must agree with the default grey of showGrey, or the checks for unpainted pixels
// fail.
constexpr COLORVAL kGreyBackground = 0x8410; // grey 128 in RGB565


// The name ties the item to the tool added under the same name, and the passed flag selects green
// or red in the tests below. The box is the same for all items; marks are expected well outside
// it, so it does not bound the painting.
OverlayItem itemOf(const char16_t* tool, bool passed) {
    OverlayItem item;
    item.shapeKind = kOverlayRectangle;
    item.overlayKind = kOverlayAreaRegion;
    item.x1 = 1;
    item.y1 = 1;
    item.x2 = 50;
    item.y2 = 50;
    item.passed = passed ? 1 : 0;
    item.SetToolName(tool);
    return item;
}

// A taught target at level `level` whose edges sit at the given offsets
// from its centre.
void teachTarget(VC::FeatureFindTarget& target, int32_t level,
                 std::initializer_list<std::pair<int16_t, int16_t>> edges, int16_t cx,
                 int16_t cy) {
    // The edge list is given its size before the appends, one place for each offset in the braces.
    target.edges.reset(int32_t(edges.size()));
    for (const auto& e : edges)
        target.edges.append(VC::GradientPoint(e.first, e.second, 0));
    target.level = level;
    // The centre is in pixels of the base level. In a half-resolution frame an edge (2, 0) about
    // the centre (40, 40) is therefore looked for at (42, 40) of the work buffer.
    target.centerBaseLevel = VC::ShortPoint(cx, cy);
    target.valid = 1;
}

// The angle is in degrees. The default quality of 90 lies above the threshold of 70 that the match
// test sets, so a match made without a quality counts as a good one there.
VC::FeatureFindMatch matchAt(float x, float y, float angle = 0.0f, int32_t quality = 90) {
    VC::FeatureFindMatch m;
    m.position = VC::FloatPoint(x, y);
    m.angle = angle;
    m.quality = quality;
    return m;
}

// One shell serves the whole suite, while SetUp brings the display settings, tools, overlay and
// frame back to a known state. Tests that loop over cases call SetUp themselves, so it has to work
// when repeated within one test.
class ImageAnnotationMarksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shell = new ViewHomeShell("imagemarks"); }
    static void TearDownTestSuite() { delete shell; }
    void SetUp() override {
        // The shell is built once for the suite, where nothing checks it, so a failed start is
        // caught here before a test touches the main frame.
        ASSERT_TRUE(shell->started);
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        // These settings live outside the fixture and some tests change them, so each one is put
        // back before a test or case begins.
        SetDisplayScale(1);
        SetAnnotationEnabled(true);
        SetMarkResults(true);
        SetShowAllMatches(false);
        SetAreaRangePreview(false);
        SetParamPreview(false);
        GetSelectedToolRef() = SelectedToolRef();
        // The tools go first, so that building the overlay items from the emptied inspection does
        // not bring back items of the previous case.
        buffer().inspection.removeAllTools();
        overlay().BuildItems(&buffer().inspection);
        overlay().ClearMarks();
        // The field of view has inclusive corners: 0 to 375 and 0 to 239 cover the 376 x 240
        // half-resolution image.
        buffer().inspection.setFOV(0, 0, 375, 239);
        // Leaves a half-resolution frame at zoom 1. A case that needs another form calls showGrey
        // again after SetUp.
        showGrey(false);
    }
    void TearDown() override {
        buffer().inspection.removeAllTools();
        // Undoes the edition chosen in SetUp, so that it does not carry over into other suites of
        // the same program.
        SetEdition(Edition::Marq);
    }

    static ImageAnnotation& view() { return ViewHome::current()->view; }
    static DeviceOverlayCtrl& overlay() { return ViewHome::current()->overlay; }
    static InspBuf& buffer() { return GetMainFrame()->GetRunBuffer(); }

    // A plain grey frame at half or full resolution, prepared at the zoom.
    static void showGrey(bool full, int32_t zoom = 1, uint8_t grey = 128) {
        // Full resolution uses level 0 as the base and half resolution level 1. The box corners
        // are inclusive, so 0 to 751 makes 752 columns.
        VC::Album& album = buffer().album;
        ASSERT_EQ(0, album.configure(full ? 0 : 1, full ? VC::IntBox(0, 0, 751, 479)
                                                         : VC::IntBox(0, 0, 375, 239)));
        // Levels of the previous frame are dropped before the new base is filled, and just the
        // base is declared valid. Otherwise a view that shows level 1 of a full-resolution frame
        // could still find the old picture there.
        album.gray.invalidateLevels();
        album.gray.levels[album.level].fill(grey);
        ASSERT_TRUE(album.gray.setLevelValid(album.level, true));
        buffer().inspection.Resolution = full ? kFullResolution : kHalfResolution;
        // The first call lets the view take over the frame's resolution, on which the level shown
        // at a zoom depends. The second prepares the work buffer again once the zoom is set.
        view().ShowFrame(&buffer(), false, true);
        view().SetZoom(zoom);
        view().ShowFrame(&buffer(), false, true);
    }

    // T has to be the class that belongs to the type number, since the cast is unchecked. EXPECT
    // is used because ASSERT needs a function that returns void. The tool stays in the inspection
    // until removeAllTools.
    template <class T> static T* addTool(int32_t type, const char16_t* name) {
        Insp::Tool* made = nullptr;
        EXPECT_EQ(0, buffer().inspection.createToolAtTail(type, name, &made));
        return static_cast<T*>(made);
    }
    // The result is one run in the given row with both end columns included. The item for the
    // overlay is added separately, since its order and outcome matter to the tests.
    static Insp::AreaTool* areaWithRun(const char16_t* name, int16_t row, int16_t x0, int16_t x1) {
        auto* area = addTool<Insp::AreaTool>(Insp::kAreaTool, name);
        area->myResultStreaks.reset(1);
        area->myResultStreaks.append(VC::Streak(row, x0, x1));
        return area;
    }

    // Pixel (x, y) of the work buffer with rows of the given length.
    static COLORVAL work(int32_t x, int32_t y, int32_t rowLength) {
        // The row length depends on the form of the work buffer: 320 for the overview, 376 when
        // level 1 is shown and 752 for level 0. A wrong length reads a different pixel without any
        // error.
        return view().WorkPixels()[y * rowLength + x];
    }

    static ViewHomeShell* shell;
};

ViewHomeShell* ImageAnnotationMarksTest::shell = nullptr;

// The 8-bit colours are not the 16-bit ones cut down. Green has 47 of 63, whose top three bits
// would give 0x14, yet the table holds the full 0x1C. Index 9 gives the yellow of index 3, and -1
// gives black.
TEST_F(ImageAnnotationMarksTest, TheColourTable) {
    struct Case {
        int32_t index;
        COLORVAL rgb565;
        uint8_t rgb332;
    } cases[] = {{0, 0x0000, 0x00}, {1, 0x05E0, 0x1C}, {2, 0xB800, 0xE0},
                 {3, 0xFFE0, 0xFC}, {9, 0xFFE0, 0xFC}, {-1, 0x0000, 0x00}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.rgb565, MarkColor16(c.index)) << c.index;
        EXPECT_EQ(c.rgb332, MarkColor8(c.index)) << c.index;
    }
}

TEST_F(ImageAnnotationMarksTest, FailedToolsPaintLastWhateverTheirOrder) {
    // The two runs overlap in columns 15 to 20. The failed tool comes first both among the tools
    // and among the overlay items, so painting in list order would leave the overlap green.
    areaWithRun(u"Failed", 50, 15, 30);
    auto* passed = areaWithRun(u"Passed", 50, 10, 20);
    // The blob centre becomes a mark of the overlay control and is counted apart from the painted
    // pixels.
    passed->myResultBlobs.reset(1);
    VC::BlobRecord blob;
    blob.centroid = VC::FloatPoint(12, 50);
    passed->myResultBlobs.append(blob);
    overlay().AddItem(itemOf(u"Failed", false));
    overlay().AddItem(itemOf(u"Passed", true));
    view().MarkResults(&buffer());
    // Half resolution at zoom 1: the level as it is, 376 to a row.
    EXPECT_EQ(kGreen, work(10, 50, 376));
    EXPECT_EQ(kGreen, work(14, 50, 376));
    EXPECT_EQ(kRed, work(15, 50, 376)) << "where both marked, red";
    EXPECT_EQ(kRed, work(20, 50, 376));
    EXPECT_EQ(kRed, work(30, 50, 376)) << "the last column is marked";
    EXPECT_EQ(kGreyBackground, work(31, 50, 376));
    EXPECT_EQ(kGreyBackground, work(10, 51, 376));
    EXPECT_EQ(1, overlay().MarkCount()) << "one blob centre";

    // Marking off: the marks go and nothing is painted.
    showGrey(false);
    // The fresh frame has already replaced the painted pixels, so grey at (10, 50) shows that this
    // call painted nothing.
    SetMarkResults(false);
    view().MarkResults(&buffer());
    EXPECT_EQ(kGreyBackground, work(10, 50, 376));
    EXPECT_EQ(0, overlay().MarkCount());
}

TEST_F(ImageAnnotationMarksTest, AreaRunsAtEachFormOfTheWorkBuffer) {
    struct Probe {
        int32_t x, y;
        COLORVAL want;
    };
    // In the overview, row 100 gives 24 + 79 + 2 = 105 and columns 10 to 20 give 18 to 26, with 26
    // left out. At full resolution and zoom 1, columns 10 to 21 halve to 5 to 10. Odd row 101
    // would also halve to 50 but is skipped. The clipped run of -5 to 1000 fills columns 0 to 375.
    struct Case {
        const char* what;
        bool full;
        int32_t zoom;
        int16_t row, x0, x1;
        int32_t rowLength;
        std::vector<Probe> probes;
    } cases[] = {
        // Overview: X = 9 + R(x * 0.8) + 2 with R(v) = trunc(v) - 1 from 1 on,
        // Y = 24 + R(y * 0.8) + 2; the run's last column is left out.
        {"half resolution overview", false, 0, 100, 10, 20, 320,
         {{9 + 7 + 2, 24 + 79 + 2, kRed}, {9 + 14 + 2, 24 + 79 + 2, kRed},
          {9 + 15 + 2, 24 + 79 + 2, kGreyBackground}}},
        // Full resolution at zoom 1 shows level 1: columns x / 2, even rows only.
        {"full resolution, even row", true, 1, 100, 10, 21, 376,
         {{5, 50, kRed}, {10, 50, kRed}, {11, 50, kGreyBackground}}},
        {"full resolution, odd row skipped", true, 1, 101, 10, 21, 376,
         {{5, 50, kGreyBackground}, {10, 50, kGreyBackground}}},
        {"full resolution at zoom 2", true, 2, 101, 10, 21, 752,
         {{10, 101, kRed}, {21, 101, kRed}, {22, 101, kGreyBackground}}},
        {"clipped to the level", false, 1, 10, -5, 1000, 376,
         {{0, 10, kRed}, {375, 10, kRed}, {0, 11, kGreyBackground}}},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the tools, items and painted frame of the previous case are
        // cleared by hand. The frame wanted by the case must come after this, as SetUp shows its
        // own.
        SetUp();
        showGrey(c.full, c.zoom);
        areaWithRun(u"Area1", c.row, c.x0, c.x1);
        overlay().AddItem(itemOf(u"Area1", false));
        view().MarkResults(&buffer());
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.want, work(p.x, p.y, c.rowLength))
                << c.what << " at " << p.x << ", " << p.y;
        buffer().inspection.removeAllTools();
    }
}

} // namespace

namespace {

TEST_F(ImageAnnotationMarksTest, MatchEdgesAtMatchesTheTrainedPlaceOrTheNearMatches) {
    // The three colours are expected at three separate places: the match, the taught position and
    // the first near match. Each case thus also shows that the other two places stay unpainted.
    struct Case {
        const char* what;
        bool withMatch;
        bool withNear;
        bool showAll;
        COLORVAL atMatch, atTrained, atNear;
        int32_t marks;
    } cases[] = {
        {"a match is drawn in the tool's colour", true, true, false, kGreen, kGreyBackground,
         kGreyBackground, 1},
        {"no match: the pattern in red where it was taught", false, false, false,
         kGreyBackground, kRed, kGreyBackground, 0},
        {"no match, near matches shown: only those, in yellow", false, true, true,
         kGreyBackground, kGreyBackground, kYellow, 0},
        {"no match, near matches not shown: the taught place", false, true, false,
         kGreyBackground, kRed, kGreyBackground, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        auto* match = addTool<Insp::MatchTool>(Insp::kMatchTool, u"Match1");
        // One edge point 2 right of the centre, at the base level (1).
        teachTarget(match->myParamTarget, 1, {{2, 0}}, 40, 40);
        // Near matches are drawn down to 20 below this threshold, so the limit is 50: quality 60
        // is shown and quality 40 is not.
        match->myParamMatchQualityThreshold = 70;
        match->myResultMatches.reset(1);
        match->myResultNearMatches.reset(2);
        if (c.withMatch)
            match->myResultMatches.append(matchAt(100, 60));
        if (c.withNear) {
            match->myResultNearMatches.append(matchAt(200, 150, 0, 60));
            match->myResultNearMatches.append(matchAt(300, 150, 0, 40)); // too poor
        }
        SetShowAllMatches(c.showAll);
        // The item says passed in each case, yet the pattern at its taught place is expected in
        // red and a near match in yellow. Those two colours do not follow the tool's outcome.
        overlay().AddItem(itemOf(u"Match1", true));
        view().MarkResults(&buffer());
        // The edge lands at the pose plus (2, 0): a 3 x 3 block around it.
        EXPECT_EQ(c.atMatch, work(101, 59, 376)) << c.what;
        // The match at (100, 60) puts the edge at (102, 60). The probes (101, 59) and (103, 61)
        // are opposite corners of its 3 x 3 block.
        EXPECT_EQ(c.atMatch, work(103, 61, 376)) << c.what;
        EXPECT_EQ(c.atTrained, work(42, 40, 376)) << c.what;
        EXPECT_EQ(c.atNear, work(202, 150, 376)) << c.what;
        EXPECT_EQ(kGreyBackground, work(302, 150, 376)) << c.what << ": below threshold - 20";
        // A match adds a mark to the overlay control; the taught pattern and the near matches are
        // painted without one.
        EXPECT_EQ(c.marks, overlay().MarkCount()) << c.what;
        buffer().inspection.removeAllTools();
    }
}

TEST_F(ImageAnnotationMarksTest, TurnedMatchTurnsTheEdgesAboutItsCentre) {
    auto* match = addTool<Insp::MatchTool>(Insp::kMatchTool, u"Match1");
    // The edge lies 10 pixels from the centre, far enough that the 3 x 3 blocks at the turned and
    // unturned places cannot touch.
    teachTarget(match->myParamTarget, 1, {{10, 0}}, 40, 40);
    match->myResultMatches.reset(1);
    match->myResultMatches.append(matchAt(100, 100, 90.0f));
    // The item failed although there is a match, so the edges of the match are red: here the
    // colour does follow the outcome.
    overlay().AddItem(itemOf(u"Match1", false));
    view().MarkResults(&buffer());
    // (10, 0) a quarter turn on (y down) is (0, 10).
    EXPECT_EQ(kRed, work(100, 110, 376));
    // This is where the edge would be if the angle were ignored.
    EXPECT_EQ(kGreyBackground, work(110, 100, 376));
}

TEST_F(ImageAnnotationMarksTest, TheRangeHighlightCoversARegionOfElevenRunsARow) {
    // Black pixels lie in the preview's range of 0 to 0.
    showGrey(true, 2, 0);
    // SetUp turns the preview off, so it is switched on after that and before the marks are
    // painted.
    SetParamPreview(true);
    auto* area = addTool<Insp::AreaTool>(Insp::kAreaTool, u"Area1");
    // The region covers the whole image, so the runs of each row reach from one image border to
    // the other, broken by the masks alone.
    area->myParamROI.primary.setIntBox(VC::IntBox(0, 0, 751, 479));
    // Ten strips cut every row into eleven runs: 5280 in all.
    for (int32_t i = 0; i < VC::kMaskCount; ++i)
        area->myParamROI.masks[i].setIntBox(VC::IntBox(60 * (i + 1), 0, 60 * (i + 1) + 3, 479));
    // The strips take columns 60 to 63, 120 to 123 and so on up to 600 to 603. The eleventh run of
    // a row is 604 to 751, and 11 x 480 rows make the 5280.
    overlay().AddItem(itemOf(u"Area1", true));
    view().MarkResults(&buffer());
    EXPECT_EQ(kYellow, work(5, 0, 752));
    EXPECT_EQ(kYellow, work(5, 479, 752)) << "the last row too";
    // Column 700 of row 479 lies in the very last run, so it is yellow only if none of the runs
    // were dropped on the way.
    EXPECT_EQ(kYellow, work(700, 479, 752));
    EXPECT_NE(kYellow, work(61, 479, 752)) << "inside a mask";
}

// Numbered marks draw their number in yellow; unnumbered ones a blue cross.
int32_t yellowPixelsOfMarks() {
    FrameScreen frame;
    // PEG clips drawing to the invalidated area, so the whole screen is invalidated before the
    // black fill.
    frame.screen->Invalidate(PegRect(0, 0, 399, 299));
    frame.screen->BeginDraw(nullptr);
    frame.screen->RectFill(PegRect(0, 0, 399, 299), 0x0000);
    frame.screen->EndDraw();
    frame.draw(&ViewHome::current()->overlay);
    int32_t n = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            n += frame.at(x, y) == kYellow ? 1 : 0;
    return n;
}

TEST_F(ImageAnnotationMarksTest, SortMarksCarrySlotNumbersOnlyWithTwoSlotsMatched) {
    for (const bool twoSlots : {false, true}) {
        SetUp();
        auto* sort = addTool<Insp::SortTool>(Insp::kSortTool, u"Sort1");
        BlockHeap* heap = buffer().inspection.heap;
        // Slot 10 is used so that one of the numbers has two digits.
        const int32_t slots[] = {1, 10};
        for (const int32_t slot : slots) {
            // The pattern and the result set are built on the inspection's own heap, which is also
            // handed to their constructors.
            sort->patterns[slot] = new (heap) Insp::SortPattern(heap);
            // The single edge sits on the centre itself, so the painted pixel is exactly the
            // position of the match.
            teachTarget(sort->patterns[slot]->target, 1, {{0, 0}}, 0, 0);
            // Both slots get a pattern and a result set in either round. What differs is whether
            // slot 10 holds a match, so the numbers depend on matched slots and not on taught
            // ones.
            sort->resultSets[slot] = new (heap) Insp::SortResultSet(heap);
        }
        sort->resultSets[1]->matches.append(matchAt(50, 50));
        if (twoSlots)
            sort->resultSets[10]->matches.append(matchAt(150, 150));
        overlay().AddItem(itemOf(u"Sort1", true));
        view().MarkResults(&buffer());
        EXPECT_EQ(kGreen, work(50, 50, 376));
        EXPECT_EQ(twoSlots ? kGreen : kGreyBackground, work(150, 150, 376));
        EXPECT_EQ(twoSlots ? 2 : 1, overlay().MarkCount());
        const int32_t yellow = yellowPixelsOfMarks();
        if (twoSlots)
            EXPECT_GT(yellow, 0) << "slot numbers, 10 among them";
        else
            EXPECT_EQ(0, yellow) << "an unnumbered cross";
        buffer().inspection.removeAllTools();
    }
}

} // namespace

namespace {

// Bit 1 of the product field: the barcode-reading line.
constexpr uint32_t kBarcodeProductLine = 2;

// The file name is the stem for both the encoder's PNG and the bitmap to be inspected, so it must
// agree with the output name inside the make command.
struct Symbol {
    const char* file;
    const char* make;   // writes <file>.png
    const char* decode; // prints what the symbol holds
};

// What the command prints, without what it reports on its error stream.
std::string quietly(const char* command) {
    // The command is wrapped in double quotes, so it may use single quotes but no double ones. The
    // exec redirects the error stream of the whole inner shell, which covers both sides of a pipe.
    return frame_compare::run(std::string("sh -c \"exec 2>/dev/null; ") + command + "\"");
}

// A symbol of a public encoder, centred in a white 752 x 480 frame, as an
// 8-bit grey bitmap.
void placeInFrame(const std::string& png, const std::string& bmp) {
    // 752 x 480 is the full-resolution image size, and the white surround gives the symbol the
    // quiet margin that readers need.
    frame_compare::run("convert -size 752x480 xc:white " + png +
                       " -gravity center -composite -type Grayscale -depth 8 BMP3:" + bmp);
}

TEST_F(ImageAnnotationMarksTest, DecodedSymbolsGetGreenQuadsAndTheirEscapedTexts) {
    const Symbol symbols[] = {
        {"qr", "printf 'QR\\tTAB' | qrencode -s 4 -o qr.png", "zbarimg -q --raw qr.png"},
        {"code128", "zint -b 20 -d 'Code 128 here' -o code128.png", "zbarimg -q --raw code128.png"},
        {"datamatrix", "printf 'DM text 1' | dmtxwrite -o datamatrix.png", "dmtxread datamatrix.png"},
    };
    // Replaces the list made in SetUp, which belongs to another product line and edition. The test
    // adds no tool itself, so the reading has to come from the default inspection set up next.
    emptyInspectionList(kBarcodeProductLine, Edition::Marq);
    ASSERT_EQ(0, GetInspectionList().ResetToDefaults());
    namespace fs = std::filesystem;
    for (const Symbol& s : symbols) {
        // The folder is made anew for each symbol, so that it holds no picture but the current one
        // when the inspection runs.
        fs::remove_all("InspLog");
        fs::create_directory("InspLog");
        quietly(s.make);
        placeInFrame(std::string(s.file) + ".png", std::string("InspLog/") + s.file + ".bmp");
        std::string read = quietly(s.decode);
        // The decoder ends its output with a line break that is not part of the symbol. A tab
        // inside the text stays and is escaped below.
        while (!read.empty() && read.back() == '\n')
            read.pop_back();
        ASSERT_FALSE(read.empty()) << s.file << ": the public decoder reads the symbol";
        // Displayed as printable characters, others as \xNN.
        std::u16string expected;
        for (const char c : read) {
            if (c >= 0x20 && c <= 0x7E) {
                expected += char16_t(c);
                continue;
            }
            char hex[8];
            // The cast to uint8_t keeps a byte above 0x7F from being sign-extended to eight hex
            // digits. A tab becomes \x09, always four characters, which is why hex + 4 ends the
            // copy.
            snprintf(hex, sizeof hex, "\\x%02x", unsigned(uint8_t(c)));
            expected += std::u16string(hex, hex + 4);
        }

        GetMainFrame()->RunNextInspection();
        FrameScreen frame;
        frame.screen->Invalidate(PegRect(0, 0, 399, 299));
        frame.screen->BeginDraw(nullptr);
        frame.screen->RectFill(PegRect(0, 0, 399, 299), 0x0000);
        frame.screen->EndDraw();
        frame.draw(&overlay());
        // The screen was black before the overlay was drawn, so green and red pixels can only come
        // from the overlay.
        int32_t green = 0, red = 0;
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 400; ++x) {
                green += frame.at(x, y) == kGreen ? 1 : 0;
                red += frame.at(x, y) == kRed ? 1 : 0;
            }
        EXPECT_GT(green, 40) << s.file << ": the quad of a read code";
        EXPECT_EQ(0, red) << s.file;

        RecordingScreen recording;
        // The overlay is drawn a second time into a screen that records the texts, since labels
        // are hard to check as pixels. The previous screen is put back before the recording one
        // goes out of scope, or the global pointer would outlive it.
        PegScreen* before = PegThing::Screen();
        PegThing::SetScreen(&recording);
        overlay().Draw();
        PegThing::SetScreen(before);
        EXPECT_NE(nullptr, recording.Text(expected))
            << s.file << ": label " << std::string(read.begin(), read.end());
    }
    fs::remove_all("InspLog");
}

} // namespace

namespace {

// Converting a NaN or 1e30 straight to an integer type is undefined in C++, so such corners have
// to be dealt with before they are packed into screen coordinates. The other two corners are
// ordinary, which leaves sides whose pixels can be checked.
TEST_F(ImageAnnotationMarksTest, CornersOutOfRangeAreKeptToSixteenBits) {
    emptyInspectionList(kBarcodeProductLine, Edition::Marq);
    auto* tool = addTool<Insp::BarcodeTool>(Insp::kBarcodeTool, u"Barcode1");
    BlockHeap* heap = buffer().inspection.heap;
    auto* code = new (heap) Insp::Barcode(heap);
    code->myRegion.valid = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    code->myRegion.corners[Insp::CodeRegion::kUpperLeft] = VC::FloatPoint(nan, nan);
    code->myRegion.corners[Insp::CodeRegion::kUpperRight] = VC::FloatPoint(100, 0);
    code->myRegion.corners[Insp::CodeRegion::kLowerLeft] = VC::FloatPoint(0, 100);
    code->myRegion.corners[Insp::CodeRegion::kLowerRight] = VC::FloatPoint(1e30f, -1e30f);
    // The code is put straight into the first result slot and the count is set to match, with no
    // reading done. The outcome below is set to pass, which goes with the green expected from the
    // quad.
    tool->myResultBarcodes[0] = code;
    tool->myResultBarcodeCount = 1;
    buffer().inspection.InspectionOutcome = kInspPass;
    FrameScreen frame;
    frame.screen->Invalidate(PegRect(0, 0, 399, 299));
    frame.screen->BeginDraw(nullptr);
    frame.screen->RectFill(PegRect(0, 0, 399, 299), 0x0000);
    frame.screen->EndDraw();
    frame.draw(&overlay());
    // The NaN corner counts as the image origin: the top side runs from it.
    const PackedPoint origin = ImageToScreen(0, 0);
    // Halfway along the top side, which runs from the origin towards (100, 0).
    const PackedPoint right = ImageToScreen(50, 0);
    EXPECT_EQ(kGreen, frame.at(PackedX(origin) + 1, PackedY(origin)));
    EXPECT_EQ(kGreen, frame.at(PackedX(right), PackedY(right)));
}

} // namespace
