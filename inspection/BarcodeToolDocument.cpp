// The document form of the Barcode tool. Each code's data travel in the
// binary block, keyed with the tool number, the tool's type id, item 13 and
// the code's index.
#include "inspection/BarcodeTool.h"
#include "inspection/BinaryBlock.h"
#include "inspection/SensorToolForms.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"

namespace Insp {

namespace {

// Saving and loading both build the component key from this number, so changing it would leave the
// code data of existing documents unfindable.
constexpr uint8_t kDataItem = 13;
constexpr char kCodesNode[] = "Barcodes";
constexpr char kCodeNode[] = "Barcode";
constexpr char kBadCodesNode[] = "BadBarcodes";
constexpr char kBadCodeNode[] = "BadBarcode";
constexpr char kCodeType[] = "BarcodeType";
constexpr char kBadReason[] = "BadBarcodeReason";
constexpr char kRegionNode[] = "BarcodeRegion";
constexpr char kRegionValid[] = "IsValid";
// The position in this list is the index into the region's corners, for writing as well as for
// reading. The order runs along the upper edge and then along the lower one, not around the
// outline.
constexpr const char* kCornerKeys[CodeRegion::kCornerCount] = {"ULPoint", "URPoint", "LLPoint",
                                                               "LRPoint"};

// One parameter key: an integer (range-checked when `valid` is set) or a
// flag, which reads as true for any value but 0.
struct ParameterKey {
    const char* key;
    // Each row sets exactly one of the two member pointers. Saving chooses by this one and loading
    // by the flag, so a row with both or neither would break one of the two directions.
    int32_t BarcodeTool::*number;
    bool BarcodeTool::*flag;
    // Consulted on loading only, and only for integers; null accepts whatever value the document
    // holds.
    bool (*valid)(int32_t);
};

// Saving and loading both walk this table, so a new row adds its key to both directions at once.
// Renaming a key makes the value in older documents count as absent.
const ParameterKey kParameterKeys[] = {
    {"DataMatrixSpeedMode", &BarcodeTool::myParamDMSpeedMode, nullptr,
     &BarcodeTool::isValidDMSpeedMode},
    {"DataMatrixFilters", &BarcodeTool::myParamDMFilters, nullptr, nullptr},
    {"DotPeened", nullptr, &BarcodeTool::myParamDotPeened, nullptr},
    {"RelaxedQuietZone", nullptr, &BarcodeTool::myParamRelaxedQuietZone, nullptr},
    {"QRRelaxedQuietZone", nullptr, &BarcodeTool::myParamQRRelaxedQuietZone, nullptr},
    {"ChecksumEnabled", nullptr, &BarcodeTool::myParamChecksumEnabled, nullptr},
    {"PharmacodeScanDir", &BarcodeTool::myParamPharmacodeScanDir, nullptr,
     &BarcodeTool::isValidPharmacodeScanDir},
    {"BarcodeSelectList", &BarcodeTool::myParamBarcodeSelectList, nullptr, nullptr},
    {"NumBarcodesToLookFor", &BarcodeTool::myParamNumBarcodesToLookFor, nullptr,
     &BarcodeTool::isValidNumBarcodesToLookFor},
    {"UnicodeEnable", nullptr, &BarcodeTool::myParamUnicodeEnable, nullptr},
    {"QRCodeType", &BarcodeTool::myParamQRCodeType, nullptr, &BarcodeTool::isValidQRCodeType},
    {"QRCodeColor", &BarcodeTool::myParamQRCodeColor, nullptr, &BarcodeTool::isValidQRCodeColor},
};

bool addFlag(TiXmlElement* node, const char* key, bool on) {
    return addXMLInt(node, key, on ? 1 : 0) != nullptr;
}

bool addRegion(TiXmlElement* parent, const CodeRegion& region) {
    TiXmlElement* node = addXMLNode(parent, kRegionNode);
    if (!addFlag(node, kRegionValid, region.valid))
        return false;
    // The corners are written for an invalid region too, although readRegion stops at the flag and
    // does not look at them then.
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        if (addXMLFloatPoint(node, kCornerKeys[i], region.corners[i].x, region.corners[i].y) ==
            nullptr)
            return false;
    return true;
}

// The region as far as it could be read; false when its node, its flag or
// a corner of a valid region is missing.
bool readRegion(const TiXmlElement* parent, CodeRegion& region) {
    // Starting from a fresh region means that corners which are not reached below hold their
    // defaults, not values the caller had before.
    region = CodeRegion();
    const TiXmlElement* node = findXMLNode(parent, kRegionNode);
    int32_t valid = 0;
    if (!readXMLInt(node, kRegionValid, valid))
        return false;
    region.valid = valid != 0;
    // An invalid region is complete without corners, so this counts as a successful read.
    if (!region.valid)
        return true;
    // A missing corner ends the read with the region already marked valid and the earlier corners
    // filled. If LLPoint is missing, for example, ULPoint and URPoint are set and LRPoint is not
    // tried. loadCodes rejects such a region, while loadBadCodes keeps it.
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        if (!readXMLFloatPoint(node, kCornerKeys[i], region.corners[i]))
            return false;
    return true;
}

// The code's bytes, or its UTF-16 units as little-endian byte pairs.
bool writeCodeData(const Barcode& code, uint8_t* binary, uint32_t capacity, uint32_t& length,
                   uint32_t& count, ComponentKey key) {
    // The absence of wide data marks a code held as bytes, where the length is already the payload
    // size.
    if (code.myWideData == nullptr)
        return writeByteComponent(binary, capacity, length, count, key, code.myData,
                                  static_cast<uint32_t>(code.myDataLength));
    // The length of a wide code counts units, so the payload is twice as long: 5 units take 10
    // bytes.
    uint8_t* p = beginComponent(binary, capacity, length, count, key, 1,
                                2 * static_cast<uint32_t>(code.myDataLength));
    // Splitting each unit by value makes the stored order independent of the machine: 0x20AC is
    // written as AC, then 20. When no component could be begun, the null pointer skips the loop
    // and becomes the failure result below.
    for (int32_t i = 0; p != nullptr && i < code.myDataLength; ++i) {
        *p++ = static_cast<uint8_t>(code.myWideData[i] & 0xFF);
        *p++ = static_cast<uint8_t>(code.myWideData[i] >> 8);
    }
    return p != nullptr;
}

// The flag keeps its present value when the key cannot be read.
void readFlag(const TiXmlElement* node, const char* key, bool& flag) {
    int32_t value = 0;
    if (readKey(kBarcodeTool, node, key, value))
        flag = value != 0;
}

} // namespace

bool BarcodeTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                     uint32_t& binaryLength, uint32_t& componentCount,
                                     int32_t toolNumber) const {
    if (!SpatialTool::saveToolParameters(node, binary, capacity, binaryLength, componentCount,
                                         toolNumber))
        return false;
    for (const ParameterKey& p : kParameterKeys) {
        // Flags are stored as 0 or 1, so that every row becomes an integer key.
        const int32_t value = p.number != nullptr ? this->*p.number : (this->*p.flag ? 1 : 0);
        if (addXMLInt(node, p.key, value) == nullptr)
            return false;
    }
    return true;
}

bool BarcodeTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                     uint32_t binaryLength, Inspection& inspection,
                                     int32_t toolNumber) {
    if (!SpatialTool::loadToolParameters(node, binary, binaryLength, inspection, toolNumber))
        return false;
    for (const ParameterKey& p : kParameterKeys) {
        int32_t value = 0;
        // A key that is not read leaves the member as it was, so a document without it can still
        // be loaded.
        if (!readKey(kBarcodeTool, node, p.key, value))
            continue;
        if (p.flag != nullptr) {
            this->*p.flag = value != 0;
            continue;
        }
        // The check comes before the store, so a bad value does not reach the member. Rows handled
        // earlier keep what they loaded: a bad QRCodeType ends the load after DataMatrixSpeedMode
        // has been replaced.
        if (p.valid != nullptr && !p.valid(value))
            return invalidValue(kBarcodeTool, p.key, value);
        this->*p.number = value;
    }
    return true;
}

// A code whose data do not fit the block fails the save: a document
// without them could not be loaded again.
bool BarcodeTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                  uint32_t& binaryLength, uint32_t& componentCount,
                                  int32_t toolNumber) const {
    if (!SpatialTool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                      toolNumber) ||
        addXMLInt(node, "ReadStatus", myResultReadStatus) == nullptr ||
        !addFlag(node, "DMTimedOut", myResultDmDecoderTimedOut) ||
        !addFlag(node, "LinearTimedOut", myResultTlDecoderTimedOut))
        return false;
    TiXmlElement* codes = addXMLNode(node, kCodesNode);
    for (int32_t i = 0; i < myResultBarcodeCount; ++i) {
        const Barcode& code = *myResultBarcodes[i];
        TiXmlElement* codeNode = addXMLNode(codes, kCodeNode);
        // The index in the component key is the position of the code's node among its siblings.
        // loadCodes counts the nodes the same way, so both must keep the same order.
        if (addXMLInt(codeNode, kCodeType, code.myType) == nullptr ||
            !addRegion(codeNode, code.myRegion) ||
            !writeCodeData(code, binary, capacity, binaryLength, componentCount,
                           toolComponentKey(toolNumber, kBarcodeTool, kDataItem, i)))
            return false;
    }
    // With no codes the loop does not run, and only this test notices that the list node could not
    // be created. The count is written for the document; loadCodes goes by the nodes themselves.
    if (codes == nullptr || addXMLInt(node, "NumBarcodes", myResultBarcodeCount) == nullptr)
        return false;
    // Failed reads have no data, so they need nothing from the binary block.
    TiXmlElement* badCodes = addXMLNode(node, kBadCodesNode);
    for (int32_t i = 0; i < myResultBadBarcodeCount; ++i) {
        const BadBarcode& bad = *myResultBadBarcodes[i];
        TiXmlElement* badNode = addXMLNode(badCodes, kBadCodeNode);
        if (addXMLInt(badNode, kBadReason, bad.myReason) == nullptr ||
            !addRegion(badNode, bad.myRegion))
            return false;
    }
    return badCodes != nullptr &&
           addXMLInt(node, "NumBadBarcodes", myResultBadBarcodeCount) != nullptr;
}

bool BarcodeTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                  uint32_t binaryLength, int32_t toolNumber) {
    if (!SpatialTool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // Tested after the base class has loaded its part. For a tool that has not run, the load
    // succeeds here and leaves the members below untouched.
    if (myResultStatus == kToolNotRun)
        return true;
    readKey(kBarcodeTool, node, "ReadStatus", myResultReadStatus);
    readFlag(node, "DMTimedOut", myResultDmDecoderTimedOut);
    readFlag(node, "LinearTimedOut", myResultTlDecoderTimedOut);
    // addBarcode and addBadBarcode append, so codes left from before would stay in front of the
    // loaded ones and use up places in the lists of ten.
    deleteCodes();
    return loadCodes(node, binary, binaryLength, toolNumber) && loadBadCodes(node);
}

bool BarcodeTool::loadCodes(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                            int32_t toolNumber) {
    // UTF-16 data are stored as two bytes a unit.
    const uint32_t limit =
        static_cast<uint32_t>(kMaxBarcodeDataLength) * (myParamUnicodeEnable ? 2 : 1);
    int32_t index = 0;
    for (const TiXmlElement* code = findXMLNode(findXMLNode(node, kCodesNode), kCodeNode);
         code != nullptr; code = nextXMLNode(code), ++index) {
        int32_t type = 0;
        if (!readXMLInt(code, kCodeType, type))
            return xmlLoadToolFailure(kBarcodeTool, "%s is missing from %s.", kCodeType, kCodeNode);
        CodeRegion region;
        if (!readRegion(code, region))
            return xmlLoadToolFailure(kBarcodeTool, "problem reading region for good barcode.");
        BinaryComponentHeader header;
        const uint8_t* data =
            findComponent(binary, binaryLength,
                          toolComponentKey(toolNumber, kBarcodeTool, kDataItem, index), header);
        // An empty payload is refused like a missing one. The length is checked while still
        // unsigned, before the cast below.
        if (data == nullptr || header.payloadLength < 1 || header.payloadLength > limit)
            return xmlLoadToolFailure(kBarcodeTool, "No binary data available for barcode.");
        // The last argument marks the data as stored rather than decoder output, so the length
        // counts bytes for a QR Code too. An eleventh node fails here because the list is full;
        // codes added before a failure stay in it.
        if (addBarcode(type, data, static_cast<int32_t>(header.payloadLength), region, false) !=
            kToolOk)
            return xmlLoadToolFailure(kBarcodeTool, "Unable to add barcode to results.");
    }
    return true;
}

bool BarcodeTool::loadBadCodes(const TiXmlElement* node) {
    for (const TiXmlElement* bad = findXMLNode(findXMLNode(node, kBadCodesNode), kBadCodeNode);
         bad != nullptr; bad = nextXMLNode(bad)) {
        int32_t reason = 0;
        if (!readXMLInt(bad, kBadReason, reason))
            return xmlLoadToolFailure(kBarcodeTool, "%s is missing from %s.", kBadReason,
                                      kBadCodeNode);
        CodeRegion region;
        // Unlike for a good code, an incomplete region gives only a warning, and the failed read
        // is kept with its reason and whatever part of the region was read.
        if (!readRegion(bad, region))
            xmlLoadToolWarning(kBarcodeTool, "problem reading region for bad barcode.");
        if (addBadBarcode(reason, region) != kToolOk)
            return xmlLoadToolFailure(kBarcodeTool, "Unable to add bad barcode to results\n");
    }
    return true;
}

} // namespace Insp
