/*
 * Calls the getters and setters of the tools' parameters on an inspection holding one Locate,
 * Area, Blemish, Match and Sort tool. A setter checks the value, stores it and logs it under the
 * lock; a getter that finds an unusable stored value hands back the default and leaves the stored
 * one alone. The checks compare the answer, what is stored afterwards, and the sequence of hook
 * calls. Count ranges are kept in the test tool's conditions, so they are reached through countOf
 * and are gone once a condition is removed.
 */
#include "ToolFixture.h"

#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/TestTool.h"

#include <functional>

namespace {

// Adds the five tools through the access functions themselves and keeps pointers to four of them;
// the pointers hold as long as no test deletes a tool.
class ToolParametersTest : public ToolAccessTest {
protected:
    void SetUp() override {
        ToolAccessTest::SetUp();
        ASSERT_EQ(AddLocate1Tool(inspection), kInspAccessOk);
        ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddSortTool(inspection), kInspAccessOk);
        area = tool<Insp::AreaTool>(u"Area1");
        blemish = tool<Insp::BlemishTool>(u"Blemish1");
        match = tool<Insp::MatchTool>(u"Match1");
        sort = tool<Insp::SortTool>(u"Sort1");
        hooks.take();
    }

    // The cast is unchecked, which fits Area, Blemish and Match with their integer ranges; the
    // Sort tool has a condition of another type and must not be passed here.
    Insp::IntegerRangeCondition* countOf(const Insp::Tool* source) const {
        return static_cast<Insp::IntegerRangeCondition*>(
            inspection->getTestTool(kTheTestToolName)->getCondition(source));
    }

    Insp::AreaTool* area = nullptr;
    Insp::BlemishTool* blemish = nullptr;
    Insp::MatchTool* match = nullptr;
    Insp::SortTool* sort = nullptr;
};

// One setter call: its answer, the hooks in order, and what is stored.
struct SetterCase {
    const char* what;
    std::function<void()> prepare;
    std::function<int32_t()> call;
    // In the table 0 means stored, 1 a tool of another kind, 2 an inspection that was not found
    // and 3 a value out of range.
    int32_t result;
    Trace trace;
    // Called after the setter, so it reads the value as it is then and not as it was when the
    // table was built.
    std::function<double()> stored;
    // For a refused call this is the value from before; a double holds the integers and floats
    // compared here exactly.
    double storedAfter;
};

// Used where a case needs no preparation, since calling an empty std::function throws.
void none() {}

TEST_F(ToolParametersTest, SettersCheckTheirRangesAndLogTheMinimumFirst) {
    auto maxArea = [this] { return area->myParamMaxBlobArea; };
    auto maxIntensity = [this] { return area->myParamMaxIntensity; };
    auto maxEdge = [this] { return blemish->myParamMaxEdgeLength; };
    auto sensitivity = [this] { return blemish->myParamEdgeSensitivity; };
    auto percent = [this] { return match->myParamMatchQualityThreshold; };
    // Also read in the cases that name the Match tool or a missing inspection: the Sort tool has
    // to keep the 180 of the case before.
    auto rotation = [this] { return sort->myParamRotationRangeDegrees; };
    auto timeout = [this] { return match->myParamTimeout; };
    auto areaCount = [this] { return countOf(area)->myParamMaxValue; };
    auto blemishCount = [this] { return countOf(blemish)->myParamMaxValue; };
    auto matchCount = [this] { return countOf(match)->myParamMaxValue; };
    // Is not undone after its case: the later cases run at full resolution too, which is why a
    // blemish count of 132000 is accepted.
    auto full = [this] { atFullResolution(); };
    // The order matters, as the cases share the tools and a refused call is expected to leave what
    // an earlier one stored. Range checks come in two stages: 360961 exceeds 752 x 480 = 360960,
    // too much for either resolution, and is refused without a lock; 100000 fits the full frame
    // but not 376 x 240 = 90240, so at half resolution it is refused under the lock, where the
    // inspection's own resolution counts.
    const SetterCase cases[] = {
        {"intensity 10..200", none,
         [] { return AreaToolSetIntensityRange(10, 200, u"Area1", kA, nullptr, kB); }, 0,
         {"lock", "int 1301=10 locked", "int 1302=200 locked", "unlock"}, maxIntensity, 200},
        {"intensity reversed", none,
         [] { return AreaToolSetIntensityRange(20, 10, u"Area1", kA, nullptr, kB); }, 3,
         {"error 9"}, maxIntensity, 200},
        {"intensity 256", none,
         [] { return AreaToolSetIntensityRange(0, 256, u"Area1", kA, nullptr, kB); }, 3,
         {"error 9"}, maxIntensity, 200},
        {"area 100000 at half resolution is checked under the lock", none,
         [] { return AreaToolSetAreaRange(0, 100000, u"Area1", kA, nullptr, kB); }, 3,
         {"lock", "error 13", "unlock"}, maxArea, 33000},
        {"area the half frame", none,
         [] { return AreaToolSetAreaRange(0, 90240, u"Area1", kA, nullptr, kB); }, 0,
         {"lock", "int 1303=0 locked", "int 1304=90240 locked", "unlock"}, maxArea, 90240},
        {"area 100000 at full resolution", full,
         [] { return AreaToolSetAreaRange(0, 100000, u"Area1", kA, nullptr, kB); }, 0,
         {"lock", "int 1303=0 locked", "int 1304=100000 locked", "unlock"}, maxArea, 100000},
        {"area beyond the full frame", none,
         [] { return AreaToolSetAreaRange(0, 360961, u"Area1", kA, nullptr, kB); }, 3,
         {"error 13"}, maxArea, 100000},
        {"area count 1001", none,
         [] { return AreaToolSetCountRange(0, 1001, u"Area1", kA, nullptr, kB); }, 3,
         {"error 39"}, areaCount, 1},
        {"area count 2..5", none,
         [] { return AreaToolSetCountRange(2, 5, u"Area1", kA, nullptr, kB); }, 0,
         {"lock", "int 1400=2 locked", "int 1401=5 locked", "unlock"}, areaCount, 5},
        {"edge length 0..0: the maximum must be above 0", none,
         [] { return BlemishToolSetEdgeLengthRange(0, 0, u"Blemish1", kA, nullptr, kB); }, 3,
         {"error 53"}, maxEdge, 33000},
        {"edge length 0..1", none,
         [] { return BlemishToolSetEdgeLengthRange(0, 1, u"Blemish1", kA, nullptr, kB); }, 0,
         {"lock", "int 1721=0 locked", "int 1722=1 locked", "unlock"}, maxEdge, 1},
        {"sensitivity 101", none,
         [] { return BlemishToolSetSensitivity(101, u"Blemish1", kA, nullptr, kB); }, 3,
         {"error 51"}, sensitivity, 60},
        {"sensitivity 0", none,
         [] { return BlemishToolSetSensitivity(0, u"Blemish1", kA, nullptr, kB); }, 0,
         {"lock", "int 1723=0 locked", "unlock"}, sensitivity, 0},
        {"blemish count 132000 at full resolution", none,
         [] { return BlemishToolSetCountRange(0, 132000, u"Blemish1", kA, nullptr, kB); }, 0,
         {"lock", "int 1726=0 locked", "int 1727=132000 locked", "unlock"}, blemishCount,
         132000},
        {"percent match 0", none,
         [] { return MatchToolSetPercentMatch(0, u"Match1", kA, nullptr, kB); }, 3, {"error 61"},
         percent, 60},
        {"percent match 100", none,
         [] { return MatchToolSetPercentMatch(100, u"Match1", kA, nullptr, kB); }, 0,
         {"lock", "int 1501=100 locked", "unlock"}, percent, 100},
        {"match count 501", none,
         [] { return MatchToolSetCountRange(0, 501, u"Match1", kA, nullptr, kB); }, 3,
         {"error 65"}, matchCount, 1},
        {"time-out 9.9", none,
         [] { return MatchToolSetTimeout(9.9f, u"Match1", kA, nullptr, kB); }, 3, {"error 67"},
         timeout, 2000},
        {"time-out 120000", none,
         [] { return MatchToolSetTimeout(120000.0f, u"Match1", kA, nullptr, kB); }, 0,
         {"lock", "int 1506=120000 locked", "unlock"}, timeout, 120000},
        {"sort rotation 181", none,
         [] { return SortToolSetRotationRange(181, u"Sort1", kA, nullptr, kB); }, 3, {"error 87"},
         rotation, 45},
        {"sort rotation 180", none,
         [] { return SortToolSetRotationRange(180, u"Sort1", kA, nullptr, kB); }, 0,
         {"lock", "int 1747=180 locked", "unlock"}, rotation, 180},
        {"a Sort setter does not take a Match tool", none,
         [] { return SortToolSetRotationRange(10, u"Match1", kA, nullptr, kB); }, 1,
         {"lock", "unlock"}, rotation, 180},
        {"missing inspection", none,
         [] { return SortToolSetRotationRange(10, u"Sort1", kA, u"Nobody", kB); }, 2,
         {"lock", "error 87", "unlock"}, rotation, 180},
    };
    for (const SetterCase& c : cases) {
        c.prepare();
        hooks.take();
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(c.stored(), c.storedAfter) << c.what;
        for (const RecordingSettingsHooks::Context& context : hooks.contexts) {
            EXPECT_EQ(context.ctxA, kA) << c.what;
            EXPECT_EQ(context.ctxB, kB) << c.what;
            // With a null inspection name the call is expected to reach the running inspection in
            // this slot.
            EXPECT_EQ(context.inspection, kSlot) << c.what;
        }
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
    }
}

TEST_F(ToolParametersTest, GettersHandBackDefaultsAndKeepWhatIsStored) {
    // Written directly, because the setter would refuse it: 9.9 is already too short.
    match->myParamTimeout = 5.0f;
    float ms = 0;
    EXPECT_EQ(MatchToolGetTimeout(ms, u"Match1", nullptr), kInspAccessInvalidValue);
    EXPECT_EQ(ms, 2000.0f);
    EXPECT_EQ(match->myParamTimeout, 5.0f);

    // Each value is possible alone but the pair is reversed; the getter then replaces both, not
    // just one.
    area->myParamMinBlobArea = 50;
    area->myParamMaxBlobArea = 40;
    int32_t low = -1, high = -1;
    EXPECT_EQ(AreaToolGetAreaRange(low, high, u"Area1", nullptr), kInspAccessInvalidValue);
    EXPECT_EQ(low, 20);
    EXPECT_EQ(high, 33000);
    atFullResolution();
    EXPECT_EQ(AreaToolGetAreaRange(low, high, u"Area1", nullptr), kInspAccessInvalidValue);
    EXPECT_EQ(low, 80);
    EXPECT_EQ(high, 132000) << "the default of the inspection's resolution";
    EXPECT_EQ(area->myParamMinBlobArea, 50u);

    sort->myParamRotationRangeDegrees = 30.0f;
    int32_t degrees = 0;
    EXPECT_EQ(SortToolGetRotationRange(degrees, u"Sort1", nullptr), kInspAccessOk);
    EXPECT_EQ(degrees, 30);
    // Getters lock as well, and an unusable stored value is logged as an error before the unlock.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 66", "unlock", "lock", "error 12", "unlock",
                                   "lock", "error 12", "unlock", "lock", "unlock"}));

    int32_t percent = 0;
    EXPECT_EQ(SortToolGetPercentMatch(percent, u"Sort1", u"Nobody"), kInspAccessBadArgument);
    EXPECT_EQ(percent, 60) << "the default also when the lookup fails";
}

TEST_F(ToolParametersTest, CountRangesAreTheTestToolsConditions) {
    Insp::IntegerRangeCondition* count = countOf(blemish);
    count->setMinValue(500);
    count->setMaxValue(400);
    int32_t low = -1, high = -1;
    // Unlike the area range above, a reversed count range is answered with the default and no
    // error: the trace has just lock and unlock for this call.
    EXPECT_EQ(BlemishToolGetCountRange(low, high, u"Blemish1", nullptr), kInspAccessOk);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 33000);
    EXPECT_EQ(count->myParamMinValue, 500) << "a getter leaves the stored range";

    // Half resolution: the count reaches the half frame only.
    EXPECT_EQ(BlemishToolSetCountRange(0, 90241, u"Blemish1", kA, nullptr, kB),
              kInspAccessInvalidValue);
    // 376 x 240 = 90240 is the last accepted value; one more was refused.
    EXPECT_EQ(BlemishToolSetCountRange(0, 90240, u"Blemish1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(count->myParamMaxValue, 90240);

    // Without its condition the Match tool has no place for a count: getter and setter are both
    // refused, the getter still handing back 1 to 1. The Area tool's condition is not touched.
    inspection->removeTestConditionsForTool(match);
    EXPECT_EQ(MatchToolGetCountRange(low, high, u"Match1", nullptr), kInspAccessRefused);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(MatchToolSetCountRange(0, 3, u"Match1", kA, nullptr, kB), kInspAccessRefused);
    EXPECT_EQ(AreaToolGetCountRange(low, high, u"Area1", nullptr), kInspAccessOk);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "lock", "error 55", "unlock", "lock", "int 1726=0 locked",
                     "int 1727=90240 locked", "unlock", "lock", "error 64", "unlock", "lock",
                     "error 65", "unlock", "lock", "unlock"}));
}

TEST_F(ToolParametersTest, LocateSensitivity) {
    int32_t percent = 0;
    EXPECT_EQ(LocateToolGetSensitivity(percent, kTheLocate1ToolName, nullptr), kInspAccessOk);
    EXPECT_EQ(percent, 60);
    EXPECT_EQ(LocateToolSetSensitivity(101, kTheLocate1ToolName, kA, nullptr, kB),
              kInspAccessInvalidValue);
    EXPECT_EQ(LocateToolSetSensitivity(35, kTheLocate1ToolName, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(tool<Insp::LocateTool>(kTheLocate1ToolName)->myParamEdgeSensitivity, 35);
    // The 101 is refused before the lock, as its limit does not depend on the inspection.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "error 79", "lock", "int 1101=35 locked", "unlock"}));
}

} // namespace
