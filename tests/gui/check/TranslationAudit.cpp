/*
 * Reports texts that a screen draws in English while another language is in use. AuditTranslations
 * takes each distinct drawn text, trims it and asks translationOf whether the language has its own
 * wording. If there is none and the script needs the wide font, englishRuns picks out English
 * phrases and heldByAText looks for them in the language's texts. The language files are read on
 * first use and kept by textFile for the rest of the run.
 */
#include "gui/check/TranslationAudit.h"

#include "gui/check/ScreenAudit.h"
#include "gui/check/ThingNames.h"

#include "datastore/texts/SidTexts.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegEditBox.h"

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace {

// The language files in language order.
const char* const kTextFiles[kLanguageCount] = {"en", "de", "fr",      "ja", "es", "zh-Hans",
                                                "pt", "it", "zh-Hant", "ko", "ru"};

// Runs of English words that every language shows as they are.
const char16_t* const kSameInEveryLanguage[] = {
    u"Ethernet IP", // a protocol's name, "Ethernet/IP" broken at the slash
};

// The map keeps each text as written in the file, so a problem can quote it; the set holds trimmed
// copies, because drawn texts are trimmed before they are looked up.
struct TextFile {
    std::map<int32_t, std::u16string> byId;
    std::set<std::u16string> texts; // trimmed
};

std::u16string trimmed(const std::u16string& t) {
    const size_t first = t.find_first_not_of(u" \r\n\t");
    if (first == std::u16string::npos)
        return u"";
    return t.substr(first, t.find_last_not_of(u" \r\n\t") - first + 1);
}

// "<id>\t<text>" lines; '#' lines and blank lines skipped; \n \r \t \\.
TextFile readTextFile(int32_t language) {
    TextFile file;
    std::ifstream in(std::string(QUELO_SOURCE_DIR) + "/datastore/texts/" + kTextFiles[language] +
                     ".txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            } else {
                text += line[i];
            }
        }
        const std::u16string t = Utf8ToUtf16(text.c_str());
        // std::stoi throws if what stands before the tab does not start with a number. A repeated
        // id keeps its last text here, while the set keeps both.
        file.byId[std::stoi(line.substr(0, tab))] = t;
        file.texts.insert(trimmed(t));
    }
    return file;
}

// The language indexes the array unchecked, so it must lie in 0 to kLanguageCount - 1. The
// returned reference stays valid because a loaded file is never replaced.
const TextFile& textFile(int32_t language) {
    static std::array<std::unique_ptr<TextFile>, kLanguageCount> files;
    if (files[size_t(language)] == nullptr)
        files[size_t(language)] = std::make_unique<TextFile>(readTextFile(language));
    return *files[size_t(language)];
}

bool isLatinLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The runs of two or more English words (two letters or more each, one of
// them a lower-case word) that stand one blank apart.
std::vector<std::u16string> englishRuns(const std::u16string& text) {
    std::vector<std::u16string> runs;
    std::vector<std::u16string> words;
    const auto endRun = [&] {
        bool lower = false;
        // A lower-case second letter is enough: "Port" qualifies, "IP" does not, so "USB IP" alone
        // makes no run.
        for (const std::u16string& w : words)
            lower = lower || (w.size() >= 2 && w[1] >= u'a' && w[1] <= u'z');
        if (words.size() >= 2 && lower) {
            std::u16string run = words[0];
            for (size_t i = 1; i < words.size(); ++i)
                run += u" " + words[i];
            runs.push_back(run);
        }
        words.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && isLatinLetter(text[end]))
            ++end;
        // A word must be followed by a blank, a full stop, a comma or the end. In "Ethernet/IP"
        // the slash disqualifies "Ethernet" and ends the run.
        const bool word = end - i >= 2 && (end == text.size() || text[end] == u' ' ||
                                           text[end] == u'.' || text[end] == u',');
        if (word)
            words.push_back(text.substr(i, end - i));
        if (!word || end == text.size() || text[end] != u' ')
            endRun();
        // Steps over the word and the character after it, or over one character that is no letter.
        // "Port is on. Save" gives "Port is on": the full stop closes that run, and "Save" alone
        // is too short for another.
        i = end == i ? i + 1 : end + 1;
    }
    // A text ending in a blank leaves the loop with its last words still collected.
    endRun();
    return runs;
}

bool heldByAText(const TextFile& file, const std::u16string& run) {
    for (const char16_t* same : kSameInEveryLanguage)
        if (run == same)
            return true;
    for (const std::u16string& t : file.texts)
        if (t.find(run) != std::u16string::npos)
            return true;
    return false;
}

// The language's text of an entry whose English the text is, when the
// language translates it; empty when none.
std::u16string translationOf(const std::u16string& text, int32_t language) {
    const TextFile& english = textFile(kLanguageEnglish);
    const TextFile& own = textFile(language);
    // A text the language itself uses is correct there, even if it is also the English of some
    // entry.
    if (own.texts.count(text) != 0)
        return u"";
    // Several entries may share one English text; the lowest id that the language words
    // differently supplies the answer.
    for (const auto& [id, e] : english.byId) {
        if (trimmed(e) != text)
            continue;
        const auto found = own.byId.find(id);
        if (found != own.byId.end() && trimmed(found->second) != text)
            return found->second;
    }
    return u"";
}

} // namespace

void AuditTranslations(const PegThing& screen, const std::vector<ShownText>& shown,
                       int32_t language, std::vector<std::string>& problems) {
    // Also keeps the index passed to textFile below kLanguageCount.
    if (language <= kLanguageEnglish || language >= kLanguageCount)
        return;
    const bool wideScripts = LanguageNeedsWideFont();
    std::set<std::u16string> told;
    for (const ShownText& s : shown) {
        // What an edit box shows is the user's own text.
        if (s.thing == nullptr || !IsWithin(s.thing, screen) ||
            dynamic_cast<const PegEditBox*>(s.thing) != nullptr)
            continue;
        const std::u16string text = trimmed(s.text);
        // A text is marked as told only after the checks above, so one typed into an edit box does
        // not silence the same text on a label. Later things drawing it are not reported again.
        if (text.empty() || !told.insert(text).second)
            continue;
        const std::u16string translation = translationOf(text, language);
        if (!translation.empty()) {
            problems.push_back(Describe(*s.thing) + ": text \"" + Utf16ToUtf8(text) +
                               "\" is shown in English where the language has \"" +
                               Utf16ToUtf8(translation) + "\"");
            continue;
        }
        if (!wideScripts)
            continue;
        for (const std::u16string& run : englishRuns(text))
            if (!heldByAText(textFile(language), run)) {
                problems.push_back(Describe(*s.thing) + ": text \"" + Utf16ToUtf8(text) +
                                   "\" shows \"" + Utf16ToUtf8(run) +
                                   "\" in English, which no text of the language holds");
                // One unknown run is enough to report the text.
                break;
            }
    }
}
