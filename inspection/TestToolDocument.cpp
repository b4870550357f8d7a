// The document form of the Test tool and its conditions. A string
// condition's target and mask travel in the binary block, keyed with the
// tool number, the Test tool's type id and items 11 and 12.
#include "inspection/BinaryBlock.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/SensorToolForms.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"

#include <cstdio>
#include <cstring>

namespace Insp {

namespace {

// These names are part of the stored document and are shared by saving and loading. Changing one
// means that documents written earlier no longer match.
constexpr char kOperation[] = "TestToolOperation";
constexpr char kConditionsNode[] = "TestConditions";
constexpr char kConditionNode[] = "Condition";
constexpr char kConditionCount[] = "NumTestConditions";
constexpr char kConditionType[] = "ConditionType";
constexpr char kSourceToolName[] = "SourceToolName";
constexpr char kResultOutcome[] = "ResultOutcome";
constexpr char kResultOutcomeReason[] = "ResultOutcomeReason";
constexpr char kArrayIndex[] = "ArrayIndex";
// The item numbers form part of the component key, so target and mask are told apart in the block
// by these alone.
constexpr uint8_t kTargetItem = 11;
constexpr uint8_t kMaskItem = 12;
// Room for "%d" of a condition's index.
constexpr int32_t kIndexName = 12;

// The written part of a Test tool's save: the block and where it stands.
struct BlockWriter {
    uint8_t* binary;
    uint32_t capacity;
    // The length and the count are references to the caller's variables, so each write moves the
    // position for the next one and for whatever is saved after this tool.
    uint32_t& length;
    uint32_t& count;
    int32_t toolNumber;

    bool write(uint8_t item, const uint8_t* bytes, uint32_t byteCount) {
        return writeByteComponent(binary, capacity, length, count,
                                  toolComponentKey(toolNumber, kTestTool, item), bytes, byteCount);
    }
};

bool saveIntegerRange(TiXmlElement* node, const IntegerRangeCondition& c) {
    // Each call yields null on failure, so the chain stops at the first key that cannot be added.
    return addXMLInt(node, kArrayIndex, c.myParamArrayIndex) &&
           addXMLInt(node, "MinValue", c.myParamMinValue) &&
           addXMLInt(node, "MaxValue", c.myParamMaxValue) &&
           addXMLInt(node, "ResultTestedValue", c.myResultTestedValue);
}

bool saveSortTool(TiXmlElement* node, const SortToolCondition& c) {
    return addXMLInt(node, "SortConditionMode", c.myParamMode) &&
           addXMLInt(node, "SortConditionSpecificPattern", c.myParamSpecificPatternID) &&
           addXMLInt(node, "ResultNumPatternsDefined", c.myResultNumPatternsDefined) &&
           addXMLInt(node, "ResultNumPatternsFound", c.myResultNumPatternsFound);
}

// The mask goes with the target's first (length + 7) / 8 bytes. No key
// holds the mask's flag: a reader turns the mask on for any mask bytes, so a
// disabled mask is written empty and stays off.
bool saveString(TiXmlElement* node, const StringCondition& c, BlockWriter& block) {
    // Rounds up to whole bytes: 8 characters need (8 + 7) / 8 = 1 byte, 9 need 2. A mask bit
    // stands for a character, not a byte, so UTF-16 data does not double this.
    const auto maskBytes =
        static_cast<uint32_t>(c.myParamMaskEnabled ? (c.myParamTargetDataLength + 7) / 8 : 0);
    return addXMLInt(node, kArrayIndex, c.myParamArrayIndex) &&
           addXMLInt(node, "UnicodeEnable", c.myParamUnicodeEnable) &&
           block.write(kTargetItem, c.myParamTargetData, static_cast<uint32_t>(c.targetBytes())) &&
           block.write(kMaskItem, c.myParamMask, maskBytes);
}

bool saveCondition(TiXmlElement* conditions, int32_t index, const TestCondition& c,
                   BlockWriter& block) {
    // Twelve characters hold the longest 32-bit value, 11 with its sign, and the terminator.
    char name[kIndexName];
    std::snprintf(name, sizeof name, "%d", index);
    TiXmlElement* node = addXMLNode(conditions, kConditionNode, name);
    // These common keys are written for each kind and are read back by
    // TestCondition::loadParameters. The source is stored by name, since a pointer means nothing
    // once the document is loaded again.
    if (addXMLInt(node, "Enabled", c.enabled ? 1 : 0) == nullptr ||
        addXMLInt(node, kConditionType, c.getConditionType()) == nullptr ||
        (c.myParamSourceTool != nullptr &&
         addXMLWideString(node, kSourceToolName, c.myParamSourceTool->name) == nullptr) ||
        addXMLInt(node, kResultOutcome, c.myResultOutcome) == nullptr ||
        addXMLInt(node, kResultOutcomeReason, c.myResultOutcomeReason) == nullptr)
        return false;
    // The type code alone justifies the casts, so each kind must return its own code from
    // getConditionType.
    switch (c.getConditionType()) {
    case kIntegerRangeCondition:
        return saveIntegerRange(node, static_cast<const IntegerRangeCondition&>(c));
    case kSortToolCondition:
        return saveSortTool(node, static_cast<const SortToolCondition&>(c));
    case kStringCondition:
        return saveString(node, static_cast<const StringCondition&>(c), block);
    default:
        std::printf("TestTool::saveToolParameters: attempt to write unknown condition type.\n");
        // An unknown kind keeps its common keys and does not stop the rest of the save.
        return true;
    }
}

// The component's payload when it holds at most `limit` bytes (null for an
// empty one, which is how an empty compare string or mask is written); the
// warnings name the two ways it can fail.
const uint8_t* findPayload(const uint8_t* binary, uint32_t binaryLength, ComponentKey key,
                           uint32_t limit, uint32_t& length, const char* missing,
                           const char* wrongLength) {
    BinaryComponentHeader header;
    const uint8_t* payload = findComponent(binary, binaryLength, key, header);
    // Cleared before the tests because the callers use the length even when they get null back; a
    // missing or oversized component then counts as empty.
    length = 0;
    if (payload == nullptr) {
        xmlLoadToolWarning(kTestTool, "%s", missing);
        return nullptr;
    }
    // The limit protects the callers' fixed arrays: 896 bytes for a mask, and 7,168 or 14,336 for
    // a target. An oversized component is dropped whole, not cut to fit.
    if (header.payloadLength > limit) {
        xmlLoadToolWarning(kTestTool, wrongLength, static_cast<int>(header.payloadLength));
        return nullptr;
    }
    length = header.payloadLength;
    return length > 0 ? payload : nullptr;
}

} // namespace

bool TestTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                  uint32_t& binaryLength, uint32_t& componentCount,
                                  int32_t toolNumber) const {
    if (addXMLInt(node, kOperation, myParamLogicalOperation) == nullptr)
        return false;
    TiXmlElement* conditions = addXMLNode(node, kConditionsNode);
    if (conditions == nullptr)
        return false;
    // Shared by the conditions of this tool, so their components follow one another in the block.
    BlockWriter block{binary, capacity, binaryLength, componentCount, toolNumber};
    int32_t index = 0;
    for (const TestCondition* c = firstCondition; c != nullptr; c = c->next, ++index)
        if (!saveCondition(conditions, index, *c, block))
            return false;
    // Written after the loop because the index has then become the count: three conditions are
    // named 0, 1 and 2 and leave 3 here. loadConditions checks its own count against this key.
    return addXMLInt(conditions, kConditionCount, index) != nullptr;
}

bool TestTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                               uint32_t& binaryLength, uint32_t& componentCount,
                               int32_t toolNumber) const {
    // The base keys come first; they include the status that loadToolResults needs before it looks
    // for the outcome.
    return Tool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                 toolNumber) &&
           addXMLInt(node, kResultOutcome, myResultOutcome) != nullptr;
}

bool TestTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                  uint32_t binaryLength, Inspection& inspection,
                                  int32_t toolNumber) {
    int32_t operation = 0;
    // When the key cannot be read the current operation stays, whereas a value outside AND to XOR
    // fails the load.
    if (readKey(kTestTool, node, kOperation, operation) && setLogicalOperation(operation) != 0)
        return invalidValue(kTestTool, kOperation, operation);
    // A missing node is tolerated with a warning, but once the node is there its content must be
    // complete.
    const TiXmlElement* conditions = findXMLNode(node, kConditionsNode);
    if (conditions == nullptr) {
        xmlLoadToolWarning(kTestTool, "%s is missing.  Creating a TestTool with no conditions.",
                           kConditionsNode);
        return true;
    }
    return loadConditions(conditions, binary, binaryLength, toolNumber);
}

bool TestTool::loadConditions(const TiXmlElement* conditions, const uint8_t* binary,
                              uint32_t binaryLength, int32_t toolNumber) {
    int32_t expected = 0;
    // The count is required, since without it a shortened list could not be noticed.
    if (!readKey(kTestTool, conditions, kConditionCount, expected))
        return false;
    int32_t read = 0;
    for (const TiXmlElement* node = findXMLNode(conditions, kConditionNode); node != nullptr;
         node = nextXMLNode(node), ++read) {
        int32_t type = 0;
        if (!readXMLInt(node, kConditionType, type))
            return xmlLoadToolFailure(kTestTool, "%s is missing.", kConditionType);
        TestCondition* condition = nullptr;
        // Appending at the tail keeps the document's order, on which copying and comparing depend.
        // A type outside the known range is refused by this call and ends the load.
        if (createConditionAfter(lastCondition, type, &condition) != 0)
            return xmlLoadToolFailure(kTestTool, "Unable to create test condition of type (%d).",
                                      type);
        if (!condition->loadParameters(node, binary, binaryLength, toolNumber, *this)) {
            // The condition is already linked into the list at this point, so a half-loaded one
            // has to be removed again. Those read before it stay in the tool.
            deleteCondition(condition);
            return false;
        }
    }
    // A mismatch fails the load, though the conditions that were read remain in the list.
    if (read != expected)
        return xmlLoadToolFailure(kTestTool, "%d TestConditions read, but %d expected.", read,
                                  expected);
    return true;
}

bool TestTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                               uint32_t binaryLength, int32_t toolNumber) {
    if (!Tool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // Depends on the status that the base has just loaded. For a tool that was not run, the stored
    // outcome is passed over and the present one is kept.
    if (myResultStatus != kToolNotRun)
        readKey(kTestTool, node, kResultOutcome, myResultOutcome);
    return true;
}

bool TestCondition::loadParameters(const TiXmlElement* node, const uint8_t* binary,
                                   uint32_t binaryLength, int32_t toolNumber, TestTool& testTool) {
    // Starts at 1 so that a condition without the key is enabled.
    int32_t flag = 1;
    readXMLInt(node, "Enabled", flag);
    // Reduced to 0 or 1 because the field is a single byte: a stored 256 would otherwise become 0.
    // It also lets isEqualForRegression compare two flags directly.
    enabled = flag != 0 ? 1 : 0;
    char16_t sourceName[kToolNameUnits];
    if (!readXMLWideString(node, kSourceToolName, sourceName, kToolNameUnits))
        return xmlLoadToolFailure(kTestTool, "%s is missing.", kSourceToolName);
    // Just the tools in front of the Test tool are searched, so a condition cannot refer to the
    // Test tool itself or to a later one.
    myParamSourceTool = testTool.findToolBefore(sourceName);
    if (myParamSourceTool == nullptr)
        return xmlLoadToolFailure(kTestTool, "%s refers to a non-existant tool.",
                                  kSourceToolName);
    // The results are optional: the return values are ignored, and a missing key does not fail the
    // load.
    readXMLInt(node, kResultOutcome, myResultOutcome);
    readXMLInt(node, kResultOutcomeReason, myResultOutcomeReason);
    return true;
}

bool IntegerRangeCondition::loadParameters(const TiXmlElement* node, const uint8_t* binary,
                                           uint32_t binaryLength, int32_t toolNumber,
                                           TestTool& testTool) {
    // The base reads the source first; if that fails, none of this kind's keys are touched.
    if (!TestCondition::loadParameters(node, binary, binaryLength, toolNumber, testTool))
        return false;
    readXMLInt(node, kArrayIndex, myParamArrayIndex);
    int32_t minimum = 0;
    int32_t maximum = 0;
    // Both limits are needed. If the pair cannot be read, neither setter is called and the range
    // keeps its defaults.
    if (readRangeKeys(kTestTool, node, "MinValue", "MaxValue", "%s not found. Keeping defaults.",
                      minimum, maximum)) {
        setMinValue(minimum);
        setMaxValue(maximum);
    }
    readXMLInt(node, "ResultTestedValue", myResultTestedValue);
    return true;
}

bool SortToolCondition::loadParameters(const TiXmlElement* node, const uint8_t* binary,
                                       uint32_t binaryLength, int32_t toolNumber,
                                       TestTool& testTool) {
    if (!TestCondition::loadParameters(node, binary, binaryLength, toolNumber, testTool))
        return false;
    int32_t mode = 0;
    // The mode goes through its setter, and just when the key was read, so the initial 0 is not
    // applied in place of a missing mode.
    if (readKey(kTestTool, node, "SortConditionMode", mode))
        setMode(mode);
    readXMLInt(node, "SortConditionSpecificPattern", myParamSpecificPatternID);
    readXMLInt(node, "ResultNumPatternsDefined", myResultNumPatternsDefined);
    readXMLInt(node, "ResultNumPatternsFound", myResultNumPatternsFound);
    return true;
}

// A UTF-16 target holds up to 7,168 units, so its component may hold twice
// as many bytes as an 8-bit one.
bool StringCondition::loadParameters(const TiXmlElement* node, const uint8_t* binary,
                                     uint32_t binaryLength, int32_t toolNumber,
                                     TestTool& testTool) {
    if (!TestCondition::loadParameters(node, binary, binaryLength, toolNumber, testTool))
        return false;
    readXMLInt(node, kArrayIndex, myParamArrayIndex);
    int32_t unicode = 0;
    // Has to be settled before the target is read, because the size limit and the conversion from
    // bytes to characters both depend on it. Just the value 1 selects UTF-16, and a condition
    // newly made by loadConditions starts with the flag at 0.
    if (readXMLInt(node, "UnicodeEnable", unicode) && unicode == 1)
        myParamUnicodeEnable = 1;
    uint32_t length = 0;
    const uint8_t* target = findPayload(
        binary, binaryLength, toolComponentKey(toolNumber, kTestTool, kTargetItem),
        kMaxTargetLength * (myParamUnicodeEnable ? 2 : 1), length,
        "StringCondition::loadParameters Did not find binary component for compare string.",
        "StringCondition::loadParameters compare string length in binary file (%d) is invalid.");
    // A null payload leaves the data as it is, and the zero length set below then makes the target
    // empty.
    if (target != nullptr)
        std::memcpy(myParamTargetData, target, length);
    // The length is kept in characters: 20 bytes are 10 UTF-16 units or 20 8-bit characters. This
    // must happen before the variable is reused for the mask.
    myParamTargetDataLength = static_cast<int32_t>(myParamUnicodeEnable ? length / 2 : length);
    // The stored mask covers just the target's characters and may be shorter than the array, so
    // the remaining bits have to be cleared beforehand.
    clearMask();
    myParamMaskEnabled = 0;
    const uint8_t* mask = findPayload(
        binary, binaryLength, toolComponentKey(toolNumber, kTestTool, kMaskItem), kMaskBytes,
        length, "StringCondition::loadParameters Did not find binary component for mask.",
        "StringCondition::loadParameters mask length in binary file (%d) is too long.");
    if (mask != nullptr) {
        std::memcpy(myParamMask, mask, length);
        // The presence of mask bytes is what turns the mask on, matching saveString, which writes
        // none for a disabled mask.
        myParamMaskEnabled = 1;
    }
    return true;
}

} // namespace Insp
