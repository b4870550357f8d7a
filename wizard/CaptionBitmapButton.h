#pragma once

#include "platform/mfc/Controls.h"

#include <string>

constexpr COLORREF kWizardYellow = RGB(255, 255, 50);
constexpr COLORREF kDisabledCaptionGrey = RGB(140, 140, 140);

// A bitmap button that draws a caption of its own over its face.
class CCaptionBitmapButton : public CBitmapButton {
public:
    void SetCaption(const std::string& text) { caption = text; }
    const std::string& Caption() const { return caption; }

private:
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    std::string caption;
};
