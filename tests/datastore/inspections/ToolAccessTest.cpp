/*
 * Checks what the Add functions do to an inspection: which name a new tool gets, where it lands in
 * the tool list, which defaults it takes at each resolution, and what remains after an addition
 * that fails. Each test starts from an inspection without tools, adds some and finds them again by
 * name. The limits on a tool's result are kept in a condition of the test tool, so those checks go
 * through testToolOf and rangeOf. The last test fills the inspection's heap to make additions fail
 * at different steps.
 */
#include "ToolFixture.h"

#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/TestTool.h"
#include "vision/base/BlockHeap.h"

#include <algorithm>

namespace {

Insp::TestTool* testToolOf(const Inspection& inspection) {
    return inspection.getTestTool(kTheTestToolName);
}

// Answers null both when the tool has no condition and when its condition is of another type; the
// type check has to come before the cast, since static_cast checks nothing at run time.
const Insp::IntegerRangeCondition* rangeOf(const Inspection& inspection, const Insp::Tool* tool) {
    const Insp::TestCondition* condition = testToolOf(inspection)->getCondition(tool);
    return condition != nullptr && condition->getConditionType() == Insp::kIntegerRangeCondition
               ? static_cast<const Insp::IntegerRangeCondition*>(condition)
               : nullptr;
}

TEST_F(ToolAccessTest, NewToolsTakeTheFirstFreeNumberBeforeTheTestTool) {
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    // A condition points at its source tool, so the conditions go before the tool does.
    inspection->removeTestConditionsForTool(tool(u"Area2"));
    ASSERT_EQ(inspection->deleteTool(tool(u"Area2")), kInspOk);
    ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
    // Numbers 1 and 3 are in use, so this tool becomes Area2, yet it goes to the end of the list
    // before the test tool, not back into the gap. Blemish1 shows that the two kinds count apart.
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    EXPECT_EQ(toolNames(*inspection),
              (std::vector<std::string>{"Area1", "Area3", "Blemish1", "Area2", "The Test Tool"}));
    EXPECT_EQ(inspection->PassFailTool, testToolOf(*inspection));
    EXPECT_EQ(testToolOf(*inspection)->firstCondition->myParamSourceTool, tool(u"Area2"))
        << "the newest condition leads the list";
    EXPECT_TRUE(hooks.take().empty()) << "adding logs nothing and takes no lock";
}

TEST_F(ToolAccessTest, FirstGenerationNamesTheToolByItsWordWhileItIsFree) {
    emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
    inspection = storeInspection(u"Gen1", 1);
    ASSERT_NE(inspection, nullptr);
    ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
    // The second Match takes number 1, as the first has none. Sort gets its number at once
    // although no tool is named Sort, so the bare word is not used for it.
    ASSERT_EQ(AddSortTool(inspection), kInspAccessOk);
    EXPECT_EQ(toolNames(*inspection),
              (std::vector<std::string>{"Match", "Match1", "Sort1", "The Test Tool"}));
}

TEST_F(ToolAccessTest, AreaToolStartsWithTheDefaultsAndACountOfOne) {
    // Added first, because the new Area tool is expected to take it as its anchor.
    ASSERT_EQ(AddLocate1Tool(inspection), kInspAccessOk);
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    const auto* area = tool<Insp::AreaTool>(u"Area1");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->myParamROI.primary.isEqual(rectangleShape(40, 40, 280, 200)));
    EXPECT_FALSE(area->myParamROI.hasMasks());
    EXPECT_EQ(area->myParamMinBlobArea, 20u);
    EXPECT_EQ(area->myParamMaxBlobArea, 33000u);
    EXPECT_EQ(area->myParamMinIntensity, 0);
    EXPECT_EQ(area->myParamMaxIntensity, 127);
    EXPECT_EQ(area->myParamLevel, 1);
    EXPECT_EQ(area->myParamAnchorTool, tool(kTheLocate1ToolName));
    const auto* count = rangeOf(*inspection, area);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->myParamMinValue, 1);
    EXPECT_EQ(count->myParamMaxValue, 1);
}

TEST_F(ToolAccessTest, FullResolutionDoublesTheRegionsOfAFullFrameWindow) {
    // Has to come before the additions: the defaults depend on the resolution at the moment a tool
    // is added.
    atFullResolution();
    ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddSortTool(inspection), kInspAccessOk);

    // (40,40)-(280,200) moved 28 right under the full-frame window, then
    // taken to level 0.
    const VC::GenericShape doubled = rectangleShape(136, 80, 616, 400);
    const auto* area = tool<Insp::AreaTool>(u"Area1");
    // In numbers: x 40 + 28 = 68 and 280 + 28 = 308, doubled 136 and 616; y 40 and 200 only
    // double, to 80 and 400.
    EXPECT_TRUE(area->myParamROI.primary.isEqual(doubled));
    EXPECT_EQ(area->myParamLevel, 0);
    // Both sides double, so areas grow fourfold: 20 becomes 80 and 33000 becomes 132000.
    EXPECT_EQ(area->myParamMinBlobArea, 80u);
    EXPECT_EQ(area->myParamMaxBlobArea, 132000u);

    const auto* blemish = tool<Insp::BlemishTool>(u"Blemish1");
    EXPECT_TRUE(blemish->myParamROI.primary.isEqual(doubled));
    EXPECT_EQ(rangeOf(*inspection, blemish)->myParamMaxValue, 132000);
    int32_t low = -1, high = -1;
    // The limit is the frame's pixel count: 752 x 480 = 360960 at full resolution, but 376 x 240 =
    // 90240 at half, where 132000 would be out of range.
    EXPECT_EQ(BlemishToolGetCountRange(low, high, u"Blemish1", nullptr), kInspAccessOk);
    EXPECT_EQ(high, 132000) << "a new tool's count range is valid at full resolution";

    const auto* match = tool<Insp::MatchTool>(u"Match1");
    EXPECT_TRUE(match->myParamPatternROI.primary.isEqual(doubled));
    EXPECT_EQ(match->myParamTimeout, 3000.0f);
    EXPECT_EQ(match->myParamLevel, 0);
    EXPECT_EQ(match->myParamMatchQualityThreshold, 60);
    EXPECT_EQ(match->myParamRotationRangeDegrees, 45.0f);
    EXPECT_EQ(match->myParamAnchorTool, nullptr);

    // The Sort pattern region does not follow the window.
    const auto* sort = tool<Insp::SortTool>(u"Sort1");
    EXPECT_EQ(sort->myParamLevel, 0);
    EXPECT_EQ(sort->myParamTimeout, 3000.0f);
    const Insp::SortPattern* first = sort->getPattern(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(narrow(first->name), "Pattern_1");
    // Doubled without the shift by 28: x 40 and 280 become 80 and 560.
    EXPECT_TRUE(first->region.primary.isEqual(rectangleShape(80, 80, 560, 400)));
}

TEST_F(ToolAccessTest, HalfResolutionToolsKeepLevelOneAndTheShortTimeout) {
    ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
    ASSERT_EQ(AddSortTool(inspection), kInspAccessOk);
    const auto* blemish = tool<Insp::BlemishTool>(u"Blemish1");
    EXPECT_EQ(blemish->myParamEdgeSensitivity, 60);
    EXPECT_EQ(blemish->myParamMinEdgeLength, 20u);
    EXPECT_EQ(blemish->myParamMaxEdgeLength, 33000u);
    EXPECT_EQ(blemish->myParamLevel, 1);
    EXPECT_EQ(rangeOf(*inspection, blemish)->myParamMinValue, 0);
    EXPECT_EQ(rangeOf(*inspection, blemish)->myParamMaxValue, 33000);

    const auto* sort = tool<Insp::SortTool>(u"Sort1");
    EXPECT_EQ(sort->myParamTimeout, 2000.0f);
    EXPECT_TRUE(sort->getPattern(1)->region.primary.isEqual(rectangleShape(40, 40, 280, 200)));
    const Insp::TestCondition* condition = testToolOf(*inspection)->getCondition(sort);
    ASSERT_NE(condition, nullptr);
    // Sort's condition is not an integer range, so the type is asserted before the cast below.
    ASSERT_EQ(condition->getConditionType(), Insp::kSortToolCondition);
    EXPECT_EQ(static_cast<const Insp::SortToolCondition*>(condition)->myParamMode, Insp::kSortOr);
}

TEST_F(ToolAccessTest, RefusedAdditionsLeaveTheInspectionAsItWas) {
    EXPECT_EQ(AddAreaTool(nullptr), kInspAccessBadArgument);
    EXPECT_EQ(AddLocate1Tool(nullptr), kInspAccessBadArgument);

    // With the heap filled to a little less room each time, the addition
    // fails at every step: creating the tool, its pattern, its condition.
    ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
    const std::vector<std::string> before = toolNames(*inspection);
    BlockHeap& heap = *inspection->heap;
    std::vector<int32_t> results;
    // The rounds leave 0, 16, 32 and so on up to 4080 bytes of the largest free block; a round
    // whose filler cannot be had is skipped.
    for (uint32_t room = 0; room < 4096; room += 16) {
        void* filler = heap.malloc(heap.largestFreeBytes() - room);
        if (filler == nullptr)
            continue;
        hooks.take();
        const int32_t result = AddSortTool(inspection);
        results.push_back(result);
        if (result == kInspAccessOk) {
            // A successful addition is undone, condition first, so that each round starts with the
            // same tools.
            inspection->removeTestConditionsForTool(tool(u"Sort1"));
            inspection->deleteTool(tool(u"Sort1"));
        } else {
            EXPECT_EQ(hooks.take(), (Trace{"error 5"})) << room;
        }
        heap.free(filler);
        EXPECT_EQ(toolNames(*inspection), before) << room;
        // Catches a condition left behind for a tool that the failed addition took out again.
        for (const Insp::TestCondition* c = testToolOf(*inspection)->firstCondition; c != nullptr;
             c = c->next)
            EXPECT_TRUE(inspection->containsTool(c->myParamSourceTool)) << room;
    }
    EXPECT_NE(std::find(results.begin(), results.end(), kInspAccessBadArgument), results.end())
        << "the tool itself refused";
    EXPECT_NE(std::find(results.begin(), results.end(), kInspAccessRefused), results.end())
        << "a step after the tool's creation failed";
    EXPECT_EQ(results.back(), kInspAccessOk) << "enough room in the end";
}

} // namespace
