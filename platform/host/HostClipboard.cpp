/*
 * Passes clipboard text through SDL, converting between UTF-16 and UTF-8.
 */
#include "platform/host/HostClipboard.h"

#include "platform/host/HostText.h"

#include <SDL.h>

bool HostSetClipboardText(const std::u16string& text) {
    return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

std::u16string HostClipboardText() {
    char* text = SDL_GetClipboardText();
    std::u16string out = Utf8ToUtf16(text);
    // SDL's copy belongs to the caller and is released with SDL_free.
    SDL_free(text);
    return out;
}
