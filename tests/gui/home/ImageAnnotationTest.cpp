/*
 * Fills an inspection buffer with known grey levels, shows it in the image view, and compares the
 * view's 320 x 240 pane with computed values or with pictures made by python and ImageMagick. A
 * minimal home screen hosts the view and is reached through a static pointer, because the shell
 * creates it. One shell serves the suite, so zoom, resolution, centre and display scale persist
 * and are reset before each test. The usual order is fill, ShowFrame, SetZoom; RenderImage follows
 * where a pan or a new display scale has to reach the screen.
 */
#include "gui/home/ImageAnnotation.h"

#include "datastore/inspections/InspBuf.h"
#include "gui/home/Rgb565.h"
#include "platform/peg/PegIcon.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/window/EmulatorWinMain.h"
#include "support/FrameCompare.h"
#include "support/PythonOracle.h"
#include "support/ShellInFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// An overlay without items: each lookup reports nothing found and leaves its output untouched.
// Nothing but the image itself can therefore reach the pane.
class NoOverlay : public DeviceOverlayCtrlBase {
public:
    void Redraw() override {}
    bool GetSelectedItem(OverlayItem&) const override { return false; }
    bool FindItem(int32_t, int32_t, OverlayItem&) const override { return false; }
    bool FindItemByName(const char16_t*, int32_t, OverlayItem&) const override { return false; }
    // The window is the whole full-resolution image with inclusive corners, whatever frame the
    // test has filled.
    void GetImagerWindow(VC::IntBox& out) const override { out = VC::IntBox(0, 0, 751, 479); }
};

// The least home screen that shows the view: its image icon and zoom label.
class PaneHome : public HomeScreenBase, public ImageViewHost {
public:
    // PEG rectangles include their last column and row, so + 399 and + 299 make a holder of 400 x
    // 300.
    PaneHome(int32_t left, int32_t top) : HomeScreenBase(PegRect(left, top, left + 399, top + 299)) {
        // The icon starts with an empty rectangle and no bitmap. The tests check that the view
        // supplies both once it renders.
        icon = new PegIcon(PegRect(), nullptr, 17, 1);
        AddToEnd(icon);
        view.SetHost(this);
        // The shell calls Create and keeps the result to itself, so the constructor publishes the
        // instance here for the tests. The destructor clears it again, and SetUp checks it before
        // use.
        current = this;
    }
    ~PaneHome() override { current = nullptr; }

    void UpdateOverlaysFromResults(InspBuf&) override {}
    void RelayoutScreens(const PegRect& rect) override { Resize(rect); }
    int32_t SetLayoutState(int32_t, int32_t) override { return 0; }
    void SetToolLabel(const char16_t*) override {}
    // Keeps the last factor reported by the view, so a test can see that a zoom change made by the
    // view itself reached the host.
    void SetZoomLabel(int32_t factor) override { zoomLabel = factor; }
    ImageAnnotationBase& ImageView() override { return view; }
    DeviceOverlayCtrlBase& OverlayCtrl() override { return overlay; }
    PegThing& ImageHolder() override { return *this; }
    PegIcon& ImageIcon() override { return *icon; }
    bool IsPendingShown() const override { return false; }

    // Has the form of the factory that ShellInFolder takes, so the shell builds this pane as its
    // home screen.
    static HomeScreenBase* Create(int32_t left, int32_t top) { return new PaneHome(left, top); }
    static PaneHome* current;

    ImageAnnotation view;
    NoOverlay overlay;
    PegIcon* icon = nullptr;
    int32_t zoomLabel = 0;
};

PaneHome* PaneHome::current = nullptr;

// Grey levels that change along both axes, so a crop or a replication
// that is off by a pixel shows.
uint8_t pattern(int32_t x, int32_t y) {
    // The product term changes the slope from place to place, so a shifted crop differs from the
    // right one. For (100, 7) the sum is 700 + 91 + 20 * 2 = 831, and 831 & 0xFF = 63.
    return uint8_t((x * 7 + y * 13 + (x / 5) * (y / 3)) & 0xFF);
}

// Level images in RGB565, widened to 8-bit RGB as the frame comparison
// does, by python from grey PGMs: arguments in pairs, PGM then PPM.
constexpr const char* kGreyTo565Script = R"(
import re, sys
for source, target in zip(sys.argv[1::2], sys.argv[2::2]):
    data = open(source, 'rb').read()
    header = re.match(rb'P5\s+(\d+)\s+(\d+)\s+255\s', data)
    w, h = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():header.end() + w * h]
    out = bytearray()
    for g in pixels:
        r, gg, b = g >> 3, g >> 2, g >> 3
        out += bytes(((r << 3) | (r >> 2), (gg << 2) | (gg >> 4), (b << 3) | (b >> 2)))
    open(target, 'wb').write(b'P6\n%d %d\n255\n' % (w, h) + bytes(out))
print('ok')
)";

// The header has the form the python script's pattern expects, with 255 as the greatest value. The
// pixels go out in one block of one byte each, which relies on the rows lying next to each other
// without padding.
void writePgm(const std::string& path, const VC::GrayImage& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels), std::streamsize(image.pixelCount()));
}

// Draws the pane into a PPM and counts the pixels that differ from the
// reference under ImageMagick's compare; "0" when they are equal.
std::string differingPixels(const std::string& name, const std::string& reference,
                            const COLORVAL* pixels, int32_t width, int32_t height) {
    // The name prefix keeps the pictures of different tests apart, as they are all written to the
    // same folder.
    const std::string drawn = name + "_pane.ppm";
    frame_compare::writePpm(drawn, width, height,
                            [&](int32_t x, int32_t y) { return pixels[y * width + x]; });
    // The AE metric is the number of differing pixels, and null: drops the difference picture.
    // ImageMagick prints the metric on its error stream, so the result depends on run returning
    // that stream too.
    return frame_compare::run("compare -metric AE " + reference + " " + drawn + " null:");
}

class ImageAnnotationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The factory is passed in so that the shell starts with the small pane instead of a full
        // home screen.
        shell = new ShellInFolder("imageview", PaneHome::Create);
        ASSERT_TRUE(shell->started);
    }
    static void TearDownTestSuite() { delete shell; }
    void SetUp() override {
        ASSERT_NE(nullptr, PaneHome::current);
        SetDisplayScale(1);
        SetAnnotationEnabled(true);
        // The centre is set last, because the home position depends on the resolution: 188, 120
        // for a half-resolution image and 376, 240 for a full one. Without it, the panning of an
        // earlier test would remain.
        view().SetZoom(1);
        view().SetFullResolution(false, true);
        view().View().centreX = view().View().homeX;
        view().View().centreY = view().View().homeY;
    }

    static ImageAnnotation& view() { return PaneHome::current->view; }
    static PaneHome& home() { return *PaneHome::current; }
    static InspBuf& frameBuffer() { return GetMainFrame()->GetRunBuffer(); }

    // The main frame's buffer holding the pattern at the base level (1 half,
    // 0 full resolution) over the region, or one grey level.
    static void fill(InspBuf& buffer, bool full, const VC::IntBox& region, int32_t grey = -1) {
        VC::Album& album = buffer.album;
        // The region gives the size of the base level. The pattern is counted from the region's
        // own corner, so for a window at (100, 50) pattern(0, 0) belongs to that image position.
        ASSERT_EQ(0, album.configure(full ? 0 : 1, region));
        // Levels made from the previous picture are dropped first. Only the base is marked valid
        // afterwards, so a full-resolution frame shown at zoom 1 gets a level 1 that belongs to
        // the new pixels.
        album.gray.invalidateLevels();
        VC::GrayImage& base = album.gray.levels[album.level];
        for (int32_t y = 0; y < base.height; ++y)
            for (int32_t x = 0; x < base.width; ++x)
                base.row(y)[x] = grey >= 0 ? uint8_t(grey) : pattern(x, y);
        ASSERT_TRUE(album.gray.setLevelValid(album.level, true));
        // The resolution in the inspection must agree with the base level chosen above, since the
        // view takes its own resolution from the frame it is shown.
        buffer.inspection.Resolution = full ? kFullResolution : kHalfResolution;
    }
    static void fillWhole(InspBuf& buffer, bool full, int32_t grey = -1) {
        fill(buffer, full,
             full ? VC::IntBox(0, 0, 751, 479) : VC::IntBox(0, 0, 375, 239), grey);
    }

    static ShellInFolder* shell;
};

ShellInFolder* ImageAnnotationTest::shell = nullptr;

TEST_F(ImageAnnotationTest, ANewViewIsAtZoomOneAroundTheHalfImageCentre) {
    // This view has no host and has never been shown a frame, so its values are those of the
    // constructor.
    ImageAnnotation fresh;
    EXPECT_EQ(1, fresh.GetZoom());
    EXPECT_FALSE(fresh.IsFullResolution());
    // The centre is half the image size: 376 / 2 = 188 and 240 / 2 = 120. After the
    // full-resolution frame it is 752 / 2 = 376 and 480 / 2 = 240.
    EXPECT_EQ(188.0f, fresh.View().centreX);
    EXPECT_EQ(120.0f, fresh.View().centreY);
    EXPECT_EQ(376, fresh.GetShownImageWidth());

    fillWhole(frameBuffer(), true);
    fresh.ShowFrame(&frameBuffer(), false, true);
    EXPECT_TRUE(fresh.IsFullResolution());
    EXPECT_EQ(376.0f, fresh.View().centreX);
    EXPECT_EQ(240.0f, fresh.View().centreY);
    EXPECT_EQ(752, fresh.GetShownImageWidth());
    EXPECT_EQ(480, fresh.GetShownImageHeight());
}

TEST_F(ImageAnnotationTest, ThePaneAtEveryZoomIsTheCropOfTheLevelEnlarged) {
    // The crop is the pane divided by the enlargement, placed around the home centre. Half
    // resolution at zoom 4 shows 320 / 4 = 80 by 240 / 4 = 60 pixels from 188 - 40 = 148 and 120 -
    // 30 = 90. At zoom 16 the top would be 120 - 7.5 = 112.5, and 113 is expected. A
    // full-resolution frame at zoom 2 or more is enlarged by half its zoom, as level 0 is twice as
    // large.
    struct Case {
        const char* name;
        bool full;
        int32_t zoom;
        int32_t shownLevel;
        const char* crop; // of the shown level around the home centre
        int32_t percent;
    } cases[] = {
        {"half_zoom1", false, 1, 1, "320x240+28+0", 100},
        {"half_zoom2", false, 2, 1, "160x120+108+60", 200},
        {"half_zoom4", false, 4, 1, "80x60+148+90", 400},
        {"half_zoom8", false, 8, 1, "40x30+168+105", 800},
        {"half_zoom16", false, 16, 1, "20x15+178+113", 1600},
        {"full_zoom1", true, 1, 1, "320x240+28+0", 100},
        {"full_zoom2", true, 2, 0, "320x240+216+120", 100},
        {"full_zoom4", true, 4, 0, "160x120+296+180", 200},
        {"full_zoom8", true, 8, 0, "80x60+336+210", 400},
        {"full_zoom16", true, 16, 0, "40x30+356+225", 800},
    };
    const auto levelName = [](const Case& c) {
        return std::string(c.full ? "full" : "half") + "_level" + std::to_string(c.shownLevel);
    };
    std::string levels; // each level image once, for one python run
    for (const Case& c : cases) {
        fillWhole(frameBuffer(), c.full);
        view().ShowFrame(&frameBuffer(), false, true);
        view().SetZoom(c.zoom);
        // The centre is put back to the home position after the zoom step, and the second
        // ShowFrame draws the pane around it.
        view().View().centreX = view().View().homeX;
        view().View().centreY = view().View().homeY;
        view().ShowFrame(&frameBuffer(), false, true);
        const std::string name = c.name;
        const std::string level = levelName(c);
        // The string serves both as the list of levels already written and as the argument list
        // for python, in pairs of source and target.
        if (levels.find(level + ".pgm") == std::string::npos) {
            // Written after the frame has been shown, because level 1 of a full-resolution frame
            // does not exist until the view has asked for it.
            writePgm(level + ".pgm", frameBuffer().album.gray.levels[c.shownLevel]);
            levels += level + ".pgm " + level + ".ppm ";
        }
        const COLORVAL* pane = view().PanePixels();
        // The pane is saved at once, since the next case draws over the same pixels. The
        // comparison has to wait until python has made the reference levels.
        frame_compare::writePpm(name + "_pane.ppm", 320, 240,
                                [&](int32_t x, int32_t y) { return pane[y * 320 + x]; });
        // The stored centre stays in the image's own units.
        EXPECT_EQ(view().View().homeX, view().View().centreX) << name;
        EXPECT_EQ(view().View().homeY, view().View().centreY) << name;
        // At display scale 1 the icon points at the pane's own pixels and not at a copy.
        EXPECT_EQ(pane, reinterpret_cast<const COLORVAL*>(home().icon->GetIcon()->pixels)) << name;
        // The margins are (400 - 320) / 2 = 40 and (300 - 240) / 2 = 30.
        EXPECT_EQ(PegRect(40, 30, 359, 269), home().icon->Rect()) << name << ": centred";
    }
    ASSERT_EQ("ok\n", RunPython("grey565", kGreyTo565Script, levels));
    for (const Case& c : cases) {
        const std::string name = c.name;
        // -sample repeats pixels without blending them, as the view is expected to do, and +repage
        // drops the offset left by the crop so that both pictures have the same canvas.
        EXPECT_EQ("0", frame_compare::run("convert " + levelName(c) + ".ppm -crop " + c.crop +
                                          " +repage -sample " + std::to_string(c.percent) +
                                          "% png:- | compare -metric AE png:- " + name +
                                          "_pane.ppm null:"))
            << name;
    }
}

TEST_F(ImageAnnotationTest, PanningAtZoomFourStopsAtTheImageEdges) {
    fillWhole(frameBuffer(), false);
    view().ShowFrame(&frameBuffer(), false, true);
    view().SetZoom(4);
    // At zoom 4 the pane shows 80 x 60 image pixels, so the centre stays 40 from the sides and 30
    // from the top and bottom: x from 40 to 336, y from 30 to 210. The cases build on each other,
    // so -5000 starts from 336, and the last moves (50, 30) by (-3, 7) to (47, 37).
    struct Case {
        int32_t dx, dy;
        float x, y;
    } cases[] = {{1000, 0, 336, 120}, {-5000, 0, 40, 120}, {10, 0, 50, 120},
                 {0, 500, 50, 210}, {0, -500, 50, 30}, {-3, 7, 47, 37}};
    for (const Case& c : cases) {
        // The offsets are in image pixels, not in enlarged screen pixels: 10 moves the centre from
        // 40 to 50.
        view().RenderImage(c.dx, c.dy);
        EXPECT_EQ(c.x, view().View().centreX) << c.dx << ", " << c.dy;
        EXPECT_EQ(c.y, view().View().centreY) << c.dx << ", " << c.dy;
    }
}

TEST_F(ImageAnnotationTest, TheOverviewHasItsBordersAndIsWhiteOutsideTheWindow) {
    const COLORVAL grey = Gray8ToRgb565(200);
    const COLORVAL white = 0xFFFF;
    struct Probe {
        int32_t x, y;
        COLORVAL want;
    };
    // The reduced image fills columns 10 to 309 and rows 24 to 215, that is 300 x 192 in the
    // middle of the pane, and the border around it is 0. The probes sit in pairs on both sides of
    // each edge, so a shift of one pixel fails. For a window, the rest of that area is white, not
    // border.
    struct Case {
        const char* what;
        bool full;
        VC::IntBox region;
        std::vector<Probe> probes;
    } cases[] = {
        {"whole half-resolution image", false, VC::IntBox(0, 0, 375, 239),
         {{9, 100, 0}, {10, 100, grey}, {309, 100, grey}, {310, 100, 0}, {100, 23, 0},
          {100, 24, grey}, {100, 215, grey}, {100, 216, 0}}},
        {"whole full-resolution image", true, VC::IntBox(0, 0, 751, 479),
         {{9, 24, 0}, {10, 24, grey}, {309, 215, grey}, {310, 215, 0}, {309, 216, 0}}},
        // 200 x 120 at (100, 50), shrunk to 160 x 96 at (89, 63).
        {"half-resolution window", false, VC::IntBox(100, 50, 299, 169),
         {{9, 24, 0}, {10, 24, white}, {88, 100, white}, {89, 100, grey}, {248, 100, grey},
          {249, 100, white}, {100, 62, white}, {100, 63, grey}, {100, 158, grey},
          {100, 159, white}, {309, 215, white}, {310, 215, 0}}},
    };
    for (Case& c : cases) {
        fill(frameBuffer(), c.full, c.region, 200);
        view().ShowFrame(&frameBuffer(), false, true);
        // No RenderImage is needed here: changing from zoom 1 or 0 to the overview must leave the
        // pane drawn for the frame just shown.
        view().SetZoom(0);
        EXPECT_EQ(view().View().homeX, view().View().centreX);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.want, view().PanePixels()[p.y * 320 + p.x])
                << c.what << " at " << p.x << ", " << p.y;
    }
}

TEST_F(ImageAnnotationTest, AWindowShowsWhiteAroundItAtZoomOne) {
    // The half-resolution window (100, 50)-(299, 169) over a white image,
    // cut around the home centre.
    const VC::IntBox region(100, 50, 299, 169);
    // SetUp has left zoom 1 and the home centre, and the window is filled with the pattern, so its
    // placement is checked as well as its extent.
    fill(frameBuffer(), false, region);
    view().ShowFrame(&frameBuffer(), false, true);
    writePgm("window.pgm", frameBuffer().album.gray.levels[1]);
    ASSERT_EQ("ok\n", RunPython("grey565", kGreyTo565Script, "window.pgm window.ppm"));
    // The window is laid at its own offset on a white 376 x 240 image. The crop then starts at 188
    // - 160 = 28 and 120 - 120 = 0, the same part that the pane shows at zoom 1.
    frame_compare::run("convert -size 376x240 xc:white window.ppm -geometry +100+50 -composite "
                       "-crop 320x240+28+0 +repage window_ref.png");
    EXPECT_EQ("0", differingPixels("window", "window_ref.png", view().PanePixels(), 320, 240));
}

TEST_F(ImageAnnotationTest, OnlyZoomStepsThatChangeTheLevelTakeTheFrameAgain) {
    fillWhole(frameBuffer(), true, 10);
    view().ShowFrame(&frameBuffer(), false, true);
    // Zoom 2 puts level 0 of the grey 10 frame into the work buffer. The frame is then refilled
    // with other greys without ShowFrame, so the grey in the pane tells whether a zoom step went
    // back to the buffer.
    view().SetZoom(2);
    const COLORVAL old = Gray8ToRgb565(10);
    // The new image arrives without being shown.
    fillWhole(frameBuffer(), true, 90);
    view().SetZoom(4);
    // A redraw without a pan still has to use the old work buffer, since zooms 2 and 4 both
    // enlarge level 0.
    view().RenderImage(0, 0);
    EXPECT_EQ(old, view().PanePixels()[0]) << "2 to 4 keeps the work buffer";
    view().SetZoom(2);
    EXPECT_EQ(old, view().PanePixels()[0]) << "4 to 2 keeps it too";
    // Zoom 1 needs level 1, which the work buffer does not hold, so the frame is read again and
    // the new grey 90 appears.
    view().SetZoom(1);
    EXPECT_EQ(Gray8ToRgb565(90), view().PanePixels()[0]) << "2 to 1 shows level 1";

    // Jumps that change the work buffer's form take the frame again too.
    fillWhole(frameBuffer(), true, 30);
    view().SetZoom(4);
    EXPECT_EQ(Gray8ToRgb565(30), view().PanePixels()[0]) << "1 to 4 shows level 0";
    view().SetZoom(0);
    EXPECT_EQ(0, view().PanePixels()[0]) << "4 to 0 shows the overview's border";
    // Pixel 0 of the overview is border and would be 0 for any frame, so a pixel inside the
    // reduced image is checked too.
    EXPECT_EQ(Gray8ToRgb565(30), view().PanePixels()[100 * 320 + 100]);
    fillWhole(frameBuffer(), true, 60);
    view().SetZoom(2);
    EXPECT_EQ(Gray8ToRgb565(60), view().PanePixels()[0]) << "0 to 2 shows level 0";
}

TEST_F(ImageAnnotationTest, TheEnlargedPictureHasTheSizeOfItsScale) {
    // At half resolution the size follows the scale alone: 376 * 3 = 1128 at scale 3, even at zoom
    // 2. At full resolution, level 0 keeps its 752 columns at scale 2 and doubles to 1504 at scale
    // 3. The overview multiplies the pane: 320 * 3 = 960.
    struct Case {
        const char* what;
        bool full;
        int32_t scale, zoom;
        int32_t width, height;
    } cases[] = {
        {"half resolution at scale 2", false, 2, 1, 752, 480},
        {"half resolution at scale 3", false, 3, 2, 1128, 720},
        {"full resolution at scale 2", true, 2, 2, 752, 480},
        {"full resolution at scale 3", true, 3, 4, 1504, 960},
        {"the overview at scale 2", false, 2, 0, 640, 480},
        {"the overview at scale 3", true, 3, 0, 960, 720},
        {"scale 0 counts as 1", false, 0, 1, 320, 240},
    };
    for (const Case& c : cases) {
        fillWhole(frameBuffer(), c.full);
        view().ShowFrame(&frameBuffer(), false, true);
        // The scale is raised after ShowFrame, because a full-resolution frame arriving on an
        // enlarged pane can change the scale and zoom by itself. It goes back to 1 at the end of
        // each case for the same reason.
        SetDisplayScale(c.scale);
        view().SetZoom(c.zoom);
        // Setting the scale alone does not build the larger picture; a redraw with no movement
        // does.
        view().RenderImage(0, 0);
        const PegBitmap* shown = home().icon->GetIcon();
        ASSERT_NE(nullptr, shown) << c.what;
        EXPECT_EQ(c.width, shown->width) << c.what;
        EXPECT_EQ(c.height, shown->height) << c.what;
        EXPECT_EQ(c.width, home().icon->Rect().Width()) << c.what;
        EXPECT_EQ(c.height, home().icon->Rect().Height()) << c.what;
        SetDisplayScale(1);
    }
}

TEST_F(ImageAnnotationTest, TheOverviewEnlargedIsThePaneReplicated) {
    fillWhole(frameBuffer(), false);
    view().ShowFrame(&frameBuffer(), false, true);
    view().SetZoom(0);
    SetDisplayScale(2);
    view().RenderImage(0, 0);
    const PegBitmap* shown = home().icon->GetIcon();
    // The size is asserted first, because the comparison below reads 640 x 480 pixels from this
    // bitmap.
    ASSERT_EQ(640, shown->width);
    const auto* pixels = reinterpret_cast<const COLORVAL*>(shown->pixels);
    frame_compare::writePpm("overview.ppm", 320, 240, [&](int32_t x, int32_t y) {
        return view().PanePixels()[y * 320 + x];
    });
    // -sample 200% turns each pixel into a 2 x 2 block, so the comparison also shows that the
    // enlargement does no smoothing.
    frame_compare::run("convert overview.ppm -sample 200% overview_ref.png");
    EXPECT_EQ("0", differingPixels("overview", "overview_ref.png", pixels, 640, 480));
}

TEST_F(ImageAnnotationTest, AFullResolutionFrameOnAnEnlargedPaneFollowsTheResizeRule) {
    fillWhole(frameBuffer(), false);
    view().ShowFrame(&frameBuffer(), false, true);
    // The enlarged scale is set while a half-resolution frame is shown, so the next frame brings
    // the change of resolution to a pane that is already enlarged.
    SetDisplayScale(4);
    // Cleared so that the 2 found below must have been reported during the next ShowFrame.
    home().zoomLabel = 0;
    fillWhole(frameBuffer(), true);
    view().ShowFrame(&frameBuffer(), false, true);
    EXPECT_EQ(3, DisplayScale());
    EXPECT_EQ(2, view().GetZoom());
    EXPECT_EQ(2, home().zoomLabel);
    // Level 0 at its own size, twice enlarged.
    const PegBitmap* shown = home().icon->GetIcon();
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(1504, shown->width);
    const auto* pixels = reinterpret_cast<const COLORVAL*>(shown->pixels);
    // The last pixel of the 1504 x 960 picture must come from the last pixel of level 0. In the
    // line after it, row 14 and column 200 halve to the source pixel (100, 7).
    EXPECT_EQ(Gray8ToRgb565(pattern(751, 479)), pixels[960 * 1504 - 1]);
    EXPECT_EQ(Gray8ToRgb565(pattern(100, 7)), pixels[14 * 1504 + 200]);
}

TEST_F(ImageAnnotationTest, TheOverviewIsOfTheBufferPassedIn) {
    fillWhole(frameBuffer(), false, 50);
    view().ShowFrame(&frameBuffer(), false, true);
    view().SetZoom(0);
    // A second buffer that is not the main frame's. The main one keeps its grey 50, so 200 in the
    // pane can only come from the buffer passed in.
    auto other = std::make_unique<InspBuf>();
    fillWhole(*other, false, 200);
    view().ShowFrame(other.get(), false, true);
    EXPECT_EQ(Gray8ToRgb565(200), view().PanePixels()[100 * 320 + 100]);
    // Without a buffer, the overview is built with transparent pixels where the image was, and
    // RenderImage then carries them to the pane.
    view().BuildOverview(nullptr);
    view().RenderImage(0, 0);
    EXPECT_EQ(kTransparentPixel, view().PanePixels()[100 * 320 + 100]);
}

TEST_F(ImageAnnotationTest, ZoomAndResolutionGiveTheScalesAndCentres) {
    // In these cases the replication equals the zoom at half resolution and half the zoom at full
    // resolution, but at least 1 there. The zoomed centre is the home centre times the
    // replication, as in 376 * 4 = 1504. Where a full-resolution frame shows level 1 it is 376 / 2
    // = 188.
    struct Case {
        bool full;
        int32_t zoom, scale;
        int32_t replication, screenScale;
        float zoomedX;
    } cases[] = {
        {false, 0, 1, 0, 0, 0},      {false, 4, 2, 4, 8, 752},   {true, 0, 1, 1, 1, 188},
        {true, 1, 3, 1, 2, 188},     {true, 4, 1, 2, 2, 752},    {true, 8, 3, 4, 8, 1504},
        {true, 16, 2, 8, 8, 3008},
    };
    for (const Case& c : cases) {
        view().SetZoom(c.zoom);
        view().SetFullResolution(c.full, true);
        // Read after the resolution is set, since the home centre changes with it.
        view().View().centreX = view().View().homeX;
        SetDisplayScale(c.scale);
        EXPECT_EQ(c.replication, view().GetReplicationFactor()) << c.full << " " << c.zoom;
        EXPECT_EQ(c.screenScale, view().GetScreenScale()) << c.full << " " << c.zoom;
        VC::FloatPoint centre;
        view().GetZoomedCentre(centre);
        EXPECT_EQ(c.zoomedX, centre.x) << c.full << " " << c.zoom;
    }
    SetDisplayScale(1);
    for (bool full : {false, true}) {
        view().SetFullResolution(full, true);
        // Without the flag the result includes the place of the image in the pane, so the image
        // origin maps to (9, 24).
        const VC::IntPoint corner = view().ImageToOverview(VC::IntPoint(0, 0), false);
        EXPECT_EQ(9, corner.x) << full;
        EXPECT_EQ(24, corner.y) << full;
        // With the flag that offset is left out. The factor is 0.8 at half and 0.4 at full
        // resolution, and the result is one less than the product: 10 * 0.8 gives 7 and 10 * 0.4
        // gives 3.
        const VC::IntPoint origin = view().ImageToOverview(VC::IntPoint(10, 10), true);
        EXPECT_EQ(full ? 3 : 7, origin.x) << full;
    }
    // The values expected for the far corner are those of one less, halved: (10 - 1) / 2 = 4, and
    // (0 - 1) / 2 = 0 because integer division drops the fraction towards zero. An arithmetic
    // shift would give -1 there.
    VC::IntBox box(3, 5, 10, 0);
    HalveBox(box);
    EXPECT_EQ(1, box.p0.x);
    EXPECT_EQ(2, box.p0.y);
    EXPECT_EQ(4, box.p1.x);
    EXPECT_EQ(0, box.p1.y) << "truncated toward zero";
}

} // namespace
