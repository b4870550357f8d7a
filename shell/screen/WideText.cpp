/*
 * Picks a font from the text's own characters or from the language, and falls back to the caller's
 * font whenever WideFont() gives null.
 */
#include "shell/screen/WideText.h"

#include "datastore/texts/SidTexts.h"

bool HasWideChars(const char16_t* text) {
    if (text == nullptr)
        return false;
    for (; *text != 0; ++text) {
        if (*text > 0xFF)
            return true;
    }
    return false;
}

const PegFont* FontForText(const char16_t* text, const PegFont* font) {
    if (HasWideChars(text) && WideFont() != nullptr)
        return WideFont();
    return font;
}

const PegFont* LanguageFont(const PegFont* latin) {
    return LanguageNeedsWideFont() && WideFont() != nullptr ? WideFont() : latin;
}
