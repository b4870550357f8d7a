/*
 * Gives the Sort pattern screens their common access to the selected tool's patterns, the overlay
 * items of the pattern regions and the shared name editor. The tool's name is looked up on every
 * call, so the functions follow a changed selection. Lookups answer null, 0 or false when
 * something is absent. OpenPatternNameEditor and TakePatternName belong together: the first
 * changes the editor's length limit, the second restores it.
 */
#include "gui/setup/SortPatternParts.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/Inspection.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screens/SensorNameEditScrn.h"
#include "vision/geometry/IntBox.h"

namespace {

constexpr uint16_t kNameEditTitleSid = 1499;
constexpr int32_t kPatternNameLength = 31;

} // namespace

const char16_t* SortToolNameInUse() {
    return GetSelectedToolRef().name;
}

const Insp::SortPattern* StoredSortPattern(int32_t location) {
    const Insp::SortPattern* pattern = SortToolGetPattern(location, SortToolNameInUse(), nullptr);
    return pattern != nullptr && pattern->target.valid != 0 ? pattern : nullptr;
}

// The search is by type as well as name, which is what makes the downcast valid; a null result
// passes through it.
Insp::SortTool* BufferSortTool() {
    Insp::Tool* tool =
        GetCurrentInspBuf().inspection.findToolByNameAndType(SortToolNameInUse(), Insp::kSortTool);
    return static_cast<Insp::SortTool*>(tool);
}

Insp::SortPattern* TaughtSortPattern() {
    Insp::SortTool* sort = BufferSortTool();
    Insp::SortPattern* taught = sort != nullptr ? sort->patterns[Insp::kWorkingSlot] : nullptr;
    return taught != nullptr && taught->target.valid != 0 ? taught : nullptr;
}

// The reverse of PatternItemKind: kinds 8 to 17 give 1 to 10, while 7 and 18 give 0.
int32_t PatternLocationOfKind(int32_t overlayKind) {
    const int32_t location = overlayKind - 7;
    return IsPatternLocation(location) ? location : 0;
}

int32_t EditedItemKind() {
    DeviceOverlayCtrlBase* items = PatternOverlay();
    OverlayItem item;
    if (items == nullptr || !items->EditedItem(item))
        return 0;
    return item.overlayKind;
}

// Works on a copy of the item, which takes effect only through UpdateItem. Without defaultRegion
// the item keeps its region and only its visibility changes.
bool SetPatternItem(int32_t location, bool defaultRegion, bool shown) {
    DeviceOverlayCtrlBase* items = PatternOverlay();
    OverlayItem item;
    if (items == nullptr || !items->FindItem(PatternItemKind(location), kNoMask, item))
        return false;
    if (defaultRegion) {
        VC::GenericShape shape;
        SortToolApplyRoi(shape, InspGetResolution(nullptr) == kFullResolution);
        VC::IntBox window;
        items->GetImagerWindow(window);
        // The imager window's origin goes in with the shape, so it must be read first.
        item.FromShape(shape, float(window.p0.x), float(window.p0.y));
    }
    item.shown = shown ? 1 : 0;
    return items->UpdateItem(PatternItemKind(location), item);
}

// With location 3, item 3 is reset and shown and the other nine are hidden with their regions
// untouched. A number outside 1 to 10 hides all ten.
void ShowOnlyPatternItem(int32_t location) {
    for (int32_t n = 1; n <= kPatternLocations; ++n)
        SetPatternItem(n, n == location, n == location);
}

DeviceOverlayCtrlBase* PatternOverlay() {
    MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
    return home != nullptr ? &home->OverlayCtrl() : nullptr;
}

// Looks one level up only, so ask before taking the screen off.
PegThing* RootOf(PegThing* screen) {
    return screen->Parent() != nullptr ? screen->Parent()
                                       : static_cast<PegThing*>(PegThing::Presentation());
}

void TakeOff(PegThing* thing) {
    if (thing->Parent() != nullptr)
        thing->Parent()->Remove(thing);
}

// The editor goes on the owner's parent, beside the owner rather than inside it. Without an editor
// nothing opens and no message follows.
void OpenPatternNameEditor(PegThing* owner, uint16_t closeMessage, const char16_t* name) {
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    if (entry == nullptr)
        return;
    entry->SetTitle(LookupSidText(kNameEditTitleSid));
    entry->inUse = true;
    entry->changed = true;
    entry->target = owner;
    entry->closeMessage = closeMessage;
    // The pattern takes no longer name.
    entry->SetMaxLength(kPatternNameLength);
    entry->SetText(name);
    RootOf(owner)->Add(entry);
}

std::u16string TakePatternName() {
    SensorNameEditScrn* entry = GetMenuHost().NameEntry();
    if (entry == nullptr)
        return u"";
    // Copied before the editor is released. An empty result can also mean that there is no editor.
    const std::u16string text = entry->GetText();
    entry->inUse = false;
    entry->SetMaxLength(kNameEntryLength);
    TakeOff(entry);
    return text;
}
