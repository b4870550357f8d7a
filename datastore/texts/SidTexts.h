#pragma once

#include <cstdint>

// Every text the screens show is named by a 16-bit string id and looked up in
// the table of the current user-interface language, falling back to English.
// The tables are compiled in from datastore/texts/<language>.txt.

enum UiLanguage : int32_t {
    kLanguageEnglish = 0,
    kLanguageGerman = 1,
    kLanguageFrench = 2,
    kLanguageJapanese = 3,
    kLanguageSpanish = 4,
    kLanguageSimplifiedChinese = 5,
    kLanguagePortuguese = 6,
    kLanguageItalian = 7,
    kLanguageTraditionalChinese = 8,
    kLanguageKorean = 9,
    kLanguageRussian = 10,
};
constexpr int32_t kLanguageCount = 11;

// Ids 0 to kSidCount - 1 name texts of the tables.
constexpr int32_t kSidCount = 1734;

// The current language's text of sid, or English when that language has none;
// null for an id with bit 15 set, beyond the tables, or without English text.
const char16_t* LookupSidText(uint16_t sid);

// Ids below 5000 through LookupSidText; others name the delimiter names
// (5001 "<Comma>" to 5011 "<\">"); null for any other id.
const char16_t* GetTextById(int32_t id);

// Messages a language change sends to the presentation manager.
constexpr uint16_t kLanguageRefreshMessage = 19;
constexpr uint16_t kRedrawMessage = 14;

// The shell's way to queue one toolkit message of the given type to the
// presentation manager; none until the shell sets it.
using UiMessageHook = void (*)(uint16_t type);
void SetUiMessageHook(UiMessageHook hook);

// Makes index the current language (an index outside 0 to 10 counts as
// English), then queues the language refresh and a redraw, so that every
// window takes the new texts and fonts.
void SetUiLanguage(int32_t index);

// The current language, 0 to 10.
int32_t GetUiLanguage();

// Japanese, both Chinese, Korean and Russian need the wide font.
bool LanguageNeedsWideFont();

// A row of a name table; a table ends with a row whose id is 0.
struct IdName {
    int32_t id;
    const char* name;
};

// Index of the first row whose name equals name, or -1.
int32_t FindNameIndex(const IdName* table, const char* name);
