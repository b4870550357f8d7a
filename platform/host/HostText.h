#pragma once

// UTF-8 <-> UTF-16 for the desktop's text (clipboard, typed text). Bad
// sequences become U+FFFD.

#include <string>

std::u16string Utf8ToUtf16(const char* text);
std::string Utf16ToUtf8(const std::u16string& text);
