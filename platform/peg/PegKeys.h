#pragma once

// Key codes and modifier flags of the toolkit's key messages: the datum is
// the character typed or one of the codes below, the payload's first word
// the modifier flags.

#include <cstdint>

// Toolkit modifier flags.
constexpr uint16_t kKeyShift = 0x03;
constexpr uint16_t kKeyCtrl = 0x04;
constexpr uint16_t kKeyAlt = 0x08;
constexpr uint16_t kKeyScrollLock = 0x10;
constexpr uint16_t kKeyNumLock = 0x20;
constexpr uint16_t kKeyCapsLock = 0x40;

// Key codes besides the characters themselves.
constexpr uint16_t kKeyBackspace = 8;
constexpr uint16_t kKeyCtrlTab = 9;
constexpr uint16_t kKeyEnter = 13;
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

// The first code that is not a character of the Latin fonts.
constexpr uint16_t kFirstSpecialKey = 256;
