/*
 * Lays out a touch keyboard and turns clicks on its keys into typed-character and backspace
 * signals for the parent. All keys are made once in the constructor; SetPage then adds those of
 * the chosen page as children and removes the others. A click arrives in Message as the key's id,
 * and onClicked turns the id into an index and looks the character up in the table of the current
 * page. Labels come from the same lookup, so a key shows what it types, apart from the space key,
 * which stays blank.
 */
#include "shell/widgets/KeyboardCtrl.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kKeyStyle = kStyleEnabled;
constexpr uint16_t kBackspaceStyle = 32770;
constexpr uint16_t kTitleSid = 1228;
constexpr int32_t kKeyWidth = 24;
constexpr int32_t kTopRowKeyWidth = 26;
constexpr int32_t kKeyHeight = 27;
constexpr int32_t kRowKeys = 10;
constexpr int32_t kRows = 3;
constexpr int32_t kFirstMiddleKey = 10;
constexpr int32_t kFirstBottomKey = 20;
constexpr int32_t kEnterPlace = 9;
constexpr int32_t kHexSecondRowPlace = 2;
constexpr int32_t kHexBackspacePlace = 8;
const PegFont* const kLabelFont = &kLatinFont17;
const PegFont* const kTitleFont = &kLatinFont15;

// Keys 0 to 28 of each table; key 19 is backspace (0), key 20 the space.
constexpr char16_t kCapitals[] = u"QWERTYUIOPASDFGHJKL\0 ZXCVBNM.";
constexpr char16_t kSmall[] = u"qwertyuiopasdfghjkl\0 zxcvbnm.";
constexpr char16_t kDigitsAndSigns[] = u"1234567890+-*/%()=^\0 .,?!'\"&$";
constexpr char16_t kSymbols[] = u"`~!@#$%^&_/\\<>[]{}|\0 .,:;'\"()";
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
// The array size counts the literal's own terminator, hence the extra one. The zero written inside
// the literal counts as key 19, so leaving it out would shift the whole bottom row.
static_assert(sizeof kCapitals / sizeof(char16_t) == kKeyboardKeys + 1, "29 keys");
static_assert(sizeof kSmall / sizeof(char16_t) == kKeyboardKeys + 1, "29 keys");
static_assert(sizeof kDigitsAndSigns / sizeof(char16_t) == kKeyboardKeys + 1, "29 keys");
static_assert(sizeof kSymbols / sizeof(char16_t) == kKeyboardKeys + 1, "29 keys");
static_assert(sizeof kHexDigits / sizeof(char16_t) == kKeyboardHexKeys + 1, "16 keys");

// A gap rounded half away from zero, at least one pixel.
int32_t gapOf(int32_t room, int32_t gaps) {
    // A room of 80 over 11 gaps is 7.27 and gives 7; a room of 39 over 4 gaps is 9.75 and gives
    // 10. A room that is zero or negative still gives 1.
    return std::max(1, int32_t(std::lround(double(room) / gaps)));
}

DualTextButton* makeKey(uint16_t id, const PegBitmap* released, const PegBitmap* pressed,
                        uint16_t style, COLORVAL colour) {
    return MakeKeyButton(id, released, pressed, style, u"", kLabelFont, colour);
}

PegRect keyRect(int32_t left, int32_t top, int32_t width) {
    return PegRect(left, top, left + width - 1, top + kKeyHeight - 1);
}

} // namespace

KeyboardCtrl::KeyboardCtrl(const PegRect& rect, uint16_t id, int32_t)
    : PegThing(rect, id),
      mEnter(makeKey(kEnterKeyId, &kKeyboardKey, &kKeyboardKeyPressed, kKeyStyle, kYellow)),
      mHexBackspace(makeKey(kHexBackspaceId, &kBackspaceKey, &kBackspaceKeyPressed,
                            kBackspaceStyle, kYellow)),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kTitleSid), kKeyboardTitleId,
                           kFrameNone | kJustifyLeft, kTitleFont)) {
    SetColor(kBlack);
    for (int32_t i = 0; i < kKeyboardKeys; ++i) {
        const uint16_t keyId = uint16_t(kFirstKeyId + i);
        if (i == kBackspaceKeyIndex)
            mKeys[i] = makeKey(keyId, &kBackspaceKey, &kBackspaceKeyPressed, kBackspaceStyle,
                               kYellow);
        else if (i == kSpaceKeyIndex)
            mKeys[i] = makeKey(keyId, &kSpaceKey, &kSpaceKeyPressed, kKeyStyle, kYellow);
        else
            mKeys[i] = makeKey(keyId, &kKeyboardKey, &kKeyboardKeyPressed, kKeyStyle, kYellow);
    }
    for (int32_t i = 0; i < kKeyboardHexKeys; ++i) {
        mHexKeys[i] = makeKey(uint16_t(kFirstHexKeyId + i), &kKeyboardKey, &kKeyboardKeyPressed,
                              kKeyStyle, kWhite);
        const char16_t label[2] = {kHexDigits[i], 0};
        mHexKeys[i]->DataSet(label);
    }
    mEnter->DataSet(u"\u00AB");
    mTitle->SetColor(kBlack);
    mTitle->SetTextColors(kYellow, kYellow);
    layout();
    // Nothing has been added as a child up to here. This call labels and adds the letter keys and
    // leaves the hexadecimal ones detached.
    SetPage(kPageLetters);
}

KeyboardCtrl::~KeyboardCtrl() {
    // The keys of the other pages are not children while hidden.
    for (DualTextButton* k : mKeys) {
        // A key that has a parent is left to that parent's child handling; deleting it here as
        // well would free it twice.
        if (k->Parent() == nullptr)
            delete k;
    }
    for (DualTextButton* k : mHexKeys) {
        if (k->Parent() == nullptr)
            delete k;
    }
    for (PegThing* t : {static_cast<PegThing*>(mEnter), static_cast<PegThing*>(mHexBackspace),
                        static_cast<PegThing*>(mTitle)}) {
        if (t->Parent() == nullptr)
            delete t;
    }
}

void KeyboardCtrl::Resize(const PegRect& rect) {
    SetRect(rect);
    layout();
}

// Gives every key its rectangle, hidden ones included, so SetPage can swap pages without a new
// layout. Both key sets share the column grid but have their own rows.
void KeyboardCtrl::layout() {
    const int32_t height = mReal.Height();
    const int32_t vgap = gapOf(height - kRows * kKeyHeight, kRows + 1);
    // A width of 320 leaves 80 pixels for 11 gaps, so g is 7 and the places lie 31 apart: place 0
    // starts at 7 and place 9 at 286.
    const int32_t g = gapOf(mReal.Width() - kRowKeys * kKeyWidth, kRowKeys + 1);
    // The keyboard spans the screen: places count from its left edge.
    const auto placeLeft = [g](int32_t place) { return g + (g + kKeyWidth) * place; };
    const auto rowTop = [&](int32_t row) { return mReal.top + vgap + row * (kKeyHeight + vgap); };
    for (int32_t i = 0; i < kKeyboardKeys; ++i) {
        // Rows hold keys 0 to 9, 10 to 19 and 20 to 28. Key 25, for example, lies in row 2 at
        // place 5.
        const int32_t row = i < kFirstMiddleKey ? 0 : i < kFirstBottomKey ? 1 : 2;
        const int32_t place = i - (row == 0 ? 0 : row == 1 ? kFirstMiddleKey : kFirstBottomKey);
        // Top row keys are two pixels wider on the same grid, so the gaps between them are two
        // pixels narrower.
        mKeys[i]->Resize(
            keyRect(placeLeft(place), rowTop(row), row == 0 ? kTopRowKeyWidth : kKeyWidth));
    }
    // The bottom row has only nine character keys, at places 0 to 8, which leaves its last place
    // to Enter.
    mEnter->Resize(keyRect(placeLeft(kEnterPlace), rowTop(2), kKeyWidth));

    const int32_t titleTop = mReal.top + vgap;
    const int32_t titleBottom = titleTop + TextHeight(kTitleFont) - 1;
    mTitle->Resize(PegRect(mReal.left, titleTop, mReal.right, titleBottom));
    // The first row starts a third of the way from the title to the lower edge: with titleBottom
    // 30 and a lower edge of 120 it starts at 60.
    const int32_t firstHexTop = titleBottom + (mReal.bottom - titleBottom) / 3;
    const int32_t secondHexTop = firstHexTop + kKeyHeight + vgap;
    for (int32_t i = 0; i < kKeyboardHexKeys; ++i) {
        const bool first = i < kRowKeys;
        // Digits 0 to 9 fill the first row. A to F follow from place 2 in the second, so key 10
        // gets place 2, key 15 gets place 7, and the backspace fits right after them at place 8.
        mHexKeys[i]->Resize(keyRect(placeLeft(first ? i : i - kRowKeys + kHexSecondRowPlace),
                                    first ? firstHexTop : secondHexTop, kKeyWidth));
    }
    mHexBackspace->Resize(keyRect(placeLeft(kHexBackspacePlace), secondHexTop, kKeyWidth));
}

// Answers 0 for an index outside the table and on the hexadecimal page; onClicked takes 0 as a key
// that types nothing.
char16_t KeyboardCtrl::KeyCharacter(int32_t i) const {
    if (i < 0 || i >= kKeyboardKeys)
        return 0;
    switch (mPage) {
    case kPageLetters:
        return mCapitals ? kCapitals[i] : kSmall[i];
    case kPageDigitsOnly:
    case kPageDigitsAndSigns:
        return kDigitsAndSigns[i];
    case kPageSymbols:
        return kSymbols[i];
    default:
        return 0;
    }
}

void KeyboardCtrl::relabel() {
    for (int32_t i = 0; i < kKeyboardKeys; ++i) {
        const char16_t c = KeyCharacter(i);
        // A label that begins with 0 is an empty text. The backspace key gets one too, through the
        // zero in its table.
        const char16_t label[2] = {i == kSpaceKeyIndex ? char16_t(0) : c, 0};
        mKeys[i]->DataSet(label);
    }
}

void KeyboardCtrl::showCharacterKeys(bool show) {
    for (DualTextButton* k : mKeys)
        SetChildVisible(this, k, show);
    SetChildVisible(this, mEnter, show && mShowEnter);
    // The loop above has already added the space key along with the rest, so this has to come
    // after it to take the key off again when it is switched off.
    SetChildVisible(this, mKeys[kSpaceKeyIndex], show && mShowSpace);
}

void KeyboardCtrl::showHexKeys(bool show) {
    for (DualTextButton* k : mHexKeys)
        SetChildVisible(this, k, show);
    SetChildVisible(this, mTitle, show);
    SetChildVisible(this, mHexBackspace, show);
}

// A page outside the known range is ignored and the current one stays. The same page may be set
// again, which applies the Enter and space flags afresh.
void KeyboardCtrl::SetPage(int32_t page) {
    if (page < kPageLetters || page > kPageHex)
        return;
    // Must be set before relabel(), since KeyCharacter picks its table by mPage.
    mPage = page;
    if (page == kPageHex) {
        showCharacterKeys(false);
        showHexKeys(true);
    } else {
        showHexKeys(false);
        relabel();
        showCharacterKeys(true);
        // Starts from the full page and then takes off Enter and keys 10 to 28 except backspace,
        // whatever the two flags say.
        if (page == kPageDigitsOnly) {
            SetChildVisible(this, mEnter, false);
            for (int32_t i = kFirstMiddleKey; i < kKeyboardKeys; ++i)
                SetChildVisible(this, mKeys[i], i == kBackspaceKeyIndex);
        }
    }
    Redraw();
}

void KeyboardCtrl::ToggleCase() {
    if (mPage != kPageLetters)
        return;
    // The case is kept when the page changes, so the letters come back as they were left.
    mCapitals = !mCapitals;
    relabel();
    Redraw();
}

void KeyboardCtrl::ShowExtraKey(bool on) {
    mShowEnter = on;
    // Going through SetPage keeps the page's own rules in force: on the digits-only page Enter
    // stays hidden even when it is switched on.
    SetPage(mPage);
}

void KeyboardCtrl::ShowSpaceKey(bool on) {
    mShowSpace = on;
    SetPage(mPage);
}

void KeyboardCtrl::SetPromptText(const char16_t* text) {
    mTitle->DataSet(text);
    mTitle->Redraw();
}

int KeyboardCtrl::Message(const PegMessage& m) {
    // Clicks end here, even those with an id that onClicked does not know; other signals go on to
    // the base class.
    if (IsControlSignal(m) && SignalCode(m.type) == kSignalClicked) {
        onClicked(SignalId(m.type));
        return 0;
    }
    return PegThing::Message(m);
}

void KeyboardCtrl::onClicked(uint16_t id) {
    // The ids run from 2101 to 2129, so id 2106 is index 5, which types "y" among the small
    // letters.
    if (id >= kFirstKeyId && id < kFirstKeyId + kKeyboardKeys) {
        const int32_t i = id - kFirstKeyId;
        if (i == kBackspaceKeyIndex) {
            SendSignal(kSignalKeyBackspace, 0);
            return;
        }
        const char16_t c = KeyCharacter(i);
        // The tables hold ASCII only, so the mask cuts nothing off.
        if (c != 0)
            SendSignal(kSignalKeyTyped, uint16_t(c & 0xFF));
    } else if (id == kEnterKeyId) {
        // 13 is the carriage return.
        SendSignal(kSignalKeyTyped, 13);
    } else if (id >= kFirstHexKeyId && id < kFirstHexKeyId + kKeyboardHexKeys) {
        // Id 2211 is index 10 and types "A".
        if (mPage == kPageHex)
            SendSignal(kSignalKeyTyped, kHexDigits[id - kFirstHexKeyId]);
    } else if (id == kHexBackspaceId) {
        SendSignal(kSignalKeyBackspace, 0);
    }
}

void KeyboardCtrl::Draw() {
    DrawOnBackground(this);
}
