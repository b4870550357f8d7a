#pragma once

// Texts the program draws itself, outside a text thing: the Latin fonts
// hold characters up to 255 only, so any other character takes the wide
// font.

#include "platform/peg/PegFont.h"

// True when the text holds a character above 255; false for no text.
bool HasWideChars(const char16_t* text);
// The wide font for such a text (while it can be had), else the font given.
const PegFont* FontForText(const char16_t* text, const PegFont* font);
// The font the texts of the language take: the wide font in a language of
// the wide font's scripts (while it can be had), else the Latin font given.
const PegFont* LanguageFont(const PegFont* latin);
