#pragma once

// The look the widgets share: frames, bevels, marks and the placing of a
// text in a rectangle. Each takes the screen of an open drawing pass.

#include "platform/peg/PegFont.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegScreen;

constexpr COLORVAL kLookLight = 0xFFFF;
constexpr COLORVAL kLookShadow = 0x8410;
constexpr COLORVAL kLookFace = 0xC618;
constexpr COLORVAL kLookDark = 0x0000;

// Pixels the frame of a style takes on each side.
int32_t FrameWidth(uint16_t style);
// The rectangle inside the frame of a style.
PegRect InsideFrame(const PegRect& rect, uint16_t style);
void DrawFrame(PegScreen& screen, const PegRect& rect, uint16_t style);
// A one-pixel bevel: light above and left when raised, the other way round
// when sunk.
void DrawBevel(PegScreen& screen, const PegRect& rect, bool raised);

// Where a text starts so that it lies in the box as the style's
// justification says (left, right or centred), centred vertically; a
// margin of one pixel on the justified side.
PegPoint TextPosition(const PegRect& box, const char16_t* text, const PegFont* font,
                      uint16_t style);
void DrawCheckMark(PegScreen& screen, const PegRect& box, COLORVAL color);
// A small filled triangle pointing up, down, left or right.
enum class ArrowDirection { Up, Down, Left, Right };
void DrawArrow(PegScreen& screen, const PegRect& box, ArrowDirection direction, COLORVAL color);
