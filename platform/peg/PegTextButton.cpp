/*
 * Hands its arguments to PegButton in that class's order, adding nothing.
 */
#include "platform/peg/PegTextButton.h"

PegTextButton::PegTextButton(const PegRect& rect, const char16_t* text, uint16_t id, uint16_t style,
                             const PegFont* font)
    : PegButton(rect, id, style, text, font) {}
