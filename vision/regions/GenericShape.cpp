/*
 * Stores one of several shape kinds as a type id plus raw data words, and offers the shape
 * operations on whichever kind is held. An operation typically rebuilds the concrete object into a
 * local Held, calls it through a Shape pointer and, if it changed the object, packs it back into
 * the words. The type id governs both directions, so it must match the words. Ids without a
 * concrete class, such as nil and polygon, yield a null pointer, and each operation picks its own
 * fallback for that.
 */
#include "vision/regions/GenericShape.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace VC {

// Room for one object of each concrete kind, so that buildHeld can return a Shape pointer without
// allocating. Only the member matching the type id is filled, and the pointer is good only while
// the Held lives.
struct GenericShape::Held {
    Box box;
    IntBox intBox;
    Rectangle rectangle;
    Circle circle;
    Ellipse ellipse;
};

GenericShape::GenericShape(const IntBox& box) {
    setIntBox(box);
}

GenericShape::GenericShape(const Rectangle& rectangle) {
    setRectangle(rectangle);
}

float GenericShape::floatWord(int i) const {
    float value;
    // Copying the bytes reads the word's bit pattern as a float without breaking the aliasing
    // rules; a cast of the value would convert it instead.
    std::memcpy(&value, &data[i], sizeof value);
    return value;
}

int32_t GenericShape::intWord(int i) const {
    int32_t value;
    std::memcpy(&value, &data[i], sizeof value);
    return value;
}

void GenericShape::setFloatWord(int i, float value) {
    std::memcpy(&data[i], &value, sizeof value);
}

void GenericShape::setIntWord(int i, int32_t value) {
    std::memcpy(&data[i], &value, sizeof value);
}

void GenericShape::setBox(const Box& box) {
    typeId = kShapeTypeBox;
    setFloatWord(0, box.p0.x);
    setFloatWord(1, box.p0.y);
    setFloatWord(2, box.p1.x);
    setFloatWord(3, box.p1.y);
}

// The corners are stored as integers, not floats, so they keep full 32-bit precision and must be
// read back with intWord.
void GenericShape::setIntBox(const IntBox& box) {
    typeId = kShapeTypeIntBox;
    setIntWord(0, box.p0.x);
    setIntWord(1, box.p0.y);
    setIntWord(2, box.p1.x);
    setIntWord(3, box.p1.y);
}

// Rectangle and ellipse share this five-word layout: centre x, centre y, width, height, angle.
// Only the type id tells them apart.
void GenericShape::setRotated(int32_t type, const Rectangle& shape) {
    typeId = type;
    setFloatWord(0, shape.center.x);
    setFloatWord(1, shape.center.y);
    setFloatWord(2, shape.width);
    setFloatWord(3, shape.height);
    setFloatWord(4, shape.angle);
}

void GenericShape::setRectangle(const Rectangle& rectangle) {
    setRotated(kShapeTypeRectangle, rectangle);
}

void GenericShape::setEllipse(const Ellipse& ellipse) {
    setRotated(kShapeTypeEllipse, ellipse);
}

void GenericShape::setCircle(const Circle& circle) {
    // A circle uses three words; later words keep whatever an earlier kind left there, and
    // getCircle does not read them.
    typeId = kShapeTypeCircle;
    setFloatWord(0, circle.center.x);
    setFloatWord(1, circle.center.y);
    setFloatWord(2, circle.radius);
}

void GenericShape::setShape(const GenericShape& other) {
    Held held;
    // Checked before anything is written, so a source without a concrete class leaves this shape
    // as it was.
    if (other.buildHeld(held) == nullptr)
        return;
    // The id has to be set first, because storeBack chooses the member of held to pack by this
    // shape's own id.
    typeId = other.typeId;
    storeBack(held);
}

Box GenericShape::getBox() const {
    return Box(floatWord(0), floatWord(1), floatWord(2), floatWord(3));
}

IntBox GenericShape::getIntBox() const {
    return IntBox(intWord(0), intWord(1), intWord(2), intWord(3));
}

Rectangle GenericShape::rotatedWords() const {
    return Rectangle(FloatPoint(floatWord(0), floatWord(1)), floatWord(2), floatWord(3),
                     floatWord(4));
}

Rectangle GenericShape::getRectangle() const {
    return rotatedWords();
}

Ellipse GenericShape::getEllipse() const {
    const Rectangle r = rotatedWords();
    return Ellipse(r.center, r.width, r.height, r.angle);
}

Circle GenericShape::getCircle() const {
    return Circle(FloatPoint(floatWord(0), floatWord(1)), floatWord(2));
}

// Unpacks the words into the matching member of held and returns it as a Shape, so that virtual
// calls reach the right class. The result is a copy: changes to it reach the words only through
// storeBack.
Shape* GenericShape::buildHeld(Held& held) const {
    switch (typeId) {
    case kShapeTypeBox:
        held.box = getBox();
        return &held.box;
    case kShapeTypeIntBox:
        held.intBox = getIntBox();
        return &held.intBox;
    case kShapeTypeRectangle:
        held.rectangle = getRectangle();
        return &held.rectangle;
    case kShapeTypeCircle:
        held.circle = getCircle();
        return &held.circle;
    case kShapeTypeEllipse:
        held.ellipse = getEllipse();
        return &held.ellipse;
    default:
        return nullptr;
    }
}

// The reverse of buildHeld. It must run with the same type id, or it would pack a member that was
// never filled.
void GenericShape::storeBack(const Held& held) {
    switch (typeId) {
    case kShapeTypeBox:
        setBox(held.box);
        break;
    case kShapeTypeIntBox:
        setIntBox(held.intBox);
        break;
    case kShapeTypeRectangle:
        setRectangle(held.rectangle);
        break;
    case kShapeTypeCircle:
        setCircle(held.circle);
        break;
    case kShapeTypeEllipse:
        setEllipse(held.ellipse);
        break;
    default:
        break;
    }
}

namespace {

// Centre and extents must match exactly, while the angles may differ by less than the tolerance.
bool sameRotated(const Rectangle& a, const Rectangle& b) {
    return a.center == b.center && a.width == b.width && a.height == b.height &&
           std::fabs(a.angle - b.angle) < kShapeAngleTolerance;
}

} // namespace

bool GenericShape::isEqual(const GenericShape& other) const {
    switch (other.typeId) {
    case kShapeTypeNil:
    case kShapeTypePolygon:
        return typeId == other.typeId;
    case kShapeTypeBox: {
        // This shape's words are unpacked before its type is known to match; if it holds another
        // kind, the type test makes the result false whatever they contain.
        const Box a = getBox(), b = other.getBox();
        return typeId == other.typeId && a.p0 == b.p0 && a.p1 == b.p1;
    }
    case kShapeTypeIntBox: {
        const IntBox a = getIntBox(), b = other.getIntBox();
        return typeId == other.typeId && a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x &&
               a.p1.y == b.p1.y;
    }
    case kShapeTypeRectangle:
    case kShapeTypeEllipse:
        return typeId == other.typeId && sameRotated(rotatedWords(), other.rotatedWords());
    case kShapeTypeCircle: {
        const Circle a = getCircle(), b = other.getCircle();
        return typeId == other.typeId && a.center == b.center && a.radius == b.radius;
    }
    // An id not listed above equals nothing, not even the same id.
    default:
        return false;
    }
}

float GenericShape::area() const {
    switch (typeId) {
    case kShapeTypeBox: {
        const Box b = getBox();
        return (b.p1.x - b.p0.x) * (b.p1.y - b.p0.y);
    }
    case kShapeTypeIntBox: {
        const IntBox b = getIntBox();
        // Both corners belong to an integer box, hence the + 1: corners (2, 3) and (5, 4) give 4 x
        // 2 = 8, where a float box gives 3 x 1 = 3. Widening to 64 bits first keeps extreme
        // corners from overflowing.
        const int64_t w = int64_t{b.p1.x} - b.p0.x + 1;
        const int64_t h = int64_t{b.p1.y} - b.p0.y + 1;
        return static_cast<float>(w) * static_cast<float>(h);
    }
    case kShapeTypeRectangle:
        return getRectangle().area();
    case kShapeTypeCircle:
        return getCircle().area();
    case kShapeTypeEllipse:
        return getEllipse().area();
    default:
        return 0.0f;
    }
}

void GenericShape::scaleROI(float factor) {
    switch (typeId) {
    case kShapeTypeRectangle:
    case kShapeTypeEllipse:
        // Position scales along with size, but the angle in word 4 is left alone.
        for (int i = 0; i < 4; ++i)
            setFloatWord(i, floatWord(i) * factor);
        break;
    case kShapeTypeCircle:
        // Centre and radius: (10, 20) with radius 4 becomes (5, 10) with radius 2 for a factor of
        // 0.5.
        for (int i = 0; i < 3; ++i)
            setFloatWord(i, floatWord(i) * factor);
        break;
    default:
        std::printf("GenericShape::scaleROI: unhandled shape type id %d\n", typeId);
        break;
    }
}

void GenericShape::transform(const Transform& t) {
    Held held;
    // With no concrete class to build, the call does nothing.
    if (Shape* shape = buildHeld(held)) {
        shape->transform(t);
        storeBack(held);
    }
}

void GenericShape::inverseTransform(const Transform& t) {
    Held held;
    if (Shape* shape = buildHeld(held)) {
        shape->inverseTransform(t);
        storeBack(held);
    }
}

int GenericShape::downscale(int32_t levels) {
    Held held;
    Shape* shape = buildHeld(held);
    // Having nothing to scale counts as success here, unlike in rasterize and getOutline, which
    // return kShapeNoKind.
    if (shape == nullptr)
        return kShapeDone;
    const int status = shape->downscale(levels);
    // The words are updated whatever the status, so a caller that gets a failure may still find
    // the shape changed.
    storeBack(held);
    return status;
}

void GenericShape::print() const {
    Held held;
    if (const Shape* shape = buildHeld(held))
        shape->print();
    else if (typeId == kShapeTypeNil)
        std::printf("Nil Shape\n");
    else if (typeId == kShapeTypePolygon)
        std::printf("Polygon [Not Implemented]\n");
    else
        std::printf("Unknown Shape Type [Error]\n");
}

Box GenericShape::getBoundingBox() const {
    Held held;
    const Shape* shape = buildHeld(held);
    return shape ? shape->getBoundingBox() : Box();
}

IntBox GenericShape::getBoundingIntBox() const {
    Held held;
    const Shape* shape = buildHeld(held);
    return shape ? shape->getBoundingIntBox() : IntBox();
}

int GenericShape::rasterize(StreakList& streaks) const {
    Held held;
    const Shape* shape = buildHeld(held);
    // Without a concrete class the list is not touched, so a caller must check the status before
    // reading runs from it.
    return shape ? shape->rasterize(streaks) : kShapeNoKind;
}

int GenericShape::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    // Moving a copy keeps this shape unchanged. If there is no concrete class, the move is skipped
    // and rasterize supplies the kShapeNoKind status.
    GenericShape moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

int GenericShape::getOutline(PointList& outline) const {
    Held held;
    const Shape* shape = buildHeld(held);
    return shape ? shape->getOutline(outline) : kShapeNoKind;
}

bool GenericShape::contains(const FloatPoint& p) const {
    Held held;
    const Shape* shape = buildHeld(held);
    return shape ? shape->contains(p) : false;
}

FloatPoint GenericShape::getCenter() const {
    Held held;
    const Shape* shape = buildHeld(held);
    // The default point also stands for "no shape", so a caller that must tell the two apart has
    // to look at the type id.
    return shape ? shape->getCenter() : FloatPoint();
}

} // namespace VC
