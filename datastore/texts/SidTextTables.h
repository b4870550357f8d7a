#pragma once

#include "datastore/texts/SidTexts.h"

// The compiled-in tables: for each language (in UiLanguage order) one entry
// per id, a zero-terminated text or null where the language file has none.
// Made at build time from datastore/texts/*.txt.
extern const char16_t* const* const kSidTextTables[kLanguageCount];

// The language's own entry, without the fallback to English; null for an
// index or id outside the tables.
const char16_t* SidTextOf(int32_t language, int32_t sid);
