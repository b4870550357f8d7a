/*
 * Copies each text into a slot of its own with room for the terminator, so the caller's text may
 * change after Append.
 */
#include "shell/widgets/TextList.h"

void TextList::Append(const char16_t* text) {
    if (text == nullptr || mCount == kTextListCapacity)
        return;
    char16_t* slot = mTexts[mCount++];
    int32_t i = 0;
    for (; i < kTextListTextLength && text[i] != 0; ++i)
        slot[i] = text[i];
    slot[i] = 0;
}

const char16_t* TextList::Text(int32_t index) const {
    return index >= 0 && index < mCount ? mTexts[index] : nullptr;
}
