#pragma once

// The page table: every menu page with its title, the builder of its node
// list (by the model's capabilities, the edition and the running
// inspection's tools), the page Back leads to, and its help.

#include <cstdint>

// A node list ends with 0.
using MenuChildList = const int32_t* (*)();
using MenuParentPage = int32_t (*)();

struct MenuPage {
    int32_t id;
    uint16_t titleSid;
    MenuChildList children;
    MenuParentPage parent; // 0: the home screen
    uint16_t helpSid;
};

constexpr int32_t kImagerPage = 1;
constexpr int32_t kLogsPage = 2;
constexpr int32_t kInspectionLogsPage = 3;
constexpr int32_t kInspectionPage = 4;
constexpr int32_t kSystemPage = 5;
constexpr int32_t kStrobePage = 6;
constexpr int32_t kPropertiesPage = 7;
constexpr int32_t kAreaPage = 8;
constexpr int32_t kMotionPage = 9;
constexpr int32_t kBlemishPage = 11;
constexpr int32_t kBarcodePage = 16;
constexpr int32_t kDataComparePage = 17;
constexpr int32_t kStoredInspectionsPage = 21;
constexpr int32_t kLockedPage = 19;
constexpr int32_t kIndustrialEthLogsPage = 30;
constexpr int32_t kToolPage = 32;
// The pages below the System page and the Communications pages.
constexpr int32_t kDisplaySettingsPage = 14;
constexpr int32_t kConfigurationPage = 15;
constexpr int32_t kDiscreteIoPage = 18;
constexpr int32_t kLanguagePage = 20;
constexpr int32_t kDataExportPage = 24;
constexpr int32_t kImageExportPage = 25;
constexpr int32_t kCommandChannelPage = 26;
constexpr int32_t kIndustrialEthPage = 29;

constexpr int32_t kAreaMotionPage = 34;
constexpr int32_t kBlemishMotionPage = 36;

// Null for a page the table lacks.
const MenuPage* FindMenuPage(int32_t id);

// The node list of the tool page for the selected tool, and the help topic
// that goes with it; without a running inspection, or for a tool kind that
// has no page, the list is empty and the topic 0, 0.
struct ToolPageHelp {
    uint16_t titleSid = 0;
    uint16_t bodySid = 0;
};
const int32_t* BuildToolPage(ToolPageHelp& help);

// The page the main menu's Inspection button opens; it may select the
// running inspection's first sensor tool.
int32_t MainMenuInspectionPage();
