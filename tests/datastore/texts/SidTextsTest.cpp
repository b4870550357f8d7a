/*
 * Checks how an id becomes a text in the current language, how the delimiter names are reached,
 * what a language change sets off, and how a name is found in a table. The current language and
 * the message hook outlive a test, so the fixture takes the hook away and goes back to English
 * after each one. Tests that watch messages install recordMessage, which collects the types in
 * gQueued in the order they arrive; the fixture empties that list before each test.
 */
#include "datastore/texts/SidTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes texts compare by content, where two bare pointers would compare by address, and gives null
// a form that can be compared and printed.
std::u16string textOf(const char16_t* text) {
    return text ? std::u16string(text) : u"(none)";
}

std::vector<uint16_t> gQueued;
void recordMessage(uint16_t type) {
    gQueued.push_back(type);
}

class SidTextsTest : public ::testing::Test {
protected:
    void SetUp() override { gQueued.clear(); }
    void TearDown() override {
        // The hook goes first so that the switch back to English is not recorded.
        SetUiMessageHook(nullptr);
        SetUiLanguage(kLanguageEnglish);
    }
};

TEST_F(SidTextsTest, LooksUpEnglishTextsAndRefusesIdsOutsideTheTables) {
    struct Case {
        uint16_t sid;
        const char16_t* expected;
        const char* shows;
    };
    // Id 1734 and the check of kSidCount - 1 below fix the end of the tables from both sides.
    // 0x8000 + 642 shows that bit 15 is not simply masked off: that would give "Error".
    const Case cases[] = {
        {642, u"Error", "a quoted text"},
        {0, u" ", "entry 0 is a single blank"},
        {1734, nullptr, "the first id beyond the tables"},
        {0x7FFF, nullptr, "the largest id without bit 15"},
        {0x8000, nullptr, "bit 15 set"},
        {0x8000 + 642, nullptr, "bit 15 set on an id that has a text"},
        {0xFFFF, nullptr, "all bits set"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(LookupSidText(c.sid)), textOf(c.expected)) << c.shows;
    EXPECT_NE(LookupSidText(kSidCount - 1), nullptr) << "the last id has a text";

    SetUiLanguage(kLanguageRussian);
    EXPECT_EQ(textOf(LookupSidText(642)), u"Ошибка") << "the Russian table";
    SetUiLanguage(kLanguageEnglish);
    EXPECT_EQ(textOf(LookupSidText(642)), u"Error") << "English again";
}

TEST_F(SidTextsTest, GivesDelimiterNamesAboveTheTextIds) {
    const char16_t* const names[] = {u"<Comma>", u"<Colon>",  u"<Semicolon>", u"<CR>",
                                     u"<LF>",    u"<CR><LF>", u"<LF><CR>",    u"<Space>",
                                     u"<ETX>",   u"<STX>",    u"<\">"};
    // Ids 5001 to 5011 stand for the eleven names in this order; 5000 and 5012, checked below, are
    // the nearest ids on either side and give null.
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(textOf(GetTextById(5001 + i)), textOf(names[i])) << 5001 + i;
    EXPECT_EQ(textOf(GetTextById(5011)), u"<\">");
    EXPECT_EQ(GetTextById(5000), nullptr);
    EXPECT_EQ(GetTextById(5012), nullptr);
    EXPECT_EQ(GetTextById(0x8000), nullptr);
    EXPECT_EQ(GetTextById(-1), nullptr);
    // Compares addresses: for a plain text id both calls must return the same pointer, not just
    // equal text.
    EXPECT_EQ(GetTextById(642), LookupSidText(642));
}

TEST_F(SidTextsTest, LanguageChangeQueuesRefreshThenRedraw) {
    SetUiMessageHook(recordMessage);
    SetUiLanguage(kLanguageJapanese);
    EXPECT_TRUE(LanguageNeedsWideFont());
    EXPECT_EQ(gQueued, (std::vector<uint16_t>{19, 14}));
}

TEST_F(SidTextsTest, WideFontOnlyForAsianLanguagesAndRussian) {
    // Indexed by language number: true for 3, 5, 8, 9 and 10.
    const bool wide[kLanguageCount] = {false, false, false, true, false, true,
                                       false, false, true,  true, true};
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        EXPECT_EQ(LanguageNeedsWideFont(), wide[language]) << language;
    }
}

TEST_F(SidTextsTest, IndexOutsideTheLanguagesCountsAsEnglish) {
    for (int32_t index : {11, 12, -1, INT32_MIN, INT32_MAX}) {
        // Starting from Russian shows that a bad index really switches to English; had it been
        // ignored, the wide font and the Russian text would remain.
        SetUiLanguage(kLanguageRussian);
        SetUiLanguage(index);
        EXPECT_FALSE(LanguageNeedsWideFont()) << index;
        EXPECT_EQ(textOf(LookupSidText(642)), u"Error") << index;
    }
}

// With no hook installed the change must still take effect, which the wide font shows.
TEST_F(SidTextsTest, LanguageChangeWithoutShellQueuesNothing) {
    SetUiLanguage(kLanguageKorean);
    EXPECT_TRUE(LanguageNeedsWideFont());
    EXPECT_TRUE(gQueued.empty());
}

TEST_F(SidTextsTest, FindsFirstRowOfAName) {
    // The row with a null name ends the table, so "Sort" behind it is out of reach. The result is
    // the row number and not the id: "Match" gives 1, not 9.
    const IdName table[] = {{7, "Area"}, {9, "Match"}, {3, "Area"}, {0, nullptr}, {4, "Sort"}};
    struct Case {
        const char* name;
        int32_t expected;
        const char* shows;
    };
    const Case cases[] = {
        {"Area", 0, "the first of two equal names"},
        {"Match", 1, "a later row"},
        {"Sort", -1, "rows after the end row are not searched"},
        {"area", -1, "names compare case by case"},
        {"", -1, "an empty name"},
        {nullptr, -1, "no name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNameIndex(table, c.name), c.expected) << c.shows;
    const IdName empty[] = {{0, nullptr}};
    EXPECT_EQ(FindNameIndex(empty, "Area"), -1);
    EXPECT_EQ(FindNameIndex(nullptr, "Area"), -1);
}

} // namespace
