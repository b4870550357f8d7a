#pragma once

// Turns one SDL event into the host's events (a key press may also type a
// control character, as the desktop's character messages do); the tick
// schedule. Kept apart from the window so it is testable without one.

#include "platform/host/HostEvent.h"

#include <cstdint>
#include <deque>

union SDL_Event;

constexpr uint64_t kTickMilliseconds = 50;

uint32_t VirtualKeyOf(int32_t sdlKeycode);
uint32_t RawModifierFlags(uint32_t sdlModState);
// Appends the events for e; nothing for events the shell does not take.
void TranslateSdlEvent(const SDL_Event& e, uint32_t sdlModState, std::deque<HostEvent>& out);
// The next tick after one that was due at due, seen at now: 50 ms later,
// or 50 ms after now when the program fell behind (no burst of ticks).
uint64_t NextTickAfter(uint64_t due, uint64_t now);
