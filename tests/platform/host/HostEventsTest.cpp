/*
 * Checks how SDL events turn into host events, and the helpers for modifier flags, tick times and
 * text conversion. The SDL events are filled in by hand, without a window or SDL's own queue.
 * translate() starts from an empty queue each time, so the sizes checked are exactly what one SDL
 * event produced.
 */
#include "platform/host/HostEvents.h"

#include "platform/host/HostText.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

namespace {

// Sets no modifiers in the event itself; tests pass those to translate() separately.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

std::deque<HostEvent> translate(const SDL_Event& e, uint32_t mod = 0) {
    std::deque<HostEvent> out;
    TranslateSdlEvent(e, mod, out);
    return out;
}

// A key that types a control character gives KeyDown first and Character second; its release gives
// KeyUp alone. Ctrl+V shows the numbers: V is the 22nd letter, so its key is kVkKeyA + 21 and its
// character 22. A plain letter gives no character here, because SDL reports its text in a separate
// SDL_TEXTINPUT event and it would be typed twice.
TEST(HostEventsTest, KeysGiveTheirVirtualKeyAndTheControlCharactersTheyType) {
    struct Case {
        const char* what;
        SDL_Keycode sym;
        uint32_t mod;
        uint32_t virtualKey;
        char16_t typed; // 0: no character event
    } cases[] = {
        {"Delete", SDLK_DELETE, 0, kVkDelete, 0},
        {"right Shift", SDLK_RSHIFT, KMOD_RSHIFT, kVkShift, 0},
        {"F12", SDLK_F12, 0, kVkF1 + 11, 0},
        {"Scroll Lock", SDLK_SCROLLLOCK, 0, kVkScroll, 0},
        {"a letter types through text input", SDLK_q, 0, kVkKeyA + 16, 0},
        {"Backspace", SDLK_BACKSPACE, 0, kVkBack, 8},
        {"Enter", SDLK_RETURN, 0, kVkReturn, 13},
        {"Tab", SDLK_TAB, 0, kVkTab, 9},
        {"Ctrl+Tab types nothing", SDLK_TAB, KMOD_LCTRL, kVkTab, 0},
        {"Ctrl+V", SDLK_v, KMOD_LCTRL, kVkKeyA + 21, 22},
        {"Ctrl+X", SDLK_x, KMOD_RCTRL, kVkKeyA + 23, 24},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, kVkKeyA + 2, 3},
    };
    for (const Case& c : cases) {
        const auto out = translate(key(SDL_KEYDOWN, c.sym), c.mod);
        // Has to be an ASSERT: the checks below index out[0] and out[1], which must exist.
        ASSERT_EQ(out.size(), c.typed != 0 ? 2u : 1u) << c.what;
        EXPECT_EQ(out[0].kind, HostEventKind::KeyDown) << c.what;
        EXPECT_EQ(out[0].virtualKey, c.virtualKey) << c.what;
        if (c.typed != 0) {
            EXPECT_EQ(out[1].kind, HostEventKind::Character) << c.what;
            EXPECT_EQ(out[1].unit, c.typed) << c.what;
        }
        const auto up = translate(key(SDL_KEYUP, c.sym), c.mod);
        ASSERT_EQ(up.size(), 1u) << c.what;
        EXPECT_EQ(up[0].kind, HostEventKind::KeyUp) << c.what;
    }
    EXPECT_TRUE(translate(key(SDL_KEYDOWN, SDLK_LEFT, true))[0].repeat);
}

TEST(HostEventsTest, TypedTextBecomesUtf16Units) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One, two and four bytes of UTF-8 become one, one and two units; U+1F600 lies above U+FFFF
    // and splits into the surrogates D83D and DE00.
    std::strcpy(e.text.text, "a\xC5\x81\xF0\x9F\x98\x80"); // a, U+0141, U+1F600
    const auto out = translate(e);
    ASSERT_EQ(out.size(), 4u);
    const char16_t want[] = {u'a', 0x0141, 0xD83D, 0xDE00};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].kind, HostEventKind::Character);
        EXPECT_EQ(out[i].unit, want[i]);
    }
}

TEST(HostEventsTest, PointerWindowAndQuitEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    auto out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::ButtonDown);
    EXPECT_EQ(out[0].button, HostButton::Right);
    EXPECT_EQ(out[0].x, 12);
    // The middle button gives no event at all, rather than one with some default button.
    e.button.button = SDL_BUTTON_MIDDLE;
    EXPECT_TRUE(translate(e).empty());

    // SDL_Event is a union, so the button's values are cleared before the window fields are set
    // over the same bytes.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 300;
    e.window.data2 = 200;
    out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, HostEventKind::Resize);
    EXPECT_EQ(out[0].width, 300);
    // From here only the window event's kind changes; the sizes set above stay in the event.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(translate(e)[0].kind, HostEventKind::Close);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_EQ(translate(e)[0].kind, HostEventKind::Expose);
    e.type = SDL_QUIT;
    EXPECT_EQ(translate(e)[0].kind, HostEventKind::Quit);
}

TEST(HostEventsTest, ModifierStateAsRawFlags) {
    EXPECT_EQ(RawModifierFlags(KMOD_LSHIFT | KMOD_RALT), kRawShift | kRawAlt);
    EXPECT_EQ(RawModifierFlags(KMOD_RCTRL | KMOD_CAPS | KMOD_NUM | KMOD_SCROLL),
              kRawCtrl | kRawCapsLock | kRawNumLock | kRawScrollLock);
}

// The result lies past the second time: 1049 still gives 1050, while 1300 gives 1350 and the ticks
// missed in between are dropped.
TEST(HostEventsTest, TicksComeEvery50MsWithoutCatchingUp) {
    EXPECT_EQ(NextTickAfter(1000, 1000), 1050u);
    EXPECT_EQ(NextTickAfter(1000, 1049), 1050u);
    EXPECT_EQ(NextTickAfter(1000, 1300), 1350u); // late: no burst of five ticks
}

TEST(HostEventsTest, TextConversionsKeepEveryCharacterAndMarkBadBytes) {
    const std::u16string text = u"Aé\u4E2D\U0001F600";
    // The text holds characters of one, two, three and four UTF-8 bytes, so the round trip covers
    // each length.
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text).c_str()), text);
    EXPECT_EQ(Utf16ToUtf8(text), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // The literal is split because b is a hex digit and would be read as part of the \xFF escape.
    // FF can start no character and the last C3 lacks its second byte; each becomes one U+FFFD,
    // and the b between them survives.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b\xC3"),
              u"a\uFFFDb\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), u"\uFFFD"); // an overlong zero
    // Half of a surrogate pair has no UTF-8 form, so U+FFFD's three bytes stand in for it.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

} // namespace
