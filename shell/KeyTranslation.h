#pragma once

// Keys and typed characters of the desktop as toolkit key messages.

#include "platform/peg/PegMessage.h"

#include <cstdint>

// Toolkit modifier flags.
constexpr uint16_t kKeyShift = 0x03;
constexpr uint16_t kKeyCtrl = 0x04;
constexpr uint16_t kKeyAlt = 0x08;
constexpr uint16_t kKeyScrollLock = 0x10;
constexpr uint16_t kKeyNumLock = 0x20;
constexpr uint16_t kKeyCapsLock = 0x40;

// Toolkit key codes besides the characters themselves.
constexpr uint16_t kKeyDelete = 600;
constexpr uint16_t kKeyInsert = 601;
constexpr uint16_t kKeyHome = 602;
constexpr uint16_t kKeyEnd = 603;
constexpr uint16_t kKeyPageUp = 604;
constexpr uint16_t kKeyPageDown = 605;
constexpr uint16_t kKeyUp = 606;
constexpr uint16_t kKeyDown = 607;
constexpr uint16_t kKeyLeft = 608;
constexpr uint16_t kKeyRight = 609;
constexpr uint16_t kKeyAltKey = 610;
constexpr uint16_t kKeyCtrlKey = 611;
constexpr uint16_t kKeyShiftKey = 612;
constexpr uint16_t kKeyCapsLockKey = 613;
constexpr uint16_t kKeyNumLockKey = 614;
constexpr uint16_t kKeyScrollLockKey = 615;
constexpr uint16_t kKeyF1 = 650; // .. 661 for F12
constexpr uint16_t kKeyCtrlTab = 9;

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
