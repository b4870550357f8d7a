#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/InspAccess.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegScreen.h"
#include "vision/base/WideString.h"

namespace {

constexpr COLORVAL kIndicationText = 0xFFE0;

} // namespace

DeviceOverlayCtrl::DeviceOverlayCtrl(const PegRect& rect) : PegThing(rect) {
    AddStatus(kThingClickThrough);
}

void DeviceOverlayCtrl::Draw() {
    const char16_t* text = noImage              ? u"No image"
                           : resolutionMismatch ? u"Resolution mismatch"
                                                : nullptr;
    if (text == nullptr)
        return;
    BeginDraw();
    Screen()->DrawText(PegPoint{int16_t(mReal.left + 8), int16_t(mReal.top + 8)}, text,
                       &kLatinFont17, kIndicationText, 0, false);
    EndDraw();
}

void DeviceOverlayCtrl::Redraw() {
    if (Parent() != nullptr && Screen() != nullptr)
        Parent()->Redraw();
}

bool DeviceOverlayCtrl::GetSelectedItem(OverlayItem& out) const {
    if (selected < 0 || selected >= static_cast<int32_t>(items.size()))
        return false;
    out = items[static_cast<size_t>(selected)];
    return true;
}

bool DeviceOverlayCtrl::FindItem(int32_t kind, int32_t toolId, OverlayItem& out) const {
    for (const OverlayItem& item : items)
        if (item.overlayKind == kind && item.maskIndex == toolId) {
            out = item;
            return true;
        }
    return false;
}

bool DeviceOverlayCtrl::FindItemByName(const char16_t* toolName, int32_t toolId,
                                       OverlayItem& out) const {
    if (toolName == nullptr)
        return false;
    for (const OverlayItem& item : items)
        if (item.maskIndex == toolId && wideStrCmp(item.toolName, toolName) == 0) {
            out = item;
            return true;
        }
    return false;
}

void DeviceOverlayCtrl::LoadImagerWindow() {
    InspGetImagerWindow(imagerWindow, nullptr, true);
}

void DeviceOverlayCtrl::SelectItem(int32_t index) {
    selected = index >= 0 && index < static_cast<int32_t>(items.size()) ? index : -1;
}
