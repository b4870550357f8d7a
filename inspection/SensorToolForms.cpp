/*
 * Shared steps for reading tool parameters and regions from XML and for printing regions. The
 * readers separate a value that is absent, which mostly warns and leaves the caller's value alone,
 * from one that is present but unusable, which fails the load. Values are read into locals where a
 * partial result could otherwise reach the caller. The failure helpers return the logger's answer,
 * so a tool can report and return in one statement.
 */
#include "inspection/SensorToolForms.h"

#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdio>

namespace Insp {

namespace {

constexpr char kShapeNode[] = "GenericShape";
constexpr char kResultRegionKey[] = "ResultTransROI";

// A tool that failed before relocating keeps a relocated region without a
// shape, which is stored as "NIL" and has no other form to read.
bool holdsNilShape(const TiXmlElement* node, const char* name) {
    // The start value is not compared when the read fails, since the condition stops at the first
    // false part.
    int32_t type = -1;
    return readXMLInt(findXMLNode(node, kShapeNode, name), "ROIType", type) &&
           type == VC::kShapeTypeNil;
}

} // namespace

// Reads into a local and assigns only at the end, so a failure leaves the caller's region as it
// was. An absent node is a success that keeps the default.
bool loadParameterRegion(int32_t toolType, const TiXmlElement* node, const char* name,
                         VC::MaskedGenericShape& region) {
    VC::MaskedGenericShape read;
    const int32_t status = readXMLMaskedShape(node, name, read);
    if (status == kXmlAbsent) {
        xmlLoadToolWarning(toolType, "%s not found. Keeping default.", kShapeNode);
        return true;
    }
    if (status != kXmlRead)
        return false;
    if (read.primary.getTypeId() == VC::kShapeTypeNil)
        return xmlLoadToolFailure(toolType,
                                  "The ROI parsed from the XML is not valid for this tool.");
    region = read;
    return true;
}

// The shapeless case is handled first and empties both the primary shape and the masks, so nothing
// of an earlier region survives. An absent node also counts as success, because only
// kXmlReadFailed is refused.
bool loadResultRegion(const TiXmlElement* node, VC::MaskedGenericShape& region) {
    if (holdsNilShape(node, kResultRegionKey)) {
        region.primary = VC::GenericShape();
        region.clearMasks();
        return true;
    }
    return readXMLMaskedShape(node, kResultRegionKey, region) != kXmlReadFailed;
}

void printRegion(const char* label, const VC::MaskedGenericShape& region, const char* maskFormat) {
    std::printf("%s", label);
    region.primary.print();
    if (!region.hasMasks())
        return;
    for (int32_t i = 0; i < VC::kMaskCount; ++i) {
        std::printf(maskFormat, i);
        region.masks[i].print();
    }
}

bool readRangeKeys(int32_t toolType, const TiXmlElement* node, const char* minimumKey,
                   const char* maximumKey, const char* missingFormat, int32_t& minimum,
                   int32_t& maximum) {
    int32_t low = 0;
    int32_t high = 0;
    // Both keys are read before either is judged, so two missing keys give two warnings. With a
    // minimum of 10 present and the maximum missing, the caller's minimum does not become 10.
    const bool hasLow = readXMLInt(node, minimumKey, low);
    const bool hasHigh = readXMLInt(node, maximumKey, high);
    if (!hasLow)
        xmlLoadToolWarning(toolType, missingFormat, minimumKey);
    if (!hasHigh)
        xmlLoadToolWarning(toolType, missingFormat, maximumKey);
    if (!hasLow || !hasHigh)
        return false;
    minimum = low;
    maximum = high;
    return true;
}

bool corruptRange(int32_t toolType, const char* minimumKey, const char* maximumKey) {
    return xmlLoadToolFailure(toolType, "Corrupt values found in %s and/or %s.", minimumKey,
                              maximumKey);
}

bool readKey(int32_t toolType, const TiXmlElement* node, const char* key, int32_t& value) {
    if (readXMLInt(node, key, value))
        return true;
    xmlLoadToolWarning(toolType, "%s is missing.", key);
    return false;
}

// The fallback is stored after readKey has warned, so a missing key still leaves its line in the
// log.
void readKeyOr(int32_t toolType, const TiXmlElement* node, const char* key, int32_t& value,
               int32_t fallback) {
    if (!readKey(toolType, node, key, value))
        value = fallback;
}

// The value goes before the key to match the order of %d and %s in the format; swapping them would
// break the print.
bool invalidValue(int32_t toolType, const char* key, int32_t value) {
    return xmlLoadToolFailure(toolType, "Invalid value (%d) found for %s.", value, key);
}

} // namespace Insp
