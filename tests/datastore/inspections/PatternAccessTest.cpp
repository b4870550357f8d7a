/*
 * Checks the functions that store, read, name and delete patterns of Match and Sort tools, and
 * those that set the sort condition. The fixture keeps pointers to one tool of each kind, so the
 * effect of an access call is checked on the tool itself, and the hook trace shows what was
 * logged. Sort patterns live in numbered slots: 0 is a working slot that is not stored, 1 to 10
 * are stored, and 11 is out of range. Several getters write their output even when they refuse, so
 * the tests check the output as well as the result.
 */
#include "ToolFixture.h"

#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/TestTool.h"
#include "vision/regions/MaskedGenericShape.h"

#include <string>

namespace {

// Suits ASCII text only, since each unit is cast to a single char.
std::string narrow(const char16_t* text) {
    std::string s;
    for (; *text != u'\0'; ++text)
        s += static_cast<char>(*text);
    return s;
}

// The smallest target a search could use: one anchor edge.
void makeUsable(VC::FeatureFindTarget& target) {
    target.edges.reset(1);
    target.edges.append(VC::GradientPoint(1, 2, 0x4000));
    // The indices mark where each group of edges starts. With one edge, the anchor group covers
    // index 0 and the other three start at 1, past the end, so they are empty.
    target.firstAnchor = 0;
    target.firstPrimary = 1;
    target.firstSecondary = 1;
    target.firstTertiary = 1;
    target.valid = 1;
}

class PatternAccessTest : public ToolAccessTest {
protected:
    void SetUp() override {
        ToolAccessTest::SetUp();
        ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddSortTool(inspection), kInspAccessOk);
        match = tool<Insp::MatchTool>(u"Match1");
        sort = tool<Insp::SortTool>(u"Sort1");
        hooks.take();
    }

    // A named pattern in the slot, trained or not.
    void putPattern(int32_t slot, const char16_t* name, bool trained) {
        Insp::SortPattern pattern(nullptr);
        ASSERT_EQ(pattern.setName(name), Insp::kToolOk);
        pattern.region.primary = rectangleShape(10, 10, 50, 40);
        if (trained)
            makeUsable(pattern.target);
        // Stores through the tool itself, which adds nothing to the trace and leaves other slots
        // alone. SortToolSetPattern would empty the untrained slots that the tests want to keep.
        ASSERT_EQ(sort->setPattern(slot, pattern), Insp::kToolOk);
    }

    Insp::SortToolCondition* condition() const {
        // The cast is unchecked; it holds because the condition is looked up for the Sort tool.
        return static_cast<Insp::SortToolCondition*>(
            inspection->getTestTool(kTheTestToolName)->getCondition(sort));
    }

    // Both tools belong to the inspection, so these pointers are good only while it keeps them.
    Insp::MatchTool* match = nullptr;
    Insp::SortTool* sort = nullptr;
};

TEST_F(PatternAccessTest, MatchPatternIsCopiedBothWays) {
    VC::FeatureFindTarget target(nullptr, 0, 0);
    EXPECT_EQ(MatchToolSetPattern(target, u"Match1", kA, nullptr, kB), kInspAccessInvalidValue)
        << "an untrained target is refused";
    makeUsable(target);
    EXPECT_EQ(MatchToolSetPattern(target, u"Match1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_TRUE(match->myParamTarget.isEqual(target));
    VC::FeatureFindTarget back(nullptr, 0, 0);
    EXPECT_EQ(MatchToolGetPattern(back, u"Match1", nullptr), kInspAccessOk);
    EXPECT_TRUE(back.isEqual(target));
    // The refused pattern leaves error 71 and no text entry, and reading a pattern takes the lock
    // without logging.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 71", "unlock", "lock",
                                   "text 1525 'Match1' locked", "unlock", "lock", "unlock"}));
}

TEST_F(PatternAccessTest, SettingAPatternEmptiesEveryUntrainedStoredSlot) {
    putPattern(2, u"Cap", true);
    putPattern(9, u"Nine", false);
    putPattern(10, u"Ten", false);
    Insp::SortPattern taught(nullptr);
    ASSERT_EQ(taught.setName(u"Lid"), Insp::kToolOk);
    makeUsable(taught.target);
    // Storing into slot 5 also sweeps the other stored slots. The trained slot 2 survives, while
    // the untrained slots 1, 9 and 10 are emptied, so the count below is 2.
    EXPECT_EQ(SortToolSetPattern(5, taught, u"Sort1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_NE(sort->getPattern(2), nullptr);
    EXPECT_NE(sort->getPattern(5), nullptr);
    EXPECT_EQ(sort->getPattern(1), nullptr) << "the new tool's untrained first pattern";
    EXPECT_EQ(sort->getPattern(9), nullptr);
    EXPECT_EQ(sort->getPattern(10), nullptr) << "the tenth slot is cleaned too";

    int32_t count = -1;
    EXPECT_EQ(SortToolGetPatternCount(count, u"Sort1", nullptr), kInspAccessOk);
    EXPECT_EQ(count, 2);

    EXPECT_EQ(SortToolSetPattern(0, taught, u"Sort1", kA, nullptr, kB), kInspAccessOk)
        << "the working slot, not logged";
    EXPECT_EQ(SortToolSetPattern(11, taught, u"Sort1", kA, nullptr, kB), kInspAccessRefused);
    // Slot 0 takes the lock but logs no 1749 entry. Slot 11 is turned down before the lock, so
    // error 95 stands alone.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "int 1749=5 locked", "unlock", "lock", "unlock", "lock",
                                   "unlock", "error 95"}));
}

TEST_F(PatternAccessTest, PatternsByNumber) {
    putPattern(3, u"Cap", true);
    // The result points at the tool's own pattern and is not a copy. A slot that is not stored, an
    // empty slot and a tool of another kind all give null.
    EXPECT_EQ(SortToolGetPattern(3, u"Sort1", nullptr), sort->getPattern(3));
    EXPECT_EQ(SortToolGetPattern(0, u"Sort1", nullptr), nullptr) << "the working slot is not stored";
    EXPECT_EQ(SortToolGetPattern(4, u"Sort1", nullptr), nullptr);
    EXPECT_EQ(SortToolGetPattern(3, u"Match1", nullptr), nullptr);

    // The junk shows that the buffer is really written: a refused call leaves an empty name, not
    // the old text.
    char16_t name[Insp::kToolNameUnits] = u"junk";
    EXPECT_EQ(SortToolGetPatternName(3, name, u"Sort1", nullptr), kInspAccessOk);
    EXPECT_EQ(narrow(name), "Cap");
    EXPECT_EQ(SortToolGetPatternName(11, name, u"Sort1", nullptr), kInspAccessRefused);
    EXPECT_EQ(narrow(name), "");
    EXPECT_EQ(SortToolSetPatternName(3, u"Lid", u"Sort1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(narrow(sort->getPattern(3)->name), "Lid");
    // An empty name is refused even for a filled slot, and a valid name is refused for the empty
    // slot 4.
    EXPECT_EQ(SortToolSetPatternName(3, u"", u"Sort1", kA, nullptr, kB), kInspAccessRefused);
    EXPECT_EQ(SortToolSetPatternName(4, u"Lid", u"Sort1", kA, nullptr, kB), kInspAccessRefused);

    VC::MaskedGenericShape roi;
    EXPECT_EQ(SortToolGetPatternRoi(3, roi, u"Sort1", nullptr), kInspAccessOk);
    EXPECT_TRUE(roi.primary.isEqual(rectangleShape(10, 10, 50, 40)));
    // Empties the region behind the access functions' back. The getter then reports an invalid
    // value but still hands out a default rectangle, (40, 40) to (280, 200).
    sort->patterns[3]->region.primary = VC::GenericShape();
    EXPECT_EQ(SortToolGetPatternRoi(3, roi, u"Sort1", nullptr), kInspAccessInvalidValue);
    EXPECT_TRUE(roi.primary.isEqual(rectangleShape(40, 40, 280, 200)));

    EXPECT_EQ(SortToolDeletePattern(3, u"Sort1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(SortToolDeletePattern(3, u"Sort1", kA, nullptr, kB), kInspAccessRefused);
    const Trace trace = hooks.take();
    // Only the two delete calls are compared, three entries each. The first logs slot 3 and the
    // second finds the slot already empty and reports error 96.
    EXPECT_EQ(Trace(trace.end() - 6, trace.end()),
              (Trace{"lock", "int 1751=3 locked", "unlock", "lock", "error 96", "unlock"}));
}

TEST_F(PatternAccessTest, AFailedLockIsTheResultOfThePatternNameFunctions) {
    putPattern(3, u"Cap", true);
    // The functions must pass on the lock's own answer. The name buffer is emptied even then,
    // while the stored name stays unchanged.
    hooks.lockAnswer = 41;
    char16_t name[Insp::kToolNameUnits] = u"junk";
    EXPECT_EQ(SortToolGetPatternName(3, name, u"Sort1", nullptr), 41);
    EXPECT_EQ(narrow(name), "");
    EXPECT_EQ(SortToolSetPatternName(3, u"Lid", u"Sort1", kA, nullptr, kB), 41);
    EXPECT_EQ(narrow(sort->getPattern(3)->name), "Cap");
}

TEST_F(PatternAccessTest, SortCondition) {
    // Both start at -1 to show that the refused call below still writes the defaults.
    int32_t mode = -1, number = -1;
    EXPECT_EQ(SortToolGetPatternCondition(mode, number, u"Sort1", nullptr), kInspAccessRefused)
        << "a new tool names no pattern";
    EXPECT_EQ(mode, Insp::kSortOr);
    EXPECT_EQ(number, 1);

    EXPECT_EQ(SortToolSetPatternCondition(3, 7, u"Sort1", kA, nullptr, kB), kInspAccessOk);
    // The call succeeds and is logged like the one before, although its number is ignored, so the
    // result does not tell whether the number was taken.
    EXPECT_EQ(SortToolSetPatternCondition(3, 11, u"Sort1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(condition()->myParamMode, Insp::kSortSpecific);
    EXPECT_EQ(condition()->myParamSpecificPatternID, 7) << "11 is no pattern: the old one stays";
    EXPECT_EQ(SortToolSetPatternCondition(2, 4, u"Sort1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(condition()->myParamSpecificPatternID, 7) << "only mode 3 takes the number";
    // Mode 4 is rejected before the lock with error 98, and the mode set by the call before it
    // stays.
    EXPECT_EQ(SortToolSetPatternCondition(4, 1, u"Sort1", kA, nullptr, kB),
              kInspAccessInvalidValue);
    EXPECT_EQ(condition()->myParamMode, Insp::kSortXor);
    EXPECT_EQ(SortToolGetPatternCondition(mode, number, u"Sort1", nullptr), kInspAccessOk);
    EXPECT_EQ(mode, Insp::kSortXor);
    // The number is kept and returned even while the mode does not use it.
    EXPECT_EQ(number, 7);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "error 97", "unlock", "lock", "text 1755 'Sort1' locked", "unlock",
                     "lock", "text 1755 'Sort1' locked", "unlock", "lock",
                     "text 1754 'Sort1' locked", "unlock", "error 98", "lock", "unlock"}));
}

} // namespace
