/*
 * Tests how an inspection with its tools, conditions and results is written as an XML document
 * plus a binary block, and read back. build() fills one inspection with values of its own; many
 * tests save it, change one thing in the text, the block or the buffer sizes, load that into a
 * fresh inspection and compare objects, flags and printed messages. Others read stored fixture
 * documents, some of older versions, to check values and conversion. Saving and loading borrow
 * temporary memory from a work heap, which must be empty again when a test ends. A printed failure
 * means the document is refused, a warning that it still loads.
 */
#include "inspection/Inspection.h"

#include "DocumentText.h"
#include "ProbeTool.h"
#include "SavedInspection.h"
#include "inspection/DeviceModel.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using saved::Bytes;

namespace {

constexpr uint32_t kInspectionHeap = 1 << 20;

// The last three arguments are fixed, so two paths made here differ only in their end points. The
// fixture document must hold the same three values for its path to compare equal.
VC::GenericPath linePath(float x0, float y0, float x1, float y1) {
    return VC::GenericPath(
        VC::LinearPath(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 13.0f, 1.0f, 1.0f));
}

class InspectionDocumentTest : public ::testing::Test {
protected:
    // The fixture's own inspection already exists at this point, since members are constructed
    // before SetUp runs.
    void SetUp() override {
        SetEdition(Edition::Marq);
        GetDeviceModelInfo() = DeviceModelInfo();
        SetProductDefaults();
        // Registers the probe as the maker of Barcode tools, which the version 1.0.0 demo document
        // needs. The registration is not undone in TearDown.
        Insp::setToolMaker(Insp::kBarcodeTool, probe::makeProbe<Insp::kBarcodeTool>);
    }
    void TearDown() override {
        SetEdition(Edition::Marq);
        GetDeviceModelInfo() = DeviceModelInfo();
        // This runs before the members are destroyed, so the inspection is still alive: whatever a
        // load or save borrowed must have been given back by then, after a failure as well.
        EXPECT_TRUE(work.heap.checkEmpty());
    }

    // The cast is unchecked, so T must be the class that the given type creates. The tool is added
    // at the tail, and the order of the calls therefore becomes the order in the document.
    template <class T> T* add(int32_t type, const char16_t* name) {
        Insp::Tool* tool = nullptr;
        EXPECT_EQ(insp.createToolAtTail(type, name, &tool), 0);
        return static_cast<T*>(tool);
    }

    // testTool must be set before this is called. Adding after the last condition keeps the order
    // of the calls, on which the tests rely when they take firstCondition as the range condition
    // and its next as the string condition.
    template <class Condition> Condition* addCondition(int32_t type, Insp::Tool* source) {
        Insp::TestCondition* c = nullptr;
        EXPECT_EQ(testTool->createConditionAfter(testTool->lastCondition, type, &c), 0);
        c->setSourceTool(source);
        return static_cast<Condition*>(c);
    }

    // Two Locate tools, the second anchored to the first, and a Test tool
    // with a condition of each kind, every value away from its default.
    void build() {
        // The two characters outside ASCII show that whole UTF-16 units are stored. The euro sign
        // needs both bytes, 20ac.
        insp.setName(u"Caps \u00e9\u20ac");
        insp.InspNum = 4;
        insp.Gain = 35;
        insp.Exposure = 1500;
        insp.setFOV(10, 20, 700, 460);
        // The fraction is exact in binary, so the stored bits can be stated in a test: 2500.5 is
        // 451c4800.
        insp.InspectionTimeout = 2500.5f;
        first = add<Insp::LocateTool>(Insp::kLocateTool, u"The Locate1 Tool");
        first->setPath(linePath(200.0f, 240.0f, 400.0f, 240.5f));
        first->setEdgeSensitivity(70);
        first->setRelocationType(Insp::kRotationAndTranslation);
        first->setLevel(1);
        VC::Anchor anchor;
        anchor.location = VC::FloatPoint(300.25f, 240.125f);
        anchor.angle = 3.1f;
        first->setReferenceAnchor(anchor);
        second = add<Insp::LocateTool>(Insp::kLocateTool, u"The Locate2 Tool");
        second->setLevel(1);
        // The anchor is stored by tool name, so this link also tests that a name is turned back
        // into a pointer on load.
        second->setAnchorTool(first);
        second->setRelocationType(Insp::kTranslationOnly);
        testTool = add<Insp::TestTool>(Insp::kTestTool, kTheTestToolName);
        testTool->setLogicalOperation(Insp::kOperationXor);
        auto* range = addCondition<Insp::IntegerRangeCondition>(Insp::kIntegerRangeCondition, first);
        range->setMinValue(1);
        range->setMaxValue(3);
        range->setArrayIndex(2);
        auto* text = addCondition<Insp::StringCondition>(Insp::kStringCondition, second);
        // The target is given as 16-bit units, three of them, which makes six bytes in the block.
        // Mask bit 2, set below, belongs to the third character, the question mark.
        text->setTargetDataUnicode(u"A\u00e9?", nullptr, 3);
        text->setMaskEnabled(true);
        text->setMaskBit(2);
        text->setArrayIndex(0);
        auto* sort = addCondition<Insp::SortToolCondition>(Insp::kSortToolCondition, second);
        sort->setMode(Insp::kSortSpecific);
        sort->setSpecificPatternID(4);
        sort->setEnabled(false);
        // A failing ASSERT leaves only build() and not the calling test; setResults() would then
        // be skipped.
        ASSERT_EQ(insp.setPassFailTool(testTool), 0);
        setResults();
    }

    // No tool is run in these tests, so the results are written straight into the fields. The
    // tools and the first condition must exist, which is why build() calls this last.
    void setResults() {
        first->myResultStatus = Insp::kToolOk;
        first->myResultExecutionTimeMS = 1.25f;
        first->myResultAnchor.location = VC::FloatPoint(301.5f, 240.5f);
        first->myResultAnchor.angle = 3.2f;
        first->myResultTransform.translation = VC::FloatPoint(1.25f, 0.375f);
        first->myResultTransform.rotationOrigin = VC::FloatPoint(301.5f, 240.5f);
        first->myResultTransform.rotationAngle = 0.1f;
        // The cosine and sine are kept beside the angle, so all three are set from the same 0.1 to
        // describe one rotation.
        first->myResultTransform.cosOfRotation = std::cos(0.1f);
        first->myResultTransform.sinOfRotation = std::sin(0.1f);
        first->myResultTransformedPath = first->myParamPath;
        first->myResultTransition.locationInPath = VC::FloatPoint(101.5f, 6.5f);
        first->myResultTransition.lengthInPath = 40.0f;
        first->myResultTransition.angleInPath = 1.5f;
        first->myResultTransition.locationInImage = VC::FloatPoint(301.5f, 240.5f);
        first->myResultTransition.lengthInImage = 40.0f;
        first->myResultTransition.angleInImage = 1.6f;
        first->myResultTransition.polarity = VC::kPolarityFalling;
        // Failed before its path was relocated: no transformed path.
        second->myResultStatus = Insp::kToolLevelBelowBase;
        testTool->myResultStatus = Insp::kToolOk;
        testTool->myResultOutcome = Insp::kOutcomePass;
        testTool->firstCondition->myResultOutcome = Insp::kOutcomePass;
        testTool->firstCondition->myResultOutcomeReason = 0;
        // The cast holds because build() adds the range condition first. The tested value 2 lies
        // within its limits 1 to 3, in line with the passing outcome.
        static_cast<Insp::IntegerRangeCondition*>(testTool->firstCondition)->myResultTestedValue = 2;
        insp.InspectionOutcome = kInspPass;
        insp.InspectionError = 0;
        insp.TotalInspTime = 3.75f;
        insp.setFrameNumber(17);
    }

    // A load needs both halves from the same save: the XML text holds the settings, the block the
    // compare strings and masks.
    saved::Loaded reload(Inspection& into, const saved::Document& d, bool withResults = true) {
        return saved::load(into, d.xml, d.binary, work.heap, withResults);
    }

    Inspection insp{kInspectionHeap};
    // These point into insp; the fixture does not free them, and they stay null until build() has
    // run.
    Insp::LocateTool* first = nullptr;
    Insp::LocateTool* second = nullptr;
    Insp::TestTool* testTool = nullptr;
    // Declared last, so it is destroyed before insp. Nothing in the inspection may still refer to
    // this heap once a save or load has returned.
    OwnedHeap work{1 << 20};
};

TEST_F(InspectionDocumentTest, RoundTripsWithEveryToolAndResult) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    // A fresh inspection is used, so a value that was not read would show as its default.
    Inspection copy(kInspectionHeap);
    const saved::Loaded l = reload(copy, d);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    EXPECT_EQ(l.version, kInspCurrentVersion);
    EXPECT_EQ(copy.InspVersion, kInspCurrentVersion);
    EXPECT_TRUE(saved::sameInspections(insp, copy, true));
    const auto* text = static_cast<const Insp::StringCondition*>(
        copy.getTestTool(kTheTestToolName)->firstCondition->next);
    // The length counts characters and not bytes: three here, although the block holds six bytes.
    EXPECT_EQ(text->myParamTargetDataLength, 3);
    EXPECT_TRUE(text->myParamMaskEnabled);
    EXPECT_TRUE(text->myParamUnicodeEnable);
    // Saved again, the copy gives the same text and block.
    const saved::Document again = saved::save(copy, work.heap);
    // Comparing the second save with the first, character by character and byte by byte, also
    // covers anything stored that sameInspections might not compare.
    EXPECT_EQ(again.xml, d.xml);
    EXPECT_EQ(again.binary, d.binary);
}

// Independent readers of the stored forms: xmllint for the document, a
// python walker for the block.
TEST_F(InspectionDocumentTest, StoredFormsReadBackWithPublicTools) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const std::string file = saved::scratchFile("inspection.xml");
    saved::writeFile(file, d.xml);
    // With --noout xmllint prints nothing but errors, so this checks that the text is well formed.
    // The test needs xmllint on the machine that runs it.
    const saved::Command lint = saved::runCommand("xmllint --noout " + file);
    EXPECT_EQ(lint.status, 0) << lint.output;
    struct Query {
        const char* xpath;
        const char* value;
    };
    const std::string inspection = "/TarvekVisionSensor/Node[@type=\"Inspection\"]";
    // Wide strings are stored as four hexadecimal digits a unit, high byte first: 0043 is the C of
    // the name. XPath counts from 1, so Tool[2] is the second Locate tool, and its AnchorTool
    // value spells "The Locate1 Tool".
    const Query queries[] = {
        {"/Obj[@name=\"InspVersion\"]/@val", "1.0.3"},
        {"/Obj[@name=\"InspName\"]/@val", "0043006100700073002000e920ac"},
        {"/Obj[@name=\"InspectionTimeout\"]/@fltAval", "451c4800"},
        {"/Node[@type=\"CaptureSpec\"]/Node[@type=\"FOV\"]/Node[@type=\"IntBox\"]"
         "/Obj[@name=\"LRPoint\"]/@xCrd",
         "700"},
        {"/Node[@type=\"Tools\"]/Obj[@name=\"NumTools\"]/@val", "3"},
        {"/Node[@type=\"Tools\"]/Node[@type=\"Tool\"][2]/Node[@type=\"ToolParameters\"]"
         "/Obj[@name=\"AnchorTool\"]/@val",
         "0054006800650020004c006f0063006100740065003100200054006f006f006c"},
        {"/Obj[@name=\"InspFrameNumber\"]/@val", "17"},
    };
    for (const Query& q : queries) {
        // The expression contains double quotes, so the shell gets it in single quotes. string()
        // gives an empty text when nothing matches, which then fails the comparison instead of
        // passing unnoticed.
        const saved::Command c = saved::runCommand("xmllint --xpath 'string(" + inspection +
                                                   q.xpath + ")' " + file);
        EXPECT_EQ(c.output, std::string(q.value) + "\n") << q.xpath;
    }
    const saved::Command tools = saved::runCommand(
        "xmllint --xpath 'count(" + inspection + "/Node[@type=\"Tools\"]/Node[@type=\"Tool\"])' " +
        file);
    EXPECT_EQ(tools.output, "3\n");
    // The string condition of tool 2: its UTF-16 target (low byte first), and
    // the mask byte with bit 2.
    EXPECT_EQ(saved::walkBlock(d.binary), "count 2\n"
                                          "2 6 11 0 6 1 4100e9003f00\n"
                                          "2 6 12 0 1 1 04\n");
}

// Written by a script without the program: the values the script put there.
TEST_F(InspectionDocumentTest, ReadsADocumentAndBlockMadeWithoutTheProgram) {
    const std::string xml = saved::readText(saved::fixturePath("string_condition.xml"));
    const Bytes binary = saved::readBytes(saved::fixturePath("string_condition.bin"));
    // This loads into the fixture's own inspection, which is still empty because build() was not
    // called.
    const saved::Loaded l = saved::load(insp, xml, binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(std::u16string(insp.InspName), u"Caps");
    EXPECT_EQ(insp.InspNum, 4);
    EXPECT_EQ(insp.Gain, 35);
    EXPECT_EQ(insp.InspectionTimeout, 2500.0f);
    const auto* locate =
        static_cast<const Insp::LocateTool*>(insp.findToolByName(u"The Locate1 Tool"));
    ASSERT_NE(locate, nullptr);
    EXPECT_TRUE(locate->myParamPath.isEqual(linePath(200.0f, 240.0f, 400.0f, 240.0f)));
    EXPECT_EQ(locate->getReferenceAnchor().location, VC::FloatPoint(300.5f, 240.0f));
    EXPECT_EQ(locate->getReferenceAnchor().angle, 3.1415927f);
    EXPECT_EQ(locate->myParamRelocationType, Insp::kRotationAndTranslation);
    const Insp::TestTool* test = insp.getTestTool(kTheTestToolName);
    ASSERT_NE(test, nullptr);
    // Comparing pointers shows that the pass/fail tool is the loaded Test tool itself and not
    // another object of the same name.
    EXPECT_EQ(insp.PassFailTool, test);
    EXPECT_EQ(test->myParamLogicalOperation, Insp::kOperationOr);
    const auto* range = static_cast<const Insp::IntegerRangeCondition*>(test->firstCondition);
    EXPECT_EQ(range->myParamMinValue, 1);
    EXPECT_EQ(range->myParamMaxValue, 3);
    EXPECT_EQ(range->myParamSourceTool, locate);
    const auto* text = static_cast<const Insp::StringCondition*>(range->next);
    ASSERT_EQ(text->myParamTargetDataLength, 4);
    // This target is stored with one byte a character, so four characters are four bytes, unlike
    // the 16-bit target that build() sets.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->myParamTargetData), 4), "AB?D");
    EXPECT_TRUE(text->myParamMaskEnabled);
    // Mask bits count characters from 0, so bit 2 stands for the question mark in "AB?D" and bit 1
    // for the B.
    EXPECT_TRUE(text->isMaskBitSet(2));
    EXPECT_FALSE(text->isMaskBitSet(1));
}

// The sensor's demo document of version 1.0.0: converted to the edition's
// frame and resolution and the Barcode tool's short name.
TEST_F(InspectionDocumentTest, ConvertsADocumentOfVersion100) {
    struct Case {
        Edition edition;
        // The text put in place of the lower right corner's coordinates. Null leaves the document
        // as stored, with that corner at (1, 1).
        const char* fovFrom;
        VC::IntBox fov;
        int32_t resolution;
        int32_t capLevel;
        const char* what;
    };
    // Corners are inclusive, so xCrd 14 means 15 pixels, the smallest size that is kept; 13 means
    // 14 pixels, and the full frame takes its place. The same limit holds for the height. In the
    // Tolv edition a kept box moves right by 28, so 0 to 14 becomes 28 to 42, and the full frame
    // is 320 by 240 starting at 28.
    const Case cases[] = {
        {Edition::Marq, nullptr, VC::IntBox(0, 0, 751, 479), kFullResolution, 0, "unset, Marq"},
        {Edition::Tolv, nullptr, VC::IntBox(28, 0, 347, 239), kHalfResolution, 1, "unset, Tolv"},
        {Edition::Marq, "xCrd=\"14\" yCrd=\"200\"", VC::IntBox(0, 0, 14, 200), kFullResolution, 0,
         "set, Marq"},
        {Edition::Tolv, "xCrd=\"14\" yCrd=\"200\"", VC::IntBox(28, 0, 42, 200), kHalfResolution, 1,
         "set, Tolv"},
        {Edition::Marq, "xCrd=\"13\" yCrd=\"200\"", VC::IntBox(0, 0, 751, 479), kFullResolution, 0,
         "14 pixels wide, Marq"},
        {Edition::Marq, "xCrd=\"200\" yCrd=\"14\"", VC::IntBox(0, 0, 200, 14), kFullResolution, 0,
         "15 pixels high, Marq"},
        {Edition::Marq, "xCrd=\"200\" yCrd=\"13\"", VC::IntBox(0, 0, 751, 479), kFullResolution, 0,
         "14 pixels high, Marq"},
        {Edition::Tolv, "xCrd=\"200\" yCrd=\"13\"", VC::IntBox(28, 0, 347, 239), kHalfResolution, 1,
         "14 pixels high, Tolv"},
    };
    std::string xml = saved::readText(saved::fixturePath("v100_barcode.xml"));
    const Bytes binary = saved::readBytes(saved::fixturePath("v100_barcode.bin"));
    for (const Case& c : cases) {
        // The edition must be set before the load, because the conversion chooses frame,
        // resolution and CapLevel by it.
        SetEdition(c.edition);
        if (c.edition == Edition::Tolv)
            GetDeviceModelInfo().SetFields(1, 0, 1, 0, 0, 1, 0, 1);
        const std::string text =
            c.fovFrom == nullptr ? xml
                                 : edit::replaced(xml, "name=\"LRPoint\" type=\"iPnt\" xCrd=\"1\" "
                                                       "yCrd=\"1\"",
                                                  std::string("name=\"LRPoint\" type=\"iPnt\" ") +
                                                      c.fovFrom);
        // The document must load to the same result with either value of the last argument of
        // saved::load.
        for (bool plain : {false, true}) {
            Inspection loaded(kInspectionHeap);
            const saved::Loaded l = saved::load(loaded, text, binary, work.heap, true, plain);
            ASSERT_TRUE(l.loaded) << c.what << l.printed;
            // The version is packed with one byte a part, so 1.0.0 is 0x010000. The caller learns
            // the version of the document, while the loaded inspection already carries the current
            // one.
            EXPECT_EQ(l.version, 0x010000u) << c.what;
            EXPECT_EQ(loaded.InspVersion, kInspCurrentVersion) << c.what;
            EXPECT_EQ(std::u16string(loaded.InspName), u"Marq") << c.what;
            ASSERT_NE(loaded.firstTool, nullptr);
            EXPECT_TRUE(loaded.firstTool->hasName(u"Marq")) << c.what;
            EXPECT_EQ(loaded.PassFailTool, loaded.getTestTool(kTheTestToolName)) << c.what;
            EXPECT_EQ(loaded.FOV.p0.x, c.fov.p0.x) << c.what;
            EXPECT_EQ(loaded.FOV.p0.y, c.fov.p0.y) << c.what;
            EXPECT_EQ(loaded.FOV.p1.x, c.fov.p1.x) << c.what;
            EXPECT_EQ(loaded.FOV.p1.y, c.fov.p1.y) << c.what;
            EXPECT_EQ(loaded.BaseResolution.x, 752) << c.what;
            EXPECT_EQ(loaded.BaseResolution.y, 480) << c.what;
            EXPECT_EQ(loaded.Resolution, c.resolution) << c.what;
            EXPECT_EQ(loaded.CapLevel, c.capLevel) << c.what;
            // The demo's empty compare string is written empty and read so.
            EXPECT_EQ(l.printed, "") << c.what;
        }
        SetEdition(Edition::Marq);
        // The Marq cases after a Tolv case expect an unset descriptor, so it is cleared before the
        // next round.
        GetDeviceModelInfo() = DeviceModelInfo();
    }
}

// A document of 1.0.1 with the long default names of its tools, written by a
// script: below 1.0.2 exactly those names become the short ones, from 1.0.2 on
// every name stays.
TEST_F(InspectionDocumentTest, DocumentsBelow102GetTheShortDefaultNames) {
    // The last two names must stay in every version: "The Area Tool 2" only begins like a default
    // name, and "The Test Tool" is the name by which the Test tool is looked up below.
    const std::u16string longNames[] = {u"The Area Tool",  u"The Match Tool",  u"The Blemish Tool",
                                        u"The Sort Tool",  u"The Area Tool 2", u"The Test Tool"};
    const std::u16string shortNames[] = {u"Area", u"Match", u"Blemish",
                                         u"Sort", u"The Area Tool 2", u"The Test Tool"};
    struct Case {
        const char* version;
        const std::u16string* names;
    };
    const Case cases[] = {
        {"1.0.0", shortNames}, {"1.0.1", shortNames}, {"1.0.2", longNames}, {"1.0.3", longNames}};
    const std::string xml = saved::readText(saved::fixturePath("v101_default_names.xml"));
    const Bytes binary = saved::readBytes(saved::fixturePath("v101_default_names.bin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Inspection loaded(kInspectionHeap);
        // Only the version text differs between the cases, so a difference in the names can come
        // from nothing else. For 1.0.1 the replacement changes nothing.
        const saved::Loaded l = saved::load(
            loaded, edit::replaced(xml, "val=\"1.0.1\"", std::string("val=\"") + c.version + "\""),
            binary, work.heap);
        ASSERT_TRUE(l.loaded) << l.printed;
        int32_t index = 0;
        for (const Insp::Tool* t = loaded.firstTool; t != nullptr; t = t->next, ++index) {
            // Stops the loop before an extra tool could read past the six names. The check after
            // the loop catches missing tools.
            ASSERT_LT(index, 6);
            EXPECT_EQ(std::u16string(t->name), c.names[index]) << index;
        }
        EXPECT_EQ(index, 6);
        // The condition follows its tool to the new name.
        const Insp::TestTool* test = loaded.getTestTool(kTheTestToolName);
        ASSERT_NE(test, nullptr);
        // The condition holds a pointer to the tool, so the link must survive the renaming
        // whichever name the tool ends up with.
        EXPECT_EQ(test->firstCondition->myParamSourceTool, loaded.firstTool);
        EXPECT_EQ(loaded.InspVersion, kInspCurrentVersion);
    }
}

TEST_F(InspectionDocumentTest, RefusesAVersionItDoesNotKnow) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    struct Case {
        const char* version;
        const char* message;
    };
    // The cases are a later patch number, a later major number, a missing part, text after the
    // number, and a part above 255, which would not fit the one byte a part has in the packed
    // version.
    const Case cases[] = {{"1.0.4", "XML LOAD FAILURE: 1.0.4 not compatible.\n"},
                          {"2.0.0", "XML LOAD FAILURE: 2.0.0 not compatible.\n"},
                          {"1.0", "XML LOAD FAILURE: 1.0 not compatible.\n"},
                          {"1.0.3 beta", "XML LOAD FAILURE: 1.0.3 beta not compatible.\n"},
                          {"1.0.256", "XML LOAD FAILURE: 1.0.256 not compatible.\n"}};
    for (const Case& c : cases) {
        Inspection loaded(kInspectionHeap);
        const std::string xml = edit::replaced(d.xml, "val=\"1.0.3\"",
                                               std::string("val=\"") + c.version + "\"");
        const saved::Loaded l = saved::load(loaded, xml, d.binary, work.heap);
        EXPECT_FALSE(l.loaded) << c.version;
        EXPECT_EQ(l.printed, c.message);
        // The version is judged before any tool is made, so a refused document leaves the
        // inspection without tools.
        EXPECT_EQ(loaded.firstTool, nullptr);
    }
}

// Each document differs from a good one in one place.
TEST_F(InspectionDocumentTest, LoadFailuresAndWarningsNameTheirCause) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    // The stored form of "The Locate2 Tool". Changing its 0032 to 0031 turns it into "The Locate1
    // Tool", the name the first tool already has.
    const std::string toolName =
        "<Obj name=\"ToolName\" type=\"wstr\" "
        "val=\"0054006800650020004c006f0063006100740065003200200054006f006f006c\" />";
    struct Case {
        std::string xml;
        // Tells a warning from a failure: with true the document must load although something was
        // printed.
        bool loads;
        const char* printed;
        const char* what;
    };
    // The edits touch the first match only, so a tool edit hits the first tool. Renaming a node's
    // type hides that section while the XML stays well formed. An absent optional section, such as
    // CaptureSpec or the whole FOV, gives a warning, but a box that lacks a corner is a failure.
    // In the same way a missing PassFailTool line is a warning, while one that names a Locate tool
    // is refused.
    const Case cases[] = {
        {edit::withoutLine(d.xml, "\"InspVersion\""), false,
         "XML LOAD FAILURE: InspVersion is missing.\n", "no version"},
        {edit::withoutLine(d.xml, "\"InspName\""), false,
         "XML LOAD FAILURE: InspName is missing or corrupt.\n", "no name"},
        {edit::replaced(d.xml, "<Node type=\"CaptureSpec\">", "<Node type=\"Capture\">"), true,
         "XML LOAD WARNING: CaptureSpec is missing.\n", "no capture settings"},
        {edit::replaced(d.xml, "<Node type=\"FOV\">", "<Node type=\"Field\">"), true,
         "XML LOAD WARNING: FOV is missing.\n", "no field of view"},
        {edit::replaced(d.xml, "<Node type=\"IntBox\">", "<Node type=\"Box\">"), true,
         "XML LOAD WARNING: IntBox is missing from FOV.\n", "no box"},
        {edit::withoutLine(d.xml, "\"ULPoint\""), false,
         "XML LOAD FAILURE: ULPoint is missing from IntBox in FOV.\n", "no corner"},
        {edit::replaced(d.xml, "<Node type=\"Tools\">", "<Node type=\"Toolz\">"), false,
         "XML LOAD FAILURE: Tools is missing.\n", "no tools"},
        {edit::withoutLine(d.xml, "\"NumTools\""), false, "XML LOAD FAILURE: NumTools is missing.\n",
         "no tool count"},
        {edit::replaced(d.xml, "name=\"NumTools\" type=\"i32\" val=\"3\"",
                        "name=\"NumTools\" type=\"i32\" val=\"4\""),
         true, "XML LOAD WARNING: Expected 4 tools but only loaded 3.\n", "count differs"},
        {edit::withoutLine(d.xml, "\"ToolNumber\""), false,
         "XML LOAD FAILURE: ToolNumber missing from Tool\n", "no tool number"},
        {edit::replaced(d.xml, "name=\"ToolType\" type=\"i32\" val=\"2\"",
                        "name=\"ToolType\" type=\"i32\" val=\"4\""),
         false, "XML LOAD FAILURE: Unrecognized tool type (4) in inspection.\n", "AutoExposure"},
        {edit::replaced(d.xml, "name=\"ToolType\" type=\"i32\" val=\"2\"",
                        "name=\"ToolType\" type=\"i32\" val=\"9\""),
         false, "XML LOAD FAILURE: Unrecognized tool type (9) in inspection.\n", "unknown type"},
        {edit::replaced(d.xml, toolName, edit::replaced(toolName, "0032", "0031")), false,
         "XML LOAD FAILURE: Failed to create tool of type 2, err=20002\n\n", "name twice"},
        {edit::replaced(d.xml, "<Node type=\"ToolParameters\">", "<Node type=\"Parameters\">"),
         false, "XML LOAD FAILURE: ToolParameters missing from Tool\n", "no parameters"},
        {edit::withoutLine(d.xml, "\"PassFailTool\""), true,
         "XML LOAD WARNING: PassFailTool is missing.\n", "no pass/fail tool"},
        {edit::replaced(d.xml,
                        "name=\"PassFailTool\" type=\"wstr\" "
                        "val=\"0054006800650020005400650073007400200054006f006f006c\"",
                        "name=\"PassFailTool\" type=\"wstr\" "
                        "val=\"0054006800650020004c006f0063006100740065003100200054006f006f006c\""),
         false, "XML LOAD FAILURE: PassFailTool refers to a missing or invalid TestTool.\n",
         "pass/fail tool not a Test tool"},
        {edit::replaced(d.xml, "<Node type=\"Inspection\">", "<Node type=\"Other\">"), false, "",
         "no inspection"},
    };
    for (const Case& c : cases) {
        // The edit helpers return the text unchanged when they find nothing, so without this check
        // a case whose needle no longer matches would test the good document.
        ASSERT_NE(c.xml, d.xml) << c.what;
        Inspection loaded(kInspectionHeap);
        const saved::Loaded l = saved::load(loaded, c.xml, d.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.what;
        // The whole output is compared, so one fault in the document must give exactly one message
        // and no others after it.
        EXPECT_EQ(l.printed, c.printed) << c.what;
        // Tools read before the failure may still be there, and clear() must be able to remove a
        // half-loaded inspection.
        EXPECT_EQ(loaded.clear(), 0) << c.what;
    }
}

TEST_F(InspectionDocumentTest, RootMustBeTheSensorsAndTheTextMustParse) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    // Both the opening and the closing tag are renamed, so the text still parses and the load
    // fails on the root's name alone.
    const std::string otherRoot = edit::replaced(
        edit::replaced(d.xml, "<TarvekVisionSensor>", "<Other>"), "</TarvekVisionSensor>",
        "</Other>");
    Inspection loaded(kInspectionHeap);
    saved::Loaded l = saved::load(loaded, otherRoot, d.binary, work.heap);
    EXPECT_FALSE(l.loaded);
    EXPECT_EQ(l.printed, "Inspection::loadFromXml: the document's root is not TarvekVisionSensor\n");
    l = saved::load(loaded, edit::replaced(d.xml, "</Node>", "</Nod>"), d.binary, work.heap);
    EXPECT_FALSE(l.loaded);
    // rfind with position 0 matches at the start only. The parser's own wording follows this
    // prefix and is left open.
    EXPECT_EQ(l.printed.rfind("XmlDocument::parse: inspection.xml: ", 0), 0u) << l.printed;
    // Starts at a value other than 0 to show that refused calls reset it. The three calls pass no
    // text, a length of zero and no work heap.
    uint32_t version = 7;
    EXPECT_FALSE(loaded.loadFromXml(nullptr, 10, nullptr, 0, &work.heap, true, false, version));
    EXPECT_FALSE(loaded.loadFromXml(d.xml.data(), 0, nullptr, 0, &work.heap, true, false, version));
    EXPECT_FALSE(loaded.loadFromXml(d.xml.data(), static_cast<uint32_t>(d.xml.size()), nullptr, 0,
                                    nullptr, true, false, version));
    EXPECT_EQ(version, 0u);
}

// A document inside a file is followed by the block; only its own bytes
// are given to the parser.
TEST_F(InspectionDocumentTest, ReadsADocumentThatOtherDataFollows) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    // The tail is an unfinished tag, so a parser that read beyond the given length would meet
    // broken XML.
    std::string file = d.xml + std::string(d.binary.begin(), d.binary.end()) + "<trailing";
    Inspection loaded(kInspectionHeap);
    uint32_t version = 0;
    testing::internal::CaptureStdout();
    // Called directly, because the document and the block have to lie in one buffer here: the
    // block begins xml.size() bytes after the start. The buffer must not change during the call,
    // as both pointers lead into it.
    const bool read = loaded.loadFromXml(file.data(), static_cast<uint32_t>(d.xml.size()),
                                         reinterpret_cast<const uint8_t*>(file.data()) + d.xml.size(),
                                         static_cast<uint32_t>(d.binary.size()), &work.heap, true,
                                         false, version);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(read);
    EXPECT_TRUE(saved::sameInspections(insp, loaded, true));
}

// No prefix of a document or of its block may crash the reader or leave
// anything on a heap; a cut document never loads.
TEST_F(InspectionDocumentTest, TruncatedDocumentsAndBlocksFailCleanly) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    // Up to this position the closing root tag is absent, so no prefix tried can be a complete
    // document.
    const size_t end = d.xml.rfind("</TarvekVisionSensor>");
    // The text is sampled in steps of 101 characters to limit the number of loads, while the much
    // shorter block below is cut at each length.
    for (size_t length = 0; length <= end; length += 101) {
        Inspection loaded(kInspectionHeap);
        const saved::Loaded l = saved::load(loaded, d.xml.substr(0, length), d.binary, work.heap);
        EXPECT_FALSE(l.loaded) << length;
        EXPECT_EQ(loaded.clear(), 0) << length;
    }
    for (size_t length = 0; length < d.binary.size(); ++length) {
        Inspection loaded(kInspectionHeap);
        const Bytes cut(d.binary.begin(), d.binary.begin() + static_cast<long>(length));
        const saved::Loaded l = saved::load(loaded, d.xml, cut, work.heap);
        // Blocks only carry compare strings and masks, whose loss is a warning.
        EXPECT_TRUE(l.loaded) << length;
        // Even a block that lacks just its last byte must give a warning, since that byte belongs
        // to the mask component.
        EXPECT_NE(l.printed.find("StringCondition::loadParameters"), std::string::npos) << length;
        EXPECT_EQ(loaded.clear(), 0) << length;
    }
}

TEST_F(InspectionDocumentTest, ResultsAreWrittenAndReadOnlyWhenAsked) {
    build();
    const saved::Document withoutResults = saved::save(insp, work.heap, false);
    ASSERT_TRUE(withoutResults.saved);
    EXPECT_EQ(withoutResults.xml.find("ToolResults"), std::string::npos);
    EXPECT_EQ(withoutResults.xml.find("InspFrameNumber"), std::string::npos);
    Inspection loaded(kInspectionHeap);
    ASSERT_TRUE(reload(loaded, withoutResults).loaded);
    // The last argument leaves the results out of the comparison, as this document has none.
    EXPECT_TRUE(saved::sameInspections(insp, loaded, false));
    // The tool was created by the load, and without a ToolResults section its status stays that of
    // a tool that has not run.
    EXPECT_EQ(loaded.firstTool->myResultStatus, Insp::kToolNotRun);

    // The inspection's own results are read with or without the flag.
    const saved::Document withResults = saved::save(insp, work.heap, true);
    Inspection parametersOnly(kInspectionHeap);
    ASSERT_TRUE(reload(parametersOnly, withResults, false).loaded);
    EXPECT_EQ(parametersOnly.firstTool->myResultStatus, Insp::kToolNotRun);
    EXPECT_EQ(parametersOnly.InspFrameNumber, 17);
    EXPECT_EQ(parametersOnly.TotalInspTime, 3.75f);
}

// Nothing is cut silently: a document or a component that does not fit its
// buffer fails the save and leaves both buffers empty.
TEST_F(InspectionDocumentTest, SaveFailsWhenEitherFormDoesNotFit) {
    build();
    const saved::Document whole = saved::save(insp, work.heap);
    ASSERT_TRUE(whole.saved);
    struct Case {
        uint32_t xmlCapacity;
        uint32_t binaryCapacity;
        bool saved;
        const char* what;
    };
    const auto xmlSize = static_cast<uint32_t>(whole.xml.size());
    const auto binarySize = static_cast<uint32_t>(whole.binary.size());
    // The text needs one more byte than its length, for the terminator, and the block must end
    // below its capacity, so exactly binarySize is already too small. Each failing case shortens
    // one buffer only, which shows that either form can fail the save by itself.
    const Case cases[] = {
        {xmlSize + 1, binarySize + 1, true, "both just fit"},
        {xmlSize, binarySize + 1, false, "no room for the document's terminator"},
        {xmlSize / 2, binarySize + 1, false, "half the document"},
        {xmlSize + 1, binarySize, false, "the mask component ends at the capacity"},
        {xmlSize + 1, 20, false, "no room for the target"},
        {xmlSize + 1, 11, false, "no room for the block header"},
    };
    for (const Case& c : cases) {
        // The output is captured to keep the expected messages out of the test log; their wording
        // is not checked here.
        testing::internal::CaptureStdout();
        const saved::Document d = saved::save(insp, work.heap, true, c.xmlCapacity, c.binaryCapacity);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(d.saved, c.saved) << c.what;
        if (c.saved)
            continue;
        EXPECT_TRUE(d.xml.empty()) << c.what;
        EXPECT_TRUE(d.binary.empty()) << c.what;
    }
    std::string xml(1000, 'x');
    Bytes binary(1000);
    // Both lengths start at 9, so the final check shows that refused calls set them to zero. The
    // three calls lack the work heap, the text buffer and the block buffer in turn.
    uint32_t xmlLength = 9;
    uint32_t binaryLength = 9;
    EXPECT_FALSE(insp.saveToXml(&xml[0], 1000, binary.data(), 1000, nullptr, xmlLength,
                                binaryLength, true));
    EXPECT_FALSE(insp.saveToXml(nullptr, 1000, binary.data(), 1000, &work.heap, xmlLength,
                                binaryLength, true));
    EXPECT_FALSE(insp.saveToXml(&xml[0], 1000, nullptr, 1000, &work.heap, xmlLength,
                                binaryLength, true));
    EXPECT_EQ(xmlLength + binaryLength, 0u);
}

// The work heap lends every temporary text of a save or a load.
TEST_F(InspectionDocumentTest, WorkHeapLendsTheTemporaryTexts) {
    build();
    const saved::Document d = saved::save(insp, work.heap);
    // Too little room for the tools' names in hexadecimal.
    OwnedHeap small(96);
    testing::internal::CaptureStdout();
    const bool savedWithLittleRoom = saved::save(insp, small.heap).saved;
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(savedWithLittleRoom);
    Inspection loaded(kInspectionHeap);
    // The load first copies the whole document to the work heap, so that heap must be larger than
    // the text. With 96 bytes it already fails there, before any tool is read.
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, small.heap);
    EXPECT_FALSE(l.loaded);
    EXPECT_NE(l.printed.find("no room for a copy of inspection.xml"), std::string::npos);
    // Both the failed save and the failed load must have returned what they borrowed. TearDown
    // looks at the fixture's heap only, so this one is checked here.
    EXPECT_TRUE(small.heap.checkEmpty());
}

} // namespace
