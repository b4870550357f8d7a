/*
 * Drives a KeyboardCtrl through simulated clicks and direct messages, and checks what it types,
 * which keys it shows, where they stand and how readable they are. The fixture puts the keyboard
 * in a SignalLog parent, so a click travels from key to keyboard and comes out as a signal whose
 * code and datum the tests read back. The page selected by SetPage decides what a key types and
 * whether it is shown, so tests select a page before they use its keys. The last test draws the
 * keys and hands label and face colours to a Python script that works out their contrast.
 */
#include "shell/widgets/KeyboardCtrl.h"

#include "platform/peg/PegPrompt.h"
#include "shell/widgets/DualTextButton.h"
#include "support/FrameScreen.h"
#include "support/PythonOracle.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr uint16_t kKeyboardId = 2014;

struct Keyboard : ::testing::Test {
    Keyboard() {
        kit.pm->Add(parent);
        keyboard = new KeyboardCtrl(PegRect(0, 150, 399, 269), kKeyboardId, 0);
        parent->Add(keyboard);
    }
    // What a click on a key sent: {code, datum}, or {0, 0} for nothing.
    std::pair<uint16_t, uint16_t> click(PegThing* key) {
        // The log is emptied first, so an old signal can't be taken for this click's answer. If a
        // click sends several signals, the last one is returned.
        parent->signals.clear();
        kit.clickAt(key->Rect().left + 3, key->Rect().top + 3);
        if (parent->signals.empty())
            return {0, 0};
        const PegMessage& m = parent->signals.back();
        EXPECT_EQ(SignalId(m.type), kKeyboardId);
        return {SignalCode(m.type), m.datum};
    }
    // A key that a page doesn't use is taken out of the keyboard's children, so its parent tells
    // whether it is shown.
    bool shown(PegThing* t) const { return t->Parent() == keyboard; }

    // Members are initialised in the order they are declared, so the toolkit is up before the
    // SignalLog is created. The keyboard pointer has no value until the constructor body sets it.
    ToolkitHarness kit;
    SignalLog* parent = new SignalLog;
    KeyboardCtrl* keyboard;
};

TEST_F(Keyboard, KeysTypeThePagesCharacters) {
    // Keys are numbered along the rows: on the letter page 0 to 9 are the top row and 10 to 18 the
    // second, so key 18 is 'l'. The same index types another character on another page, as 18
    // gives '^' and '|'.
    struct Case {
        int32_t page;
        bool capitals;
        int32_t key;
        char16_t c;
    } cases[] = {
        {kPageLetters, false, 0, u'q'},      {kPageLetters, true, 0, u'Q'},
        {kPageLetters, false, 18, u'l'},     {kPageLetters, true, 21, u'Z'},
        {kPageLetters, false, 28, u'.'},     {kPageLetters, false, 20, u' '},
        {kPageDigitsOnly, false, 0, u'1'},   {kPageDigitsOnly, false, 9, u'0'},
        {kPageDigitsAndSigns, false, 10, u'+'}, {kPageDigitsAndSigns, false, 18, u'^'},
        {kPageDigitsAndSigns, false, 25, u'\''}, {kPageDigitsAndSigns, false, 26, u'"'},
        {kPageDigitsAndSigns, false, 28, u'$'}, {kPageSymbols, false, 0, u'`'},
        {kPageSymbols, false, 11, u'\\'},    {kPageSymbols, false, 18, u'|'},
        {kPageSymbols, false, 23, u':'},     {kPageSymbols, false, 28, u')'},
    };
    for (const Case& c : cases) {
        keyboard->SetPage(c.page);
        // ToggleCase flips the state and can't set it, so it is called only when the state
        // differs. It must come after SetPage, because the page decides whether the toggle works.
        if (keyboard->Capitals() != c.capitals)
            keyboard->ToggleCase();
        EXPECT_EQ(click(keyboard->Key(c.key)), std::make_pair(kSignalKeyTyped, uint16_t(c.c)))
            << "page " << c.page << " key " << c.key;
    }
}

TEST_F(Keyboard, CaseTogglesOnlyOnTheLetterPage) {
    keyboard->SetPage(kPageDigitsAndSigns);
    keyboard->ToggleCase();
    EXPECT_FALSE(keyboard->Capitals());
    // Also shows that the refused toggle wasn't kept for later: had it been, this single toggle
    // would turn capitals off again.
    keyboard->SetPage(kPageLetters);
    keyboard->ToggleCase();
    EXPECT_TRUE(keyboard->Capitals());
    EXPECT_EQ(keyboard->Key(1)->Text(), u"W");
}

TEST_F(Keyboard, BackspaceOnEveryPageAndEnterAsCarriageReturn) {
    for (int32_t page : {kPageLetters, kPageDigitsOnly, kPageDigitsAndSigns, kPageSymbols}) {
        keyboard->SetPage(page);
        EXPECT_EQ(click(keyboard->Key(kBackspaceKeyIndex)),
                  std::make_pair(kSignalKeyBackspace, uint16_t(0)))
            << page;
    }
    // Enter has no signal code of its own. It arrives as a typed character 13, while backspace has
    // its own code and datum 0.
    keyboard->SetPage(kPageLetters);
    EXPECT_EQ(click(keyboard->EnterKey()), std::make_pair(kSignalKeyTyped, uint16_t(13)));
    keyboard->SetPage(kPageHex);
    EXPECT_EQ(click(keyboard->HexBackspace()), std::make_pair(kSignalKeyBackspace, uint16_t(0)));
}

TEST_F(Keyboard, HexKeysTypeOnlyOnTheHexPage) {
    // The click message is made by hand and given to the keyboard before the hex page is selected,
    // so it tests the keyboard's own page check and not just the key's absence from the screen.
    PegMessage fromA(SignalType(kFirstHexKeyId + 10, kSignalClicked), 0, keyboard);
    fromA.source = keyboard->HexKey(10);
    parent->signals.clear();
    keyboard->Message(fromA);
    EXPECT_TRUE(parent->signals.empty());
    keyboard->SetPage(kPageHex);
    // The index of a hex key is its digit's value: 10 types 'A' and 3 types '3'.
    EXPECT_EQ(click(keyboard->HexKey(10)), std::make_pair(kSignalKeyTyped, uint16_t(u'A')));
    EXPECT_EQ(click(keyboard->HexKey(3)), std::make_pair(kSignalKeyTyped, uint16_t(u'3')));
}

TEST_F(Keyboard, EachPageShowsItsKeys) {
    keyboard->SetPage(kPageDigitsOnly);
    for (int32_t i = 0; i < kKeyboardKeys; ++i)
        EXPECT_EQ(shown(keyboard->Key(i)), i < 10 || i == kBackspaceKeyIndex) << i;
    EXPECT_FALSE(shown(keyboard->EnterKey()));

    keyboard->SetPage(kPageHex);
    for (int32_t i = 0; i < kKeyboardKeys; ++i)
        EXPECT_FALSE(shown(keyboard->Key(i))) << i;
    for (int32_t i = 0; i < kKeyboardHexKeys; ++i)
        EXPECT_TRUE(shown(keyboard->HexKey(i))) << i;
    EXPECT_TRUE(shown(keyboard->TitleLine()));
    EXPECT_TRUE(shown(keyboard->HexBackspace()));
    EXPECT_FALSE(shown(keyboard->EnterKey()));

    // Both settings are made while the hex page is up and must outlast the change to the symbol
    // page. Turning the extra key on again below brings Enter back at once, without another
    // SetPage.
    keyboard->ShowExtraKey(false);
    keyboard->ShowSpaceKey(false);
    keyboard->SetPage(kPageSymbols);
    EXPECT_FALSE(shown(keyboard->EnterKey()));
    EXPECT_FALSE(shown(keyboard->Key(kSpaceKeyIndex)));
    EXPECT_TRUE(shown(keyboard->Key(kBackspaceKeyIndex)));
    EXPECT_FALSE(shown(keyboard->TitleLine()));
    keyboard->ShowExtraKey(true);
    EXPECT_TRUE(shown(keyboard->EnterKey()));
}

TEST_F(Keyboard, GapsAreRoundedHalfAwayFromZeroAndAtLeastOne) {
    // The vertical gap is what three rows of 27 pixels leave, shared among four gaps: (91 - 81) /
    // 4 = 2.5 becomes 3, and (60 - 81) / 4 = -5.25 is raised to 1.
    struct Case {
        int32_t height, vgap;
    } cases[] = {{91, 3}, {90, 2}, {93, 3}, {60, 1}}; // 2.5, 2.25, 3, -5.25
    // 400 wide: (400 - 240) / 11 = 14.55 rounds to 15.
    for (const Case& c : cases) {
        keyboard->Resize(PegRect(0, 100, 399, 100 + c.height - 1));
        const int32_t top = 100 + c.vgap;
        // Rectangle edges are inclusive, so key 0 is 26 pixels wide and 27 high, while key 12
        // below is 24 wide. Columns are 24 + 15 = 39 apart.
        EXPECT_EQ(keyboard->Key(0)->Rect(), PegRect(15, top, 15 + 25, top + 26)) << c.height;
        // Key 12 is column 2 of the second row. At height 91 the top row starts at 103 and this
        // one at 103 + 27 + 3 = 133; Enter, in column 9 of the third row, starts at 163.
        EXPECT_EQ(keyboard->Key(12)->Rect(),
                  PegRect(15 + 39 * 2, top + 27 + c.vgap, 15 + 39 * 2 + 23, top + 53 + c.vgap))
            << c.height;
        EXPECT_EQ(keyboard->EnterKey()->Rect().left, 15 + 39 * 9) << c.height;
        EXPECT_EQ(keyboard->EnterKey()->Rect().top, top + 2 * (27 + c.vgap)) << c.height;
    }
}

TEST_F(Keyboard, HexPageStandsUnderItsTitleLine) {
    keyboard->SetPage(kPageHex);
    // The backslash sequence must come back as it was given, not turned into the character it
    // describes.
    keyboard->SetPromptText(u"Value: \\x41 = A");
    EXPECT_EQ(keyboard->TitleLine()->Text(), u"Value: \\x41 = A");
    const PegRect title = keyboard->TitleLine()->Rect();
    EXPECT_EQ(title.Height(), TextHeight(&kLatinFont15));
    EXPECT_EQ(keyboard->TitleLine()->Id(), kKeyboardTitleId);
    // The second row starts two columns in: A to F stand under 2 to 7, and backspace follows under
    // 8.
    EXPECT_EQ(keyboard->HexKey(10)->Rect().left, keyboard->HexKey(2)->Rect().left);
    EXPECT_EQ(keyboard->HexKey(15)->Rect().left, keyboard->HexKey(7)->Rect().left);
    EXPECT_EQ(keyboard->HexBackspace()->Rect().left, keyboard->HexKey(8)->Rect().left);
    EXPECT_EQ(keyboard->HexBackspace()->Rect().top, keyboard->HexKey(10)->Rect().top);
    EXPECT_GT(keyboard->HexKey(10)->Rect().top, keyboard->HexKey(0)->Rect().bottom);
    // The first row starts a third of the way down the space left under the title, in whole
    // pixels.
    EXPECT_EQ(keyboard->HexKey(0)->Rect().top,
              title.bottom + (keyboard->Rect().bottom - title.bottom) / 3);
}

// The WCAG contrast ratio of each {label colour, key face colour} pair,
// RGB565 widened to 8 bits a channel: the lowest ratio and its pair.
std::string lowestContrast(const std::string& pairsFile) {
    // Widening repeats the high bits in the low ones, so a full 5-bit channel of 31 becomes 248 +
    // 7 = 255 and 0 stays 0. The script prints the ratio and both colours in hex, the three fields
    // that the caller's sscanf expects.
    return RunPython("key_contrast", R"(
import sys

def widen(v):
    r, g, b = v >> 11, (v >> 5) & 63, v & 31
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))

def luminance(v):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in widen(v))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b

def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)

pairs = [tuple(int(x, 16) for x in line.split()) for line in open(sys.argv[1])]
worst = min(pairs, key=lambda p: ratio(*p))
print("%.2f %04X %04X" % (ratio(*worst), worst[0], worst[1]))
)",
                     pairsFile);
}

// Every key as it is shown on the letter and the hexadecimal page, released
// and held down: the pixels its label drew are those that differ from its
// picture; each is paired with the picture's pixel under it.
TEST_F(Keyboard, LabelsStandOutFromTheKeysUnderThem) {
    FrameScreen frame;
    std::ofstream pairs("key_label_pairs.txt");
    int32_t labelPixels = 0;
    // Writes one line per label pixel of a key. The key is drawn in the state asked for and
    // compared with the bitmap of that same state, as the wrong bitmap would make face pixels look
    // like label pixels.
    auto collect = [&](DualTextButton* key, bool pressed) {
        const PegRect r = key->Rect();
        if (pressed)
            kit.pressAt(r.left + 3, r.top + 3);
        frame.draw(keyboard);
        const PegBitmap& picture = pressed ? key->PressedBitmap() : key->ReleasedBitmap();
        // The picture is read as 16-bit pixels in rows of exactly its width, without padding.
        const auto* face = reinterpret_cast<const uint16_t*>(picture.pixels);
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                const uint16_t under = face[y * picture.width + x];
                const COLORVAL shown = frame.at(r.left + x, r.top + y);
                // A label pixel of the same colour as the picture under it can't be told apart and
                // isn't counted.
                if (shown == under)
                    continue;
                char line[16];
                // The label's nominal colour is written, not the pixel shown, so a blended edge
                // pixel counts with the full text colour. Two 16-bit values need 11 bytes with the
                // newline and the terminator.
                std::snprintf(line, sizeof line, "%04X %04X\n", key->TextColor(), under);
                pairs << line;
                ++labelPixels;
            }
        }
        // The point (0, 0) lies above the keyboard, which starts at y = 150, so the button is let
        // go away from the key before the next one is pressed.
        if (pressed)
            kit.releaseAt(0, 0);
    };
    // The shown() checks pick the keys for each page, so the same loops serve both: hex keys are
    // skipped while the letters are up, and Enter on the hex page.
    for (int32_t page : {kPageLetters, kPageHex}) {
        keyboard->SetPage(page);
        for (bool pressed : {false, true}) {
            for (int32_t i = 0; i < kKeyboardKeys; ++i) {
                if (shown(keyboard->Key(i)))
                    collect(keyboard->Key(i), pressed);
            }
            for (int32_t i = 0; i < kKeyboardHexKeys; ++i) {
                if (shown(keyboard->HexKey(i)))
                    collect(keyboard->HexKey(i), pressed);
            }
            if (shown(keyboard->EnterKey()))
                collect(keyboard->EnterKey(), pressed);
        }
    }
    // Closing flushes the buffered lines, which must be in the file before Python opens it.
    pairs.close();
    // Without label pixels there would be no contrast to measure, so the test stops here; Python's
    // min also fails on an empty list.
    ASSERT_GT(labelPixels, 1000) << "the labels drew nothing";
    double ratio = 0;
    char label[8] = {}, face[8] = {};
    // The %7s fields leave room for the terminator in the 8-byte buffers.
    ASSERT_EQ(std::sscanf(lowestContrast("key_label_pairs.txt").c_str(), "%lf %7s %7s", &ratio,
                          label, face),
              3);
    // WCAG asks for at least 4.5 to 1 for normal-sized text at level AA.
    EXPECT_GE(ratio, 4.5) << "label " << label << " on key face " << face;
}

} // namespace
