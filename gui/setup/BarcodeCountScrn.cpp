/*
 * Builds the pane from prompts and two arrow buttons and runs the spinner. A click on an arrow
 * reaches Message, which hands -1 or 1 to step; step writes the new count into its prompt,
 * redraws, and then reports through the callback. The count is kept only as the text of that
 * prompt, so reading it means parsing the text back into a number.
 */
#include "gui/setup/BarcodeCountScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"

#include <algorithm>

namespace {

constexpr uint16_t kCountSid = 497;
constexpr uint16_t kPassCountSid = 1282;
constexpr uint16_t kCentredPrompt = uint16_t(kFrameNone | kJustifyCenter | kStyleTransparent);
constexpr int32_t kButtonTop = 115;
constexpr int32_t kButtonInset = 30;
constexpr int32_t kSpinnerGap = 10;

PegPrompt* makePrompt(const PegRect& rect, const char16_t* text, COLORVAL colour, uint16_t id = 0) {
    auto* p = new PegPrompt(rect, text, id, kCentredPrompt, &kLatinFont17);
    p->SetTextColors(colour, colour);
    return p;
}

// Rectangle edges are inclusive, hence the -1: a bitmap 40 wide placed at left 30 covers columns
// 30 to 69.
PegRect bitmapRect(int32_t left, int32_t top, const PegBitmap& b) {
    return PegRect(left, top, left + int32_t(b.width) - 1, top + int32_t(b.height) - 1);
}

} // namespace

BarcodeCountScrn::BarcodeCountScrn() {
    const PegRect c = GetClientRect();
    Add(makePrompt(PegRect(c.left + 50, c.top + 60, c.left + 120, c.top + 80),
                   LookupSidText(kCountSid), kWhite));
    mReadCount = makePrompt(PegRect(c.left + 125, c.top + 60, c.left + 195, c.top + 80), u"10",
                            kYellow, kBarcodeReadCountId);
    Add(mReadCount);
    Add(makePrompt(PegRect(c.left + 30, c.top + 90, c.right - 30, c.top + 110),
                   LookupSidText(kPassCountSid), kWhite));
    const PegRect down = bitmapRect(c.left + kButtonInset, c.top + kButtonTop, kStepDownButton);
    // Chosen so that the inclusive right edge, upLeft + width - 1, falls exactly on c.right -
    // kButtonInset, mirroring the down button.
    const int32_t upLeft = c.right - kButtonInset - int32_t(kStepUpButton.width) + 1;
    const PegRect up = bitmapRect(upLeft, c.top + kButtonTop, kStepUpButton);
    Add(new DualTextButton(down, kBarcodeCountDownId, &kStepDownButton, &kStepDownButtonPressed,
                           uint16_t(0), uint16_t(0), kStyleEnabled));
    Add(new DualTextButton(up, kBarcodeCountUpId, &kStepUpButton, &kStepUpButtonPressed,
                           uint16_t(0), uint16_t(0), kStyleEnabled));
    const int32_t left = down.right + 1 + kSpinnerGap;
    // The 80 is two insets of 30 and two gaps of 10, so it must change along with kButtonInset or
    // kSpinnerGap. The sum also counts the down button's width twice, which relies on both arrows
    // being equally wide.
    const int32_t width = c.Width() - 2 * int32_t(kStepDownButton.width) - 80;
    mCount = makePrompt(PegRect(left, down.top, left + width - 1, down.bottom), u"1", kWhite);
    Add(mCount);
}

BarcodeCountScrn::~BarcodeCountScrn() = default;

void BarcodeCountScrn::SetCountValue(int32_t count) {
    mCount->DataSet(IntToText(count).c_str());
    mCount->Redraw();
}

int32_t BarcodeCountScrn::GetCountValue() const {
    return WStrToInt(mCount->DataGet());
}

void BarcodeCountScrn::SetReadCountValue(int32_t count) {
    if (count > kMostBarcodes)
        return;
    mReadCount->DataSet(IntToText(std::max(count, 0)).c_str());
    mReadCount->Redraw();
}

void BarcodeCountScrn::step(int32_t by) {
    // The clamp stops the spinner at its ends: at 10 an up click gives 11, which becomes 10 again,
    // and the callback still runs. It also pulls in a value that SetCountValue showed out of
    // range, so a down click on 15 gives 10.
    SetCountValue(std::clamp(GetCountValue() + by, kFewestBarcodes, kMostBarcodes));
    Redraw();
    // Called after the prompt holds the new text, so the callback can read the new value with
    // GetCountValue.
    if (changeCallback != nullptr)
        changeCallback();
}

int BarcodeCountScrn::Message(const PegMessage& m) {
    if (IsControlSignal(m) && SignalCode(m.type) == kSignalClicked) {
        switch (SignalId(m.type)) {
        case kBarcodeCountDownId:
            step(-1);
            return 0;
        case kBarcodeCountUpId:
            step(1);
            return 0;
        default:
            break;
        }
    }
    return MenuPane::Message(m);
}
