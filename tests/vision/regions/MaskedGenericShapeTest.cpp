/*
 * Checks a region made of one primary shape from which up to ten mask shapes are cut. The expected
 * pixels come from the model: those of the primary less those of every mask, compared as sets with
 * the runs the shape writes. Further tests follow the lists involved, namely the caller's list,
 * the fixed-size work lists and the heap they come from, and state what is left in the caller's
 * list after a failure. The rest covers editing, scaling and comparing masks and setting a region
 * from plain parameters.
 */
#include "vision/regions/MaskedGenericShape.h"

#include "RegionModel.h"
#include "vision/regions/StreakOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using VC::FloatPoint;
using VC::GenericShape;
using VC::MaskedGenericShape;
using VC::StreakList;

// Both corners belong to the box, so intBox(2, 2, 4, 4) is 3 by 3 pixels.
GenericShape intBox(int x0, int y0, int x1, int y1) {
    return GenericShape(VC::IntBox(x0, y0, x1, y1));
}

GenericShape rect(float cx, float cy, float w, float h, float angle) {
    return GenericShape(VC::Rectangle(FloatPoint(cx, cy), w, h, angle));
}

GenericShape circle(float cx, float cy, float r) {
    GenericShape s;
    s.setCircle(VC::Circle(FloatPoint(cx, cy), r));
    return s;
}

GenericShape ellipse(float cx, float cy, float w, float h, float angle) {
    GenericShape s;
    s.setEllipse(VC::Ellipse(FloatPoint(cx, cy), w, h, angle));
    return s;
}

// The model's pixels of a generic shape, from its values alone.
model::PixelSet modelPixels(const GenericShape& s) {
    // Reads each kind through its own getter, because a getter for another kind would return the
    // same words under a different meaning.
    switch (s.getTypeId()) {
    case VC::kShapeTypeIntBox: {
        const VC::IntBox b = s.getIntBox();
        model::PixelSet pixels;
        for (int r = b.p0.y; r <= b.p1.y; ++r)
            for (int c = b.p0.x; c <= b.p1.x; ++c)
                pixels.insert({r, c});
        return pixels;
    }
    case VC::kShapeTypeRectangle: {
        const VC::Rectangle r = s.getRectangle();
        return model::rectanglePixels(r.center.x, r.center.y, r.width, r.height, r.angle);
    }
    case VC::kShapeTypeCircle: {
        const VC::Circle c = s.getCircle();
        return model::circlePixels(c.center.x, c.center.y, c.radius);
    }
    case VC::kShapeTypeEllipse: {
        const VC::Ellipse e = s.getEllipse();
        return model::ellipsePixels(e.center.x, e.center.y, e.width, e.height, e.angle);
    }
    // A nil shape has no pixels, so an empty mask slot takes nothing away. A float box also ends
    // up here, so it cannot be used in the table without a case of its own.
    default:
        return {};
    }
}

// Goes through all the slots, including those after an empty one, and does not look at
// masksEnabled. The order of the masks has no influence, since subtracting sets gives the same
// result either way.
model::PixelSet modelPixels(const MaskedGenericShape& s) {
    model::PixelSet pixels = modelPixels(s.primary);
    for (const GenericShape& mask : s.masks)
        pixels = model::minus(pixels, modelPixels(mask));
    return pixels;
}

// Fills the slots from 0 upwards and leaves the others nil. The list may hold no more masks than
// there are slots, which is ten.
MaskedGenericShape masked(const GenericShape& primary, const std::vector<GenericShape>& masks) {
    MaskedGenericShape s;
    s.primary = primary;
    for (size_t i = 0; i < masks.size(); ++i)
        s.masks[i] = masks[i];
    return s;
}

TEST(MaskedGenericShape, IntBoxWithIntBoxMaskSplitsRows) {
    const MaskedGenericShape s = masked(intBox(0, 0, 9, 9), {intBox(2, 2, 4, 4)});
    StreakList runs(40, nullptr);
    ASSERT_EQ(s.rasterize(runs), VC::kShapeDone);
    // Seven rows keep one run and the three rows crossed by the mask are split in two: 7 + 2 * 3 =
    // 13.
    ASSERT_EQ(runs.count, 13);
    int i = 0;
    for (int row = 0; row <= 9; ++row) {
        if (row >= 2 && row <= 4) {
            EXPECT_EQ(runs[i].row, row);
            EXPECT_EQ(runs[i].start, 0);
            EXPECT_EQ(runs[i].end, 1);
            // A split row uses two places of the list. This step moves on to the right-hand run,
            // and the shared check and step after the branch then finish the row.
            ++i;
            EXPECT_EQ(runs[i].start, 5);
            EXPECT_EQ(runs[i].end, 9);
        } else {
            EXPECT_EQ(runs[i].start, 0);
            EXPECT_EQ(runs[i].end, 9);
        }
        EXPECT_EQ(runs[i].row, row);
        ++i;
    }
}

// The masks are given as a list of any length up to the number of slots; masked() turns a table
// row into the shape.
struct MaskedCase {
    const char* name;
    GenericShape primary;
    std::vector<GenericShape> masks;
};

// The cases include masks that miss the primary, cover it, overlap one another and fill all ten
// slots. The nil mask between two circles and rectangles checks that an empty slot does not end
// the cutting, and the box from column -4 checks negative columns.
const MaskedCase kMaskedRegions[] = {
    {"MaskOutsideChangesNothing", rect(20, 20, 16, 10, 0.4f), {circle(50, 40, 4)}},
    {"MaskCoveringLeavesNothing", circle(20, 20, 6), {intBox(0, 0, 60, 60)}},
    {"TurnedRectWithCircleAndEllipse",
     rect(28, 22, 36, 20, 0.35f),
     {circle(20, 18, 5), ellipse(40, 26, 14, 6, -0.8f)}},
    {"CircleWithOverlappingTurnedMasks",
     circle(30, 24, 15),
     {rect(26, 24, 20, 4, 0.9f), rect(30, 24, 20, 4, -0.9f), GenericShape(), circle(44, 24, 4)}},
    {"EllipsePartlyOutsideWithMaskAcrossBorder",
     ellipse(6, 20, 30, 16, 0.6f),
     {rect(0, 20, 8, 30, 0.2f), intBox(10, 12, 14, 30)}},
    {"TenMasks",
     intBox(-4, 2, 70, 40),
     {circle(5, 10, 3), circle(15, 10, 3), circle(25, 10, 3), circle(35, 10, 3), circle(45, 10, 3),
      rect(10, 30, 6, 6, 0.7f), rect(25, 30, 6, 6, 0.7f), ellipse(40, 30, 8, 4, 1.0f),
      ellipse(55, 30, 8, 4, -1.0f), intBox(60, 0, 62, 50)}},
};

class MaskedRaster : public ::testing::TestWithParam<MaskedCase> {};

// Runs must be in order and must not overlap, but several may share a row, so the one-run-per-row
// rule of single shapes is not checked here.
TEST_P(MaskedRaster, IsPrimaryModelMinusMaskModels) {
    const MaskedGenericShape s = masked(GetParam().primary, GetParam().masks);
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    ASSERT_EQ(s.rasterize(runs), VC::kShapeDone);
    EXPECT_TRUE(model::sortedAndDisjoint(runs));
    EXPECT_EQ(model::pixelsOf(runs), modelPixels(s));
}

// Rasterizing does not consult masksEnabled: both lists must hold the same pixels. Code that wants
// the region without its masks has to remove them.
TEST_P(MaskedRaster, MasksAreCutWhenDisabledToo) {
    MaskedGenericShape s = masked(GetParam().primary, GetParam().masks);
    StreakList enabled(VC::kStreakWorkListCapacity, nullptr);
    StreakList disabled(VC::kStreakWorkListCapacity, nullptr);
    s.masksEnabled = true;
    ASSERT_EQ(s.rasterize(enabled), VC::kShapeDone);
    s.masksEnabled = false;
    ASSERT_EQ(s.rasterize(disabled), VC::kShapeDone);
    EXPECT_EQ(model::pixelsOf(disabled), model::pixelsOf(enabled));
}

TEST_P(MaskedRaster, ClipsToImageAsModelDoes) {
    const MaskedGenericShape s = masked(GetParam().primary, GetParam().masks);
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    ASSERT_EQ(s.rasterize(runs), VC::kShapeDone);
    // Columns 0 to 47 and rows 0 to 35 cut the TenMasks box, which spans columns -4 to 70 and rows
    // 2 to 40, on three sides.
    ASSERT_EQ(VC::clipStreaksToBox(runs, VC::IntBox(0, 0, 47, 35), nullptr), VC::kShapeDone);
    EXPECT_EQ(model::pixelsOf(runs), model::withinBox(modelPixels(s), 0, 0, 47, 35));
}

TEST_P(MaskedRaster, TransformMovesMasksWithPrimary) {
    const MaskedGenericShape s = masked(GetParam().primary, GetParam().masks);
    VC::Transform t;
    // A shift by whole pixels moves integer boxes without rounding, so the model can work from the
    // moved corners.
    t.translation = FloatPoint(4, 3);
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    ASSERT_EQ(s.transformAndRasterize(t, runs), VC::kShapeDone);
    // The expected pixels come from a copy that is moved first. If the masks stayed behind while
    // the primary moved, the holes would be in the wrong place.
    MaskedGenericShape moved = s;
    moved.transform(t);
    EXPECT_EQ(model::pixelsOf(runs), modelPixels(moved));
    // Confirms that the original was not moved. Equality leaves out masksEnabled, so the flag is
    // not covered by this line.
    EXPECT_TRUE(s.isEqual(masked(GetParam().primary, GetParam().masks)));
}

INSTANTIATE_TEST_SUITE_P(Table, MaskedRaster, ::testing::ValuesIn(kMaskedRegions),
                         [](const ::testing::TestParamInfo<MaskedCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(MaskedGenericShape, CoveringMaskLeavesNoRuns) {
    StreakList runs(40, nullptr);
    // A region cut away completely is a success with an empty list, unlike a primary without a
    // kind, which is an error.
    EXPECT_EQ(masked(circle(20, 20, 6), {intBox(0, 0, 60, 60)}).rasterize(runs), VC::kShapeDone);
    EXPECT_EQ(runs.count, 0);
}

TEST(MaskedGenericShape, PrimaryWithoutKindFailsWithEmptyList) {
    StreakList runs(40, nullptr);
    // The list is filled first so that leftovers can be noticed: after a failure the caller must
    // not find the runs of an earlier region.
    ASSERT_EQ(intBox(0, 0, 3, 1).rasterize(runs), VC::kShapeDone);
    ASSERT_EQ(runs.count, 2) << "runs of an earlier region";
    EXPECT_EQ(masked(GenericShape(), {circle(5, 5, 2)}).rasterize(runs), VC::kShapeNoKind);
    EXPECT_EQ(runs.count, 0);
}

TEST(MaskedGenericShape, WorkListsNotAvailableFailWithEmptyList) {
    // Large enough for the caller's 40 runs but not for the work lists, which are taken from the
    // same heap as the list passed in.
    alignas(16) static unsigned char buffer[4096];
    BlockHeap heap;
    heap.init(buffer, sizeof buffer);
    StreakList runs(40, &heap);
    ASSERT_NE(runs.elements, nullptr);
    EXPECT_EQ(masked(intBox(0, 0, 9, 9), {intBox(2, 2, 4, 4)}).rasterize(runs),
              VC::kShapeStreakListFull);
    EXPECT_EQ(runs.count, 0);
    // The list must give its block back before the heap is checked; what remains would then be a
    // work list that was not released.
    runs.release();
    EXPECT_TRUE(heap.checkEmpty());
}

TEST(MaskedGenericShape, ResultLargerThanListFailsWithEmptyList) {
    // The primary's 10 runs fit; the 13 of the difference do not.
    StreakList runs(12, nullptr);
    // The partial difference is thrown away, so the caller sees no runs rather than a region with
    // its lower rows missing.
    EXPECT_EQ(masked(intBox(0, 0, 9, 9), {intBox(2, 2, 4, 4)}).rasterize(runs),
              VC::kShapeStreakListFull);
    EXPECT_EQ(runs.count, 0);
}

TEST(MaskedGenericShape, MaskTallerThanWorkListFailsWithEmptyList) {
    StreakList runs(40, nullptr);
    // The mask has 5001 rows and a work list holds 2000 runs. The mask is rasterized in full
    // before cutting, so the call fails although just ten of its rows meet the primary.
    EXPECT_EQ(masked(intBox(0, 0, 9, 9), {intBox(0, -2500, 3, 2500)}).rasterize(runs),
              VC::kShapeStreakListFull);
    EXPECT_EQ(runs.count, 0);
}

TEST(MaskedGenericShape, ResultBeyondTheWorkListFitsAListSizedForIt) {
    // Ten strips cut 480 rows into eleven runs each.
    std::vector<GenericShape> strips;
    // Starting at 60 leaves columns free on the left, and the last strip ends at 603, short of
    // column 751. Ten strips therefore leave nine gaps and two ends, eleven runs.
    for (int32_t i = 1; i <= 10; ++i)
        strips.push_back(intBox(60 * i, 0, 60 * i + 3, 479));
    // 5280 runs are more than a work list holds, so the size of the result is limited by the
    // caller's list and not by that capacity.
    StreakList runs(480 * 11, nullptr);
    EXPECT_EQ(masked(intBox(0, 0, 751, 479), strips).rasterize(runs), VC::kShapeDone);
    EXPECT_EQ(runs.count, 480 * 11);
}

TEST(MaskedGenericShape, ListWithoutStorageFails) {
    StreakList none(0, nullptr);
    // Even without masks a list of zero places is reported as full, not as an empty region.
    EXPECT_EQ(masked(intBox(0, 0, 9, 9), {}).rasterize(none), VC::kShapeStreakListFull);
}

TEST(MaskedGenericShape, OutlineIsNotSupported) {
    VC::PointList outline(8, nullptr);
    EXPECT_EQ(masked(intBox(0, 0, 9, 9), {}).getOutline(outline), VC::kShapeNotSupported);
}

TEST(MaskedGenericShape, BoundingBoxesFromRuns) {
    // The mask covers columns 0 to 3 in all ten rows, so the box has to start at column 4. Taking
    // the primary's own box would give 0.
    const MaskedGenericShape s = masked(intBox(0, 0, 9, 9), {intBox(-1, -1, 3, 20)});
    const VC::IntBox ib = s.getBoundingIntBox();
    EXPECT_EQ(ib.p0.x, 4);
    EXPECT_EQ(ib.p0.y, 0);
    EXPECT_EQ(ib.p1.x, 9);
    EXPECT_EQ(ib.p1.y, 9);
    const VC::Box b = s.getBoundingBox();
    EXPECT_EQ(b.p0, FloatPoint(4, 0));
    // The float box ends at the far edge of the last pixel, one more than the inclusive corner 9
    // of the integer box.
    EXPECT_EQ(b.p1, FloatPoint(10, 10));
    // With no pixels left the corners are zero, which looks the same as a single pixel at the
    // origin; the box alone does not tell the two apart.
    const VC::IntBox empty = masked(intBox(0, 0, 9, 9), {intBox(0, 0, 9, 9)}).getBoundingIntBox();
    EXPECT_EQ(empty.p0.x, 0);
    EXPECT_EQ(empty.p1.x, 0);
    EXPECT_EQ(empty.p1.y, 0);
}

TEST(MaskedGenericShape, BoundingBoxRunsComeFromTheCallersHeap) {
    const MaskedGenericShape s = masked(intBox(0, 0, 9, 9), {intBox(-1, -1, 3, 20)});
    alignas(16) static unsigned char small[1024];
    alignas(16) static unsigned char large[1 << 17]; // the runs and two mask work lists
    BlockHeap tooSmall;
    tooSmall.init(small, sizeof small);
    BlockHeap roomy;
    roomy.init(large, sizeof large);
    // These calls return a box and no status, so a lack of memory shows up as zero corners.
    const VC::IntBox none = s.getBoundingIntBox(&tooSmall);
    EXPECT_EQ(none.p1.x, 0) << "no room for the runs on that heap";
    EXPECT_EQ(none.p1.y, 0);
    const VC::IntBox ib = s.getBoundingIntBox(&roomy);
    EXPECT_EQ(ib.p0.x, 4);
    EXPECT_EQ(ib.p1.x, 9);
    EXPECT_EQ(ib.p1.y, 9);
    EXPECT_EQ(s.getBoundingBox(&roomy).p1, FloatPoint(10, 10));
    // Temporary lists must be given back both when the call runs out of room and when it succeeds.
    EXPECT_TRUE(tooSmall.checkEmpty());
    EXPECT_TRUE(roomy.checkEmpty());
}

TEST(MaskedGenericShape, PrimaryTooTallKeepsRunsWrittenAndBoundsThem) {
    const MaskedGenericShape s = masked(intBox(0, 0, 9, 2999), {});
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    // A primary that overflows keeps the rows already written, whereas the failures while cutting
    // masks above empty the list. The status has to be checked before the runs are taken as the
    // whole region.
    EXPECT_EQ(s.rasterize(runs), VC::kShapeStreakListFull);
    EXPECT_EQ(runs.count, VC::kStreakWorkListCapacity);
    // The pixel box covers the 2000 rows that fitted the work list.
    const VC::IntBox ib = s.getBoundingIntBox();
    EXPECT_EQ(ib.p0.x, 0);
    EXPECT_EQ(ib.p0.y, 0);
    EXPECT_EQ(ib.p1.x, 9);
    EXPECT_EQ(ib.p1.y, 1999);
}

TEST(MaskedGenericShape, ContainsOutsideEveryMask) {
    MaskedGenericShape s = masked(intBox(0, 0, 9, 9), {intBox(2, 2, 4, 4)});
    // The flag does not matter for contains either: the point at 3.5, 3.5 is still outside because
    // mask 0 covers it.
    s.masksEnabled = false;
    EXPECT_TRUE(s.contains(FloatPoint(1.5f, 3.5f)));
    EXPECT_FALSE(s.contains(FloatPoint(3.5f, 3.5f)));
    EXPECT_FALSE(s.contains(FloatPoint(12, 3)));
    // The box covers pixels 0 to 9, an extent of 10, so its middle is 5 and not 4.5.
    EXPECT_EQ(s.getCenter(), FloatPoint(5, 5));
}

TEST(MaskedGenericShape, EqualityIgnoresMasksEnabled) {
    MaskedGenericShape a = masked(rect(10, 10, 4, 2, 0.5f), {circle(10, 10, 1)});
    MaskedGenericShape b = a;
    b.masksEnabled = !a.masksEnabled;
    EXPECT_TRUE(a.isEqual(b));
    // Filling the last slot alone must make the shapes unequal, so the comparison has to reach all
    // the way to slot 9.
    b.masks[9] = circle(3, 3, 1);
    EXPECT_FALSE(a.isEqual(b));
    b = a;
    // The angle differs by 2e-5, just beyond the tolerance for equal angles.
    b.primary = rect(10, 10, 4, 2, 0.50002f);
    EXPECT_FALSE(a.isEqual(b));
}

TEST(MaskedGenericShape, CopyTakesFlagAndMasks) {
    MaskedGenericShape a = masked(circle(10, 10, 5), {circle(10, 10, 1)});
    a.masksEnabled = true;
    const MaskedGenericShape b(a);
    // The flag needs its own check, because isEqual would not notice a copy that lost it.
    EXPECT_TRUE(b.masksEnabled);
    EXPECT_TRUE(b.masks[0].isEqual(circle(10, 10, 1)));
}

TEST(MaskedGenericShape, MaskBookkeeping) {
    MaskedGenericShape s = masked(circle(10, 10, 5), {circle(1, 1, 1), circle(2, 2, 1)});
    EXPECT_EQ(s.findFreeMask(), 2);
    EXPECT_EQ(s.countMasks(), 2);
    EXPECT_TRUE(s.hasMasks());
    EXPECT_FALSE(s.removeMask(10));
    EXPECT_FALSE(s.removeMask(-1));
    EXPECT_TRUE(s.removeMask(0));
    // Removing a mask empties its slot and does not move the others up: slot 0 is free again while
    // the mask in slot 1 stays. Indices held by a caller therefore remain valid.
    EXPECT_EQ(s.findFreeMask(), 0);
    EXPECT_EQ(s.countMasks(), 1);
    s.clearMasks();
    EXPECT_FALSE(s.hasMasks());
    for (GenericShape& m : s.masks)
        m = circle(1, 1, 1);
    // With all ten slots taken there is no index to return, so callers must test for -1 before
    // using the result.
    EXPECT_EQ(s.findFreeMask(), -1);
}

TEST(MaskedGenericShape, ScaleROIScalesPrimaryAndMasks) {
    MaskedGenericShape s = masked(rect(10, 20, 8, 4, 0.3f), {circle(4, 6, 2)});
    s.scaleROI(2.0f);
    EXPECT_TRUE(s.primary.isEqual(rect(20, 40, 16, 8, 0.3f)));
    EXPECT_TRUE(s.masks[0].isEqual(circle(8, 12, 4)));
    // Scaling must pass over empty slots and leave them nil.
    EXPECT_EQ(s.masks[1].getTypeId(), VC::kShapeTypeNil);
}

// The mask takes the centre and angle of the primary and half its size, unless the region is
// small. Radius 6 is kept whole while radius 10 becomes 5; the 20 by 30 rectangle is halved both
// ways, and the 16 by 30 ellipse keeps both sizes.
TEST(MaskedGenericShape, DefaultMaskIsHalfTheRegionAboveMinimum) {
    MaskedGenericShape s;
    s.primary = circle(30, 30, 6);
    ASSERT_TRUE(s.SetDefaultMaskBaseOnROI(0, VC::kShapeTypeCircle));
    EXPECT_TRUE(s.masks[0].isEqual(circle(30, 30, 6)));
    s.primary = circle(30, 30, 10);
    ASSERT_TRUE(s.SetDefaultMaskBaseOnROI(0, VC::kShapeTypeCircle));
    EXPECT_TRUE(s.masks[0].isEqual(circle(30, 30, 5)));

    s.primary = rect(30, 30, 20, 30, 0.4f);
    ASSERT_TRUE(s.SetDefaultMaskBaseOnROI(1, 99)); // the primary's kind
    EXPECT_TRUE(s.masks[1].isEqual(rect(30, 30, 10, 15, 0.4f)));
    s.primary = ellipse(30, 30, 16, 30, 0.4f);
    ASSERT_TRUE(s.SetDefaultMaskBaseOnROI(2, VC::kShapeTypeEllipse));
    EXPECT_TRUE(s.masks[2].isEqual(ellipse(30, 30, 16, 30, 0.4f)));
}

TEST(MaskedGenericShape, DefaultMaskOfOtherKindReadsPrimaryWords) {
    MaskedGenericShape s;
    s.primary = rect(30, 20, 12, 5, 0.4f);
    // The rectangle's words are read as if they were a circle: the width of 12 takes the place of
    // the radius and is halved to 6. The height and the angle play no part.
    ASSERT_TRUE(s.SetDefaultMaskBaseOnROI(3, VC::kShapeTypeCircle));
    EXPECT_TRUE(s.masks[3].isEqual(circle(30, 20, 6)));
}

TEST(MaskedGenericShape, DefaultMaskRefusesBadIndexAndKind) {
    MaskedGenericShape s;
    s.primary = intBox(0, 0, 9, 9);
    EXPECT_FALSE(s.SetDefaultMaskBaseOnROI(10, VC::kShapeTypeCircle));
    EXPECT_FALSE(s.SetDefaultMaskBaseOnROI(-1, VC::kShapeTypeCircle));
    ::testing::internal::CaptureStdout();
    // Kind 0 is replaced by the primary's kind, as 99 was above. An integer box cannot serve as a
    // default mask, so the message names its id, 2.
    EXPECT_FALSE(s.SetDefaultMaskBaseOnROI(0, 0));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "MaskedGenericShape::SetDefaultMaskBaseOnROI: unhandled shape type id 2\n");
    EXPECT_FALSE(s.hasMasks());
}

TEST(SetRoiFromParameters, SetsPrimaryByKindAndClearsMasks) {
    MaskedGenericShape s = masked(intBox(0, 0, 9, 9), {circle(1, 1, 1)});
    s.masksEnabled = true;
    EXPECT_EQ(VC::setRoiFromParameters(s, VC::kShapeTypeRectangle, 5, 6, 7, 8, 0.5f),
              VC::kShapeDone);
    EXPECT_TRUE(s.primary.isEqual(rect(5, 6, 7, 8, 0.5f)));
    EXPECT_FALSE(s.hasMasks());
    EXPECT_TRUE(s.masksEnabled);
    // For a circle the radius comes from the fifth number, 3, and not from the 7 in the width's
    // place; the angle is ignored.
    EXPECT_EQ(VC::setRoiFromParameters(s, VC::kShapeTypeCircle, 5, 6, 7, 3, 0.5f), VC::kShapeDone);
    EXPECT_TRUE(s.primary.isEqual(circle(5, 6, 3)));
    EXPECT_EQ(VC::setRoiFromParameters(s, VC::kShapeTypeEllipse, 5, 6, 7, 8, 0.5f), VC::kShapeDone);
    EXPECT_TRUE(s.primary.isEqual(ellipse(5, 6, 7, 8, 0.5f)));
}

TEST(SetRoiFromParameters, RefusesUnknownKindAfterClearingMasks) {
    MaskedGenericShape s = masked(intBox(0, 0, 9, 9), {circle(1, 1, 1)});
    // The masks are cleared before the kind is examined, so a refused call still loses them, while
    // the primary keeps its value.
    EXPECT_EQ(VC::setRoiFromParameters(s, VC::kShapeTypeBox, 5, 6, 7, 8, 0), VC::kRoiUnknownKind);
    EXPECT_FALSE(s.hasMasks());
    EXPECT_TRUE(s.primary.isEqual(intBox(0, 0, 9, 9)));
}

TEST(MaskedGenericShape, DownscaleAppliesToMasks) {
    MaskedGenericShape s = masked(circle(20, 20, 8), {circle(12, 12, 4)});
    // One level halves primary and masks alike, so the mask centre goes from 12 to 6 and its
    // radius from 4 to 2, and the hole stays in the same relative place.
    EXPECT_EQ(s.downscale(1), VC::kShapeDone);
    EXPECT_TRUE(s.primary.isEqual(circle(10, 10, 4)));
    EXPECT_TRUE(s.masks[0].isEqual(circle(6, 6, 2)));
}

TEST(MaskedGenericShape, PrintsPrimaryAndEveryMask) {
    ::testing::internal::CaptureStdout();
    masked(circle(1, 2, 3), {}).print();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string head = "MaskedGenericShape:\n    primary shape: Circle: center={1.00, 2.00}, "
                             "radius=3.00\n    mask 0: Nil Shape\n";
    // Compares the text up to mask 0 exactly and then looks for slot 9, which shows that empty
    // slots are printed as well.
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_NE(out.find("    mask 9: Nil Shape\n"), std::string::npos);
}

} // namespace
