// Checks of the translation data itself: every language complete, and every
// translation keeping what the program joins to or fills into the English text.
#include "datastore/texts/SidTextTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Indexed by language number, so the order must follow the language constants. The names appear in
// failure messages alone, so a wrong order would blame the wrong language without changing a
// result. A language count raised without a name added here leaves a null entry, which where()
// must not turn into a string.
const char* const kLanguageNames[kLanguageCount] = {"English",    "German",  "French",
                                                    "Japanese",   "Spanish", "Simplified Chinese",
                                                    "Portuguese", "Italian", "Traditional Chinese",
                                                    "Korean",     "Russian"};

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The set ends at its null character, which is not compared, so a null c is not found in any set.
bool contains(const char16_t* set, char16_t c) {
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// printf conversions in order ("%d", "%0.1f", "%s", "%%" ...), as the program
// fills them in.
std::vector<std::u16string> formatSpecifiers(const std::u16string& text) {
    std::vector<std::u16string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        size_t j = i + 1;
        // The three loops follow the order inside a printf conversion: flags, then width and
        // precision, then length. In "%0.1f" the first takes "0", the second ".1", the third
        // nothing, which leaves j on the "f". A blank is a flag too, so "% d" counts as a
        // conversion.
        while (j < text.size() && contains(u"-+ #0", text[j]))
            ++j;
        while (j < text.size() && (isDigit(text[j]) || text[j] == u'*' || text[j] == u'.'))
            ++j;
        while (j < text.size() && contains(u"hlLqjzt", text[j]))
            ++j;
        // A percent sign with no conversion letter behind it is plain text: i stays put and the
        // scan goes on with the next character.
        if (j < text.size() && contains(u"diouxXeEfFgGaAcsSpn%", text[j])) {
            found.push_back(text.substr(i, j - i + 1));
            // Moves to the conversion letter, which the loop then steps over. Without this the
            // second sign of "%%d" would start a false "%d".
            i = j;
        }
    }
    return found;
}

// Names in angle brackets ("<Unknown>"), which the program compares or shows as they are.
std::vector<std::u16string> angleNames(const std::u16string& text) {
    std::vector<std::u16string> found;
    for (size_t open = text.find(u'<'); open != std::u16string::npos;
         open = text.find(u'<', open + 1)) {
        // If no ">" follows this "<", none follows a later one either, so the search can stop.
        const size_t close = text.find(u'>', open + 1);
        if (close == std::u16string::npos)
            break;
        // Another "<" before the ">" means that this one opens no name: in "a < b <CR>" the first
        // is passed over and the next round finds "<CR>". When no further "<" exists, find gives
        // npos, the largest value, and the name is kept.
        if (text.find(u'<', open + 1) > close)
            found.push_back(text.substr(open, close - open + 1));
    }
    return found;
}

// Four ASCII characters count. A wide ideographic space does not, so a translation that ends in
// one where English ends in a plain blank fails the comparison of the ends.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Texts are joined with numbers and other texts: a blank at either end matters.
struct Ends {
    bool leading, trailing;
    bool operator==(const Ends& o) const { return leading == o.leading && trailing == o.trailing; }
};
// The empty check comes first because front() and back() are undefined on an empty string. A text
// of one blank has it at both ends.
Ends blankEnds(const std::u16string& text) {
    return {!text.empty() && isBlank(text.front()), !text.empty() && isBlank(text.back())};
}

// A high surrogate must be followed at once by a low one, and a low one may not stand alone.
bool isWellFormedUtf16(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Skips the low half of the pair, which the next round would otherwise reject as
            // standing alone.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::string where(int32_t language, int32_t sid) {
    return std::string(kLanguageNames[language]) + " id " + std::to_string(sid);
}

TEST(SidTextTablesTest, EnglishHasEveryIdAndTheFixedFirstEntries) {
    for (int32_t sid = 0; sid < kSidCount; ++sid)
        EXPECT_NE(SidTextOf(kLanguageEnglish, sid), nullptr) << "id " << sid;
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        // Stops the test on a null, since building a string from a null pointer is undefined.
        ASSERT_NE(SidTextOf(language, 0), nullptr) << kLanguageNames[language];
        EXPECT_EQ(std::u16string(SidTextOf(language, 0)), u" ") << kLanguageNames[language];
        ASSERT_NE(SidTextOf(language, 1), nullptr) << kLanguageNames[language];
        EXPECT_EQ(std::u16string(SidTextOf(language, 1)), SidTextOf(kLanguageEnglish, 1))
            << kLanguageNames[language];
    }
}

// The English table decides which ids need a text; an id missing there is reported by the test
// above, not once more for each language.
TEST(SidTextTablesTest, EveryLanguageHasATextForEveryEnglishId) {
    for (int32_t language = 1; language < kLanguageCount; ++language)
        for (int32_t sid = 0; sid < kSidCount; ++sid)
            if (SidTextOf(kLanguageEnglish, sid)) {
                EXPECT_NE(SidTextOf(language, sid), nullptr) << where(language, sid);
            }
}

TEST(SidTextTablesTest, TranslationsKeepWhatTheProgramFillsIn) {
    for (int32_t language = 1; language < kLanguageCount; ++language) {
        for (int32_t sid = 0; sid < kSidCount; ++sid) {
            const char16_t* english = SidTextOf(kLanguageEnglish, sid);
            const char16_t* translated = SidTextOf(language, sid);
            // Missing texts are the concern of the two tests above; here they are passed over, as
            // no string can be built from them.
            if (!english || !translated)
                continue;
            const std::u16string en(english), tr(translated);
            // The lists are compared in order, because arguments are filled in by position: a
            // translation that swaps "%d" and "%s" fails even though it has both.
            EXPECT_EQ(formatSpecifiers(tr), formatSpecifiers(en)) << where(language, sid);
            EXPECT_EQ(angleNames(tr), angleNames(en)) << where(language, sid);
            EXPECT_EQ(blankEnds(tr), blankEnds(en))
                << where(language, sid) << ": blanks at the ends";
        }
    }
}

TEST(SidTextTablesTest, EveryTextIsWellFormedUtf16) {
    for (int32_t language = 0; language < kLanguageCount; ++language)
        for (int32_t sid = 0; sid < kSidCount; ++sid)
            if (const char16_t* text = SidTextOf(language, sid)) {
                EXPECT_TRUE(isWellFormedUtf16(text)) << where(language, sid);
            }
}

TEST(SidTextTablesTest, ScansFormatSpecifiersAndAngleNames) {
    using List = std::vector<std::u16string>;
    EXPECT_EQ(formatSpecifiers(u"Gain %d of %0.1f%%, %s"), (List{u"%d", u"%0.1f", u"%%", u"%s"}));
    // The percent sign is the last character, so no conversion letter can follow.
    EXPECT_EQ(formatSpecifiers(u"at 50 %"), List{});
    EXPECT_EQ(angleNames(u"<Unknown> board <CR><LF> a < b"),
              (List{u"<Unknown>", u"<CR>", u"<LF>"}));
}

} // namespace
