/*
 * Checks how an OverlayItem, a flat record of two corners, an angle and flags, is converted to
 * vision shapes and paths and back. Conversions out of an item subtract a window corner and
 * conversions into an item add it again, so a round trip must use the same corner both ways.
 * Further tests cover area, result marking and the bounded tool name. The last ones cover the item
 * and mark lists, including a heap that is too small and a check that nothing stays allocated.
 */
#include "datastore/inspections/OverlayItem.h"

#include "support/OwnedHeap.h"
#include "vision/paths/GenericPath.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Fields that are not passed keep the defaults of a new item, which the tests rely on for flags
// such as masksEnabled.
OverlayItem itemOf(int32_t kind, float x1, float y1, float x2, float y2, float angle = 0.0f) {
    OverlayItem item;
    item.shapeKind = kind;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.angle = angle;
    return item;
}

std::u16string unitsOf(char16_t unit, size_t n) {
    return std::u16string(n, unit);
}

TEST(RoundToIntTest, HalvesGoAwayFromZeroOnTheFirstTwoDecimals) {
    struct Case {
        double x;
        int32_t expected;
    };
    // 2.499 must give 2; rounding it to 2.50 first would carry it up to 3. Negative halves move
    // away from zero as well, so -2.5 becomes -3.
    const Case cases[] = {{2.5, 3},    {-2.5, -3}, {2.499, 2}, {-0.3, 0},
                          {89.996, 90}, {0.0, 0},   {-7.51, -8}, {7.0, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
}

TEST(OverlayItemTest, DefaultsMatchANewRegionItem) {
    const OverlayItem item;
    EXPECT_EQ(item.shapeKind, kOverlayNoShape);
    EXPECT_EQ(item.shown, 1);
    EXPECT_EQ(item.maskIndex, -1);
    EXPECT_EQ(item.masksEnabled, 1);
    EXPECT_EQ(item.displayed, 1);
    EXPECT_EQ(item.passed, 1);
    EXPECT_EQ(item.relocated, 0);
    EXPECT_EQ(item.edited, 0);
    EXPECT_EQ(item.toolName[0], u'\0');
}

TEST(OverlayItemTest, RectangleBecomesTheShapeWithTheWindowCornerSubtracted) {
    VC::GenericShape shape;
    // Subtracting 28 moves x from 68 and 308 to 40 and 280, which gives centre 160 and width 240.
    // The width is the plain difference of the corners, whereas Area counts both corner pixels.
    itemOf(kOverlayRectangle, 68, 40, 308, 200).ToShape(shape, 28, 0);
    const VC::GenericShape expected(VC::Rectangle(VC::FloatPoint(160, 120), 240, 160, 0));
    EXPECT_EQ(shape.getTypeId(), VC::kShapeTypeRectangle);
    EXPECT_TRUE(shape.isEqual(expected));
}

TEST(OverlayItemTest, AngleIsTakenInWholeDegreesAndComesBack) {
    VC::GenericShape shape;
    itemOf(kOverlayRectangle, 10, 20, 50, 40, 29.6f).ToShape(shape, 0, 0);
    // 29.6 is rounded to 30 before it becomes radians, so the round trip below returns 30 and the
    // fraction is lost.
    EXPECT_NEAR(shape.getRectangle().angle, 30.0 * M_PI / 180.0, 1e-6);

    OverlayItem back;
    back.FromShape(shape, 0, 0);
    EXPECT_EQ(back.shapeKind, kOverlayRectangle);
    EXPECT_NEAR(back.angle, 30.0f, 1e-4);
    EXPECT_FLOAT_EQ(back.x1, 10);
    EXPECT_FLOAT_EQ(back.y2, 40);
}

TEST(OverlayItemTest, EllipseKeepsItsBoxAndAngle) {
    VC::GenericShape shape;
    itemOf(kOverlayEllipse, 30, 10, 90, 50, -45.0f).ToShape(shape, 10, 5);
    // The corner (10, 5) turns the box (30, 10) to (90, 50) into (20, 5) to (80, 45); the angle
    // does not depend on it.
    const VC::Ellipse expected(VC::FloatPoint(20, 5), VC::FloatPoint(80, 45),
                               -45 * 0.017453292f);
    VC::GenericShape expectedShape;
    expectedShape.setEllipse(expected);
    EXPECT_TRUE(shape.isEqual(expectedShape));

    OverlayItem back;
    back.FromShape(shape, 10, 5);
    EXPECT_EQ(back.shapeKind, kOverlayEllipse);
    EXPECT_FLOAT_EQ(back.x1, 30);
    EXPECT_FLOAT_EQ(back.y1, 10);
    EXPECT_FLOAT_EQ(back.x2, 90);
    EXPECT_FLOAT_EQ(back.y2, 50);
    EXPECT_NEAR(back.angle, -45.0f, 1e-4);
}

TEST(OverlayItemTest, CircleTakesTheSmallerSideAndComesBackSquare) {
    // The box is 9 wide and 15 high, so the width decides. The radius 5 is half of the 10 pixels
    // from 10 to 19 with both ends counted, and the centre stays in the middle of the full box at
    // (14.5, 17.5).
    OverlayItem item = itemOf(kOverlayCircle, 10, 10, 19, 25, 33.0f);
    VC::GenericShape shape;
    item.ToShape(shape, 0, 0);
    ASSERT_EQ(shape.getTypeId(), VC::kShapeTypeCircle);
    EXPECT_FLOAT_EQ(shape.getCircle().radius, 5);
    EXPECT_FLOAT_EQ(shape.getCircle().center.x, 14.5f);
    EXPECT_FLOAT_EQ(shape.getCircle().center.y, 17.5f);

    // The way back puts the sides 4.5 from the centre, half a pixel less than the radius. That
    // restores x 10 to 19, but y becomes 13 to 22, so the original height of 15 is gone.
    item.FromShape(shape, 0, 0);
    EXPECT_FLOAT_EQ(item.x1, 10);
    EXPECT_FLOAT_EQ(item.y1, 13);
    EXPECT_FLOAT_EQ(item.x2, 19);
    EXPECT_FLOAT_EQ(item.y2, 22);
    EXPECT_FLOAT_EQ(item.angle, 33.0f); // a circle leaves the angle alone
}

TEST(OverlayItemTest, KindsWithoutARegionGiveTheEmptyShape) {
    for (int32_t kind : {kOverlayNoShape, kOverlayBox, kOverlayLine, 9}) {
        // Starts as a rectangle, so a nil result proves that the conversion overwrote the old
        // shape.
        VC::GenericShape shape(VC::Rectangle(VC::FloatPoint(1, 1), 2, 2, 0));
        itemOf(kind, 0, 0, 10, 10).ToShape(shape, 0, 0);
        EXPECT_EQ(shape.getTypeId(), VC::kShapeTypeNil) << kind;
    }
}

TEST(OverlayItemTest, MaskedShapeCarriesOnlyThePrimaryAndTheFlag) {
    OverlayItem item = itemOf(kOverlayRectangle, 40, 40, 280, 200);
    item.masksEnabled = 0;
    VC::MaskedGenericShape shape;
    // The target starts with a mask and the opposite flag, so the checks show that old masks are
    // cleared and the flag is copied from the item.
    shape.masks[2].setCircle(VC::Circle(VC::FloatPoint(5, 5), 3));
    shape.masksEnabled = true;
    item.ToMaskedShape(shape, 0, 0);
    EXPECT_FALSE(shape.masksEnabled);
    EXPECT_FALSE(shape.hasMasks());
    EXPECT_TRUE(shape.primary.isEqual(
        VC::GenericShape(VC::Rectangle(VC::FloatPoint(40, 40), VC::FloatPoint(280, 200), 0))));

    OverlayItem back;
    // Both flags are turned round, so the 1 read below can only come from the shape.
    shape.masksEnabled = true;
    back.masksEnabled = 0;
    back.FromMaskedShape(shape, 0, 0);
    EXPECT_EQ(back.masksEnabled, 1);
    EXPECT_EQ(back.shapeKind, kOverlayRectangle);
    EXPECT_FLOAT_EQ(back.x2, 280);
}

TEST(OverlayItemTest, LineBecomesALinearPathOfSpanThirteen) {
    VC::GenericPath path;
    // The corner moves x from 68 and 228 to 40 and 200. The span 13 and the two values of 1 are
    // not taken from the item.
    itemOf(kOverlayLine, 68, 120, 228, 120).ToPath(path, 28, 0);
    const VC::GenericPath expected(
        VC::LinearPath(VC::FloatPoint(40, 120), VC::FloatPoint(200, 120), 13, 1, 1));
    EXPECT_TRUE(path.isEqual(expected));

    // Begins as a rectangle with angle 12 to show that FromPath sets the kind and resets the
    // angle, whereas a circle in FromShape leaves the angle as it was.
    OverlayItem back = itemOf(kOverlayRectangle, 0, 0, 0, 0, 12.0f);
    back.FromPath(path, 28, 0);
    EXPECT_EQ(back.shapeKind, kOverlayLine);
    EXPECT_FLOAT_EQ(back.angle, 0);
    EXPECT_FLOAT_EQ(back.x1, 68);
    EXPECT_FLOAT_EQ(back.x2, 228);
    EXPECT_FLOAT_EQ(back.y2, 120);
}

TEST(OverlayItemTest, OnlyLinesMakePathsAndOnlyLinearPathsMakeItems) {
    // Starts as a real line, so the nil type shows that a non-line item empties the path instead
    // of leaving it alone.
    VC::GenericPath path(VC::LinearPath(VC::FloatPoint(1, 1), VC::FloatPoint(5, 5), 13, 1, 1));
    itemOf(kOverlayRectangle, 0, 0, 10, 10).ToPath(path, 0, 0);
    EXPECT_EQ(path.getTypeId(), VC::GenericPath::kNilPath);

    OverlayItem item = itemOf(kOverlayEllipse, 1, 2, 3, 4, 5);
    // With a path that is not linear the item keeps all its values, so a caller cannot tell from
    // the item alone that nothing was converted.
    item.FromPath(VC::GenericPath(), 0, 0);
    EXPECT_EQ(item.shapeKind, kOverlayEllipse);
    EXPECT_FLOAT_EQ(item.x1, 1);
    EXPECT_FLOAT_EQ(item.angle, 5);
}

TEST(OverlayItemTest, AreaCountsBothCornersWithThePiOfTheScreen) {
    struct Case {
        OverlayItem item;
        float expected;
    };
    // Sides are the corner difference plus one. The rectangle is 10 by 5, which gives 50, and the
    // ellipse is 10 by 4, so its half axes are 5 and 2. The line has legs of 3 and 4, which gives
    // length 5. Round kinds use 3.14, so a more exact pi would fail here.
    const Case cases[] = {
        {itemOf(kOverlayRectangle, 0, 0, 9, 4), 50.0f},
        {itemOf(kOverlayBox, 0, 0, 9, 4), 50.0f},
        {itemOf(kOverlayCircle, 0, 0, 9, 9), 25.0f * 3.14f},
        {itemOf(kOverlayEllipse, 0, 0, 9, 3), 2.0f * 5.0f * 3.14f},
        {itemOf(kOverlayLine, 0, 0, 2, 3), 5.0f},
        {itemOf(kOverlayNoShape, 0, 0, 9, 9), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.item.Area(), c.expected) << c.item.shapeKind;
}

TEST(OverlayItemTest, ResultsAreMarkedForShownItemsAndTheSortRegionOnly) {
    struct Case {
        int32_t overlayKind;
        uint8_t shown;
        uint8_t displayed;
        bool expected;
    };
    // The displayed flag is needed in every marked case. The shown flag counts for the area region
    // but is ignored for the sort region, and the two sort pattern kinds get no mark even with
    // both flags set.
    const Case cases[] = {
        {kOverlayAreaRegion, 1, 1, true},       {kOverlayAreaRegion, 0, 1, false},
        {kOverlayMatchRegion, 1, 0, false},     {kOverlaySortRegion, 0, 1, true},
        {kOverlaySortRegion, 1, 0, false},      {kOverlayFirstSortPattern, 1, 1, false},
        {kOverlayLastSortPattern, 1, 1, false},
    };
    for (const Case& c : cases) {
        OverlayItem item;
        item.overlayKind = c.overlayKind;
        item.shown = c.shown;
        item.displayed = c.displayed;
        EXPECT_EQ(item.IsResultMarked(), c.expected) << c.overlayKind;
    }
}

TEST(OverlayItemTest, ShapeKindGroups) {
    EXPECT_FALSE(IsRegionShapeKind(kOverlayNoShape));
    EXPECT_TRUE(IsRegionShapeKind(kOverlayRectangle));
    EXPECT_TRUE(IsRegionShapeKind(kOverlayEllipse));
    // A box has the area of a rectangle but is no region, which agrees with ToShape giving the nil
    // shape for it.
    EXPECT_FALSE(IsRegionShapeKind(kOverlayBox));
    EXPECT_FALSE(IsRoundShapeKind(kOverlayRectangle));
    EXPECT_TRUE(IsRoundShapeKind(kOverlayCircle));
    EXPECT_TRUE(IsRoundShapeKind(kOverlayEllipse));
}

TEST(OverlayItemTest, ToolNameIsCutTo31UnitsAndTerminated) {
    OverlayItem item;
    // 31 units is the longest name that is kept whole; one more unit is needed for the terminator.
    const std::u16string whole = unitsOf(u'a', 31);
    item.SetToolName(whole.c_str());
    EXPECT_EQ(std::u16string(item.toolName), whole);

    const std::u16string longer = unitsOf(u'b', 40);
    item.SetToolName(longer.c_str());
    EXPECT_EQ(std::u16string(item.toolName), unitsOf(u'b', 31));

    // A copy never runs past a source name that lost its terminator.
    OverlayItem unterminated;
    // Fills the terminator's place too, so only the array bound can end the copy. The result still
    // has 31 units because the copy writes its own terminator.
    for (char16_t& unit : unterminated.toolName)
        unit = u'c';
    OverlayItem copy;
    copy.Assign(unterminated);
    EXPECT_EQ(std::u16string(copy.toolName), unitsOf(u'c', 31));
}

TEST(OverlayItemListTest, FullListOverwritesItsLastItem) {
    OverlayItemList list(70, nullptr);
    ASSERT_FALSE(list.allocationFailed);
    // Appends one item more than the capacity. The item with index 70 replaces the one with index
    // 69 in the last place, and the count stays at 70.
    for (int32_t i = 0; i < 71; ++i) {
        OverlayItem item;
        item.maskIndex = i;
        list.Append(item);
    }
    EXPECT_EQ(list.count, 70);
    EXPECT_EQ(list[68].maskIndex, 68);
    EXPECT_EQ(list[69].maskIndex, 70);
}

TEST(OverlayItemListTest, FailedAllocationLeavesAnEmptyListThatIgnoresAppends) {
    // This heap cannot hold 70 items, so the allocation must fail. The capacity then drops to 0,
    // and that keeps Append from writing anywhere.
    OwnedHeap small(4096);
    OverlayItemList list(70, &small.heap);
    EXPECT_TRUE(list.allocationFailed);
    EXPECT_EQ(list.capacity, 0);
    list.Append(OverlayItem());
    EXPECT_EQ(list.count, 0);

    // A capacity of zero also has no elements but is not a failure, so callers must test
    // allocationFailed and not the pointer.
    OverlayItemList none(0, nullptr);
    EXPECT_FALSE(none.allocationFailed);
    EXPECT_EQ(none.elements, nullptr);
}

TEST(OverlayItemListTest, ElementsStartWithTheDefaults) {
    OwnedHeap heap(65536);
    OverlayItemList items(3, &heap.heap);
    ASSERT_FALSE(items.allocationFailed);
    EXPECT_EQ(items[2].maskIndex, -1);
    EXPECT_EQ(items[2].shown, 1);

    OverlayMarkList marks(4, &heap.heap);
    ASSERT_FALSE(marks.allocationFailed);
    marks[3].valid = 0;
    // Allocating again brings back the defaults, so the changed valid flag returns to 1. The old
    // block must not be leaked, or the heap check at the end would fail.
    marks.Allocate();
    EXPECT_EQ(marks[3].valid, 1);
    EXPECT_EQ(marks[3].number, 0);
    EXPECT_FLOAT_EQ(marks[3].angle, 0);
    // Both lists are still in scope, so they have to be released by hand before the heap can be
    // checked as empty.
    marks.Release();
    items.Release();
    EXPECT_TRUE(heap.heap.checkEmpty());
}

} // namespace
