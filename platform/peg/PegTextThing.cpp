/*
 * Stores a text and settles its font in two stages: SetFont follows the current language, then
 * DrawFont may override the result for a particular text. The language function is shared by all
 * things and asked only inside SetFont, so a change of language shows after SetFont is called
 * again.
 */
#include "platform/peg/PegTextThing.h"

namespace {

PegFontLanguage englishAlways() {
    return PegFontLanguage::English;
}

PegTextThing::LanguageFunction gLanguage = englishAlways;
// The fixed font of the Latin languages other than English.
const PegFont* const kLatinLanguageFont = &kLatinFont15;

} // namespace

PegTextThing::PegTextThing(const char16_t* text, const PegFont* font)
    : mText(text != nullptr ? text : u""), mFont(font != nullptr ? font : &kLatinFont15) {}

void PegTextThing::DataSet(const char16_t* text) {
    mText = text != nullptr ? text : u"";
}

void PegTextThing::SetFont(const PegFont* font) {
    switch (gLanguage()) {
    case PegFontLanguage::Wide:
        if (mAlternateFont != nullptr)
            mFont = mAlternateFont;
        break;
    case PegFontLanguage::English:
        if (font != nullptr)
            mFont = font;
        break;
    case PegFontLanguage::Latin:
        if (mAlternateFont != nullptr)
            mFont = kLatinLanguageFont;
        break;
    }
    // Called even when the switch left the font as it was.
    FontChanged();
}

const PegFont* PegTextThing::DrawFont() const {
    // One such character switches the whole text, not just itself.
    for (char16_t c : mText) {
        if (c > 0xFF)
            return WideFont() != nullptr ? WideFont() : mFont;
    }
    return mFont;
}

void PegTextThing::SetTextColors(COLORVAL normal, COLORVAL selected) {
    mTextColor = normal;
    mSelectedTextColor = selected;
}

void PegTextThing::SetLanguageFunction(LanguageFunction function) {
    // Null brings back the default, so SetFont can call the pointer unchecked.
    gLanguage = function != nullptr ? function : englishAlways;
}
