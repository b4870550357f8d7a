// The document forms of the tool bases: the results every tool writes, and
// the level, anchor tool and relocation keys of the spatial tools.
#include "inspection/SensorToolForms.h"
#include "inspection/SpatialTool.h"
#include "inspection/Tool.h"
#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"

#include <cmath>

namespace Insp {

namespace {

// Saving and loading share these keys, so changing one also changes which existing documents can
// be read: without Level a spatial tool fails to load, and without ResultStatus a tool counts as
// not run.
constexpr char kResultStatus[] = "ResultStatus";
constexpr char kExecutionTime[] = "ToolExecutionTimeMS";
constexpr char kLevel[] = "Level";
constexpr char kAnchorTool[] = "AnchorTool";
constexpr char kRelocationType[] = "RelocationType";
constexpr char kReferenceAnchor[] = "ReferenceAnchor";
constexpr char kResultAnchor[] = "ResultAnchor";
constexpr char kResultTransform[] = "ResultTransform";

// The anchor as far as it is there; false when a part is missing.
bool readResultAnchor(const TiXmlElement* node, VC::Anchor& anchor) {
    anchor = VC::Anchor();
    // Both parts are read before the answers are combined. With the calls inside the && a missing
    // Location would keep Angle from being read.
    const bool location = readXMLFloatPoint(node, "Location", anchor.location);
    const bool angle = readXMLFloat(node, "Angle", anchor.angle);
    return location && angle;
}

// Each missing part stays 0 with a warning; cosine and sine follow the angle.
void readResultTransform(int32_t toolType, const TiXmlElement* node, VC::Transform& transform) {
    transform = VC::Transform();
    if (!readXMLFloatPoint(node, "Translation", transform.translation))
        xmlLoadToolWarning(toolType, "%s is missing from Transform.", "Translation");
    if (!readXMLFloatPoint(node, "RotationOrigin", transform.rotationOrigin))
        xmlLoadToolWarning(toolType, "%s is missing from Transform.", "RotationOrigin");
    if (!readXMLFloat(node, "RotationAngle", transform.rotationAngle))
        xmlLoadToolWarning(toolType, "%s is missing from Transform.", "RotationAngle");
    // Derived here instead of read, so they cannot disagree with the angle, which is in radians. A
    // missing angle of 0 gives cosine 1 and sine 0, that is, no rotation.
    transform.cosOfRotation = std::cos(transform.rotationAngle);
    transform.sinOfRotation = std::sin(transform.rotationAngle);
}

} // namespace

// Walks back from the previous tool, so the tool never finds itself or a later one. With earlier
// tools A, B, A in list order, a search for A answers the third. The tool must already be linked
// into the list, or nothing is found.
Tool* Tool::findToolBefore(const char16_t* otherName) const {
    for (Tool* earlier = previous; earlier != nullptr; earlier = earlier->previous)
        if (earlier->hasName(otherName))
            return earlier;
    return nullptr;
}

// The false answer fails the save, so an override must not chain to this version the way the
// result forms chain to theirs; SpatialTool writes its keys without calling it.
bool Tool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                              uint32_t& binaryLength, uint32_t& componentCount,
                              int32_t toolNumber) const {
    return false;
}

bool Tool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                              uint32_t binaryLength, Inspection& inspection, int32_t toolNumber) {
    return false;
}

// Only the status and the time are stored; the overflow, truncation and allocation flags are not.
// The first key that cannot be added ends the save.
bool Tool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                           uint32_t& binaryLength, uint32_t& componentCount,
                           int32_t toolNumber) const {
    return addXMLInt(node, kResultStatus, myResultStatus) != nullptr &&
           addXMLFloat(node, kExecutionTime, myResultExecutionTimeMS) != nullptr;
}

// Without a status the tool counts as not run and nothing more is read; the
// kinds read their own results only for a tool that ran.
bool Tool::loadToolResults(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                           int32_t toolNumber) {
    if (!readXMLInt(node, kResultStatus, myResultStatus)) {
        myResultStatus = kToolNotRun;
        return true;
    }
    // The time is optional: its absence gives a warning and 0, and the load still succeeds.
    if (!readXMLFloat(node, kExecutionTime, myResultExecutionTimeMS)) {
        xmlLoadToolWarning(getToolType(), "%s is missing.", kExecutionTime);
        myResultExecutionTimeMS = 0.0f;
    }
    return true;
}

bool SpatialTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                     uint32_t& binaryLength, uint32_t& componentCount,
                                     int32_t toolNumber) const {
    // The anchor tool is stored by name, and the key is left out when there is none. Loading
    // resolves the name to the nearest earlier tool, so the name has to single out the anchor
    // among the tools before this one.
    if (addXMLInt(node, kLevel, myParamLevel) == nullptr ||
        (myParamAnchorTool != nullptr &&
         addXMLWideString(node, kAnchorTool, myParamAnchorTool->name) == nullptr))
        return false;
    // Relocation type and reference anchor belong to Locate tools alone; other spatial tools end
    // with the level and the anchor tool.
    if (getToolType() != kLocateTool)
        return true;
    return addXMLInt(node, kRelocationType, myParamRelocationType) != nullptr &&
           addXMLAnchor(node, kReferenceAnchor, myParamReferenceAnchor) != nullptr;
}

bool SpatialTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                  uint32_t& binaryLength, uint32_t& componentCount,
                                  int32_t toolNumber) const {
    return Tool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                 toolNumber) &&
           addXMLAnchor(node, kResultAnchor, myResultAnchor) != nullptr &&
           addXMLTransform(node, kResultTransform, myResultTransform) != nullptr;
}

// The level is required and the anchor tool optional, while a Locate tool also needs its reference
// anchor. A failure returns at once, and values already set by then stay in the tool.
bool SpatialTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                     uint32_t binaryLength, Inspection& inspection,
                                     int32_t toolNumber) {
    const int32_t type = getToolType();
    int32_t level = 0;
    if (!readXMLInt(node, kLevel, level))
        return xmlLoadToolFailure(type, "%s is missing.", kLevel);
    // The level goes through setLevel, so its check decides what is accepted; a nonzero answer
    // ends the load.
    if (setLevel(level) != 0)
        return invalidValue(type, kLevel, level);
    // Cleared first, so that a document without the key leaves no anchor tool from earlier
    // settings.
    myParamAnchorTool = nullptr;
    char16_t anchorName[kToolNameUnits];
    if (readXMLWideString(node, kAnchorTool, anchorName, kToolNameUnits)) {
        Tool* anchor = findToolBefore(anchorName);
        // A name that exists only later in the list also ends here, because the search covers
        // earlier tools only.
        if (anchor == nullptr)
            return xmlLoadToolFailure(type, "%s refers to a non-existent anchor tool.",
                                      kAnchorTool);
        if (setAnchorTool(anchor) != 0)
            return xmlLoadToolFailure(type, "%s refers to an invalid anchor tool.", kAnchorTool);
    }
    if (type != kLocateTool)
        return true;
    // Preset so that the range check below has a defined value even if readKey stores nothing.
    int32_t relocation = kTranslationOnly;
    readKey(type, node, kRelocationType, relocation);
    // Type 0 is what a new tool has and what validation accepts, so it is
    // read back like the others.
    if (relocation < kNoRelocation || relocation > kRotationAndTranslation) {
        // The member gets a valid type before the load fails, so the rejected number never reaches
        // it.
        myParamRelocationType = kNoRelocation;
        return invalidValue(type, kRelocationType, relocation);
    }
    myParamRelocationType = relocation;
    // Looked up separately so that an absent node and an unreadable one give different messages.
    // The node is required for relocation type 0 too.
    if (findXMLNode(node, kReferenceAnchor) == nullptr)
        return xmlLoadToolFailure(type, "%s is missing.", kReferenceAnchor);
    if (!readXMLAnchor(node, kReferenceAnchor, myParamReferenceAnchor))
        return xmlLoadToolFailure(type, "%s is missing or corrupt.", kReferenceAnchor);
    return true;
}

bool SpatialTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                  uint32_t binaryLength, int32_t toolNumber) {
    if (!Tool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // Covers both a missing status and a stored 10000; the anchor and transform then keep their
    // values. Other statuses, errors included, go on: 10003 still has its anchor and transform
    // read.
    if (myResultStatus == kToolNotRun)
        return true;
    const int32_t type = getToolType();
    const TiXmlElement* anchor = findXMLNode(node, kResultAnchor);
    // Reset before reading, so an absent node leaves a default anchor and not the one of an
    // earlier result.
    myResultAnchor = VC::Anchor();
    // An absent anchor node passes silently, while an incomplete one gives a warning and keeps the
    // parts that were read. Neither fails the load.
    if (anchor != nullptr && !readResultAnchor(anchor, myResultAnchor))
        xmlLoadToolWarning(type, "%s is missing.", kResultAnchor);
    const TiXmlElement* transform = findXMLNode(node, kResultTransform);
    myResultTransform = VC::Transform();
    if (transform == nullptr)
        xmlLoadToolWarning(type, "%s is missing.", kResultTransform);
    else
        readResultTransform(type, transform, myResultTransform);
    return true;
}

} // namespace Insp
