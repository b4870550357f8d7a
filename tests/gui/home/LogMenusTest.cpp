// The Logs page's "System Logs" entry and the communication-log entries
// open their viewers over the home screen; Home takes them off.
#include "gui/comms/ChannelLogWnd.h"
#include "gui/home/HomeMenus.h"
#include "gui/home/HomeScreen.h"
#include "gui/system/SystemLogWnd.h"

#include "datastore/system/SystemData.h"
#include "platform/host/HostFiles.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "shell/widgets/TableWnd.h"
#include "support/HomeInFolder.h"
#include "support/LogFixtures.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// Handed to RunMenuNode as a menu node number, so it has to keep matching the System Logs node of
// the home menus.
constexpr int32_t kSystemLogsNode = 43;

struct LogMenusTest : HomeInFolder {
    LogMenusTest() : HomeInFolder("quelo-logmenus-", u"Logs") {}
    // A widget counts as shown while it has a parent. The box and the viewers are checked by this
    // one rule, so a detached one still exists and can be queried.
    bool boxShown() const { return home->messageBox->Parent() != nullptr; }

};

TEST_F(LogMenusTest, SystemLogsOpensTheLoadedLogAndHomeTakesItOff) {
    // The file has to be in the folder before the node runs: with no SYSTEM.LOG the same entry
    // puts up the message box and leaves the viewer detached.
    ASSERT_TRUE(
        MakeLogFile(R"({"log": "system", "repeat": 2, "repeat_event": 100})", "SYSTEM.LOG"));
    home->Menus().RunMenuNode(kSystemLogsNode);
    EXPECT_EQ(home->ScreensForTest().systemLogWnd->Parent(), home);
    EXPECT_EQ(home->ScreensForTest().systemLogWnd->Table()->Table()->Rows(), 8);
    EXPECT_FALSE(boxShown());
    home->Menus().ReturnHome();
    EXPECT_EQ(home->ScreensForTest().systemLogWnd->Parent(), nullptr);
}

TEST_F(LogMenusTest, SystemLogsWithoutAFileShowsTheBoxInstead) {
    home->Menus().RunMenuNode(kSystemLogsNode);
    EXPECT_EQ(home->ScreensForTest().systemLogWnd->Parent(), nullptr);
    EXPECT_TRUE(boxShown());
}

TEST_F(LogMenusTest, EachCommunicationLogEntryOpensItsSection) {
    // The first three sections are empty and the last four hold one entry each, which is where the
    // expected single row comes from.
    ASSERT_TRUE(MakeLogFile(R"({"log": "comms", "sections": [[], [], [], [{"data": "A"}],
                                [{"data": "B"}], [{"data": "C"}], [{"data": "D"}]]})",
                            "COMMS.LOG"));
    const struct {
        int32_t node;
        int32_t type;
    } cases[] = {{46, 1}, {47, 2}, {48, 3}, {50, 999}};
    // All four entries share one channelLogWnd. Going home at the end of a round detaches it, so
    // the next round's parent check proves a new opening.
    for (const auto& c : cases) {
        home->Menus().RunMenuNode(c.node);
        EXPECT_EQ(home->ScreensForTest().channelLogWnd->Parent(), home) << c.node;
        // Each filled section gives one row, so the row count cannot tell them apart; the log type
        // does.
        EXPECT_EQ(home->ScreensForTest().channelLogWnd->LogType(), c.type) << c.node;
        EXPECT_EQ(home->ScreensForTest().channelLogWnd->RowsShown(), 1) << c.node;
        EXPECT_FALSE(boxShown()) << c.node;
        home->Menus().ReturnHome();
        EXPECT_EQ(home->ScreensForTest().channelLogWnd->Parent(), nullptr) << c.node;
    }
}

TEST_F(LogMenusTest, ACommunicationLogWithoutItsSectionShowsTheBox) {
    // No COMMS.LOG is made in this test, so node 46 has no section to show.
    home->Menus().RunMenuNode(46);
    EXPECT_EQ(home->ScreensForTest().channelLogWnd->Parent(), nullptr);
    EXPECT_TRUE(boxShown());
}

} // namespace
