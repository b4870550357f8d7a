/*
 * Checks the shape that holds one of several kinds, from storage and equality up to the pixels it
 * produces. A table of regions drives the raster tests: one row builds the shape under test and,
 * separately, the expected pixels from the same plain numbers. Results are compared exactly with
 * the model and then, within a tolerance, with the geometric outline, so a mistake common to shape
 * and model can still show up. The remaining tests cover what the kinds do differently, including
 * a shape that has no kind yet.
 */
#include "vision/regions/GenericShape.h"

#include "RegionModel.h"
#include "vision/regions/StreakOps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VC::FloatPoint;
using VC::GenericShape;
using VC::StreakList;

// The image is smaller than the reach of several table regions, so clipping has work to do; its
// last column is 63 and its last row 47.
constexpr int kImageWidth = 64;
constexpr int kImageHeight = 48;

// One table row feeds both the shape and the model. A circle leaves h and angle at zero, and
// nothing reads them for that kind.
struct RegionCase {
    const char* name;
    int32_t type;
    float cx, cy, w, h, angle; // circle: w is the radius
};

// Axis-aligned, turned by several angles, inside the axis tolerance, thin,
// and partly outside the image on every side.
const RegionCase kRegions[] = {
    {"RectAxis", VC::kShapeTypeRectangle, 20.3f, 15.7f, 11.2f, 7.9f, 0.0f},
    {"RectNearZero", VC::kShapeTypeRectangle, 20.3f, 15.7f, 11.2f, 7.9f, 0.0005f},
    {"RectNearHalfPi", VC::kShapeTypeRectangle, 20.3f, 15.7f, 11.2f, 7.9f, 1.5712f},
    {"RectNearMinusPi", VC::kShapeTypeRectangle, 20.3f, 15.7f, 11.2f, 7.9f, -3.1412f},
    {"Rect0_3", VC::kShapeTypeRectangle, 24.0f, 20.0f, 20.0f, 9.0f, 0.3f},
    {"RectQuarterTurn", VC::kShapeTypeRectangle, 24.5f, 20.25f, 14.0f, 14.0f, 0.7853982f},
    {"Rect1_2", VC::kShapeTypeRectangle, 30.1f, 22.9f, 25.0f, 6.5f, 1.2f},
    {"Rect2_5", VC::kShapeTypeRectangle, 30.1f, 22.9f, 25.0f, 6.5f, 2.5f},
    {"RectMinus0_9", VC::kShapeTypeRectangle, 17.7f, 19.2f, 13.3f, 21.1f, -0.9f},
    {"RectBeyondPi", VC::kShapeTypeRectangle, 17.7f, 19.2f, 13.3f, 21.1f, 4.0f},
    {"RectTopLeftOutside", VC::kShapeTypeRectangle, 1.5f, 2.0f, 14.0f, 8.0f, 0.5f},
    {"RectBottomRightOutside", VC::kShapeTypeRectangle, 62.0f, 46.0f, 14.0f, 8.0f, -0.4f},
    {"RectThin", VC::kShapeTypeRectangle, 20.0f, 20.0f, 0.8f, 30.0f, 0.0011f},
    {"RectNegativeWidth", VC::kShapeTypeRectangle, 20.0f, 20.0f, -10.0f, 8.0f, 0.6f},
    {"CircleSmall", VC::kShapeTypeCircle, 5.0f, 5.0f, 2.0f, 0, 0},
    {"CircleOffCentre", VC::kShapeTypeCircle, 30.37f, 21.81f, 11.6f, 0, 0},
    {"CircleTopLeftOutside", VC::kShapeTypeCircle, 2.2f, 1.4f, 7.3f, 0, 0},
    {"CircleRightOutside", VC::kShapeTypeCircle, 60.0f, 24.0f, 9.0f, 0, 0},
    {"EllipseAxis", VC::kShapeTypeEllipse, 25.0f, 20.0f, 30.0f, 12.0f, 0.0f},
    {"Ellipse0_4", VC::kShapeTypeEllipse, 25.3f, 20.6f, 30.0f, 12.0f, 0.4f},
    {"Ellipse1_9", VC::kShapeTypeEllipse, 25.3f, 20.6f, 18.0f, 31.0f, 1.9f},
    {"EllipseNegativeAngle", VC::kShapeTypeEllipse, 31.0f, 23.0f, 24.0f, 9.0f, -2.2f},
    {"EllipseTopLeftOutside", VC::kShapeTypeEllipse, 3.0f, 2.5f, 16.0f, 10.0f, 0.8f},
    {"EllipseBottomOutside", VC::kShapeTypeEllipse, 32.0f, 46.0f, 20.0f, 14.0f, -0.3f},
};

// Any type other than rectangle and circle becomes an ellipse here. A new kind in the table needs
// its own branch in this function, in modelPixels and in mismatchesWithGeometry, or it would be
// tested as an ellipse.
GenericShape makeShape(const RegionCase& c) {
    GenericShape shape;
    if (c.type == VC::kShapeTypeRectangle)
        shape.setRectangle(VC::Rectangle(FloatPoint(c.cx, c.cy), c.w, c.h, c.angle));
    else if (c.type == VC::kShapeTypeCircle)
        shape.setCircle(VC::Circle(FloatPoint(c.cx, c.cy), c.w));
    else
        shape.setEllipse(VC::Ellipse(FloatPoint(c.cx, c.cy), c.w, c.h, c.angle));
    return shape;
}

// Works from the table numbers and not from the GenericShape, so a value stored or read back
// wrongly shows up as a pixel difference instead of cancelling out.
model::PixelSet modelPixels(const RegionCase& c) {
    if (c.type == VC::kShapeTypeRectangle)
        return model::rectanglePixels(c.cx, c.cy, c.w, c.h, c.angle);
    if (c.type == VC::kShapeTypeCircle)
        return model::circlePixels(c.cx, c.cy, c.w);
    return model::ellipsePixels(c.cx, c.cy, c.w, c.h, c.angle);
}

// Counts the pixels that disagree with the exact outline of the region, leaving out those closer
// to the border than the tolerance. This does not depend on the row by row method of the model.
int mismatchesWithGeometry(const RegionCase& c, const model::PixelSet& pixels) {
    if (c.type == VC::kShapeTypeRectangle) {
        // Slopes are truncated to 1/1024 pixel per row; the axis path ignores
        // angles inside its tolerance.
        // A turned rectangle has the same corners whatever the signs of its sizes.
        const double tolerance = 0.02 + (std::fabs(c.w) + std::fabs(c.h)) / 512.0;
        // The allowance grows with the size because a slope error adds up over the rows: 20 by 9
        // gives 0.02 + 29 / 512 = 0.077 pixels.
        return model::geometryMismatches(
            pixels, model::rectangleClearance(c.cx, c.cy, std::fabs(c.w), std::fabs(c.h), c.angle),
            0.0, tolerance, 64);
    }
    if (c.type == VC::kShapeTypeCircle)
        return model::geometryMismatches(pixels, model::circleClearance(c.cx, c.cy, c.w), 0.0, 1e-3,
                                         64);
    // The -0.5 goes with the ellipse rows being sampled half a pixel higher than those of the
    // other kinds, which pass 0.0.
    return model::geometryMismatches(pixels, model::ellipseClearance(c.cx, c.cy, c.w, c.h, c.angle),
                                     -0.5, 1e-3, 64);
}

// Has no state of its own; it ties the tests below to the table, so they run once for every row of
// kRegions.
class RegionRaster : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionRaster, MatchesModelPixelForPixel) {
    const RegionCase& c = GetParam();
    const GenericShape shape = makeShape(c);
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    ASSERT_EQ(shape.rasterize(runs), VC::kShapeDone);
    // The kinds in the table are convex, so a row can hold no more than one run. Masked shapes do
    // not keep this rule.
    EXPECT_TRUE(model::oneRunPerRow(runs));
    EXPECT_TRUE(model::sortedAndDisjoint(runs));
    const model::PixelSet pixels = model::pixelsOf(runs);
    // This comparison has no tolerance: a single pixel gained or lost at a row's end fails, even
    // where the geometry check below would accept it.
    EXPECT_EQ(pixels, modelPixels(c));
    EXPECT_EQ(mismatchesWithGeometry(c, pixels), 0);
}

TEST_P(RegionRaster, ClipsToImageAsModelDoes) {
    const RegionCase& c = GetParam();
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    ASSERT_EQ(makeShape(c).rasterize(runs), VC::kShapeDone);
    // Clipping changes the list in place. The box corners are inclusive, hence the width and
    // height less one, and the model is cut with the same limits.
    ASSERT_EQ(
        VC::clipStreaksToBox(runs, VC::IntBox(0, 0, kImageWidth - 1, kImageHeight - 1), nullptr),
        VC::kShapeDone);
    EXPECT_TRUE(model::sortedAndDisjoint(runs));
    EXPECT_EQ(model::pixelsOf(runs),
              model::withinBox(modelPixels(c), 0, 0, kImageWidth - 1, kImageHeight - 1));
}

TEST_P(RegionRaster, TransformAndRasterizeLeavesShapeAndMatchesMovedModel) {
    const RegionCase& c = GetParam();
    const GenericShape shape = makeShape(c);
    // The angle and its cosine and sine are separate fields of the transform, so all three have to
    // be set together.
    VC::Transform t;
    t.translation = FloatPoint(3.25f, -1.5f);
    // The origin is the centre before the move. After the translation the centre is 3.25, -1.5
    // away from it, so the rotation moves the centre as well as turning the shape.
    t.rotationOrigin = FloatPoint(c.cx, c.cy);
    t.rotationAngle = 0.25f;
    t.cosOfRotation = std::cos(0.25f);
    t.sinOfRotation = std::sin(0.25f);
    StreakList runs(VC::kStreakWorkListCapacity, nullptr);
    ASSERT_EQ(shape.transformAndRasterize(t, runs), VC::kShapeDone);
    // The move must happen on a copy, so the shape still equals one built afresh from the table.
    EXPECT_TRUE(shape.isEqual(makeShape(c)));

    // The centre is moved by the translation and turns about itself.
    RegionCase moved = c;
    moved.cx = c.cx + 3.25f;
    moved.cy = c.cy - 1.5f;
    // Translation comes first and the turn about the old centre second; the other order would
    // leave the centre at the plain translated position.
    const model::P turned = model::turnAbout({moved.cx, moved.cy}, {c.cx, c.cy}, 0.25f);
    moved.cx = turned.x;
    moved.cy = turned.y;
    // A circle has no angle to update. For the other kinds the sum is normalized as well, since
    // RectBeyondPi goes from 4.0 to 4.25.
    if (c.type != VC::kShapeTypeCircle)
        moved.angle = model::oneStepNormalize(c.angle + 0.25f);
    EXPECT_EQ(model::pixelsOf(runs), modelPixels(moved));
}

INSTANTIATE_TEST_SUITE_P(Table, RegionRaster, ::testing::ValuesIn(kRegions),
                         [](const ::testing::TestParamInfo<RegionCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, which is why the table writes
                             // 0_3 and Minus0_9.
                             return std::string(param.param.name);
                         });

// Without a kind, the calls that return a status report kShapeNoKind, while the plain queries
// answer with zeros or false. A caller that needs to tell a nil shape from an empty one has to
// look at the type id.
TEST(GenericShape, NewShapeIsNilAndHasNoKind) {
    const GenericShape nil;
    StreakList runs(10, nullptr);
    VC::PointList outline(8, nullptr);
    EXPECT_EQ(nil.getTypeId(), VC::kShapeTypeNil);
    EXPECT_EQ(nil.rasterize(runs), VC::kShapeNoKind);
    EXPECT_EQ(nil.transformAndRasterize(VC::Transform(), runs), VC::kShapeNoKind);
    EXPECT_EQ(nil.getOutline(outline), VC::kShapeNoKind);
    EXPECT_FALSE(nil.contains(FloatPoint(0, 0)));
    EXPECT_EQ(nil.getCenter(), FloatPoint(0, 0));
    const VC::Box box = nil.getBoundingBox();
    EXPECT_EQ(box.p0, FloatPoint(0, 0));
    EXPECT_EQ(box.p1, FloatPoint(0, 0));
    EXPECT_EQ(nil.area(), 0.0f);
}

TEST(GenericShape, PrintsNilShape) {
    ::testing::internal::CaptureStdout();
    GenericShape().print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Nil Shape\n");
}

TEST(GenericShape, ConstructsFromIntBoxAndRectangle) {
    const GenericShape box(VC::IntBox(1, 2, 3, 4));
    EXPECT_EQ(box.getTypeId(), VC::kShapeTypeIntBox);
    EXPECT_EQ(box.getIntBox().p1.y, 4);
    const GenericShape rect(VC::Rectangle(FloatPoint(5, 6), 7, 8, 0.5f));
    EXPECT_EQ(rect.getTypeId(), VC::kShapeTypeRectangle);
    EXPECT_EQ(rect.getRectangle().angle, 0.5f);
}

// The kinds share the same storage words, and a getter does not check the kind. Centre x and y
// come first for both kinds, and the circle's radius occupies the word the ellipse reads as its
// width, so radius 30 comes back as width 30.
TEST(GenericShape, GettersReadWordsInTheirOwnLayout) {
    GenericShape shape;
    shape.setEllipse(VC::Ellipse(FloatPoint(1, 2), 3, 4, 0.5f));
    shape.setCircle(VC::Circle(FloatPoint(10, 20), 30));
    // The circle leaves the ellipse's height and angle words as they were.
    const VC::Ellipse e = shape.getEllipse();
    EXPECT_EQ(e.center, FloatPoint(10, 20));
    EXPECT_EQ(e.width, 30.0f);
    EXPECT_EQ(e.height, 4.0f);
    EXPECT_EQ(e.angle, 0.5f);
    EXPECT_EQ(shape.getTypeId(), VC::kShapeTypeCircle);
}

TEST(GenericShape, SetShapeFromNilLeavesTarget) {
    GenericShape target;
    target.setCircle(VC::Circle(FloatPoint(4, 5), 6));
    // Copying from a nil shape does nothing, so setShape cannot be used to clear a target.
    target.setShape(GenericShape());
    EXPECT_EQ(target.getTypeId(), VC::kShapeTypeCircle);
    EXPECT_EQ(target.getCircle().radius, 6.0f);

    GenericShape source;
    source.setBox(VC::Box(1, 2, 3, 4));
    target.setShape(source);
    EXPECT_TRUE(target.isEqual(source));
}

// Here the name is free text for the failure message, not part of a test name, so spaces are fine.
struct EqualityCase {
    const char* name;
    GenericShape a, b;
    bool equal;
};

// This and the next two helpers fix the centre at 10, 10 and the height at 2 where there is one,
// so two shapes differ just in the argument under test.
GenericShape rect(float angle, float width = 4) {
    return GenericShape(VC::Rectangle(FloatPoint(10, 10), width, 2, angle));
}

GenericShape ellipse(float angle) {
    GenericShape s;
    s.setEllipse(VC::Ellipse(FloatPoint(10, 10), 4, 2, angle));
    return s;
}

GenericShape circle(float radius) {
    GenericShape s;
    s.setCircle(VC::Circle(FloatPoint(10, 10), radius));
    return s;
}

GenericShape box(float x1) {
    GenericShape s;
    s.setBox(VC::Box(0, 0, x1, 5));
    return s;
}

TEST(GenericShape, EqualityByKindAndAngleTolerance) {
    const EqualityCase cases[] = {
        {"angles 5e-6 apart", rect(1.0f), rect(1.000005f), true},
        {"angles 2e-5 apart", rect(1.0f), rect(1.00002f), false},
        {"widths differ", rect(1.0f), rect(1.0f, 4.5f), false},
        {"rectangle and ellipse", rect(1.0f), ellipse(1.0f), false},
        {"ellipses 5e-6 apart", ellipse(0.2f), ellipse(0.200005f), true},
        {"circles", circle(3), circle(3), true},
        {"circle radii", circle(3), circle(3.0001f), false},
        {"boxes", box(4), box(4), true},
        {"box corners", box(4), box(4.5f), false},
        {"int boxes", GenericShape(VC::IntBox(0, 0, 4, 4)), GenericShape(VC::IntBox(0, 0, 4, 4)),
         true},
        {"int box corner", GenericShape(VC::IntBox(0, 0, 4, 4)),
         GenericShape(VC::IntBox(0, 0, 4, 5)), false},
        {"box and int box", box(4), GenericShape(VC::IntBox(0, 0, 4, 5)), false},
        {"nil and nil", GenericShape(), GenericShape(), true},
        {"circle and nil", circle(3), GenericShape(), false},
    };
    for (const EqualityCase& c : cases)
        EXPECT_EQ(c.a.isEqual(c.b), c.equal) << c.name;
}

TEST(GenericShape, AreaByKind) {
    const float pi = 3.1415927f;
    EXPECT_FLOAT_EQ(box(4).area(), 20.0f);
    // Integer corners are inclusive, so 0 to 9 by 0 to 4 is 10 * 5 = 50 pixels, whereas the float
    // box above is plainly 4 * 5 = 20.
    EXPECT_FLOAT_EQ(GenericShape(VC::IntBox(0, 0, 9, 4)).area(), 50.0f);
    EXPECT_FLOAT_EQ(rect(0.3f).area(), 8.0f);
    EXPECT_FLOAT_EQ(circle(2).area(), 4 * pi);
    // Full width times full height times pi: four times the true area.
    EXPECT_NEAR(ellipse(0.0f).area(), 25.13f, 0.01f);
}

TEST(GenericShape, ScaleROIScalesRotatedShapesAndCircles) {
    GenericShape r = rect(0.3f);
    // The centre is scaled along with the sizes, as if the whole image were resized, so 10 becomes
    // 5; the angle stays as it is.
    r.scaleROI(0.5f);
    const VC::Rectangle scaled = r.getRectangle();
    EXPECT_EQ(scaled.center, FloatPoint(5, 5));
    EXPECT_EQ(scaled.width, 2.0f);
    EXPECT_EQ(scaled.height, 1.0f);
    EXPECT_EQ(scaled.angle, 0.3f);

    GenericShape c = circle(3);
    c.scaleROI(2.0f);
    EXPECT_EQ(c.getCircle().center, FloatPoint(20, 20));
    EXPECT_EQ(c.getCircle().radius, 6.0f);
}

TEST(GenericShape, ScaleROIOfBoxPrintsAndChangesNothing) {
    GenericShape b = box(4);
    ::testing::internal::CaptureStdout();
    // Boxes are not scaled. The call reports this on standard output with the kind's id, and the
    // shape keeps its values.
    b.scaleROI(2.0f);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "GenericShape::scaleROI: unhandled shape type id 1\n");
    EXPECT_TRUE(b.isEqual(box(4)));
}

TEST(GenericShape, TransformAndDownscaleStoreBack) {
    GenericShape r = rect(0.5f);
    VC::Transform t;
    t.translation = FloatPoint(2, 3);
    r.transform(t);
    EXPECT_EQ(r.getRectangle().center, FloatPoint(12, 13));
    r.inverseTransform(t);
    EXPECT_EQ(r.getRectangle().center, FloatPoint(10, 10));
    // One level halves everything: the width goes from 4 to 2 and the centre from 10 to 5. The
    // result is written back into the stored words.
    EXPECT_EQ(r.downscale(1), VC::kShapeDone);
    EXPECT_EQ(r.getRectangle().width, 2.0f);
    EXPECT_EQ(r.getCenter(), FloatPoint(5, 5));
}

} // namespace
