// The menu's Data To Export entry opens the selection loaded from the
// settings, and what the user left unsaved is gone the next time.

#include "datastore/settings/DevSettingsAccess.h"
#include "gui/comms/DataExportSelScrn.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "platform/peg/PegCheckBox.h"
#include "support/HomeInFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr int32_t kDataToExportNode = 96;

struct DataExportMenuEntry : HomeInFolder {
    DataExportMenuEntry() : HomeInFolder("quelo-data-export-", u"Export") {}
};

TEST_F(DataExportMenuEntry, OpensOnTheGeneralPageLoadedAndDropsWhatWasNotSaved) {
    DataExportSelScrn* screen = home->ScreensForTest().dataExportSelScrn;
    DevSettingsSetExportPassFailEnabled(1, 0, 1);
    home->Menus().RunMenuNode(kDataToExportNode);
    ASSERT_EQ(screen->Parent(), home);
    EXPECT_EQ(screen->Page(), 0);
    PegCheckBox* passFail = screen->Body(0)->Box(4000);
    EXPECT_TRUE(passFail->IsChecked());

    // Unticked, then left without a save (another entry takes the screen off).
    passFail->SetChecked(false);
    kit.pump();
    home->Remove(screen);
    home->Menus().RunMenuNode(kDataToExportNode);
    EXPECT_TRUE(passFail->IsChecked());
    EXPECT_EQ(DevSettingsGetExportPassFailEnabled(), 1);
    EXPECT_EQ(ConfigChangedMark, 0) << "the screen saves by itself";
    EXPECT_NE(access("CONFIG.CFG", F_OK), 0);
}

} // namespace
