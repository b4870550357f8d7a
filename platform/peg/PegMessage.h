#pragma once

// The toolkit's message record and the message types every handler knows.

#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegThing;

struct PegMessage {
    uint16_t type = 0;
    uint16_t datum = 0; // key code, timer id, modifier flags, button id
    PegThing* target = nullptr;
    PegThing* source = nullptr;
    union Payload {
        PegPoint point;
        int32_t value;
        PegRect rect;
        Payload() : rect() {}
    } payload;

    PegMessage() = default;
    PegMessage(uint16_t t, uint16_t d = 0, PegThing* to = nullptr)
        : type(t), datum(d), target(to) {}
};

static_assert(sizeof(PegMessage::Payload) == 8,
              "the payload holds a rectangle of four 16-bit values");

// Message types of the toolkit.
constexpr uint16_t kMsgShow = 8; // sent to a child added to a visible window
constexpr uint16_t kMsgPointerMove = 9;
constexpr uint16_t kMsgLeftDown = 10;
constexpr uint16_t kMsgLeftUp = 11;
constexpr uint16_t kMsgRightDown = 12;
constexpr uint16_t kMsgRightUp = 13;
constexpr uint16_t kMsgDraw = 14;            // redraw request
constexpr uint16_t kMsgLanguageChanged = 19; // texts and fonts to be taken again
constexpr uint16_t kMsgExit = 22;
constexpr uint16_t kMsgResize = 25;         // the screen changed its size
constexpr uint16_t kMsgVerticalScroll = 26; // payload: the new position
constexpr uint16_t kMsgHorizontalScroll = 27;
constexpr uint16_t kMsgTimer = 32; // datum: the timer id
constexpr uint16_t kMsgKey = 33;   // key pressed or character typed
constexpr uint16_t kMsgKeyRelease = 34;
constexpr uint16_t kMsgCut = 35;
constexpr uint16_t kMsgCopy = 36;
constexpr uint16_t kMsgPaste = 37;

// A control's notification to its parent: 128 + 16 x control id + code,
// kept to 16 bits.
constexpr uint16_t kMsgFirstSignal = 128;
constexpr uint16_t SignalType(uint16_t controlId, uint16_t code) {
    return uint16_t(kMsgFirstSignal + 16u * controlId + code);
}

// The program's own message types start here.
constexpr uint16_t kMsgFirstUser = 16384;

// Only types 128 to 16383 are notifications; the program's own types above
// them merely share the arithmetic.
constexpr bool IsSignal(uint16_t type) {
    return type >= kMsgFirstSignal && type < kMsgFirstUser;
}
constexpr uint16_t SignalCode(uint16_t type) {
    return uint16_t((type - kMsgFirstSignal) & 15);
}
constexpr uint16_t SignalId(uint16_t type) {
    return uint16_t((type - kMsgFirstSignal) >> 4);
}

constexpr bool IsPointerMessage(uint16_t type) {
    return type >= kMsgPointerMove && type <= kMsgRightUp;
}
constexpr bool IsKeyMessage(uint16_t type) {
    return type >= kMsgKey && type <= kMsgPaste;
}
