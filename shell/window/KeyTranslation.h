#pragma once

// Keys and typed characters of the desktop as toolkit key messages.

#include "platform/peg/PegKeys.h"
#include "platform/peg/PegMessage.h"

#include <cstdint>

// Fills the message for a key press or release (virtual key, no character)
// or a typed character (no virtual key, is key press); true when there is a
// message to send. Keeps the modifier flags and the last key code.
bool TranslateKeyMessage(PegMessage& message, char16_t character, bool isKeyPress,
                         uint32_t virtualKey, uint32_t rawFlags);
// The raw modifier flags of the desktop now.
uint32_t ReadModifierKeys();
// The toolkit flags of the last key message (also put into pointer messages).
uint16_t CurrentKeyState();
void ResetKeyState();
