/*
 * Remembers the types of an inspection's sensor tools in list order and later tells whether an
 * inspection still has the same sequence. SetNewInspBuf() must succeed once before IsSameInspBuf()
 * can return true.
 */
#include "gui/system/InspBufCheckObj.h"

#include "inspection/Inspection.h"
#include "inspection/Tool.h"

#include <cstdio>

bool InspBufCheckObj::SetNewInspBuf(const Inspection* inspection) {
    if (inspection == nullptr)
        return false;
    mValid = false;
    mToolCount = 0;
    for (int32_t& type : mToolTypes)
        type = 0;
    int32_t count = 0;
    for (const Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next) {
        if (!Insp::isSensorTool(tool->getToolType()))
            continue;
        if (count < MAX_NUM_TOOL_PER_INSP)
            mToolTypes[count] = tool->getToolType();
        // Counting goes on past the array, so mToolCount can be 18 while 16 types are stored; cap
        // it before using it as an index.
        ++count;
    }
    if (count > MAX_NUM_TOOL_PER_INSP)
        std::printf("InspBufCheckObj::SetNewInspBuf Tool Count > MAX_NUM_TOOL_PER_INSP\n");
    mToolCount = count;
    mValid = true;
    return true;
}

bool InspBufCheckObj::IsSameInspBuf(const Inspection* inspection) const {
    if (inspection == nullptr || !mValid)
        return false;
    int32_t count = 0;
    for (const Insp::Tool* tool = inspection->firstTool; tool != nullptr; tool = tool->next) {
        if (!Insp::isSensorTool(tool->getToolType()))
            continue;
        // Tools beyond the sixteenth are compared by number only, not by type.
        if (count < MAX_NUM_TOOL_PER_INSP && mToolTypes[count] != tool->getToolType())
            return false;
        ++count;
    }
    return count == mToolCount;
}
