#pragma once

// Notices that the inspection shown has another sequence of sensor tools
// than the one the statistics rows were built for.

#include <cstdint>

class Inspection;

constexpr int32_t MAX_NUM_TOOL_PER_INSP = 16;

class InspBufCheckObj {
public:
    // False, changing nothing, without an inspection.
    bool SetNewInspBuf(const Inspection* inspection);
    bool IsSameInspBuf(const Inspection* inspection) const;

    bool Valid() const { return mValid; }
    int32_t ToolCount() const { return mToolCount; }

private:
    bool mValid = false;
    int32_t mToolCount = 0;
    int32_t mToolTypes[MAX_NUM_TOOL_PER_INSP] = {};
};
