#pragma once

// The text base of prompts, buttons and text boxes: a UTF-16 text, its font,
// an alternate font for languages that need other glyphs, two text colours.

#include "platform/peg/PegFont.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>
#include <string>

// Which fonts the current language takes (see PegTextThing::SetFont).
enum class PegFontLanguage { English, Latin, Wide };

class PegTextThing {
public:
    explicit PegTextThing(const char16_t* text = nullptr, const PegFont* font = nullptr);
    virtual ~PegTextThing() = default;

    virtual void DataSet(const char16_t* text);
    const char16_t* DataGet() const { return mText.c_str(); }
    const std::u16string& Text() const { return mText; }
    // Room for length units, so a text of that size needs no new storage.
    void ReserveText(int32_t length) { mText.reserve(size_t(length > 0 ? length : 0)); }

    // The font for the current language: a wide-font language takes the
    // alternate font (the font stays when there is none); English takes the
    // given font; other languages give a thing with an alternate font the
    // fixed font for those languages, and leave a thing without one as it is.
    virtual void SetFont(const PegFont* font);
    const PegFont* GetFont() const { return mFont; }
    void SetAlternateFont(const PegFont* font) { mAlternateFont = font; }
    const PegFont* GetAlternateFont() const { return mAlternateFont; }

    // The font the text is drawn in: the wide font for a text that holds a
    // character above 255 (no other font has those glyphs), else GetFont().
    const PegFont* DrawFont() const;

    COLORVAL TextColor() const { return mTextColor; }
    COLORVAL SelectedTextColor() const { return mSelectedTextColor; }
    void SetTextColors(COLORVAL normal, COLORVAL selected);

    // Where the language comes from: the text store of the program sets it
    // at start-up; until then every thing takes the English rule.
    using LanguageFunction = PegFontLanguage (*)();
    static void SetLanguageFunction(LanguageFunction function);

protected:
    // Called after the font changed (a visible thing redraws).
    virtual void FontChanged() {}

private:
    std::u16string mText;
    const PegFont* mFont;
    const PegFont* mAlternateFont = nullptr;
    COLORVAL mTextColor = 0xFFFF;
    COLORVAL mSelectedTextColor = 0xFFFF;
};
