#pragma once

// The least home screen with an image view and a real overlay control, and
// the shell started around it in a working folder of its own: for tests of
// what the view and the overlay do for the main frame.

#include "gui/home/DeviceOverlayCtrl.h"
#include "gui/home/ImageAnnotation.h"
#include "platform/peg/PegIcon.h"
#include "shell/frame/MainFrame.h"
#include "support/ShellInFolder.h"

class ViewHome : public HomeScreenBase, public ImageViewHost {
public:
    ViewHome(int32_t left, int32_t top) : HomeScreenBase(PegRect(left, top, left + 399, top + 299)) {
        icon = new PegIcon(PegRect(), nullptr, 17, 1);
        AddToEnd(icon);
        view.SetHost(this);
        current() = this;
    }
    ~ViewHome() override { current() = nullptr; }

    void UpdateOverlaysFromResults(InspBuf&) override {}
    void RelayoutScreens(const PegRect& rect) override { Resize(rect); }
    int32_t SetLayoutState(int32_t, int32_t) override { return 0; }
    void SetToolLabel(const char16_t*) override {}
    void SetZoomLabel(int32_t) override {}
    ImageAnnotationBase& ImageView() override { return view; }
    DeviceOverlayCtrlBase& OverlayCtrl() override { return overlay; }
    PegThing& ImageHolder() override { return *this; }
    PegIcon& ImageIcon() override { return *icon; }
    bool IsPendingShown() const override { return false; }

    static HomeScreenBase* Create(int32_t left, int32_t top) { return new ViewHome(left, top); }
    static ViewHome*& current() {
        static ViewHome* home = nullptr;
        return home;
    }

    ImageAnnotation view;
    DeviceOverlayCtrl overlay;
    PegIcon* icon = nullptr;
};

// The shell with a ViewHome, the trigger stopped.
struct ViewHomeShell : ShellInFolder {
    explicit ViewHomeShell(const char* prefix) : ShellInFolder(prefix, ViewHome::Create) {
        started = started && ViewHome::current() != nullptr;
    }
};
