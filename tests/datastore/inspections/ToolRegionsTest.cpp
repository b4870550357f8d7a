/*
 * Tests how the regions of the Area, Blemish and Match tools are read, replaced, masked and
 * logged, and how shapes drawn on the screen become regions. A region is a primary shape with
 * numbered masks; the Area and Blemish setters pick one of them by an index, where -1 is the
 * primary shape, while the Match setter takes the whole region. The overlay functions take image
 * coordinates and subtract the window's origin before storing, so a shape has other numbers on the
 * screen than in the tool.
 */
#include "ToolFixture.h"

#include "datastore/inspections/OverlayItem.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "vision/paths/GenericPath.h"
#include "vision/regions/MaskedGenericShape.h"

#include <algorithm>
#include <functional>

namespace {

VC::GenericShape circleShape(float x, float y, float r) {
    VC::GenericShape shape;
    shape.setCircle(VC::Circle(VC::FloatPoint(x, y), r));
    return shape;
}

VC::GenericShape ellipseShape() {
    VC::GenericShape shape;
    shape.setEllipse(VC::Ellipse(VC::FloatPoint(100, 90), 60, 30, 0.5f));
    return shape;
}

// The two corners are in image coordinates; with the default mask index the item stands for the
// primary shape. Fields such as the angle keep the item's own defaults until a test sets them.
OverlayItem itemOf(int32_t kind, float x1, float y1, float x2, float y2, const char16_t* name,
                   int32_t maskIndex = kNoMask) {
    OverlayItem item;
    item.shapeKind = kind;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.maskIndex = maskIndex;
    item.SetToolName(name);
    return item;
}

// Gives each test one Area, Blemish and Match tool; the test that needs a Locate tool adds it
// itself.
class ToolRegionsTest : public ToolAccessTest {
protected:
    void SetUp() override {
        ToolAccessTest::SetUp();
        ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
        area = tool<Insp::AreaTool>(u"Area1");
        blemish = tool<Insp::BlemishTool>(u"Blemish1");
        match = tool<Insp::MatchTool>(u"Match1");
        hooks.take();
    }

    Insp::AreaTool* area = nullptr;
    Insp::BlemishTool* blemish = nullptr;
    Insp::MatchTool* match = nullptr;
};

TEST_F(ToolRegionsTest, RegionSettersCheckTheShapeAndTheMaskIndex) {
    // Refused for its type, not for its numbers.
    const VC::GenericShape box(VC::IntBox(1, 1, 20, 20));
    const VC::GenericShape circle = circleShape(150, 100, 25);
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        int32_t result;
        Trace trace;
    };
    // Index -1 is the primary shape and 0 to 9 are the masks; 10 and -2 are refused before the
    // lock. The Area tool logs its primary shape as 1300 and a mask as 1714, the Blemish tool both
    // as 1720. A null tool name leaves no trace at all, and the name of another kind of tool locks
    // and unlocks without an error.
    const Case cases[] = {
        {"primary", [&] { return AreaToolSetRoi(circle, u"Area1", -1, kA, nullptr, kB); }, 0,
         {"lock", "text 1300 'Area1' locked", "unlock"}},
        {"mask 9", [&] { return AreaToolSetRoi(circle, u"Area1", 9, kA, u"Cap", kB); }, 0,
         {"lock", "text 1714 'Area1' locked", "unlock"}},
        {"mask 10 changes nothing and is refused",
         [&] { return AreaToolSetRoi(circle, u"Area1", 10, kA, nullptr, kB); }, 3, {"error 11"}},
        {"mask -2", [&] { return AreaToolSetRoi(circle, u"Area1", -2, kA, nullptr, kB); }, 3,
         {"error 11"}},
        {"a box cannot be edited",
         [&] { return AreaToolSetRoi(box, u"Area1", -1, kA, nullptr, kB); }, 3, {"error 11"}},
        {"no tool name", [&] { return AreaToolSetRoi(circle, nullptr, -1, kA, nullptr, kB); }, 2,
         {}},
        {"another kind's name",
         [&] { return AreaToolSetRoi(circle, u"Blemish1", -1, kA, nullptr, kB); }, 1,
         {"lock", "unlock"}},
        {"missing inspection",
         [&] { return AreaToolSetRoi(circle, u"Area1", -1, kA, u"Nobody", kB); }, 2,
         {"lock", "error 11", "unlock"}},
        {"Blemish primary",
         [&] { return BlemishToolSetRoi(circle, u"Blemish1", -1, kA, nullptr, kB); }, 0,
         {"lock", "text 1720 'Blemish1' locked", "unlock"}},
        {"Blemish mask",
         [&] { return BlemishToolSetRoi(circle, u"Blemish1", 0, kA, nullptr, kB); }, 0,
         {"lock", "text 1720 'Blemish1' locked", "unlock"}},
    };
    for (const Case& c : cases) {
        hooks.take();
        EXPECT_EQ(c.call(), c.result) << c.what;
        for (const RecordingSettingsHooks::Context& context : hooks.contexts) {
            EXPECT_EQ(context.ctxA, kA) << c.what;
            EXPECT_EQ(context.ctxB, kB) << c.what;
            EXPECT_EQ(context.inspection, kSlot) << c.what;
        }
        EXPECT_EQ(hooks.take(), c.trace) << c.what;
    }
    // The refused box came later in the table and has not replaced the circle.
    EXPECT_TRUE(area->myParamROI.primary.isEqual(circle));
    EXPECT_TRUE(area->myParamROI.masks[9].isEqual(circle));
    EXPECT_EQ(area->myParamROI.countMasks(), 1) << "only mask 9 was set";
    EXPECT_TRUE(blemish->myParamROI.masks[0].isEqual(circle));

    // A lock that is not granted ends the call with the lock's own answer; 41 is none of the codes
    // used above.
    hooks.lockAnswer = 41;
    EXPECT_EQ(AreaToolSetRoi(circle, u"Area1", -1, kA, nullptr, kB), 41);
}

TEST_F(ToolRegionsTest, GettersReplaceARegionTheScreenCannotEdit) {
    VC::MaskedGenericShape roi;
    EXPECT_EQ(MatchToolGetRoi(roi, u"Match1", nullptr), kInspAccessOk);
    EXPECT_TRUE(roi.primary.isEqual(rectangleShape(40, 40, 280, 200)));

    // Stored directly, since the setter refuses a box.
    area->myParamROI.primary.setIntBox(VC::IntBox(0, 0, 9, 9));
    area->myParamROI.masks[4] = circleShape(10, 10, 3);
    EXPECT_EQ(AreaToolGetRoi(roi, u"Area1", nullptr), kInspAccessInvalidValue);
    EXPECT_TRUE(roi.primary.isEqual(rectangleShape(40, 40, 280, 200)));
    EXPECT_TRUE(roi.masks[4].isEqual(circleShape(10, 10, 3))) << "the masks as stored";
    EXPECT_EQ(area->myParamROI.primary.getTypeId(), VC::kShapeTypeIntBox) << "stored stays";
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "lock", "error 10", "unlock"}));

    // Emptied so that the default left by the earlier call cannot satisfy the check.
    roi.primary = VC::GenericShape();
    EXPECT_EQ(AreaToolGetRoi(roi, u"Area1", u"Nobody"), kInspAccessBadArgument);
    EXPECT_TRUE(roi.primary.isEqual(rectangleShape(40, 40, 280, 200)))
        << "the default also when the lookup fails";

    // Under a full-frame window the default follows it.
    inspection->setFOV(0, 0, 375, 239);
    blemish->myParamROI.primary = VC::GenericShape();
    EXPECT_EQ(BlemishToolGetRoi(roi, u"Blemish1", nullptr), kInspAccessInvalidValue);
    EXPECT_TRUE(roi.primary.isEqual(rectangleShape(68, 40, 308, 200)));
}

TEST_F(ToolRegionsTest, MatchRegionTakesTheWholeMaskedShape) {
    VC::MaskedGenericShape roi;
    roi.primary = ellipseShape();
    roi.masks[2] = circleShape(100, 90, 5);
    EXPECT_EQ(MatchToolSetRoi(roi, u"Match1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_TRUE(match->myParamPatternROI.isEqual(roi));
    VC::MaskedGenericShape none;
    // An empty primary shape is refused before the lock, so the trace has just the error.
    EXPECT_EQ(MatchToolSetRoi(none, u"Match1", kA, nullptr, kB), kInspAccessInvalidValue);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "text 1500 'Match1' locked", "unlock", "error 69"}));
}

TEST_F(ToolRegionsTest, MasksFillTheFreePlacesAndGoWithTheFlag) {
    // Starts at a value no mask has, so the 0 must have been written by the call.
    int32_t index = 99;
    EXPECT_EQ(AreaToolSetDefaultMask(u"Area1", 0, index, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(area->myParamROI.masksEnabled) << "adding a mask turns masks on";
    // The expected mask is worked out by the vision library from a copy of the tool's primary
    // shape, so no coordinates are fixed here.
    VC::MaskedGenericShape expected;
    expected.primary = area->myParamROI.primary;
    ASSERT_TRUE(expected.SetDefaultMaskBaseOnROI(0, 0));
    EXPECT_TRUE(area->myParamROI.masks[0].isEqual(expected.masks[0]));
    for (int32_t n = 1; n < VC::kMaskCount; ++n) {
        EXPECT_EQ(AreaToolSetDefaultMask(u"Area1", 4, index, kA, nullptr, kB), kInspAccessOk);
        EXPECT_EQ(index, n);
    }
    hooks.take();
    // The next two refusals share a code but not a path: a full set is found under the lock, while
    // index 10 is refused without one.
    EXPECT_EQ(AreaToolSetDefaultMask(u"Area1", 0, index, kA, nullptr, kB), kInspAccessNoFreeMask);
    EXPECT_EQ(index, kNoMask);
    EXPECT_EQ(AreaToolRemoveMask(u"Area1", 10, kA, nullptr, kB), kInspAccessNoFreeMask);
    EXPECT_EQ(AreaToolRemoveMask(u"Area1", 3, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(area->myParamROI.masks[3].getTypeId(), VC::kShapeTypeNil);
    EXPECT_EQ(AreaToolSetDefaultMask(u"Area1", 0, index, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(index, 3) << "the freed place first";
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 161", "unlock", "error 161", "lock",
                                   "text 1713 'Area1' locked", "unlock", "lock",
                                   "text 1712 'Area1' locked", "unlock"}));

    bool enabled = false;
    EXPECT_EQ(AreaToolGetMaskEnabled(enabled, u"Area1", nullptr), kInspAccessOk);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(AreaToolSetMaskEnabled(false, u"Area1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_FALSE(area->myParamROI.masksEnabled);
    EXPECT_FALSE(area->myParamROI.hasMasks()) << "turning masks off clears them";

    ASSERT_EQ(BlemishToolSetDefaultMask(u"Blemish1", 0, index, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(BlemishToolClearMask(u"Blemish1", kA, nullptr, kB), kInspAccessOk);
    EXPECT_FALSE(blemish->myParamROI.hasMasks());
    EXPECT_TRUE(blemish->myParamROI.masksEnabled) << "clearing keeps the flag";
    // The flag is on already, and the call is logged all the same.
    EXPECT_EQ(BlemishToolSetMaskEnabled(true, u"Blemish1", kA, nullptr, kB), kInspAccessOk);
    // The log numbers tell the mask actions apart: 1710 for switching on, 1711 for off, 1712 for
    // adding and 1713 for clearing, which the removal of a single Area mask shares.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "lock", "text 1711 'Area1' locked", "unlock", "lock",
                     "text 1712 'Blemish1' locked", "unlock", "lock",
                     "text 1713 'Blemish1' locked", "unlock", "lock",
                     "text 1710 'Blemish1' locked", "unlock"}));
}

TEST_F(ToolRegionsTest, TouchEditsAreLoggedWhenTheUserLeaves) {
    // The flag picks the log number on the Area tool: false gives 1300, the primary shape's, and
    // true 1714, a mask's. The numbers are those the setters log.
    EXPECT_EQ(AreaToolLogRoiChanged(u"Area1", false, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(AreaToolLogRoiChanged(u"Area1", true, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(BlemishToolLogRoiChanged(u"Blemish1", false, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(MatchToolLogRoiChanged(u"Match1", false, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(MatchToolLogRoiChanged(u"Match1", false, u"Nobody", kB), kInspAccessBadArgument);
    EXPECT_EQ(hooks.calls,
              (Trace{"lock", "text 1300 'Area1' locked", "unlock", "lock",
                     "text 1714 'Area1' locked", "unlock", "lock", "text 1720 'Blemish1' locked",
                     "unlock", "lock", "text 1500 'Match1' locked", "unlock", "lock", "error 69",
                     "unlock"}));
    // These calls are not given the first context value, so a fixed 1 is expected in its place.
    for (const RecordingSettingsHooks::Context& context : hooks.contexts)
        EXPECT_EQ(context.ctxA, 1);
}

// The items are in image coordinates; the tools keep their shapes relative
// to the running inspection's window (28,0)-(347,239).
TEST_F(ToolRegionsTest, OverlayItemsBecomeTheShapesTheyShow) {
    // Less the window's 28, x runs from 40 to 280 and y from 40 to 200, which is centre (160,120),
    // width 240 and height 160.
    EXPECT_EQ(ApplyOverlayToAreaToolRoi(
                  itemOf(kOverlayRectangle, 68, 40, 308, 200, u"Area1"), kA),
              kInspAccessOk);
    EXPECT_TRUE(area->myParamROI.primary.isEqual(
        VC::GenericShape(VC::Rectangle(VC::FloatPoint(160, 120), 240, 160, 0))));

    // The item's mask index sends the circle to mask 2. In window coordinates it spans 10 to 29
    // both ways: the centre is 19.5, and the radius 10 is half of 20, the pixels counted with both
    // ends.
    EXPECT_EQ(ApplyOverlayToAreaToolRoi(itemOf(kOverlayCircle, 38, 10, 57, 29, u"Area1", 2), kA),
              kInspAccessOk);
    EXPECT_TRUE(area->myParamROI.masks[2].isEqual(circleShape(19.5f, 19.5f, 10)));

    OverlayItem ellipse = itemOf(kOverlayEllipse, 58, 20, 118, 50, u"Blemish1");
    // Items carry the angle in degrees and the shape takes radians, so the expected ellipse
    // multiplies 90 by 0.017453292.
    ellipse.angle = 90.0f;
    EXPECT_EQ(ApplyOverlayToBlemishToolRoi(ellipse, kA), kInspAccessOk);
    VC::GenericShape expectedEllipse;
    expectedEllipse.setEllipse(
        VC::Ellipse(VC::FloatPoint(30, 20), VC::FloatPoint(90, 50), 90 * 0.017453292f));
    EXPECT_TRUE(blemish->myParamROI.primary.isEqual(expectedEllipse));

    OverlayItem pattern = itemOf(kOverlayRectangle, 48, 10, 88, 50, u"Match1");
    pattern.masksEnabled = 0;
    // Planted so that the check below can show the old mask disappearing.
    match->myParamPatternROI.masks[1] = circleShape(5, 5, 2);
    EXPECT_EQ(ApplyOverlayToMatchToolRoi(pattern, kA), kInspAccessOk);
    EXPECT_TRUE(match->myParamPatternROI.primary.isEqual(rectangleShape(20, 10, 60, 50)));
    EXPECT_FALSE(match->myParamPatternROI.hasMasks()) << "the item's shape replaces the region";
    EXPECT_FALSE(match->myParamPatternROI.masksEnabled);

    ASSERT_EQ(AddLocate1Tool(inspection), kInspAccessOk);
    hooks.take();
    EXPECT_EQ(ApplyOverlayToLocate1Path(itemOf(kOverlayLine, 48, 100, 248, 130, u""), kA),
              kInspAccessOk);
    // The path keeps the line's direction and loses the window's offset: 48 - 28 = 20 and 248 - 28
    // = 220.
    const VC::GenericPath expectedPath(
        VC::LinearPath(VC::FloatPoint(20, 100), VC::FloatPoint(220, 130), 13, 1, 1));
    EXPECT_TRUE(tool<Insp::LocateTool>(kTheLocate1ToolName)->myParamPath.isEqual(expectedPath));
    EXPECT_EQ(ApplyOverlayToLocate2Path(itemOf(kOverlayLine, 48, 100, 248, 130, u""), kA),
              kInspAccessRefused) << "no second Locate tool";
    // Here the first context value is passed in and the second is the fixed one, the reverse of
    // the Log calls.
    for (const RecordingSettingsHooks::Context& context : hooks.contexts)
        EXPECT_EQ(context.ctxB, 1);
    const Trace trace = hooks.take();
    // Two Locate calls were made, and only the accepted one may log this event.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "event 1100 locked"), 1);

    // A line item is no region.
    EXPECT_EQ(ApplyOverlayToAreaToolRoi(itemOf(kOverlayLine, 0, 0, 9, 9, u"Area1"), kA),
              kInspAccessInvalidValue);
}

} // namespace
