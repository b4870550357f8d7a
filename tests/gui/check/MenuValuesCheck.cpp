// Every value a menu row shows for a setting, in every language: the walk
// of the whole GUI sees each row with the value the settings start with,
// and its screens do not choose from every list; here each setting takes
// each of its values and the row must show the value whole.

#include "gui/check/CheckedHome.h"
#include "gui/check/ScreenAudit.h"
#include "gui/check/TreeQueries.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/texts/SidTexts.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/MenuPageTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSetA = 7;
constexpr int32_t kSetB = 9;
constexpr int32_t kIndustrialEthPage = 29;

struct SettingValues {
    const char* setting;
    int32_t page;
    // false when the edition has no such value
    std::function<bool(int32_t)> set;
    std::vector<int32_t> values;
};

bool setChannel(int32_t channel, int32_t state) {
    return DevSettingsSetChannelState(channel, state, kSetA, kSetB) == kDevSettingsOk;
}

const std::vector<SettingValues>& settings() {
    static const std::vector<SettingValues> all = {
        {"trigger mode", kImagerPage,
         [](int32_t mode) {
             return DevSettingsIsTriggerModeAllowed(mode) &&
                    DevSettingsSetTriggerMode(mode, kSetA, kSetB) == kDevSettingsOk;
         },
         {0, 1, 2, 16, 32, 48, 256, 512}},
        {"data export connection", 24, [](int32_t s) { return setChannel(kDataExportChannel, s); },
         {kChannelOff, kChannelSerial, kChannelEthernet}},
        {"image export connection", 25, [](int32_t s) { return setChannel(kImageExportChannel, s); },
         {kChannelOff, kChannelEthernet}},
        {"command channel connection", 26, [](int32_t s) { return setChannel(kCommandChannel, s); },
         {kChannelOff, kChannelSerial, kChannelEthernet}},
        {"industrial Ethernet protocol", kIndustrialEthPage,
         [](int32_t mode) {
             DevSettingsSetIndustrialEthMode(mode, kSetA, kSetB);
             return DevSettingsGetIndustrialEthMode() == mode;
         },
         {kIndustrialEthDisabled, kIndustrialEthModbus, kIndustrialEthEtherNetIp,
          kIndustrialEthPccc, kIndustrialEthProfinet}},
    };
    return all;
}

// The value box of a menu row is 40 % of the 188-pixel row; the languages
// of the wide font show a value of Latin letters alone in the 17-pixel
// font, where "PROFINET" needs 73 pixels of the row's 68.
bool expectedCut(const std::string& problem) {
    return LanguageNeedsWideFont() &&
           std::regex_search(problem, std::regex(R"(text "PROFINET" is cut)"));
}

bool openPage(CheckedHome& gui, int32_t page) {
    HomeScreen& home = gui.Home();
    home.ReturnHome();
    gui.Pump();
    PegThing* menuButton = home.Menus().MenuButton();
    if (menuButton == nullptr)
        return false;
    gui.ClickAt(CentreOf(VisiblePart(*menuButton)));
    if (!home.MainMenuOpen())
        return false;
    home.Menus().ShowMenuPage(page, kPageDeeper);
    gui.Pump();
    return home.Menus().Menu()->IsVisible() && home.CurrentMenuPage() == page;
}

// Sets the value and checks its row; false when the edition has no such
// value.
bool showsValue(CheckedHome& gui, const GuiConfig& config, const SettingValues& s,
                int32_t value) {
    if (!s.set(value))
        return false;
    const std::string where = ConfigName(config) + ", " + s.setting + " " + std::to_string(value);
    if (!openPage(gui, s.page)) {
        ADD_FAILURE() << "[" << where << "] the page does not open";
        return false;
    }
    gui.RedrawAll();
    std::vector<std::string> problems;
    AuditScreen(*gui.Home().Menus().Menu(), gui.Screen().cuts, problems);
    for (const std::string& p : problems)
        if (!expectedCut(p))
            ADD_FAILURE() << "[" << where << "] " << p;
    return true;
}

class MenuValues : public ::testing::TestWithParam<int32_t> {};

TEST_P(MenuValues, EveryValueOfASettingShowsWholeInItsRow) {
    for (Edition edition : {Edition::Marq, Edition::Tolv}) {
        const GuiConfig config{GetParam(), 400, 300, edition};
        CheckedHome gui(config);
        ASSERT_TRUE(gui.Started()) << ConfigName(config);
        int32_t shown = 0;
        for (const SettingValues& s : settings())
            for (int32_t value : s.values)
                shown += showsValue(gui, config, s, value) ? 1 : 0;
        // Every connection and protocol, and the trigger modes the edition has.
        EXPECT_GE(shown, 16) << ConfigName(config);
    }
}

std::string languageName(const ::testing::TestParamInfo<int32_t>& info) {
    return LanguageTestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuValues, ::testing::Range(0, kLanguageCount),
                         languageName);

} // namespace
