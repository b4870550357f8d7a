// The home menus' part for editing regions from the tool nodes: the Sort
// tool's shape edit with its FOV button, the overlay's edit lock, and the
// rejected matches the image view draws.

#include "gui/home/HomeMenus.h"

#include "gui/home/HomeScreen.h"
#include "gui/home/ImageAnnotation.h"
#include "gui/setup/SortPatternParts.h"

// Outside the imager window's set-up a click of the FOV button teaches the
// pattern in its new shape, and it says so.
void HomeMenus::AddFovButton() {
    home.ShowFovButton(kSidTeachPattern);
}

void HomeMenus::SetShapeEditing(bool on) {
    home.SetShapeEditing(on);
}

// The stored pattern whose region was last selected on the image; 0 when
// that region is none of the ten locations.
int32_t HomeMenus::EditedPatternNumber() {
    OverlayItem item;
    home.Overlay().GetEditItem(item);
    return PatternLocationOfKind(item.overlayKind);
}

void HomeMenus::SetOverlayEditLock(bool on) {
    home.SetEditLock(on);
}

void HomeMenus::ClearOverlayEditLock() {
    home.SetEditLock(false);
}

void HomeMenus::SetShowAllMatches(bool on) {
    ::SetShowAllMatches(on);
}

// No pattern state asks for the stored-pattern list view, so it never stays.
bool HomeMenus::PatternListViewStays() {
    return false;
}
