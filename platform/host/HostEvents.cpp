/*
 * Maps SDL events, key codes and modifier state onto the host's own. TranslateSdlEvent appends to
 * the caller's queue: a key press gives a KeyDown and, for some keys, a Character right after it,
 * while ordinary text arrives through SDL_TEXTINPUT. Nothing is remembered between calls, so the
 * modifier state comes in as an argument. NextTickAfter likewise works out the tick from the two
 * times it is given.
 */
#include "platform/host/HostEvents.h"

#include "platform/host/HostText.h"

#include <SDL.h>

namespace {

struct KeyRow {
    SDL_Keycode sdl;
    uint32_t virtualKey;
};

// Left and right keys share one code, as do Return and the keypad's Enter. Letters, digits and F1
// to F12 are not listed, because VirtualKeyOf handles them as ranges.
constexpr KeyRow kKeys[] = {
    {SDLK_BACKSPACE, kVkBack},
    {SDLK_TAB, kVkTab},
    {SDLK_RETURN, kVkReturn},
    {SDLK_KP_ENTER, kVkReturn},
    {SDLK_ESCAPE, kVkEscape},
    {SDLK_SPACE, kVkSpace},
    {SDLK_LSHIFT, kVkShift},
    {SDLK_RSHIFT, kVkShift},
    {SDLK_LCTRL, kVkControl},
    {SDLK_RCTRL, kVkControl},
    {SDLK_LALT, kVkMenu},
    {SDLK_RALT, kVkMenu},
    {SDLK_CAPSLOCK, kVkCapital},
    {SDLK_PAGEUP, kVkPrior},
    {SDLK_PAGEDOWN, kVkNext},
    {SDLK_END, kVkEnd},
    {SDLK_HOME, kVkHome},
    {SDLK_LEFT, kVkLeft},
    {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},
    {SDLK_DOWN, kVkDown},
    {SDLK_INSERT, kVkInsert},
    {SDLK_DELETE, kVkDelete},
    {SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, kVkScroll},
};

// The character a key types besides any text (the desktop's character
// message): control characters, and Ctrl with a letter.
char16_t typedControlCharacter(SDL_Keycode key, uint32_t mod) {
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    // Ctrl+A gives 1 and Ctrl+Z gives 26. A letter without Ctrl gives 0, since its text comes as
    // SDL_TEXTINPUT and would otherwise be typed twice.
    if (key >= SDLK_a && key <= SDLK_z)
        return ctrl ? char16_t(key - SDLK_a + 1) : 0;
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return ctrl ? 0 : 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

HostEvent pointerEvent(HostEventKind kind, int32_t x, int32_t y) {
    HostEvent h;
    h.kind = kind;
    h.x = x;
    h.y = y;
    return h;
}

void translateWindowEvent(const SDL_WindowEvent& w, std::deque<HostEvent>& out) {
    HostEvent h;
    switch (w.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        h.kind = HostEventKind::Expose;
        break;
    // SDL sends this for every change of size, by the user or the program. SDL_WINDOWEVENT_RESIZED
    // may come besides it and falls to the default, so one change gives one Resize.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        h.kind = HostEventKind::Resize;
        h.width = w.data1;
        h.height = w.data2;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        h.kind = HostEventKind::Close;
        break;
    default:
        return;
    }
    out.push_back(h);
}

} // namespace

uint32_t VirtualKeyOf(int32_t sdlKeycode) {
    for (const KeyRow& row : kKeys) {
        if (row.sdl == sdlKeycode)
            return row.virtualKey;
    }
    // Within each range both code sets run in step, so the distance from the first key carries
    // over: SDLK_c is 2 past SDLK_a and gives 0x43, SDLK_F5 is 4 past SDLK_F1 and gives 0x74.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return kVkKeyA + uint32_t(sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return kVkKey0 + uint32_t(sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return kVkF1 + uint32_t(sdlKeycode - SDLK_F1);
    return 0;
}

uint32_t RawModifierFlags(uint32_t mod) {
    uint32_t raw = 0;
    // For Shift, Ctrl and Alt the SDL mask covers both the left and the right key, so either one
    // sets the flag.
    if (mod & KMOD_SHIFT)
        raw |= kRawShift;
    if (mod & KMOD_CTRL)
        raw |= kRawCtrl;
    if (mod & KMOD_ALT)
        raw |= kRawAlt;
    if (mod & KMOD_SCROLL)
        raw |= kRawScrollLock;
    if (mod & KMOD_NUM)
        raw |= kRawNumLock;
    if (mod & KMOD_CAPS)
        raw |= kRawCapsLock;
    return raw;
}

void TranslateSdlEvent(const SDL_Event& e, uint32_t mod, std::deque<HostEvent>& out) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        out.push_back(pointerEvent(HostEventKind::PointerMove, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Buttons other than left and right give no event, as HostButton has no value for them.
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
            break;
        HostEvent h = pointerEvent(e.type == SDL_MOUSEBUTTONDOWN ? HostEventKind::ButtonDown
                                                                 : HostEventKind::ButtonUp,
                                   e.button.x, e.button.y);
        h.button = e.button.button == SDL_BUTTON_LEFT ? HostButton::Left : HostButton::Right;
        out.push_back(h);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        HostEvent h;
        h.kind = e.type == SDL_KEYDOWN ? HostEventKind::KeyDown : HostEventKind::KeyUp;
        h.virtualKey = VirtualKeyOf(e.key.keysym.sym);
        h.repeat = e.key.repeat != 0;
        // The key event goes in before the character it types. A key without a virtual code is
        // passed on too, with virtualKey 0.
        out.push_back(h);
        const char16_t c = typedControlCharacter(e.key.keysym.sym, mod);
        if (e.type == SDL_KEYDOWN && c != 0) {
            HostEvent typed;
            typed.kind = HostEventKind::Character;
            typed.unit = c;
            typed.repeat = h.repeat;
            out.push_back(typed);
        }
        break;
    }
    case SDL_TEXTINPUT:
        // A character beyond U+FFFF takes two UTF-16 units and so gives two Character events, high
        // surrogate first.
        for (char16_t unit : Utf8ToUtf16(e.text.text)) {
            HostEvent h;
            h.kind = HostEventKind::Character;
            h.unit = unit;
            out.push_back(h);
        }
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(e.window, out);
        break;
    case SDL_QUIT: {
        HostEvent h;
        h.kind = HostEventKind::Quit;
        out.push_back(h);
        break;
    }
    default:
        break;
    }
}

uint64_t NextTickAfter(uint64_t due, uint64_t now) {
    // A tick due at 1000 and seen at 1010 is followed by one at 1050; seen at 1050 it gives 1100,
    // and seen at 1230 it gives 1280. The result is later than now in each case.
    const uint64_t next = due + kTickMilliseconds;
    return next > now ? next : now + kTickMilliseconds;
}
