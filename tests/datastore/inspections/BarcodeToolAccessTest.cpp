/*
 * Tests the functions that add a barcode tool to an inspection and read or change its settings,
 * its string compare and its mask. A call is judged by three things: its return code, the trace of
 * hook events it leaves, and the fields stored in the tool or in the conditions of the test tool.
 * The trace is cumulative until hooks.take() returns and empties it, so a test has to drain it
 * between the steps it wants to tell apart. The last two tests need no fixture, as they check
 * plain value tables and ranges.
 */
#include "ToolFixture.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "inspection/BarcodeTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// "Marq" added to the fixture's inspection "Cap".
class BarcodeToolAccessTest : public ToolAccessTest {
protected:
    // The base SetUp comes first because the tool is added to the inspection it provides. A failed
    // ASSERT here keeps the test body from running, so the bodies can use barcode without a null
    // check.
    void SetUp() override {
        ToolAccessTest::SetUp();
        ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
        barcode = tool<Insp::BarcodeTool>(u"Marq");
        ASSERT_NE(barcode, nullptr);
        // Drops whatever the setup recorded, so that a trace compared in a test holds only that
        // test's own calls.
        hooks.take();
    }

    Insp::TestTool* testTool() const { return inspection->getTestTool(kTheTestToolName); }
    // Walks the test tool's condition list and returns the first string condition fed by the given
    // tool, or null if there is none. The type check is what makes the static_cast valid, since
    // one tool feeds conditions of different types.
    Insp::StringCondition* compareOf(const Insp::Tool* source) const {
        for (Insp::TestCondition* c = testTool()->firstCondition; c != nullptr; c = c->next)
            if (c->myParamSourceTool == source && c->getConditionType() == Insp::kStringCondition)
                return static_cast<Insp::StringCondition*>(c);
        return nullptr;
    }
    // Same walk as compareOf, but for the count condition. Matching on the source tool alone would
    // stop at the string condition, which stands ahead of it.
    Insp::IntegerRangeCondition* countOf(const Insp::Tool* source) const {
        for (Insp::TestCondition* c = testTool()->firstCondition; c != nullptr; c = c->next)
            if (c->myParamSourceTool == source &&
                c->getConditionType() == Insp::kIntegerRangeCondition)
                return static_cast<Insp::IntegerRangeCondition*>(c);
        return nullptr;
    }
    // Reads through targetUnit, so it works for 8-bit and UTF-16 data alike, but it keeps only the
    // low byte of a unit. The compare condition has to exist.
    std::string compareText() const {
        const Insp::StringCondition* c = compareOf(barcode);
        std::string text;
        for (int32_t i = 0; i < c->myParamTargetDataLength; ++i)
            text += static_cast<char>(c->targetUnit(i));
        return text;
    }

    // Looked up by name in SetUp and only borrowed here; nothing in the tests deletes it.
    Insp::BarcodeTool* barcode = nullptr;
};

// Has no terminating zero, so a length is always passed along with it. A length of 3 gives "ABC".
const uint8_t kAbcd[] = {'A', 'B', 'C', 'D'};

// Covers names, list order and defaults of a new tool. New tools go ahead of the test tool, which
// stays last, and a taken name gets the next number: Marq, Marq1, Marq2.
TEST_F(BarcodeToolAccessTest, NewToolIsMarqWithACountOfOneAndAnEmptyCompareAhead) {
    EXPECT_EQ(toolNames(*inspection), (std::vector<std::string>{"Marq", "The Test Tool"}));
    ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
    EXPECT_EQ(toolNames(*inspection),
              (std::vector<std::string>{"Marq", "Marq1", "Marq2", "The Test Tool"}));

    // The string condition leads, the count follows it.
    const Insp::TestCondition* first = testTool()->firstCondition;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    // The newest tool's pair of conditions sits at the head of the list, so a condition's place
    // says nothing stable about its tool. Lookups have to go by source tool.
    const Insp::Tool* newest = tool(u"Marq2");
    EXPECT_EQ(first->myParamSourceTool, newest);
    EXPECT_EQ(first->getConditionType(), Insp::kStringCondition);
    EXPECT_EQ(first->next->myParamSourceTool, newest);
    EXPECT_EQ(first->next->getConditionType(), Insp::kIntegerRangeCondition);

    const Insp::StringCondition* compare = compareOf(barcode);
    ASSERT_NE(compare, nullptr);
    // The compare starts switched off and empty, while the count starts switched on with 1 as both
    // its minimum and maximum, matching the number of codes the tool looks for.
    EXPECT_EQ(compare->enabled, 0);
    EXPECT_EQ(compare->myParamArrayIndex, 0);
    EXPECT_EQ(compare->myParamTargetDataLength, 0);
    EXPECT_EQ(compare->myParamMaskEnabled, 0);
    const Insp::IntegerRangeCondition* count = countOf(barcode);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->enabled, 1);
    EXPECT_EQ(count->myParamMinValue, 1);
    EXPECT_EQ(count->myParamMaxValue, 1);

    EXPECT_EQ(barcode->myParamNumBarcodesToLookFor, 1);
    // 0x10801 is the sum of the bits 0x10000, 0x800 and 0x1.
    EXPECT_EQ(barcode->myParamBarcodeSelectList, 0x10801);
    EXPECT_FALSE(barcode->myParamUnicodeEnable);
    EXPECT_EQ(barcode->myParamLevel, 1) << "half resolution";
    // The level is picked when a tool is added: Marq got 1 under the fixture's earlier resolution,
    // and Marq3, added after this switch, gets 0.
    atFullResolution();
    ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
    EXPECT_EQ(tool<Insp::BarcodeTool>(u"Marq3")->myParamLevel, 0);
    // Adding tools leaves no trace at all, neither a lock nor an event.
    EXPECT_TRUE(hooks.take().empty());
}

// Adding a tool is all or nothing: when the heap runs out part way, neither the tool nor one of
// its two conditions may stay behind. The test swaps in an inspection of its own and does not
// touch barcode again.
TEST_F(BarcodeToolAccessTest, AFullHeapLeavesNeitherToolNorCondition) {
    emptyInspectionList(kBarcodeProductLine, Edition::Marq);
    inspection = storeInspection(u"Small", 1);
    ASSERT_NE(inspection, nullptr);
    Insp::Tool* test = nullptr;
    ASSERT_EQ(FindTestTool(inspection, test), kInspAccessOk);
    // Two compare strings of about 15 KB each fill the 48 KB heap: the third
    // tool or its conditions do not fit.
    int32_t result = kInspAccessOk;
    int32_t added = 0;
    // Ends at the first refusal, so added counts only the complete successes and result keeps the
    // code of the failed call.
    while ((result = AddBarcodeTool(inspection)) == kInspAccessOk)
        ++added;
    ASSERT_GE(added, 1);
    EXPECT_NE(result, kInspAccessOk);
    // The extra one is the test tool. With two tools added there must be three names and, further
    // down, four conditions; a half-added tool would raise one of these counts.
    EXPECT_EQ(static_cast<int32_t>(toolNames(*inspection).size()), added + 1);
    int32_t conditions = 0;
    for (const Insp::TestCondition* c = static_cast<Insp::TestTool*>(test)->firstCondition;
         c != nullptr; c = c->next)
        ++conditions;
    EXPECT_EQ(conditions, 2 * added);
    hooks.take();
}

// One setter call: its answer, the hooks in order, and what is stored.
struct SetterCase {
    // Printed when a check fails, since the loop over the rows would otherwise not show which one
    // it was.
    const char* what;
    std::function<int32_t()> call;
    int32_t result;
    Trace trace;
    // Called after the setter, so it reads the field as it is then. Booleans are cast to int32_t
    // so that one type serves all rows.
    std::function<int32_t()> stored;
    int32_t storedAfter;
};

// Runs a table of setter calls against one tool. The rows depend on their order, because a refused
// value is checked by finding the value an earlier row stored: "speed 3" still expects the 0 from
// "speed 0", and "filters 0" expects the 5 before it.
TEST_F(BarcodeToolAccessTest, SettersCheckTheirValuesAndLogByValue) {
    Insp::BarcodeTool* t = barcode;
    auto speed = [t] { return t->myParamDMSpeedMode; };
    auto dot = [t] { return static_cast<int32_t>(t->myParamDotPeened); };
    auto filters = [t] { return t->myParamDMFilters; };
    auto scan = [t] { return t->myParamPharmacodeScanDir; };
    auto qrType = [t] { return t->myParamQRCodeType; };
    auto qrColor = [t] { return t->myParamQRCodeColor; };
    auto checksum = [t] { return static_cast<int32_t>(t->myParamChecksumEnabled); };
    auto quiet = [t] { return static_cast<int32_t>(t->myParamQRRelaxedQuietZone); };
    auto selection = [t] { return t->myParamBarcodeSelectList; };
    auto codes = [t] { return t->myParamNumBarcodesToLookFor; };
    // Searches for the condition at each call and goes through the test tool, so it sees what the
    // setter did to the condition and not to the tool's own field.
    auto countMax = [this] { return countOf(barcode)->myParamMaxValue; };
    auto countMin = [this] { return countOf(barcode)->myParamMinValue; };
    // An accepted value locks, logs one event and unlocks; the second scan form logs nothing for
    // 4. Settings with named values log a text number that need not follow the value: speeds 0, 1
    // and 2 give 1649, 1651 and 1650. Others log the number itself, so 0x801 shows as 2049. A
    // value out of range answers 3 before any lock. A count of 0 passes that first check and is
    // refused only under the lock. An unknown tool answers 1 without an error event. Rows whose
    // call just returns 0 look at a side effect of the row before.
    const SetterCase cases[] = {
        {"speed 1",
         [] { return BarcodeToolSetDataMatrixSpeedMode(1, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1651 'Marq' locked", "unlock"},
         speed,
         1},
        {"speed 2",
         [] { return BarcodeToolSetDataMatrixSpeedMode(2, nullptr, kA, nullptr, kB); },
         0,
         {"lock", "text 1650 'Marq' locked", "unlock"},
         speed,
         2},
        {"speed 0",
         [] { return BarcodeToolSetDataMatrixSpeedMode(0, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1649 'Marq' locked", "unlock"},
         speed,
         0},
        {"speed 3",
         [] { return BarcodeToolSetDataMatrixSpeedMode(3, u"Marq", kA, nullptr, kB); },
         3,
         {"error 110"},
         speed,
         0},
        {"dot peened on",
         [] { return BarcodeToolSetDotPeened(true, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1652 'Marq' locked", "unlock"},
         dot,
         1},
        {"dot peened off",
         [] { return BarcodeToolSetDotPeened(false, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1653 'Marq' locked", "unlock"},
         dot,
         0},
        {"checksum on",
         [] { return BarcodeToolSetChecksumEnabled(true, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1656 'Marq' locked", "unlock"},
         checksum,
         1},
        {"QR quiet zone off",
         [] { return BarcodeToolSetQRRelaxedQuietZone(false, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1664 'Marq' locked", "unlock"},
         quiet,
         0},
        {"filters 5",
         [] { return BarcodeToolSetDataMatrixFilters(5, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "int 1648=5 locked", "unlock"},
         filters,
         5},
        {"filters 0",
         [] { return BarcodeToolSetDataMatrixFilters(0, u"Marq", kA, nullptr, kB); },
         3,
         {"error 158"},
         filters,
         5},
        {"scan 4",
         [] { return BarcodeToolSetPharmacodeScanDir(4, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1662 'Marq' locked", "unlock"},
         scan,
         4},
        {"scan 1",
         [] { return BarcodeToolSetPharmacodeScanDir(1, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1658 'Marq' locked", "unlock"},
         scan,
         1},
        {"scan 5",
         [] { return BarcodeToolSetPharmacodeScanDir(5, u"Marq", kA, nullptr, kB); },
         3,
         {"error 118"},
         scan,
         1},
        {"second form, scan 3",
         [] { return BarcodeToolSetPharmacodeScanDirB(3, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1660 'Marq' locked", "unlock"},
         scan,
         3},
        {"second form, scan 4 logs nothing",
         [] { return BarcodeToolSetPharmacodeScanDirB(4, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "unlock"},
         scan,
         4},
        {"QR type 2",
         [] { return BarcodeToolSetQRCodeType(2, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1678 'Marq' locked", "unlock"},
         qrType,
         2},
        {"QR type -1",
         [] { return BarcodeToolSetQRCodeType(-1, u"Marq", kA, nullptr, kB); },
         3,
         {"error 143"},
         qrType,
         2},
        {"QR colour 0",
         [] { return BarcodeToolSetQRCodeColor(0, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "text 1665 'Marq' locked", "unlock"},
         qrColor,
         0},
        {"QR colour 3",
         [] { return BarcodeToolSetQRCodeColor(3, u"Marq", kA, nullptr, kB); },
         3,
         {"error 149"},
         qrColor,
         0},
        {"selection",
         [] { return BarcodeToolSetBarcodeSelectList(0x801, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "int 1670=2049 locked", "unlock"},
         selection,
         0x801},
        {"three codes",
         [] { return BarcodeToolSetNumBarcodesToLookFor(3, u"Marq", kA, nullptr, kB); },
         0,
         {"lock", "int 1671=3 locked", "unlock"},
         codes,
         3},
        {"the count condition follows", [] { return 0; }, 0, {}, countMin, 3},
        {"... both ends", [] { return 0; }, 0, {}, countMax, 3},
        {"eleven codes, refused before the lock",
         [] { return BarcodeToolSetNumBarcodesToLookFor(11, u"Marq", kA, nullptr, kB); },
         3,
         {"error 122"},
         codes,
         3},
        {"no codes, refused by the tool",
         [] { return BarcodeToolSetNumBarcodesToLookFor(0, u"Marq", kA, nullptr, kB); },
         3,
         {"lock", "error 122", "unlock"},
         codes,
         3},
        {"... the count condition kept", [] { return 0; }, 0, {}, countMax, 3},
        {"another tool name",
         [] { return BarcodeToolSetDataMatrixSpeedMode(1, u"Marq9", kA, nullptr, kB); },
         1,
         {"lock", "unlock"},
         speed,
         0},
        {"another inspection",
         [] { return BarcodeToolSetDataMatrixSpeedMode(1, u"Marq", kA, u"None", kB); },
         kInspAccessBadArgument,
         {"lock", "error 110", "unlock"},
         speed,
         0},
    };
    // The order of the three checks matters: the call fills the trace, take() compares and empties
    // it for the next row, and only then is the stored value read.
    for (const SetterCase& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
        EXPECT_EQ(c.stored(), c.storedAfter) << c.what;
    }
}

// The two context arguments and the inspection's number travel with the event. There is one
// context for three trace entries, so the lock and the unlock carry none.
TEST_F(BarcodeToolAccessTest, EventsCarryTheContextAndTheInspectionNumber) {
    inspection->InspNum = 12;
    ASSERT_EQ(BarcodeToolSetQRCodeType(1, u"Marq", kA, nullptr, kB), 0);
    ASSERT_EQ(hooks.contexts.size(), 1u);
    EXPECT_EQ(hooks.contexts[0].ctxA, kA);
    EXPECT_EQ(hooks.contexts[0].ctxB, kB);
    EXPECT_EQ(hooks.contexts[0].inspection, 12);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "text 1677 'Marq' locked", "unlock"}));
}

TEST_F(BarcodeToolAccessTest, GettersHandBackTheDefaultForAnInvalidStoredValue) {
    // Written straight into the fields, because the setters would refuse 7, 9 and 0.
    barcode->myParamDMSpeedMode = 7;
    barcode->myParamQRCodeColor = 9;
    barcode->myParamNumBarcodesToLookFor = 0;
    barcode->myParamDotPeened = true;
    // A start value that none of the defaults equals, so the 0 read back must have been written by
    // the getter.
    int32_t value = -5;
    // The getter returns 3 and still replaces the output with the default: 0 for the speed, 2 for
    // the colour and 1 for the count. The stored field is not what comes back.
    EXPECT_EQ(BarcodeToolGetDataMatrixSpeedMode(value, u"Marq", nullptr), 3);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(BarcodeToolGetQRCodeColor(value, nullptr, nullptr), 3);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(BarcodeToolGetNumBarcodesToLookFor(value, nullptr, nullptr), 3);
    EXPECT_EQ(value, 1);
    // The getters report a number one below that of the matching setter: 109 against 110, 148
    // against 149 and 121 against 122. Here the check runs under the lock, since the value must
    // first be read.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 109", "unlock", "lock", "error 148", "unlock",
                                   "lock", "error 121", "unlock"}));
    bool on = false;
    EXPECT_EQ(BarcodeToolGetDotPeened(on, nullptr, nullptr), 0);
    EXPECT_TRUE(on);
    barcode->myParamPharmacodeScanDir = 4;
    EXPECT_EQ(BarcodeToolGetPharmacodeScanDir(value, u"Marq", nullptr), 0);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(BarcodeToolGetBarcodeSelectList(value, u"Marq", nullptr), 0);
    EXPECT_EQ(value, 0x10801);
    // A refused lock is passed on unchanged as the return code. The output held 0x10801 until now,
    // so the 1 shows that the default is written before the lock is tried.
    hooks.lockAnswer = 77;
    EXPECT_EQ(BarcodeToolGetDataMatrixFilters(value, u"Marq", nullptr), 77);
    EXPECT_EQ(value, 1) << "the default written first";
    hooks.take();
}

// Uses two tools, so that a null name reaching the wrong one, or both, would show. Marq is first
// in the list and takes all the changes, while Marq1 keeps its defaults, in the tool as well as in
// its conditions.
TEST_F(BarcodeToolAccessTest, ANullToolNameMeansTheFirstBarcodeTool) {
    ASSERT_EQ(AddBarcodeTool(inspection), kInspAccessOk);
    auto* second = tool<Insp::BarcodeTool>(u"Marq1");
    EXPECT_EQ(BarcodeToolSetQRCodeType(2, nullptr, kA, nullptr, kB), 0);
    EXPECT_EQ(BarcodeToolSetNumBarcodesToLookFor(4, nullptr, kA, nullptr, kB), 0);
    EXPECT_EQ(BarcodeToolSetCompareData(nullptr, kAbcd, 4, nullptr, kA, nullptr, kB), 0);
    EXPECT_EQ(BarcodeToolEnableCompare(nullptr, kA, nullptr, kB), 0);
    EXPECT_EQ(barcode->myParamQRCodeType, 2);
    EXPECT_EQ(countOf(barcode)->myParamMaxValue, 4);
    EXPECT_EQ(compareOf(barcode)->myParamTargetDataLength, 4);
    EXPECT_TRUE(BarcodeToolIsCompareEnabled(nullptr, nullptr));
    EXPECT_EQ(second->myParamQRCodeType, 0);
    EXPECT_EQ(countOf(second)->myParamMaxValue, 1);
    EXPECT_EQ(compareOf(second)->myParamTargetDataLength, 0);
    EXPECT_FALSE(BarcodeToolIsCompareEnabled(u"Marq1", nullptr));
    hooks.take();
}

// Switching the compare on and off logs 1672 and 1673. Switching the mask takes the lock but logs
// nothing, and so do the queries, which is why the expected trace has bare lock and unlock pairs.
TEST_F(BarcodeToolAccessTest, CompareSwitchesLogAndAMissingConditionIsRefused) {
    EXPECT_EQ(BarcodeToolEnableCompare(u"Marq", kA, nullptr, kB), 0);
    EXPECT_EQ(BarcodeToolEnableCompareMask(u"Marq", kA, nullptr, kB), 0);
    EXPECT_TRUE(BarcodeToolIsCompareEnabled(u"Marq", nullptr));
    EXPECT_TRUE(BarcodeToolIsCompareMaskEnabled(u"Marq", nullptr));
    EXPECT_EQ(BarcodeToolDisableCompare(u"Marq", kA, nullptr, kB), 0);
    EXPECT_EQ(BarcodeToolDisableCompareMask(u"Marq", kA, nullptr, kB), 0);
    EXPECT_FALSE(BarcodeToolIsCompareEnabled(u"Marq", nullptr));
    EXPECT_FALSE(BarcodeToolIsCompareMaskEnabled(u"Marq", nullptr));
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1672 'Marq' locked", "unlock", "lock", "unlock", "lock",
                     "unlock", "lock", "unlock", "lock", "text 1673 'Marq' locked", "unlock",
                     "lock", "unlock", "lock", "unlock", "lock", "unlock"}));

    // The tool stays and only its string condition goes, so the calls below find the tool but
    // nothing to work on. They answer 1, with error 123 from the switch and 127 from the length
    // reader.
    testTool()->deleteCondition(compareOf(barcode));
    EXPECT_EQ(BarcodeToolEnableCompare(u"Marq", kA, nullptr, kB), 1);
    int32_t length = 0;
    EXPECT_EQ(BarcodeToolGetCompareDataLength(length, u"Marq", nullptr), 1);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 123", "unlock", "lock", "error 127", "unlock"}));
    // The query answers with a bool, so a refused lock or a missing condition cannot be told apart
    // from a compare that is switched off.
    hooks.lockAnswer = 5;
    EXPECT_FALSE(BarcodeToolIsCompareEnabled(u"Marq", nullptr));
    hooks.take();
}

TEST_F(BarcodeToolAccessTest, ANewDataLengthClearsAndDisablesTheMask) {
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, kAbcd, 4, u"Marq", kA, nullptr, kB), 0);
    // A position is masked where its byte equals the mark passed to the setter, here '*', so
    // positions 1 and 3. Storing such a mask also switches it on, without a call to enable it.
    const uint8_t mask[] = {0, '*', 0, '*'};
    ASSERT_EQ(BarcodeToolSetCompareMask(mask, 4, '*', u"Marq", kA, nullptr, kB), 0);
    Insp::StringCondition* compare = compareOf(barcode);
    EXPECT_TRUE(compare->myParamMaskEnabled);
    EXPECT_TRUE(compare->isMaskBitSet(1));
    EXPECT_TRUE(compare->isMaskBitSet(3));
    EXPECT_FALSE(compare->isMaskBitSet(0));

    // The same length keeps the mask, a new one clears it.
    ASSERT_EQ(BarcodeToolSetCompareData(u"WXYZ", nullptr, 4, u"Marq", kA, nullptr, kB), 0);
    // The text came in as UTF-16 although the tool is 8-bit; the setter takes either form and
    // stores what the tool uses.
    EXPECT_EQ(compareText(), "WXYZ");
    EXPECT_TRUE(compare->myParamMaskEnabled);
    EXPECT_TRUE(compare->isMaskBitSet(1));
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, kAbcd, 3, u"Marq", kA, nullptr, kB), 0);
    EXPECT_EQ(compareText(), "ABC");
    EXPECT_FALSE(compare->myParamMaskEnabled);
    EXPECT_FALSE(compare->isMaskBitSet(1));
    // Position 3 lies past the new length of 3, yet its bit must be gone too, or it would come
    // back with a later, longer text.
    EXPECT_FALSE(compare->isMaskBitSet(3));
    // Setting the data and setting the mask log the same text, 1674, so the four entries are three
    // data calls and one mask call.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1674 'Marq' locked", "unlock", "lock", "text 1674 'Marq' locked",
                     "unlock", "lock", "text 1674 'Marq' locked", "unlock", "lock",
                     "text 1674 'Marq' locked", "unlock"}));
}

// Stores "ABCD" first so that the mask rows have a length to disagree with and the end of the test
// can show that no refused call changed it.
TEST_F(BarcodeToolAccessTest, CompareDataAndMaskRefusals) {
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, kAbcd, 4, u"Marq", kA, nullptr, kB), 0);
    hooks.take();
    const uint8_t mask[8] = {'*'};
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        int32_t result;
        Trace trace;
    };
    // The rows with 7169 pass arrays far shorter than that. This works only because the length is
    // refused with 3 before the lock and before a byte is read. Absent data and a mask of length 5
    // against 4 stored positions are refused under the lock with 1, while an absent mask is
    // refused with 1 before it.
    const Case cases[] = {
        {"data too long",
         [] { return BarcodeToolSetCompareData(nullptr, kAbcd, 7169, u"Marq", kA, nullptr, kB); },
         3,
         {"error 128"}},
        {"no data",
         [] { return BarcodeToolSetCompareData(nullptr, nullptr, 2, u"Marq", kA, nullptr, kB); },
         1,
         {"lock", "error 128", "unlock"}},
        {"mask of another length",
         [&] { return BarcodeToolSetCompareMask(mask, 5, '*', u"Marq", kA, nullptr, kB); },
         1,
         {"lock", "error 130", "unlock"}},
        {"mask too long",
         [&] { return BarcodeToolSetCompareMask(mask, 7169, '*', u"Marq", kA, nullptr, kB); },
         3,
         {"error 130"}},
        {"no mask",
         [] { return BarcodeToolSetCompareMask(nullptr, 4, '*', u"Marq", kA, nullptr, kB); },
         1,
         {"error 130"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
    }
    EXPECT_EQ(compareText(), "ABCD") << "nothing refused was stored";
    EXPECT_FALSE(compareOf(barcode)->myParamMaskEnabled);
}

// Readers are given the buffer's size and must refuse rather than cut the data short. The buffer
// is larger than the four positions and filled with 0xEE, so a write past the end or before a
// refusal can be seen.
TEST_F(BarcodeToolAccessTest, ReadersRefuseABufferTooSmallAndWriteNothingPastIt) {
    ASSERT_EQ(BarcodeToolSetCompareData(nullptr, kAbcd, 4, u"Marq", kA, nullptr, kB), 0);
    const uint8_t mask[] = {'-', '#', '-', '-'};
    ASSERT_EQ(BarcodeToolSetCompareMask(mask, 4, '#', u"Marq", kA, nullptr, kB), 0);
    hooks.take();

    uint8_t buffer[6];
    std::memset(buffer, 0xEE, sizeof buffer);
    int32_t length = 0;
    EXPECT_EQ(BarcodeToolGetCompareMask(buffer, 3, length, 'M', '.', u"Marq", nullptr), 1);
    EXPECT_EQ(buffer[0], 0xEE) << "nothing written";
    // The marks are chosen anew when reading: the mask was set with '#' at position 1 and comes
    // back as ".M..", with 'M' for masked and '.' for the rest.
    EXPECT_EQ(BarcodeToolGetCompareMask(buffer, 4, length, 'M', '.', u"Marq", nullptr), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), ".M..");
    EXPECT_EQ(buffer[4], 0xEE);

    bool unicode = true;
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(BarcodeToolGetCompareData(buffer, unicode, 3, length, u"Marq", nullptr), 1);
    EXPECT_EQ(buffer[0], 0xEE);
    // A null buffer is refused with 1 before the lock, so this call has no entry in the trace
    // expected at the end.
    EXPECT_EQ(BarcodeToolGetCompareData(nullptr, unicode, 6, length, u"Marq", nullptr), 1);
    EXPECT_EQ(BarcodeToolGetCompareData(buffer, unicode, 4, length, u"Marq", nullptr), 0);
    EXPECT_FALSE(unicode);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "ABCD");
    EXPECT_EQ(buffer[4], 0xEE);
    EXPECT_EQ(BarcodeToolGetCompareDataLength(length, u"Marq", nullptr), 0);
    EXPECT_EQ(length, 4);

    // UTF-16 data takes two bytes a position.
    ASSERT_EQ(BarcodeToolSetUnicodeEnable(1, u"Marq", kA, nullptr, kB), 0);
    // Four positions now need 2 * 4 = 8 bytes, so a size of 6 is refused although it was enough
    // for the 8-bit form. The size argument counts bytes, while the returned length counts
    // positions.
    EXPECT_EQ(BarcodeToolGetCompareData(buffer, unicode, 6, length, u"Marq", nullptr), 1);
    uint8_t wide[8];
    EXPECT_EQ(BarcodeToolGetCompareData(wide, unicode, 8, length, u"Marq", nullptr), 0);
    EXPECT_TRUE(unicode);
    // The low byte of each unit comes first. The text was stored as 8-bit before the switch, so
    // this also shows that enabling Unicode converted it.
    const uint8_t expected[] = {'A', 0, 'B', 0, 'C', 0, 'D', 0};
    EXPECT_EQ(std::memcmp(wide, expected, 8), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock",      "error 129",
                                   "unlock",    "lock",
                                   "unlock",    "lock",
                                   "error 127", "unlock",
                                   "lock",      "unlock",
                                   "lock",      "unlock",
                                   "lock",      "text 1676 'Marq' locked",
                                   "unlock",    "lock",
                                   "error 127", "unlock",
                                   "lock",      "unlock"}));
}

// Follows one text through UTF-16, 8-bit and UTF-16 again. The length counts positions and stays 4
// throughout, while the stored bytes go from 8 to 4 and back to 8.
TEST_F(BarcodeToolAccessTest, UnicodeChangesWidenAndNarrowTheCompareData) {
    const char16_t data[] = {u'a', u'\u00e9', u'\u4e2d', u'z'};
    EXPECT_EQ(BarcodeToolGetUnicodeEnable(u"Marq", nullptr), 0);
    ASSERT_EQ(BarcodeToolSetUnicodeEnable(1, u"Marq", kA, nullptr, kB), 0);
    EXPECT_EQ(BarcodeToolGetUnicodeEnable(nullptr, nullptr), 1);
    ASSERT_EQ(BarcodeToolSetCompareData(data, nullptr, 4, u"Marq", kA, nullptr, kB), 0);
    Insp::StringCondition* compare = compareOf(barcode);
    EXPECT_EQ(compare->myParamUnicodeEnable, 1);
    EXPECT_EQ(compare->targetUnit(2), u'\u4e2d');

    ASSERT_EQ(BarcodeToolSetUnicodeEnable(0, u"Marq", kA, nullptr, kB), 0);
    EXPECT_EQ(compare->myParamUnicodeEnable, 0);
    ASSERT_EQ(compare->myParamTargetDataLength, 4);
    // Only the low byte of a unit survives: U+00E9 becomes 0xE9 and still fits, but U+4E2D becomes
    // 0x2D and loses its 0x4E for good.
    const uint8_t narrowed[] = {'a', 0xE9, 0x2D, 'z'};
    EXPECT_EQ(std::memcmp(compare->myParamTargetData, narrowed, 4), 0) << "the low bytes";

    // Widening reads what it is about to overwrite.
    ASSERT_EQ(BarcodeToolSetUnicodeEnable(1, u"Marq", kA, nullptr, kB), 0);
    // The data is widened in its own buffer. Going from front to back would write 'a', 0 over
    // bytes 0 and 1 and so destroy the 0xE9 before it was read. The third unit comes back as
    // 0x002D, not as U+4E2D.
    const uint8_t widened[] = {'a', 0, 0xE9, 0, 0x2D, 0, 'z', 0};
    EXPECT_EQ(std::memcmp(compare->myParamTargetData, widened, 8), 0);
    EXPECT_EQ(BarcodeToolSetUnicodeEnable(2, u"Marq", kA, nullptr, kB), 3);
    // Four events for the four accepted setter calls. The getter takes no lock, and the refused
    // value 2 leaves no entry either.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1676 'Marq' locked", "unlock", "lock", "text 1674 'Marq' locked",
                     "unlock", "lock", "text 1675 'Marq' locked", "unlock", "lock",
                     "text 1676 'Marq' locked", "unlock"}));

    // The return value is the flag itself and not a result code. A missing tool therefore reads as
    // 1 and a missing inspection as 0, even though Marq has Unicode on at this point.
    EXPECT_EQ(BarcodeToolGetUnicodeEnable(u"Marq7", nullptr), 1) << "no such tool";
    EXPECT_EQ(BarcodeToolGetUnicodeEnable(u"Marq", u"None"), 0) << "no such inspection";
    EXPECT_EQ(BarcodeToolSetUnicodeEnable(0, u"Marq", kA, u"None", kB), kInspAccessBadArgument);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"})) << "no error number of its own";
}

// A record carries text, length, kind and mask in one call. Its own wide flag says how the text is
// to be read on the way in, but the tool's setting decides how it is stored and in which kind it
// comes back.
TEST_F(BarcodeToolAccessTest, TheCompareRecordGoesBackAndForthWhole) {
    struct Case {
        const char* what;
        bool toolUnicode;
        bool recordUnicode;
    };
    const Case cases[] = {
        {"8-bit", false, false},
        {"UTF-16", true, true},
        {"UTF-16 record into an 8-bit tool", false, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(BarcodeToolSetUnicodeEnable(c.toolUnicode, u"Marq", kA, nullptr, kB), 0);
        auto record = std::make_unique<CompareRecord>();
        std::memset(record.get(), 0, sizeof *record);
        record->length = 5;
        record->wide = c.recordUnicode;
        const char16_t text[] = u"Q\u0141RS7";
        for (int32_t i = 0; i < 5; ++i) {
            if (c.recordUnicode)
                record->units[i] = text[i];
            else
                record->bytes()[i] = static_cast<uint8_t>(text[i]);
        }
        record->mask[1] = 1;
        // A nonzero mask byte counts as a mark whatever its value, so this 9 is expected back as
        // 1.
        record->mask[4] = 9;
        ASSERT_EQ(BarcodeToolSetCompareRecord(*record, u"Marq", kA, nullptr, kB), 0) << c.what;
        EXPECT_EQ(hooks.take().back(), "unlock");

        auto back = std::make_unique<CompareRecord>();
        // Fills the target with a pattern, so that fields the getter failed to write would not
        // look right by chance.
        std::memset(back.get(), 0xAB, sizeof *back);
        ASSERT_EQ(BarcodeToolGetCompareRecord(*back, nullptr, nullptr), 0) << c.what;
        EXPECT_EQ(back->length, 5u) << c.what;
        EXPECT_EQ(back->wide, c.toolUnicode ? 1 : 0) << c.what;
        // Six entries for five positions: the last one shows that the getter clears the mask byte
        // after the text, which held 0xAB before.
        const uint8_t mask[] = {0, 1, 0, 0, 1, 0};
        EXPECT_EQ(std::memcmp(back->mask, mask, sizeof mask), 0) << c.what;
        if (c.toolUnicode)
            EXPECT_EQ(std::u16string(back->units, 5), std::u16string(text, 5)) << c.what;
        else
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->bytes()), 5),
                      std::string("QARS7"))
                << c.what << ": the low byte of U+0141";
        EXPECT_TRUE(compareOf(barcode)->myParamMaskEnabled) << c.what;
        hooks.take();
    }
    auto record = std::make_unique<CompareRecord>();
    record->length = 7169;
    EXPECT_EQ(BarcodeToolSetCompareRecord(*record, u"Marq", kA, nullptr, kB), 3);
    // Forces a stored length that the setter refuses, to reach the getter's own check. It answers
    // 1 with error 127 under the lock, whereas the setter above answers 3 with error 128 before
    // it.
    compareOf(barcode)->myParamTargetDataLength = 7169;
    EXPECT_EQ(BarcodeToolGetCompareRecord(*record, u"Marq", nullptr), 1);
    EXPECT_EQ(hooks.take(), (Trace{"error 128", "lock", "error 127", "unlock"}));
    compareOf(barcode)->myParamTargetDataLength = 0;
}

// Fills a record to its capacity in both kinds and marks the last position, so an error of one in
// a length, copy or mask loop would show at the far end.
TEST_F(BarcodeToolAccessTest, TheCompareRecordHoldsAFullLengthOfEitherKind) {
    for (const bool wide : {true, false}) {
        ASSERT_EQ(BarcodeToolSetUnicodeEnable(wide, u"Marq", kA, nullptr, kB), 0);
        auto record = std::make_unique<CompareRecord>();
        std::memset(record.get(), 0, sizeof *record);
        record->length = kCompareDataCapacity;
        record->wide = wide;
        // Neighbouring units differ, so shifted data cannot compare equal. The 8-bit text runs
        // from 'A' to 'Z' and starts over at i = 26.
        for (int32_t i = 0; i < kCompareDataCapacity; ++i) {
            if (wide)
                record->units[i] = char16_t(0x4E00 + i);
            else
                record->bytes()[i] = uint8_t('A' + i % 26);
        }
        record->mask[kCompareDataCapacity - 1] = 1;
        ASSERT_EQ(BarcodeToolSetCompareRecord(*record, u"Marq", kA, nullptr, kB), 0) << wide;

        auto back = std::make_unique<CompareRecord>();
        std::memset(back.get(), 0xAB, sizeof *back);
        ASSERT_EQ(BarcodeToolGetCompareRecord(*back, nullptr, nullptr), 0) << wide;
        ASSERT_EQ(back->length, uint32_t(kCompareDataCapacity)) << wide;
        // The capacity counts positions, so UTF-16 text takes twice as many bytes. Comparing just
        // that many leaves out the part of the narrow record that the getter need not write.
        const int32_t bytes = wide ? 2 * kCompareDataCapacity : kCompareDataCapacity;
        EXPECT_EQ(std::memcmp(back->units, record->units, size_t(bytes)), 0) << wide;
        EXPECT_EQ(back->mask[kCompareDataCapacity - 1], 1) << wide;
        EXPECT_EQ(back->mask[0], 0) << wide;
        hooks.take();
    }
}

// The lookup wants exactly one known bit. Zero, an unknown bit such as 64 and a combination such
// as 3 (1 and 2 together) all give 1208.
TEST(BarcodeTextIds, EachBitHasItsTextAndAnythingElseTheUnknownOne) {
    const std::pair<int32_t, uint16_t> filters[] = {{1, 1228}, {2, 604},   {4, 605},
                                                    {8, 606},  {16, 602},  {32, 603},
                                                    {3, 1208}, {64, 1208}, {0, 1208}};
    for (const auto& f : filters)
        EXPECT_EQ(DataMatrixFilterTextId(f.first), f.second) << f.first;
    // The numbers do not follow the bit order, for example 8 gives 74 and 1 gives 77, so they
    // cannot be computed from the bit. 0x10000 gives 1208 although a new tool's selection includes
    // it.
    const std::pair<int32_t, uint16_t> kinds[] = {
        {1, 77},   {2, 75},   {4, 76},   {8, 74},    {16, 81},   {32, 78},        {64, 79},
        {128, 88}, {256, 86}, {512, 85}, {1024, 80}, {2048, 87}, {0x10000, 1208}, {3, 1208}};
    for (const auto& k : kinds)
        EXPECT_EQ(SymbologyTextId(k.first), k.second) << k.first;
}

// These checks run before the lock and do not look at a tool. That is why a count of 0 is valid
// here and still refused with 122 later, by the tool itself.
TEST(BarcodeValueChecks, CountsAllowZeroToTenBeforeTheTool) {
    EXPECT_TRUE(IsValidBarcodeCount(0));
    EXPECT_TRUE(IsValidBarcodeCount(10));
    EXPECT_FALSE(IsValidBarcodeCount(11));
    EXPECT_FALSE(IsValidBarcodeCount(-1));
    EXPECT_TRUE(IsValidPharmacodeScanDir(4));
    EXPECT_FALSE(IsValidPharmacodeScanDir(5));
    EXPECT_TRUE(IsValidQRCodeType(2));
    EXPECT_FALSE(IsValidQRCodeType(3));
    EXPECT_TRUE(IsValidQRCodeColor(0));
    EXPECT_FALSE(IsValidQRCodeColor(-1));
}

} // namespace
