// The document form of the Barcode tool: its keys, its codes' data in the
// binary block, and what loading makes of damaged documents.
#include "inspection/BarcodeTool.h"

#include "BarcodeUnits.h"
#include "DocumentText.h"
#include "SavedInspection.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Insp::BarcodeTool;
using Insp::CodeRegion;
using saved::Bytes;

namespace {

constexpr uint32_t kInspectionHeap = 1 << 20;

// The four corners make a slightly skewed shape. The offsets are multiples of 1/8, which a float
// holds exactly, so corners can be compared bit for bit after a round trip.
CodeRegion region(float x, float y) {
    CodeRegion r;
    r.valid = true;
    r.corners[CodeRegion::kUpperLeft] = VC::FloatPoint(x, y);
    r.corners[CodeRegion::kUpperRight] = VC::FloatPoint(x + 20.5f, y + 0.25f);
    r.corners[CodeRegion::kLowerLeft] = VC::FloatPoint(x - 0.125f, y + 20.0f);
    r.corners[CodeRegion::kLowerRight] = VC::FloatPoint(x + 20.0f, y + 20.0f);
    return r;
}

// A Locate tool, the Barcode tool anchored to it (tool number 1), and the
// Test tool that decides.
class BarcodeToolDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductDefaults();
        Insp::Tool* made = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kLocateTool, u"Locate", &made), 0);
        locate = static_cast<Insp::LocateTool*>(made);
        ASSERT_EQ(insp.createToolAtTail(Insp::kBarcodeTool, u"Marq", &made), 0);
        tool = static_cast<BarcodeTool*>(made);
        ASSERT_EQ(insp.createToolAtTail(Insp::kTestTool, kTheTestToolName, &made), 0);
        ASSERT_EQ(insp.setPassFailTool(static_cast<Insp::TestTool*>(made)), 0);
        tool->setLevel(1);
        tool->setAnchorTool(locate);
        // The tests that edit a document search for these values as text, such as val="2" for the
        // speed mode. A value changed here must be changed in those searches too.
        tool->setDMSpeedMode(2);
        tool->setDMFilters(5);
        // A new tool has this off, which lets a later test tell a missing key from a stored one.
        tool->setDotPeened(true);
        tool->setChecksumEnabled(true);
        tool->setPharmacodeScanDir(4);
        // 0x10A01 is 68097 in decimal, the form in which the document carries it.
        tool->setBarcodeSelectList(0x10A01);
        tool->setNumBarcodesToLookFor(4);
        tool->setQRCodeType(2);
        tool->setQRRelaxedQuietZone(false);
        tool->setQRCodeColor(1);
        // The results are filled in by hand, without a run. The status has to be kToolOk, as a
        // tool saved as not run loads without its codes.
        tool->myResultStatus = Insp::kToolOk;
        tool->myResultExecutionTimeMS = 31.5f;
        tool->myResultReadStatus = Insp::kBarcodeRead;
        tool->myResultTlDecoderTimedOut = true;
        // One failed read with a region and one without, so both forms are in the documents saved
        // from this state.
        tool->addBadBarcode(Insp::kBadReadLinearChecksum, region(5, 6));
        tool->addBadBarcode(Insp::kBadReadUndecodable);
    }
    // Saving and loading borrow from this heap; whatever a test did, including failed loads,
    // everything must have been given back.
    void TearDown() override { EXPECT_TRUE(work.heap.checkEmpty()); }

    void addCodes(bool unicode) {
        // The switch is set before the codes are added, so that they are taken in under the mode
        // the test asks for.
        tool->setUnicodeEnable(unicode ? 1 : 0);
        // Eleven UTF-16 units, or 22 bytes in the block. Some fit in one byte, such as U+00FC, and
        // others do not, such as U+20AC.
        const char16_t qr[] = u"Gr\u00fc\u00dfe \u20ac5 \u65e5\u672c";
        ASSERT_EQ(tool->addBarcode(Insp::kBarcodeQrCode, qr, 11, region(100.5f, 50.25f), true), 0);
        // Ten bytes, the last two being a control character and 0xff. The length is passed
        // explicitly and leaves out the literal's terminator.
        const char text[] = "CODE-128\x01\xff";
        ASSERT_EQ(tool->addBarcode(Insp::kBarcodeCode128, text, 10, region(300, 200), true), 0);
    }

    // Loads into the shared inspection without clearing it, so a test that loads more than once
    // clears it before each further load.
    saved::Loaded reload(const saved::Document& d) {
        return saved::load(loaded, d.xml, d.binary, work.heap);
    }

    // Looks the tool up afresh on each call. A pointer kept from before loaded.clear() must not be
    // used after it.
    const BarcodeTool* loadedTool() const {
        return static_cast<const BarcodeTool*>(loaded.findToolByType(Insp::kBarcodeTool));
    }

    Inspection insp{kInspectionHeap};
    Inspection loaded{kInspectionHeap};
    Insp::LocateTool* locate = nullptr;
    BarcodeTool* tool = nullptr;
    OwnedHeap work{1 << 20};
};

TEST_F(BarcodeToolDocumentTest, RoundTripsWithEightBitAndUtf16Codes) {
    struct Case {
        bool unicode;
        std::u16string qr;
    };
    // With Unicode off, U+20AC becomes U+00AC, U+65E5 becomes U+00E5 and U+672C becomes U+002C, a
    // comma. Units below 0x100 stay as they are.
    const Case cases[] = {
        {true, u"Gr\u00fc\u00dfe \u20ac5 \u65e5\u672c"},
        // Without Unicode the QR Code's units keep their low bytes.
        {false, u"Gr\u00fc\u00dfe \u00ac5 \u00e5\u002c"},
    };
    for (const Case& c : cases) {
        // Drops what SetUp or the previous case left, as otherwise the count of two codes would
        // not hold. The status is then set again so that the results are loaded.
        tool->clearResults();
        tool->myResultStatus = Insp::kToolOk;
        addCodes(c.unicode);
        const saved::Document d = saved::save(insp, work.heap);
        ASSERT_TRUE(d.saved);
        ASSERT_EQ(loaded.clear(), kInspOk);
        const saved::Loaded l = reload(d);
        ASSERT_TRUE(l.loaded) << l.printed;
        EXPECT_EQ(l.printed, "");
        EXPECT_TRUE(saved::sameInspections(insp, loaded, true));
        const BarcodeTool* t = loadedTool();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->myParamUnicodeEnable, c.unicode);
        EXPECT_FALSE(t->myParamQRRelaxedQuietZone);
        EXPECT_EQ(t->myParamQRCodeType, 2);
        EXPECT_EQ(t->myParamQRCodeColor, 1);
        ASSERT_EQ(t->myResultBarcodeCount, 2);
        // The comparison leaves UTF-16 data out; they are checked here.
        EXPECT_EQ(unitsOf(*t->myResultBarcodes[0]), c.qr);
        // The wide buffer exists only with Unicode on; otherwise the code holds bytes alone.
        EXPECT_EQ(t->myResultBarcodes[0]->myWideData != nullptr, c.unicode);
        // The byte 0xff must widen to U+00FF. Read as a signed char it would turn into U+FFFF.
        EXPECT_EQ(unitsOf(*t->myResultBarcodes[1]), std::u16string(u"CODE-128\u0001\u00ff"));
        // Saving the loaded inspection must give the same document and block byte for byte, so a
        // stored value altered by loading would show here even if the comparison above passes over
        // it.
        const saved::Document again = saved::save(loaded, work.heap);
        EXPECT_EQ(again.xml, d.xml);
        EXPECT_EQ(again.binary, d.binary);
    }
}

// Independent readers: xmllint for the document, the python walker for the
// block, and python's own UTF-16 decoder for a code's data.
TEST_F(BarcodeToolDocumentTest, StoredFormsReadBackWithPublicTools) {
    addCodes(true);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const std::string file = saved::scratchFile("barcode.xml");
    saved::writeFile(file, d.xml);
    // Finds the tool by its type number 7 rather than by its position among the tools.
    const std::string results =
        "//Node[@type=\"Tool\"][Obj[@name=\"ToolType\"]/@val=\"7\"]/Node[@type=\"ToolResults\"]";
    const std::string parameters =
        "//Node[@type=\"Tool\"][Obj[@name=\"ToolType\"]/@val=\"7\"]/Node[@type=\"ToolParameters\"]";
    // One xmllint for all, as programs start slowly under the sanitizers.
    const std::string queries[] = {
        "count(" + results + "/Node[@type=\"Barcodes\"]/Node[@type=\"Barcode\"])",
        results + "/Obj[@name=\"NumBarcodes\"]/@val",
        "count(" + results + "/Node[@type=\"BadBarcodes\"]/Node[@type=\"BadBarcode\"])",
        results + "/Node[@type=\"Barcodes\"]/Node[1]/Obj[@name=\"BarcodeType\"]/@val",
        results + "/Node[@type=\"Barcodes\"]/Node[1]/Node[@type=\"BarcodeRegion\"]" +
            "/Obj[@name=\"LLPoint\"]/@xCrdFltAscii",
        parameters + "/Obj[@name=\"BarcodeSelectList\"]/@val",
        // After "Level" and "AnchorTool".
        parameters + "/Obj[7]/@name",
        parameters + "/Obj[14]/@name",
    };
    // Builds one XPath expression, concat(q1, "|", q2, ...), so that all answers come back on one
    // line. A path given to concat yields the text of its first match.
    std::string concat;
    for (const std::string& q : queries)
        concat += (concat.empty() ? "concat(" : ", \"|\", ") + q;
    concat += ")";
    // The first call checks that the document is well formed; if it is not, the second does not
    // run and the output cannot match.
    const saved::Command c = saved::runCommand("xmllint --noout " + file + " && xmllint --xpath '" +
                                               concat + "' " + file);
    // 42c8c000 is the bit pattern of the float 100.375, the lower left x of the first code: 100.5
    // less 0.125.
    EXPECT_EQ(c.output, "2|2|2|2048|42c8c000|68097|QRRelaxedQuietZone|QRCodeColor\n");
    // Tool 1, type 7, item 13, the code's index; one byte an element.
    const std::string walked = saved::walkBlock(d.binary);
    // After the four key numbers come 22 elements of 1 byte each: 11 units of two bytes.
    const std::string prefix = "1 7 13 0 22 1 ";
    const size_t at = walked.find(prefix);
    ASSERT_NE(at, std::string::npos) << walked;
    // 22 bytes are written as 44 hex digits.
    const std::string hex = walked.substr(at + prefix.size(), 44);
    const saved::Command decoded = saved::runCommand(
        std::string(QUELO_PYTHON) + " -c \"import sys; sys.stdout.buffer.write(bytes.fromhex('" +
        hex + "').decode('utf-16-le').encode('utf-8'))\"");
    EXPECT_EQ(decoded.output, "Gr\u00fc\u00dfe \u20ac5 \u65e5\u672c");
    // With Unicode on, the linear code is stored in two-byte units as well, low byte first: C is
    // 4300 and 0xff is ff00, 20 bytes for 10 characters. The closing newline shows that nothing
    // follows.
    EXPECT_NE(walked.find("1 7 13 1 20 1 43004f00440045002d003100320038000100ff00\n"),
              std::string::npos)
        << walked;
    std::remove(file.c_str());
}

TEST_F(BarcodeToolDocumentTest, CodesOfFullLengthRoundTrip) {
    tool->clearResults();
    tool->myResultStatus = Insp::kToolOk;
    tool->setUnicodeEnable(1);
    // U+4E00 has a zero low byte, so code that took a zero byte for the end of the data would cut
    // it short. The single Z at index 7000 would reveal a part that was moved or repeated.
    std::u16string longest(Insp::kMaxBarcodeDataLength, u'\u4e00');
    longest[7000] = u'Z';
    ASSERT_EQ(tool->addBarcode(Insp::kBarcodeQrCode, longest.data(), Insp::kMaxBarcodeDataLength,
                               region(1, 1), true),
              0);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const saved::Loaded l = reload(d);
    ASSERT_TRUE(l.loaded) << l.printed;
    ASSERT_EQ(loadedTool()->myResultBarcodeCount, 1);
    EXPECT_EQ(unitsOf(*loadedTool()->myResultBarcodes[0]), longest);
}

// The block is where the data of every code go: a save whose block cannot
// hold them fails rather than store a document that does not load.
TEST_F(BarcodeToolDocumentTest, SaveFailsWhenACodesDataDoNotFitTheBlock) {
    addCodes(false);
    // A complete save comes first, only to learn how many bytes the block needs.
    const saved::Document whole = saved::save(insp, work.heap);
    ASSERT_TRUE(whole.saved);
    // Keeps what the failing save prints out of the test log; the text itself is not checked.
    testing::internal::CaptureStdout();
    // The block is five bytes too small while the document has its usual room, so the failure can
    // only come from the block.
    const saved::Document cut = saved::save(insp, work.heap, true, saved::kXmlCapacity,
                                            static_cast<uint32_t>(whole.binary.size()) - 5);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(cut.saved);
    // A failed save hands back neither part, so no document is left without its data.
    EXPECT_TRUE(cut.xml.empty());
    EXPECT_TRUE(cut.binary.empty());
}

TEST_F(BarcodeToolDocumentTest, UnicodeDataLoadedWithUnicodeOffGiveTheirBytes) {
    addCodes(true);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    saved::Document off = d;
    // Only the switch in the document changes. The block still holds two-byte units, and the
    // loader now has to take them as plain bytes.
    off.xml = edit::replaced(d.xml, "name=\"UnicodeEnable\" type=\"i32\" val=\"1\"",
                             "name=\"UnicodeEnable\" type=\"i32\" val=\"0\"");
    ASSERT_NE(off.xml, d.xml);
    const saved::Loaded l = reload(off);
    ASSERT_TRUE(l.loaded) << l.printed;
    const Insp::Barcode& code = *loadedTool()->myResultBarcodes[1];
    ASSERT_NE(code.myData, nullptr);
    // Ten characters come back as 20 bytes, each followed by a zero. The length is given because a
    // plain C string would end at the first zero, and the literal is split because \0 directly
    // before a digit such as 1 would be read as one octal escape.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(code.myData), 20),
              std::string("C\0O\0D\0E\0-\0"
                          "1\0"
                          "2\0"
                          "8\0\x01\0\xff\0",
                          20));
}

TEST_F(BarcodeToolDocumentTest, LoadingRefusesParametersOutOfRange) {
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    struct Case {
        const char* key;
        const char* saved;
        const char* value;
    };
    // Each row names a key, the value SetUp gave it and a value to refuse. The saved values load,
    // so speed mode 2 is accepted and 3 is not, and scan direction 4 is accepted and 5 is not. For
    // the number of barcodes both 0 and 11 are out of range.
    const Case cases[] = {
        {"DataMatrixSpeedMode", "2", "3"},   {"PharmacodeScanDir", "4", "5"},
        {"NumBarcodesToLookFor", "4", "11"}, {"NumBarcodesToLookFor", "4", "0"},
        {"QRCodeType", "2", "-1"},           {"QRCodeColor", "1", "3"},
    };
    for (const Case& c : cases) {
        const std::string key = std::string("name=\"") + c.key + "\" type=\"i32\" val=\"";
        saved::Document bad = d;
        bad.xml = edit::replaced(d.xml, key + c.saved + "\"", key + c.value + "\"");
        // Makes sure the edit found its text. An unchanged document would load and give a
        // misleading failure further down.
        ASSERT_NE(bad.xml, d.xml) << c.key;
        // The previous row's refused load may have left tools behind, so the inspection is emptied
        // first.
        ASSERT_EQ(loaded.clear(), kInspOk);
        const saved::Loaded l = reload(bad);
        EXPECT_FALSE(l.loaded) << c.key;
        EXPECT_EQ(l.printed, std::string("XML LOAD FAILURE (Barcode Tool): Invalid value (") +
                                 c.value + ") found for " + c.key + ".\n");
    }
}

TEST_F(BarcodeToolDocumentTest, UncheckedParametersAndFlagsAreTakenAsTheyStand) {
    const saved::Document d = saved::save(insp, work.heap);
    saved::Document odd = d;
    odd.xml = edit::replaced(odd.xml, "name=\"DataMatrixFilters\" type=\"i32\" val=\"5\"",
                             "name=\"DataMatrixFilters\" type=\"i32\" val=\"900\"");
    odd.xml = edit::replaced(odd.xml, "name=\"BarcodeSelectList\" type=\"i32\" val=\"68097\"",
                             "name=\"BarcodeSelectList\" type=\"i32\" val=\"-1\"");
    // The quote before the name keeps this from matching QRRelaxedQuietZone. Any value other than
    // zero counts as true, so -7 turns the flag on.
    odd.xml = edit::replaced(odd.xml, "name=\"RelaxedQuietZone\" type=\"i32\" val=\"0\"",
                             "name=\"RelaxedQuietZone\" type=\"i32\" val=\"-7\"");
    // Without its line the key is missing altogether, which gives a warning and not a failure.
    odd.xml = edit::withoutLine(odd.xml, "name=\"DotPeened\"");
    const saved::Loaded l = reload(odd);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "XML LOAD WARNING (Barcode Tool): DotPeened is missing.\n");
    const BarcodeTool* t = loadedTool();
    EXPECT_EQ(t->myParamDMFilters, 900);
    EXPECT_EQ(t->myParamBarcodeSelectList, -1);
    EXPECT_TRUE(t->myParamRelaxedQuietZone);
    EXPECT_FALSE(t->myParamDotPeened); // the new tool's value stays
    // Loading lets such values through, but validation still refuses the tool. The cast is needed
    // because loadedTool returns a const pointer and validateParameters is not const.
    EXPECT_EQ(const_cast<BarcodeTool*>(t)->validateParameters(), Insp::kToolInvalidParameters);
}

TEST_F(BarcodeToolDocumentTest, DamagedResultsFailOrWarnAsTheyMust) {
    addCodes(false);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    // Everything from the failed reads to the end of the document. Editing only this part removes
    // IsValid from a failed read's region and leaves the regions of the good codes whole.
    const std::string badRegion = d.xml.substr(d.xml.find("<Node type=\"BadBarcodes\""));
    struct Case {
        const char* what;
        std::string xml;
        Bytes binary;
        bool loads;
        const char* printed;
        int32_t codes;
        int32_t badCodes;
    };
    Bytes noSecondData = d.binary;
    // The second code's key names another index.
    const std::string key = std::string("\x01\x07\x0d\x01", 4);
    const auto at = std::search(noSecondData.begin(), noSecondData.end(), key.begin(), key.end());
    ASSERT_NE(at, noSecondData.end());
    at[3] = 9;
    // The last two numbers are the codes and failed reads present after loading. What was read
    // before the fault stays: none if the first code is damaged, one if the second lacks its data,
    // two if the fault is in a failed read. A damaged region of a failed read only warns, and that
    // read is kept, so both lists are complete.
    const Case cases[] = {
        {"a code without its type", edit::withoutLine(d.xml, "name=\"BarcodeType\""), d.binary,
         false, "XML LOAD FAILURE (Barcode Tool): BarcodeType is missing from Barcode.\n", 0, 0},
        {"a code without a corner", edit::withoutLine(d.xml, "name=\"URPoint\""), d.binary, false,
         "XML LOAD FAILURE (Barcode Tool): problem reading region for good barcode.\n", 0, 0},
        {"a code without its data", d.xml, noSecondData, false,
         "XML LOAD FAILURE (Barcode Tool): No binary data available for barcode.\n", 1, 0},
        {"no block at all", d.xml, Bytes(), false,
         "XML LOAD FAILURE (Barcode Tool): No binary data available for barcode.\n", 0, 0},
        {"a failed read without its reason", edit::withoutLine(d.xml, "name=\"BadBarcodeReason\""),
         d.binary, false,
         "XML LOAD FAILURE (Barcode Tool): BadBarcodeReason is missing from BadBarcode.\n", 2, 0},
        {"a failed read with a damaged region",
         edit::replaced(d.xml, badRegion, edit::withoutLine(badRegion, "name=\"IsValid\"")),
         d.binary, true,
         "XML LOAD WARNING (Barcode Tool): problem reading region for bad barcode.\n", 2, 2},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(loaded.clear(), kInspOk);
        // Calls the loader directly because the rows differ in their blocks as well as in their
        // documents.
        const saved::Loaded l = saved::load(loaded, c.xml, c.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.what;
        EXPECT_EQ(l.printed, c.printed) << c.what;
        const BarcodeTool* t = loadedTool();
        // The tool is there even when loading failed, so its counts can be read.
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(t->myResultBarcodeCount, c.codes) << c.what;
        EXPECT_EQ(t->myResultBadBarcodeCount, c.badCodes) << c.what;
    }
    // A partly loaded inspection must still clear, here after the last row as between the others.
    EXPECT_EQ(loaded.clear(), kInspOk);
}

TEST_F(BarcodeToolDocumentTest, ResultsWithoutCodeListsLoad) {
    // Also removes the failed reads from SetUp. Both lists are then empty and each is saved as a
    // single self-closed line, which is what the edit below takes out.
    tool->clearResults();
    tool->myResultStatus = Insp::kToolOk;
    tool->myResultReadStatus = Insp::kBarcodeRead;
    const saved::Document d = saved::save(insp, work.heap);
    saved::Document bare = d;
    bare.xml = edit::withoutLine(edit::withoutLine(d.xml, "<Node type=\"BadBarcodes\" />"),
                                 "<Node type=\"Barcodes\" />");
    // Shows that the line was there to remove; the two checks after it show that it is gone. The
    // quote before Barcodes keeps the search from matching BadBarcodes.
    ASSERT_NE(d.xml.find("<Node type=\"Barcodes\" />"), std::string::npos);
    ASSERT_EQ(bare.xml.find("type=\"Barcodes\""), std::string::npos);
    ASSERT_EQ(bare.xml.find("type=\"BadBarcodes\""), std::string::npos);
    const saved::Loaded l = reload(bare);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    EXPECT_EQ(loadedTool()->myResultBarcodeCount, 0);
    // The read status is stored apart from the lists and survives without them.
    EXPECT_EQ(loadedTool()->myResultReadStatus, Insp::kBarcodeRead);
}

// Written by tests/fixtures/make_barcode_fixtures.py without the program:
// the values the script put there.
TEST_F(BarcodeToolDocumentTest, LoadsAToolWrittenByAScript) {
    const saved::Loaded l =
        saved::load(loaded, saved::readText(saved::fixturePath("barcode_results.xml")),
                    saved::readBytes(saved::fixturePath("barcode_results.bin")), work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    const BarcodeTool* t = loadedTool();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->myParamDMSpeedMode, 1);
    EXPECT_EQ(t->myParamDMFilters, 3);
    EXPECT_TRUE(t->myParamRelaxedQuietZone);
    EXPECT_FALSE(t->myParamQRRelaxedQuietZone);
    EXPECT_EQ(t->myParamPharmacodeScanDir, 2);
    // The select list is a set of bits, one for each kind of code to look for; here two are
    // joined.
    EXPECT_EQ(t->myParamBarcodeSelectList, Insp::kBarcodeQrCode | Insp::kBarcodeCode39);
    EXPECT_EQ(t->myParamNumBarcodesToLookFor, 2);
    EXPECT_TRUE(t->myParamUnicodeEnable);
    EXPECT_EQ(t->myParamQRCodeType, 1);
    EXPECT_EQ(t->myParamQRCodeColor, 0);
    EXPECT_EQ(t->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(t->myResultExecutionTimeMS, 42.5f);
    EXPECT_EQ(t->myResultReadStatus, Insp::kBarcodeRead);
    // The two decoders' time-out flags differ here, so reading one key into the other field would
    // be noticed.
    EXPECT_TRUE(t->myResultDmDecoderTimedOut);
    EXPECT_FALSE(t->myResultTlDecoderTimedOut);
    ASSERT_EQ(t->myResultBarcodeCount, 2);
    EXPECT_EQ(t->myResultBarcodes[0]->myType, Insp::kBarcodeQrCode);
    EXPECT_EQ(unitsOf(*t->myResultBarcodes[0]), u"Gr\u00fc\u00dfe \u65e5\u672c");
    EXPECT_EQ(unitsOf(*t->myResultBarcodes[1]), u"AB-12");
    const CodeRegion& r = t->myResultBarcodes[1]->myRegion;
    EXPECT_TRUE(r.valid);
    // Both numbers are exact in a float, so the corners are compared for equality without a
    // tolerance.
    EXPECT_EQ(r.corners[CodeRegion::kUpperLeft], VC::FloatPoint(100.5f, 200.25f));
    EXPECT_EQ(r.corners[CodeRegion::kLowerRight], VC::FloatPoint(300.0f, 240.0f));
    ASSERT_EQ(t->myResultBadBarcodeCount, 1);
    EXPECT_EQ(t->myResultBadBarcodes[0]->myReason, Insp::kBadReadQuietZoneOrTiming);
    EXPECT_FALSE(t->myResultBadBarcodes[0]->myRegion.valid);
}

TEST_F(BarcodeToolDocumentTest, ToolThatDidNotRunLoadsWithoutResults) {
    addCodes(false);
    // The tool holds two codes and a read status of kBarcodeRead in memory, but with this status
    // none of it comes back: the loaded tool has no codes and says kBarcodeNoRead.
    tool->myResultStatus = Insp::kToolNotRun;
    const saved::Document d = saved::save(insp, work.heap);
    const saved::Loaded l = reload(d);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(loadedTool()->myResultBarcodeCount, 0);
    EXPECT_EQ(loadedTool()->myResultReadStatus, Insp::kBarcodeNoRead);
}

} // namespace
