/*
 * Collects up to four typed digits in a small buffer and shows a masked line for them. A clicked
 * key reaches Message as a signal whose id is the key's number; the digit goes into the buffer,
 * then showEntry rebuilds the line and redrawAll paints it. Buffer and length change together, so
 * the entry stays zero-terminated at its length. Being shown, the Clear key and a touch on the
 * entry line all empty the pad, so a holder must call GetEntry before it shows the pad again.
 */
#include "shell/widgets/PwdEntryKeyPad.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kKeySize = 50;
constexpr int32_t kEntryHeight = 25;
constexpr int32_t kClearWidth = 95;
constexpr int32_t kEntryTextLimit = 1000;
constexpr uint16_t kZeroKeyId = 10;
const PegFont* const kDigitFont = &kLatinFont17;

PegRect square(int32_t left, int32_t top) {
    return PegRect(left, top, left + kKeySize - 1, top + kKeySize - 1);
}

} // namespace

PwdEntryKeyPad::PwdEntryKeyPad(const PegRect& rect)
    : PegThing(rect),
      mEntryLine(new PegTextBox(PegRect(), kPadEntryLineId, kFrameNone | kJustifyLeft, nullptr,
                                kEntryTextLimit, &kLatinFont17)),
      mClear(MakeKeyButton(kPadClearId, &kClearKey, &kClearKeyPressed, kStyleEnabled, u"Clear",
                           &kLatinFont15, kBlack)) {
    SetColor(kWhite);
    for (int32_t k = 1; k <= 10; ++k) {
        // Keys carry ids 1 to 10 in order, and id 10 is the zero key, as 10 % 10 gives the label
        // 0; Message turns an id into a digit by the same rule.
        const char16_t label[2] = {char16_t(u'0' + k % 10), 0};
        mDigits[k - 1] = MakeKeyButton(uint16_t(k), &kDigitKey, &kDigitKeyPressed, kStyleEnabled,
                                       label, kDigitFont, kBlack);
        Add(mDigits[k - 1]);
    }
    mEntryLine->SetColor(kYellow);
    mEntryLine->SetTextColors(kBlack, kBlack);
    Add(mEntryLine);
    Add(mClear);
    Resize();
    showEntry();
}

PwdEntryKeyPad::~PwdEntryKeyPad() {
    std::memset(mEntry, 0, sizeof mEntry);
}

DualTextButton* PwdEntryKeyPad::DigitKey(int32_t digit) const {
    return digit >= 0 && digit <= 9 ? mDigits[digit == 0 ? 9 : digit - 1] : nullptr;
}

void PwdEntryKeyPad::Resize(const PegRect& rect) {
    PegThing::Resize(rect);
    Resize();
}

void PwdEntryKeyPad::Resize() {
    const int32_t L = mReal.left, T = mReal.top, R = mReal.right, B = mReal.bottom;
    const int32_t u = mReal.Width() / 21;
    const int32_t g = u - 4;
    // A quarter of the height left after 150 pixels, less one. With B - T = 349 it is 200 / 4 - 1
    // = 49, so the upper row starts at T + 140 and the lower one at T + 247.
    const int32_t e = (B - T - 150 + 1) / 4 - 1;
    for (int32_t k = 1; k <= 5; ++k)
        mDigits[k - 1]->Resize(square(L + 50 * (k - 1) + k * g, T + 50 + 2 * e - 8));
    const int32_t lowerTop = T + 50 + 3 * e + 50;
    for (int32_t k = 6; k <= 9; ++k)
        mDigits[k - 1]->Resize(square(L + (k - 5) * g + 50 * (k - 6), lowerTop));
    mDigits[kZeroKeyId - 1]->Resize(square(L + 5 * g + 200, lowerTop));
    const int32_t entryTop = T + (B - 6 * u - T - 24) / 4;
    mEntryLine->Resize(PegRect(L + u, entryTop, R - 8 * u, entryTop + kEntryHeight - 1));
    mClear->Resize(PegRect(R - 7 * u, entryTop, R - 7 * u + kClearWidth - 1,
                           entryTop + kEntryHeight - 1));
}

void PwdEntryKeyPad::showEntry() {
    std::u16string line;
    // Two units go in per place, so the line keeps its length of eight whatever has been typed.
    for (int32_t i = 0; i < kPasscodeLength; ++i)
        line += i < mLength ? u"* " : u" _";
    mEntryLine->DataSet(line.c_str());
}

void PwdEntryKeyPad::redrawAll() {
    // Before the pad has a parent there is nothing to paint, so Clear may be called on a pad not
    // yet placed.
    if (Parent() == nullptr)
        return;
    Invalidate();
    if (Presentation() != nullptr)
        Presentation()->Invalidate();
    Parent()->Invalidate();
    Parent()->Redraw();
    RedrawMainFrame();
    Redraw();
}

void PwdEntryKeyPad::Clear() {
    std::memset(mEntry, 0, sizeof mEntry);
    mLength = 0;
    showEntry();
    redrawAll();
}

void PwdEntryKeyPad::GetEntry(char* destination, int32_t size) const {
    if (destination == nullptr || size <= 0)
        return;
    // One byte is kept for the terminator: an entry 1234 read with size 3 gives 12, and size 1
    // gives an empty text.
    const int32_t n = std::min(mLength, size - 1);
    std::memcpy(destination, mEntry, size_t(n));
    destination[n] = 0;
}

int PwdEntryKeyPad::Message(const PegMessage& m) {
    if (m.type == kMsgShow) {
        Clear();
        return PegThing::Message(m);
    }
    // The entry line is a label: a touch on it reaches the pad.
    if (m.type == kMsgLeftUp && mEntryLine->Rect().Contains(m.payload.point)) {
        Clear();
        return 0;
    }
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return PegThing::Message(m);
    const uint16_t id = SignalId(m.type);
    if (id >= 1 && id <= kZeroKeyId) {
        // A fifth digit is ignored; this check also keeps the terminator written below inside the
        // five-byte buffer.
        if (mLength < kPasscodeLength) {
            mEntry[mLength++] = char('0' + id % 10);
            mEntry[mLength] = 0;
        }
        showEntry();
        redrawAll();
    } else if (id == kPadClearId || id == kPadEntryLineId) {
        Clear();
    }
    return 0;
}

void PwdEntryKeyPad::Draw() {
    DrawOnBackground(this);
}
