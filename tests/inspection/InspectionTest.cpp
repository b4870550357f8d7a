/*
 * Checks how an Inspection keeps its list of tools, runs them and turns their results into an
 * outcome, an error and counts. A test builds an inspection on a heap of its own, adds tools by
 * type, usually closes the list with a Test tool holding range conditions, then runs it and reads
 * the fields. Probe tools take the place of the vision tools, so a test sets a count or a status
 * beforehand and reads afterwards how often the tool ran. Edition, device model and tool makers
 * are global state, set up before a test body starts because construction and tool creation depend
 * on them.
 */
#include "inspection/Inspection.h"

#include "ProbeTool.h"
#include "SavedInspection.h"
#include "inspection/DeviceModel.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ProductDefaults.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/images/Album.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using probe::asProbe;
using probe::ProbeTool;

namespace {

// 262144 bytes per inspection, enough for the tools these tests add. Tests about a full heap pass
// a size of their own.
constexpr uint32_t kHeapBytes = 256 * 1024;

// Holds what a run needs besides the inspection, and helpers that report a failed step with
// EXPECT, since ASSERT cannot be used in a function that returns a value.
class InspectionTest : public ::testing::Test {
protected:
    // The edition and the device model outlive a test, so both are put back to a known state here.
    // Without that, a test that changed them and stopped early would alter the resolution later
    // inspections start with.
    void SetUp() override {
        probe::installProbeMakers();
        SetEdition(Edition::Marq);
        GetDeviceModelInfo() = DeviceModelInfo();
        SetProductDefaults();
    }

    // Adds a tool at the tail and hands it back.
    Insp::Tool* add(Inspection& insp, int32_t type, const char16_t* name) {
        Insp::Tool* tool = nullptr;
        EXPECT_EQ(insp.createToolAtTail(type, name, &tool), 0);
        return tool;
    }

    // The usual ending: "The Test Tool" as pass/fail tool.
    Insp::TestTool* addTestTool(Inspection& insp) {
        // The cast is unchecked: it relies on kTestTool producing an Insp::TestTool and not a
        // ProbeTool.
        auto* testTool = static_cast<Insp::TestTool*>(add(insp, Insp::kTestTool, kTheTestToolName));
        EXPECT_EQ(insp.setPassFailTool(testTool), 0);
        return testTool;
    }

    // Appends behind the last condition, so conditions stand in the order of the calls. The
    // resolution test depends on this, as the first condition is treated differently from later
    // ones. The range is returned so that a test can disable it or read its limits back.
    Insp::IntegerRangeCondition* addRange(Insp::TestTool* testTool, Insp::Tool* source,
                                          int32_t minimum, int32_t maximum) {
        Insp::TestCondition* c = nullptr;
        EXPECT_EQ(testTool->createConditionAfter(testTool->lastCondition,
                                                 Insp::kIntegerRangeCondition, &c),
                  0);
        auto* range = static_cast<Insp::IntegerRangeCondition*>(c);
        range->setSourceTool(source);
        range->setMinValue(minimum);
        range->setMaxValue(maximum);
        return range;
    }

    // The offset of -1 means that no time was spent before the run; tests about timing call
    // Inspection::run directly with another offset.
    void run(Inspection& insp, const char16_t* filter = u"") {
        insp.run(album, context, filter, -1.0f);
    }

    // The context holds pointers to both heaps, so they are declared before it: members are built
    // in this order and destroyed in reverse. Each heap has 1 MiB.
    OwnedHeap first{1 << 20};
    OwnedHeap second{1 << 20};
    VC::VisionRunContext context{&first.heap, &second.heap, 0};
    VC::Album album;
};

// A and B have a condition each; C has none, so the Test tool does not see
// it fail, and the error it sets stands all the same.
TEST_F(InspectionTest, RunOutcomesAndErrors) {
    // One fault, or none, injected into an inspection that otherwise passes, with the outcome and
    // error it must lead to.
    struct Case {
        const char* what;
        // Receives the tools in list order: the two with conditions first, then the one without.
        std::function<void(ProbeTool&, ProbeTool&, ProbeTool&)> setUp; // the three sensor tools
        int32_t outcome;
        int32_t error;
    };
    // A count outside its range is an ordinary fail with error 0. A tool that ends with a bad
    // status makes the run an error instead, expected or unexpected depending on that status.
    const Case cases[] = {
        {"all pass", [](ProbeTool&, ProbeTool&, ProbeTool&) {}, kInspPass, 0},
        {"count out of range", [](ProbeTool& a, ProbeTool&, ProbeTool&) { a.count = 11; },
         kInspFail, 0},
        {"invalid parameters", [](ProbeTool& a, ProbeTool&, ProbeTool&) { a.invalid = true; },
         kInspExpectedError, kInspToolFailed},
        {"timed out",
         [](ProbeTool& a, ProbeTool&, ProbeTool&) { a.statusToSet = Insp::kToolTimedOut; },
         kInspExpectedError, kInspToolFailed},
        {"out of memory",
         [](ProbeTool& a, ProbeTool&, ProbeTool&) { a.statusToSet = Insp::kToolOutOfMemory; },
         kInspUnexpectedError, kInspToolFailedUnexpectedly},
        {"first failure decides",
         [](ProbeTool& a, ProbeTool& b, ProbeTool&) {
             // The first tool's time-out is an expected error, the second tool's lack of memory an
             // unexpected one. The result follows the tool that stands earlier in the list, not
             // the graver status.
             a.statusToSet = Insp::kToolTimedOut;
             b.statusToSet = Insp::kToolOutOfMemory;
         },
         kInspExpectedError, kInspToolFailed},
        {"status 19999 is unexpected",
         [](ProbeTool&, ProbeTool& b, ProbeTool&) { b.statusToSet = 19999; }, kInspUnexpectedError,
         kInspToolFailedUnexpectedly},
        {"a tool without a condition timed out",
         [](ProbeTool&, ProbeTool&, ProbeTool& c) { c.statusToSet = Insp::kToolTimedOut; },
         kInspExpectedError, kInspToolFailed},
        {"a tool without a condition ran out of memory",
         [](ProbeTool&, ProbeTool&, ProbeTool& c) { c.statusToSet = Insp::kToolOutOfMemory; },
         kInspUnexpectedError, kInspToolFailedUnexpectedly},
    };
    for (const Case& c : cases) {
        // A new inspection per case starts its counters at zero, so a single run must leave their
        // sum at 1.
        Inspection insp(kHeapBytes);
        ProbeTool* a = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
        ProbeTool* b = asProbe(add(insp, Insp::kMatchTool, u"Match1"));
        ProbeTool* unconditioned = asProbe(add(insp, Insp::kBlemishTool, u"Blemish1"));
        Insp::TestTool* testTool = addTestTool(insp);
        // These values pass: 5 lies in 1 to 10, and 1 in 1 to 1. The case then changes what it
        // needs, for example a count of 11, which is one above the first range.
        a->count = 5;
        b->count = 1;
        addRange(testTool, a, 1, 10);
        addRange(testTool, b, 1, 1);
        // Must come after the passing values, which would otherwise overwrite the case's count,
        // and before the run that reads them.
        c.setUp(*a, *b, *unconditioned);
        run(insp);
        EXPECT_EQ(insp.InspectionOutcome, c.outcome) << c.what;
        EXPECT_EQ(insp.InspectionError, c.error) << c.what;
        EXPECT_EQ(unconditioned->runs, 1) << c.what << ": later tools still run";
        EXPECT_EQ(insp.passCount + insp.failCount, 1u) << c.what;
        // Errors count as fails: there is no third counter, so whatever is not a pass must have
        // gone to failCount.
        EXPECT_EQ(insp.passCount, c.outcome == kInspPass ? 1u : 0u) << c.what;
    }
}

TEST_F(InspectionTest, RunWithoutToolsIsAnErrorCountedAsFail) {
    Inspection insp(kHeapBytes);
    // A new inspection already reads as an error, so a result asked for before the first run
    // cannot be mistaken for a pass.
    EXPECT_EQ(insp.InspectionOutcome, kInspExpectedError);
    EXPECT_EQ(insp.InspectionError, kInspNotRun);
    run(insp);
    EXPECT_EQ(insp.InspectionOutcome, kInspExpectedError);
    EXPECT_EQ(insp.InspectionError, kInspNoTools);
    EXPECT_EQ(insp.failCount, 1u);
    // The last argument is time in milliseconds already spent before the call. With 5 ms passed
    // in, the total cannot be below 5 however short the run is.
    insp.run(album, context, nullptr, 5.0f);
    EXPECT_GE(insp.getTotalInspectionTime(), 5.0) << "the offset counts toward the run's time";
}

// Time left is the time-out less the offset and the time since the run began, and it stops at
// zero.
TEST_F(InspectionTest, TimeLeftIsWhatTheTimeOutLeavesOfTheRunsTime) {
    Inspection insp(kHeapBytes);
    insp.InspectionTimeout = 2000.0f;
    struct Case {
        const char* shows;
        float offsetMs;
        // Upper and lower bound of the time left. The 100 ms between them allow for the time the
        // run itself takes: 2000 - 1500 leaves at most 500, and at least 400 is expected.
        float most;
        float least;
    };
    // The offset of -1 must not add a millisecond, so the bound stays at 2000. With 2500 ms spent
    // the plain difference would be -500, but both bounds are 0.
    for (const Case& c : {Case{"no time before the run", -1.0f, 2000.0f, 1900.0f},
                          Case{"1500 ms before the run", 1500.0f, 500.0f, 400.0f},
                          Case{"the time-out passed", 2500.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.shows);
        insp.run(album, context, nullptr, c.offsetMs);
        const float left = insp.getTimeLeft();
        EXPECT_LE(left, c.most);
        EXPECT_GE(left, c.least);
    }
}

TEST_F(InspectionTest, ToolRefusedByPrepareIsNotRunAndKeepsItsStatus) {
    Inspection insp(kHeapBytes);
    ProbeTool* a = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    // Makes the tool refuse its parameters before it is run. The run count stays 0, and the status
    // must still name the refusal afterwards rather than read as not run.
    a->invalid = true;
    run(insp);
    EXPECT_EQ(a->runs, 0);
    EXPECT_EQ(a->myResultStatus, Insp::kToolInvalidParameters);
}

TEST_F(InspectionTest, ScratchHeapLeftInUseFailsTheToolAndEveryLaterOne) {
    Inspection insp(kHeapBytes);
    ProbeTool* a = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    ProbeTool* b = asProbe(add(insp, Insp::kMatchTool, u"Match1"));
    // The tool does its work but leaves an allocation on the scratch heap. The check after it
    // fails this tool, and the check before the next one finds the same allocation, so that tool
    // is failed without running.
    a->leaveScratch = true;
    run(insp);
    EXPECT_EQ(a->runs, 1);
    EXPECT_EQ(a->myResultStatus, Insp::kToolHeapCorrupted);
    EXPECT_EQ(b->runs, 0) << "the scratch heap is not empty before it";
    EXPECT_EQ(b->myResultStatus, Insp::kToolHeapCorrupted);
    // Heap corruption counts as an unexpected error, unlike a time-out or invalid parameters.
    EXPECT_EQ(insp.InspectionOutcome, kInspUnexpectedError);
    EXPECT_EQ(insp.InspectionError, kInspToolFailedUnexpectedly);
}

TEST_F(InspectionTest, TestToolOutcomeIsNotTakenOverWhenASourceFailed) {
    Inspection insp(kHeapBytes);
    ProbeTool* a = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    Insp::TestTool* testTool = addTestTool(insp);
    // A range without limits cannot reject a count, so the source's bad status is the one thing
    // that can fail this condition.
    addRange(testTool, a, Insp::kNoMinimum, Insp::kNoMaximum);
    a->statusToSet = Insp::kToolTimedOut;
    run(insp);
    // The Test tool reports that its source was not ok, while the inspection's outcome and error
    // come from the timed-out tool itself.
    EXPECT_EQ(testTool->myResultStatus, Insp::kConditionSourceNotOk);
    EXPECT_EQ(testTool->myResultOutcome, Insp::kOutcomeSourceNotOk);
    EXPECT_EQ(insp.InspectionOutcome, kInspExpectedError);
    EXPECT_EQ(insp.InspectionError, kInspToolFailed);
}

TEST_F(InspectionTest, FilterRunsTheNamedToolTheTestToolAndRelocatingLocates) {
    Inspection insp(kHeapBytes);
    ProbeTool* locate = asProbe(add(insp, Insp::kLocateTool, u"Locate1"));
    ProbeTool* area1 = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    ProbeTool* area2 = asProbe(add(insp, Insp::kAreaTool, u"Area2"));
    Insp::TestTool* testTool = addTestTool(insp);
    // Naming Area2 leaves Area1 out, and its status reads as not run. The Locate tool runs
    // although it is not named, because the context has relocation on, and the Test tool still
    // gives its verdict.
    run(insp, u"Area2");
    EXPECT_EQ(locate->runs, 1);
    EXPECT_EQ(area1->runs, 0);
    EXPECT_EQ(area1->myResultStatus, Insp::kToolNotRun);
    EXPECT_EQ(area2->runs, 1);
    EXPECT_EQ(testTool->myResultStatus, Insp::kToolOk);

    // With relocation off the Locate tool has no part in a filtered run. Run counts add up over
    // both runs, so a skipped tool stays at 1 while Area2 goes to 2.
    context.relocationFlag = 0;
    run(insp, u"Area2");
    EXPECT_EQ(locate->runs, 1) << "no relocation: the Locate tool is skipped too";
    EXPECT_EQ(area2->runs, 2);
}

TEST_F(InspectionTest, TeachRunClearsRelocationForItsDurationAndCopiesAnchors) {
    Inspection insp(kHeapBytes);
    ProbeTool* locate = asProbe(add(insp, Insp::kLocateTool, u"Locate1"));
    ProbeTool* area = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    // Ties the area tool to the Locate tool, so the checks below also show that each tool takes
    // its own anchor and not that of the tool it depends on.
    ASSERT_EQ(area->setAnchorTool(locate), 0);
    locate->anchorToSet.location = VC::FloatPoint(3.0f, 4.0f);
    locate->anchorToSet.angle = 0.5f;
    area->anchorToSet.location = VC::FloatPoint(-1.0f, 2.0f);

    // With false the run itself is the same but the anchors are not taken over, so the reference
    // anchor stays at 0, 0. The tool sees relocation off during the run, and the flag is back at 1
    // afterwards.
    insp.runAndTeach(album, context, false, u"");
    EXPECT_EQ(locate->relocationSeen, 0);
    EXPECT_EQ(context.relocationFlag, 1);
    EXPECT_EQ(locate->getReferenceAnchor().location, VC::FloatPoint(0.0f, 0.0f));

    // With true the anchors found in this run become the reference anchors of the tools.
    insp.runAndTeach(album, context, true, u"");
    EXPECT_EQ(locate->getReferenceAnchor().location, VC::FloatPoint(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(locate->getReferenceAnchor().angle, 0.5f);
    EXPECT_EQ(area->getReferenceAnchor().location, VC::FloatPoint(-1.0f, 2.0f));

    // An ordinary run leaves the flag alone, which shows that the teach runs put it back.
    run(insp);
    EXPECT_EQ(locate->relocationSeen, 1);
}

// Walks through the codes the list operations return, including which complaint wins when more
// than one thing is wrong with a request.
TEST_F(InspectionTest, ListOperationCodes) {
    Inspection insp(kHeapBytes);
    Inspection other(kHeapBytes);
    Insp::Tool* foreign = add(other, Insp::kAreaTool, u"Foreign");
    add(insp, Insp::kAreaTool, u"Area1");
    // 31 units is the longest name accepted; 32 is refused.
    const std::u16string name31(31, u'n');
    const std::u16string name32(32, u'n');
    struct Case {
        const char16_t* name;
        Insp::Tool* position;
        int32_t type;
        int32_t expected;
    };
    // Several rows are wrong in two ways to fix the order of the checks. A 32-unit name with type
    // 99 reports the length, and a name in use with type 99 reports the name, so the type is
    // looked at after both.
    const Case cases[] = {
        {nullptr, nullptr, 1, kInspNameLength},
        {u"", nullptr, 1, kInspNameLength},
        {name32.c_str(), nullptr, 99, kInspNameLength},
        {u"New", foreign, 1, kInspToolNotFound},
        {u"Area1", nullptr, 1, kInspNameInUse},
        {u"Area1", nullptr, 99, kInspNameInUse},
        {u"New", nullptr, 0, kInspUnknownToolType},
        {u"New", nullptr, 9, kInspUnknownToolType},
        {name31.c_str(), nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insp.createToolAfter(c.position, c.type, c.name), c.expected) << c.expected;
        // Where the call above succeeded, the name now belongs to a tool in the list, so the same
        // request must report it as in use. Refused requests added nothing and give the same code
        // again.
        EXPECT_EQ(insp.createToolBefore(c.position, c.type, c.name),
                  c.expected == 0 ? kInspNameInUse : c.expected);
    }

    // 128 bytes cannot hold a tool. A failed create must leave the list empty and not half linked.
    Inspection tiny(128);
    EXPECT_EQ(tiny.createToolAtTail(Insp::kAreaTool, u"Area1"), kInspHeapFullOnCreate);
    EXPECT_EQ(tiny.firstTool, nullptr);

    EXPECT_EQ(insp.deleteTool(foreign), kInspToolNotFound);
    EXPECT_EQ(insp.setPassFailTool(static_cast<Insp::TestTool*>(nullptr)), kInspToolNotFound);
    // No Test tool has been added to this inspection, and that is reported ahead of the tool
    // belonging to another one.
    EXPECT_EQ(insp.removeTestConditionsForTool(foreign), kInspNoTestTool);
    EXPECT_EQ(insp.copyToolParametersFrom(u"Nowhere", other), kInspToolNotFound);
    // Statistics are copied between inspections with matching tools. These two hold different
    // numbers of tools, and null gets the same code.
    EXPECT_EQ(insp.copyStatisticsFrom(nullptr), kInspNotComparable);
    EXPECT_EQ(insp.copyStatisticsFrom(&other), kInspNotComparable);
    // Asking for the resolution already in force is refused, even with rescaling requested.
    EXPECT_EQ(insp.setResolution(insp.Resolution, true), kInspNotComparable);

    // The capacity must be at least 31, the longest name: 30 is refused even before such a name is
    // set.
    char16_t buffer[32];
    int32_t capacity = 30;
    EXPECT_EQ(insp.getName(buffer, capacity), kInspNameBuffer);
    EXPECT_EQ(insp.setName(u""), kInspNameBuffer);
    EXPECT_EQ(insp.setName(name32.c_str()), kInspNameBuffer);
    EXPECT_EQ(insp.setName(name31.c_str()), 0);
    capacity = 31;
    EXPECT_EQ(insp.getName(buffer, capacity), 0);
    EXPECT_EQ(capacity, 31);
    // Builds the string from exactly 31 units, so the comparison does not depend on a terminator
    // in the buffer.
    EXPECT_EQ(std::u16string(buffer, 31), name31);

    // This block belongs to no tool, so removing the tools does not free it and clear() must
    // report that something is left.
    insp.heap->malloc(16);
    EXPECT_EQ(insp.clear(), kInspHeapNotEmpty);
}

TEST_F(InspectionTest, CreatePlacesToolsWhereAsked) {
    Inspection insp(kHeapBytes);
    Insp::Tool* b = add(insp, Insp::kAreaTool, u"B");
    Insp::Tool* a = nullptr;
    Insp::Tool* c = nullptr;
    Insp::Tool* d = nullptr;
    ASSERT_EQ(insp.createToolAtHead(Insp::kAreaTool, u"A", &a), 0);
    // A null position puts the new tool at the tail. The list grows from B to AB, then ABD, and
    // with C placed before D to ABCD.
    ASSERT_EQ(insp.createToolBefore(nullptr, Insp::kAreaTool, u"D", &d), 0);
    ASSERT_EQ(insp.createToolBefore(d, Insp::kAreaTool, u"C", &c), 0);
    std::u16string order;
    for (Insp::Tool* t = insp.firstTool; t != nullptr; t = t->next)
        order += t->name;
    EXPECT_EQ(order, u"ABCD");
    EXPECT_EQ(insp.lastTool, d);
    EXPECT_EQ(d->previous, c);
    // The index counts from zero among tools of the type: A is 0, B is 1 and C is 2.
    EXPECT_EQ(insp.findNthToolOfType(2, Insp::kAreaTool), c);
    EXPECT_EQ(b->next, c);
}

// Starts from Locate1, Area1, Match1 and the Test tool. Area1 cannot rise above the Locate tool,
// Match1 cannot sink below the Test tool, the two ends have nowhere to go, and a tool of another
// inspection is refused.
TEST_F(InspectionTest, MovesNeverPassALocateUpNorTheTestToolDown) {
    Inspection insp(kHeapBytes);
    Insp::Tool* locate = add(insp, Insp::kLocateTool, u"Locate1");
    Insp::Tool* area = add(insp, Insp::kAreaTool, u"Area1");
    Insp::Tool* match = add(insp, Insp::kMatchTool, u"Match1");
    Insp::Tool* testTool = addTestTool(insp);
    Inspection other(kHeapBytes);
    Insp::Tool* foreign = add(other, Insp::kAreaTool, u"Foreign");

    EXPECT_FALSE(insp.moveToolUp(area));
    EXPECT_FALSE(insp.moveToolDown(match));
    EXPECT_FALSE(insp.moveToolUp(locate));
    EXPECT_FALSE(insp.moveToolDown(testTool));
    EXPECT_FALSE(insp.moveToolUp(foreign));
    EXPECT_FALSE(insp.moveToolDown(foreign));

    // Match1 and Area1 may change places because neither is a Locate or Test tool. Moving it down
    // again must restore the links in both directions.
    EXPECT_TRUE(insp.moveToolUp(match));
    std::u16string order;
    for (Insp::Tool* t = insp.firstTool; t != nullptr; t = t->next)
        order += std::u16string(t->name) + u",";
    EXPECT_EQ(order, u"Locate1,Match1,Area1,The Test Tool,");
    EXPECT_TRUE(insp.moveToolDown(match));
    EXPECT_EQ(insp.firstTool->next, area);
    EXPECT_EQ(area->next, match);
    EXPECT_EQ(match->previous, area);
    EXPECT_EQ(insp.lastTool, testTool);
}

TEST_F(InspectionTest, DeleteRespectsDependencies) {
    Inspection insp(kHeapBytes);
    Insp::Tool* locate = add(insp, Insp::kLocateTool, u"Locate1");
    Insp::Tool* area = add(insp, Insp::kAreaTool, u"Area1");
    Insp::TestTool* testTool = addTestTool(insp);
    // The area tool now depends on the Locate tool, and the condition added next makes the Test
    // tool depend on the area tool. Neither can be deleted until the tool depending on it lets go.
    ASSERT_EQ(insp.setAnchorToolForAreaAndBlemish(locate), 0);
    addRange(testTool, area, 1, 1);
    EXPECT_EQ(insp.deleteTool(locate), kInspDependency);
    EXPECT_EQ(insp.deleteTool(area), kInspDependency);
    EXPECT_EQ(insp.removeTestConditionsForTool(area), 0);
    // The order matters: deleting the area tool removes the last use of the Locate tool as an
    // anchor, which frees that one for deletion.
    EXPECT_EQ(insp.deleteTool(area), 0);
    EXPECT_EQ(insp.deleteTool(locate), 0);
    EXPECT_EQ(insp.firstTool, testTool);
}

TEST_F(InspectionTest, RemovingTheConditionsOfNoToolRemovesThoseWithoutASource) {
    Inspection insp(kHeapBytes);
    Insp::Tool* area = add(insp, Insp::kAreaTool, u"Area1");
    Insp::TestTool* testTool = addTestTool(insp);
    addRange(testTool, nullptr, 1, 1);
    Insp::IntegerRangeCondition* kept = addRange(testTool, area, 1, 1);
    addRange(testTool, nullptr, 2, 2);
    // Null is matched like any other source. The conditions to remove stand at the head and the
    // tail, so both end pointers must move to the one that is kept.
    EXPECT_EQ(insp.removeTestConditionsForTool(nullptr), 0);
    EXPECT_EQ(testTool->firstCondition, kept);
    EXPECT_EQ(testTool->lastCondition, kept);
    EXPECT_FALSE(testTool->dependsOn(nullptr));
}

TEST_F(InspectionTest, DeletingThePassFailToolClearsIt) {
    Inspection insp(kHeapBytes);
    ProbeTool* area = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    Insp::TestTool* testTool = addTestTool(insp);
    // A count of 0 would fail the range 1 to 1. The later pass therefore shows that nothing is
    // left to test the count once the condition and the Test tool are gone.
    area->count = 0;
    addRange(testTool, area, 1, 1);
    ASSERT_EQ(insp.removeTestConditionsForTool(area), 0);
    EXPECT_EQ(insp.deleteTool(testTool), 0);
    EXPECT_EQ(insp.PassFailTool, nullptr);
    run(insp);
    EXPECT_EQ(insp.InspectionOutcome, kInspPass);
    // A copy must also cope with a source that has no pass/fail tool.
    Inspection copy(kHeapBytes);
    EXPECT_EQ(copy.copyFrom(insp, kCopyParameters), 0);
    EXPECT_EQ(copy.PassFailTool, nullptr);
}

TEST_F(InspectionTest, RemoveAllToolsEndsWhenAnAnchorStandsBelowItsDependant) {
    // The message about violated dependencies goes to standard output, so it is captured to be
    // checked.
    testing::internal::CaptureStdout();
    {
        // The inner block destroys the inspection before the captured text is read, so output from
        // its destructor is included.
        Inspection insp(kHeapBytes);
        Insp::Tool* locate = add(insp, Insp::kLocateTool, u"Locate1");
        Insp::Tool* area = add(insp, Insp::kAreaTool, u"Area1");
        ASSERT_EQ(static_cast<Insp::SpatialTool*>(area)->setAnchorTool(locate), 0);
        // A Locate tool may move down past a tool anchored on it. The tool at the tail then still
        // has a dependant above it, which is the arrangement removeAllTools() has to get through
        // without looping forever.
        ASSERT_TRUE(insp.moveToolDown(locate));
        ASSERT_EQ(insp.lastTool, locate);
        insp.removeAllTools();
        EXPECT_EQ(insp.firstTool, nullptr);
        EXPECT_EQ(insp.lastTool, nullptr);
        // Dropping the tools from the list is not enough: their memory must have gone back to the
        // heap as well.
        EXPECT_TRUE(insp.heap->checkEmpty());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR: cannot destroy tool without violating dependencies\n"),
              std::string::npos);
}

// Switches in both directions and checks that everything measured in pixels, or tied to the
// resolution, follows.
TEST_F(InspectionTest, ResolutionChangeRescalesWindowLevelsTimeoutsAndBlemishRange) {
    struct Case {
        int32_t from;
        // The window's corners are inclusive, hence the different rule for the lower right. Going
        // to half, 751 becomes 750 / 2 = 375; going to full, 173 becomes 2 * 173 + 1 = 347.
        VC::IntBox fovBefore;
        VC::IntBox fovAfter;
        int32_t capLevelAfter;
        // A time-out changes when it equals the value belonging to the old resolution: 3000
        // becomes 2000 on the way to half, and 2000 becomes 3000 on the way back. Others stay,
        // such as 2500, or 3000 when starting from half.
        float timeoutBefore, timeoutAfter;
        // Areas change by a factor of 4. Division drops the fraction toward zero, so -7 becomes -1
        // and 9 becomes 2. Limits that mean no limit are kept and not multiplied.
        int32_t minBefore, maxBefore, minAfter, maxAfter;
    };
    // Half: ul / 2, (lr - 1) / 2; full: ul * 2, lr * 2 + 1; ranges / 4 or * 4.
    const Case cases[] = {
        {kFullResolution,
         {0, 0, 751, 479},
         {0, 0, 375, 239},
         1,
         3000.0f,
         2000.0f,
         20,
         33000,
         5,
         8250},
        {kFullResolution, {29, 3, 346, 238}, {14, 1, 172, 118}, 1, 2500.0f, 2500.0f, -7, 9, -1, 2},
        {kHalfResolution,
         {0, 0, 375, 239},
         {0, 0, 751, 479},
         0,
         2000.0f,
         3000.0f,
         5,
         8250,
         20,
         33000},
        {kHalfResolution,
         {14, 0, 173, 119},
         {28, 0, 347, 239},
         0,
         3000.0f,
         3000.0f,
         Insp::kNoMinimum,
         Insp::kNoMaximum,
         Insp::kNoMinimum,
         Insp::kNoMaximum},
    };
    for (const Case& c : cases) {
        Inspection insp(kHeapBytes);
        // The starting state is written straight into the fields, since setResolution() is the
        // call being tested. The cap level has to agree with the resolution: 0 for full, 1 for
        // half.
        insp.Resolution = c.from;
        insp.CapLevel = c.from == kFullResolution ? 0 : 1;
        insp.FOV = c.fovBefore;
        // The order counts, as the checks below pick tools by index: 1 is Area, 2 Match, 3 Blemish
        // and 5 Sort.
        ProbeTool* kinds[] = {
            asProbe(add(insp, Insp::kLocateTool, u"Locate1")),
            asProbe(add(insp, Insp::kAreaTool, u"Area1")),
            asProbe(add(insp, Insp::kMatchTool, u"Match1")),
            asProbe(add(insp, Insp::kBlemishTool, u"Blemish1")),
            asProbe(add(insp, Insp::kBarcodeTool, u"Barcode1")),
            asProbe(add(insp, Insp::kSortTool, u"Sort1")),
        };
        // Kept out of the array because this tool must not be told of a new level.
        ProbeTool* exposure = asProbe(add(insp, Insp::kAutoExposureTool, u"Exposure"));
        Insp::TestTool* testTool = addTestTool(insp);
        ProbeTool* blemish = kinds[3];
        auto* range = addRange(testTool, blemish, c.minBefore, c.maxBefore);
        auto* later = addRange(testTool, blemish, 1, 8);
        kinds[2]->timeout = c.timeoutBefore;
        kinds[5]->timeout = c.timeoutBefore;
        kinds[1]->timeout = c.timeoutBefore;

        testing::internal::CaptureStdout();
        // 1 - c.from turns one resolution constant into the other, which needs the two to add up
        // to 1.
        EXPECT_EQ(insp.setResolution(1 - c.from, true), 0);
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(insp.Resolution, 1 - c.from);
        EXPECT_EQ(insp.CapLevel, c.capLevelAfter);
        EXPECT_EQ(insp.FOV.p0.x, c.fovAfter.p0.x);
        EXPECT_EQ(insp.FOV.p0.y, c.fovAfter.p0.y);
        EXPECT_EQ(insp.FOV.p1.x, c.fovAfter.p1.x);
        EXPECT_EQ(insp.FOV.p1.y, c.fovAfter.p1.y);
        for (ProbeTool* t : kinds) {
            EXPECT_EQ(t->levelChanges, 1);
            EXPECT_EQ(t->myParamLevel, c.capLevelAfter);
        }
        EXPECT_EQ(exposure->levelChanges, 0);
        // The whole output is compared, so an extra message for another tool would fail the test
        // too.
        EXPECT_EQ(out, "Inspection::setResolution(" + std::to_string(1 - c.from) +
                           "): unhandled case 4\n");
        EXPECT_FLOAT_EQ(kinds[2]->timeout, c.timeoutAfter);
        EXPECT_FLOAT_EQ(kinds[5]->timeout, c.timeoutAfter);
        EXPECT_FLOAT_EQ(kinds[1]->timeout, c.timeoutBefore) << "only Match and Sort";
        EXPECT_EQ(range->myParamMinValue, c.minAfter);
        EXPECT_EQ(range->myParamMaxValue, c.maxAfter);
        EXPECT_EQ(later->myParamMinValue, 1) << "only the first condition";
        EXPECT_EQ(later->myParamMaxValue, 8);
    }
}

TEST_F(InspectionTest, ResolutionChangeWithoutRescaleOnlyStoresIt) {
    Inspection insp(kHeapBytes);
    ProbeTool* area = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    // A copy, so the later comparison is with the window as it was before the call.
    const VC::IntBox before = insp.FOV;
    EXPECT_EQ(insp.setResolution(kHalfResolution, false), 0);
    EXPECT_EQ(insp.Resolution, kHalfResolution);
    // Without rescaling, the cap level and window still describe full resolution although the
    // stored resolution says half.
    EXPECT_EQ(insp.CapLevel, 0);
    EXPECT_EQ(insp.FOV.p1.x, before.p1.x);
    EXPECT_EQ(area->levelChanges, 0);
}

TEST_F(InspectionTest, FullRangeTimesFourStaysWithinTheNoLimitValue) {
    Inspection insp(kHeapBytes);
    insp.Resolution = kHalfResolution;
    ProbeTool* blemish = asProbe(add(insp, Insp::kBlemishTool, u"Blemish1"));
    // 600000000 * 4 is 2400000000, more than the 2147483647 a signed 32-bit value can hold. The
    // limits must stop at the no-limit values and not wrap to the other sign.
    auto* range = addRange(addTestTool(insp), blemish, -600000000, 600000000);
    ASSERT_EQ(insp.setResolution(kFullResolution, true), 0);
    EXPECT_EQ(range->myParamMinValue, Insp::kNoMinimum);
    EXPECT_EQ(range->myParamMaxValue, Insp::kNoMaximum);
}

TEST_F(InspectionTest, CountersAndToolStatistics) {
    Inspection insp(kHeapBytes);
    // The area tool is put ahead of the Locate tool on purpose. Tool statistics are gathered from
    // the head until a tool that is not a sensor tool, so the Match tool behind the Locate tool
    // gets none.
    ProbeTool* area = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    ProbeTool* locate = asProbe(add(insp, Insp::kLocateTool, u"Locate1"));
    ProbeTool* match = asProbe(add(insp, Insp::kMatchTool, u"Match1"));
    Insp::TestTool* testTool = addTestTool(insp);
    addRange(testTool, area, 1, 1);
    // Against the range 1 to 1, the three ones pass while 0 and 2 fail, giving 3 passes and 2
    // fails.
    const int32_t counts[] = {1, 0, 1, 1, 2};
    for (int32_t count : counts) {
        area->count = count;
        run(insp);
    }
    EXPECT_EQ(insp.passCount, 3u);
    EXPECT_EQ(insp.failCount, 2u);
    EXPECT_EQ(area->statistics.passedCount, 3u);
    EXPECT_EQ(area->statistics.failedCount, 2u);
    EXPECT_TRUE(area->statistics.executionTime.isSet);
    EXPECT_EQ(locate->statistics.passedCount + locate->statistics.failedCount, 0u);
    EXPECT_EQ(match->statistics.passedCount + match->statistics.failedCount, 0u)
        << "the walk ends at the first tool that is not a sensor tool";

    Inspection copy(kHeapBytes);
    ASSERT_EQ(copy.copyFrom(insp, kCopyParameters), 0);
    EXPECT_EQ(copy.passCount, 3u);
    // Accepted here because the copy has the same tools as its source, unlike the pair refused in
    // the test of the operation codes.
    EXPECT_EQ(copy.copyStatisticsFrom(&insp), 0);
    EXPECT_EQ(asProbe(copy.firstTool)->statistics.passedCount, 3u);

    // The number of resets wraps round: 17 resets leave 1, as counting modulo 16 from zero would.
    for (int i = 0; i < 17; ++i)
        insp.resetStatistics();
    EXPECT_EQ(insp.resetCount, 1);
    EXPECT_EQ(insp.passCount + insp.failCount, 0u);
    EXPECT_EQ(area->statistics.passedCount + area->statistics.failedCount, 0u);
    EXPECT_FALSE(area->statistics.executionTime.isSet);
}

TEST_F(InspectionTest, PassingAndFailReasonsPerTool) {
    Inspection insp(kHeapBytes);
    ProbeTool* area = asProbe(add(insp, Insp::kAreaTool, u"Area1"));
    ProbeTool* match = asProbe(add(insp, Insp::kMatchTool, u"Match1"));
    // Before any run, and without a Test tool, a tool does not count as passing, and the reason
    // given differs from that of a range failure.
    EXPECT_FALSE(insp.isToolPassing(area));
    EXPECT_EQ(insp.getToolFailReason(area), 3003);
    Insp::TestTool* testTool = addTestTool(insp);
    // The count of 9 set below is above the maximum of 1, so the enabled range gives "too high" as
    // the reason. The second range is disabled before the run.
    addRange(testTool, area, 1, 1);
    addRange(testTool, area, 0, 5)->setEnabled(false);
    area->count = 9;
    run(insp);
    EXPECT_FALSE(insp.isToolPassing(area));
    EXPECT_EQ(insp.getToolFailReason(area), Insp::kReasonTooHigh);
    EXPECT_TRUE(insp.isToolPassing(match)) << "no condition on it";
    EXPECT_EQ(insp.getToolFailReason(match), 0);
}

TEST_F(InspectionTest, CopyModes) {
    Inspection source(kHeapBytes);
    // The values differ from the defaults and from those of the target, so a field left uncopied
    // shows up.
    source.setName(u"Source");
    source.Gain = 55;
    source.InspNum = 7;
    source.InspectionTimeout = 1234.0f;
    Insp::Tool* locate = add(source, Insp::kLocateTool, u"Locate1");
    ProbeTool* area = asProbe(add(source, Insp::kAreaTool, u"Area1"));
    Insp::TestTool* testTool = addTestTool(source);
    area->setAnchorTool(locate);
    area->myParamLevel = 2;
    area->count = 1;
    addRange(testTool, area, 1, 1);
    // The run comes before copying, so there are results that a mode can take along or leave
    // behind.
    run(source);
    ASSERT_EQ(source.InspectionOutcome, kInspPass);
    source.setFrameNumber(42);

    for (int32_t mode : {kCopyEverything, kCopyParameters, kCopyToolsOnly}) {
        Inspection target(kHeapBytes);
        target.setName(u"Target");
        target.Gain = 9;
        // The target starts with a tool of its own, which the copy must replace and not add to.
        add(target, Insp::kMatchTool, u"Old");
        ASSERT_EQ(target.copyFrom(source, mode), 0) << mode;
        EXPECT_TRUE(target.hasSameToolTypes(&source));
        EXPECT_EQ(target.findToolByName(u"Old"), nullptr);
        auto* copiedArea = static_cast<Insp::SpatialTool*>(target.findToolByName(u"Area1"));
        ASSERT_NE(copiedArea, nullptr);
        // Links between tools must point into the target. A pointer carried over unchanged would
        // lead to the source's tool and dangle once the source is gone.
        EXPECT_EQ(copiedArea->myParamAnchorTool, target.firstTool);
        EXPECT_EQ(copiedArea->myParamLevel, 2);
        ASSERT_NE(target.PassFailTool, nullptr);
        EXPECT_EQ(target.PassFailTool, target.lastTool);
        EXPECT_EQ(target.PassFailTool->firstCondition->myParamSourceTool, copiedArea);
        // The number and the time-out are copied in each of the three modes, while gain and name
        // stay the target's own when just the tools are copied.
        EXPECT_EQ(target.InspNum, 7);
        EXPECT_FLOAT_EQ(target.InspectionTimeout, 1234.0f);
        EXPECT_EQ(target.Gain, mode == kCopyToolsOnly ? 9 : 55);
        EXPECT_EQ(std::u16string(target.InspName), mode == kCopyToolsOnly ? u"Target" : u"Source");
        const bool withResults = mode == kCopyEverything;
        EXPECT_EQ(copiedArea->myResultStatus, withResults ? Insp::kToolOk : Insp::kToolNotRun);
        // Without results the target reads as not yet run: an expected error and frame number 0.
        EXPECT_EQ(target.InspectionOutcome, withResults ? kInspPass : kInspExpectedError);
        EXPECT_EQ(target.InspFrameNumber, withResults ? 42 : 0);
        EXPECT_TRUE(target.PassFailTool->isEqualForRegression(*testTool, true, withResults));
    }
}

TEST_F(InspectionTest, PharmacodeTextsAreTrimmedAfterTheRun) {
    Inspection insp(kHeapBytes);
    ProbeTool* barcode = asProbe(add(insp, Insp::kBarcodeTool, u"Marq"));
    barcode->pharmacodeSplit = true;
    probe::Code bytes;
    bytes.type = Insp::kBarcodePharmacode;
    const char text[] = "123456789 22";
    // Twelve characters, leaving out the literal's terminator.
    bytes.bytes.assign(text, text + 12);
    probe::Code wide;
    wide.type = Insp::kBarcodePharmacode;
    wide.units = u"12 345";
    // The same text under another code type must come through unchanged, which shows that the type
    // decides and not the space.
    probe::Code other;
    other.type = 1;
    other.units = u"12 345";
    barcode->codes = {bytes, wide, other};
    run(insp);
    // The byte text comes out eight characters long, while the UTF-16 text is cut at its space.
    EXPECT_EQ(std::string(barcode->codes[0].bytes.begin(), barcode->codes[0].bytes.end()),
              "12345678");
    EXPECT_EQ(barcode->codes[1].units, u"12");
    EXPECT_EQ(barcode->codes[2].units, u"12 345");

    barcode->pharmacodeSplit = false;
    // The codes are set anew because the first run shortened them in place. With the split off,
    // the text keeps its space and what follows it.
    barcode->codes = {wide};
    run(insp);
    EXPECT_EQ(barcode->codes[0].units, u"12 345");
}

// A decoder that reports a length but hands over no data.
class DatalessCodeTool : public ProbeTool {
public:
    using ProbeTool::ProbeTool;
    // One tested code, so that the code is asked for at all.
    int32_t getTestedCount() const override { return 1; }
    // Sets a type that qualifies for trimming and a length of 5, but leaves the rest of the struct
    // as the caller passed it. Code that trusted the length alone would read through a missing
    // pointer.
    bool getDecodedCode(int32_t, Insp::DecodedCode& code) const override {
        code.type = Insp::kBarcodePharmacode;
        code.length = 5;
        return true;
    }
};

TEST_F(InspectionTest, PharmacodeTrimSkipsACodeWithoutData) {
    Inspection insp(kHeapBytes);
    // Built by hand on the inspection's heap, because creating a tool by type would give a plain
    // ProbeTool.
    Insp::Tool* made = new (insp.heap) DatalessCodeTool(u"Marq", insp.heap, Insp::kBarcodeTool);
    // Both ends must be set, as no create call links this tool into the list.
    insp.firstTool = insp.lastTool = made;
    static_cast<ProbeTool*>(made)->pharmacodeSplit = true;
    run(insp);
    // Reaching this line is the main check: the run got past the code without data and left the
    // tool's status ok.
    EXPECT_EQ(made->myResultStatus, Insp::kToolOk);
}

TEST_F(InspectionTest, FindersAndCounts) {
    Inspection insp(kHeapBytes);
    add(insp, Insp::kLocateTool, u"Locate1");
    Insp::Tool* area = add(insp, Insp::kAreaTool, u"Area1");
    add(insp, Insp::kBlemishTool, u"Blemish1");
    add(insp, Insp::kAutoExposureTool, u"Exposure");
    Insp::TestTool* testTool = addTestTool(insp);
    // Locate, auto exposure and Test tools are not sensor tools, so the first one is Area1 and the
    // count is 2.
    EXPECT_EQ(insp.getFirstSensorTool(), area);
    EXPECT_EQ(insp.getSensorToolCount(), 2);
    EXPECT_EQ(insp.getLocateToolCount(), 1);
    EXPECT_EQ(insp.getAreaAndBlemishToolCount(), 2);
    EXPECT_EQ(insp.getTestTool(kTheTestToolName), testTool);
    EXPECT_EQ(insp.findToolByNameAndType(u"Area1", Insp::kBlemishTool), nullptr);
    EXPECT_EQ(insp.findToolByType(Insp::kTestTool), testTool);
    // 32 units, one more than a tool's name can hold. It finds nothing until a tool bears its
    // first 31 units.
    const std::u16string longName = std::u16string(31, u'x') + u"y";
    EXPECT_EQ(insp.findToolByNameAndType(longName.c_str(), Insp::kAreaTool), nullptr);
    insp.lastTool->setName(std::u16string(31, u'x').c_str());
    EXPECT_EQ(insp.findToolByNameAndType(longName.c_str(), Insp::kTestTool), testTool)
        << "the first 31 units decide";
}

TEST_F(InspectionTest, ConstructionTakesTheEditionsResolution) {
    {
        Inspection insp(kHeapBytes);
        EXPECT_EQ(insp.Resolution, kFullResolution);
        EXPECT_EQ(insp.CapLevel, 0);
        EXPECT_EQ(insp.FOV.p1.x, 751);
        EXPECT_EQ(insp.Gain, 20);
        EXPECT_EQ(insp.Exposure, 2000);
        EXPECT_FLOAT_EQ(insp.InspectionTimeout, 2000.0f);
        EXPECT_EQ(insp.statisticsEnabled, 1);
        EXPECT_EQ(insp.WeakThreshold, 40);
        EXPECT_EQ(insp.MediumThreshold, 80);
        EXPECT_EQ(insp.StrongThreshold, 120);
        EXPECT_EQ(insp.InspNum, 0);
        EXPECT_FLOAT_EQ(insp.TotalInspTime, -1.0f);
    }
    // Edition and model must be set before the construction, which is when the resolution, cap
    // level and window are chosen.
    SetEdition(Edition::Tolv);
    GetDeviceModelInfo().SetFields(1, 0, 1, 0, 0, 1, 0, 1);
    Inspection insp(kHeapBytes);
    EXPECT_EQ(insp.Resolution, kHalfResolution);
    EXPECT_EQ(insp.CapLevel, 1);
    EXPECT_EQ(insp.FOV.p0.x, 28);
    // The window is inclusive: 28 to 347 is 320 columns.
    EXPECT_EQ(insp.FOV.p1.x, 347);
    EXPECT_EQ(insp.FOV.p1.y, 239);
    // Put back here as well, for tests that do not go through this fixture's SetUp().
    SetEdition(Edition::Marq);
    GetDeviceModelInfo() = DeviceModelInfo();
}

TEST_F(InspectionTest, BarcodeLineHeapRunsOutOfRoomForCompareStrings) {
    ASSERT_TRUE(SetDeviceModel(259));
    ASSERT_EQ(GetInspectionHeapSize(), 49152u);
    Inspection insp(GetInspectionHeapSize());
    Insp::Tool* barcode = add(insp, Insp::kBarcodeTool, u"Marq");
    Insp::TestTool* testTool = addTestTool(insp);
    // A compare string holds 7168 UTF-16 units and its 896-byte mask.
    const uint32_t conditionBytes = 7168 * 2 + 896;
    // One condition needs 7168 * 2 + 896 = 15232 bytes, so 49152 / 15232 gives room for 3 and
    // leaves 3456 bytes for the tools and the heap's own needs.
    const int32_t room = static_cast<int32_t>(49152 / conditionBytes);
    int32_t created = 0;
    int32_t status = 0;
    // The second limit ends the loop if the heap never fills up: after a fourth success the status
    // is still 0, and the check below fails.
    while (status == 0 && created <= room) {
        Insp::TestCondition* c = nullptr;
        status = testTool->createConditionAtHead(Insp::kStringCondition, &c);
        if (status == 0) {
            c->setSourceTool(barcode);
            ++created;
        }
    }
    EXPECT_EQ(status, Insp::kConditionHeapFull);
    // One fewer is accepted, since the tools and the heap's bookkeeping share the same space.
    EXPECT_GE(created, room - 1);
    EXPECT_LE(created, room);
    EXPECT_EQ(insp.clear(), 0) << "everything goes back to the heap";
}

} // namespace

// An inspection made after another has gone starts on a heap as fresh as a
// first one's, though the heap's buffer may be the one the other used.
TEST_F(InspectionTest, AnInspectionAfterAnotherStartsOnAFreshHeap) {
    // Saving works on a separate heap, so it takes nothing from the heap under test.
    OwnedHeap work(1 << 20);
    std::string documents[2];
    for (std::string& document : documents) {
        // Destroyed at the end of each turn, before the next one is made, which lets the allocator
        // hand out the same buffer again.
        auto insp = std::make_unique<Inspection>(kHeapBytes);
        ASSERT_NE(insp->heapBuffer, nullptr);
        EXPECT_TRUE(std::all_of(insp->heapBuffer, insp->heapBuffer + kHeapBytes,
                                [](uint8_t b) { return b == 0; }));
        add(*insp, Insp::kAreaTool, u"Area1");
        add(*insp, Insp::kBlemishTool, u"Blemish1");
        add(*insp, Insp::kMatchTool, u"Match1");
        const saved::Document saved = saved::save(*insp, work.heap, false);
        ASSERT_TRUE(saved.saved);
        // Copies the text out, since both the saved document and the inspection go away with this
        // turn.
        document = saved.xml;
    }
    // Both turns add the same tools, so bytes left over from the first inspection would show as a
    // difference here.
    EXPECT_EQ(documents[0], documents[1]);
}
