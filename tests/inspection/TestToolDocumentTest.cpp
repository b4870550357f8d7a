// The document form of the Test tool and its conditions.
#include "inspection/TestTool.h"

#include "DocumentText.h"
#include "SavedInspection.h"
#include "inspection/BinaryBlock.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using saved::Bytes;

namespace {

constexpr uint32_t kInspectionHeap = 1 << 20;
// The Test tool is the inspection's second tool.
constexpr uint8_t kTestToolNumber = 1;

// Builds an inspection with a locate tool and a Test tool of three conditions and saves it once
// per test. The tests then load that document, whole or with edited XML or binary data, into a
// second inspection and compare the printed messages and the loaded conditions.
class TestToolDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductDefaults();
        Insp::Tool* tool = nullptr;
        // Created first, which makes the Test tool the second tool, number 1. That number leads
        // the component lines expected from walkBlock and the keys built in blockWith.
        ASSERT_EQ(insp.createToolAtTail(Insp::kLocateTool, u"The Locate1 Tool", &tool), 0);
        source = tool;
        ASSERT_EQ(insp.createToolAtTail(Insp::kTestTool, kTheTestToolName, &tool), 0);
        testTool = static_cast<Insp::TestTool*>(tool);
        ASSERT_EQ(insp.setPassFailTool(testTool), 0);
        // The order of these calls is part of the fixture: range, string, sort. Tests reach the
        // range as firstCondition and the string as firstCondition->next, and cast without a
        // check.
        auto* range = add<Insp::IntegerRangeCondition>(Insp::kIntegerRangeCondition);
        range->setMinValue(-2000000000);
        range->setMaxValue(12);
        text = add<Insp::StringCondition>(Insp::kStringCondition);
        text->setTargetData(u"AB?D", nullptr, 4);
        text->setMaskEnabled(true);
        // Bit 2 covers the third character, the question mark, which is otherwise an ordinary
        // character. It gives the mask byte 1 << 2, the 04 in the saved block.
        text->setMaskBit(2);
        auto* sort = add<Insp::SortToolCondition>(Insp::kSortToolCondition);
        sort->setMode(Insp::kSortXor);
        testTool->setLogicalOperation(Insp::kOperationOr);
        // The results are written directly because nothing is run. Pass is chosen where a load
        // without a saved outcome leaves Fail, so a lost value can be told from a restored one.
        testTool->myResultStatus = Insp::kToolOk;
        testTool->myResultOutcome = Insp::kOutcomePass;
        // Comes last, since the document holds the state at this moment. Tests that change a
        // condition afterwards save again into a document of their own.
        document = saved::save(insp, work.heap);
        ASSERT_TRUE(document.saved);
    }

    // Appends behind the last condition and gives it the locate tool as source. Type and Condition
    // must name the same class, because the cast is not checked.
    template <class Condition> Condition* add(int32_t type) {
        Insp::TestCondition* c = nullptr;
        EXPECT_EQ(testTool->createConditionAfter(testTool->lastCondition, type, &c), 0);
        c->setSourceTool(source);
        return static_cast<Condition*>(c);
    }

    // Loads into the single member inspection, so a test that loads more than once clears it in
    // between.
    saved::Loaded load(const std::string& xml, const Bytes& binary) {
        return saved::load(loaded, xml, binary, work.heap);
    }

    const Insp::TestTool* loadedTestTool() const { return loaded.getTestTool(kTheTestToolName); }

    // A block holding the Test tool's target and mask components.
    static Bytes blockWith(const std::vector<std::pair<uint8_t, Bytes>>& components) {
        Bytes block(1 << 16);
        // Components start behind the room for the header. The header is encoded last, because it
        // carries the component count and the total length, which are known only after the writes.
        uint32_t length = Insp::BinaryFileHeader::encodedSize;
        uint32_t count = 0;
        // Item 11 is the compare string and item 12 the mask, as in the block that a save
        // produces.
        for (const auto& [item, payload] : components)
            EXPECT_TRUE(Insp::writeByteComponent(
                block.data(), static_cast<uint32_t>(block.size()), length, count,
                Insp::ComponentKey{kTestToolNumber, 6, item, 0}, payload.data(),
                static_cast<uint32_t>(payload.size())));
        Insp::BinaryFileHeader header;
        header.componentCount = static_cast<uint16_t>(count);
        header.encode(block.data(), length);
        // Cut to the bytes in use, so the reader gets the length that the header states and not
        // the whole buffer.
        block.resize(length);
        return block;
    }

    Inspection insp{kInspectionHeap};
    Inspection loaded{kInspectionHeap};
    Insp::Tool* source = nullptr;
    Insp::TestTool* testTool = nullptr;
    Insp::StringCondition* text = nullptr;
    OwnedHeap work{1 << 20};
    saved::Document document;
};

// In the expected lines the fifth number is the payload length: 4 bytes for the string and 1 for
// the mask, since four positions need four bits. The last field is the payload in hexadecimal, 41
// 42 3f 44 for AB?D.
TEST_F(TestToolDocumentTest, ConditionsRoundTripWithTheirComponents) {
    const saved::Loaded l = load(document.xml, document.binary);
    ASSERT_TRUE(l.loaded) << l.printed;
    EXPECT_EQ(l.printed, "");
    EXPECT_TRUE(saved::sameInspections(insp, loaded, true));
    // The compare string and the mask bytes of its 4 positions.
    EXPECT_EQ(saved::walkBlock(document.binary), "count 2\n"
                                                 "1 6 11 0 4 1 41423f44\n"
                                                 "1 6 12 0 1 1 04\n");
}

TEST_F(TestToolDocumentTest, LoadMessagesNameTheirCause) {
    const std::string failure = "XML LOAD FAILURE (Test Tool): ";
    const std::string warning = "XML LOAD WARNING (Test Tool): ";
    const std::string operation = "<Obj name=\"TestToolOperation\" type=\"i32\" val=\"1\" />";
    const std::string count = "<Obj name=\"NumTestConditions\" type=\"i32\" val=\"3\" />";
    const std::string testToolName =
        "0054006800650020005400650073007400200054006f006f006c";
    const std::string sourceName =
        "0054006800650020004c006f0063006100740065003100200054006f006f006c";
    // The number of conditions is checked after failed loads too, as it shows how far reading got.
    // A count of 4 fails after the three conditions were read and leaves 3, while a bad type or
    // source name fails at the first condition and leaves 0.
    struct Case {
        std::string xml;
        bool loads;
        std::string printed;
        int32_t conditions;
    };
    // Missing settings such as the operation, the minimum or the sort mode warn and keep the load
    // going, and so does a missing TestConditions node. An operation out of range, a wrong count,
    // and a bad type or source end it. A missing NumTestConditions is the one case that prints a
    // warning and still fails the load.
    const Case cases[] = {
        {edit::withoutLine(document.xml, operation), true,
         warning + "TestToolOperation is missing.\n", 3},
        {edit::replaced(document.xml, operation,
                        "<Obj name=\"TestToolOperation\" type=\"i32\" val=\"3\" />"),
         false, failure + "Invalid value (3) found for TestToolOperation.\n", 0},
        {edit::replaced(document.xml, "<Node type=\"TestConditions\">", "<Node type=\"Tests\">"),
         true, warning + "TestConditions is missing.  Creating a TestTool with no conditions.\n",
         0},
        {edit::withoutLine(document.xml, count), false, warning + "NumTestConditions is missing.\n",
         0},
        {edit::replaced(document.xml, count,
                        "<Obj name=\"NumTestConditions\" type=\"i32\" val=\"4\" />"),
         false, failure + "3 TestConditions read, but 4 expected.\n", 3},
        {edit::withoutLine(document.xml, "\"ConditionType\""), false,
         failure + "ConditionType is missing.\n", 0},
        {edit::replaced(document.xml, "name=\"ConditionType\" type=\"i32\" val=\"1\"",
                        "name=\"ConditionType\" type=\"i32\" val=\"7\""),
         false, failure + "Unable to create test condition of type (7).\n", 0},
        {edit::withoutLine(document.xml, "\"SourceToolName\""), false,
         failure + "SourceToolName is missing.\n", 0},
        {edit::replaced(document.xml, "name=\"SourceToolName\" type=\"wstr\" val=\"" + sourceName,
                        "name=\"SourceToolName\" type=\"wstr\" val=\"" + testToolName),
         false, failure + "SourceToolName refers to a non-existant tool.\n", 0},
        {edit::withoutLine(document.xml, "\"MinValue\""), true,
         warning + "MinValue not found. Keeping defaults.\n", 3},
        {edit::withoutLine(document.xml, "\"SortConditionMode\""), true,
         warning + "SortConditionMode is missing.\n", 3},
    };
    for (const Case& c : cases) {
        // Guards the table itself: an edit that changed nothing would load the plain document and
        // say nothing about its message.
        ASSERT_NE(c.xml, document.xml) << c.printed;
        const saved::Loaded l = load(c.xml, document.binary);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        int32_t conditions = 0;
        for (const Insp::TestCondition* t = loadedTestTool()->firstCondition; t != nullptr;
             t = t->next)
            ++conditions;
        EXPECT_EQ(conditions, c.conditions) << c.printed;
        // Needed after failed loads as well, because they leave tools behind: the loop above has
        // just read the Test tool of one.
        EXPECT_EQ(loaded.clear(), 0);
    }
}

TEST_F(TestToolDocumentTest, MissingKeysKeepTheirDefaults) {
    // Leaves the MaxValue line in place, to show what becomes of it when its partner is missing.
    std::string xml = edit::withoutLine(document.xml, "\"MinValue\"");
    xml = edit::withoutLine(xml, "\"Enabled\"");
    ASSERT_TRUE(load(xml, document.binary).loaded);
    const auto* range =
        static_cast<const Insp::IntegerRangeCondition*>(loadedTestTool()->firstCondition);
    // The two limits are taken together. Without MinValue the saved maximum of 12 is not used
    // either, and both keep the default of -1.
    EXPECT_EQ(range->myParamMinValue, -1);
    EXPECT_EQ(range->myParamMaxValue, -1);
    EXPECT_EQ(range->enabled, 1);
    EXPECT_EQ(loaded.clear(), 0);

    // The Test tool's own outcome stands after the results of its tools.
    const size_t results = document.xml.rfind("<Node type=\"ToolResults\">");
    // Edits only the text from the last ToolResults node onwards, so that a line of the same name
    // further up would stay.
    const std::string withoutOutcome =
        document.xml.substr(0, results) +
        edit::withoutLine(document.xml.substr(results), "\"ResultOutcome\"");
    const saved::Loaded l = load(withoutOutcome, document.binary);
    ASSERT_TRUE(l.loaded);
    EXPECT_EQ(l.printed, "XML LOAD WARNING (Test Tool): ResultOutcome is missing.\n");
    // Pass was saved, so Fail here is the default that a missing key leaves in place.
    EXPECT_EQ(loadedTestTool()->myResultOutcome, Insp::kOutcomeFail);
}

TEST_F(TestToolDocumentTest, BadComponentsOnlyWarnAndLeaveTheTargetEmpty) {
    const std::string prefix = "XML LOAD WARNING (Test Tool): StringCondition::loadParameters ";
    // A length of -1 marks the case of five zero bytes, for which only the successful load is
    // checked, not the messages or the condition.
    struct Case {
        Bytes block;
        std::string printed;
        int32_t length;
        bool maskEnabled;
    };
    // The sizes sit on both sides of the limits. A string of 7168 bytes and a mask of 7168 / 8 =
    // 896 bytes are taken, one byte more of either is refused with its own warning, and the load
    // succeeds all the same.
    const Case cases[] = {
        {blockWith({}),
         prefix + "Did not find binary component for compare string.\n" + prefix +
             "Did not find binary component for mask.\n",
         0, false},
        // What a condition with no compare string is saved as: empty, no word.
        {blockWith({{11, Bytes{}}, {12, Bytes{}}}), "", 0, false},
        {blockWith({{11, Bytes(7169, 'a')}, {12, Bytes(897, 0xFF)}}),
         prefix + "compare string length in binary file (7169) is invalid.\n" + prefix +
             "mask length in binary file (897) is too long.\n",
         0, false},
        {blockWith({{11, Bytes(7168, 'a')}, {12, Bytes(896, 0x01)}}), "", 7168, true},
        {Bytes(5, 0), "", -1, false},
    };
    for (const Case& c : cases) {
        const saved::Loaded l = load(document.xml, c.block);
        ASSERT_TRUE(l.loaded) << l.printed;
        if (c.length >= 0) {
            EXPECT_EQ(l.printed, c.printed);
            const auto* loadedText =
                static_cast<const Insp::StringCondition*>(loadedTestTool()->firstCondition->next);
            EXPECT_EQ(loadedText->myParamTargetDataLength, c.length);
            // The mask is on exactly when mask bytes were taken: the 896 bytes turn it on, while
            // an empty, absent or overlong mask leaves it off.
            EXPECT_EQ(loadedText->myParamMaskEnabled, c.maskEnabled ? 1 : 0);
        }
        EXPECT_EQ(loaded.clear(), 0);
    }
}

// A UTF-16 target holds up to 7,168 units, twice as many bytes as an
// 8-bit one; the whole of it comes back.
TEST_F(TestToolDocumentTest, LongestUnicodeTargetComesBack) {
    // The unit 0x20AC needs both of its bytes, so a high byte lost on the way would show. The
    // payload is 7168 * 2 = 14336 bytes, more than the limit for an 8-bit string.
    const std::u16string target(Insp::StringCondition::kMaxTargetLength, u'\u20ac');
    ASSERT_EQ(text->setTargetDataUnicode(target.c_str(), nullptr,
                                         static_cast<int32_t>(target.size())),
              0);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const saved::Loaded l = load(d.xml, d.binary);
    ASSERT_TRUE(l.loaded);
    EXPECT_EQ(l.printed, "");
    const auto* loadedText =
        static_cast<const Insp::StringCondition*>(loadedTestTool()->firstCondition->next);
    EXPECT_EQ(loadedText->myParamTargetDataLength, Insp::StringCondition::kMaxTargetLength);
    // Index 7167 is the last unit, which a target cut short would not hold.
    EXPECT_EQ(loadedText->targetUnit(7167), u'\u20ac');
    EXPECT_TRUE(saved::sameInspections(insp, loaded, true));
}

// No key holds the mask's flag and a reader turns the mask on for any mask
// bytes, so a disabled mask is written empty: it comes back off, not on with
// the bits it kept.
// A new string condition has no compare string: what is saved of it loads
// again without a word.
TEST_F(TestToolDocumentTest, AnEmptyCompareStringComesBackWithoutAWarning) {
    // Both setters are tried, because they choose between the 8-bit and the UTF-16 form in which
    // the string is saved.
    for (const bool unicode : {false, true}) {
        if (unicode)
            ASSERT_EQ(text->setTargetDataUnicode(u"", nullptr, 0), 0);
        else
            ASSERT_EQ(text->setTargetData(u"", nullptr, 0), 0);
        const saved::Document d = saved::save(insp, work.heap);
        ASSERT_TRUE(d.saved);
        const saved::Loaded l = load(d.xml, d.binary);
        ASSERT_TRUE(l.loaded) << l.printed;
        EXPECT_EQ(l.printed, "") << (unicode ? "UTF-16" : "8-bit");
        const auto* loadedText =
            static_cast<const Insp::StringCondition*>(loadedTestTool()->firstCondition->next);
        EXPECT_EQ(loadedText->myParamTargetDataLength, 0);
        EXPECT_EQ(loaded.clear(), 0);
    }
}

TEST_F(TestToolDocumentTest, DisabledMaskStaysDisabled) {
    text->setMaskEnabled(false);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    // The string is saved as before, but the mask component has length 0 and no payload, which
    // leaves the blank at the end of its line.
    EXPECT_EQ(saved::walkBlock(d.binary), "count 2\n"
                                          "1 6 11 0 4 1 41423f44\n"
                                          "1 6 12 0 0 1 \n");
    ASSERT_TRUE(load(d.xml, d.binary).loaded);
    const auto* loadedText =
        static_cast<const Insp::StringCondition*>(loadedTestTool()->firstCondition->next);
    EXPECT_EQ(loadedText->myParamMaskEnabled, 0);
    // Bit 2 was still set in the condition that was saved. The empty component cannot carry it, so
    // switching a mask off and saving loses its bits.
    EXPECT_FALSE(loadedText->isMaskBitSet(2));
}

} // namespace
