#pragma once

#include "vision/base/HeapArray.h"

#include <cstdint>

class TiXmlElement;

namespace VC {
struct Anchor;
class IntBox;
class GenericPath;
class GenericShape;
class MaskedGenericShape;
struct Transform;
} // namespace VC

// The document forms of the geometry the tools keep: shapes, masked shapes,
// paths, anchors, transforms and integer lists.
namespace Insp {

// What the composite readers answer; failures print their reason.
constexpr int32_t kXmlReadFailed = 0;
constexpr int32_t kXmlRead = 1;
constexpr int32_t kXmlAbsent = 2; // an optional node that is not there

// Writers return the container they added (or the kind's node for a shape);
// null when anything could not be written.

// "ROIType" and the kind's node; a kind without a document form (Nil, float
// box, polygon) as an empty "NIL" node.
TiXmlElement* addXMLShape(TiXmlElement* parent, const VC::GenericShape& shape);
// An "IntBox" node with "ULPoint" and "LRPoint".
TiXmlElement* addXMLIntBox(TiXmlElement* parent, const VC::IntBox& box);
// The primary in a "GenericShape" node of the name, then a "Masks" node; the
// masks in use are written only while masks are enabled.
TiXmlElement* addXMLMaskedShape(TiXmlElement* parent, const char* name,
                                const VC::MaskedGenericShape& shape);
TiXmlElement* addXMLPath(TiXmlElement* parent, const VC::GenericPath& path);
TiXmlElement* addXMLAnchor(TiXmlElement* parent, const char* key, const VC::Anchor& anchor);
TiXmlElement* addXMLTransform(TiXmlElement* parent, const char* key,
                              const VC::Transform& transform);
TiXmlElement* addXMLIntList(TiXmlElement* parent, const char* name, const HeapArray<int32_t>& list);

// kXmlRead or kXmlReadFailed; the shape kinds with a document form only.
int32_t readXMLShape(const TiXmlElement* parent, VC::GenericShape& shape);
// kXmlAbsent without the named "GenericShape" node. The masks read replace
// the shape's from mask 0 on.
int32_t readXMLMaskedShape(const TiXmlElement* parent, const char* name,
                           VC::MaskedGenericShape& shape);
// kXmlAbsent without a "Path" node.
int32_t readXMLPath(const TiXmlElement* parent, VC::GenericPath& path);
// A missing node leaves the anchor and reads as true; a node without a
// readable location and angle is false.
bool readXMLAnchor(const TiXmlElement* parent, const char* key, VC::Anchor& anchor);
// kXmlAbsent without the named "IntList" node; the elements up to the first
// missing one, the list grown to hold them all.
int32_t readXMLIntList(const TiXmlElement* parent, const char* name, HeapArray<int32_t>& list);

} // namespace Insp
