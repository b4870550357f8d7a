#pragma once

#include "inspection/BarcodeType.h"
#include "vision/base/Heapable.h"
#include "vision/base/StopwatchTimer.h"

#include <cstddef>
#include <cstdint>

class BlockHeap;
class Inspection;
class TiXmlElement;

namespace VC {
class Album;
class VisionRunContext;
} // namespace VC

namespace Insp {

// Tool type ids; they are stored in inspection documents.
constexpr int32_t kAreaTool = 1;
constexpr int32_t kLocateTool = 2;
constexpr int32_t kMatchTool = 3;
constexpr int32_t kAutoExposureTool = 4;
constexpr int32_t kBlemishTool = 5;
constexpr int32_t kTestTool = 6;
constexpr int32_t kBarcodeTool = 7;
constexpr int32_t kSortTool = 8;
constexpr int32_t kFirstToolType = kAreaTool;
constexpr int32_t kLastToolType = kSortTool;

constexpr int32_t kToolNameUnits = 32; // 31 units and the terminator
constexpr int32_t kToolNameLength = kToolNameUnits - 1;

// Tool status codes: 0 OK, 10000 to 19998 expected conditions, 19999 and
// above unexpected errors.
constexpr int32_t kToolOk = 0;
constexpr int32_t kToolNotRun = 10000;
constexpr int32_t kToolBadDependency = 10001;
constexpr int32_t kToolTimedOut = 10002;
constexpr int32_t kToolRoiOutOfBounds = 10003;
constexpr int32_t kToolNoAnchorProduced = 10004;
constexpr int32_t kToolInvalidParameters = 10005;
constexpr int32_t kToolInvalidRoi = 10006;
constexpr int32_t kToolInvalidPattern = 10400;
constexpr int32_t kToolUnexpectedStatus = 20000; // a measure answered what no tool expects
constexpr int32_t kToolHeapCorrupted = 20001;
constexpr int32_t kToolOutOfMemory = 20002;
constexpr int32_t kToolAnchorNotOk = 20005;
constexpr int32_t kToolNoRelocationAnchor = 20006;
constexpr int32_t kToolLevelBelowBase = 20011; // below the image set's base level
constexpr int32_t kToolInvalidGrayImage = 20012;
constexpr int32_t kToolInvalidGradientImage = 20013;
constexpr int32_t kFirstExpectedStatus = 9999;
constexpr int32_t kFirstUnexpectedStatus = 19999;

bool isSensorTool(int32_t type);
bool isAreaOrBlemishTool(int32_t type);
// Null for an unknown type.
const char* toolTypeName(int32_t type);
void printToolStatus(int32_t code);
void printToolType(int32_t type);
// For the regression comparisons: prints the message when the values
// differ, and answers whether they do, so that a comparison can chain its
// checks and report the first difference.
bool printDifference(bool mismatch, const char* message);
// The same for kinds whose texts share a prefix: "<prefix><member> not equal\n".
bool printDifference(bool mismatch, const char* prefix, const char* member);

// A vision function's status and the tool status it stands for.
struct StatusMapping {
    int32_t vision;
    int32_t tool;
};

template <std::size_t N>
int32_t toolStatusFor(const StatusMapping (&table)[N], int32_t visionStatus) {
    for (const StatusMapping& entry : table)
        if (entry.vision == visionStatus)
            return entry.tool;
    return kToolUnexpectedStatus;
}

// One decoded code as the test conditions and the inspection run read it:
// 8-bit data in `bytes` or UTF-16 data in `units`, `length` characters.
struct DecodedCode {
    int32_t type = 0;
    const uint8_t* bytes = nullptr;
    const char16_t* units = nullptr;
    int32_t length = 0;
};

// Base of every tool of an inspection; created on the inspection's heap.
class Tool : public VC::Heapable {
public:
    Tool(const char16_t* toolName, BlockHeap* toolHeap);
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual int32_t getToolType() const = 0;
    virtual bool isSpatial() const { return false; }
    virtual int32_t validateParameters() = 0;
    virtual void setDefaultParameters() = 0;
    virtual void clearResults();
    virtual void printParameters() const = 0;
    virtual void printResults() const = 0;
    // Prints the first difference found. Kinds compare their own members
    // after the base's.
    virtual bool isEqualForRegression(const Tool& other, bool compareParameters,
                                      bool compareResults) const = 0;
    virtual bool dependsOn(const Tool* tool) const = 0;
    // Sets the flag of every pyramid level the tool reads.
    virtual void requestPyramidLevels(bool* levelFlags) const = 0;
    virtual int32_t copyParameters(const Tool& source, Inspection& target);
    virtual int32_t copyResults(const Tool& source);
    virtual int32_t run(VC::Album& images, Inspection& inspection,
                        VC::VisionRunContext& context) = 0;
    // The document forms; the inspection document calls them and each kind
    // writes and reads its own keys after its base's. The base writes and
    // reads the results every tool has; a kind without parameter keys of its
    // own neither saves nor loads. False fails the save or the load.
    virtual bool saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                    uint32_t& binaryLength, uint32_t& componentCount,
                                    int32_t toolNumber) const;
    virtual bool saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                 uint32_t& binaryLength, uint32_t& componentCount,
                                 int32_t toolNumber) const;
    virtual bool loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                    uint32_t binaryLength, Inspection& inspection,
                                    int32_t toolNumber);
    virtual bool loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                 uint32_t binaryLength, int32_t toolNumber);
    virtual bool isFeatureFindTool() const { return false; }

    // What the inspection and the test conditions read of a kind's results
    // and settings; the base answers as a tool without them.
    // The count an integer range condition tests: blobs, matches, pixels or codes.
    virtual int32_t getTestedCount() const { return 0; }
    // Pattern slots 1 to 10.
    virtual bool hasPatternInSlot(int32_t slot) const { return false; }
    virtual int32_t getSlotMatchCount(int32_t slot) const { return 0; }
    // Decoded codes, 0 to getTestedCount() - 1.
    virtual bool getDecodedCode(int32_t index, DecodedCode& code) const { return false; }
    // True when Pharmacode is selected with scan direction 4: its texts are
    // cut at spaces and after 8 characters.
    virtual bool splitsPharmacode() const { return false; }
    // Replaces a code's data; `length` counts bytes for UTF-16 data.
    virtual int32_t setResultData(int32_t index, const uint8_t* bytes, const char16_t* units,
                                  int32_t length) {
        return kToolInvalidParameters;
    }
    // The search time-out in ms of the tools that have one.
    virtual float getToolTimeout() const { return 0.0f; }
    virtual void setToolTimeout(float ms) {}
    // The statistics of a sensor tool.
    virtual void resetStatistics() {}
    virtual void updateStatistics(bool passed) {}
    virtual void copyStatistics(const Tool& source) {}

    // Clears the results and validates; a missing or non-empty scratch heap
    // is status 20001.
    int32_t prepareRun(BlockHeap* scratchHeap);
    // Takes the run's time; the scratch heap must be empty again.
    int32_t finishRun(BlockHeap* scratchHeap);

    bool hasName(const char16_t* otherName) const;
    void setName(const char16_t* newName);
    // The nearest tool of the name before this one in the list; the tools a
    // loaded tool refers to stand before it.
    Tool* findToolBefore(const char16_t* otherName) const;

    BlockHeap* heap = nullptr;
    uint8_t resultOverflow = 0;
    uint8_t resultTruncated = 0;
    uint8_t resultAllocationFailed = 0;
    Tool* previous = nullptr;
    Tool* next = nullptr;
    char16_t name[kToolNameUnits] = {};
    StopwatchTimer stopwatch;
    int32_t myResultStatus = kToolNotRun;
    float myResultExecutionTimeMS = 0.0f;
};

} // namespace Insp
