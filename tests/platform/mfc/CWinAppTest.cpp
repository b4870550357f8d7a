#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"

#include <gtest/gtest.h>

namespace {

TEST(CWinAppTest, CommandLineJoinsTheArgumentsBySingleBlanks) {
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"Norvane"}, ""},
        {{"Norvane", "/opt/fw"}, "/opt/fw"},
        {{"Norvane", "/opt/my", "fw"}, "/opt/my fw"},
        {{"Norvane", "\"/opt/fw\""}, "\"/opt/fw\""},
        {{"Norvane", "", "x"}, " x"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        EXPECT_EQ(AfxCommandLine(static_cast<int>(argv.size()), argv.data()), c.line);
    }
}

// Base units 6 x 13: x times 6/4, y times 13/8, rounded to the nearest pixel.
TEST(CWinAppTest, DialogUnitsBecomePixelsAtBaseUnitsSixByThirteen) {
    const CRect dialog = MapDialogRect({6, 13}, 0, 0, 289, 218);
    EXPECT_EQ(dialog.Width(), 434);
    EXPECT_EQ(dialog.Height(), 354);
    const CRect copy = MapDialogRect({6, 13}, 42, 164, 198, 21);
    EXPECT_EQ(copy.left, 63);
    EXPECT_EQ(copy.top, 267);
    EXPECT_EQ(copy.Width(), 297);
    EXPECT_EQ(copy.Height(), 34);
}

} // namespace
