/*
 * Gives each tool its common state (a name, a status, a run time and three result flags) and turns
 * status codes and type ids into printed text. A run is framed by prepareRun, which clears the
 * results, starts the stopwatch and validates, and finishRun, which takes the time. Both require
 * an empty scratch heap, so blocks a run leaves there turn its status into kToolHeapCorrupted.
 */
#include "inspection/Tool.h"

#include "inspection/CodeText.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/WideString.h"

#include <cstdio>

namespace Insp {

namespace {

constexpr CodeText kStatusTexts[] = {
    {kToolOk, "Tool OK.\n"},
    {kToolNotRun, "Tool has not yet run or was skipped due to an earlier error.\n"},
    {kToolBadDependency, "Tool depends on another tool in an invalid way.\n"},
    {kToolTimedOut, "Tool timed out.\n"},
    {kToolRoiOutOfBounds, "ROI was more than 80% out of bounds.\n"},
    {kToolNoAnchorProduced, "Tool ran OK, but could not produce a relocation anchor.\n"},
    {kToolInvalidParameters, "Tool received one or more invalid parameters.\n"},
    {kToolInvalidRoi, "Tool received an invalid ROI.\n"},
    {kToolInvalidPattern, "Feature Find tool was given an invalid pattern.\n"},
    {kToolHeapCorrupted, "Heap corrupted.\n"},
    {kToolOutOfMemory, "Heap out of memory, or other allocation failure.\n"},
    {kToolInvalidGrayImage, "Tool got invalid gray image.\n"},
    {kToolInvalidGradientImage, "Tool got invalid gradient image.\n"},
    {20100, "Transition Tool got an invalid threshold type.\n"},
    {20200, "Locate Tool got an invalid threshold type.\n"},
    {20300, "Blob Tool exceeded streak limit.\n"},
    {20301, "Blob Tool exceeded blob limit.\n"},
    {20302, "Blob Tool doesn't currently support adaptive thresholding.\n"},
    {20400, "Feature Find had zero symmetries during training.\n"},
    {20401, "Feature Find encountered an error during extra edge search.\n"},
};

// Ordered by type id from kFirstToolType, so a new type needs its name at the matching place: id 4
// reads index 3, the auto exposure name.
constexpr const char* kToolTypeNames[] = {
    "Area Tool",    "Locate Tool", "Match Tool",   "Auto Exposure Tool",
    "Blemish Tool", "Test Tool",   "Barcode Tool", "Sort Tool",
};

} // namespace

bool isSensorTool(int32_t type) {
    return type == kAreaTool || type == kMatchTool || type == kBlemishTool ||
           type == kBarcodeTool || type == kSortTool;
}

bool isAreaOrBlemishTool(int32_t type) {
    return type == kAreaTool || type == kBlemishTool;
}

const char* toolTypeName(int32_t type) {
    if (type < kFirstToolType || type > kLastToolType)
        return nullptr;
    return kToolTypeNames[type - kFirstToolType];
}

// The prefix depends on the number alone and the text on the table, so a code without an entry
// still shows its class: 20005 prints the unexpected prefix, then the unknown-code line. Code 0
// gets no prefix.
void printToolStatus(int32_t code) {
    if (code >= kFirstUnexpectedStatus)
        std::printf("ERROR (Unexpected ): ");
    else if (code >= kFirstExpectedStatus)
        std::printf("ERROR (Expected): ");
    const char* text = textOfCode(kStatusTexts, code, nullptr);
    if (text != nullptr)
        std::printf("%s", text);
    else
        std::printf("Unknown Tool Status Code: %d\n", code);
}

bool printDifference(bool mismatch, const char* message) {
    if (mismatch)
        std::printf("%s", message);
    return mismatch;
}

bool printDifference(bool mismatch, const char* prefix, const char* member) {
    if (mismatch)
        std::printf("%s%s not equal\n", prefix, member);
    return mismatch;
}

void printToolType(int32_t type) {
    const char* text = toolTypeName(type);
    if (text != nullptr)
        std::printf("%s", text);
    else
        std::printf("<Unknown Tool Type, %d>", type);
}

Tool::Tool(const char16_t* toolName, BlockHeap* toolHeap) : heap(toolHeap) {
    setName(toolName);
}

void Tool::clearResults() {
    myResultStatus = kToolNotRun;
    myResultExecutionTimeMS = 0.0f;
    resultOverflow = 0;
    resultTruncated = 0;
    resultAllocationFailed = 0;
}

// The names are compared whichever flags are set. Status and time count only with compareResults,
// and the time must match exactly, without a tolerance.
bool Tool::isEqualForRegression(const Tool& other, bool compareParameters,
                                bool compareResults) const {
    if (!hasName(other.name)) {
        std::printf("TOOL COMPARISON: tool names not equal\n");
        return false;
    }
    if (!compareResults)
        return true;
    if (myResultStatus != other.myResultStatus) {
        std::printf("TOOL COMPARISON: myResultStatus not equal\n");
        return false;
    }
    if (myResultExecutionTimeMS != other.myResultExecutionTimeMS) {
        std::printf("TOOL COMPARISON: myResultExecutionTimeMS not equal\n");
        return false;
    }
    return true;
}

int32_t Tool::copyParameters(const Tool& source, Inspection& target) {
    return 0;
}

// The name, heap, list links and stopwatch stay this tool's own.
int32_t Tool::copyResults(const Tool& source) {
    myResultStatus = source.myResultStatus;
    myResultExecutionTimeMS = source.myResultExecutionTimeMS;
    resultOverflow = source.resultOverflow;
    resultTruncated = source.resultTruncated;
    resultAllocationFailed = source.resultAllocationFailed;
    return 0;
}

namespace {
bool isEmptyHeap(BlockHeap* scratchHeap) {
    return scratchHeap != nullptr && scratchHeap->checkEmpty();
}
} // namespace

int32_t Tool::prepareRun(BlockHeap* scratchHeap) {
    clearResults();
    myResultStatus = kToolOk;
    // Started ahead of validation, whose time therefore counts towards the run.
    stopwatch.start();
    // Parameters are validated only after the heap test passes, so a heap failure hides a
    // parameter error.
    myResultStatus = isEmptyHeap(scratchHeap) ? validateParameters() : kToolHeapCorrupted;
    return myResultStatus;
}

int32_t Tool::finishRun(BlockHeap* scratchHeap) {
    // A heap failure replaces whatever status the run had reached, and the time is not taken.
    if (!isEmptyHeap(scratchHeap)) {
        myResultStatus = kToolHeapCorrupted;
        return myResultStatus;
    }
    myResultExecutionTimeMS = static_cast<float>(stopwatch.stop());
    return myResultStatus;
}

// At most 31 units count, matching the cut in setName, so a tool given a 40-unit name is still
// found by that full name. Null matches no tool.
bool Tool::hasName(const char16_t* otherName) const {
    return otherName != nullptr && wideStrNCmp(name, otherName, kToolNameLength) == 0;
}

void Tool::setName(const char16_t* newName) {
    // Emptying the name first makes the append a plain copy and turns a null newName into an empty
    // name. newName must not point into this tool's own name, which is cleared before it is read.
    name[0] = u'\0';
    if (newName != nullptr)
        wideStrNCat(name, newName, kToolNameLength);
    name[kToolNameLength] = u'\0';
}

} // namespace Insp
