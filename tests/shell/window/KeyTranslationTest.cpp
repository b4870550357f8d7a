/*
 * Feeds desktop key messages to TranslateKeyMessage and checks whether a toolkit message results,
 * its type, its code and its modifier flags. The translator remembers the flags and the character
 * typed last between calls, so the tests reset it before each case. Small builders make the
 * inputs, and translate packs the result for comparison.
 */
#include "shell/window/KeyTranslation.h"

#include "platform/host/HostEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One desktop key message: a key press or release, or a typed character.
struct Input {
    bool press;
    uint32_t virtualKey;
    char16_t character;
    uint32_t raw;
};

// The type and datum can be filled in even when sent is false, as with Alt+F4.
struct Sent {
    bool sent;
    uint16_t type;
    uint16_t datum;
};

Input keyDown(uint32_t vk, uint32_t raw = 0) {
    return {true, vk, 0, raw};
}
Input keyUp(uint32_t vk, uint32_t raw = 0) {
    return {false, vk, 0, raw};
}
// A typed character has no virtual key, and a key press or release has no character.
Input typed(char16_t c, uint32_t raw = 0) {
    return {true, 0, c, raw};
}

Sent translate(const Input& in) {
    PegMessage m;
    const bool sent = TranslateKeyMessage(m, in.character, in.press, in.virtualKey, in.raw);
    return {sent, m.type, m.datum};
}

TEST(KeyTranslationTest, KeysWithCodesOfTheirOwn) {
    // Function keys are numbered on from 650, so the twelfth, kVkF1 + 11, gives 661.
    struct Case {
        uint32_t virtualKey;
        uint16_t code;
    } cases[] = {
        {kVkDelete, 600}, {kVkInsert, 601},  {kVkHome, 602},    {kVkEnd, 603},
        {kVkPrior, 604},  {kVkNext, 605},    {kVkUp, 606},      {kVkDown, 607},
        {kVkLeft, 608},   {kVkRight, 609},   {kVkMenu, 610},    {kVkControl, 611},
        {kVkShift, 612},  {kVkCapital, 613}, {kVkNumLock, 614}, {kVkScroll, 615},
        {kVkF1, 650},     {kVkF1 + 11, 661},
    };
    for (const Case& c : cases) {
        ResetKeyState();
        const Sent s = translate(keyDown(c.virtualKey));
        EXPECT_TRUE(s.sent) << c.virtualKey;
        EXPECT_EQ(s.type, kMsgKey) << c.virtualKey;
        EXPECT_EQ(s.datum, c.code) << c.virtualKey;
        const Sent up = translate(keyUp(c.virtualKey));
        EXPECT_EQ(up.type, kMsgKeyRelease) << c.virtualKey;
        EXPECT_EQ(up.datum, c.code) << c.virtualKey;
    }
}

TEST(KeyTranslationTest, ModifierFlags) {
    // Shift sets two bits at once, 0x03; with Ctrl (0x04) and Caps Lock (0x40) that makes 0x47.
    struct Case {
        uint32_t raw;
        uint16_t flags;
    } cases[] = {
        {kRawShift, 0x03},
        {kRawCtrl, 0x04},
        {kRawAlt, 0x08},
        {kRawScrollLock, 0x10},
        {kRawNumLock, 0x20},
        {kRawCapsLock, 0x40},
        {kRawShift | kRawCtrl | kRawCapsLock, 0x47},
        {0, 0},
    };
    for (const Case& c : cases) {
        ResetKeyState();
        PegMessage m;
        TranslateKeyMessage(m, u'a', true, 0, c.raw);
        EXPECT_EQ(m.payload.value, c.flags) << c.raw;
        // The flags are also kept after the call, for messages that come without key data of their
        // own.
        EXPECT_EQ(CurrentKeyState(), c.flags) << c.raw;
    }
}

// Sequences of desktop key messages and what each one sends.
TEST(KeyTranslationTest, Sequences) {
    struct Step {
        Input in;
        Sent out;
    };
    // With Ctrl held, a letter arrives as its place in the alphabet: V is 22, X is 24 and C is 3.
    // The paste is therefore sent for the character and not for the key press before it, or it
    // would happen twice.
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"Ctrl+V typed is one paste and no character",
         {{keyDown(kVkKeyA + 21, kRawCtrl), {false, 0, 0}},
          {typed(22, kRawCtrl), {true, kMsgPaste, 22}}}},
        {"Ctrl+X cuts, Ctrl+C copies",
         {{typed(24, kRawCtrl), {true, kMsgCut, 24}}, {typed(3, kRawCtrl), {true, kMsgCopy, 3}}}},
        {"Shift+Insert pastes", {{keyDown(kVkInsert, kRawShift), {true, kMsgPaste, 601}}}},
        {"Ctrl+Insert copies", {{keyDown(kVkInsert, kRawCtrl), {true, kMsgCopy, 601}}}},
        {"Ctrl+Shift+Insert copies",
         {{keyDown(kVkInsert, kRawCtrl | kRawShift), {true, kMsgCopy, 601}}}},
        {"Ctrl+Tab is 9", {{keyDown(kVkTab, kRawCtrl), {true, kMsgKey, 9}}}},
        {"a letter's release carries the character typed last, once",
         {{keyDown(kVkKeyA), {false, 0, 0}},
          {typed(u'a'), {true, kMsgKey, u'a'}},
          {keyUp(kVkKeyA), {true, kMsgKeyRelease, u'a'}},
          {keyUp(kVkKeyA), {false, 0, 0}}}},
        {"Alt+F4 and Alt with an arrow stay the desktop's",
         {{keyDown(kVkF1 + 3, kRawAlt), {false, kMsgKey, 653}},
          {keyDown(kVkLeft, kRawAlt), {false, kMsgKey, 608}}}},
        {"Alt with a letter is sent", {{typed(u'x', kRawAlt), {true, kMsgKey, u'x'}}}},
        {"a character above 255 keeps all 16 bits", {{typed(u'\u0141'), {true, kMsgKey, 0x0141}}}},
        {"Backspace and Enter come as characters",
         {{typed(8), {true, kMsgKey, 8}}, {typed(13), {true, kMsgKey, 13}}}},
    };
    for (const Case& c : cases) {
        // Reset per case and not per step, since steps build on each other: the release of A takes
        // its 'a' from the character typed before it, and a second release finds none left and
        // sends nothing.
        ResetKeyState();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Sent got = translate(c.steps[i].in);
            const Sent& want = c.steps[i].out;
            EXPECT_EQ(got.sent, want.sent) << c.what << ", step " << i;
            // An unsent step with type 0 makes no claim about the message, while the unsent Alt
            // cases still name the type and code they expect.
            if (want.sent || want.type != 0) {
                EXPECT_EQ(got.type, want.type) << c.what << ", step " << i;
                EXPECT_EQ(got.datum, want.datum) << c.what << ", step " << i;
            }
        }
    }
}

} // namespace
