#pragma once

// The home screen as far as the main frame and the menus need it until the
// screens of the image display land: the image pane with its overlay
// control, a status line with the last run's outcome, the message box, and
// going back or home with the save of a marked change.

#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/ImageAnnotation.h"
#include "shell/HomeScreenBase.h"

#include <string>

class PegIcon;
class PegPrompt;

class HomeScreen : public HomeScreenBase, public ImageViewHost {
public:
    HomeScreen(int32_t left, int32_t top);
    ~HomeScreen() override;

    void UpdateOverlaysFromResults(InspBuf& buffer) override;
    void RelayoutScreens(const PegRect& rect) override;
    int32_t SetLayoutState(int32_t state, int32_t option) override;
    void SetToolLabel(const char16_t* name) override;
    void SetZoomLabel(int32_t factor) override {}
    PegThing& ImageHolder() override { return *this; }
    PegIcon& ImageIcon() override { return *imageIcon; }
    bool IsPendingShown() const override { return false; }
    ImageAnnotationBase& ImageView() override { return *imageView; }
    DeviceOverlayCtrlBase& OverlayCtrl() override { return *overlay; }

    void GoBack();
    void ReturnHome();
    // Records whether a logged frame is shown and tells the main frame
    // unless told to skip it.
    void SetLogViewMode(bool on, bool skipMainFrame);

    int32_t LayoutState() const { return layoutState; }
    const std::u16string& StatusText() const;
    const std::u16string& ToolLabel() const;
    ImageAnnotation& Image() { return *imageView; }
    DeviceOverlayCtrl& Overlay() { return *overlay; }
    HomeMenus& Menus() { return *menus; }

    // Builds the one home screen; the main frame calls it.
    static HomeScreenBase* Create(int32_t left, int32_t top);

private:
    void saveMarkedChange();

    PegPrompt* status;
    PegPrompt* toolLabel;
    ImageAnnotation* imageView;
    PegIcon* imageIcon;
    DeviceOverlayCtrl* overlay;
    HomeMenus* menus = nullptr;
    int32_t layoutState = 1;
};

// The home screen built last; null before and after it lives.
HomeScreen* GetHomeScreen();
