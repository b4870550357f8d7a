/*
 * Keeps a linear or circular path as a type id and a flat array of floats, and does no geometry
 * itself. An operation unpacks the array into a temporary Held, whose path pointer selects the
 * real path object, and forwards the call to it. Queries drop the temporary afterwards, while the
 * moving operations write it back through store. The order of the values is agreed between each
 * setter and its getter alone, so the two must change together. When the type id is neither linear
 * nor circular the pointer stays null, and each operation then has its own fallback.
 */
#include "vision/paths/GenericPath.h"

#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"

#include <cstdio>

namespace VC {

namespace {

// The linear layout leaves the last of the kValueCount slots unused; the circular one fills them
// all, so another circular value needs a larger array.
constexpr int32_t kLinearValueCount = 7;
constexpr int32_t kCircularValueCount = 8;

// scalePath's span; twice that when the path doubles.
constexpr float kScaledSpan = 13.0f;
constexpr float kDoubledSpan = 26.0f;

FloatPoint scaled(const FloatPoint& p, float factor) {
    return FloatPoint(p.x * factor, p.y * factor);
}

} // namespace

// The pointer aims into this same object, which is why Held cannot be copied: a copy would point
// into its source. A type id that matches neither kind leaves it null.
GenericPath::Held::Held(const GenericPath& generic) {
    if (generic.typeId == kLinearPath) {
        linear = generic.getLinearPath();
        path = &linear;
    } else if (generic.typeId == kCircularPath) {
        circular = generic.getCircularPath();
        path = &circular;
    }
}

// The kind is recognised by which member the pointer addresses, so an operation on the held path
// cannot change the kind. Without a path nothing is written.
void GenericPath::store(const Held& held) {
    if (held.path == &held.linear)
        setLinearPath(held.linear);
    else if (held.path == &held.circular)
        setCircularPath(held.circular);
}

// Only the first seven values are written. The eighth and the direction keep what an earlier
// circular path left there, which does no harm because linear reads and comparisons never reach
// them.
void GenericPath::setLinearPath(const LinearPath& path) {
    typeId = kLinearPath;
    const float linear[kLinearValueCount] = {
        path.startPoint.x, path.startPoint.y,    path.endPoint.x,    path.endPoint.y,
        path.span,         path.spineSampleRate, path.spanSampleRate};
    for (int32_t i = 0; i < kLinearValueCount; ++i)
        values[i] = linear[i];
}

void GenericPath::setCircularPath(const CircularPath& path) {
    typeId = kCircularPath;
    const float circular[kCircularValueCount] = {
        path.center.x,        path.center.y, path.spineRadius,     path.startAngleRadians,
        path.endAngleRadians, path.span,     path.spineSampleRate, path.spanSampleRate};
    for (int32_t i = 0; i < kCircularValueCount; ++i)
        values[i] = circular[i];
    // Stored as exactly 0 or 1, so that isEqual can compare the direction as a plain integer.
    positiveDirection = path.positiveDirection ? 1 : 0;
}

LinearPath GenericPath::getLinearPath() const {
    return LinearPath(FloatPoint(values[0], values[1]), FloatPoint(values[2], values[3]), values[4],
                      values[5], values[6]);
}

CircularPath GenericPath::getCircularPath() const {
    return CircularPath(FloatPoint(values[0], values[1]), values[2], values[3], values[4],
                        positiveDirection != 0, values[5], values[6], values[7]);
}

// Also tells isEqual how many leading values are meaningful for the kind; 0 stands for Nil and for
// unknown ids alike.
int32_t GenericPath::valueCountOfType() const {
    if (typeId == kLinearPath)
        return kLinearValueCount;
    if (typeId == kCircularPath)
        return kCircularValueCount;
    return 0;
}

bool GenericPath::isEqual(const GenericPath& other) const {
    if (typeId != other.typeId)
        return false;
    if (typeId == kNilPath)
        return true;
    const int32_t count = valueCountOfType();
    // An unknown id has no known layout to compare, so such a path is not equal to anything, not
    // even to itself.
    if (count == 0)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        // This is a float comparison and not a byte comparison: -0 equals 0, and a NaN makes a
        // path differ from its own copy.
        if (values[i] != other.values[i])
            return false;
    }
    // The direction counts for circular paths only, since a linear path may still carry an old
    // one.
    return typeId != kCircularPath || positiveDirection == other.positiveDirection;
}

// The factor scales about the image origin, so a start point of (10, 20) with factor 2 moves to
// (20, 40). A circular path loses its arc and turns linear. The old span does not enter the
// result.
void GenericPath::scalePath(float factor) {
    const Held held(*this);
    if (held.path == nullptr)
        return;
    const float newSpan = factor == 2.0f ? kDoubledSpan : kScaledSpan;
    setLinearPath(LinearPath(scaled(held.path->getStartPoint(), factor),
                             scaled(held.path->getEndPoint(), factor), newSpan, 1.0f, 1.0f));
}

// The move happens on the unpacked copy, so without the final store the stored values would stay
// as they were.
void GenericPath::transform(const Transform& t) {
    Held held(*this);
    if (held.path == nullptr)
        return;
    held.path->transform(t);
    store(held);
}

void GenericPath::inverseTransform(const Transform& t) {
    Held held(*this);
    if (held.path == nullptr)
        return;
    held.path->inverseTransform(t);
    store(held);
}

int GenericPath::downscale(int32_t levels) {
    Held held(*this);
    if (held.path == nullptr)
        return kShapeDone;
    const int status = held.path->downscale(levels);
    // The path is written back whatever status the held path returned, and that status is passed
    // on unchanged.
    store(held);
    return status;
}

void GenericPath::print() const {
    std::printf("(Generic) ");
    const Held held(*this);
    if (held.path != nullptr)
        held.path->print();
    else if (typeId == kNilPath)
        std::printf("Nil Path\n");
    else
        std::printf("Unknown Path Type [Error]\n");
}

// From here on the queries answer a missing path with a default-constructed or zero result, except
// those that return a status, which report kPathInvalid.
Box GenericPath::getBoundingBox() const {
    const Held held(*this);
    return held.path ? held.path->getBoundingBox() : Box();
}

IntBox GenericPath::getBoundingIntBox() const {
    const Held held(*this);
    return held.path ? held.path->getBoundingIntBox() : IntBox();
}

int GenericPath::rasterize(StreakList& streaks) const {
    const Held held(*this);
    return held.path ? held.path->rasterize(streaks) : kPathInvalid;
}

int GenericPath::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    const Held held(*this);
    return held.path ? held.path->transformAndRasterize(t, streaks) : kPathInvalid;
}

bool GenericPath::contains(const FloatPoint& p) const {
    const Held held(*this);
    return held.path ? held.path->contains(p) : false;
}

FloatPoint GenericPath::getCenter() const {
    const Held held(*this);
    return held.path ? held.path->getCenter() : FloatPoint();
}

FloatPoint GenericPath::getStartPoint() const {
    const Held held(*this);
    return held.path ? held.path->getStartPoint() : FloatPoint();
}

FloatPoint GenericPath::getEndPoint() const {
    const Held held(*this);
    return held.path ? held.path->getEndPoint() : FloatPoint();
}

float GenericPath::getSpineLength() const {
    const Held held(*this);
    return held.path ? held.path->getSpineLength() : 0.0f;
}

float GenericPath::getSpan() const {
    const Held held(*this);
    return held.path ? held.path->getSpan() : 0.0f;
}

bool GenericPath::isClosed() const {
    const Held held(*this);
    return held.path ? held.path->isClosed() : false;
}

int32_t GenericPath::getSpineSampleCount() const {
    const Held held(*this);
    return held.path ? held.path->getSpineSampleCount() : 0;
}

int32_t GenericPath::getSpanSampleCount() const {
    const Held held(*this);
    return held.path ? held.path->getSpanSampleCount() : 0;
}

Anchor GenericPath::getAnchor() const {
    const Held held(*this);
    return held.path ? held.path->getAnchor() : Anchor();
}

FloatPoint GenericPath::pointAt(const FloatPoint& position) const {
    const Held held(*this);
    return held.path ? held.path->pointAt(position) : FloatPoint();
}

FloatPoint GenericPath::pointAt(int16_t spineIndex, int16_t spanIndex) const {
    const Held held(*this);
    return held.path ? held.path->pointAt(spineIndex, spanIndex) : FloatPoint();
}

int GenericPath::sampleImage(const GrayImage& source, GrayImage& destination) const {
    const Held held(*this);
    return held.path ? held.path->sampleImage(source, destination) : kPathInvalid;
}

} // namespace VC
