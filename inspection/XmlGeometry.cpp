/*
 * Turns shapes, masked shapes, paths, anchors, transforms and integer lists into nodes under a
 * parent element, and reads all but the transforms back. A shape or path is stored as a type
 * number and a node of that kind; the reader takes the number first and then looks for just that
 * kind's node. The value writers answer null for a null parent, so a node that could not be added
 * makes its whole `&&` chain fail without a test of its own. Nodes linked before a failure stay in
 * the tree, so null means the parent may hold a partial form.
 */
#include "inspection/XmlGeometry.h"

#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/geometry/Transform.h"
#include "vision/paths/GenericPath.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdio>

namespace Insp {

namespace {

// These names are part of the stored format. Writers and readers share them, so changing one makes
// that part of documents written earlier unreadable.
constexpr char kRoiType[] = "ROIType";
constexpr char kPathType[] = "PathType";
constexpr char kShapeNode[] = "GenericShape";
constexpr char kMasksNode[] = "Masks";
constexpr char kNilNode[] = "NIL";
constexpr char kIntBoxNode[] = "IntBox";
constexpr char kRectangleNode[] = "Rectangle";
constexpr char kCircleNode[] = "Circle";
constexpr char kEllipseNode[] = "Ellipse";
constexpr char kLinearPathNode[] = "LinearPath";
constexpr char kCircularPathNode[] = "CircularPath";
constexpr char kIntListNode[] = "IntList";
// Room for "Element" and an index: 7 letters, at most 10 digits and the terminator make 18.
constexpr int32_t kElementName = 32;

// Turns the false of xmlLoadFailure into the code the composite readers answer. The format must
// take exactly one string.
int32_t failed(const char* format, const char* key) {
    xmlLoadFailure(format, key);
    return kXmlReadFailed;
}

// The kind's node, or null with the failure printed.
const TiXmlElement* kindNode(const TiXmlElement* parent, const char* type) {
    const TiXmlElement* node = findXMLNode(parent, type);
    if (node == nullptr)
        xmlLoadFailure("node %s is missing.", type);
    return node;
}

// Readers of one key that print which key could not be read.
bool readFloat(const TiXmlElement* node, const char* key, float& value) {
    // The right side runs only after a failed read; xmlLoadFailure answers false, so the result
    // stays false once the key is printed.
    return readXMLFloat(node, key, value) || xmlLoadFailure("problem reading '%s'.", key);
}

bool readFloatPoint(const TiXmlElement* node, const char* key, VC::FloatPoint& point) {
    return readXMLFloatPoint(node, key, point) || xmlLoadFailure("problem reading '%s'.", key);
}

bool readIntPoint(const TiXmlElement* node, const char* key, VC::IntPoint& point) {
    return readXMLIntPoint(node, key, point) || xmlLoadFailure("problem reading '%s'.", key);
}

bool readInt(const TiXmlElement* node, const char* key, int32_t& value) {
    return readXMLInt(node, key, value) || xmlLoadFailure("problem reading '%s'.", key);
}

// Rectangles and ellipses share their keys.
TiXmlElement* addRotated(TiXmlElement* parent, const char* type, const VC::Rectangle& shape) {
    TiXmlElement* node = addXMLNode(parent, type);
    // The reader looks every key up by name, so the order of these values carries no meaning.
    const bool written = addXMLFloatPoint(node, "CenterPoint", shape.center.x, shape.center.y) &&
                         addXMLFloat(node, "Width", shape.width) &&
                         addXMLFloat(node, "Height", shape.height) &&
                         addXMLFloat(node, "Angle", shape.angle);
    return written ? node : nullptr;
}

// Stops at the first key that cannot be read, when the shape may already hold some new values. The
// callers therefore pass a local object and drop it on failure.
bool readRotated(const TiXmlElement* parent, const char* type, VC::Rectangle& shape) {
    const TiXmlElement* node = kindNode(parent, type);
    return node != nullptr && readFloatPoint(node, "CenterPoint", shape.center) &&
           readFloat(node, "Width", shape.width) && readFloat(node, "Height", shape.height) &&
           readFloat(node, "Angle", shape.angle);
}

TiXmlElement* addCircle(TiXmlElement* parent, const VC::Circle& circle) {
    TiXmlElement* node = addXMLNode(parent, kCircleNode);
    const bool written =
        addXMLFloatPoint(node, "CenterPoint", circle.center.x, circle.center.y) &&
        addXMLFloat(node, "Radius", circle.radius);
    return written ? node : nullptr;
}

// The type number alone decides which node is wanted: a circle's number with only an "Ellipse"
// node beside it fails with "node Circle is missing."
bool readShapeOfKind(const TiXmlElement* parent, int32_t type, VC::GenericShape& shape) {
    switch (type) {
    case VC::kShapeTypeIntBox: {
        const TiXmlElement* node = kindNode(parent, kIntBoxNode);
        VC::IntBox box;
        if (node == nullptr || !readIntPoint(node, "ULPoint", box.p0) ||
            !readIntPoint(node, "LRPoint", box.p1))
            return false;
        // Set only once both corners are read, so a failed box leaves the shape with its former
        // kind and values. The other kinds follow the same order.
        shape.setIntBox(box);
        return true;
    }
    case VC::kShapeTypeRectangle: {
        VC::Rectangle rectangle;
        if (!readRotated(parent, kRectangleNode, rectangle))
            return false;
        shape.setRectangle(rectangle);
        return true;
    }
    case VC::kShapeTypeCircle: {
        const TiXmlElement* node = kindNode(parent, kCircleNode);
        VC::Circle circle;
        if (node == nullptr || !readFloatPoint(node, "CenterPoint", circle.center) ||
            !readFloat(node, "Radius", circle.radius))
            return false;
        shape.setCircle(circle);
        return true;
    }
    case VC::kShapeTypeEllipse: {
        VC::Ellipse ellipse;
        // An ellipse passes as the rectangle that readRotated fills; only the node name and the
        // setter differ from the rectangle case.
        if (!readRotated(parent, kEllipseNode, ellipse))
            return false;
        shape.setEllipse(ellipse);
        return true;
    }
    // The number of a shape that addXMLShape wrote as a "NIL" node also ends here, so such a shape
    // does not read back.
    default:
        xmlLoadFailure("%s refers to an unsupported shape type, '%d'.", kRoiType, type);
        return false;
    }
}

// The keys every path kind begins with.
bool addPathRates(TiXmlElement* node, const VC::Path& path) {
    return addXMLFloat(node, "SpanSampleRate", path.spanSampleRate) &&
           addXMLFloat(node, "SpineSampleRate", path.spineSampleRate) &&
           addXMLFloat(node, "Span", path.span);
}

// Fills the part both path kinds share; the caller then reads the kind's own keys from the same
// node.
bool readPathRates(const TiXmlElement* node, VC::Path& path) {
    return readFloat(node, "SpanSampleRate", path.spanSampleRate) &&
           readFloat(node, "SpineSampleRate", path.spineSampleRate) &&
           readFloat(node, "Span", path.span);
}

TiXmlElement* addLinearPath(TiXmlElement* parent, const VC::LinearPath& path) {
    TiXmlElement* node = addXMLNode(parent, kLinearPathNode);
    const bool written =
        addPathRates(node, path) &&
        addXMLFloatPoint(node, "StartPoint", path.startPoint.x, path.startPoint.y) &&
        addXMLFloatPoint(node, "EndPoint", path.endPoint.x, path.endPoint.y);
    return written ? node : nullptr;
}

TiXmlElement* addCircularPath(TiXmlElement* parent, const VC::CircularPath& path) {
    TiXmlElement* node = addXMLNode(parent, kCircularPathNode);
    // The angles go out as the path holds them, without conversion, and the direction as the
    // integer 1 or 0.
    const bool written = addPathRates(node, path) &&
                         addXMLFloatPoint(node, "CenterPoint", path.center.x, path.center.y) &&
                         addXMLFloat(node, "Radius", path.spineRadius) &&
                         addXMLFloat(node, "StartAngle", path.startAngleRadians) &&
                         addXMLFloat(node, "EndAngle", path.endAngleRadians) &&
                         addXMLInt(node, "PositiveDir", path.positiveDirection ? 1 : 0);
    return written ? node : nullptr;
}

// As with shapes, each kind is read into a local path and handed over whole, so a failure leaves
// the caller's path unchanged.
bool readPathOfKind(const TiXmlElement* parent, int32_t type, VC::GenericPath& path) {
    if (type == VC::GenericPath::kLinearPath) {
        const TiXmlElement* node = kindNode(parent, kLinearPathNode);
        VC::LinearPath linear;
        if (node == nullptr || !readPathRates(node, linear) ||
            !readFloatPoint(node, "StartPoint", linear.startPoint) ||
            !readFloatPoint(node, "EndPoint", linear.endPoint))
            return false;
        path.setLinearPath(linear);
        return true;
    }
    if (type == VC::GenericPath::kCircularPath) {
        const TiXmlElement* node = kindNode(parent, kCircularPathNode);
        VC::CircularPath circular;
        int32_t positive = 0;
        if (node == nullptr || !readPathRates(node, circular) ||
            !readFloatPoint(node, "CenterPoint", circular.center) ||
            !readFloat(node, "Radius", circular.spineRadius) ||
            !readFloat(node, "StartAngle", circular.startAngleRadians) ||
            !readFloat(node, "EndAngle", circular.endAngleRadians) ||
            !readInt(node, "PositiveDir", positive))
            return false;
        // Any nonzero integer counts as the positive direction, although the writer stores only 1
        // and 0.
        circular.positiveDirection = positive != 0;
        path.setCircularPath(circular);
        return true;
    }
    xmlLoadFailure("%s refers to an unsupported path type, '%d'.", kPathType, type);
    return false;
}

// Builds the key of one list element, "Element0" for index 0, and returns the caller's buffer, so
// the key lasts until that buffer is used again. Taking the array by reference keeps `sizeof name`
// at 32 instead of the size of a pointer.
const char* elementName(char (&name)[kElementName], int32_t index) {
    std::snprintf(name, sizeof name, "%s%d", "Element", index);
    return name;
}

} // namespace

// The type number and the kind's node go straight into the parent with no container of their own.
// A parent can therefore hold one shape only, since the reader takes the first "ROIType" it finds.
TiXmlElement* addXMLShape(TiXmlElement* parent, const VC::GenericShape& shape) {
    const int32_t type = shape.getTypeId();
    if (addXMLInt(parent, kRoiType, type) == nullptr)
        return nullptr;
    switch (type) {
    case VC::kShapeTypeIntBox:
        return addXMLIntBox(parent, shape.getIntBox());
    case VC::kShapeTypeRectangle:
        return addRotated(parent, kRectangleNode, shape.getRectangle());
    case VC::kShapeTypeCircle:
        return addCircle(parent, shape.getCircle());
    case VC::kShapeTypeEllipse:
        return addRotated(parent, kEllipseNode, shape.getEllipse());
    default:
        // The type number above still records the kind; the empty node gives the caller something
        // other than null, so the write counts as done.
        return addXMLNode(parent, kNilNode);
    }
}

TiXmlElement* addXMLIntBox(TiXmlElement* parent, const VC::IntBox& box) {
    TiXmlElement* node = addXMLNode(parent, kIntBoxNode);
    const bool written = addXMLIntPoint(node, "ULPoint", box.p0.x, box.p0.y) &&
                         addXMLIntPoint(node, "LRPoint", box.p1.x, box.p1.y);
    return written ? node : nullptr;
}

TiXmlElement* addXMLMaskedShape(TiXmlElement* parent, const char* name,
                                const VC::MaskedGenericShape& shape) {
    // "Masks" becomes a sibling of the shape's node, not a child, and carries no name. Two masked
    // shapes under one parent would both read the first "Masks" node, so each needs a parent of
    // its own.
    TiXmlElement* node = addXMLNode(parent, kShapeNode, name);
    TiXmlElement* masks = nullptr;
    if (node == nullptr || addXMLShape(node, shape.primary) == nullptr ||
        (masks = addXMLNode(parent, kMasksNode)) == nullptr ||
        addXMLInt(masks, "MasksEnabled", shape.masksEnabled ? 1 : 0) == nullptr)
        return nullptr;
    // Without a "MasksCount" the reader leaves the masks its shape already has, so disabled masks
    // are neither stored nor cleared by a later load.
    if (!shape.masksEnabled)
        return node;
    if (addXMLInt(masks, "MasksCount", shape.countMasks()) == nullptr)
        return nullptr;
    // Empty slots are skipped and slot numbers are not stored, so masks close up on reading: masks
    // in slots 0 and 2 come back in slots 0 and 1.
    for (const VC::GenericShape& mask : shape.masks) {
        if (mask.getTypeId() == VC::kShapeTypeNil)
            continue;
        TiXmlElement* maskNode = addXMLNode(masks, kShapeNode);
        if (maskNode == nullptr || addXMLShape(maskNode, mask) == nullptr)
            return nullptr;
    }
    return node;
}

TiXmlElement* addXMLPath(TiXmlElement* parent, const VC::GenericPath& path) {
    TiXmlElement* node = addXMLNode(parent, "Path");
    const int32_t type = path.getTypeId();
    // Also catches a null parent: the node is then null, and this call answers null before any
    // kind is tried.
    if (addXMLInt(node, kPathType, type) == nullptr)
        return nullptr;
    TiXmlElement* kind = nullptr;
    if (type == VC::GenericPath::kLinearPath)
        kind = addLinearPath(node, path.getLinearPath());
    else if (type == VC::GenericPath::kCircularPath)
        kind = addCircularPath(node, path.getCircularPath());
    else
        kind = addXMLNode(node, kNilNode);
    // Returns the "Path" container, unlike addXMLShape, which returns the kind's node, but only
    // when the kind was written too.
    return kind != nullptr ? node : nullptr;
}

TiXmlElement* addXMLAnchor(TiXmlElement* parent, const char* key, const VC::Anchor& anchor) {
    TiXmlElement* node = addXMLNode(parent, key);
    const bool written =
        addXMLFloatPoint(node, "Location", anchor.location.x, anchor.location.y) &&
        addXMLFloat(node, "Angle", anchor.angle);
    return written ? node : nullptr;
}

TiXmlElement* addXMLTransform(TiXmlElement* parent, const char* key,
                              const VC::Transform& transform) {
    // The cosine and sine are stored beside the angle just as the transform holds them, not worked
    // out from it here.
    TiXmlElement* node = addXMLNode(parent, key);
    const VC::Transform& t = transform;
    const bool written =
        addXMLFloatPoint(node, "Translation", t.translation.x, t.translation.y) &&
        addXMLFloatPoint(node, "RotationOrigin", t.rotationOrigin.x, t.rotationOrigin.y) &&
        addXMLFloat(node, "RotationAngle", t.rotationAngle) &&
        addXMLFloat(node, "CosOfRotation", t.cosOfRotation) &&
        addXMLFloat(node, "SinOfRotation", t.sinOfRotation);
    return written ? node : nullptr;
}

TiXmlElement* addXMLIntList(TiXmlElement* parent, const char* name,
                            const HeapArray<int32_t>& list) {
    TiXmlElement* node = addXMLNode(parent, kIntListNode, name);
    // addXMLNode would accept a missing name, but readXMLIntList finds its list by name, so a list
    // without one is refused.
    if (node == nullptr || name == nullptr)
        return nullptr;
    char key[kElementName];
    // An empty list keeps its node without elements and reads back as kXmlRead with a count of 0,
    // distinct from kXmlAbsent.
    for (int32_t i = 0; i < list.count; ++i)
        if (addXMLInt(node, elementName(key, i), list[i]) == nullptr)
            return nullptr;
    return node;
}

int32_t readXMLShape(const TiXmlElement* parent, VC::GenericShape& shape) {
    int32_t type = 0;
    // readXMLInt prints nothing itself, so the missing type is reported here; failures further
    // down have already printed their own reason.
    if (!readXMLInt(parent, kRoiType, type))
        return failed("'%s' is missing.", kRoiType);
    return readShapeOfKind(parent, type, shape) ? kXmlRead : kXmlReadFailed;
}

int32_t readXMLMaskedShape(const TiXmlElement* parent, const char* name,
                           VC::MaskedGenericShape& shape) {
    const TiXmlElement* node = findXMLNode(parent, kShapeNode, name);
    if (node == nullptr)
        return kXmlAbsent;
    // The primary is replaced from here on, so a mask that fails later leaves the shape with the
    // new primary and only some of its masks.
    if (readXMLShape(node, shape.primary) != kXmlRead)
        return kXmlReadFailed;
    // Looked up in the parent, where the writer put it. When it is missing, the value readers
    // answer false for the null node, so the shape keeps its flag and masks and the load still
    // succeeds.
    const TiXmlElement* masks = findXMLNode(parent, kMasksNode);
    int32_t enabled = 0;
    if (readXMLInt(masks, "MasksEnabled", enabled))
        shape.masksEnabled = enabled != 0;
    int32_t count = 0;
    // Only the presence of the count matters. Its value is not used; the "GenericShape" nodes
    // below decide how many masks are loaded.
    if (!readXMLInt(masks, "MasksCount", count))
        return kXmlRead;
    shape.clearMasks();
    int32_t index = 0;
    // Fills the slots in document order and ignores nodes beyond kMaskCount, which keeps the index
    // inside the mask array.
    for (const TiXmlElement* mask = findXMLNode(masks, kShapeNode);
         mask != nullptr && index < VC::kMaskCount; mask = nextXMLNode(mask), ++index)
        if (readXMLShape(mask, shape.masks[index]) != kXmlRead)
            return kXmlReadFailed;
    return kXmlRead;
}

int32_t readXMLPath(const TiXmlElement* parent, VC::GenericPath& path) {
    const TiXmlElement* node = findXMLNode(parent, "Path");
    if (node == nullptr)
        return kXmlAbsent;
    int32_t type = 0;
    if (!readXMLInt(node, kPathType, type))
        return failed("'%s' is missing.", kPathType);
    return readPathOfKind(node, type, path) ? kXmlRead : kXmlReadFailed;
}

bool readXMLAnchor(const TiXmlElement* parent, const char* key, VC::Anchor& anchor) {
    const TiXmlElement* node = findXMLNode(parent, key);
    if (node == nullptr)
        return true;
    // Both values go through locals, so an anchor never ends up with a new location and its old
    // angle.
    VC::FloatPoint location;
    float angle = 0.0f;
    // These are the plain value readers, so a false from here comes without a printed reason.
    if (!readXMLFloatPoint(node, "Location", location) || !readXMLFloat(node, "Angle", angle))
        return false;
    anchor.location = location;
    anchor.angle = angle;
    return true;
}

int32_t readXMLIntList(const TiXmlElement* parent, const char* name, HeapArray<int32_t>& list) {
    const TiXmlElement* node = findXMLNode(parent, kIntListNode, name);
    if (node == nullptr)
        return kXmlAbsent;
    char key[kElementName];
    int32_t count = 0;
    int32_t value = 0;
    // A first pass only counts, so the array is sized once. It stops at the first key that is
    // missing or is not an integer: with Element0, Element1 and Element3 present the count is 2.
    // The INT32_MAX bound keeps the count from overflowing.
    while (count < INT32_MAX && readXMLInt(node, elementName(key, count), value))
        ++count;
    // A list that already has the room keeps its storage; only a smaller one is reset to the
    // counted size.
    if (list.capacity < count && !list.reset(count))
        return failed("no room for the %s list.", name);
    list.count = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The result needs no test, as the first pass read this same key.
        readXMLInt(node, elementName(key, i), value);
        list.append(value);
    }
    return kXmlRead;
}

} // namespace Insp
