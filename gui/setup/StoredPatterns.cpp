/*
 * Moves the taught pattern from the Sort tool's working slot into a chosen location, or drops it,
 * and ends the pattern edit. The running inspection and the edited buffer both have to accept the
 * pattern before the overlay item is touched. Storing and dropping then share the same last steps,
 * which clear the target, forget the location, set the mode to idle and return to the home screen.
 */
#include "gui/setup/StoredPatterns.h"

#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/ToolAccess.h"
#include "gui/setup/SetupScreenParts.h"
#include "gui/setup/SortPatternParts.h"
#include "inspection/SortTool.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MenuHost.h"

namespace {

constexpr int32_t kStoreCtx = 1;

// The edited region becomes the location's item, shown with the pattern's
// name.
void placePatternItem(int32_t location, const char16_t* name) {
    DeviceOverlayCtrlBase* overlay = PatternOverlay();
    OverlayItem item;
    if (overlay == nullptr || !overlay->GetSelectedItem(item))
        return;
    // The new kind is also the key passed to UpdateItem and DrawItemLabel, so it is set first.
    item.overlayKind = PatternItemKind(location);
    item.shown = 1;
    overlay->UpdateItem(item.overlayKind, item);
    overlay->DrawItemLabel(name, item.overlayKind, kNoMask);
    overlay->SetEditItemField(true);
}

} // namespace

void StoredPatterns::Reset() {
    mode = kStoredPatternsIdle;
    location = kNoPatternLocation;
    done = false;
}

bool StoredPatterns::StorePattern(bool store) {
    Insp::SortTool* sort = BufferSortTool();
    Insp::SortPattern* taught = sort != nullptr ? sort->patterns[Insp::kWorkingSlot] : nullptr;
    // Nothing taught is not a failure: the mode goes idle and the answer is false only when the
    // tool itself is null.
    if (sort == nullptr || taught == nullptr || taught->target.valid == 0) {
        mode = kStoredPatternsIdle;
        return sort != nullptr;
    }
    MenuHost& host = GetMenuHost();
    const int32_t n = location;
    if (store && IsPatternLocation(n)) {
        const int32_t editedLocation = PatternLocationOfKind(EditedItemKind());
        const Insp::SortPattern* stored = StoredSortPattern(n);
        // A pattern edited in one location and stored over another occupied one takes the name
        // already there: location 2 stored into a used 5 gets the name of 5.
        if (editedLocation != 0 && editedLocation != n && stored != nullptr)
            taught->setName(stored->name);
        // The running inspection first: a refused store leaves the shown
        // buffer as it was.
        if (SortToolSetPattern(n, *taught, SortToolNameInUse(), kStoreCtx, nullptr, kStoreCtx) !=
                0 ||
            sort->setPattern(n, *taught) != Insp::kToolOk)
            return false;
    }
    if (store) {
        if (IsPatternLocation(n) && EditedItemKind() != PatternItemKind(n))
            placePatternItem(n, taught->name);
        host.RunOneShot();
    }
    taught->target.clear();
    location = kNoPatternLocation;
    mode = kStoredPatternsIdle;
    ConfigChangedMark = 0;
    ReturnHomeScreen();
    host.EndRoiEdit();
    return true;
}
