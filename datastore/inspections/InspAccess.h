#pragma once

// The results (kInspAccessOk ...) and the slots 1 to 30.
#include "datastore/inspections/InspAccessCodes.h"
#include "vision/geometry/IntBox.h"

#include <cstdint>

class Inspection;

namespace Insp {
class Tool;
}

// The screens and menu actions read and change the stored inspections and
// their tools only through these functions. An inspection is named by its
// name (null: the running inspection) or its slot. A setter checks the value,
// makes the change under the settings lock and logs it with the inspection's
// number as the event's inspection; it takes two context values that it
// passes unchanged to the event hook. A getter writes its default first and
// hands it back, never repairing what is stored, when the stored value is
// invalid. Every refusal reports its error number and stores nothing.

// Names and numbers. The name buffers hold kInspNameUnits units.
int32_t InspGetName(char16_t* buffer, const char16_t* name);
int32_t InspGetNameBySlot(char16_t* buffer, int32_t slot);
int32_t InspGetNameA(char16_t* buffer, const char16_t* name);
int32_t InspGetNameBySlotA(char16_t* buffer, int32_t slot);
int32_t InspRename(const char16_t* newName, int32_t ctxA, const char16_t* name, int32_t ctxB);
// False for a null name or one that a stored inspection has, ignoring case.
bool InspIsNameUnique(const char16_t* name);
// The start-up setting follows the inspection that changes its slot.
int32_t InspSetSlot(int32_t slot, int32_t ctxA, const char16_t* name, int32_t ctxB);
int32_t InspSwapSlots(int32_t slotA, int32_t slotB);
int32_t InspGetThirdCounterBySlot(uint32_t& value, int32_t slot);
int32_t InspSetThirdCounterBySlot(uint32_t value, int32_t slot);

// Capture settings.
bool IsValidGain(int32_t gain);
bool IsValidExposure(int32_t exposure);
int32_t InspGetGain(int32_t& gain, const char16_t* name);
int32_t InspSetGain(int32_t gain, int32_t ctxA, const char16_t* name, int32_t ctxB);
int32_t InspGetExposure(int32_t& exposure, const char16_t* name);
int32_t InspSetExposure(int32_t exposure, int32_t ctxA, const char16_t* name, int32_t ctxB);
int32_t InspGetTimeout(float& ms, const char16_t* name);
int32_t InspSetTimeout(float ms, int32_t ctxA, const char16_t* name, int32_t ctxB);

// Imager window. Answers of the window tests carry the resolution flag in
// bit 8 and the answer in bit 0.
constexpr int32_t kWindowAnswerBit = 0x1;
constexpr int32_t kWindowFullResolutionBit = 0x100;
int32_t IsValidImagerWindow(const VC::IntBox& box, bool fullResolution);
void MakeFullFrameBox(VC::IntBox& box, int32_t resolution);
void MakeDefaultImagerWindow(VC::IntBox& box, bool fullResolution);
// A window that does not fit the inspection's resolution is handed back as
// the full frame with 3; the stored window is left for its setter to mend.
int32_t InspGetImagerWindow(VC::IntBox& box, const char16_t* name, bool lock);
int32_t InspGetImagerWindowBySlot(VC::IntBox& box, int32_t slot, bool lock);
int32_t InspSetImagerWindow(const VC::IntBox& box, int32_t ctxA, const char16_t* name,
                            int32_t ctxB);
int32_t InspIsImagerWindowFullFrame(bool lock);
bool InspIsImagerWindowDefault(bool lock);

// Resolution: 1 full (752 x 480), 0 half (376 x 240).
bool InspIsFullResolution(const char16_t* name);
int32_t InspGetResolution(const char16_t* name);
int32_t InspGetResolutionBySlot(int32_t slot);
int32_t InspGetFrameSize(int32_t& width, int32_t& height, const char16_t* name);
int32_t InspSetResolution(int32_t resolution, bool rescale, int32_t ctxA, const char16_t* name,
                          int32_t ctxB);

// Tools of an inspection.
int32_t InspAddTool(int32_t kind, const char16_t* name);
int32_t InspDeleteTool(const char16_t* toolName, bool alsoLocate, const char16_t* name);
int32_t InspRenameTool(const char16_t* oldName, const char16_t* newName, const char16_t* name);
int32_t InspMoveToolUp(const char16_t* toolName, const char16_t* name);
int32_t InspMoveToolDown(const char16_t* toolName, const char16_t* name);
// "The Test Tool" of the inspection, made the pass/fail tool (AND) at the
// tail when it is missing.
int32_t FindTestTool(Inspection* inspection, Insp::Tool*& tool);
// Asked before the inspection management list deletes: neither the running
// nor the start-up inspection may go (a message box says why), nor the
// second selection or the last inspection (silently).
bool ConfirmInspectionDeletable(int32_t slot, int32_t count);
bool InspFirstSensorToolIsAreaOrBlemish(const Inspection* inspection);
// Gives the stored inspections of slots 1 to 3 the running inspection's
// capture settings and Locate tools.
int32_t CopyLocateToAllInspections(bool wide);
