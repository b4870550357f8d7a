// Inspections with a Barcode tool and the Test tool run on sensor frames of
// symbols made by the public encoders: zint (linear codes, drawn by
// tests/fixtures/linear_frames.py), qrencode and zint (QR Code and Micro QR)
// and dmtxwrite (Data Matrix, tests/fixtures/datamatrix/symbols.txt). What
// each frame holds comes from the encoders and the placement, never from the
// decoders.
#include "decode/matrix/qr/QrFrameTools.h"
#include "support/BarcodeInspection.h"
#include "support/DataMatrixFrames.h"
#include "support/LinearFrames.h"
#include "support/NoiseFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Insp::BarcodeTool;
using Insp::CodeRegion;

using barcodeinspection::BarcodeInspection;
using barcodeinspection::kHeight;
using barcodeinspection::kWidth;
using barcodeinspection::Pixels;

// An upright corner list of a code: upper left, upper right, lower left,
// lower right as (x, y), the region's own order.
struct Outline {
    // The two arrays run in parallel: x[i] and y[i] are one corner, and i matches the index into
    // CodeRegion::corners, so expectRegion can compare the two without any reordering.
    float x[4];
    float y[4];
};

// Frames drawn at build time by tests/fixtures/linear_frames.py.
const std::vector<linearframes::Frame>& linearFrames() {
    // The frames are loaded on the first call and then shared by the tests of this program. Being
    // const and static, the vector stays put, so references handed out by linearFrame remain
    // valid.
    static const std::vector<linearframes::Frame> frames =
        linearframes::loadFrames(std::string(QUELO_FIXTURE_DIR) + "/linear_frames");
    return frames;
}

const linearframes::Frame& linearFrame(const std::string& name) {
    for (const linearframes::Frame& frame : linearFrames())
        if (frame.name == name)
            return frame;
    // ADD_FAILURE marks the test as failed but does not leave it, so the caller still gets a frame
    // to work on. That frame is empty, and callers check its codes or its pixel count before they
    // use it.
    ADD_FAILURE() << "no linear frame " << name;
    // The empty frame is static because the function returns a reference, which a plain local
    // would not outlive.
    static const linearframes::Frame none;
    return none;
}

Outline linearOutline(const linearframes::FrameCode& code) {
    // The frame lists upper left, lower left, lower right, upper right.
    const int32_t from[4] = {0, 3, 1, 2};
    Outline o{};
    for (int32_t i = 0; i < 4; ++i) {
        // Slot 1, the upper right, takes source corner 3; slot 2, the lower left, takes source
        // corner 1; slot 3 takes source corner 2. Copying straight across would swap corners and
        // fail expectRegion on a correct read.
        o.x[i] = static_cast<float>(code.corners[from[i]].column);
        o.y[i] = static_cast<float>(code.corners[from[i]].row);
    }
    return o;
}

// A Data Matrix symbol of the fixtures, upright on a light frame.
struct DataMatrixFrame {
    Pixels pixels;
    std::string text;
    Outline outline;
};

// The top, left and module size are in pixels. With the defaults a symbol 16 modules wide spans 16
// * 5 = 80 pixels, from about column 330 to 410. Tests that put two symbols in one frame pass
// another left, so that the symbols fall on different sides of the split.
DataMatrixFrame dataMatrixFrame(const char* name, float top = 200, float left = 330,
                                float module = 5, double dotSize = 0) {
    using namespace DataMatrixTest;
    const SymbolFixture* fixture = fixtureNamed(name);
    EXPECT_NE(fixture, nullptr) << name;
    GreyImage image(kHeight, kWidth, 230);
    const Placement placement = uprightPlacement(fixture->modules, top, left, module);
    DrawStyle style;
    // The size stays 0 for a printed symbol; the dot-peened test passes 0.75 to get a dotted one.
    style.dotSize = dotSize;
    drawSymbol(image, fixture->modules, placement, style);
    // The placement lists upper left, lower left, lower right, upper right.
    const int32_t from[4] = {0, 3, 1, 2};
    Outline o{};
    for (int32_t i = 0; i < 4; ++i) {
        // The outline comes from the same placement that drawSymbol used, so the expected corners
        // follow from the drawing and not from a decoder's answer.
        o.x[i] = placement.corners[from[i]].column;
        o.y[i] = placement.corners[from[i]].row;
    }
    return {image.pixels, fixture->text, o};
}

struct QrFrame {
    Pixels pixels;
    Outline outline;
};

// A symbol printed crisp at (left, top), dark on light or light on dark.
QrFrame qrFrame(const qrtest::Grid& grid, bool inverted = false, float module = 5, float left = 250,
                float top = 120) {
    qrtest::Image image = qrtest::crispFrame(grid, module, left, top);
    // The pixels are copied into the type that the inspection takes, and the inversion below works
    // on this copy.
    Pixels pixels(image.pixels.begin(), image.pixels.end());
    if (inverted)
        for (uint8_t& p : pixels)
            p = static_cast<uint8_t>(255 - p);
    // The symbol's outer edges, where pixel centres lie on whole numbers.
    const float x0 = left - 0.5f;
    const float y0 = top - 0.5f;
    // A grid of 25 modules at 5 pixels is 125 pixels wide, so with left = 250 the outer edges lie
    // at 249.5 and 374.5. Without the half pixel the outline would run through the centres of the
    // first pixels.
    const float side = grid.size * module;
    // The order is upper left, upper right, lower left, lower right, so the x values alternate
    // while the y values come in pairs.
    Outline o{{x0, x0 + side, x0, x0 + side}, {y0, y0, y0 + side, y0 + side}};
    return {pixels, o};
}

// The tolerance is in pixels and holds for x and y separately. An ASSERT needs a function
// returning void and leaves just this helper, so after an invalid region the calling test goes on
// with its next check.
void expectRegion(const CodeRegion& region, const Outline& outline, float within) {
    ASSERT_TRUE(region.valid);
    const char* names[4] = {"upper left", "upper right", "lower left", "lower right"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(region.corners[i].x, outline.x[i], within) << names[i];
        EXPECT_NEAR(region.corners[i].y, outline.y[i], within) << names[i];
    }
}

Pixels blankFrame() {
    // The cast comes before the multiplication so that the product is worked out as size_t. The
    // value 230 is the same light grey that dataMatrixFrame uses as its ground.
    return Pixels(static_cast<size_t>(kWidth) * kHeight, 230);
}

// Pastes a frame's pixels of columns [from, to) over another's.
Pixels besideEachOther(const Pixels& left, const Pixels& right, int32_t split) {
    // Nothing is shifted: columns below split keep the left frame's pixels and the rest come from
    // the same columns of the right frame. The left symbol must therefore end before split and the
    // right one start at or after it, or it is cut.
    Pixels out = left;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = split; x < kWidth; ++x)
            out[static_cast<size_t>(y) * kWidth + x] = right[static_cast<size_t>(y) * kWidth + x];
    return out;
}

// Builds a table of frames with the expected type, text and corners, then runs them all through
// one inspection. The Test tool's expected text is set before each run, so a pass means that the
// text matched and not merely that something was read.
TEST(BarcodeToolRunTest, EachSymbologySelectionReadsItsCodeAndDecidesThroughTheTestTool) {
    struct Case {
        const char* shows;
        int32_t selection;
        int32_t type;
        Pixels pixels;
        std::string text;
        Outline outline;
        float within;
        // This comes last and has a default so that rows which need no second run can leave it
        // out.
        bool alsoAnotherText = false;
    };
    std::vector<Case> cases;
    struct LinearCase {
        const char* frame;
        // Selection and expected type are kept apart because a search for all linear kinds must
        // still report the specific kind: ean13_turned selects kBarcodeAllLinear and expects
        // kBarcodeEan13.
        int32_t selection;
        int32_t type;
    };
    for (const LinearCase& l :
         {LinearCase{"code128_upright", Insp::kBarcodeCode128, Insp::kBarcodeCode128},
          LinearCase{"code39_upright", Insp::kBarcodeCode39, Insp::kBarcodeCode39},
          LinearCase{"codabar_upright", Insp::kBarcodeCodabar, Insp::kBarcodeCodabar},
          LinearCase{"i2of5_upright", Insp::kBarcodeInterleaved2of5, Insp::kBarcodeInterleaved2of5},
          LinearCase{"ean13_upright", Insp::kBarcodeEan13, Insp::kBarcodeEan13},
          LinearCase{"ean8_upright", Insp::kBarcodeEan8, Insp::kBarcodeEan8},
          LinearCase{"upce_upright", Insp::kBarcodeUpcE, Insp::kBarcodeUpcE},
          LinearCase{"pharmacode_upright", Insp::kBarcodePharmacode, Insp::kBarcodePharmacode},
          LinearCase{"postnet_11_upright", Insp::kBarcodePostnet, Insp::kBarcodePostnet},
          LinearCase{"imail_11_upright", Insp::kBarcodeIntelligentMail,
                     Insp::kBarcodeIntelligentMail},
          LinearCase{"ean13_turned", Insp::kBarcodeAllLinear, Insp::kBarcodeEan13},
          LinearCase{"code128_quarter_turn", Insp::kBarcodeAllLinear, Insp::kBarcodeCode128}}) {
        const linearframes::Frame& f = linearFrame(l.frame);
        // For a name that is not found, linearFrame has already recorded the failure; skipping the
        // row keeps codes[0] below from reading an empty list.
        if (f.codes.empty())
            continue;
        // The last value, cases.empty(), is worked out before the row is added, so it is true for
        // the first linear row and false for the later ones. One linear frame is thus also run
        // against a wrong text. Linear corners get 6 pixels of tolerance, where the matrix codes
        // get 2.5.
        cases.push_back({l.frame, l.selection, l.type, f.pixels, f.codes[0].text,
                         linearOutline(f.codes[0]), 6.0f, cases.empty()});
    }
    const DataMatrixFrame dm = dataMatrixFrame("ascii_16x16");
    cases.push_back({"Data Matrix", Insp::kBarcodeDataMatrix, Insp::kBarcodeDataMatrix, dm.pixels,
                     dm.text, dm.outline, 2.5f, true});
    const QrFrame qr = qrFrame(qrtest::qrencode({"-v", "2", "-l", "M"}, "QUELO QR 2"));
    cases.push_back({"QR Code", Insp::kBarcodeQrCode, Insp::kBarcodeQrCode, qr.pixels, "QUELO QR 2",
                     qr.outline, 2.5f, true});
    const QrFrame micro = qrFrame(qrtest::qrencode({"-M", "-v", "3"}, "MICRO3"));
    cases.push_back({"Micro QR", Insp::kBarcodeQrCode, Insp::kBarcodeQrCode, micro.pixels, "MICRO3",
                     micro.outline, 2.5f});
    // With the full mask the result must still name the kind that was in the frame, which shows
    // that the other searches do not claim the symbol first.
    const int32_t everything = static_cast<int32_t>(Insp::kBarcodeSelectionBits);
    cases.push_back({"QR Code with every symbology selected", everything, Insp::kBarcodeQrCode,
                     qr.pixels, "QUELO QR 2", qr.outline, 2.5f});
    cases.push_back({"Data Matrix with every symbology selected", everything,
                     Insp::kBarcodeDataMatrix, dm.pixels, dm.text, dm.outline, 2.5f});

    BarcodeInspection b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // The inspection is shared between rows, and kinds decoded earlier are tried first.
        // Emptying the list makes each row start from the fixed order instead of depending on the
        // row before it.
        b.context.decodedSymbologies.count = 0;
        ASSERT_TRUE(b.select(c.selection));
        ASSERT_TRUE(b.expectText(c.text));
        b.run(c.pixels);
        EXPECT_EQ(b.tool->myResultStatus, Insp::kToolOk);
        EXPECT_EQ(b.tool->myResultReadStatus, Insp::kBarcodeRead);
        // This one is an ASSERT because the lines below index the first result, which would not be
        // there if the count were 0.
        ASSERT_EQ(b.tool->myResultBarcodeCount, 1);
        EXPECT_EQ(b.tool->myResultBadBarcodeCount, 0);
        EXPECT_EQ(b.tool->myResultBarcodes[0]->myType, c.type);
        EXPECT_EQ(b.code(0), c.text);
        expectRegion(b.tool->myResultBarcodes[0]->myRegion, c.outline, c.within);
        EXPECT_EQ(b.insp.InspectionOutcome, kInspPass);
        if (!c.alsoAnotherText)
            continue;
        // The second run uses the same pixels and changes just the expected text. The count must
        // still be 1 while the outcome turns to fail, so the failure comes from the comparison and
        // not from a lost read.
        ASSERT_TRUE(b.expectText(c.text + "X"));
        b.run(c.pixels);
        EXPECT_EQ(b.tool->myResultBarcodeCount, 1);
        EXPECT_EQ(b.insp.InspectionOutcome, kInspFail) << "another text fails";
    }
}

TEST(BarcodeToolRunTest, FewerCodesThanWantedRanButDidNotRead) {
    const linearframes::Frame& three = linearFrame("three_codes");
    // The rows below ask for 3, 2 and 4 codes, which mean exact, fewer and one too many only if
    // the frame holds three.
    ASSERT_EQ(three.codes.size(), 3u);
    struct Case {
        const char* shows;
        int32_t wanted;
        int32_t readStatus;
        int32_t outcome;
    };
    for (const Case& c :
         {Case{"exactly the codes in the frame", 3, Insp::kBarcodeRead, kInspPass},
          Case{"fewer wanted: the first ones", 2, Insp::kBarcodeRead, kInspPass},
          Case{"one more than the frame holds", 4, Insp::kBarcodeNoRead, kInspFail}}) {
        SCOPED_TRACE(c.shows);
        BarcodeInspection b;
        ASSERT_TRUE(b.select(Insp::kBarcodeAllLinear, c.wanted));
        b.run(three.pixels);
        EXPECT_EQ(b.tool->myResultStatus, Insp::kToolOk) << "no time-out: the tool ran";
        EXPECT_EQ(b.tool->myResultReadStatus, c.readStatus);
        // The tool keeps what it found even when it falls short: with 4 wanted it stores 3 and
        // reports no read, and with 2 wanted it stops at 2.
        EXPECT_EQ(b.tool->myResultBarcodeCount, std::min(c.wanted, 3));
        EXPECT_EQ(b.insp.InspectionOutcome, c.outcome);
        // Starting at 1 lets each code be compared with the one before it. Equal heights are
        // allowed, as the check is less than or equal.
        for (int32_t i = 1; i < b.tool->myResultBarcodeCount; ++i) {
            const auto& before =
                b.tool->myResultBarcodes[i - 1]->myRegion.corners[CodeRegion::kLowerLeft];
            const auto& after =
                b.tool->myResultBarcodes[i]->myRegion.corners[CodeRegion::kLowerLeft];
            EXPECT_LE(before.y, after.y) << "sorted by the lower-left corner";
        }
    }

    BarcodeInspection none;
    // With every kind selected and nothing in the frame, the tool must still finish normally. An
    // empty frame shows up in the read status and the outcome, not as an error of the tool.
    ASSERT_TRUE(none.select(static_cast<int32_t>(Insp::kBarcodeSelectionBits)));
    none.run(blankFrame());
    EXPECT_EQ(none.tool->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(none.tool->myResultReadStatus, Insp::kBarcodeNoRead);
    EXPECT_EQ(none.tool->myResultBarcodeCount, 0);
    EXPECT_EQ(none.insp.InspectionOutcome, kInspFail);
}

// With every symbology selected the bar symbologies after the all-linear
// search go over its record of the frame: what the tool reads is what the
// first kind in the tool's order that reads the frame alone reads, on a
// fresh run of its own, and noise reads nothing.
TEST(BarcodeToolRunTest, EverySymbologyReadsWhatTheFirstKindThatReadsAloneReads) {
    using namespace Insp;
    // This must stay in step with the tool's fixed order, which KindsDecodedLastAreTriedFirst
    // checks with an empty list. If the two differ, the first kind that reads alone may not be the
    // one that the full selection reaches first.
    const int32_t order[] = {kBarcodeDataMatrix, kBarcodeAllLinear, kBarcodeIntelligentMail,
                             kBarcodeCode128,    kBarcodeCode39,    kBarcodeCodabar,
                             kBarcodeInterleaved2of5, kBarcodeEan13, kBarcodeEan8,
                             kBarcodeUpcE,       kBarcodePostnet,   kBarcodePharmacode,
                             kBarcodeQrCode};
    std::vector<std::pair<std::string, Pixels>> frames;
    for (const char* name : {"code128_upright", "codabar_upright", "i2of5_upright", "upce_upright",
                             "pharmacode_upright", "postnet_11_upright", "three_codes"})
        frames.emplace_back(name, linearFrame(name).pixels);
    const linearframes::Frame noise = linearframes::noiseFrame(20.0);
    frames.emplace_back(noise.name, noise.pixels);
    for (const auto& [name, pixels] : frames) {
        SCOPED_TRACE(name);
        // A frame that was not found has no pixels, so this stops the test before an image of the
        // wrong size reaches the tool.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
        BarcodeInspection every;
        ASSERT_TRUE(every.select(static_cast<int32_t>(kBarcodeSelectionBits)));
        every.run(pixels);
        EXPECT_EQ(every.tool->myResultStatus, kToolOk);
        // Zero stands for no kind having read the frame; the entries of the order list are
        // selection bits and so are not zero.
        int32_t readBy = 0;
        for (const int32_t kind : order) {
            // A new inspection for each kind keeps the list of decoded kinds from one run out of
            // the next.
            BarcodeInspection alone;
            ASSERT_TRUE(alone.select(kind));
            alone.run(pixels);
            if (alone.tool->myResultBarcodeCount == 0)
                continue;
            readBy = kind;
            // One code is expected even for three_codes, since the selection is made without a
            // wanted count.
            ASSERT_EQ(every.tool->myResultBarcodeCount, 1);
            EXPECT_EQ(every.tool->myResultBarcodes[0]->myType, alone.tool->myResultBarcodes[0]->myType);
            EXPECT_EQ(every.code(0), alone.code(0));
            // The first kind that reads settles the comparison. Later kinds might read the same
            // bars in another way, but the full selection would not get that far.
            break;
        }
        if (readBy == 0) {
            EXPECT_EQ(every.tool->myResultReadStatus, kBarcodeNoRead);
            EXPECT_EQ(every.tool->myResultBarcodeCount, 0);
        } else {
            EXPECT_EQ(every.tool->myResultReadStatus, kBarcodeRead);
        }
        // This works in both directions: noise must be read by no kind, and every other frame must
        // be read by some kind, so a frame that nothing can read does not pass unnoticed.
        EXPECT_EQ(readBy == 0, name == noise.name) << "read by " << readBy;
    }
}

// The QR decoder sees these symbols but does not read them; each is a
// failed read, including the kinds the tool once dropped silently.
TEST(BarcodeToolRunTest, QrSymbolsSeenButNotReadAreFailedReads) {
    // Version 1 is 21 modules wide, so rows and columns 9 to 20 form a 12 by 12 block, and turning
    // over every second module changes 72 of them. The three finder patterns and the format
    // information lie outside the block, so the symbol is still found and fails later, in its
    // data.
    qrtest::Grid broken = qrtest::qrencode({"-v", "1", "-l", "L"}, "BROKEN");
    // Data modules of the lower right turned over: more than level L repairs.
    for (int32_t r = 9; r < broken.size; ++r)
        for (int32_t c = 9; c < broken.size; ++c)
            if ((r + c) % 2 == 0)
                broken.modules[r * broken.size + c] ^= 1;
    struct Case {
        const char* shows;
        qrtest::Grid grid;
    };
    for (const Case& c :
         {Case{"an uncorrectable symbol", broken},
          Case{"ECI", qrtest::zint({"-b", "QRCODE", "--eci=26"}, "\xC3\xA9")},
          Case{"structured append", qrtest::zint({"-b", "QRCODE", "--structapp=1,2"}, "AB")}}) {
        SCOPED_TRACE(c.shows);
        const QrFrame frame = qrFrame(c.grid);
        BarcodeInspection b;
        ASSERT_TRUE(b.select(Insp::kBarcodeQrCode));
        b.run(frame.pixels);
        EXPECT_EQ(b.tool->myResultStatus, Insp::kToolOk);
        EXPECT_EQ(b.tool->myResultReadStatus, Insp::kBarcodeNoRead);
        EXPECT_EQ(b.tool->myResultBarcodeCount, 0);
        // A symbol that was seen must leave exactly one entry here. A count of 0 would mean that
        // it was dropped, which the read status alone could not tell from an empty frame.
        ASSERT_EQ(b.tool->myResultBadBarcodeCount, 1);
        EXPECT_EQ(b.tool->myResultBadBarcodes[0]->myReason, Insp::kBadReadUndecodable);
        // A failed read still carries its position, so the place of the unreadable symbol can be
        // shown.
        EXPECT_TRUE(b.tool->myResultBadBarcodes[0]->myRegion.valid);
        EXPECT_EQ(b.insp.InspectionOutcome, kInspFail);
    }
}

TEST(BarcodeToolRunTest, FailedReadsStayUntilTheWantedCountIsRead) {
    const DataMatrixFrame dm = dataMatrixFrame("ascii_16x16", 200, 80);
    const QrFrame eci =
        qrFrame(qrtest::zint({"-b", "QRCODE", "--eci=26"}, "\xC3\xA9"), false, 5, 450);
    // The Data Matrix symbol starts at column 80 and is about 80 pixels wide, and the QR Code
    // starts at 450, so a split at column 376 cuts neither.
    const Pixels both = besideEachOther(dm.pixels, eci.pixels, 376);
    for (int32_t wanted : {1, 2}) {
        SCOPED_TRACE(wanted);
        BarcodeInspection b;
        // The frame holds one readable symbol and one that fails. Wanting 1 can be met and wanting
        // 2 cannot, which is the difference that the two rounds test.
        ASSERT_TRUE(b.select(Insp::kBarcodeDataMatrix | Insp::kBarcodeQrCode, wanted));
        // QR Code was read last, so it goes first and fails before any code is stored.
        b.context.decodedSymbologies.append(Insp::kBarcodeQrCode);
        b.run(both);
        EXPECT_EQ(b.tool->myResultStatus, Insp::kToolOk);
        ASSERT_EQ(b.tool->myResultBarcodeCount, 1);
        EXPECT_EQ(b.code(0), dm.text);
        EXPECT_EQ(b.tool->myResultReadStatus,
                  wanted == 1 ? Insp::kBarcodeRead : Insp::kBarcodeNoRead);
        // With 1 wanted, the Data Matrix read meets the count and the earlier QR failure is
        // cleared, leaving 0. With 2 wanted, the count stays at 1 and the failure is kept to
        // explain the missing code.
        EXPECT_EQ(b.tool->myResultBadBarcodeCount, wanted == 1 ? 0 : 1);
    }
}

TEST(BarcodeToolRunTest, BothColoursTryTheColourThatReadLastFirst) {
    const qrtest::Grid grid = qrtest::qrencode({"-v", "1", "-l", "M"}, "COLOUR");
    const QrFrame dark = qrFrame(grid);
    const QrFrame light = qrFrame(grid, true);
    struct Case {
        const char* shows;
        int32_t colour;
        const QrFrame* frame;
        int32_t count;
        bool invertedAfter;
    };
    // One inspection runs through all the rows, and the remembered colour carries over from row to
    // row, so the order of the table matters. The fourth row, for example, relies on the third
    // having set the memory to inverted.
    BarcodeInspection b;
    ASSERT_TRUE(b.select(Insp::kBarcodeQrCode));
    for (const Case& c :
         {Case{"normal only misses a light symbol", Insp::kQRNormal, &light, 0, false},
          Case{"inverted only reads it", Insp::kQRInverted, &light, 1, false},
          Case{"both: normal misses, inverted reads, remembered", Insp::kQRBoth, &light, 1, true},
          Case{"both: the inverted image is tried first now", Insp::kQRBoth, &light, 1, true},
          Case{"both: a dark symbol flips the memory back", Insp::kQRBoth, &dark, 1, false},
          Case{"inverted only misses a dark symbol", Insp::kQRInverted, &dark, 0, false}}) {
        SCOPED_TRACE(c.shows);
        ASSERT_EQ(b.tool->setQRCodeColor(c.colour), 0);
        b.run(c.frame->pixels);
        EXPECT_EQ(b.tool->myResultBarcodeCount, c.count);
        // The memory changes only under kQRBoth: in the second row the inverted symbol is read
        // with kQRInverted and the flag still stays false.
        EXPECT_EQ(Insp::barcodeRunMemory().qrInverted, c.invertedAfter);
        if (c.count == 1) {
            EXPECT_EQ(b.code(0), "COLOUR");
            expectRegion(b.tool->myResultBarcodes[0]->myRegion, c.frame->outline, 2.5f);
        }
        // Inverting for the second colour must not leave its mark on the shared image, or tools
        // that run later would see a negative.
        EXPECT_EQ(b.images.gray[0], c.frame->pixels) << "the image is given back as it was";
    }
}

// A false triple (three finder patterns that form no symbol, larger than
// the symbol's so that they are tried first) beside a zint QR Code or Micro
// QR symbol, placed by ImageMagick. The tool wants one code: the triple's
// failure must not end the search before the symbol is read.
TEST(BarcodeToolRunTest, AFalseTripleBeforeASymbolDoesNotHideIt) {
    struct Case {
        const char* name;
        qrtest::Grid grid;
        std::string text;
    };
    const Case cases[] = {
        {"QR Code", qrtest::zint({"-b", "58", "--vers=2"}, "QR AFTER A FALSE TRIPLE"), "QR AFTER A FALSE TRIPLE"},
        {"Micro QR", qrtest::zint({"-b", "97", "--vers=3"}, "MICRO AFTER"), "MICRO AFTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qrtest::Scene triple;
        triple.grid = qrtest::falseTriple(25);
        // The triple has modules of 8 pixels and the symbol below has modules of 4, which makes
        // the triple's finder patterns twice as large. Bringing the sizes closer could change
        // which one is tried first and leave the test without its point.
        triple.module = 8;
        triple.angle = 8;
        triple.centreX = 210;
        triple.centreY = 240;
        qrtest::Scene symbol;
        symbol.grid = c.grid;
        symbol.module = 4;
        symbol.angle = 20;
        symbol.centreX = 560;
        symbol.centreY = 230;
        // Each scene comes back as a frame of its own, in the order given, and the two are merged
        // below.
        const std::vector<qrtest::Frame> frames = qrtest::renderFrames({triple, symbol});
        ASSERT_GT(frames[0].image.width, 0) << "ImageMagick made no frame";
        ASSERT_GT(frames[1].image.width, 0) << "ImageMagick made no frame";
        Pixels pixels(frames[0].image.pixels.begin(), frames[0].image.pixels.end());
        // Taking the darker of the two pixels keeps the dark modules of both scenes, as the light
        // ground of one never covers the other.
        for (size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = std::min(pixels[p], frames[1].image.pixels[p]);
        BarcodeInspection b;
        ASSERT_TRUE(b.select(Insp::kBarcodeQrCode));
        b.run(pixels);
        ASSERT_EQ(b.tool->myResultBarcodeCount, 1);
        EXPECT_EQ(b.code(0), c.text);
        EXPECT_EQ(b.tool->myResultReadStatus, Insp::kBarcodeRead);
    }
}

TEST(BarcodeToolRunTest, ALaterFilterThatReadsMovesUpTheTable) {
    const DataMatrixFrame dm = dataMatrixFrame("ascii_16x16");
    // Reads the filter numbers from the run memory at the time of the call, so it can be used
    // after each run to see how the table has moved.
    auto order = [] {
        std::vector<int32_t> filters;
        for (const Insp::DMFilterEntry& e : Insp::barcodeRunMemory().filters)
            filters.push_back(e.filter);
        return filters;
    };
    BarcodeInspection b;
    ASSERT_TRUE(b.select(Insp::kBarcodeDataMatrix));
    // Bit n of the mask switches on filter n, so this allows filters 0 and 5. Filter 0 stands
    // ahead in the table and reads the symbol, so the order stays as it was.
    b.tool->setDMFilters(1 | 1 << 5);
    b.run(dm.pixels);
    ASSERT_EQ(b.tool->myResultBarcodeCount, 1);
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 5, 4, 3, 1, 2})) << "the first filter read";
    // Filter 0 still stands first in the table but is now switched off, so filter 5 has to do the
    // reading. Its hit moves it from second place to the front, and the others keep their order.
    b.tool->setDMFilters(1 << 5);
    b.run(dm.pixels);
    ASSERT_EQ(b.tool->myResultBarcodeCount, 1);
    EXPECT_EQ(order(), (std::vector<int32_t>{5, 0, 4, 3, 1, 2}));
}

// Dot-peened marks are read first; the standard round after it finds what is
// still missing and does not store a symbol the first round read again.
TEST(BarcodeToolRunTest, DotPeenedRoundIsFollowedByAStandardRound) {
    // The dotted symbol is 22 modules of 6 pixels, about 132 pixels from column 60, and the
    // printed one starts at column 480, so both stay clear of the split at 376.
    const DataMatrixFrame dotted = dataMatrixFrame("ascii_22x22", 150, 60, 6, 0.75);
    const DataMatrixFrame printed = dataMatrixFrame("ascii_16x16", 200, 480);
    const Pixels both = besideEachOther(dotted.pixels, printed.pixels, 376);
    struct Case {
        const char* shows;
        const Pixels* pixels;
        int32_t wanted;
        std::vector<std::string> texts;
    };
    // The second row is the one that catches double storing: with two wanted and one printed
    // symbol in the frame, the search goes on after the first read, and the same text must still
    // appear once.
    for (const Case& c :
         {Case{"a printed symbol", &printed.pixels, 1, {printed.text}},
          Case{"a printed symbol, two wanted", &printed.pixels, 2, {printed.text}},
          Case{"a dotted and a printed symbol", &both, 2, {dotted.text, printed.text}}}) {
        SCOPED_TRACE(c.shows);
        BarcodeInspection b;
        ASSERT_TRUE(b.select(Insp::kBarcodeDataMatrix, c.wanted));
        b.tool->setDotPeened(true);
        b.run(*c.pixels);
        EXPECT_EQ(b.tool->myResultStatus, Insp::kToolOk);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < b.tool->myResultBarcodeCount; ++i)
            texts.push_back(b.code(i));
        // Both lists are sorted because this test is about which symbols are found, not about the
        // order in which the results are stored.
        std::sort(texts.begin(), texts.end());
        std::vector<std::string> expected = c.texts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected);
    }
}

TEST(BarcodeToolRunTest, FilterTableSortsByRecentHitsThenSmallerHistory) {
    using Insp::DMFilterEntry;
    auto table = [](std::initializer_list<DMFilterEntry> entries) {
        std::vector<DMFilterEntry> t(entries);
        return t;
    };
    struct Case {
        const char* shows;
        // The values of an entry are its history, its filter number and its score, in that order,
        // so {0x1FF, 3, 9} is filter 3 with nine hits.
        std::vector<DMFilterEntry> before;
        // This is a position in the table before the call, not a filter number: in the first row
        // position 2 holds filter 4.
        int32_t working;
        std::vector<int32_t> filters;
        std::vector<uint32_t> histories;
        std::vector<uint16_t> scores;
    };
    // Each call shifts every history left by one bit and sets the lowest bit of the working entry;
    // the score counts the set bits among the lowest ten. In the last row 0x1FF becomes 0x3FE and
    // scores 9, while 0x200 becomes 0x400, drops out of the ten and scores 0. Entries with equal
    // score and history keep their order.
    const std::vector<Case> cases = {
        {"from the start, filter 4 read",
         table({{0, 0, 0}, {0, 5, 0}, {0, 4, 0}, {0, 3, 0}, {0, 1, 0}, {0, 2, 0}}),
         2,
         {4, 0, 5, 3, 1, 2},
         {1, 0, 0, 0, 0, 0},
         {1, 0, 0, 0, 0, 0}},
        {"equal scores: the smaller history first",
         table({{1, 4, 1}, {0, 0, 0}, {0, 5, 0}, {0, 3, 0}, {0, 1, 0}, {0, 2, 0}}),
         1,
         {0, 4, 5, 3, 1, 2},
         {1, 2, 0, 0, 0, 0},
         {1, 1, 0, 0, 0, 0}},
        {"only the last ten rounds score",
         table({{0x1FF, 3, 9}, {0x200, 1, 1}, {0, 0, 0}, {0, 5, 0}, {0, 4, 0}, {0, 2, 0}}),
         2,
         {3, 0, 5, 4, 2, 1},
         {0x3FE, 1, 0, 0, 0, 0x400},
         {9, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        DMFilterEntry t[Insp::kDMFilterCount];
        // The copy takes the whole row and the checks below read kDMFilterCount entries, so every
        // row must list exactly that many.
        std::copy(c.before.begin(), c.before.end(), t);
        Insp::promoteDMFilter(t, c.working);
        for (int32_t i = 0; i < Insp::kDMFilterCount; ++i) {
            EXPECT_EQ(t[i].filter, c.filters[i]) << i;
            EXPECT_EQ(t[i].history, c.histories[i]) << i;
            EXPECT_EQ(t[i].score, c.scores[i]) << i;
        }
    }
}

TEST(BarcodeToolRunTest, KindsDecodedLastAreTriedFirst) {
    using namespace Insp;
    struct Case {
        const char* shows;
        // The list is read from the front, so its first entry is the first kind to be tried.
        std::vector<int32_t> decoded;
        int32_t selection;
        std::vector<int32_t> kinds;
    };
    const int32_t all = static_cast<int32_t>(kBarcodeSelectionBits);
    // In the third row 2048 comes first and its repeat is ignored, 32 is dropped because it is not
    // selected, and 4 follows. The selected kind that is not in the list, 1, is then added from
    // the fixed order, which gives 2048, 4, 1.
    const std::vector<Case> cases = {
        {"nothing decoded yet: the fixed order",
         {},
         all,
         {1, 0x10000, 1024, 2, 4, 8, 16, 32, 64, 128, 256, 512, 2048}},
        {"a code read by all linear goes before Data Matrix",
         {0x10000},
         kBarcodeDataMatrix | kBarcodeAllLinear,
         {0x10000, 1}},
        {"each kind once, only when selected",
         {2048, 32, 2048, 4},
         kBarcodeQrCode | kBarcodeCode39 | kBarcodeDataMatrix,
         {2048, 4, 1}},
        {"nothing selected", {1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        HeapArray<int32_t> decoded(VC::VisionRunContext::kDecodedSymbologyCapacity, nullptr);
        for (int32_t kind : c.decoded)
            decoded.append(kind);
        int32_t kinds[kMaxBarcodeKinds];
        const int32_t count = orderBarcodeKinds(decoded, c.selection, kinds);
        // Only the first count entries are filled in, so the comparison stops there; with nothing
        // selected both lists are empty.
        EXPECT_EQ(std::vector<int32_t>(kinds, kinds + count), c.kinds);
    }
}

TEST(BarcodeToolRunTest, ARunThatReadsRemembersTheKindsItRead) {
    const linearframes::Frame& code128 = linearFrame("code128_upright");
    struct Case {
        const char* shows;
        int32_t selection;
        // What is remembered is the selected search that read the code, not the type of the code.
        // The same Code 128 frame leaves kBarcodeAllLinear in one row and kBarcodeCode128 in the
        // other.
        std::vector<int32_t> remembered;
    };
    for (const Case& c : {Case{"read by the all-linear search",
                               Insp::kBarcodeAllLinear | Insp::kBarcodeDataMatrix,
                               {Insp::kBarcodeAllLinear}},
                          Case{"read as Code 128 alone",
                               Insp::kBarcodeCode128 | Insp::kBarcodeDataMatrix,
                               {Insp::kBarcodeCode128}}}) {
        SCOPED_TRACE(c.shows);
        BarcodeInspection b;
        ASSERT_TRUE(b.select(c.selection));
        b.run(code128.pixels);
        ASSERT_EQ(b.tool->myResultReadStatus, Insp::kBarcodeRead);
        // This refers to the live list of the context, so the check after the blank frame sees any
        // change made by the second run.
        const HeapArray<int32_t>& d = b.context.decodedSymbologies;
        EXPECT_EQ(std::vector<int32_t>(d.elements, d.elements + d.count), c.remembered);
        b.run(blankFrame());
        EXPECT_EQ(std::vector<int32_t>(d.elements, d.elements + d.count), c.remembered)
            << "a run that reads nothing keeps the list";
    }
}

// The decoders get what is left of the inspection's time-out, so a run that
// starts late gives them less time, and none at all once it is used up.
TEST(BarcodeToolRunTest, DecodersGetTheInspectionsRealTimeLeft) {
    const DataMatrixFrame dm = dataMatrixFrame("ascii_16x16", 200, 80);
    const QrFrame qr = qrFrame(qrtest::qrencode({"-v", "1"}, "LATE"), false, 5, 450);
    const Pixels both = besideEachOther(dm.pixels, qr.pixels, 376);
    struct Case {
        const char* shows;
        float offsetMs;
        int32_t status;
        int32_t count;
        bool timedOut;
    };
    // The offset makes the run start that many milliseconds into the inspection's time. With 5 ms
    // left the decoders are expected to run out before they store a code, which must look the same
    // as starting after the end.
    for (const Case& c :
         {Case{"in good time", 0.0f, Insp::kToolOk, 2, false},
          Case{"5 ms before the time-out", barcodeinspection::kLongestTimeoutMs - 5.0f,
               Insp::kToolTimedOut, 0, true},
          Case{"after the time-out", barcodeinspection::kLongestTimeoutMs + 500.0f,
               Insp::kToolTimedOut, 0, true}}) {
        SCOPED_TRACE(c.shows);
        BarcodeInspection b;
        ASSERT_TRUE(b.select(static_cast<int32_t>(Insp::kBarcodeSelectionBits), 2));
        b.run(both, c.offsetMs);
        EXPECT_EQ(b.tool->myResultStatus, c.status);
        EXPECT_EQ(b.tool->myResultBarcodeCount, c.count);
        // Both flags are expected together: with every kind selected, the Data Matrix search and
        // the other decoder each have to report that their time ran out.
        EXPECT_EQ(b.tool->myResultDmDecoderTimedOut, c.timedOut);
        EXPECT_EQ(b.tool->myResultTlDecoderTimedOut, c.timedOut);
        // A time-out is neither a pass nor a fail: the outcome is kInspExpectedError, so a late
        // run is not mistaken for a part without a code.
        EXPECT_EQ(b.insp.InspectionOutcome, c.count == 2 ? kInspPass : kInspExpectedError);
    }
}

TEST(BarcodeToolRunTest, ALevelBelowTheImagesBaseIsRefused) {
    BarcodeInspection b;
    ASSERT_TRUE(b.select(Insp::kBarcodeDataMatrix));
    // The image and its level are set by hand and the inspection is called directly, so that level
    // 1 is in place when the tool looks at the album. The level has to be set after the image.
    b.images.setImage(blankFrame());
    ASSERT_EQ(b.images.album.setLevel(1), 0);
    b.insp.run(b.images.album, b.context, nullptr, -1.0f);
    // The refusal has a status of its own, apart from kToolOk, so it can be told from a run that
    // searched the image and found nothing.
    EXPECT_EQ(b.tool->myResultStatus, Insp::kToolLevelBelowBase);
    EXPECT_EQ(b.tool->myResultReadStatus, Insp::kBarcodeNoRead);
}

} // namespace
