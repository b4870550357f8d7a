// The document keys every tool and every spatial tool writes and reads.
#include "inspection/SpatialTool.h"

#include "DocumentText.h"
#include "SavedInspection.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// 1 << 20 is 1,048,576. The fixture's two inspections and the extra one in the anchor test are
// each built with this size.
constexpr uint32_t kInspectionHeap = 1 << 20;

// SetUp builds one inspection and saves it once into `document`. The tests then edit that text and
// load it into `loaded`, so a message from the loader can be traced to the single edit that was
// made.
class ToolDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductDefaults();
        // The order of creation matters: an anchor tool has to stand earlier in the list than the
        // tool that refers to it, and `loadedTool` finds tools by this position.
        first = add(u"The Locate1 Tool");
        second = add(u"The Locate2 Tool");
        first->setRelocationType(Insp::kRotationAndTranslation);
        VC::Anchor anchor;
        anchor.location = VC::FloatPoint(12.5f, 30.0f);
        anchor.angle = 0.75f;
        first->setReferenceAnchor(anchor);
        // The first tool keeps level 0, so an edit that searches for a Level of 0 finds the first
        // tool's key and not this one.
        second->setLevel(2);
        second->setAnchorTool(first);
        Insp::Tool* test = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kTestTool, kTheTestToolName, &test), 0);
        insp.setPassFailTool(static_cast<Insp::TestTool*>(test));
        // The results are filled in by hand, because nothing is run here. Time and angles are
        // non-zero so that a value read back can be told from the default of 0 that a missing key
        // leaves.
        first->myResultStatus = Insp::kToolOk;
        first->myResultExecutionTimeMS = 2.5f;
        first->myResultAnchor = anchor;
        first->myResultTransform.translation = VC::FloatPoint(3.0f, 4.0f);
        first->myResultTransform.rotationAngle = 0.5f;
        first->myResultTransform.cosOfRotation = std::cos(0.5f);
        first->myResultTransform.sinOfRotation = std::sin(0.5f);
        // The save comes after all the fields are set. A later change to `insp` does not reach
        // `document`, so a test that changes a tool has to save again.
        document = saved::save(insp, work.heap);
        ASSERT_TRUE(document.saved);
    }

    // The cast is valid because a Locate tool was asked for. A failed creation is only recorded by
    // EXPECT_EQ, and the test goes on with whatever pointer it has.
    Insp::LocateTool* add(const char16_t* name) {
        Insp::Tool* tool = nullptr;
        EXPECT_EQ(insp.createToolAtTail(Insp::kLocateTool, name, &tool), 0);
        return static_cast<Insp::LocateTool*>(tool);
    }

    // Loads an edit of the saved document into `loaded`.
    saved::Loaded load(const std::string& xml) {
        // An edit that changed nothing would load the good document and test nothing, so it is
        // reported here.
        EXPECT_NE(xml, document.xml);
        return saved::load(loaded, xml, document.binary, work.heap);
    }

    // Follows `n` links from the first tool without checking for the end of the list. Only 0 and 1
    // are valid for the saved document, since the third tool is a Test tool and the cast would be
    // wrong for it.
    const Insp::LocateTool& loadedTool(int32_t n) const {
        const Insp::Tool* t = loaded.firstTool;
        for (int32_t i = 0; i < n; ++i)
            t = t->next;
        return static_cast<const Insp::LocateTool&>(*t);
    }

    Inspection insp{kInspectionHeap};
    Inspection loaded{kInspectionHeap};
    Insp::LocateTool* first = nullptr;
    Insp::LocateTool* second = nullptr;
    OwnedHeap work{1 << 20};
    saved::Document document;
};

TEST_F(ToolDocumentTest, SpatialKeysRoundTrip) {
    const saved::Loaded l = saved::load(loaded, document.xml, document.binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_TRUE(saved::sameInspections(insp, loaded, true));
    // The document stores the anchor as a name, so loading has to turn it into a pointer to the
    // tool in `loaded`, not to its counterpart in `insp`.
    EXPECT_EQ(loadedTool(1).myParamAnchorTool, &loadedTool(0));
    EXPECT_EQ(loadedTool(1).myParamLevel, 2);
    EXPECT_EQ(loadedTool(0).myResultTransform.translation, VC::FloatPoint(3.0f, 4.0f));
}

// A Locate tool of relocation type 0 is what a new one is and what
// validation accepts; it is read back like the other types.
TEST_F(ToolDocumentTest, RelocationTypeZeroReadsBack) {
    // `document` already holds type 3 for this tool, so the field is changed and the inspection
    // saved afresh.
    first->myParamRelocationType = Insp::kNoRelocation;
    const saved::Document d = saved::save(insp, work.heap);
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(loadedTool(0).myParamRelocationType, Insp::kNoRelocation);
}

TEST_F(ToolDocumentTest, SpatialParameterMessagesNameTheirKey) {
    const std::string failure = "XML LOAD FAILURE (Locate Tool): ";
    const std::string warning = "XML LOAD WARNING (Locate Tool): ";
    const std::string level = "<Obj name=\"Level\" type=\"i32\" val=\"0\" />";
    const std::string relocation = "<Obj name=\"RelocationType\" type=\"i32\" val=\"3\" />";
    struct Case {
        std::string xml;
        bool loads;
        std::string printed;
        int32_t relocationType; // -1: not read
    };
    // A missing Level fails the load, while a missing RelocationType only warns and becomes
    // translation only. A RelocationType that is present but out of range, such as 5, does fail.
    // The anchor cases still expect 3, which shows that the relocation type has been stored by the
    // time the anchor is refused.
    const Case cases[] = {
        {edit::withoutLine(document.xml, level), false, failure + "Level is missing.\n", -1},
        {edit::replaced(document.xml, level, "<Obj name=\"Level\" type=\"i32\" val=\"4\" />"),
         false, failure + "Invalid value (4) found for Level.\n", -1},
        {edit::withoutLine(document.xml, relocation), true, warning + "RelocationType is missing.\n",
         Insp::kTranslationOnly},
        {edit::replaced(document.xml, relocation,
                        "<Obj name=\"RelocationType\" type=\"i32\" val=\"5\" />"),
         false, failure + "Invalid value (5) found for RelocationType.\n", Insp::kNoRelocation},
        {edit::replaced(document.xml, "<Node type=\"ReferenceAnchor\">",
                        "<Node type=\"Reference\">"),
         false, failure + "ReferenceAnchor is missing.\n", 3},
        {edit::withoutLine(document.xml, "<Obj name=\"Angle\" type=\"flt\" val=\"0.75\""), false,
         failure + "ReferenceAnchor is missing or corrupt.\n", 3},
    };
    for (const Case& c : cases) {
        const saved::Loaded l = load(c.xml);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        // A failed load leaves the tools made so far in the list, so the first one can still be
        // examined.
        ASSERT_NE(loaded.firstTool, nullptr) << c.printed;
        if (c.relocationType >= 0) {
            EXPECT_EQ(loadedTool(0).myParamRelocationType, c.relocationType) << c.printed;
        }
        // All cases share `loaded`, so it is emptied before the next one.
        EXPECT_EQ(loaded.clear(), 0);
    }
}

TEST_F(ToolDocumentTest, AnchorToolMustBeAnEarlierSpatialTool) {
    // The document writes a name as four hex digits for each UTF-16 unit, as with 0054 for u"T"
    // below. These two differ only in 0031 against 0032, the digits of Locate1 and Locate2.
    const std::string secondName = "0054006800650020004c006f0063006100740065003200200054006f006f006c";
    const std::string firstName = "0054006800650020004c006f0063006100740065003100200054006f006f006c";
    // The second tool names itself: it is not before itself.
    const std::string self = edit::replaced(
        document.xml, "name=\"AnchorTool\" type=\"wstr\" val=\"" + firstName,
        "name=\"AnchorTool\" type=\"wstr\" val=\"" + secondName);
    saved::Loaded l = load(self);
    EXPECT_FALSE(l.loaded);
    EXPECT_EQ(l.printed,
              "XML LOAD FAILURE (Locate Tool): AnchorTool refers to a non-existent anchor tool.\n");
    EXPECT_EQ(loaded.clear(), 0);

    // A Test tool before it is found but cannot relocate anything.
    Inspection withTest(kInspectionHeap);
    // `tool` is overwritten by the second creation; only the order matters, with the Test tool
    // ahead of the Locate tool.
    Insp::Tool* tool = nullptr;
    ASSERT_EQ(withTest.createToolAtTail(Insp::kTestTool, u"T", &tool), 0);
    ASSERT_EQ(withTest.createToolAtTail(Insp::kLocateTool, u"L", &tool), 0);
    const saved::Document d = saved::save(withTest, work.heap);
    const std::string level = "<Obj name=\"Level\" type=\"i32\" val=\"0\" />";
    const std::string xml = edit::replaced(
        d.xml, level, level + "<Obj name=\"AnchorTool\" type=\"wstr\" val=\"0054\" />");
    // The fixture's own `load` would pass the binary of `document`, but this text belongs to `d`,
    // so its binary has to go with it.
    l = saved::load(loaded, xml, d.binary, work.heap);
    EXPECT_FALSE(l.loaded);
    EXPECT_EQ(l.printed,
              "XML LOAD FAILURE (Locate Tool): AnchorTool refers to an invalid anchor tool.\n");
}

TEST_F(ToolDocumentTest, ResultKeysTakeDefaultsWithWarnings) {
    const std::string warning = "XML LOAD WARNING (Locate Tool): ";
    struct Case {
        std::string xml;
        std::string printed;
        int32_t status;
        float time;
        float angle;
        bool anchorRead;
    };
    const std::string status = "<Obj name=\"ResultStatus\" type=\"i32\" val=\"0\" />";
    // Without ResultStatus the tool counts as not run, and the other results stay at their
    // defaults with no message. The last case closes ResultAnchor early and opens an Unused node
    // that takes over its old contents and closing tag, so the text stays well formed but the
    // anchor has no usable keys.
    const Case cases[] = {
        {edit::withoutLine(document.xml, status), "", Insp::kToolNotRun, 0.0f, 0.0f, false},
        {edit::withoutLine(document.xml, "name=\"ToolExecutionTimeMS\" type=\"flt\" val=\"2.5\""),
         warning + "ToolExecutionTimeMS is missing.\n", 0, 0.0f, 0.5f, true},
        {edit::replaced(document.xml, "<Node type=\"ResultTransform\">", "<Node type=\"T\">"),
         warning + "ResultTransform is missing.\n", 0, 2.5f, 0.0f, true},
        {edit::withoutLine(document.xml, "name=\"RotationAngle\" type=\"flt\" val=\"0.5\""),
         warning + "RotationAngle is missing from Transform.\n", 0, 2.5f, 0.0f, true},
        {edit::replaced(document.xml, "<Node type=\"ResultAnchor\">\n",
                        "<Node type=\"ResultAnchor\">\n<Obj name=\"x\" type=\"i32\" val=\"1\" />\n"
                        "</Node><Node type=\"Unused\">\n"),
         warning + "ResultAnchor is missing.\n", 0, 2.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        const saved::Loaded l = load(c.xml);
        ASSERT_TRUE(l.loaded) << c.printed << l.printed;
        EXPECT_EQ(l.printed, c.printed);
        const Insp::LocateTool& t = loadedTool(0);
        EXPECT_EQ(t.myResultStatus, c.status) << c.printed;
        EXPECT_EQ(t.myResultExecutionTimeMS, c.time) << c.printed;
        EXPECT_EQ(t.myResultTransform.rotationAngle, c.angle) << c.printed;
        // The cosine has to follow the angle that was read. When RotationAngle is missing the
        // angle is 0, so the cosine must be 1 and not the saved cos(0.5), about 0.878.
        EXPECT_FLOAT_EQ(t.myResultTransform.cosOfRotation, std::cos(c.angle)) << c.printed;
        EXPECT_EQ(t.myResultAnchor.angle, c.anchorRead ? 0.75f : 0.0f) << c.printed;
        EXPECT_EQ(loaded.clear(), 0);
    }
}

} // namespace
