/*
 * Checks how spatial tools take their position from one another: anchoring, relocating shapes,
 * teaching, copying to another inspection, comparing and printing. The fixture puts a locate tool
 * and then an area tool into one inspection, so the locate tool stands earlier in the list and may
 * anchor the area tool. Tests write the locate tool's result status and transform directly,
 * without running it, and then read what the area tool derives from them. An anchor has to be set
 * and its status has to be ok before a relocation can follow it.
 */
#include "inspection/SpatialTool.h"

#include "ProbeTool.h"
#include "inspection/Inspection.h"
#include "inspection/TestTool.h"
#include "vision/VisionRunContext.h"
#include "vision/regions/Rectangle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using probe::asProbe;
using probe::ProbeTool;

namespace {

class SpatialToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the first add(), because the tools the inspection creates are passed to
        // asProbe and used as ProbeTool from then on.
        probe::installProbeMakers();
        locate = asProbe(add(Insp::kLocateTool, u"Locate1"));
        area = asProbe(add(Insp::kAreaTool, u"Area1"));
    }

    // Appends at the tail, so the order of calls is the order of the list, which decides which
    // tool may anchor which. A failed creation is recorded as a test failure but does not stop the
    // test here.
    Insp::Tool* add(int32_t type, const char16_t* name) {
        Insp::Tool* tool = nullptr;
        EXPECT_EQ(insp.createToolAtTail(type, name, &tool), 0);
        return tool;
    }

    // GoogleTest allows one stdout capture at a time, so the callback must not start a capture of
    // its own.
    std::string printed(const std::function<void()>& print) {
        testing::internal::CaptureStdout();
        print();
        return testing::internal::GetCapturedStdout();
    }

    Inspection insp{1 << 18};
    ProbeTool* locate = nullptr;
    ProbeTool* area = nullptr;
    OwnedHeap first{1 << 16};
    OwnedHeap second{1 << 16};
    // Holds the addresses of both heaps, so they are declared above it: members are built in that
    // order and destroyed in reverse.
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

TEST_F(SpatialToolTest, AnchorMustBeAnEarlierSpatialTool) {
    Insp::Tool* testTool = nullptr;
    // The list now reads T, Locate1, Area1 and, after the next line, Match1. T is early enough for
    // Area1 but is no spatial tool, Match1 is spatial but too late, and Area1 does not come before
    // itself.
    ASSERT_EQ(insp.createToolAtHead(Insp::kTestTool, u"T", &testTool), 0);
    ProbeTool* later = asProbe(add(Insp::kMatchTool, u"Match1"));
    EXPECT_EQ(area->setAnchorTool(locate), 0);
    EXPECT_EQ(area->myParamAnchorTool, locate);
    // A refusal also drops the anchor held before: locate was accepted just above and is gone once
    // Match1 is refused.
    EXPECT_EQ(area->setAnchorTool(later), Insp::kToolInvalidParameters);
    EXPECT_EQ(area->myParamAnchorTool, nullptr);
    EXPECT_EQ(area->setAnchorTool(testTool), Insp::kToolInvalidParameters);
    EXPECT_EQ(area->setAnchorTool(area), Insp::kToolInvalidParameters);
    EXPECT_EQ(later->setAnchorTool(locate), 0);
    EXPECT_EQ(later->setAnchorTool(nullptr), 0);
    EXPECT_EQ(later->myParamAnchorTool, nullptr);
    // The anchor is null at this point, and a null argument must still not count as a dependency.
    EXPECT_FALSE(area->dependsOn(nullptr));
}

TEST_F(SpatialToolTest, RelocationTransformIsScaledBetweenLevels) {
    locate->myResultStatus = Insp::kToolOk;
    locate->myResultTransform.translation = VC::FloatPoint(8.0f, -4.0f);
    locate->myResultTransform.rotationOrigin = VC::FloatPoint(100.0f, 60.0f);
    locate->myResultTransform.rotationAngle = 0.25f;
    locate->myResultTransform.cosOfRotation = 0.9689f;
    locate->myResultTransform.sinOfRotation = 0.2474f;
    ASSERT_EQ(area->setAnchorTool(locate), 0);
    // The expected factor is 2^(1 - level), where 1 is the area tool's own level. For level 3 that
    // is 0.25, so the translation x of 8 becomes 2 and the origin x of 100 becomes 25.
    area->myParamLevel = 1;
    struct Case {
        int32_t level;
        float factor;
    };
    const Case cases[] = {{0, 2.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.25f}};
    for (const Case& c : cases) {
        VC::Transform t;
        ASSERT_EQ(area->computeRelocationTransform(c.level, t), 0);
        EXPECT_FLOAT_EQ(t.translation.x, 8.0f * c.factor) << c.level;
        EXPECT_FLOAT_EQ(t.translation.y, -4.0f * c.factor) << c.level;
        EXPECT_FLOAT_EQ(t.rotationOrigin.x, 100.0f * c.factor) << c.level;
        EXPECT_FLOAT_EQ(t.rotationOrigin.y, 60.0f * c.factor) << c.level;
        // Scaling both axes alike leaves angles as they are. The cosine and sine must be copied,
        // not recomputed: cos(0.25) is about 0.968912, too far from the rounded 0.9689 for this
        // comparison.
        EXPECT_FLOAT_EQ(t.rotationAngle, 0.25f);
        EXPECT_FLOAT_EQ(t.cosOfRotation, 0.9689f);
        EXPECT_FLOAT_EQ(t.sinOfRotation, 0.2474f);
    }
    locate->myResultStatus = Insp::kToolTimedOut;
    VC::Transform t;
    EXPECT_EQ(area->computeRelocationTransform(0, t), Insp::kToolAnchorNotOk);

    area->setAnchorTool(nullptr);
    // Filled with other values first, so the check shows that a tool without an anchor writes the
    // identity transform. The locate tool's timeout no longer matters then.
    t.translation = VC::FloatPoint(1.0f, 1.0f);
    EXPECT_EQ(area->computeRelocationTransform(0, t), 0);
    EXPECT_EQ(t.translation, VC::FloatPoint(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(t.cosOfRotation, 1.0f);
}

TEST_F(SpatialToolTest, RelocatesCopiesOnlyWhileTheContextRelocates) {
    locate->myResultStatus = Insp::kToolOk;
    locate->myResultTransform.translation = VC::FloatPoint(5.0f, 3.0f);
    ASSERT_EQ(area->setAnchorTool(locate), 0);
    const VC::Rectangle in(VC::FloatPoint(10.0f, 20.0f), 4.0f, 6.0f, 0.0f);
    VC::Rectangle out;

    EXPECT_EQ(area->relocateShape(context, 0, in, out), 0);
    EXPECT_EQ(out.getCenter(), VC::FloatPoint(15.0f, 23.0f));

    // With the flag off the call still succeeds and writes the plain copy: out held the relocated
    // centre (15, 23) and goes back to (10, 20).
    context.relocationFlag = 0;
    EXPECT_EQ(area->relocateShape(context, 0, in, out), 0);
    EXPECT_EQ(out.getCenter(), VC::FloatPoint(10.0f, 20.0f));

    context.relocationFlag = 1;
    locate->myResultStatus = Insp::kToolTimedOut;
    // Out already holds (10, 20) from the call before, so it is replaced to make the last check
    // depend on this call. The copy is made although the anchor is not ok, so a caller has to look
    // at the return code.
    out = VC::Rectangle();
    EXPECT_EQ(area->relocatePath(context, 0, in, out), Insp::kToolAnchorNotOk);
    EXPECT_EQ(out.getCenter(), VC::FloatPoint(10.0f, 20.0f)) << "the copy stays unrelocated";
}

TEST_F(SpatialToolTest, SettersAndValidation) {
    EXPECT_EQ(area->setLevel(3), 0);
    // A refused level leaves the old one in place, whereas a refused relocation type below resets
    // the field to 0.
    EXPECT_EQ(area->setLevel(4), Insp::kToolInvalidParameters);
    EXPECT_EQ(area->myParamLevel, 3);
    EXPECT_EQ(area->setRelocationType(2), 0);
    EXPECT_EQ(area->myParamRelocationType, 2);
    // Zero is refused as an argument although it is the value a refusal stores, and
    // validateParameters() accepts it as well.
    EXPECT_EQ(area->setRelocationType(0), Insp::kToolInvalidParameters);
    EXPECT_EQ(area->myParamRelocationType, 0);
    area->setRelocationType(3);
    EXPECT_EQ(area->setRelocationType(4), Insp::kToolInvalidParameters);
    EXPECT_EQ(area->myParamRelocationType, 0);
    EXPECT_EQ(area->validateParameters(), 0);
    // Written straight into the field, since the setter would refuse 4. The level then returns to
    // 0 so that the relocation type alone can fail the second check.
    area->myParamLevel = 4;
    EXPECT_EQ(area->validateParameters(), Insp::kToolInvalidParameters);
    area->myParamLevel = 0;
    area->myParamRelocationType = -1;
    EXPECT_EQ(area->validateParameters(), Insp::kToolInvalidParameters);
}

TEST_F(SpatialToolTest, TeachTakesTheResultAnchorOrAsksForOne) {
    area->myResultStatus = Insp::kToolOk;
    area->myResultAnchor.location = VC::FloatPoint(7.0f, 8.0f);
    area->myResultAnchor.angle = 1.0f;
    EXPECT_EQ(area->teach(), 0);
    EXPECT_EQ(area->getReferenceAnchor().location, VC::FloatPoint(7.0f, 8.0f));
    area->myResultStatus = Insp::kToolTimedOut;
    // The new location would show up in the reference anchor if teach() read a result whose status
    // is not ok. The taught (7, 8) stays instead.
    area->myResultAnchor.location = VC::FloatPoint(1.0f, 1.0f);
    EXPECT_EQ(area->teach(), Insp::kToolNoRelocationAnchor);
    EXPECT_EQ(area->getReferenceAnchor().location, VC::FloatPoint(7.0f, 8.0f));
}

TEST_F(SpatialToolTest, CopyLooksTheAnchorUpByNameInTheTarget) {
    area->setAnchorTool(locate);
    area->myParamLevel = 2;
    area->myParamReferenceAnchor.angle = 0.5f;
    Inspection target(1 << 18);
    Insp::Tool* copy = nullptr;
    ASSERT_EQ(target.createToolAtTail(Insp::kAreaTool, u"Area1", &copy), 0);
    // The anchor belongs to the source inspection, so copying searches the target for a tool of
    // the same name, and there is no Locate1 in it yet.
    EXPECT_EQ(copy->copyParameters(*area, target), kInspToolNotFound);
    Insp::Tool* targetLocate = nullptr;
    // Placed at the head because an anchor must come before the tool that uses it, and the copy is
    // already in the list.
    ASSERT_EQ(target.createToolAtHead(Insp::kLocateTool, u"Locate1", &targetLocate), 0);
    EXPECT_EQ(copy->copyParameters(*area, target), 0);
    auto* spatial = static_cast<Insp::SpatialTool*>(copy);
    EXPECT_EQ(spatial->myParamAnchorTool, targetLocate);
    EXPECT_EQ(spatial->myParamLevel, 2);
    // The two anchors are different objects in different inspections and still compare as equal.
    EXPECT_TRUE(spatial->isEqualForRegression(*area, true, true));
}

TEST_F(SpatialToolTest, CopyRefusesAnAnchorNameThatIsNotASpatialToolInTheTarget) {
    area->setAnchorTool(locate);
    Inspection target(1 << 18);
    // The name exists in the target but belongs to a Test tool, which cannot anchor. The result is
    // the same as for a missing name, and the copy is left without an anchor.
    ASSERT_EQ(target.createToolAtTail(Insp::kTestTool, u"Locate1"), 0);
    Insp::Tool* copy = nullptr;
    ASSERT_EQ(target.createToolAtTail(Insp::kAreaTool, u"Area1", &copy), 0);
    EXPECT_EQ(copy->copyParameters(*area, target), kInspToolNotFound);
    EXPECT_EQ(static_cast<Insp::SpatialTool*>(copy)->myParamAnchorTool, nullptr);
}

TEST_F(SpatialToolTest, RegressionComparisonNamesTheFirstDifference) {
    ProbeTool* match = asProbe(add(Insp::kMatchTool, u"Area1b"));
    match->setName(u"Area1");
    struct Case {
        std::function<void()> change;
        bool parameters, results;
        const char* message;
    };
    // The two angle cases bracket the tolerance: a difference of 2e-5 is reported, 5e-6 is not.
    // The repeated translation change prints nothing when results are not compared, while names
    // are compared even with both flags off.
    const Case cases[] = {
        {[&] { match->myParamLevel = 1; }, true, false,
         "SPATIAL TOOL COMPARISON: myParamLevel not equal\n"},
        {[&] { match->myParamReferenceAnchor.angle = 2e-5f; }, true, false,
         "SPATIAL TOOL COMPARISON: myParamReferenceAnchor not equal\n"},
        {[&] { match->myParamReferenceAnchor.angle = 5e-6f; }, true, false, ""},
        {[&] { match->setAnchorTool(locate); }, true, false,
         "SPATIAL TOOL COMPARISON: one inspection has a NULL myParamAnchorTool tool but the other "
         "doesn't\n"},
        {[&] { match->myResultStatus = 0; }, false, true,
         "TOOL COMPARISON: myResultStatus not equal\n"},
        {[&] { match->myResultTransform.translation.x = 1.0f; }, false, true,
         "SPATIAL TOOL COMPARISON: myResultTransform not equal\n"},
        {[&] { match->myResultTransform.translation.x = 1.0f; }, true, false, ""},
        {[&] { match->setName(u"Other"); }, false, false,
         "TOOL COMPARISON: tool names not equal\n"},
    };
    for (const Case& c : cases) {
        // The cases share one match tool, so the changes of the case before are undone first.
        // Otherwise the level of 1 from the first case would be reported in the second.
        match->setDefaultParameters();
        match->clearResults();
        match->setName(u"Area1");
        c.change();
        const std::string out =
            printed([&] { area->isEqualForRegression(*match, c.parameters, c.results); });
        EXPECT_EQ(out, c.message);
    }
}

TEST_F(SpatialToolTest, PrintsParametersAndResults) {
    area->setAnchorTool(locate);
    area->setLevel(1);
    area->setRelocationType(3);
    // Angles are kept in radians and printed in degrees, so a quarter turn reads as 90.
    area->myParamReferenceAnchor.angle = 3.14159265f / 2.0f;
    EXPECT_EQ(printed([&] { area->printParameters(); }),
              "    pyramid level: 1\n"
              "    this tool runs relative to: Locate1\n"
              "    this tool provides: rotation and translation\n"
              "    reference anchor: 0.000000, 0.000000, 90.000000 deg\n");
    // Bypasses the setter, which refuses values above 3, to reach the text printed for an invalid
    // type.
    locate->myParamRelocationType = 9;
    EXPECT_EQ(printed([&] { locate->printParameters(); }),
              "    pyramid level: 0\n"
              "    this tool runs relative to:  <none> (absolute)\n"
              "    this tool provides: ERROR: invalid relocation type: 9\n"
              "    reference anchor: 0.000000, 0.000000, 0.000000 deg\n");
    area->myResultStatus = Insp::kToolTimedOut;
    EXPECT_EQ(printed([&] { area->printResults(); }),
              "    status: ERROR (Expected): Tool timed out.\n"
              "    anchor: 0.000000, 0.000000, 0.000000 deg\n"
              "    transform: tr(0.000000,0.000000), orig(0.000000,0.000000), angle(0.000000 "
              "deg)\n");
}

} // namespace
