/*
 * Paints the prompt through its base class first and then, if an overlay is set, draws that text
 * again from the same origin, clipped to the client area. TextOrigin works out the start from the
 * prompt's own text, so the overlay lines up with it under each justification. The setters do not
 * redraw.
 */
#include "gui/setup/PegPromptOverlap.h"

#include "platform/peg/PegFont.h"
#include "platform/peg/PegScreen.h"

namespace {
// A highlighted entry is framed this far beyond its text.
constexpr int32_t kFrameGap = 5;
// A text this narrow or narrower gets no frame.
constexpr int32_t kFramedWidth = 15;
} // namespace

PegPromptOverlap::PegPromptOverlap(const PegRect& rect, const char16_t* text, uint16_t id,
                                   uint16_t style, const PegFont* font)
    : PegPrompt(rect, text, id, style, font) {}

PegPromptOverlap::~PegPromptOverlap() = default;

void PegPromptOverlap::SetOverlayText(const char16_t* text) {
    // The text is copied, and null counts as empty, which turns the overlay off.
    mOverlay = text != nullptr ? text : u"";
    if (mOverlay.size() > size_t(kOverlayUnits))
        mOverlay.resize(size_t(kOverlayUnits));
}

PegPoint PegPromptOverlap::TextOrigin() const {
    const PegFont* font = DrawFont();
    const int32_t width = TextWidth(DataGet(), font);
    const PegRect& client = ClientRect();
    // Centred unless a style bit says otherwise: a text 40 wide in a client 100 wide starts 30 in.
    // Left wins if both bits are set.
    int32_t x = client.left + (client.Width() - width) / 2;
    if (Style() & kJustifyLeft)
        x = client.left + 1;
    else if (Style() & kJustifyRight)
        x = client.right - 1 - width;
    const int32_t y = client.top + (client.Height() - TextHeight(font)) / 2;
    return PegPoint{int16_t(x), int16_t(y)};
}

void PegPromptOverlap::Draw() {
    PegPrompt::Draw();
    if (mOverlay.empty())
        return;
    PegScreen& s = *Screen();
    BeginDraw();
    const PegRect before = s.ClipView(ClientRect());
    const PegFont* font = DrawFont();
    const PegPoint at = TextOrigin();
    const int32_t width = TextWidth(DataGet(), font);
    if (StatusIs(kThingSelected) && width > kFramedWidth)
        s.Rectangle(PegRect(at.x - kFrameGap, ClientRect().top, at.x + width + kFrameGap,
                            ClientRect().bottom),
                    SelectedTextColor(), 1);
    s.DrawText(at, mOverlay.c_str(), font, COLORVAL(mOverlayColor), 0, false);
    s.RestoreView(before);
    EndDraw();
}
