/*
 * Checks that AfxCommandLine leaves out the program's name and joins the remaining arguments as
 * they stand, so quotes survive and an empty argument still adds its blank.
 */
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
        // The pointers borrow the case's strings, which outlive the call.
        std::vector<char*> argv;
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        EXPECT_EQ(AfxCommandLine(static_cast<int>(argv.size()), argv.data()), c.line);
    }
}

} // namespace
