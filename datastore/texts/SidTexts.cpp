/*
 * Turns text ids into UTF-16 texts and holds the current language they are looked up in. Lookups
 * by id end in SidTextOf, which checks both indexes before touching the tables, except that
 * GetTextById serves ids from 5000 up from a small table of its own. The language and the hook are
 * plain globals without a lock.
 */
#include "datastore/texts/SidTexts.h"

#include "datastore/texts/SidTextTables.h"

#include <cstring>

namespace {

int32_t gUiLanguage = kLanguageEnglish;
UiMessageHook gUiMessageHook = nullptr;

// Ids of this range name the delimiter names, which no language translates.
constexpr int32_t kFirstNonSidId = 5000;

struct DelimiterName {
    int32_t id;
    const char16_t* text;
};

constexpr DelimiterName kDelimiterNames[] = {
    {5001, u"<Comma>"}, {5002, u"<Colon>"}, {5003, u"<Semicolon>"}, {5004, u"<CR>"},
    {5005, u"<LF>"},    {5006, u"<CR><LF>"}, {5007, u"<LF><CR>"},     {5008, u"<Space>"},
    {5009, u"<ETX>"},   {5010, u"<STX>"},    {5011, u"<\">"},         {0, nullptr},
};

bool isKnownLanguage(int32_t index) { return index >= 0 && index < kLanguageCount; }

} // namespace

const char16_t* SidTextOf(int32_t language, int32_t sid) {
    if (!isKnownLanguage(language) || sid < 0 || sid >= kSidCount)
        return nullptr;
    return kSidTextTables[language][sid];
}

const char16_t* LookupSidText(uint16_t sid) {
    // Read as signed, an id with bit 15 set turns negative: 0x8000 becomes -32768 and gets no
    // text.
    const int16_t id = static_cast<int16_t>(sid);
    if (id < 0)
        return nullptr;
    const char16_t* text = SidTextOf(gUiLanguage, id);
    return text ? text : SidTextOf(kLanguageEnglish, id);
}

const char16_t* GetTextById(int32_t id) {
    if (id < kFirstNonSidId)
        return LookupSidText(static_cast<uint16_t>(id));
    // The row with id 0 ends the walk, so it must stay last in the table.
    for (const DelimiterName* row = kDelimiterNames; row->id != 0; ++row)
        if (row->id == id)
            return row->text;
    return nullptr;
}

void SetUiMessageHook(UiMessageHook hook) { gUiMessageHook = hook; }

void SetUiLanguage(int32_t index) {
    // A stored index from a damaged file must not pick a table that is not there.
    gUiLanguage = isKnownLanguage(index) ? index : kLanguageEnglish;
    // The language is stored before the hook runs, so a handler that asks for texts already gets
    // the new ones. Both messages go out even when the language stays the same.
    if (gUiMessageHook) {
        gUiMessageHook(kLanguageRefreshMessage);
        gUiMessageHook(kRedrawMessage);
    }
}

int32_t GetUiLanguage() {
    return gUiLanguage;
}

bool LanguageNeedsWideFont() {
    switch (gUiLanguage) {
    case kLanguageJapanese:
    case kLanguageSimplifiedChinese:
    case kLanguageTraditionalChinese:
    case kLanguageKorean:
    case kLanguageRussian:
        return true;
    default:
        return false;
    }
}

int32_t FindNameIndex(const IdName* table, const char* name) {
    if (!table || !name)
        return -1;
    // Rows with a null name are skipped, and the result is a position in the table, not the row's
    // id.
    for (int32_t i = 0; table[i].id != 0; ++i)
        if (table[i].name && std::strcmp(table[i].name, name) == 0)
            return i;
    return -1;
}
