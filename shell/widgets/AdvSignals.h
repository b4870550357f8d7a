#pragma once

// The notifications of the program's composite controls (the chooser and
// the action list view) to the screen that holds them: a type of their own
// plus 16 x the control id, kept to 16 bits, queued like a control's
// notification so the screen hears of it after the control's code returned.

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegThing.h"

#include <cstdint>

constexpr uint16_t kMsgRowChosen = 16612; // a row or entry chosen, or the choice cleared
constexpr uint16_t kMsgRowAction = 16613; // an action (or the chooser's button) used
constexpr uint16_t kMsgRowButton = 16614; // a button of an open row used

constexpr uint16_t AdvSignalType(uint16_t base, uint16_t controlId) {
    return uint16_t(base + 16u * controlId);
}

// Queues the notification for the control's parent; nothing without one.
inline void PostAdvSignal(const PegThing& control, PegThing* source, uint16_t base, uint16_t datum,
                          int32_t payload) {
    PegThing* to = control.Parent();
    if (to == nullptr || PegThing::MessageQueue() == nullptr)
        return;
    PegMessage m(AdvSignalType(base, control.Id()), datum, to);
    m.source = source;
    m.payload.value = payload;
    PegThing::MessageQueue()->Push(m);
}
