/*
 * Turns pointer messages into a pressed look and a click, and draws the raised or sunken face to
 * match. Pressing captures the pointer, so moves and the release still arrive when the pointer has
 * left the button; the held flag lasts for that whole time, while the pressed status follows
 * whether the pointer is inside.
 */
#include "platform/peg/PegButton.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

PegButton::PegButton(const PegRect& rect, uint16_t id, uint16_t style, const char16_t* text,
                     const PegFont* font)
    : PegThing(rect, id, style), PegTextThing(text, font) {
    SetColor(kLookFace);
    SetTextColors(kLookDark, kLookDark);
    Enable((style & kStyleEnabled) != 0);
}

void PegButton::setPressed(bool pressed) {
    // Repeated moves on the same side of the edge cause no redraw.
    if (pressed == IsPressed())
        return;
    if (pressed)
        AddStatus(kThingPressed);
    else
        RemoveStatus(kThingPressed);
    Redraw();
}

int PegButton::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgLeftDown:
        mHeld = true;
        if (Presentation() != nullptr)
            Presentation()->CapturePointer(this);
        setPressed(true);
        return 0;
    case kMsgPointerMove:
        if (mHeld)
            setPressed(mReal.Contains(m.payload.point));
        return 0;
    case kMsgLeftUp: {
        if (!mHeld)
            return 0;
        mHeld = false;
        if (Presentation() != nullptr)
            Presentation()->ReleasePointer(this);
        // Read before setPressed clears it: a release outside the button finds it unpressed and
        // does not count as a click. OnClicked comes last, when capture and pressed state are
        // already undone.
        const bool clicked = IsPressed();
        setPressed(false);
        if (clicked)
            OnClicked();
        return 0;
    }
    default:
        return PegThing::Message(m);
    }
}

void PegButton::DrawCaption(const PegRect& box) {
    const PegFont* font = DrawFont();
    Screen()->DrawText(TextPosition(box, DataGet(), font, kJustifyCenter), DataGet(), font,
                       TextColor(), 0, false);
}

void PegButton::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, Color());
    DrawBevel(s, mReal, !IsPressed());
    PegRect caption = mReal;
    if (IsPressed())
        caption.Shift(1, 1);
    DrawCaption(caption);
    EndDraw();
}
