/*
 * Fills a text list past its limits and checks what it keeps, including a null text and indexes
 * outside the list.
 */
#include "shell/widgets/TextList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextListTest, KeepsAHundredTextsOf127Characters) {
    TextList list;
    const std::u16string longText(200, u'x');
    list.Append(longText.c_str());
    list.Append(nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(std::u16string(list.Text(0)), longText.substr(0, 127));
    // With the long text already in, these 100 rows make 101.
    for (int32_t i = 1; i < 101; ++i)
        list.Append(u"row");
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(std::u16string(list.Text(99)), u"row");
    EXPECT_EQ(list.Text(100), nullptr);
    EXPECT_EQ(list.Text(-1), nullptr);
}

} // namespace
