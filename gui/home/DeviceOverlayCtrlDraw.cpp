#include "gui/home/DeviceOverlayCtrl.h"

#include "gui/home/HomeScreen.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegScreen.h"

namespace {

constexpr COLORVAL kNavigatorFrameColor = 0x0017;
constexpr COLORVAL kNavigatorViewColor = 0xB800;
constexpr int32_t kNavigatorFrameWidth = 2;
// The home layout state that shows the statistics instead of messages.
constexpr int32_t kStatisticsHomeState = 3;

} // namespace

void DeviceOverlayCtrl::Draw() {
    Invalidate();
    BeginDraw();
    DrawChildren();
    if (enabled) {
        if (!IsMarqProductLine()) {
            drawItems();
            drawMarks();
            if (!hasSelection())
                DrawSortPatternLabels();
        }
        drawNavigator();
        const HomeScreen* home = GetHomeScreen();
        if (home == nullptr || (home->LayoutState() != kStatisticsHomeState && !home->logView))
            drawStatusMessage();
    }
    EndDraw();
}

void DeviceOverlayCtrl::drawItems() {
    for (int32_t i = 0; i < items.count; ++i)
        if (i != selectedIndex && items[i].shown && items[i].displayed)
            drawItem(i);
    if (hasSelection() && items[selectedIndex].shown)
        drawItem(selectedIndex);
}

void DeviceOverlayCtrl::drawItem(int32_t) {}

void DeviceOverlayCtrl::drawMarks() {}

void DeviceOverlayCtrl::drawNavigator() {
    HomeScreen* home = GetHomeScreen();
    if (!navigatorShown || home == nullptr || home->ImageView().GetZoom() == 0)
        return;
    Screen()->Rectangle(navigatorFrame, kNavigatorFrameColor, kNavigatorFrameWidth);
    Screen()->Rectangle(navigatorView, kNavigatorViewColor, 1);
}
