#pragma once

// What the Sort pattern screens share: the Sort tool they work on (the
// selected tool), its stored and taught patterns, the default region of a
// pattern location's overlay item, and the preview pictures.

#include <cstdint>
#include <string>

class DeviceOverlayCtrlBase;
class PegThing;

namespace Insp {
class SortPattern;
class SortTool;
} // namespace Insp

constexpr int32_t kPatternLocations = 10;
constexpr uint16_t kAddPatternSid = 1486;

inline bool IsPatternLocation(int32_t location) {
    return location >= 1 && location <= kPatternLocations;
}

const char16_t* SortToolNameInUse();
// The pattern of a location of the running inspection's Sort tool when it
// is trained; null otherwise.
const Insp::SortPattern* StoredSortPattern(int32_t location);
// The Sort tool of the selected name in the current inspection buffer.
Insp::SortTool* BufferSortTool();
// The pattern the last teach produced, when its target is valid.
Insp::SortPattern* TaughtSortPattern();
// The overlay kind of a location's region item.
inline int32_t PatternItemKind(int32_t location) {
    return location + 7;
}
// The location of an overlay kind; 0 for a kind that is none.
int32_t PatternLocationOfKind(int32_t overlayKind);
// The kind of the overlay item being edited (0: none).
int32_t EditedItemKind();
// A location's region item takes the default pattern region (when given)
// and is shown or hidden; false without such an item.
bool SetPatternItem(int32_t location, bool defaultRegion, bool shown);
// Every location's item hidden but the location's own, which takes the
// default region.
void ShowOnlyPatternItem(int32_t location);

// The home screen's overlay control; null before it is built.
DeviceOverlayCtrlBase* PatternOverlay();
// The window a screen stands on (the presentation when it stands on none).
PegThing* RootOf(PegThing* screen);
void TakeOff(PegThing* thing);
// The name editor over the owner's root, for a pattern name (at most 31
// characters); it sends the owner the message when done.
void OpenPatternNameEditor(PegThing* owner, uint16_t closeMessage, const char16_t* name);
// The editor's text; the editor is taken off and set back for other names.
std::u16string TakePatternName();
