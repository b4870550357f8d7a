/*
 * Checks tool behaviour that needs no image: status and type texts, type groups, the checks around
 * a run, name comparison, statistics and load messages. Printed text is tested by capturing
 * standard output around the call and comparing it whole, line breaks included. ProbeTool serves
 * as the tool under test, with an `invalid` switch that makes its parameters fail on demand. The
 * run test goes through prepareRun and finishRun in order, on a scratch heap that must be empty at
 * both calls.
 */
#include "inspection/Tool.h"

#include "ProbeTool.h"
#include "inspection/ToolStatistics.h"
#include "inspection/XmlLoadLog.h"

#include <gtest/gtest.h>

#include <string>

using probe::ProbeTool;

namespace {

// Google Test allows one capture of standard output at a time, so each capture is closed before
// the text is returned.
std::string printedStatus(int32_t code) {
    testing::internal::CaptureStdout();
    Insp::printToolStatus(code);
    return testing::internal::GetCapturedStdout();
}

std::string printedType(int32_t type) {
    testing::internal::CaptureStdout();
    Insp::printToolType(type);
    return testing::internal::GetCapturedStdout();
}

TEST(ToolTest, StatusTextsWithTheirSeverityPrefix) {
    struct Case {
        int32_t code;
        const char* text;
    };
    // The prefix depends on the range of the code, even when the code has no text of its own: 9999
    // to 19998 is expected, 19999 and up unexpected, and 9998 or a negative code gets none. The
    // table takes both sides of each limit.
    const Case cases[] = {
        {0, "Tool OK.\n"},
        {10000, "ERROR (Expected): Tool has not yet run or was skipped due to an earlier error.\n"},
        {10003, "ERROR (Expected): ROI was more than 80% out of bounds.\n"},
        {10005, "ERROR (Expected): Tool received one or more invalid parameters.\n"},
        {10400, "ERROR (Expected): Feature Find tool was given an invalid pattern.\n"},
        {9999, "ERROR (Expected): Unknown Tool Status Code: 9999\n"},
        {19998, "ERROR (Expected): Unknown Tool Status Code: 19998\n"},
        {19999, "ERROR (Unexpected ): Unknown Tool Status Code: 19999\n"},
        {20001, "ERROR (Unexpected ): Heap corrupted.\n"},
        {20005, "ERROR (Unexpected ): Unknown Tool Status Code: 20005\n"},
        {20302, "ERROR (Unexpected ): Blob Tool doesn't currently support adaptive "
                "thresholding.\n"},
        {20401, "ERROR (Unexpected ): Feature Find encountered an error during extra edge "
                "search.\n"},
        {9998, "Unknown Tool Status Code: 9998\n"},
        {-5, "Unknown Tool Status Code: -5\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printedStatus(c.code), c.text) << c.code;
}

TEST(ToolTest, TypeNamesAndKinds) {
    const char* names[] = {"Area Tool",    "Locate Tool", "Match Tool",   "Auto Exposure Tool",
                           "Blemish Tool", "Test Tool",   "Barcode Tool", "Sort Tool"};
    for (int32_t type = 1; type <= 8; ++type)
        EXPECT_EQ(printedType(type), names[type - 1]);
    EXPECT_EQ(printedType(0), "<Unknown Tool Type, 0>");
    EXPECT_EQ(printedType(9), "<Unknown Tool Type, 9>");
    // Indexed by the type itself, unlike `names`, with the invalid types 0 and 9 at the ends.
    const bool sensor[] = {false, true, false, true, false, true, false, true, true, false};
    for (int32_t type = 0; type <= 9; ++type) {
        EXPECT_EQ(Insp::isSensorTool(type), sensor[type]) << type;
        EXPECT_EQ(Insp::isAreaOrBlemishTool(type), type == 1 || type == 5) << type;
    }
}

TEST(ToolTest, PrepareAndFinishRunCheckTheScratchHeap) {
    OwnedHeap toolHeap(1 << 16);
    OwnedHeap scratch(1 << 16);
    ProbeTool tool(u"Area1", &toolHeap.heap, Insp::kAreaTool);
    // The flags start at 1 so that the sum of 0 below proves prepareRun clears them even when it
    // refuses to run.
    tool.resultOverflow = tool.resultTruncated = tool.resultAllocationFailed = 1;

    EXPECT_EQ(tool.prepareRun(nullptr), Insp::kToolHeapCorrupted);
    EXPECT_EQ(tool.myResultStatus, Insp::kToolHeapCorrupted);
    EXPECT_EQ(tool.resultOverflow + tool.resultTruncated + tool.resultAllocationFailed, 0);

    // One outstanding block of 32 is enough for the scratch heap to be refused. It is freed at
    // once so that the next check starts with an empty heap.
    void* left = scratch.heap.malloc(32);
    EXPECT_EQ(tool.prepareRun(&scratch.heap), Insp::kToolHeapCorrupted);
    scratch.heap.free(left);

    tool.invalid = true;
    EXPECT_EQ(tool.prepareRun(&scratch.heap), Insp::kToolInvalidParameters);
    tool.invalid = false;
    ASSERT_EQ(tool.prepareRun(&scratch.heap), 0);

    tool.myResultExecutionTimeMS = 12345.0f;
    left = scratch.heap.malloc(32);
    EXPECT_EQ(tool.finishRun(&scratch.heap), Insp::kToolHeapCorrupted);
    scratch.heap.free(left);
    ASSERT_EQ(tool.prepareRun(&scratch.heap), 0);
    // Set after prepareRun, so a smaller time afterwards can only have been written by finishRun.
    tool.myResultExecutionTimeMS = 12345.0f;
    EXPECT_EQ(tool.finishRun(&scratch.heap), 0);
    EXPECT_GE(tool.myResultExecutionTimeMS, 0.0f);
    EXPECT_LT(tool.myResultExecutionTimeMS, 12345.0f) << "the stopwatch's time replaces it";
}

TEST(ToolTest, NamesCompareOnTheirFirst31Units) {
    OwnedHeap toolHeap(1 << 16);
    // 34 units are given and the name keeps the first 31. A name of 31 times 'a' plus 'z'
    // therefore matches, because the difference lies past the cut, while 30 times 'a' is too short
    // to match.
    const std::u16string longName = std::u16string(31, u'a') + u"bcd";
    ProbeTool tool(longName.c_str(), &toolHeap.heap, Insp::kAreaTool);
    EXPECT_EQ(std::u16string(tool.name), std::u16string(31, u'a'));
    EXPECT_TRUE(tool.hasName((std::u16string(31, u'a') + u"z").c_str()));
    EXPECT_FALSE(tool.hasName(std::u16string(30, u'a').c_str()));
    EXPECT_FALSE(tool.hasName(nullptr));
}

TEST(ToolTest, TrackersKeepTheRangeSinceTheirReset) {
    // -1 stands for no value yet. The first update has to replace both ends, or the minimum would
    // stay at -1 below every real time.
    Insp::MinMaxTracker t;
    EXPECT_FLOAT_EQ(t.minimum, -1.0f);
    EXPECT_FLOAT_EQ(t.maximum, -1.0f);
    for (float x : {5.0f, 3.0f, 9.0f, 4.0f})
        t.update(x);
    EXPECT_FLOAT_EQ(t.minimum, 3.0f);
    EXPECT_FLOAT_EQ(t.maximum, 9.0f);
    t.reset();
    t.update(7.0f);
    EXPECT_FLOAT_EQ(t.minimum, 7.0f) << "the first value after a reset sets both";
    EXPECT_FLOAT_EQ(t.maximum, 7.0f);

    Insp::ToolStatistics s;
    // Failed runs count towards the time range too: the minimum of 1.0 comes from the failed one.
    s.update(true, 2.0f);
    s.update(false, 1.0f);
    s.update(true, 3.0f);
    EXPECT_EQ(s.passedCount, 2u);
    EXPECT_EQ(s.failedCount, 1u);
    EXPECT_FLOAT_EQ(s.executionTime.minimum, 1.0f);
    EXPECT_FLOAT_EQ(s.executionTime.maximum, 3.0f);
}

TEST(ToolTest, XmlLoadMessagesCarryTheirPrefixAndLineBreak) {
    testing::internal::CaptureStdout();
    Insp::xmlLoadFailure("%s is missing.", "NumTools");
    Insp::xmlLoadWarning("Expected %d tools but only loaded %d.", 3, 2);
    Insp::xmlLoadToolFailure(Insp::kTestTool, "Invalid value (%d) found for %s.", 3,
                             "TestToolOperation");
    Insp::xmlLoadToolWarning(Insp::kMatchTool, "%s is missing.", "ToolTimeout");
    // Type 12 is not a known tool, so the prefix falls back to the text for unknown types, and the
    // message is still printed.
    Insp::xmlLoadToolWarning(12, "plain");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "XML LOAD FAILURE: NumTools is missing.\n"
              "XML LOAD WARNING: Expected 3 tools but only loaded 2.\n"
              "XML LOAD FAILURE (Test Tool): Invalid value (3) found for TestToolOperation.\n"
              "XML LOAD WARNING (Match Tool): ToolTimeout is missing.\n"
              "XML LOAD WARNING (<Unknown Tool Type, 12>): plain\n");
}

} // namespace
