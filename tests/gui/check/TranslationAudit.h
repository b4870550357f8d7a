#pragma once

// The texts a screen shows in a language other than English, held against
// the language files: a text that is the English of an entry the language
// translates is shown untranslated; in the languages of the wide font's
// scripts, so is a run of English words that no text of the language holds
// (a text the program keeps in English). Texts the same in every language
// (names of protocols and file formats) are listed in the source; what an
// edit box holds is the user's.

#include "gui/check/TextCutScreen.h"
#include "platform/peg/PegThing.h"

#include <string>
#include <vector>

void AuditTranslations(const PegThing& screen, const std::vector<ShownText>& shown,
                       int32_t language, std::vector<std::string>& problems);
