#pragma once

// The desktop's clipboard as UTF-16 text (needs a started SDL video).

#include <string>

bool HostSetClipboardText(const std::u16string& text);
std::u16string HostClipboardText();
