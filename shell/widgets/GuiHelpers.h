#pragma once

// Small helpers the screens share: showing and hiding a child, numbers and
// addresses as texts, and moving a thing so that one of its edges (or its
// middle) lies at a coordinate, keeping its size.

#include <cstdint>
#include <string>

class PegThing;

// Room a text of these helpers needs, the terminator included.
constexpr int32_t kIntTextSize = 12; // "-2147483648"
constexpr int32_t kIpTextSize = 16;  // "255.255.255.255"

// Adds the child to the parent (show) or takes it off; nothing unless both
// are given.
void SetChildVisible(PegThing* parent, PegThing* child, bool show);

// The value in decimal, into a buffer of at least kIntTextSize units;
// answers the buffer.
char16_t* IntToWStr(int32_t value, char16_t* buffer);
// The value in decimal.
std::u16string IntToText(int32_t value);
// An 8-bit text (figures formatted with printf) widened unit by unit.
std::u16string WidenText(const std::string& text);
// The text of a string id; empty for none.
std::u16string SidString(uint16_t sid);
// The value of a decimal text (an optional sign, then digits; it ends at
// the first other character); 0 for none, held to the 32-bit range.
int32_t WStrToInt(const char16_t* text);
// "%d.%d.%d.%d" of the address, most significant byte first, into a
// buffer of at least kIpTextSize units; answers the buffer.
char16_t* IpToWStr(uint32_t address, char16_t* buffer);

// Draws a thing that paints no face of its own: its rectangle in its
// colour, then its children.
void DrawOnBackground(PegThing* thing);

void MoveToX(PegThing* thing, int32_t x);
void MoveRightEdgeToX(PegThing* thing, int32_t x);
void MoveToY(PegThing* thing, int32_t y);
void MoveBottomEdgeToY(PegThing* thing, int32_t y);
void CenterOnX(PegThing* thing, int32_t x);
