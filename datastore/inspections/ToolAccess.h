#pragma once

#include <cstdint>

class Inspection;
class OverlayItem;

namespace VC {
struct Anchor;
class FeatureFindTarget;
class GenericPath;
class GenericShape;
class MaskedGenericShape;
} // namespace VC

namespace Insp {
class SortPattern;
}

// What the setup screens, the menu and the overlay control read and change
// of the Area, Blemish, Locate, Match and Sort tools. A null inspection name
// means the running inspection; the tool is found by its name and kind. A
// setter checks its value, changes the tool under the settings lock and logs
// the change with the inspection's number; ctxA and ctxB are the caller's
// context values. A getter writes its default first and hands it back when
// the stored value is invalid. Count ranges belong to the condition "The Test
// Tool" holds for the tool. Results are those of the inspection access
// functions (kInspAccessOk ...).

constexpr int32_t kNoMask = -1; // the mask index of the primary shape

extern const char16_t kTheLocate1ToolName[];
extern const char16_t kTheLocate2ToolName[];

// A rectangle, circle or ellipse: what the touch screen can edit.
bool IsEditableRoiShape(const VC::GenericShape& shape);

// Default regions, relative to the imager window: (40, 40)-(280, 200), 28
// further right when asked to follow a running window that is the full
// frame. The Blemish and Match tools use the Area tool's. The Sort tool's
// pattern region is the same rectangle, doubled at full resolution.
void AreaToolApplyRoi(VC::GenericShape& shape, bool followWindow);
void SortToolApplyRoi(VC::GenericShape& shape, bool fullResolution);
// The Locate tools' default paths, 28 further right under a full-frame window.
void ApplyLocate1Path(VC::GenericPath& path);
void ApplyLocate2Path(VC::GenericPath& path);

// Adding tools before "The Test Tool" (created when missing), each wired to a
// new condition of it: 0; 2 without an inspection or when the inspection
// refuses the tool; 1 when the Test tool or any later step fails, and the
// new tool is taken away again.
int32_t AddAreaTool(Inspection* inspection);
int32_t AddBlemishTool(Inspection* inspection);
int32_t AddMatchTool(Inspection* inspection);
int32_t AddSortTool(Inspection* inspection);
int32_t AddBarcodeTool(Inspection* inspection);

// The built-in demo inspections of these kinds: 0, or 1 when it did not load
// (the program carries none of them).
int32_t AreaToolLoadDemoInspection(Inspection* inspection);
int32_t MatchToolLoadDemoInspection(Inspection* inspection);
int32_t BlemishToolLoadDemoInspection(Inspection* inspection);
int32_t SortToolLoadDemoInspection(Inspection* inspection);

// Regions of interest and masks.
int32_t AreaToolGetRoi(VC::MaskedGenericShape& roi, const char16_t* toolName,
                       const char16_t* inspectionName);
int32_t BlemishToolGetRoi(VC::MaskedGenericShape& roi, const char16_t* toolName,
                          const char16_t* inspectionName);
// The pattern region.
int32_t MatchToolGetRoi(VC::MaskedGenericShape& roi, const char16_t* toolName,
                        const char16_t* inspectionName);
// maskIndex -1 replaces the primary shape, 0 to 9 that mask.
int32_t AreaToolSetRoi(const VC::GenericShape& shape, const char16_t* toolName, int32_t maskIndex,
                       int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t BlemishToolSetRoi(const VC::GenericShape& shape, const char16_t* toolName,
                          int32_t maskIndex, int32_t ctxA, const char16_t* inspectionName,
                          int32_t ctxB);
int32_t MatchToolSetRoi(const VC::MaskedGenericShape& roi, const char16_t* toolName, int32_t ctxA,
                        const char16_t* inspectionName, int32_t ctxB);
int32_t AreaToolGetMaskEnabled(bool& enabled, const char16_t* toolName,
                               const char16_t* inspectionName);
int32_t BlemishToolGetMaskEnabled(bool& enabled, const char16_t* toolName,
                                  const char16_t* inspectionName);
// Turning masks off clears them.
int32_t AreaToolSetMaskEnabled(bool enabled, const char16_t* toolName, int32_t ctxA,
                               const char16_t* inspectionName, int32_t ctxB);
int32_t BlemishToolSetMaskEnabled(bool enabled, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
// A default mask of `maskKind` (another kind than 3, 4, 5: the primary's) in
// the first free place, masks turned on; its index comes back, -1 when none.
int32_t AreaToolSetDefaultMask(const char16_t* toolName, int32_t maskKind, int32_t& maskIndex,
                               int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t BlemishToolSetDefaultMask(const char16_t* toolName, int32_t maskKind, int32_t& maskIndex,
                                  int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t AreaToolRemoveMask(const char16_t* toolName, int32_t maskIndex, int32_t ctxA,
                           const char16_t* inspectionName, int32_t ctxB);
int32_t BlemishToolRemoveMask(const char16_t* toolName, int32_t maskIndex, int32_t ctxA,
                              const char16_t* inspectionName, int32_t ctxB);
int32_t AreaToolClearMask(const char16_t* toolName, int32_t ctxA, const char16_t* inspectionName,
                          int32_t ctxB);
int32_t BlemishToolClearMask(const char16_t* toolName, int32_t ctxA,
                             const char16_t* inspectionName, int32_t ctxB);
// The event of a region or mask edited by touch.
int32_t AreaToolLogRoiChanged(const char16_t* toolName, bool mask, const char16_t* inspectionName,
                              int32_t ctxB);
int32_t BlemishToolLogRoiChanged(const char16_t* toolName, bool mask,
                                 const char16_t* inspectionName, int32_t ctxB);
int32_t MatchToolLogRoiChanged(const char16_t* toolName, bool mask, const char16_t* inspectionName,
                               int32_t ctxB);

// Area tool parameters.
int32_t AreaToolGetIntensityRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                                  const char16_t* inspectionName);
int32_t AreaToolSetIntensityRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                                  int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t AreaToolGetAreaRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                             const char16_t* inspectionName);
int32_t AreaToolSetAreaRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                             int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t AreaToolGetCountRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                              const char16_t* inspectionName);
int32_t AreaToolSetCountRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                              int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);

// Blemish tool parameters.
int32_t BlemishToolGetSensitivity(int32_t& percent, const char16_t* toolName,
                                  const char16_t* inspectionName);
int32_t BlemishToolSetSensitivity(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
int32_t BlemishToolGetEdgeLengthRange(int32_t& minimum, int32_t& maximum,
                                      const char16_t* toolName, const char16_t* inspectionName);
int32_t BlemishToolSetEdgeLengthRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                                      int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t BlemishToolGetCountRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                                 const char16_t* inspectionName);
int32_t BlemishToolSetCountRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                                 int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);

// Match tool parameters and pattern.
int32_t MatchToolGetPercentMatch(int32_t& percent, const char16_t* toolName,
                                 const char16_t* inspectionName);
int32_t MatchToolSetPercentMatch(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB);
int32_t MatchToolGetRotationRange(int32_t& degrees, const char16_t* toolName,
                                  const char16_t* inspectionName);
int32_t MatchToolSetRotationRange(int32_t degrees, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
int32_t MatchToolGetCountRange(int32_t& minimum, int32_t& maximum, const char16_t* toolName,
                               const char16_t* inspectionName);
int32_t MatchToolSetCountRange(int32_t minimum, int32_t maximum, const char16_t* toolName,
                               int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t MatchToolGetTimeout(float& ms, const char16_t* toolName, const char16_t* inspectionName);
int32_t MatchToolSetTimeout(float ms, const char16_t* toolName, int32_t ctxA,
                            const char16_t* inspectionName, int32_t ctxB);
int32_t MatchToolGetPattern(VC::FeatureFindTarget& target, const char16_t* toolName,
                            const char16_t* inspectionName);
int32_t MatchToolSetPattern(const VC::FeatureFindTarget& target, const char16_t* toolName,
                            int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);

// Sort tool parameters and patterns (numbers 1 to 10).
int32_t SortToolGetPercentMatch(int32_t& percent, const char16_t* toolName,
                                const char16_t* inspectionName);
int32_t SortToolSetPercentMatch(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                const char16_t* inspectionName, int32_t ctxB);
int32_t SortToolGetRotationRange(int32_t& degrees, const char16_t* toolName,
                                 const char16_t* inspectionName);
int32_t SortToolSetRotationRange(int32_t degrees, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB);
int32_t SortToolGetTimeout(float& ms, const char16_t* toolName, const char16_t* inspectionName);
int32_t SortToolSetTimeout(float ms, const char16_t* toolName, int32_t ctxA,
                           const char16_t* inspectionName, int32_t ctxB);
// Slots holding a trained pattern.
int32_t SortToolGetPatternCount(int32_t& count, const char16_t* toolName,
                                const char16_t* inspectionName);
// Null when the tool, the number or the pattern is missing.
const Insp::SortPattern* SortToolGetPattern(int32_t number, const char16_t* toolName,
                                            const char16_t* inspectionName);
// Slot 0 is the working pattern. Untrained patterns of the stored slots are
// emptied afterwards.
int32_t SortToolSetPattern(int32_t slot, const Insp::SortPattern& pattern, const char16_t* toolName,
                           int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t SortToolDeletePattern(int32_t number, const char16_t* toolName, int32_t ctxA,
                              const char16_t* inspectionName, int32_t ctxB);
// The buffer holds at least 32 units; it is emptied first.
int32_t SortToolGetPatternName(int32_t number, char16_t* buffer, const char16_t* toolName,
                               const char16_t* inspectionName);
int32_t SortToolSetPatternName(int32_t number, const char16_t* name, const char16_t* toolName,
                               int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t SortToolGetPatternRoi(int32_t number, VC::MaskedGenericShape& roi,
                              const char16_t* toolName, const char16_t* inspectionName);
int32_t SortToolGetPatternCondition(int32_t& mode, int32_t& patternNumber,
                                    const char16_t* toolName, const char16_t* inspectionName);
// Modes 0 AND, 1 OR, 2 XOR, 3 one given pattern.
int32_t SortToolSetPatternCondition(int32_t mode, int32_t patternNumber, const char16_t* toolName,
                                    int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);

// Locate tools: "The Locate1 Tool" at the head, "The Locate2 Tool" after it
// and anchored to it; the Area and Blemish tools follow the last of them.
int32_t AddLocate1Tool(Inspection* inspection);
int32_t AddLocate2Tool(Inspection* inspection);
int32_t AddLocate1ToolWide(Inspection* inspection);
int32_t AddLocate2ToolWide(Inspection* inspection);
// count 0 to 2 Locate tools; `wide` chooses the wide forms of new ones.
int32_t InspSetLocateMode(int32_t count, bool wide, int32_t ctxA, const char16_t* inspectionName,
                          int32_t ctxB);
int32_t LocateToolGetPath(VC::GenericPath& path, const char16_t* toolName,
                          const char16_t* inspectionName);
int32_t LocateToolSetPath(const VC::GenericPath& path, const char16_t* toolName, int32_t ctxA,
                          const char16_t* inspectionName, int32_t ctxB);
int32_t LocateToolSetReferenceAnchor(const VC::Anchor& anchor, const char16_t* toolName,
                                     int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
// The relocation type: 0 or 1 relocate without rotation.
int32_t LocateToolGetRotationEnabled(int32_t& relocationType, const char16_t* toolName,
                                     const char16_t* inspectionName);
int32_t LocateToolSetRotationEnabled(int32_t relocationType, const char16_t* toolName,
                                     int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);
int32_t LocateToolGetSensitivity(int32_t& percent, const char16_t* toolName,
                                 const char16_t* inspectionName);
int32_t LocateToolSetSensitivity(int32_t percent, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB);
// The events of a Locate edit that the menu logs when the user leaves it; the
// first two hand back the inspection, null when there is none.
Inspection* LogLocateEvent1100(const char16_t* inspectionName, int32_t ctxB);
Inspection* LogLocateEvent1200(const char16_t* inspectionName, int32_t ctxB);
void LogLocateEvent1202(const char16_t* inspectionName, int32_t ctxB);
void LogLocateEvent1203(const char16_t* inspectionName, int32_t ctxB);
// Null: the running inspection.
bool HasLocate1Tool(const Inspection* inspection);
bool HasLocate2Tool(const Inspection* inspection);

// A region or path edited by touch, stored into its tool of the running
// inspection: the item's image coordinates less the imager window's corner.
// The setter's result.
int32_t ApplyOverlayToAreaToolRoi(const OverlayItem& item, int32_t ctxA);
int32_t ApplyOverlayToBlemishToolRoi(const OverlayItem& item, int32_t ctxA);
int32_t ApplyOverlayToMatchToolRoi(const OverlayItem& item, int32_t ctxA);
int32_t ApplyOverlayToLocate1Path(const OverlayItem& item, int32_t ctxA);
int32_t ApplyOverlayToLocate2Path(const OverlayItem& item, int32_t ctxA);
