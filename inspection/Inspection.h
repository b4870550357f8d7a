#pragma once

#include "inspection/ToolStatistics.h"
#include "vision/base/StopwatchTimer.h"
#include "vision/geometry/IntBox.h"
#include "vision/geometry/Point.h"
#include "vision/images/Gradient.h"

#include <cstdint>

class BlockHeap;
class TiXmlElement;

namespace VC {
class Album;
class VisionRunContext;
} // namespace VC

namespace Insp {
class SpatialTool;
class TestTool;
class Tool;
} // namespace Insp

// Codes of the inspection's list and copy operations; kInspOk is also the
// error of a run that had none.
constexpr int32_t kInspOk = 0;
constexpr int32_t kInspNameLength = 20000;
constexpr int32_t kInspToolNotFound = 20001;
constexpr int32_t kInspNameInUse = 20002;
constexpr int32_t kInspUnknownToolType = 20003;
constexpr int32_t kInspHeapFullOnCreate = 20004;
constexpr int32_t kInspHeapNotEmpty = 20005;
constexpr int32_t kInspNameBuffer = 20008;
constexpr int32_t kInspDependency = 20010;
constexpr int32_t kInspNoTestTool = 20100;
constexpr int32_t kInspToolListsDiffer = 21000;
constexpr int32_t kInspNotComparable = 21001;

// Outcomes of a run.
constexpr int32_t kInspPass = 0;
constexpr int32_t kInspFail = 1;
constexpr int32_t kInspExpectedError = 2;
constexpr int32_t kInspUnexpectedError = 3;

// Errors of a run.
constexpr int32_t kInspNotRun = 10000;
constexpr int32_t kInspToolFailed = 10100;
constexpr int32_t kInspNoTools = 20009;
constexpr int32_t kInspToolFailedUnexpectedly = 20100;

// Resolutions.
constexpr int32_t kHalfResolution = 0;
constexpr int32_t kFullResolution = 1;

// Copy modes.
constexpr int32_t kCopyEverything = 0;
constexpr int32_t kCopyParameters = 1;
constexpr int32_t kCopyToolsOnly = 2;

constexpr int32_t kInspNameUnits = 32; // 31 units and the terminator

// Versions of the inspection document, (major << 16) | (minor << 8) | patch.
constexpr uint32_t kInspCurrentVersion = 0x010003;

// The Test tool every inspection normally ends with.
extern const char16_t kTheTestToolName[];

// One stored inspection: capture settings, the ordered tools on the
// inspection's own heap, the tool that decides pass or fail, the outcome of
// the last run and the running counters.
class Inspection {
public:
    explicit Inspection(uint32_t heapBytes);
    ~Inspection();
    Inspection(const Inspection&) = delete;
    Inspection& operator=(const Inspection&) = delete;

    int32_t clear();
    void resetStatistics();

    int32_t copyFrom(const Inspection& source, int32_t mode);
    void copyStatisticsHeader(const Inspection& source);
    int32_t copyStatisticsFrom(const Inspection* source);
    int32_t copyToolParametersFrom(const char16_t* toolName, const Inspection& source);
    bool hasSameToolTypes(const Inspection* other) const;

    int32_t createToolAfter(Insp::Tool* position, int32_t type, const char16_t* toolName,
                            Insp::Tool** created = nullptr);
    int32_t createToolBefore(Insp::Tool* position, int32_t type, const char16_t* toolName,
                             Insp::Tool** created = nullptr);
    int32_t createToolAtHead(int32_t type, const char16_t* toolName,
                             Insp::Tool** created = nullptr);
    int32_t createToolAtTail(int32_t type, const char16_t* toolName,
                             Insp::Tool** created = nullptr);
    int32_t deleteTool(Insp::Tool* tool);
    void removeAllTools();
    int32_t removeTestConditionsForTool(const Insp::Tool* tool);
    bool moveToolDown(Insp::Tool* tool);
    bool moveToolUp(Insp::Tool* tool);
    int32_t setPassFailTool(Insp::TestTool* tool);
    int32_t setAnchorToolForAreaAndBlemish(Insp::Tool* anchor);

    Insp::Tool* findToolByName(const char16_t* toolName) const;
    Insp::Tool* findToolByNameAndType(const char16_t* toolName, int32_t type) const;
    Insp::TestTool* getTestTool(const char16_t* toolName) const;
    Insp::Tool* findToolByType(int32_t type) const;
    Insp::Tool* findNthToolOfType(int32_t n, int32_t type) const;
    Insp::Tool* getFirstSensorTool() const;
    bool containsTool(const Insp::Tool* tool) const;
    int32_t getSensorToolCount() const;
    int32_t getLocateToolCount() const;
    int32_t getAreaAndBlemishToolCount() const;
    bool isToolPassing(const Insp::Tool* tool) const;
    int32_t getToolFailReason(const Insp::Tool* tool) const;

    // `capacity` in units goes in and the name's length comes out.
    int32_t getName(char16_t* buffer, int32_t& capacity) const;
    int32_t setName(const char16_t* newName);
    VC::IntBox getFOV() const { return FOV; }
    int32_t setFOV(int32_t ulX, int32_t ulY, int32_t lrX, int32_t lrY);
    int32_t setResolution(int32_t resolution, bool rescale);
    void setFrameNumber(int32_t n) { InspFrameNumber = n; }
    double getTotalInspectionTime() const;
    // What is left of the inspection time-out, in ms (0 once it has passed);
    // the decoders take it as their time limit.
    float getTimeLeft() const;

    // `filter` names the one tool to run; empty or null runs all.
    void run(VC::Album& images, VC::VisionRunContext& context, const char16_t* filter,
             float timeOffsetMs);
    void runAndTeach(VC::Album& images, VC::VisionRunContext& context, bool teach,
                     const char16_t* filter);
    void updateStatistics();

    // The document (printed into `xml`) and the binary component block; the
    // heap lends the temporary texts. False, with nothing kept, when a buffer
    // is missing or either does not fit whole.
    bool saveToXml(char* xml, uint32_t xmlCapacity, uint8_t* binary, uint32_t binaryCapacity,
                   BlockHeap* workHeap, uint32_t& xmlLength, uint32_t& binaryLength,
                   bool withResults) const;
    bool writeInspectionNode(TiXmlElement* root, uint8_t* binary, uint32_t capacity,
                             uint32_t& binaryLength, bool withResults) const;
    // Reads into this inspection, which should be clear; stops at the first
    // failure with what was read so far, for the caller to discard. Wide
    // strings come from their plain copies when `plainText` is set. `version`
    // is the document's own, before any conversion.
    bool loadFromXml(const char* xml, uint32_t xmlLength, const uint8_t* binary,
                     uint32_t binaryLength, BlockHeap* workHeap, bool withResults, bool plainText,
                     uint32_t& version);
    bool readInspectionNode(const TiXmlElement* root, const uint8_t* binary,
                            uint32_t binaryLength, bool withResults, uint32_t& version);

    uint32_t passCount = 0;
    uint32_t failCount = 0;
    uint32_t thirdCount = 0;
    Insp::MinMaxTracker firstTracker;
    Insp::MinMaxTracker secondTracker;
    int8_t resetCount = 0;
    uint8_t statisticsEnabled = 1;
    uint8_t* heapBuffer = nullptr;
    uint32_t heapBufferBytes = 0;
    BlockHeap* heap = nullptr;
    Insp::Tool* firstTool = nullptr;
    Insp::Tool* lastTool = nullptr;
    char16_t InspName[kInspNameUnits] = {};
    int32_t InspNum = 0;
    float timeOffsetMs = -1.0f;
    StopwatchTimer stopwatch;
    uint32_t InspVersion = 0;
    Insp::TestTool* PassFailTool = nullptr;
    float InspectionTimeout = 0.0f;
    int32_t Gain = 0;
    int32_t Exposure = 0;
    int32_t CapLevel = 0;
    int32_t WeakThreshold = VC::kDefaultWeakThreshold;
    int32_t MediumThreshold = VC::kDefaultMediumThreshold;
    int32_t StrongThreshold = VC::kDefaultStrongThreshold;
    VC::IntBox FOV{0, 0, 1, 1};
    VC::IntPoint BaseResolution;
    int32_t Resolution = kFullResolution;
    int32_t InspectionOutcome = kInspExpectedError;
    int32_t InspectionError = kInspNotRun;
    float TotalInspTime = -1.0f;
    float furtherTimeA = -1.0f;
    float furtherTimeB = -1.0f;
    int32_t InspFrameNumber = 0;

private:
    void setEditionResolution();
    void copyCaptureSettings(const Inspection& source);
    int32_t copyTools(const Inspection& source);
    int32_t copyPassFailTool(const Inspection& source);
    void copyRunResults(const Inspection& source);
    int32_t checkNewTool(Insp::Tool* position, int32_t type, const char16_t* toolName) const;
    int32_t insertNewTool(Insp::Tool* position, bool before, int32_t type, const char16_t* toolName,
                          Insp::Tool** created);
    void linkAfter(Insp::Tool* position, Insp::Tool* tool);
    void unlink(Insp::Tool* tool);
    void swapWithNext(Insp::Tool* tool);
    bool hasDependants(const Insp::Tool* tool) const;
    void destroyTool(Insp::Tool* tool);
    bool isSkipped(const Insp::Tool& tool, const VC::VisionRunContext& context,
                   const char16_t* filter) const;
    void runTool(Insp::Tool& tool, VC::Album& images, VC::VisionRunContext& context);
    void trimPharmacodes();
    bool failsAnyCondition(const Insp::Tool* tool) const;
    void rescaleFov(bool toHalf);
    void rescaleTool(Insp::Tool& tool, bool toHalf);
    void rescaleBlemishCondition(const Insp::Tool& tool, bool toHalf);
    bool writeCaptureSpec(TiXmlElement* node) const;
    bool writeTools(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                    uint32_t& binaryLength, uint32_t& componentCount, bool withResults) const;
    bool readCaptureSpec(const TiXmlElement* node);
    bool readTools(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                   bool withResults);
    bool readTool(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                  bool withResults);
    bool readPassFailTool(const TiXmlElement* node);
    void readRunResults(const TiXmlElement* node);
    void convertFrom(uint32_t version);
};
