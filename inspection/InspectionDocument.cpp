// The inspection document: the "Inspection" node with the capture settings
// and the tools, beside the binary component block; the version check and the
// conversion of documents of older versions.
#include "inspection/BinaryBlock.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "inspection/XmlDocument.h"
#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/base/WideString.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using Insp::addXMLFloat;
using Insp::addXMLInt;
using Insp::addXMLIntPoint;
using Insp::addXMLNode;
using Insp::addXMLString;
using Insp::addXMLWideString;
using Insp::findXMLNode;
using Insp::readXMLFloat;
using Insp::readXMLInt;
using Insp::readXMLIntPoint;
using Insp::readXMLWideString;
using Insp::Tool;
using Insp::xmlLoadFailure;
using Insp::xmlLoadWarning;

namespace {

constexpr char kDocumentName[] = "inspection.xml";
constexpr char kRootElement[] = "TarvekVisionSensor";
constexpr char kInspectionNode[] = "Inspection";
constexpr char kVersionKey[] = "InspVersion";
constexpr char kToolsNode[] = "Tools";
constexpr char kToolNode[] = "Tool";
constexpr char kToolCount[] = "NumTools";
constexpr char kPassFailKey[] = "PassFailTool";
// "InspVersion" is read as up to 99 characters.
constexpr int32_t kVersionTextBytes = 100;
// Each part must fit one byte of the packed version. A larger one would run into its neighbour:
// 1.0.256 would pack to 0x010100, the same number as 1.1.0.
constexpr int32_t kVersionPartLimit = 255;

// Below this version the field of view and the resolution are converted;
// below the second the tools' long default names are shortened.
constexpr uint32_t kFovConversionVersion = 0x010003;
// 1.0.2 in packed form, one patch below the limit above, so a document old enough for the new
// names also goes through the field of view step.
constexpr uint32_t kShortNamesVersion = 0x010002;
// A field of view narrower or lower than this was never set.
constexpr int64_t kSmallestFovSide = 15;
// The general-inspection edition's image starts this far right in the frame.
constexpr int32_t kTolvFovShift = 28;

struct ToolRename {
    int32_t type;
    const char16_t* longName;
    const char16_t* shortName;
};

// convertFrom() applies a row when both the type and the exact long name match. A tool of a type
// without a row keeps the name it was stored with.
constexpr ToolRename kShortNames[] = {
    {Insp::kAreaTool, u"The Area Tool", u"Area"},
    {Insp::kMatchTool, u"The Match Tool", u"Match"},
    {Insp::kBlemishTool, u"The Blemish Tool", u"Blemish"},
    {Insp::kBarcodeTool, u"The Barcode Tool", u"Marq"},
    {Insp::kSortTool, u"The Sort Tool", u"Sort"},
};

// The inverse of parseVersion(): 0x010003 gives "1.0.3". The major part is whatever lies above the
// low 16 bits, so the text is at most 13 characters and fits the buffer easily.
void formatVersion(uint32_t version, char (&text)[kVersionTextBytes]) {
    std::snprintf(text, sizeof text, "%u.%u.%u", version >> 16, (version >> 8) & 0xFF,
                  version & 0xFF);
}

// "major.minor.patch", each part one byte of the packed version.
bool parseVersion(const char* text, uint32_t& version) {
    int32_t major = -1;
    int32_t minor = -1;
    int32_t patch = -1;
    char rest = '\0';
    // The fourth conversion is there to catch trailing text. "1.0.3" converts three items and is
    // accepted, "1.0" converts two, and "1.0.3b" converts four, so both of those are refused. Even
    // a trailing blank is caught, because %c does not skip white space.
    if (std::sscanf(text, "%d.%d.%d%c", &major, &minor, &patch, &rest) != 3)
        return false;
    // %d also accepts a sign, so "1.-1.0" gets this far. A negative part has to be refused before
    // the casts and shifts below turn it into a huge number.
    for (int32_t part : {major, minor, patch})
        if (part < 0 || part > kVersionPartLimit)
            return false;
    // 1.0.3 packs to 0x010003. With one byte for each part, comparing two packed versions as plain
    // integers orders them by major, then minor, then patch, which the version checks in this file
    // rely on.
    version = static_cast<uint32_t>(major) << 16 | static_cast<uint32_t>(minor) << 8 |
              static_cast<uint32_t>(patch);
    return true;
}

// The corners are both part of the box, hence the + 1: x from 0 to 14 is 15 wide and counts as
// set, 0 to 13 does not. The subtraction is done in 64 bits because corners read from a document
// can be far enough apart to overflow 32. A box whose p1 lies well before its p0 comes out
// negative and so counts as unset.
bool isUnsetFov(const VC::IntBox& fov) {
    return static_cast<int64_t>(fov.p1.x) - fov.p0.x + 1 < kSmallestFovSide ||
           static_cast<int64_t>(fov.p1.y) - fov.p0.y + 1 < kSmallestFovSide;
}

// Stops at INT32_MAX instead of overflowing. The test subtracts the shift from the limit, since
// adding it to x first would be the very overflow it has to prevent.
int32_t shiftedRight(int32_t x) {
    return x > INT32_MAX - kTolvFovShift ? INT32_MAX : x + kTolvFovShift;
}

} // namespace

// Writing.

bool Inspection::saveToXml(char* xml, uint32_t xmlCapacity, uint8_t* binary,
                           uint32_t binaryCapacity, BlockHeap* workHeap, uint32_t& xmlLength,
                           uint32_t& binaryLength, bool withResults) const {
    // Both lengths are cleared before the arguments are checked, so a refused call also reports
    // that nothing was written.
    xmlLength = 0;
    binaryLength = 0;
    if (xml == nullptr || xmlCapacity == 0 || binary == nullptr || binaryCapacity == 0 ||
        workHeap == nullptr)
        return false;
    // Declared ahead of the document, so it is destroyed after it; the document's whole life lies
    // within the session. Keep this order.
    Insp::XmlSession session(workHeap, false);
    Insp::XmlDocument document(kDocumentName);
    TiXmlElement* root = document.create(kRootElement, true);
    const InspectionDefaults& defaults = GetInspectionDefaults();
    // The conditions run from left to right and stop at the first failure. Printing comes last, so
    // text goes into xml only once the tree is complete and the component block is finished.
    if (addXMLString(root, "Platform", defaults.platform) != nullptr &&
        addXMLString(root, "FWVersion", defaults.firmwareVersion) != nullptr &&
        writeInspectionNode(root, binary, binaryCapacity, binaryLength, withResults) &&
        document.print(xml, xmlCapacity, xmlLength))
        return true;
    // Nothing half written is left for a caller to store.
    std::memset(xml, 0, xmlCapacity);
    std::memset(binary, 0, binaryCapacity);
    xmlLength = 0;
    binaryLength = 0;
    return false;
}

// Builds the node and the component block side by side. binaryLength stays 0 until the very end,
// so a failure at any step reports an empty block, whatever bytes were already put in the buffer.
bool Inspection::writeInspectionNode(TiXmlElement* root, uint8_t* binary, uint32_t capacity,
                                     uint32_t& binaryLength, bool withResults) const {
    binaryLength = 0;
    if (binary == nullptr || capacity < Insp::BinaryFileHeader::encodedSize)
        return false;
    // Clears the whole buffer and not just the header, so bytes that no component fills are zero.
    std::memset(binary, 0, capacity);
    // Components start behind the header. Its place is left open until the tools are written,
    // because the header holds the number of components, which is known only then.
    uint32_t length = Insp::BinaryFileHeader::encodedSize;
    uint32_t count = 0;
    char version[kVersionTextBytes];
    formatVersion(kInspCurrentVersion, version);
    TiXmlElement* node = addXMLNode(root, kInspectionNode);
    // The first key that cannot be added ends the chain. ConfigID, InspSlot and PersType are
    // written as a constant 0, and readInspectionNode() does not read them back. The pass/fail
    // tool is stored by its name, since a pointer means nothing in a document; without such a tool
    // the key is left out, which readPassFailTool() accepts with a warning.
    bool written =
        addXMLString(node, kVersionKey, version) && addXMLInt(node, "ConfigID", 0) &&
        addXMLWideString(node, "InspName", InspName) && addXMLInt(node, "InspSlot", 0) &&
        addXMLInt(node, "InspNum", InspNum) && addXMLInt(node, "Resolution", Resolution) &&
        addXMLInt(node, "PersType", 0) && writeCaptureSpec(node) &&
        (PassFailTool == nullptr || addXMLWideString(node, kPassFailKey, PassFailTool->name)) &&
        addXMLFloat(node, "InspectionTimeout", InspectionTimeout) &&
        writeTools(node, binary, capacity, length, count, withResults);
    if (written && withResults)
        written = addXMLInt(node, "InspectionOutcome", InspectionOutcome) &&
                  addXMLInt(node, "InspectionError", InspectionError) &&
                  addXMLFloat(node, "TotalInspTime", TotalInspTime) &&
                  addXMLInt(node, "InspFrameNumber", InspFrameNumber);
    if (!written)
        return false;
    // The header keeps the count in 16 bits. Without this test the cast below would turn 65536
    // components into 0.
    if (count > UINT16_MAX) {
        std::printf("Inspection::writeInspectionNode: %u components do not fit the block header\n",
                    count);
        return false;
    }
    Insp::BinaryFileHeader header;
    header.componentCount = static_cast<uint16_t>(count);
    header.encode(binary, capacity);
    binaryLength = length;
    return true;
}

bool Inspection::writeCaptureSpec(TiXmlElement* node) const {
    TiXmlElement* capture = addXMLNode(node, "CaptureSpec");
    if (addXMLInt(capture, "Gain", Gain) == nullptr ||
        addXMLInt(capture, "Exposure", Exposure) == nullptr ||
        addXMLInt(capture, "CapLevel", CapLevel) == nullptr ||
        addXMLIntPoint(capture, "BaseResolution", BaseResolution.x, BaseResolution.y) == nullptr)
        return false;
    TiXmlElement* fov = addXMLNode(capture, "FOV");
    return addXMLInt(fov, "FOVType", 0) != nullptr && Insp::addXMLIntBox(fov, FOV) != nullptr;
}

// Writes the tools in list order. The block length and the component count are running totals
// passed by reference through all the tools, so each tool carries on from where the one before it
// stopped, with its parameters ahead of its results.
bool Inspection::writeTools(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                            uint32_t& binaryLength, uint32_t& componentCount,
                            bool withResults) const {
    TiXmlElement* tools = addXMLNode(node, kToolsNode);
    int32_t number = 0;
    // The number is the tool's position in the list, from 0. It is stored as ToolNumber and also
    // given to the save calls; on loading, readTool() hands the stored number back to the matching
    // load calls.
    for (const Tool* t = firstTool; t != nullptr; t = t->next, ++number) {
        TiXmlElement* toolNode = addXMLNode(tools, kToolNode);
        if (addXMLWideString(toolNode, "ToolName", t->name) == nullptr ||
            addXMLInt(toolNode, "ToolType", t->getToolType()) == nullptr ||
            addXMLInt(toolNode, "ToolVersion", 0) == nullptr ||
            addXMLInt(toolNode, "ToolNumber", number) == nullptr)
            return false;
        TiXmlElement* parameters = addXMLNode(toolNode, "ToolParameters");
        bool written = parameters != nullptr &&
                       t->saveToolParameters(parameters, binary, capacity, binaryLength,
                                             componentCount, number);
        if (written && withResults) {
            TiXmlElement* results = addXMLNode(toolNode, "ToolResults");
            written = results != nullptr && t->saveToolResults(results, binary, capacity,
                                                               binaryLength, componentCount,
                                                               number);
        }
        if (!written) {
            std::printf("Inspection::writeInspectionNode: tool %d could not be written\n", number);
            return false;
        }
    }
    // Written after the walk, when number has become the count of tools: for three tools the last
    // one carries 2 and NumTools is 3.
    return addXMLInt(tools, kToolCount, number) != nullptr;
}

// Reading.

bool Inspection::loadFromXml(const char* xml, uint32_t xmlLength, const uint8_t* binary,
                             uint32_t binaryLength, BlockHeap* workHeap, bool withResults,
                             bool plainText, uint32_t& version) {
    // Cleared first, so the caller sees 0 when loading stops before a version was read.
    version = 0;
    if (xml == nullptr || xmlLength == 0 || workHeap == nullptr)
        return false;
    Insp::XmlSession session(workHeap, plainText);
    Insp::XmlDocument document(kDocumentName);
    if (!document.parse(xml, xmlLength))
        return false;
    const TiXmlElement* root = document.root(kRootElement);
    if (root == nullptr) {
        std::printf("Inspection::loadFromXml: the document's root is not %s\n", kRootElement);
        return false;
    }
    return readInspectionNode(root, binary, binaryLength, withResults, version);
}

// The order of the steps matters: the version decides whether the rest is read at all, the
// pass/fail name can be resolved only when the tools exist, and the conversion needs all of it.
// Values go straight into this inspection as they are read, so after a failure it holds a mix of
// old and new ones and must not be used as if it were loaded.
bool Inspection::readInspectionNode(const TiXmlElement* root, const uint8_t* binary,
                                    uint32_t binaryLength, bool withResults, uint32_t& version) {
    version = 0;
    const TiXmlElement* node = findXMLNode(root, kInspectionNode);
    if (node == nullptr)
        return false;
    char versionText[kVersionTextBytes];
    if (!Insp::readXMLString(node, kVersionKey, versionText, sizeof versionText))
        return xmlLoadFailure("%s is missing.", kVersionKey);
    // A version that cannot be read is not one this program knows.
    if (!parseVersion(versionText, version) || version > kInspCurrentVersion)
        return xmlLoadFailure("%s not compatible.", versionText);
    // While the tools load, this holds the version of the document; it is raised to the current
    // one only after convertFrom() has brought the contents up to date.
    InspVersion = version;
    if (!readXMLWideString(node, "InspName", InspName, kInspNameUnits))
        return xmlLoadFailure("%s is missing or corrupt.", "InspName");
    // The results of these reads are not checked, so a document without these numbers still loads.
    // Only the version, the name, the tools and their count are required at this level.
    readXMLInt(node, "InspNum", InspNum);
    readXMLInt(node, "Resolution", Resolution);
    if (!readCaptureSpec(node))
        return false;
    readXMLFloat(node, "InspectionTimeout", InspectionTimeout);
    if (!readTools(node, binary, binaryLength, withResults) || !readPassFailTool(node))
        return false;
    readRunResults(node);
    // Runs after the pass/fail lookup, so names in the document are looked up among the tools as
    // they were stored, before any tool is renamed.
    convertFrom(version);
    InspVersion = kInspCurrentVersion;
    return true;
}

// A missing CaptureSpec, FOV or IntBox only warns and leaves the current values in place. A box
// that is there but lacks a corner fails the load, since one corner gives no usable area.
bool Inspection::readCaptureSpec(const TiXmlElement* node) {
    const TiXmlElement* capture = findXMLNode(node, "CaptureSpec");
    if (capture == nullptr) {
        xmlLoadWarning("%s is missing.", "CaptureSpec");
        return true;
    }
    readXMLInt(capture, "Gain", Gain);
    readXMLInt(capture, "Exposure", Exposure);
    readXMLInt(capture, "CapLevel", CapLevel);
    readXMLInt(capture, "WeakThreshold", WeakThreshold);
    readXMLInt(capture, "MediumThreshold", MediumThreshold);
    readXMLInt(capture, "StrongThreshold", StrongThreshold);
    readXMLIntPoint(capture, "BaseResolution", BaseResolution);
    const TiXmlElement* fov = findXMLNode(capture, "FOV");
    if (fov == nullptr) {
        xmlLoadWarning("%s is missing.", "FOV");
        return true;
    }
    const TiXmlElement* box = findXMLNode(fov, "IntBox");
    if (box == nullptr) {
        xmlLoadWarning("%s is missing from %s.", "IntBox", "FOV");
        return true;
    }
    VC::IntPoint ul;
    VC::IntPoint lr;
    if (!readXMLIntPoint(box, "ULPoint", ul))
        return xmlLoadFailure("%s is missing from %s in %s.", "ULPoint", "IntBox", "FOV");
    if (!readXMLIntPoint(box, "LRPoint", lr))
        return xmlLoadFailure("%s is missing from %s in %s.", "LRPoint", "IntBox", "FOV");
    // Assigned only when both corners have been read, so a failure above leaves the previous field
    // of view whole.
    FOV = VC::IntBox(ul, lr);
    return true;
}

bool Inspection::readTools(const TiXmlElement* node, const uint8_t* binary,
                           uint32_t binaryLength, bool withResults) {
    const TiXmlElement* tools = findXMLNode(node, kToolsNode);
    if (tools == nullptr)
        return xmlLoadFailure("%s is missing.", kToolsNode);
    int32_t expected = 0;
    if (!readXMLInt(tools, kToolCount, expected))
        return xmlLoadFailure("%s is missing.", kToolCount);
    // The tools walk the components after the block header.
    const bool hasBlock =
        binary != nullptr && binaryLength >= Insp::BinaryFileHeader::encodedSize;
    const uint8_t* components = hasBlock ? binary + Insp::BinaryFileHeader::encodedSize : nullptr;
    // hasBlock also protects this subtraction: the lengths are unsigned, so one shorter than the
    // header would wrap round to a huge size. A missing or too short block is no error here; the
    // tools then get a null pointer and size 0.
    const uint32_t componentBytes =
        hasBlock ? binaryLength - Insp::BinaryFileHeader::encodedSize : 0;
    int32_t loaded = 0;
    // The nodes decide how many tools are loaded, not NumTools. The first tool that fails ends the
    // load.
    for (const TiXmlElement* tool = findXMLNode(tools, kToolNode); tool != nullptr;
         tool = Insp::nextXMLNode(tool), ++loaded)
        if (!readTool(tool, components, componentBytes, withResults))
            return false;
    // A wrong count is only reported: with NumTools 3 and two Tool nodes, both tools are kept and
    // the load goes on.
    if (loaded != expected)
        xmlLoadWarning("Expected %d tools but only loaded %d.", expected, loaded);
    return true;
}

// Name, type and number are checked before the tool is created, so a bad entry adds nothing to the
// list. Once created, the tool is in the list even if its parameters then fail to load.
bool Inspection::readTool(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                          bool withResults) {
    char16_t toolName[Insp::kToolNameUnits];
    int32_t type = 0;
    int32_t number = 0;
    if (!readXMLWideString(node, "ToolName", toolName, Insp::kToolNameUnits))
        return xmlLoadFailure("%s missing from %s", "ToolName", kToolNode);
    if (!readXMLInt(node, "ToolType", type))
        return xmlLoadFailure("%s missing from %s", "ToolType", kToolNode);
    if (!readXMLInt(node, "ToolNumber", number))
        return xmlLoadFailure("%s missing from %s", "ToolNumber", kToolNode);
    // AutoExposure tools are written but never stored.
    if (type < Insp::kFirstToolType || type > Insp::kLastToolType ||
        type == Insp::kAutoExposureTool)
        return xmlLoadFailure("Unrecognized tool type (%d) in inspection.", type);
    Tool* tool = nullptr;
    // Adding at the tail keeps the order of the document, which is the list order that
    // writeTools() followed.
    const int32_t status = createToolAtTail(type, toolName, &tool);
    if (status != 0)
        return xmlLoadFailure("Failed to create tool of type %d, err=%d\n", type, status);
    const TiXmlElement* parameters = findXMLNode(node, "ToolParameters");
    if (parameters == nullptr)
        return xmlLoadFailure("%s missing from %s", "ToolParameters", kToolNode);
    // The number passed on is the stored ToolNumber, not a count of the nodes read so far.
    if (!tool->loadToolParameters(parameters, binary, binaryLength, *this, number))
        return false;
    // When results are not wanted, or the tool has no ToolResults node, the parameters alone make
    // a complete tool.
    const TiXmlElement* results = withResults ? findXMLNode(node, "ToolResults") : nullptr;
    return results == nullptr || tool->loadToolResults(results, binary, binaryLength, number);
}

// A missing key is normal, since writeInspectionNode() leaves it out for an inspection without a
// pass/fail tool. A key that is present must name an existing Test tool, otherwise the load fails.
bool Inspection::readPassFailTool(const TiXmlElement* node) {
    char16_t toolName[Insp::kToolNameUnits];
    if (!readXMLWideString(node, kPassFailKey, toolName, Insp::kToolNameUnits)) {
        xmlLoadWarning("%s is missing.", kPassFailKey);
        return true;
    }
    Insp::TestTool* tool = getTestTool(toolName);
    if (tool == nullptr)
        return xmlLoadFailure("%s refers to a missing or invalid TestTool.", kPassFailKey);
    if (setPassFailTool(tool) != 0)
        return xmlLoadFailure("Unable to set pass/fail tool.");
    return true;
}

// Called whatever withResults says. The reads are unchecked because saveToXml() writes these keys
// only on request, and a document without them must still load.
void Inspection::readRunResults(const TiXmlElement* node) {
    readXMLInt(node, "InspectionOutcome", InspectionOutcome);
    readXMLInt(node, "InspectionError", InspectionError);
    readXMLFloat(node, "TotalInspTime", TotalInspTime);
    readXMLInt(node, "InspFrameNumber", InspFrameNumber);
}

// Works on a fully read inspection. A document of 1.0.1 goes through both steps, one of 1.0.2 only
// through the field of view step, and one of 1.0.3 or later through neither.
void Inspection::convertFrom(uint32_t version) {
    if (version < kFovConversionVersion) {
        // The edition's resolution, level and whole frame; a field of view
        // that was set is kept, moved into the general-inspection image.
        const VC::IntBox stored = FOV;
        // Replaces the values read from the document, the field of view included, which is why
        // that was copied first.
        setEditionResolution();
        // In the general-inspection edition a box from x 10 to 109 becomes 38 to 137, with y
        // unchanged. An unset one keeps the whole frame.
        if (!isUnsetFov(stored))
            FOV = IsTolvEdition() ? VC::IntBox(shiftedRight(stored.p0.x), stored.p0.y,
                                               shiftedRight(stored.p1.x), stored.p1.y)
                                  : stored;
    }
    if (version >= kShortNamesVersion)
        return;
    // Type and name must both match: a Match tool that happens to be called "The Area Tool" is
    // left alone, and so is any tool with a name of its own.
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        for (const ToolRename& rename : kShortNames)
            // A short name already in use is left to its tool.
            if (t->getToolType() == rename.type && wideStrCmp(t->name, rename.longName) == 0 &&
                findToolByName(rename.shortName) == nullptr)
                t->setName(rename.shortName);
}
