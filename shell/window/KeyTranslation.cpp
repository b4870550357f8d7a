/*
 * Translates one host key event, with the modifiers held at that moment, into a toolkit key,
 * release or clipboard message. The code comes from the key table if the key has a row, otherwise
 * from the character, and for a release without either from the last press. Two variables carry
 * state from call to call: the modifier flags, which pointer messages also read, and the last key
 * code.
 */
#include "shell/window/KeyTranslation.h"

#include "platform/host/Host.h"
#include "shell/window/EmulatorWinMain.h"

namespace {

struct KeyRow {
    uint32_t virtualKey;
    uint16_t code;
};

// The function key rows count up in step on both sides, so kVkF1 + 3, the F4 key, gives kKeyF1 +
// 3.
constexpr KeyRow kKeyTable[] = {
    {kVkDelete, kKeyDelete},
    {kVkInsert, kKeyInsert},
    {kVkHome, kKeyHome},
    {kVkEnd, kKeyEnd},
    {kVkPrior, kKeyPageUp},
    {kVkNext, kKeyPageDown},
    {kVkUp, kKeyUp},
    {kVkDown, kKeyDown},
    {kVkLeft, kKeyLeft},
    {kVkRight, kKeyRight},
    {kVkMenu, kKeyAltKey},
    {kVkControl, kKeyCtrlKey},
    {kVkShift, kKeyShiftKey},
    {kVkCapital, kKeyCapsLockKey},
    {kVkNumLock, kKeyNumLockKey},
    {kVkScroll, kKeyScrollLockKey},
    {kVkF1, kKeyF1},
    {kVkF1 + 1, kKeyF1 + 1},
    {kVkF1 + 2, kKeyF1 + 2},
    {kVkF1 + 3, kKeyF1 + 3},
    {kVkF1 + 4, kKeyF1 + 4},
    {kVkF1 + 5, kKeyF1 + 5},
    {kVkF1 + 6, kKeyF1 + 6},
    {kVkF1 + 7, kKeyF1 + 7},
    {kVkF1 + 8, kKeyF1 + 8},
    {kVkF1 + 9, kKeyF1 + 9},
    {kVkF1 + 10, kKeyF1 + 10},
    {kVkF1 + 11, kKeyF1 + 11},
};
static_assert(sizeof(kKeyTable) / sizeof(kKeyTable[0]) == 28, "28 keys have codes of their own");

struct FlagRow {
    uint32_t raw;
    uint16_t toolkit;
};

constexpr FlagRow kFlagTable[] = {
    {kRawShift, kKeyShift},           {kRawCtrl, kKeyCtrl},       {kRawAlt, kKeyAlt},
    {kRawScrollLock, kKeyScrollLock}, {kRawNumLock, kKeyNumLock}, {kRawCapsLock, kKeyCapsLock},
};

// Ctrl with a letter arrives as the control character numbered by the letter's place in the
// alphabet: C is 3, V is 22, X is 24.
constexpr uint16_t kCtrlV = 22;
constexpr uint16_t kCtrlX = 24;
constexpr uint16_t kCtrlC = 3;

uint16_t gKeyState = 0;
// Code of the latest press, kept for the release that follows; 0 when there is none.
uint16_t gLastKeyCode = 0;

// Each raw bit is mapped on its own, so combined modifiers give combined flags; raw bits without a
// row are dropped.
uint16_t toolkitFlags(uint32_t raw) {
    uint16_t flags = 0;
    for (const FlagRow& row : kFlagTable) {
        if (raw & row.raw)
            flags = uint16_t(flags | row.toolkit);
    }
    return flags;
}

uint16_t keyCode(uint32_t virtualKey, uint16_t flags) {
    for (const KeyRow& row : kKeyTable) {
        if (row.virtualKey == virtualKey)
            return row.code;
    }
    // Tab has a code of its own only with Ctrl; plain Tab answers 0 here and comes through as a
    // character instead.
    if (virtualKey == kVkTab && (flags & kKeyCtrl) != 0)
        return kKeyCtrlTab;
    return 0;
}

// Ctrl+V, Ctrl+X, Ctrl+C and Insert with Shift or Ctrl are clipboard keys.
uint16_t clipboardType(uint16_t datum, uint16_t flags) {
    switch (datum) {
    case kCtrlV:
        return kMsgPaste;
    case kCtrlX:
        return kMsgCut;
    case kCtrlC:
        return kMsgCopy;
    case kKeyInsert:
        // Ctrl is tested first, so Insert with both Ctrl and Shift copies.
        if (flags & kKeyCtrl)
            return kMsgCopy;
        if (flags & kKeyShift)
            return kMsgPaste;
        return kMsgKey;
    default:
        return kMsgKey;
    }
}

} // namespace

bool TranslateKeyMessage(PegMessage& message, char16_t character, bool isKeyPress,
                         uint32_t virtualKey, uint32_t rawFlags) {
    const uint16_t flags = toolkitFlags(rawFlags);
    // Stored before any early return, so even an event that yields no message updates the
    // modifiers.
    gKeyState = flags;
    message.payload.value = flags;
    message.type = isKeyPress ? kMsgKey : kMsgKeyRelease;
    message.datum = keyCode(virtualKey, flags);
    // Pressing "a" runs through here three times: the key down has neither code nor character and
    // answers false, the character event gives datum 97, and the key up takes that 97 from
    // gLastKeyCode.
    if (message.datum == 0) {
        if (character != 0) {
            message.datum = character; // the whole 16-bit unit
        } else if (!isKeyPress && gLastKeyCode != 0) {
            message.datum = gLastKeyCode;
            // Cleared once used, so one press serves at most one such release.
            gLastKeyCode = 0;
        } else {
            return false;
        }
    }
    // Only presses can become clipboard messages; releases keep kMsgKeyRelease whatever their
    // code.
    if (isKeyPress) {
        gLastKeyCode = message.datum;
        message.type = clipboardType(message.datum, flags);
    }
    // Alt with a special key stays the desktop's (Alt+F4 closes the window).
    return !((flags & kKeyAlt) != 0 && message.datum >= kFirstSpecialKey);
}

uint32_t ReadModifierKeys() {
    Host* host = ShellHost();
    // With no shell running there is no host to ask, and no modifier counts as held.
    return host != nullptr ? host->ModifierKeys() : 0;
}

uint16_t CurrentKeyState() {
    return gKeyState;
}

void ResetKeyState() {
    gKeyState = 0;
    gLastKeyCode = 0;
}
