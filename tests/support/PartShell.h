#pragma once

// The emulator's shell with the real home screen in a folder of its own,
// the trigger stopped, the image folder holding the parts a test draws, and
// a user's taps, drags and menu rows sent as host events.

#include "gui/home/HomeScreen.h"
#include "platform/peg/PegList.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "support/ShellInFolder.h"
#include "vision/images/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

struct PartShell {
    explicit PartShell(const char* prefix)
        : shell(std::make_unique<ShellInFolder>(prefix, HomeScreen::Create)) {
        std::filesystem::create_directory("InspLog");
    }
    bool Started() const { return shell->started && GetHomeScreen() != nullptr; }
    HomeScreen& Home() { return *GetHomeScreen(); }

    // A grey 8-bit bitmap in the image folder; the parts are taken in name
    // order, one a trigger.
    bool AddPart(const std::u16string& name, const VC::GrayImage& part) {
        const std::u16string path = u"InspLog/" + name;
        return VC::writeImageToFile(part, path.c_str(), nullptr, VC::kImageKindBmp) == VC::kBmpOk;
    }

    void Send(HostEventKind kind, int32_t x = 0, int32_t y = 0) { shell->Send(kind, x, y); }
    void Ticks(int32_t n) { shell->Ticks(n); }
    void ClickAt(int32_t x, int32_t y) {
        Send(HostEventKind::ButtonDown, x, y);
        Send(HostEventKind::ButtonUp, x, y);
    }
    // A press, five steps of the motion, the release.
    void Drag(int32_t x, int32_t y, int32_t dx, int32_t dy) {
        Send(HostEventKind::ButtonDown, x, y);
        for (int32_t i = 1; i <= 5; ++i)
            Send(HostEventKind::PointerMove, x + dx * i / 5, y + dy * i / 5);
        Send(HostEventKind::ButtonUp, x + dx, y + dy);
    }
    // Opens the menu page and clicks the node's row, scrolled into view.
    void OpenRow(int32_t page, int32_t node) {
        Home().ShowMenuPage(page, kPageDeeper);
        MenuCtrl& menu = *Home().Menus().Menu();
        int32_t row = 0;
        while (row < menu.RowCount() && menu.RowNodeId(row) != node)
            ++row;
        ASSERT_LT(row, menu.RowCount()) << "node " << node << " on page " << page;
        PegList& list = *menu.List();
        list.ScrollTo(0, 0);
        list.ScrollTo(0, menu.RowButton(row)->Rect().top - list.ClientRect().top);
        const PegRect r = menu.RowButton(row)->Rect();
        ClickAt(r.left + 4, r.top + 4);
    }

    std::unique_ptr<ShellInFolder> shell;
};
