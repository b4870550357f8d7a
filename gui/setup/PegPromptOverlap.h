#pragma once

// A prompt that draws a second, shorter text in a colour of its own over
// the beginning of its own text: the ID list draws "ID n" brighter than the
// rest of the entry.

#include "platform/peg/PegPrompt.h"

#include <cstdint>
#include <string>

class PegPromptOverlap : public PegPrompt {
public:
    static constexpr int32_t kOverlayUnits = 512;
    static constexpr int32_t kNoOverlayColor = -1;

    PegPromptOverlap(const PegRect& rect, const char16_t* text, uint16_t id = 0,
                     uint16_t style = kFrameNone | kJustifyLeft, const PegFont* font = nullptr);
    ~PegPromptOverlap() override;

    void Draw() override;

    // Cut to kOverlayUnits.
    void SetOverlayText(const char16_t* text);
    const std::u16string& OverlayText() const { return mOverlay; }
    void SetOverlayColor(int32_t color) { mOverlayColor = color; }
    int32_t OverlayColor() const { return mOverlayColor; }
    // Where the prompt's own text begins.
    PegPoint TextOrigin() const;

private:
    std::u16string mOverlay;
    int32_t mOverlayColor = kNoOverlayColor;
};
