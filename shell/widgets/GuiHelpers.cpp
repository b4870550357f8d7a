/*
 * Turns numbers, addresses and 8-bit texts into UTF-16, reads a decimal text back, and shifts a
 * thing by the distance between one of its edges and a target. The number and address formatters
 * print into a local char array and then widen it into the caller's buffer, so the caller supplies
 * the room and gets the same pointer back. No state is kept between calls. The moving helpers
 * ignore a null thing, whereas DrawOnBackground needs a real one.
 */
#include "shell/widgets/GuiHelpers.h"

#include "datastore/texts/SidTexts.h"

#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"

#include <cstdio>
#include <limits>

namespace {

// The buffer must hold the text and its terminator, as no length is passed in. The callers here
// print only digits, signs and dots, so the sign of a plain char plays no part.
char16_t* widen(const char* text, char16_t* buffer) {
    int32_t i = 0;
    for (; text[i] != 0; ++i)
        buffer[i] = char16_t(text[i]);
    buffer[i] = 0;
    return buffer;
}

} // namespace

void SetChildVisible(PegThing* parent, PegThing* child, bool show) {
    if (parent == nullptr || child == nullptr)
        return;
    if (show)
        parent->Add(child);
    else
        parent->Remove(child);
}

char16_t* IntToWStr(int32_t value, char16_t* buffer) {
    char text[kIntTextSize];
    std::snprintf(text, sizeof text, "%d", int(value));
    return widen(text, buffer);
}

std::u16string IntToText(int32_t value) {
    char16_t text[kIntTextSize];
    return IntToWStr(value, text);
}

std::u16string WidenText(const std::string& text) {
    std::u16string wide;
    // Going through uint8_t keeps the upper half intact: byte 0xE9 becomes 0x00E9, not 0xFFE9 as
    // it would where char is signed.
    for (char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    return wide;
}

std::u16string SidString(uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    // A std::u16string must not be built from a null pointer, so an id without a text becomes the
    // empty text.
    return text != nullptr ? text : u"";
}

int32_t WStrToInt(const char16_t* text) {
    if (text == nullptr)
        return 0;
    int32_t i = 0;
    const bool negative = text[0] == u'-';
    if (text[0] == u'-' || text[0] == u'+')
        ++i;
    int64_t value = 0;
    for (; text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // The limit is one above the largest int32_t so that "-2147483648" is read in full.
        // Stopping here also keeps the 64-bit value from overflowing on a long run of digits, and
        // the clamps below settle the result.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break; // already beyond what a 32-bit value holds
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

char16_t* IpToWStr(uint32_t address, char16_t* buffer) {
    char text[kIpTextSize];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(address >> 24),
                  unsigned((address >> 16) & 0xFF), unsigned((address >> 8) & 0xFF),
                  unsigned(address & 0xFF));
    return widen(text, buffer);
}

void DrawOnBackground(PegThing* thing) {
    thing->BeginDraw();
    PegThing::Screen()->RectFill(thing->Rect(), thing->Color());
    thing->DrawChildren();
    thing->EndDraw();
}

void MoveToX(PegThing* thing, int32_t x) {
    if (thing != nullptr)
        thing->MoveBy(x - thing->Rect().left, 0);
}

void MoveRightEdgeToX(PegThing* thing, int32_t x) {
    if (thing != nullptr)
        thing->MoveBy(x - thing->Rect().right, 0);
}

void MoveToY(PegThing* thing, int32_t y) {
    if (thing != nullptr)
        thing->MoveBy(0, y - thing->Rect().top);
}

void MoveBottomEdgeToY(PegThing* thing, int32_t y) {
    if (thing != nullptr)
        thing->MoveBy(0, y - thing->Rect().bottom);
}

void CenterOnX(PegThing* thing, int32_t x) {
    // With left 10 and width 20 the middle is 20, so x = 50 moves the thing by 30.
    if (thing != nullptr)
        thing->MoveBy(x - (thing->Rect().left + thing->Rect().Width() / 2), 0);
}
