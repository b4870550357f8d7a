/*
 * Checks how the Test tool turns the results of its source tools into one outcome, and how its
 * integer range, sort and string conditions judge those results. ProbeTool objects act as sources:
 * a test writes their status, counts, slots or codes, adds conditions that point to them, and then
 * runs the Test tool or evaluates a single condition. Running combines the enabled conditions by
 * the logical operation, with errors ahead of sources that are not ok, and those ahead of pass and
 * fail. Conditions hold plain pointers to their sources, so they are removed before the sources
 * are deleted.
 */
#include "inspection/TestTool.h"

#include "ProbeTool.h"
#include "inspection/Inspection.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "vision/VisionRunContext.h"
#include "vision/images/Album.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using probe::ProbeTool;

namespace {

// A condition's outcome with its reason.
struct Verdict {
    // In the tables below the thousands digit of a reason follows the outcome: 1010 goes with 1,
    // 2002 with 2, 3001 with 3, and a pass has reason 0.
    int32_t outcome;
    int32_t reason;
    bool operator==(const Verdict& other) const {
        return outcome == other.outcome && reason == other.reason;
    }
};

// GoogleTest uses this when a comparison of verdicts fails. Without it the message would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Verdict& v) {
    return out << "{outcome " << v.outcome << ", reason " << v.reason << "}";
}

// Keeps the Test tool and its sources on one heap and outside any inspection's tool list. Source
// references stay valid while more sources are added, because the vector holds pointers and
// growing it moves only those.
class TestToolTest : public ::testing::Test {
protected:
    TestToolTest() : testTool(u"The Test Tool", &heap.heap) {}

    ProbeTool& source(int32_t kind) {
        sources.push_back(new (&heap.heap) ProbeTool(u"Source", &heap.heap, kind));
        return *sources.back();
    }

    // Appends behind the last condition, so the order of calls is the order in the list. Condition
    // must be the class that belongs to type, because the cast is not checked.
    template <class Condition> Condition& addCondition(int32_t type, Insp::Tool& from) {
        Insp::TestCondition* c = nullptr;
        EXPECT_EQ(testTool.createConditionAfter(testTool.lastCondition, type, &c), 0);
        c->setSourceTool(&from);
        return static_cast<Condition&>(*c);
    }

    // Both limits are inclusive: a range of 1 to 1 passes for a count of 1 and fails for 2, which
    // the tests use to make a condition pass or fail at will.
    Insp::IntegerRangeCondition& addRange(Insp::Tool& from, int32_t minimum, int32_t maximum) {
        auto& c = addCondition<Insp::IntegerRangeCondition>(Insp::kIntegerRangeCondition, from);
        c.setMinValue(minimum);
        c.setMaxValue(maximum);
        return c;
    }

    void run() { testTool.run(album, inspection, context); }

    ~TestToolTest() override {
        // Removes the conditions while the sources they point to still exist. The other order
        // would leave the Test tool with pointers to deleted tools.
        testTool.setDefaultParameters();
        for (ProbeTool* t : sources)
            delete t;
    }

    // Declared before testTool, which is built on this heap: it is therefore constructed earlier
    // and destroyed later.
    OwnedHeap heap{1 << 20};
    OwnedHeap first{1 << 16};
    OwnedHeap second{1 << 16};
    VC::VisionRunContext context{&first.heap, &second.heap, 0};
    VC::Album album;
    Inspection inspection{4096};
    Insp::TestTool testTool;
    std::vector<ProbeTool*> sources;
};

TEST_F(TestToolTest, CombinesEvaluatedConditionsByItsOperation) {
    struct Case {
        int32_t operation;
        std::vector<bool> passes;
        int32_t outcome;
    };
    // Xor passes for one passing condition among three and fails for two or for none. And with an
    // empty list passes, so a Test tool without conditions passes.
    const Case cases[] = {
        {Insp::kOperationAnd, {true, true, true}, Insp::kOutcomePass},
        {Insp::kOperationAnd, {true, false, true}, Insp::kOutcomeFail},
        {Insp::kOperationOr, {false, false, true}, Insp::kOutcomePass},
        {Insp::kOperationOr, {false, false}, Insp::kOutcomeFail},
        {Insp::kOperationOr, {true}, Insp::kOutcomePass},
        {Insp::kOperationXor, {false, true, false}, Insp::kOutcomePass},
        {Insp::kOperationXor, {true, true}, Insp::kOutcomeFail},
        {Insp::kOperationXor, {false, false}, Insp::kOutcomeFail},
        {Insp::kOperationAnd, {}, Insp::kOutcomePass},
    };
    for (const Case& c : cases) {
        // Also drops the conditions of the case before, which would otherwise take part in this
        // one.
        testTool.setDefaultParameters();
        ASSERT_EQ(testTool.setLogicalOperation(c.operation), 0);
        for (bool passes : c.passes) {
            ProbeTool& s = source(Insp::kAreaTool);
            s.myResultStatus = Insp::kToolOk;
            s.count = passes ? 1 : 2;
            addRange(s, 1, 1);
        }
        run();
        // The status stays ok for a Fail outcome too. It tells whether the test could be carried
        // out, not how it ended.
        EXPECT_EQ(testTool.myResultStatus, Insp::kToolOk);
        EXPECT_EQ(testTool.myResultOutcome, c.outcome)
            << c.operation << " with " << c.passes.size() << " conditions";
    }
}

TEST_F(TestToolTest, DisabledConditionsAreNeitherEvaluatedNorCounted) {
    ProbeTool& failing = source(Insp::kAreaTool);
    failing.myResultStatus = Insp::kToolOk;
    failing.count = 7;
    Insp::IntegerRangeCondition& c = addRange(failing, 1, 1);
    // The count of 7 lies outside the range 1 to 1, so the condition would fail the tool if it
    // were evaluated. Disabled, it leaves the tool as if the list were empty, which passes.
    c.setEnabled(false);
    run();
    EXPECT_EQ(testTool.myResultOutcome, Insp::kOutcomePass);
    // A condition that was not evaluated also reads as Fail, so its reason has to be looked at to
    // tell the two apart.
    EXPECT_EQ(c.myResultOutcome, Insp::kOutcomeFail);
    EXPECT_EQ(c.myResultOutcomeReason, Insp::kReasonNotExecuted);
}

TEST_F(TestToolTest, ErrorsWinOverSourcesNotOkWhichWinOverPassAndFail) {
    ProbeTool& ok = source(Insp::kAreaTool);
    ok.myResultStatus = Insp::kToolOk;
    ok.count = 1;
    ProbeTool& failed = source(Insp::kAreaTool);
    failed.myResultStatus = Insp::kToolTimedOut;
    addRange(ok, 1, 1);
    addRange(failed, 1, 1);
    // Under Or the first condition would be enough for a pass, as its count of 1 is in range. The
    // source that timed out decides the outcome all the same.
    testTool.setLogicalOperation(Insp::kOperationOr);
    run();
    EXPECT_EQ(testTool.myResultOutcome, Insp::kOutcomeSourceNotOk);
    EXPECT_EQ(testTool.myResultStatus, Insp::kConditionSourceNotOk);

    Insp::TestCondition* orphan = nullptr;
    // A new condition has no source until one is set. The timed-out source is still in the list,
    // so the Error outcome below shows which of the two wins.
    ASSERT_EQ(testTool.createConditionAtHead(Insp::kIntegerRangeCondition, &orphan), 0);
    run();
    EXPECT_EQ(orphan->myResultOutcome, Insp::kOutcomeError);
    EXPECT_EQ(orphan->myResultOutcomeReason, Insp::kReasonNoSource);
    EXPECT_EQ(testTool.myResultOutcome, Insp::kOutcomeError);
    EXPECT_EQ(testTool.myResultStatus, Insp::kConditionError);

    // Clears the orphan and the timed-out source's condition, leaving one that passes. The unknown
    // operation is then the only cause of the error, and it is written directly because the setter
    // refuses it.
    testTool.setDefaultParameters();
    addRange(ok, 1, 1);
    testTool.myParamLogicalOperation = 7;
    run();
    EXPECT_EQ(testTool.myResultOutcome, Insp::kOutcomeError);
    EXPECT_EQ(testTool.myResultStatus, Insp::kUnknownOperation);
}

TEST_F(TestToolTest, IntegerRangeOutcomes) {
    struct Case {
        int32_t kind;
        int32_t index;
        int32_t minimum, maximum, value;
        int32_t outcome, reason, tested;
    };
    // An index of -1 goes with tools that give a single count. For a sort tool the index selects a
    // slot, and 0 and 11 lie outside 1 to 10: they give reason 2002 and a tested value of -1.
    // Values below the range give 1000 and values above it 1001. The auto exposure and locate
    // tools offer no count to test and end in 3002.
    const Case cases[] = {
        {Insp::kAreaTool, -1, Insp::kNoMinimum, Insp::kNoMaximum, -2000000000, 0, 0, -2000000000},
        {Insp::kMatchTool, -1, Insp::kNoMinimum, Insp::kNoMaximum, 2000000000, 0, 0, 2000000000},
        {Insp::kBlemishTool, -1, 1, 10, 0, 1, 1000, 0},
        {Insp::kBarcodeTool, -1, 1, 10, 0, 1, 1000, 0},
        {Insp::kAreaTool, -1, 1, 10, 11, 1, 1001, 11},
        {Insp::kAreaTool, -1, 5, 5, 5, 0, 0, 5},
        {Insp::kAreaTool, -1, Insp::kNoMinimum, 3, -50, 0, 0, -50},
        {Insp::kSortTool, 3, 2, 2, 2, 0, 0, 2},
        {Insp::kSortTool, 0, 2, 2, 2, 2, 2002, -1},
        {Insp::kSortTool, 11, 2, 2, 2, 2, 2002, -1},
        {Insp::kAutoExposureTool, -1, 0, 0, 0, 3, 3002, 0},
        {Insp::kLocateTool, -1, 0, 0, 0, 3, 3002, 0},
    };
    for (const Case& c : cases) {
        ProbeTool& s = source(c.kind);
        s.myResultStatus = Insp::kToolOk;
        s.count = c.value;
        // Slot 3 is filled because the sort case with index 3 reads it; the other kinds take their
        // count from elsewhere.
        s.slotMatches[3] = c.value;
        // The count of a barcode tool is the number of its codes, so the list is sized to the
        // wanted value.
        if (c.kind == Insp::kBarcodeTool)
            s.codes.resize(static_cast<size_t>(c.value));
        Insp::IntegerRangeCondition& range = addRange(s, c.minimum, c.maximum);
        range.setArrayIndex(c.index);
        // The condition is evaluated directly and not through run(), so conditions left in the
        // list by earlier cases have no influence.
        range.clearResult();
        range.evaluate();
        EXPECT_EQ(range.myResultOutcome, c.outcome) << c.kind << " " << c.value;
        EXPECT_EQ(range.myResultOutcomeReason, c.reason) << c.kind << " " << c.value;
        EXPECT_EQ(range.myResultTestedValue, c.tested) << c.kind << " " << c.value;
    }
}

// One step beyond 2,000,000,000 on either side becomes the no-limit value, one step inside is kept
// as given.
TEST_F(TestToolTest, IntegerRangeSettersClampToTheNoLimitValues) {
    Insp::IntegerRangeCondition c;
    c.setMinValue(-2000000001);
    EXPECT_EQ(c.myParamMinValue, Insp::kNoMinimum);
    c.setMinValue(-1999999999);
    EXPECT_EQ(c.myParamMinValue, -1999999999);
    c.setMaxValue(2000000001);
    EXPECT_EQ(c.myParamMaxValue, Insp::kNoMaximum);
    c.setMaxValue(1999999999);
    EXPECT_EQ(c.myParamMaxValue, 1999999999);
}

TEST_F(TestToolTest, SortConditionOutcomes) {
    struct Case {
        int32_t mode;
        int32_t specific;
        std::vector<int32_t> slots; // match count of slots 1..10, -1 for no pattern
        int32_t outcome, reason, defined, found;
    };
    const std::vector<int32_t> none(10, -1);
    // In the first row slots 2, 4 and 5 have a pattern, which makes 3 defined, and slot 4 alone
    // has matches, which makes 1 found although it matched three times. The specific mode passes
    // when its slot is found and no other is: 1002 reports another slot in its place, 1001 a
    // further one besides it, 1000 none at all. And wants all defined slots found, Or at least
    // one, Xor exactly one. With no pattern defined the result is an error, not a failure.
    const Case cases[] = {
        {Insp::kSortSpecific, 4, {-1, 0, -1, 3, 0, -1, -1, -1, -1, -1}, 0, 0, 3, 1},
        {Insp::kSortSpecific, 2, {-1, 0, -1, 3, 0, -1, -1, -1, -1, -1}, 1, 1002, 3, 1},
        {Insp::kSortSpecific, 4, {1, 0, -1, 3, 0, -1, -1, -1, -1, -1}, 1, 1001, 4, 2},
        {Insp::kSortSpecific, 4, {0, 0, -1, 0, 0, -1, -1, -1, -1, -1}, 1, 1000, 4, 0},
        {Insp::kSortAnd, -1, {1, 2, -1, -1, -1, -1, -1, -1, -1, 5}, 0, 0, 3, 3},
        {Insp::kSortAnd, -1, {1, 0, -1, -1, -1, -1, -1, -1, -1, 5}, 1, 1000, 3, 2},
        {Insp::kSortOr, -1, {0, 0, 1, -1, -1, -1, -1, -1, -1, -1}, 0, 0, 3, 1},
        {Insp::kSortOr, -1, {0, 0, 0, -1, -1, -1, -1, -1, -1, -1}, 1, 1000, 3, 0},
        {Insp::kSortXor, -1, {2, 0, 0, -1, -1, -1, -1, -1, -1, -1}, 0, 0, 3, 1},
        {Insp::kSortXor, -1, {2, 1, 0, -1, -1, -1, -1, -1, -1, -1}, 1, 1001, 3, 2},
        {Insp::kSortAnd, -1, none, 3, 3001, 0, 0},
    };
    for (const Case& c : cases) {
        ProbeTool& s = source(Insp::kSortTool);
        s.myResultStatus = Insp::kToolOk;
        // Slots are numbered from 1 and the vector from 0, hence the shift by one.
        for (int32_t slot = 1; slot <= 10; ++slot)
            s.slotMatches[slot] = c.slots[slot - 1];
        auto& condition = addCondition<Insp::SortToolCondition>(Insp::kSortToolCondition, s);
        condition.setMode(c.mode);
        condition.setSpecificPatternID(c.specific);
        condition.evaluate();
        EXPECT_EQ(condition.myResultOutcome, c.outcome) << c.mode << "/" << c.specific;
        EXPECT_EQ(condition.myResultOutcomeReason, c.reason) << c.mode << "/" << c.specific;
        EXPECT_EQ(condition.myResultNumPatternsDefined, c.defined);
        EXPECT_EQ(condition.myResultNumPatternsFound, c.found);
    }
}

TEST_F(TestToolTest, SortConditionNeedsASortToolAndIgnoresBadModes) {
    ProbeTool& area = source(Insp::kAreaTool);
    area.myResultStatus = Insp::kToolOk;
    auto& condition = addCondition<Insp::SortToolCondition>(Insp::kSortToolCondition, area);
    // The valid mode is set first, so that the field can show that 4 and -1 were ignored and did
    // not replace it.
    condition.setMode(2);
    condition.setMode(4);
    condition.setMode(-1);
    EXPECT_EQ(condition.myParamMode, 2);
    // The source has an ok status but is an area tool, so its kind is what causes the error.
    condition.evaluate();
    EXPECT_EQ(condition.myResultOutcome, Insp::kOutcomeError);
    EXPECT_EQ(condition.myResultOutcomeReason, Insp::kReasonWrongSourceKind);
    condition.setMode(Insp::kSortSpecific);
    EXPECT_FALSE(condition.validate()) << "SPECIFIC needs a slot 1 to 10";
    // Ten is the upper end of the slot range. Validation passes here with the area tool still as
    // source: the wrong kind shows in evaluate(), not in validate().
    condition.setSpecificPatternID(10);
    EXPECT_TRUE(condition.validate());
}

// Gives the string tests one barcode source and one condition that reads its first code. The base
// fixture is complete before barcode is bound, so source() may already be used in the initializer.
class StringConditionTest : public TestToolTest {
protected:
    StringConditionTest() : barcode(source(Insp::kBarcodeTool)) {
        barcode.myResultStatus = Insp::kToolOk;
        condition = &addCondition<Insp::StringCondition>(Insp::kStringCondition, barcode);
        // Set explicitly because an index of -1 selects no code and gives verdict {2, 2002}.
        condition->setArrayIndex(0);
    }

    // Replaces the whole list by this one code. A code with units is a wide one; a code with bytes
    // alone is 8-bit.
    void setCode(int32_t type, const std::string& bytes, const std::u16string& units = u"") {
        probe::Code code;
        code.type = type;
        code.bytes.assign(bytes.begin(), bytes.end());
        code.units = units;
        barcode.codes = {code};
    }

    // Clears the earlier result first, so that a test can change the code, target or mask and
    // evaluate the same condition again.
    Verdict evaluate() {
        condition->clearResult();
        condition->evaluate();
        return {condition->myResultOutcome, condition->myResultOutcomeReason};
    }

    ProbeTool& barcode;
    Insp::StringCondition* condition = nullptr;
};

constexpr Verdict kPass{0, 0};
constexpr Verdict kDiffer{1, 1010};

TEST_F(StringConditionTest, ComparesEightBitAndWideCodes) {
    struct Case {
        int32_t codeType;
        std::string codeBytes;
        std::u16string codeUnits;
        std::u16string target;
        bool targetUnicode;
        Verdict expected;
    };
    // The unit 0x0141 has the low byte 0x41, the letter A, so a comparison by low bytes cannot
    // tell it from A and a comparison of whole units can. That one difference separates passes
    // from failures in the rows with wide data. An ordinary wide code is compared by units even
    // against an 8-bit target, while an unsplit Pharmacode follows the target's flag.
    const Case cases[] = {
        {1, "ABC", u"", u"ABC", false, kPass},
        {1, "ABC", u"", u"ABD", false, kDiffer},
        {1, "ABC", u"", u"AB", false, kDiffer},
        // An 8-bit code is compared by low bytes, whatever the target holds.
        {1, "ABC", u"", u"\u0141BC", true, kPass},
        // A wide code compares whole units.
        {1, "", u"\u0141BC", u"\u0141BC", true, kPass},
        {1, "", u"\u0141BC", u"ABC", true, kDiffer},
        {1, "", u"\u0141BC", u"ABC", false, kDiffer},
        // A Pharmacode that is not split compares wide only with the Unicode flag.
        {Insp::kBarcodePharmacode, "", u"\u0141BC", u"ABC", false, kPass},
        {Insp::kBarcodePharmacode, "", u"\u0141BC", u"ABC", true, kDiffer},
    };
    for (const Case& c : cases) {
        setCode(c.codeType, c.codeBytes, c.codeUnits);
        // The setter matters as well as the text: it decides the Unicode flag that the last two
        // rows depend on.
        if (c.targetUnicode)
            condition->setTargetDataUnicode(c.target.c_str(), nullptr,
                                            static_cast<int32_t>(c.target.size()));
        else
            condition->setTargetData(c.target.c_str(), nullptr,
                                     static_cast<int32_t>(c.target.size()));
        EXPECT_EQ(evaluate(), c.expected)
            << c.codeBytes << " against target of " << c.target.size();
    }
}

TEST_F(StringConditionTest, MaskedPositionsMatchAnythingWhileTheMaskIsEnabled) {
    setCode(1, "A7C");
    condition->setTargetData(u"AxC", nullptr, 3);
    // Bit 1 covers the second character, where the code has 7 and the target x. Setting the bit
    // has no effect until the mask is enabled.
    condition->setMaskBit(1);
    EXPECT_EQ(evaluate(), kDiffer) << "mask not enabled";
    condition->setMaskEnabled(true);
    EXPECT_EQ(evaluate(), kPass);
    condition->clearMask();
    EXPECT_EQ(evaluate(), kDiffer);
}

TEST_F(StringConditionTest, MaskBitsOutsideTheMaskAreIgnored) {
    condition->setMaskBit(-1);
    // The first index past the end. Bits run from 0 to 7167, and the mask must still be zero after
    // these three calls.
    condition->setMaskBit(Insp::StringCondition::kMaxTargetLength);
    condition->setMaskBit(1 << 20);
    for (uint8_t byte : condition->myParamMask)
        ASSERT_EQ(byte, 0);
    EXPECT_FALSE(condition->isMaskBitSet(Insp::StringCondition::kMaxTargetLength));
    condition->setMaskBit(Insp::StringCondition::kMaxTargetLength - 1);
    // Bit 7167 is 895 * 8 + 7, so it is the top bit, 0x80, of the last byte. In the same way bit 9
    // is 1 * 8 + 1, which is 0x02 in byte 1.
    EXPECT_EQ(condition->myParamMask[Insp::StringCondition::kMaskBytes - 1], 0x80);
    condition->setMaskBit(9);
    EXPECT_EQ(condition->myParamMask[1], 0x02);
    EXPECT_TRUE(condition->isMaskBitSet(9));
}

TEST_F(StringConditionTest, MissingOrUnusableCodes) {
    condition->setTargetData(u"A", nullptr, 1);
    // The barcode tool has an ok status but an empty list of codes. That differs from the next
    // case, where a code exists and holds no data.
    EXPECT_EQ(evaluate(), (Verdict{2, 2002})) << "no code at index 0";
    setCode(1, "");
    EXPECT_EQ(evaluate(), (Verdict{3, 3001})) << "a code without data";
    setCode(1, "A");
    condition->setArrayIndex(-1);
    EXPECT_EQ(evaluate(), (Verdict{2, 2002}));
    condition->setArrayIndex(0);
    condition->setTargetData(u"", nullptr, 0);
    EXPECT_EQ(evaluate(), kDiffer) << "an empty target never matches";
    condition->setSourceTool(&source(Insp::kAreaTool));
    // The new source is given an ok status, so that the verdict comes from its kind and not from a
    // tool that has no result.
    condition->myParamSourceTool->myResultStatus = Insp::kToolOk;
    EXPECT_EQ(evaluate(), (Verdict{3, 3002}));
}

TEST_F(StringConditionTest, TargetSettersRefuseMissingAndOverlongData) {
    EXPECT_EQ(condition->setTargetData(nullptr, nullptr, 3), Insp::kToolInvalidParameters);
    const std::vector<uint8_t> longBytes(Insp::StringCondition::kMaxTargetLength + 1, 'a');
    // Stores two characters first, so the length of 0 after the refusal shows that an overlong
    // target clears the old one and does not keep it.
    condition->setTargetData(u"ab", nullptr, 2);
    EXPECT_EQ(condition->setTargetData(nullptr, longBytes.data(),
                                       Insp::StringCondition::kMaxTargetLength + 1),
              Insp::kToolInvalidParameters);
    EXPECT_EQ(condition->myParamTargetDataLength, 0);
    // Exactly the maximum length is accepted. Bytes given to the Unicode setter are widened, so
    // the last one reads back as the unit for a.
    EXPECT_EQ(condition->setTargetDataUnicode(nullptr, longBytes.data(),
                                              Insp::StringCondition::kMaxTargetLength),
              0);
    EXPECT_EQ(condition->myParamUnicodeEnable, 1);
    EXPECT_EQ(condition->targetUnit(7167), u'a');
    // The 8-bit setter turns the Unicode flag off again and keeps the low byte of a unit: 0x0141
    // becomes 0x41.
    condition->setTargetData(u"\u0141z", nullptr, 2);
    EXPECT_EQ(condition->myParamUnicodeEnable, 0);
    EXPECT_EQ(condition->targetUnit(0), 0x41) << "the low byte of the unit";
}

TEST_F(StringConditionTest, SplitPharmacodeMatchesEitherPartAndKeepsIt) {
    barcode.pharmacodeSplit = true;
    struct Case {
        std::string code;
        std::u16string wideCode;
        std::u16string target;
        Verdict expected;
        int32_t part;
        std::u16string dataAfter;
    };
    // The code is split at the blank, and a target may match either part. Without a blank the
    // first part is the first eight characters, so 123456789012 gives 12345678. When neither part
    // matches, the matched part is 0 and the code is still cut down to its first part.
    const Case cases[] = {
        {"1234 5678", u"", u"5678", kPass, 2, u"5678"},
        {"1234 5678", u"", u"1234", kPass, 1, u"1234"},
        {"1234 5678", u"", u"999", kDiffer, 0, u"1234"},
        {"", u"12 \u0663\u0664", u"\u0663\u0664", kPass, 2, u"\u0663\u0664"},
        {"123456789012", u"", u"12345678", kPass, 1, u"12345678"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because evaluating a split code changes the source tool: its
        // code is replaced by a part, and a second evaluation would see only that.
        setCode(Insp::kBarcodePharmacode, c.code, c.wideCode);
        condition->setTargetDataUnicode(c.target.c_str(), nullptr,
                                        static_cast<int32_t>(c.target.size()));
        EXPECT_EQ(evaluate(), c.expected) << c.code;
        EXPECT_EQ(condition->myResultMatchedPart, c.part) << c.code;
        EXPECT_EQ(condition->myResultMatchedLength, c.part != 0 ? c.target.size() : 0u);
        const probe::Code& after = barcode.codes[0];
        // Reads the code back from the source tool, from its units if it is wide and from its
        // bytes otherwise, to compare both forms as one string.
        const std::u16string data = after.units.empty()
                                        ? std::u16string(after.bytes.begin(), after.bytes.end())
                                        : after.units;
        EXPECT_EQ(data, c.dataAfter) << c.code;
    }
}

TEST_F(TestToolTest, ConditionListOperations) {
    ProbeTool& a = source(Insp::kAreaTool);
    ProbeTool& b = source(Insp::kMatchTool);
    Insp::TestCondition* a1 = &addRange(a, 0, 0);
    Insp::TestCondition* b1 = &addRange(b, 0, 0);
    Insp::TestCondition* a2 = &addCondition<Insp::SortToolCondition>(Insp::kSortToolCondition, a);
    // Belongs to no list, so the Test tool has to refuse it both as a position for inserting and
    // as a condition to delete.
    Insp::IntegerRangeCondition foreign;
    Insp::TestCondition* created = nullptr;

    EXPECT_EQ(testTool.createConditionAfter(&foreign, 1), Insp::kConditionNotInList);
    EXPECT_EQ(testTool.createConditionAfter(nullptr, 0), Insp::kUnknownConditionType);
    EXPECT_EQ(testTool.createConditionAfter(nullptr, 4), Insp::kUnknownConditionType);
    EXPECT_EQ(testTool.deleteCondition(&foreign), Insp::kConditionNotInList);
    // The new condition goes directly behind a1 and has no source yet. The list is now a1,
    // created, b1, a2, and the lookups below rely on that order.
    EXPECT_EQ(testTool.createConditionAfter(a1, Insp::kStringCondition, &created), 0);
    EXPECT_EQ(a1->next, created);
    EXPECT_EQ(created->next, b1);

    EXPECT_EQ(testTool.getCondition(&a), a1);
    EXPECT_EQ(testTool.getCondition(nullptr), created) << "the first without a source";
    // The created condition has a null source, yet a null argument must not count as a tool that
    // is depended on.
    EXPECT_FALSE(testTool.dependsOn(nullptr));
    // The search starts behind the given condition and passes over created and b1, which have
    // other sources.
    EXPECT_EQ(testTool.findNextConditionBySource(a1), a2);
    EXPECT_EQ(testTool.findNextConditionBySource(a2), nullptr);
    // Indexes count from 0: 3 is a2, 2 is b1, which has another type, and 7 is past the end. The
    // last two both give null.
    EXPECT_EQ(testTool.getConditionOfType(3, Insp::kSortToolCondition), a2);
    EXPECT_EQ(testTool.getConditionOfType(2, Insp::kSortToolCondition), nullptr);
    EXPECT_EQ(testTool.getConditionOfType(7, Insp::kSortToolCondition), nullptr);
    EXPECT_TRUE(testTool.dependsOn(&b));
    // This was the one condition that read from b, so the dependency on b ends with it.
    EXPECT_EQ(testTool.deleteCondition(b1), 0);
    EXPECT_FALSE(testTool.dependsOn(&b));
    EXPECT_EQ(testTool.setLogicalOperation(3), Insp::kToolInvalidParameters);
    EXPECT_EQ(testTool.myParamLogicalOperation, Insp::kOperationAnd);
}

TEST_F(TestToolTest, FullHeapRefusesNewConditions) {
    OwnedHeap small{4096};
    Insp::TestTool tool(u"T", &small.heap);
    // The string condition does not fit into this heap of 4096 bytes. The range condition created
    // next succeeds, so a refusal leaves the tool usable for smaller conditions.
    EXPECT_EQ(tool.createConditionAtHead(Insp::kStringCondition), Insp::kConditionHeapFull);
    EXPECT_EQ(tool.createConditionAtHead(Insp::kIntegerRangeCondition), 0);
}

TEST_F(TestToolTest, ValidationCoversOperationAndEveryCondition) {
    ProbeTool& a = source(Insp::kAreaTool);
    Insp::IntegerRangeCondition& range = addRange(a, 1, 5);
    EXPECT_EQ(testTool.validateParameters(), 0);
    // The minimum is now above the maximum of 5. Each fault is undone before the next one is made,
    // so that a refusal has a single cause.
    range.setMinValue(6);
    EXPECT_EQ(testTool.validateParameters(), Insp::kToolInvalidParameters);
    range.setMinValue(1);
    range.setSourceTool(nullptr);
    EXPECT_EQ(testTool.validateParameters(), Insp::kToolInvalidParameters);
    range.setSourceTool(&a);
    // Written directly, because the setter refuses 3 and would leave the operation valid.
    testTool.myParamLogicalOperation = 3;
    EXPECT_EQ(testTool.validateParameters(), Insp::kToolInvalidParameters);
}

TEST_F(TestToolTest, PrintsConditionsAsItsDiagnosticsRead) {
    ProbeTool& a = source(Insp::kAreaTool);
    a.myResultStatus = Insp::kToolOk;
    // Above the maximum of 10, so that the first condition prints as a failure with its tested
    // value.
    a.count = 12;
    Insp::IntegerRangeCondition& range = addRange(a, 1, 10);
    range.setArrayIndex(-1);
    auto& text = addCondition<Insp::StringCondition>(Insp::kStringCondition, a);
    text.setTargetData(u"AB", nullptr, 2);
    text.setMaskEnabled(true);
    // Marks the B. In the printed mask line a dash stands under a masked position and a blank
    // under the others, hence the blank before the dash.
    text.setMaskBit(1);
    text.setEnabled(false);
    testTool.setLogicalOperation(Insp::kOperationXor);
    // Must come before the results are printed. The range condition gets its verdict here, while
    // the disabled string condition keeps the text for not executed yet.
    run();
    testing::internal::CaptureStdout();
    testTool.printParameters();
    testTool.printResults();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    operation: XOR\n"
              "    conditions:\n"
              "      Integer Range Condition - Source Tool: Source, min=1, max=10, index=-1\n"
              "      [DISABLED] String Condition - Source Tool: Source\n"
              "        index: -1\n"
              "        target: 'AB'\n"
              "         mask:  ' -'\n"
              "    conditions:\n"
              "      [FAIL Value too high] Source: min=1, max=10, index=-1, value=12\n"
              "      [DISABLED] [FAIL Not executed yet] Source: \n"
              "        index: -1\n"
              "        target: 'AB'\n"
              "         mask:  ' -'\n");
}

TEST_F(TestToolTest, RegressionComparisonNamesTheFirstDifference) {
    ProbeTool& a = source(Insp::kAreaTool);
    Insp::TestTool other(u"The Test Tool", &heap.heap);
    addRange(a, 1, 10);
    Insp::TestCondition* c = nullptr;
    other.createConditionAtHead(Insp::kIntegerRangeCondition, &c);
    c->setSourceTool(&a);
    auto* range = static_cast<Insp::IntegerRangeCondition*>(c);
    range->setMinValue(1);
    // Differs from the other tool's maximum of 10. The condition prints its own message first and
    // the tool then adds one, so two lines are expected.
    range->setMaxValue(11);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(testTool.isEqualForRegression(other, true, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "INTEGER RANGE CONDITION COMPARISON: myParamMaxValue not equal\n"
              "TEST TOOL COMPARISON: conditions not equal\n");
    range->setMaxValue(10);
    EXPECT_TRUE(testTool.isEqualForRegression(other, true, false));
    // Puts a sort condition in front, so the first places now hold a range on one side and a sort
    // condition on the other. The types are reported before any values are compared.
    other.createConditionAtHead(Insp::kSortToolCondition);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(testTool.isEqualForRegression(other, true, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TEST TOOL COMPARISON: tools have different condition types in the same place in "
              "the list\n");
    // Removes the conditions of this local tool while the source they point to still exists.
    other.setDefaultParameters();
}

} // namespace
