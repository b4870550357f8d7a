#pragma once

#include <cstdint>

class Inspection;

// Adding the tools of each kind to an inspection, wired to "The Test Tool"
// through a count condition: 0; 2 for a null inspection or a creation the
// engine refused; 1 when a later step failed.
int32_t AddAreaTool(Inspection* inspection);
int32_t AddBlemishTool(Inspection* inspection);
int32_t AddMatchTool(Inspection* inspection);
int32_t AddSortTool(Inspection* inspection);
int32_t AddBarcodeTool(Inspection* inspection);

// The number of Locate tools (0 to 2) of the named inspection, in their wide
// form when `wide` is set, with the Area and Blemish tools anchored to the
// last of them.
int32_t InspSetLocateMode(int32_t count, bool wide, int32_t ctxA, const char16_t* name,
                          int32_t ctxB);
