/*
 * Checks the barcode tool of an inspection from its parameters to its stored, sorted, scaled,
 * copied and printed results, without decoding an image. Codes and failed reads are put in by hand
 * through addBarcode and addBadBarcode, and the later steps then work on the two result arrays
 * these fill. Tests with a table of cases mostly build an Inspection of their own for each case,
 * so that no stored code or changed parameter carries over to the next. The Unicode switch acts at
 * the moment a code is added, so the order of setUnicodeEnable and addBarcode matters throughout.
 * Messages are captured from standard output and compared word for word.
 */
#include "inspection/BarcodeTool.h"

#include "BarcodeUnits.h"
#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "vision/base/BlockHeap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Insp::BarcodeTool;
using Insp::CodeRegion;

namespace {

// A valid square region with its lower-left corner at (x, y).
CodeRegion regionAt(float x, float y, float side = 10.0f) {
    // y grows downwards, so the upper corners lie at y - side. regionAt(40, 80) has its upper left
    // at (40, 70) and its lower right at (50, 80).
    CodeRegion r;
    r.valid = true;
    r.corners[CodeRegion::kUpperLeft] = VC::FloatPoint(x, y - side);
    r.corners[CodeRegion::kUpperRight] = VC::FloatPoint(x + side, y - side);
    r.corners[CodeRegion::kLowerLeft] = VC::FloatPoint(x, y);
    r.corners[CodeRegion::kLowerRight] = VC::FloatPoint(x + side, y);
    return r;
}

// GoogleTest allows one stdout capture at a time, so the action must not call printed() or start a
// capture itself. A failed expectation inside the action also writes its message into the returned
// text.
std::string printed(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// GoogleTest builds a new fixture for each test, so edits to the tool do not leak between tests.
// The tests never delete the tool: it is made by the Inspection and used through a plain pointer.
class BarcodeToolTest : public ::testing::Test {
protected:
    // The product defaults are set before the tool is created, because the new tool is expected to
    // start out with them.
    void SetUp() override {
        SetProductDefaults();
        tool = addTool(insp);
    }

    // The cast is not checked at run time. It holds because kBarcodeTool is the type asked for in
    // the call above it.
    static BarcodeTool* addTool(Inspection& inspection, const char16_t* name = u"Marq") {
        Insp::Tool* made = nullptr;
        EXPECT_EQ(inspection.createToolAtTail(Insp::kBarcodeTool, name, &made), 0);
        return static_cast<BarcodeTool*>(made);
    }

    // Adds text as decoder output, which the final true stands for. The length is passed
    // explicitly, so zero bytes inside the text would count as data.
    int32_t addBytes(BarcodeTool& t, const std::string& text, const CodeRegion& region,
                     int32_t type = Insp::kBarcodeCode128) {
        return t.addBarcode(type, text.data(), static_cast<int32_t>(text.size()), region, true);
    }

    // The argument is the size of the inspection's heap in bytes, here 1 MiB. Ten codes of the
    // full 7168 bytes need 71680 bytes and so fit here, but not in the 1 << 16 = 65536 bytes that
    // the per-case inspections get.
    Inspection insp{1 << 20};
    BarcodeTool* tool = nullptr;
};

TEST_F(BarcodeToolTest, NewToolTakesTheProductDefaults) {
    // This one is an ASSERT because the field reads below rely on the unchecked cast in addTool.
    ASSERT_EQ(tool->getToolType(), 7);
    EXPECT_EQ(tool->myParamDMSpeedMode, 0);
    EXPECT_EQ(tool->myParamDMFilters, 1);
    EXPECT_FALSE(tool->myParamDotPeened);
    EXPECT_FALSE(tool->myParamRelaxedQuietZone);
    EXPECT_FALSE(tool->myParamChecksumEnabled);
    EXPECT_EQ(tool->myParamPharmacodeScanDir, 0);
    // 0x10801 is 0x10000 + 0x800 + 1, that is all linear codes, QR Code and Data Matrix. The
    // printing test expects the same three names.
    EXPECT_EQ(tool->myParamBarcodeSelectList, 0x10801);
    EXPECT_EQ(tool->myParamNumBarcodesToLookFor, 1);
    EXPECT_FALSE(tool->myParamUnicodeEnable);
    EXPECT_EQ(tool->myParamQRCodeType, 0);
    EXPECT_TRUE(tool->myParamQRRelaxedQuietZone);
    EXPECT_EQ(tool->myParamQRCodeColor, 2);
    EXPECT_EQ(tool->myResultReadStatus, Insp::kBarcodeNoRead);
    EXPECT_EQ(tool->myResultBarcodeCount, 0);
    EXPECT_EQ(tool->myResultBadBarcodeCount, 0);
    EXPECT_EQ(tool->myResultStatus, Insp::kToolNotRun);
    EXPECT_EQ(tool->validateParameters(), Insp::kToolOk);
}

TEST_F(BarcodeToolTest, SettersCheckTheirRangesAndKeepTheOldValue) {
    // For a refused value, stored is the default the new tool began with; for an accepted one it
    // is the value just set.
    struct Case {
        const char* what;
        std::function<int32_t(BarcodeTool&)> set;
        int32_t status;
        std::function<int32_t(const BarcodeTool&)> read;
        int32_t stored;
    };
    // The readers bring each parameter to int32_t so that one table can hold them all. The Unicode
    // switch is a bool in the tool and is mapped to 1 or 0.
    const auto speed = [](const BarcodeTool& t) { return t.myParamDMSpeedMode; };
    const auto scan = [](const BarcodeTool& t) { return t.myParamPharmacodeScanDir; };
    const auto count = [](const BarcodeTool& t) { return t.myParamNumBarcodesToLookFor; };
    const auto unicode = [](const BarcodeTool& t) { return t.myParamUnicodeEnable ? 1 : 0; };
    const auto qrType = [](const BarcodeTool& t) { return t.myParamQRCodeType; };
    const auto qrColor = [](const BarcodeTool& t) { return t.myParamQRCodeColor; };
    const auto filters = [](const BarcodeTool& t) { return t.myParamDMFilters; };
    const auto selection = [](const BarcodeTool& t) { return t.myParamBarcodeSelectList; };
    // Ranges are probed at their edges: 10 codes pass, while 11 and 0 return 10005 and leave the
    // default 1. The last two rows show setters that store whatever they get; a selection of
    // 0x20000 is refused only later, by validateParameters.
    const Case cases[] = {
        {"speed mode 2", [](BarcodeTool& t) { return t.setDMSpeedMode(2); }, 0, speed, 2},
        {"speed mode 3", [](BarcodeTool& t) { return t.setDMSpeedMode(3); }, 10005, speed, 0},
        {"speed mode -1", [](BarcodeTool& t) { return t.setDMSpeedMode(-1); }, 10005, speed, 0},
        {"scan direction 4", [](BarcodeTool& t) { return t.setPharmacodeScanDir(4); }, 0, scan, 4},
        {"scan direction 5", [](BarcodeTool& t) { return t.setPharmacodeScanDir(5); }, 10005, scan,
         0},
        {"ten codes", [](BarcodeTool& t) { return t.setNumBarcodesToLookFor(10); }, 0, count, 10},
        {"eleven codes", [](BarcodeTool& t) { return t.setNumBarcodesToLookFor(11); }, 10005, count,
         1},
        {"no code", [](BarcodeTool& t) { return t.setNumBarcodesToLookFor(0); }, 10005, count, 1},
        {"Unicode 1", [](BarcodeTool& t) { return t.setUnicodeEnable(1); }, 0, unicode, 1},
        {"Unicode 2", [](BarcodeTool& t) { return t.setUnicodeEnable(2); }, 10005, unicode, 0},
        {"QR type 2", [](BarcodeTool& t) { return t.setQRCodeType(2); }, 0, qrType, 2},
        {"QR type 3", [](BarcodeTool& t) { return t.setQRCodeType(3); }, 10005, qrType, 0},
        {"QR colour 0", [](BarcodeTool& t) { return t.setQRCodeColor(0); }, 0, qrColor, 0},
        {"QR colour 3", [](BarcodeTool& t) { return t.setQRCodeColor(3); }, 10005, qrColor, 2},
        {"filters unchecked", [](BarcodeTool& t) { return t.setDMFilters(99); }, 0, filters, 99},
        {"selection unchecked", [](BarcodeTool& t) { return t.setBarcodeSelectList(0x20000); }, 0,
         selection, 0x20000},
    };
    for (const Case& c : cases) {
        Inspection own(1 << 16);
        BarcodeTool* t = addTool(own);
        EXPECT_EQ(c.set(*t), c.status) << c.what;
        EXPECT_EQ(c.read(*t), c.stored) << c.what;
    }
    // There are six filter bits, 1 + 2 + 4 + 8 + 16 + 32 = 63. 64 is a seventh bit, and 0 would
    // leave no filter at all.
    EXPECT_TRUE(BarcodeTool::isValidDMFilters(63));
    EXPECT_FALSE(BarcodeTool::isValidDMFilters(64));
    EXPECT_FALSE(BarcodeTool::isValidDMFilters(0));
}

TEST_F(BarcodeToolTest, ValidationRefusesEachParameterOutOfRange) {
    // The edits write the fields directly, since setters such as setDMSpeedMode would refuse the
    // value and validation would never see it.
    struct Case {
        const char* what;
        std::function<void(BarcodeTool&)> edit;
    };
    // Each case spoils a single field, so a refusal can only come from that one. The two selection
    // cases hit both gaps in the mask: 0x20000 lies above the bit for all linear codes, and 0x1000
    // lies between QR Code at 0x800 and that bit at 0x10000.
    const Case cases[] = {
        {"level 4", [](BarcodeTool& t) { t.myParamLevel = 4; }},
        {"speed mode 3", [](BarcodeTool& t) { t.myParamDMSpeedMode = 3; }},
        {"no filter", [](BarcodeTool& t) { t.myParamDMFilters = 0; }},
        {"a filter above the six", [](BarcodeTool& t) { t.myParamDMFilters = 64; }},
        {"scan direction 5", [](BarcodeTool& t) { t.myParamPharmacodeScanDir = 5; }},
        {"a selection bit above the symbologies",
         [](BarcodeTool& t) { t.myParamBarcodeSelectList = 0x10801 | 0x20000; }},
        {"a selection bit between them",
         [](BarcodeTool& t) { t.myParamBarcodeSelectList = 0x1000; }},
        {"eleven codes", [](BarcodeTool& t) { t.myParamNumBarcodesToLookFor = 11; }},
    };
    for (const Case& c : cases) {
        Inspection own(1 << 16);
        BarcodeTool* t = addTool(own);
        c.edit(*t);
        EXPECT_EQ(t->validateParameters(), Insp::kToolInvalidParameters) << c.what;
    }
    // The widest values that still pass: 0xFFF sets the twelve single types from 1 to 0x800,
    // 0x10000 adds all linear codes, and 63 sets all six filters.
    tool->myParamBarcodeSelectList = 0x10FFF;
    tool->myParamDMFilters = 63;
    EXPECT_EQ(tool->validateParameters(), Insp::kToolOk);
}

// A code keeps UTF-16 while Unicode is on, else bytes, whichever form its
// data came in.
TEST_F(BarcodeToolTest, KeepsTheDataInTheFormTheUnicodeSwitchAsks) {
    // The first unit is 0x0141, whose low byte is 0x41, the letter A. That is why the case with
    // Unicode off expects the text to begin with A, while the last unit 0x00E9 fits in a byte and
    // survives.
    const std::u16string twelve = u"\u0141bcdefghijk\u00e9";
    // Read as little-endian pairs these are 0x0141 and 0x0042, two units. Taken as bytes they
    // remain four, the last of them zero, so a length found by searching for a terminator would be
    // wrong.
    const uint8_t pairs[] = {0x41, 0x01, 0x42, 0x00};
    const uint8_t latin[] = {'A', 'B', 0xE9};
    // The meaning of length depends on the source: for QR data a decoder counts UTF-16 units (12
    // for twelve), while a document counts bytes (4 for the two units in pairs). wide tells which
    // of the two data pointers must be set afterwards.
    struct Case {
        const char* what;
        bool unicode;
        bool decoderOutput;
        int32_t type;
        const void* data;
        int32_t length;
        bool wide;
        std::u16string units;
    };
    const Case cases[] = {
        {"a QR Code from a decoder keeps its 12 UTF-16 units", true, true, Insp::kBarcodeQrCode,
         twelve.data(), 12, true, twelve},
        {"with Unicode off the units' low bytes", false, true, Insp::kBarcodeQrCode, twelve.data(),
         12, false, u"Abcdefghijk\u00e9"},
        {"linear bytes widened with Unicode on", true, true, Insp::kBarcodeCode39, latin, 3, true,
         u"AB\u00e9"},
        {"linear bytes as they are with Unicode off", false, true, Insp::kBarcodeCode39, latin, 3,
         false, u"AB\u00e9"},
        {"a document's UTF-16 as little-endian pairs counted in bytes", true, false,
         Insp::kBarcodeQrCode, pairs, 4, true, u"\u0141B"},
        {"a document's bytes with Unicode off", false, false, Insp::kBarcodeQrCode, pairs, 4, false,
         std::u16string({0x41, 0x01, 0x42, 0x00})},
    };
    for (const Case& c : cases) {
        Inspection own(1 << 16);
        BarcodeTool* t = addTool(own);
        // The switch has to be set before the code is added, because the stored form is chosen
        // then. A code added earlier keeps the form it has.
        t->setUnicodeEnable(c.unicode ? 1 : 0);
        ASSERT_EQ(t->addBarcode(c.type, c.data, c.length, regionAt(5, 5), c.decoderOutput), 0)
            << c.what;
        const Insp::Barcode& code = *t->myResultBarcodes[0];
        // Exactly one of myWideData and myData is set, and a reader can tell the form of a code
        // from that.
        EXPECT_EQ(code.myWideData != nullptr, c.wide) << c.what;
        EXPECT_EQ(code.myData != nullptr, !c.wide) << c.what;
        // myDataLength counts units for wide data and bytes otherwise, so the same four input
        // bytes give 2 with Unicode on and 4 with it off.
        EXPECT_EQ(code.myDataLength, static_cast<int32_t>(c.units.size())) << c.what;
        EXPECT_EQ(unitsOf(code), c.units) << c.what;
        EXPECT_EQ(code.myType, c.type) << c.what;
        EXPECT_TRUE(code.myRegion.isEqual(regionAt(5, 5))) << c.what;
    }
}

TEST_F(BarcodeToolTest, RefusesBadTypesAndDataLengths) {
    // Sized for the longest case, 2 * 7168 + 2 = 14338 bytes, so that no case claims more data
    // than the buffer holds.
    const std::vector<uint8_t> data(2 * Insp::kMaxBarcodeDataLength + 2, 'x');
    struct Case {
        const char* what;
        int32_t type;
        bool unicode;
        bool withData;
        int32_t length;
        int32_t status;
        int32_t keptLength;
    };
    // A type must be a single known bit. 4096 is the next bit above QR Code, and INT32_MIN also
    // has just one bit set, so a test for a single bit would not be enough to refuse it. Document
    // UTF-16 is halved before the limit applies: 14336 bytes make 7168 units and pass, 14338 make
    // 7169 and fail, and 1 byte makes no unit and counts as empty.
    const Case cases[] = {
        {"type 0", 0, false, true, 3, 20814, 0},
        {"type above QR Code", 4096, false, true, 3, 20814, 0},
        {"the smallest type", INT32_MIN, false, true, 3, 20814, 0},
        {"7168 bytes", Insp::kBarcodeCode128, false, true, 7168, 0, 7168},
        {"7169 bytes", Insp::kBarcodeCode128, false, true, 7169, 20815, 0},
        {"no bytes", Insp::kBarcodeCode128, false, true, 0, 20815, 0},
        {"no data", Insp::kBarcodeCode128, false, false, 3, 20815, 0},
        {"7168 UTF-16 units from a document", Insp::kBarcodeQrCode, true, true, 14336, 0, 7168},
        {"one byte of UTF-16, no unit", Insp::kBarcodeQrCode, true, true, 1, 20815, 0},
        {"one byte of 8-bit data", Insp::kBarcodeQrCode, false, true, 1, 0, 1},
        {"more UTF-16 than a code holds", Insp::kBarcodeQrCode, true, true, 14338, 20815, 0},
    };
    for (const Case& c : cases) {
        Inspection own(1 << 16);
        BarcodeTool* t = addTool(own);
        t->setUnicodeEnable(c.unicode ? 1 : 0);
        // The final false marks the data as coming from a document. A refusal then leaves no
        // failed read behind, unlike the refusal of decoder output, so the bad count checked below
        // stays 0.
        EXPECT_EQ(t->addBarcode(c.type, c.withData ? data.data() : nullptr, c.length,
                                regionAt(1, 1), false),
                  c.status)
            << c.what;
        EXPECT_EQ(t->myResultBarcodeCount, c.status == 0 ? 1 : 0) << c.what;
        EXPECT_EQ(t->myResultBadBarcodeCount, 0) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(t->myResultBarcodes[0]->myDataLength, c.keptLength) << c.what;
        }
        // Clearing the inspection must succeed after a refused code as well as after a stored one.
        EXPECT_EQ(own.clear(), kInspOk) << c.what;
    }
}

TEST_F(BarcodeToolTest, EleventhCodeIsRefusedAndTheTenStay) {
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_EQ(addBytes(*tool, "code" + std::to_string(i), regionAt(i, i)), 0);
    std::string output;
    int32_t status = 0;
    // A full array gives the same status as a full heap, kToolOutOfMemory; here the printed
    // message tells which limit was hit.
    output = printed([&] { status = addBytes(*tool, "eleven", regionAt(0, 0)); });
    EXPECT_EQ(status, Insp::kToolOutOfMemory);
    EXPECT_EQ(output, "ERROR: can't add barcode.  Array is full\n");
    ASSERT_EQ(tool->myResultBarcodeCount, 10);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(unitsOf(*tool->myResultBarcodes[i]),
                  std::u16string(u"code") + static_cast<char16_t>(u'0' + i));
    // All ten additions must succeed, which also shows that the refused eleventh code was not
    // recorded as a failed read: with that one in the array only nine more would fit. Reasons 6 to
    // 10 are stored like the others, as addBadBarcode does not check the reason.
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_EQ(tool->addBadBarcode(i + 1), 0);
    output = printed([&] { status = tool->addBadBarcode(1); });
    EXPECT_EQ(status, Insp::kToolOutOfMemory);
    EXPECT_EQ(output, "ERROR: can't add bad barcode.  Array is full\n");
    EXPECT_EQ(tool->myResultBadBarcodeCount, 10);
}

// A decoded code the tool cannot keep is not lost silently: data it cannot
// hold become a failed read, a full heap the allocation-failure flag.
TEST_F(BarcodeToolTest, DecodedCodeThatCannotBeKeptIsRecorded) {
    const std::string tooLong(Insp::kMaxBarcodeDataLength + 1, 'x');
    // The caller gets the error status and the tool also records a failed read, which keeps the
    // region where the code was found.
    EXPECT_EQ(addBytes(*tool, tooLong, regionAt(30, 40)), Insp::kToolBadBarcodeData);
    EXPECT_EQ(tool->myResultBarcodeCount, 0);
    ASSERT_EQ(tool->myResultBadBarcodeCount, 1);
    EXPECT_EQ(tool->myResultBadBarcodes[0]->myReason, Insp::kBadReadUnknown);
    EXPECT_TRUE(tool->myResultBadBarcodes[0]->myRegion.isEqual(regionAt(30, 40)));

    // The inspection heap of a barcode-reading model holds few full codes.
    Inspection small(kMarqInspectionHeapBytes);
    BarcodeTool* t = addTool(small);
    const std::string full(Insp::kMaxBarcodeDataLength, 'y');
    int32_t status = 0;
    int32_t added = 0;
    testing::internal::CaptureStdout();
    // Adds codes of the greatest length until one is refused. The error text is captured only to
    // keep it out of the test output.
    while ((status = addBytes(*t, full, regionAt(1, 1))) == 0)
        ++added;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, Insp::kToolOutOfMemory);
    EXPECT_GT(added, 0);
    // Fewer than ten means that the heap ran out before the array of ten was full, so the flag
    // checked below stands for a failed allocation.
    EXPECT_LT(added, 10);
    EXPECT_EQ(t->myResultBarcodeCount, added);
    EXPECT_EQ(t->resultAllocationFailed, 1);
    // The failed allocation must not damage the codes stored before it.
    for (int32_t i = 0; i < added; ++i)
        EXPECT_EQ(t->myResultBarcodes[i]->myDataLength, Insp::kMaxBarcodeDataLength);
    // clearResults also resets the flag, so one full heap does not mark the runs that follow.
    t->clearResults();
    EXPECT_EQ(t->resultAllocationFailed, 0);
    EXPECT_EQ(small.clear(), kInspOk);
}

TEST_F(BarcodeToolTest, SortsByTheLowerLeftCornerYThenX) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> corners;
        std::vector<std::string> order;
    };
    // In the last case the corners are a (5, 30), b (9, 10), c (1, 30) and d (0, 20). By y this
    // gives b, then d, then a and c level at 30, where the smaller x puts c before a.
    const Case cases[] = {
        {"smaller y first", {{100, 50}, {20, 80}}, {"a", "b"}},
        {"smaller y first when stored second", {{20, 80}, {100, 50}}, {"b", "a"}},
        {"same y: smaller x first", {{100, 50}, {20, 50}}, {"b", "a"}},
        {"four codes", {{5, 30}, {9, 10}, {1, 30}, {0, 20}}, {"b", "d", "c", "a"}},
    };
    for (const Case& c : cases) {
        Inspection own(1 << 16);
        BarcodeTool* t = addTool(own);
        // Each code is named by its position when added, a for the first, so the order read back
        // shows how the sort moved them.
        for (size_t i = 0; i < c.corners.size(); ++i)
            addBytes(*t, std::string(1, static_cast<char>('a' + i)),
                     regionAt(c.corners[i].first, c.corners[i].second));
        t->sortByPosition();
        std::vector<std::string> order;
        // Reading myData is enough here, because Unicode is off by default and the codes are
        // stored as bytes.
        for (int32_t i = 0; i < t->myResultBarcodeCount; ++i)
            order.emplace_back(1, static_cast<char>(t->myResultBarcodes[i]->myData[0]));
        EXPECT_EQ(order, c.order) << c.what;
    }
}

TEST_F(BarcodeToolTest, ChangeLevelScalesEveryValidRegion) {
    addBytes(*tool, "valid", regionAt(40, 80));
    // A default CodeRegion is not valid. Its corners must stay at zero and its flag must stay
    // false when the level changes.
    addBytes(*tool, "invalid", CodeRegion());
    tool->addBadBarcode(2, regionAt(20, 40));
    tool->addBadBarcode(3);
    // One level up halves the coordinates: the corner (40, 80) with side 10 becomes (20, 40) with
    // side 5. Codes and failed reads are scaled alike.
    ASSERT_EQ(tool->changeLevel(1), 0);
    EXPECT_EQ(tool->myParamLevel, 1);
    EXPECT_TRUE(tool->myResultBarcodes[0]->myRegion.isEqual(regionAt(20, 40, 5)));
    EXPECT_EQ(tool->myResultBarcodes[1]->myRegion.corners[2], VC::FloatPoint());
    EXPECT_FALSE(tool->myResultBarcodes[1]->myRegion.valid);
    EXPECT_TRUE(tool->myResultBadBarcodes[0]->myRegion.isEqual(regionAt(10, 20, 5)));
    // The scaling follows the difference between the old and the new level, so going back to 0
    // doubles the values again, and asking for level 0 a second time changes nothing.
    ASSERT_EQ(tool->changeLevel(0), 0);
    EXPECT_TRUE(tool->myResultBarcodes[0]->myRegion.isEqual(regionAt(40, 80)));
    ASSERT_EQ(tool->changeLevel(0), 0);
    EXPECT_TRUE(tool->myResultBarcodes[0]->myRegion.isEqual(regionAt(40, 80)));
    // A level out of range is refused before anything is stored, so myParamLevel still matches the
    // scale of the regions.
    EXPECT_EQ(tool->changeLevel(4), Insp::kToolInvalidParameters);
    EXPECT_EQ(tool->myParamLevel, 0);
}

// The decoder gives corners as (row, column) from the upper left, then the
// lower left, the lower right and the upper right.
TEST_F(BarcodeToolTest, DataMatrixResultIsAlreadyReadWithTheSameDataWithinAPixel) {
    addBytes(*tool, "DM1", regionAt(100, 50), Insp::kBarcodeDataMatrix);
    addBytes(*tool, "LIN", regionAt(200, 50), Insp::kBarcodeCode128);
    // Builds a decoder result whose corners match regionAt(x, y) with side 10, shifted by dx and
    // dy. Rows are y and columns are x, so dy is added to the first value of a corner and dx to
    // the second.
    const auto result = [](const char* text, float x, float y, float dx, float dy) {
        DataMatrixDecodeResult r{};
        r.text = text;
        r.textLength = static_cast<int16_t>(std::char_traits<char>::length(text));
        const float rowColumn[4][2] = {{y - 10, x}, {y, x}, {y, x + 10}, {y - 10, x + 10}};
        for (int32_t i = 0; i < 4; ++i)
            r.corners[i] = DataMatrixCorner{rowColumn[i][0] + dy, rowColumn[i][1] + dx};
        return r;
    };
    struct Case {
        const char* what;
        DataMatrixDecodeResult r;
        bool read;
    };
    // The limit is strict: 0.9 pixel in both directions still matches, exactly 1.0 in either one
    // does not. DM12 begins with the stored DM1, so the lengths must be compared too. LIN matches
    // in text and place but was stored as a Code 128, and only Data Matrix codes count.
    const Case cases[] = {
        {"the same place", result("DM1", 100, 50, 0, 0), true},
        {"0.9 pixel away", result("DM1", 100, 50, 0.9f, -0.9f), true},
        {"a pixel away in x", result("DM1", 100, 50, 1.0f, 0), false},
        {"a pixel away in y", result("DM1", 100, 50, 0, -1.0f), false},
        {"other data", result("DM2", 100, 50, 0, 0), false},
        {"longer data", result("DM12", 100, 50, 0, 0), false},
        {"where a linear code of the data lies", result("LIN", 200, 50, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tool->isAlreadyRead(c.r), c.read) << c.what;
    // Here the stored code is UTF-16 while the decoder's text is bytes, and the two must still
    // compare as equal.
    Inspection own(1 << 16);
    BarcodeTool* wide = addTool(own);
    wide->setUnicodeEnable(1);
    addBytes(*wide, "DM1", regionAt(100, 50), Insp::kBarcodeDataMatrix);
    EXPECT_TRUE(wide->isAlreadyRead(result("DM1", 100, 50, 0, 0)));
}

TEST_F(BarcodeToolTest, SetResultDataReplacesACodesData) {
    // The first data are longer than the replacement, so leftovers of the old 11 bytes would show
    // up in the comparison with 123.
    addBytes(*tool, "12345678 90", regionAt(1, 1), Insp::kBarcodePharmacode);
    const uint8_t bytes[] = {'1', '2', '3'};
    EXPECT_EQ(tool->setResultData(0, bytes, nullptr, 3), 0);
    EXPECT_EQ(unitsOf(*tool->myResultBarcodes[0]), u"123");
    // An empty replacement is refused before the old data are given up, so the code still reads
    // 123.
    EXPECT_EQ(tool->setResultData(0, bytes, nullptr, 0), Insp::kToolBadBarcodeData);
    EXPECT_EQ(unitsOf(*tool->myResultBarcodes[0]), u"123");
    // Index 1 is inside the array but past the single stored code, and index 10 is past the array
    // itself. Both are refused.
    EXPECT_EQ(tool->setResultData(1, bytes, nullptr, 3), Insp::kToolInvalidParameters);
    EXPECT_EQ(tool->setResultData(10, bytes, nullptr, 3), Insp::kToolInvalidParameters);
    tool->setUnicodeEnable(1);
    const char16_t units[] = {0x141, 'x'};
    // With Unicode on the data come from the third argument and the length counts bytes, so 4
    // bytes give 2 units. The code changes from byte to wide form but keeps its type.
    EXPECT_EQ(tool->setResultData(0, nullptr, units, 4), 0);
    EXPECT_NE(tool->myResultBarcodes[0]->myWideData, nullptr);
    EXPECT_EQ(unitsOf(*tool->myResultBarcodes[0]), u"\u0141x");
    Insp::DecodedCode code;
    ASSERT_TRUE(tool->getDecodedCode(0, code));
    EXPECT_EQ(code.type, Insp::kBarcodePharmacode);
    EXPECT_EQ(code.length, 2);
    EXPECT_EQ(code.units[0], 0x141);
    EXPECT_FALSE(tool->getDecodedCode(1, code));
}

TEST_F(BarcodeToolTest, SplitsPharmacodeOnlyWhenSelectedWithScanDirectionFour) {
    struct Case {
        int32_t selection;
        int32_t direction;
        bool splits;
    };
    // The Pharmacode bit itself has to be selected: 0x10801 covers all linear codes, yet does not
    // turn on the splitting. The tool is shared by the cases, which works because both parameters
    // are set anew each time.
    const Case cases[] = {{Insp::kBarcodePharmacode, 4, true},
                          {0x10801 | Insp::kBarcodePharmacode, 4, true},
                          {0x10801, 4, false},
                          {Insp::kBarcodePharmacode, 3, false}};
    for (const Case& c : cases) {
        tool->setBarcodeSelectList(c.selection);
        tool->setPharmacodeScanDir(c.direction);
        EXPECT_EQ(tool->splitsPharmacode(), c.splits) << c.selection << " " << c.direction;
    }
}

// A source away from every default, with codes of both forms (Unicode was
// switched on between them), failed reads and statistics.
class BarcodeToolCopyTest : public BarcodeToolTest {
protected:
    void SetUp() override {
        BarcodeToolTest::SetUp();
        // Added before Unicode is switched on below, so code 0 stays in bytes while the QR Code
        // added later is stored as UTF-16. Moving this line down would lose the mix of forms.
        addBytes(*tool, "LINEAR", regionAt(30, 40));
        tool->setDMSpeedMode(1);
        tool->setDMFilters(7);
        tool->setDotPeened(true);
        tool->setRelaxedQuietZone(true);
        tool->setChecksumEnabled(true);
        tool->setPharmacodeScanDir(3);
        // 0x804 is QR Code (0x800) and Linear 39 (4), which differs from the default selection.
        tool->setBarcodeSelectList(0x804);
        tool->setNumBarcodesToLookFor(3);
        tool->setUnicodeEnable(1);
        tool->setQRCodeType(1);
        tool->setQRRelaxedQuietZone(false);
        tool->setQRCodeColor(0);
        // No decoder runs here, so the results of a run are filled in by hand.
        tool->myResultStatus = Insp::kToolOk;
        tool->myResultExecutionTimeMS = 12.5f;
        tool->myResultReadStatus = Insp::kBarcodeRead;
        tool->myResultDmDecoderTimedOut = true;
        const char16_t qr[] = u"\u0141\u20ac QR";
        // The length 5 counts UTF-16 units: two letters outside ASCII or Latin-1, a space, Q and
        // R.
        tool->addBarcode(Insp::kBarcodeQrCode, qr, 5, regionAt(10, 20), true);
        tool->addBadBarcode(2, regionAt(50, 60));
        // Both updates see the same two codes and the same 12.5 ms, one as passed and one as
        // failed. The copy is therefore expected to show a maximum count of 2 and one of each
        // outcome.
        tool->updateStatistics(true);
        tool->updateStatistics(false);
    }
};

TEST_F(BarcodeToolCopyTest, CopiesParametersResultsAndStatistics) {
    Inspection copy(1 << 20);
    ASSERT_EQ(copy.copyFrom(insp, kCopyEverything), kInspOk);
    const auto* t = static_cast<const BarcodeTool*>(copy.firstTool);
    // The comparison prints only when it finds a difference, so empty output goes with the result
    // true.
    EXPECT_EQ(printed([&] { EXPECT_TRUE(tool->isEqualForRegression(*t, true, true)); }), "");
    // Some parameters are also checked one by one, since the comparison does not cover them all: a
    // changed myParamQRCodeColor goes unreported, as the next test shows.
    EXPECT_EQ(t->myParamDotPeened, true);
    EXPECT_EQ(t->myParamUnicodeEnable, true);
    EXPECT_EQ(t->myParamQRCodeType, 1);
    EXPECT_EQ(t->myParamQRRelaxedQuietZone, false);
    EXPECT_EQ(t->myParamQRCodeColor, 0);
    // UTF-16 data are not compared by the regression comparison.
    ASSERT_EQ(t->myResultBarcodeCount, 2);
    EXPECT_EQ(unitsOf(*t->myResultBarcodes[0]), u"LINEAR");
    EXPECT_NE(t->myResultBarcodes[0]->myData, nullptr);
    EXPECT_EQ(unitsOf(*t->myResultBarcodes[1]), u"\u0141\u20ac QR");
    EXPECT_NE(t->myResultBarcodes[1]->myWideData, nullptr);
    EXPECT_EQ(t->statistics.passedCount, 1u);
    EXPECT_EQ(t->statistics.failedCount, 1u);
    EXPECT_EQ(t->countTracker.maximum, 2);
    EXPECT_EQ(t->statistics.executionTime.minimum, 12.5f);
    // The copy holds data of its own.
    tool->clearResults();
    EXPECT_EQ(unitsOf(*t->myResultBarcodes[1]), u"\u0141\u20ac QR");
    EXPECT_EQ(copy.clear(), kInspOk);
}

TEST_F(BarcodeToolCopyTest, ComparisonNamesTheFirstDifference) {
    // parameters chooses the half that is compared, parameters if true and results if false. An
    // empty message means that the edit is not noticed.
    struct Case {
        std::function<void(BarcodeTool&)> edit;
        bool parameters;
        const char* message;
    };
    // The edits start from the values of SetUp. Index 2 of LINEAR is the N, so replacing it must
    // be reported at index 2, and a second failed read makes the counts 1 and 2.
    const Case cases[] = {
        {[](BarcodeTool& t) { t.myParamDMSpeedMode = 2; }, true,
         "BARCODE TOOL COMPARISON: myParamDMSpeedMode not equal\n"},
        {[](BarcodeTool& t) { t.myParamChecksumEnabled = false; }, true,
         "BARCODE TOOL COMPARISON: myParamChecksumEnabled not equal\n"},
        {[](BarcodeTool& t) { t.myParamNumBarcodesToLookFor = 2; }, true,
         "BARCODE TOOL COMPARISON: myParamNumBarcodesToLookFor not equal\n"},
        {[](BarcodeTool& t) { t.myParamQRCodeColor = 1; }, true, ""},
        {[](BarcodeTool& t) { t.myResultTlDecoderTimedOut = true; }, false,
         "BARCODE TOOL COMPARISON: myResultTlDecoderTimedOut not equal\n"},
        {[](BarcodeTool& t) { t.myResultBarcodes[0]->myData[2] = 'X'; }, false,
         "BARCODE COMPARISON: myData differs at index 2\n"},
        {[](BarcodeTool& t) { t.myResultBarcodes[0]->myType = Insp::kBarcodeCode39; }, false,
         "BARCODE COMPARISON: myType not equal\n"},
        {[](BarcodeTool& t) { t.myResultBarcodes[1]->myRegion.corners[3].x += 0.5f; }, false,
         "BARCODE COMPARISON: myRegion not equal\n"},
        {[](BarcodeTool& t) { t.addBadBarcode(1); }, false,
         "BARCODE TOOL COMPARISON: myResultBadBarcodeCount not equal\n"},
        {[](BarcodeTool& t) { t.myResultBadBarcodes[0]->myReason = 5; }, false,
         "BADBARCODE COMPARISON: myReason not equal\n"},
    };
    for (const Case& c : cases) {
        Inspection copy(1 << 20);
        ASSERT_EQ(copy.copyFrom(insp, kCopyEverything), kInspOk);
        auto* t = static_cast<BarcodeTool*>(copy.firstTool);
        c.edit(*t);
        bool equal = true;
        // Only one half is compared at a time, so a message can only come from the half that was
        // edited.
        const std::string output =
            printed([&] { equal = tool->isEqualForRegression(*t, c.parameters, !c.parameters); });
        EXPECT_EQ(output, c.message);
        EXPECT_EQ(equal, *c.message == '\0') << c.message;
    }
}

TEST_F(BarcodeToolTest, StatisticsFollowTheCountTheTimeAndTheOutcome) {
    addBytes(*tool, "A", regionAt(1, 1));
    tool->myResultExecutionTimeMS = 4.0f;
    tool->updateStatistics(true);
    // These codes have the same region as the first, but codes are not merged by position. The
    // count goes from 1 to 3, which gives the tracker its minimum and maximum.
    addBytes(*tool, "B", regionAt(1, 1));
    addBytes(*tool, "C", regionAt(1, 1));
    tool->myResultExecutionTimeMS = 9.0f;
    tool->updateStatistics(false);
    EXPECT_EQ(tool->countTracker.minimum, 1);
    EXPECT_EQ(tool->countTracker.maximum, 3);
    EXPECT_EQ(tool->statistics.executionTime.minimum, 4.0f);
    EXPECT_EQ(tool->statistics.executionTime.maximum, 9.0f);
    EXPECT_EQ(tool->statistics.passedCount, 1u);
    EXPECT_EQ(tool->statistics.failedCount, 1u);
    // Resetting the inspection reaches its tools. An unset tracker shows -1, a value no count or
    // time can have, together with isSet 0.
    insp.resetStatistics();
    EXPECT_EQ(tool->countTracker.minimum, -1);
    EXPECT_EQ(tool->countTracker.maximum, -1);
    EXPECT_EQ(tool->countTracker.isSet, 0);
    EXPECT_EQ(tool->statistics.executionTime.minimum, -1.0f);
    EXPECT_EQ(tool->statistics.executionTime.isSet, 0);
    EXPECT_EQ(tool->statistics.passedCount + tool->statistics.failedCount, 0u);
}

TEST_F(BarcodeToolTest, PrintsItsParametersAndResults) {
    const std::string parameters = printed([&] { tool->printParameters(); });
    // Looks for a block of text rather than the whole output, because more may be printed around
    // it. The order and indentation inside the block still have to match.
    EXPECT_NE(parameters.find("    number to look for: 1\n"
                              "    types to look for: Data Matrix\n"
                              "                       Linear (All)\n"
                              "                       QR Code\n"
                              "    linear relaxed quietzone: false\n"
                              "    linear checksum enabled: false\n"
                              "    linear pharmacode scan: left to right\n"
                              "    data matrix dot peened: false\n"
                              "    data matrix speed mode: robust\n"),
              std::string::npos)
        << parameters;
    // Direction 4 is a valid setting but has no printed name, so the text falls back to <unknown>.
    tool->myParamPharmacodeScanDir = 4;
    EXPECT_NE(printed([&] { tool->printParameters(); }).find("pharmacode scan:  <unknown>\n"),
              std::string::npos);
    EXPECT_NE(printed([&] { tool->printResults(); })
                  .find("    read status: no read\n"
                        "    data matrix timed out: false\n"
                        "    linear timed out: false\n"
                        "    codes read: <none>\n"
                        "    bad codes: <none>\n"),
              std::string::npos);
    // The byte 1 is not printable and comes out as its number in brackets, (\1), while ~ is
    // printed as it is.
    addBytes(*tool, std::string("A\x01~", 3), regionAt(1, 1), Insp::kBarcodeEan13);
    // Switched on between the two codes, so the second has only wide data. The printout reads the
    // byte form, hence its <null>, although the length 1 is still shown.
    tool->setUnicodeEnable(1);
    addBytes(*tool, "W", regionAt(1, 1), Insp::kBarcodeUpcE);
    tool->addBadBarcode(3);
    // 77 is not a known reason. It is stored all the same and printed as No Symbol Found.
    tool->addBadBarcode(77);
    tool->myResultReadStatus = Insp::kBarcodeRead;
    EXPECT_NE(printed([&] { tool->printResults(); })
                  .find("    read status: read\n"
                        "    data matrix timed out: false\n"
                        "    linear timed out: false\n"
                        "    codes read:\n"
                        "        type: EAN 13, 3 bytes, 'A(\\1)~'\n"
                        "        type: UPCE, 1 bytes, '<null>'\n"
                        "    bad codes:\n"
                        "        Linear checksum failed\n"
                        "        No Symbol Found\n"),
              std::string::npos);
}

TEST(BarcodeTypeTest, NamesEveryCodeAndEveryReason) {
    struct Case {
        int32_t type;
        const char* name;
    };
    // Each type is a single bit, so 3, which is Data Matrix and Linear 128 together, has no name.
    // 0x10000 is named as well, although it stands for a group in the selection.
    const Case cases[] = {
        {1, "Data Matrix"},        {2, "Linear 128"},   {4, "Linear 39"}, {8, "Codabar"},
        {16, "Linear 2 of 5"},     {32, "EAN 13"},      {64, "EAN 8"},    {128, "UPCE"},
        {256, "Postnet"},          {512, "Pharmacode"}, {1024, "IMB"},    {2048, "QR Code"},
        {0x10000, "Linear (All)"}, {3, "<unknown>"},    {0, "<unknown>"}};
    for (const Case& c : cases)
        EXPECT_STREQ(Insp::barcodeTypeName(c.type), c.name) << c.type;
    // Reuses Case with a reason in place of the type. 1000 has a text of its own, while numbers
    // outside the list, such as 0 and 6, fall back to No Symbol Found.
    const Case reasons[] = {{1, "Unable to decode symbol"},
                            {2, "Poor quietzone or timing pattern"},
                            {3, "Linear checksum failed"},
                            {4, "Linear not confirmed"},
                            {5, "Linear no quietzone"},
                            {1000, "<Unknown>"},
                            {0, "No Symbol Found"},
                            {6, "No Symbol Found"}};
    for (const Case& c : reasons)
        EXPECT_STREQ(Insp::badReadReasonText(c.type), c.name) << c.type;
}

} // namespace
