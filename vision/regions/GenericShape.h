#pragma once

#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"
#include "vision/geometry/Shape.h"
#include "vision/regions/Circle.h"
#include "vision/regions/Ellipse.h"
#include "vision/regions/Rectangle.h"

#include <cstdint>

namespace VC {

// Type ids of a generic shape; they are stored in inspection files.
constexpr int32_t kShapeTypeNil = 0;
constexpr int32_t kShapeTypeBox = 1;
constexpr int32_t kShapeTypeIntBox = 2;
constexpr int32_t kShapeTypeRectangle = 3;
constexpr int32_t kShapeTypeCircle = 4;
constexpr int32_t kShapeTypeEllipse = 5;
constexpr int32_t kShapeTypePolygon = 6; // has no geometry

// Angles of rectangles and ellipses compare equal closer than this.
constexpr float kShapeAngleTolerance = 1e-5f;

// Holds one shape by its type id in storage shared by all kinds: 32-bit words
// in the held kind's own order (box x0 y0 x1 y1; rectangle and ellipse centre
// x, y, width, height, angle; circle centre x, y, radius). Words a kind does
// not use keep what they held before, and the getters read the words in their
// own kind's layout whatever the type id.
class GenericShape : public Shape {
public:
    static constexpr int kDataWords = 5;

    GenericShape() = default;
    explicit GenericShape(const IntBox& box);
    explicit GenericShape(const Rectangle& rectangle);
    GenericShape(const GenericShape&) = default;
    GenericShape& operator=(const GenericShape&) = default;

    int32_t getTypeId() const { return typeId; }

    void setBox(const Box& box);
    void setIntBox(const IntBox& box);
    void setRectangle(const Rectangle& rectangle);
    void setCircle(const Circle& circle);
    void setEllipse(const Ellipse& ellipse);
    // Takes the other's shape when it has geometry (types 1 to 5); else this
    // shape stays as it is.
    void setShape(const GenericShape& other);

    Box getBox() const;
    IntBox getIntBox() const;
    Rectangle getRectangle() const;
    Circle getCircle() const;
    Ellipse getEllipse() const;

    // Decided by the other's type; angles within kShapeAngleTolerance.
    bool isEqual(const GenericShape& other) const;
    // Sizes result arrays; 0 for a shape without geometry.
    float area() const;
    // Rectangles, ellipses and circles only; other kinds print a message.
    void scaleROI(float factor);

    // Dispatched to the held shape. A shape without geometry (Nil, polygon,
    // unknown id) does not move, has an empty box and centre, contains
    // nothing, and answers kShapeNoKind to rasterising and outlines.
    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    int getOutline(PointList& outline) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

private:
    float floatWord(int i) const;
    int32_t intWord(int i) const;
    void setFloatWord(int i, float value);
    void setIntWord(int i, int32_t value);
    void setRotated(int32_t type, const Rectangle& shape);
    Rectangle rotatedWords() const;
    // One value of every kind; the held one is built from the words.
    struct Held;
    // The held kind as a Shape inside `held`, or null for a shape without geometry.
    Shape* buildHeld(Held& held) const;
    void storeBack(const Held& held);

    int32_t typeId = kShapeTypeNil;
    uint32_t data[kDataWords] = {};
};

} // namespace VC
