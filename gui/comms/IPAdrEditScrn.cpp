/*
 * Edits one IPv4 address as four digit fields, writing through the address pointer into a value
 * that the opener owns. Open remembers the starting value, loads the fields and selects the first
 * one. Selecting a field or typing runs ValidateAddress, which writes the fields back before it
 * checks them, so the opener's value can be invalid for a while. StoreAndClose checks once more,
 * restores the starting value if the check fails, and tells the settings screen to refresh. The
 * caller must set address and labelSid before Open, as the label also decides which checks apply.
 */
#include "gui/comms/IPAdrEditScrn.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"

namespace {

constexpr uint16_t kEthernetIoSid = 649;
constexpr uint16_t kOctetTooBigSid = 1125;
constexpr uint16_t kFirstOctetTooBigSid = 1120;
// The loopback text shares the first-octet message.
constexpr uint16_t kLoopbackSid = 1122;
constexpr int32_t kOctetWidth = 35;
constexpr int32_t kOctetPitch = 40;
constexpr int32_t kHighestOctet = 255;
constexpr int32_t kHighestFirstOctet = 223;
constexpr uint32_t kLoopbackLow = 0x7F000000u;  // 127.0.0.0
constexpr uint32_t kLoopbackHigh = 0x7F0000FFu; // 127.0.0.255

int32_t fieldValue(const PegEditBoxEx* field) {
    return WStrToInt(field->DataGet());
}

void setTextColour(PegEditBoxEx* field, COLORVAL colour) {
    field->SetTextColors(colour, colour);
    field->Redraw();
}

} // namespace

// Field ids run on from kFirstOctetId in address order, 7 to 10; onEntrySignal relies on this to
// turn an id back into an index.
IPAdrEditScrn::IPAdrEditScrn()
    : DigitEditorScrn(kAddressKeyboardId, kAddressLeftId, kAddressRightId) {
    for (int32_t i = 0; i < kOctetFields; ++i) {
        mOctets[i] =
            new PegEditBoxEx(PegRect(), uint16_t(kFirstOctetId + i), kFrameThin | kJustifyLeft,
                             nullptr, kOctetTextLength, kFilterDigits);
        mOctets[i]->SetColor(kLightGrey);
        mOctets[i]->SetTextColors(kBlack, kBlack);
        // The 35-pixel field holds three digits of the 15-pixel font, not
        // of the 17-pixel one.
        mOctets[i]->SetFont(&kLatinFont15);
        Add(mOctets[i]);
    }
    layout();
}

IPAdrEditScrn::~IPAdrEditScrn() = default;

void IPAdrEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

// Fields start 40 pixels apart and are 35 wide, which leaves 5 between them. Their left edges lie
// at -30, 10, 50 and 90 from the middle of the screen.
void IPAdrEditScrn::layout() {
    placeParts();
    const PegRect row = EditorRowRect(30);
    const int32_t first = LogicalScreenWidth() / 2 - 30;
    for (int32_t i = 0; i < kOctetFields; ++i) {
        const int32_t left = first + i * kOctetPitch;
        mOctets[i]->Resize(PegRect(left, row.top, left + kOctetWidth - 1, row.bottom));
    }
}

void IPAdrEditScrn::Open() {
    SetTitleSid(kEthernetIoSid);
    // Taken before anything writes through address, since StoreAndClose falls back on it.
    mOpenedValue = address != nullptr ? *address : 0;
    for (PegEditBoxEx* field : mOctets)
        field->SetTextColors(kBlack, kBlack);
    // Must come before SelectOctet, which validates and so writes the fields into the address:
    // with the fields not yet loaded, their old text would overwrite the value to be edited.
    LoadAddress();
    SelectOctet(mOctets[0]);
}

// Takes the octets from the top byte down with shifts of 24, 16, 8 and 0: 0xC0A80001 fills the
// fields with 192, 168, 0 and 1. A null address shows zeros.
void IPAdrEditScrn::LoadAddress() {
    RefreshTitle();
    showLabel();
    const uint32_t value = address != nullptr ? *address : 0;
    for (int32_t i = 0; i < kOctetFields; ++i)
        mOctets[i]->DataSet(IntToText(int32_t((value >> (24 - 8 * i)) & 0xFFu)).c_str());
}

// Packs the fields in the reverse of LoadAddress. The spill goes towards the first octet: 300 in
// the second field is 0x12C, so its low byte 0x2C lands in the second octet and the extra 1 is
// ORed into the first.
void IPAdrEditScrn::ReadAddress() {
    if (address == nullptr)
        return;
    // ORed, so a field above 255 spills into the next octet; validation
    // refuses that.
    uint32_t value = 0;
    for (int32_t i = 0; i < kOctetFields; ++i)
        value |= uint32_t(fieldValue(mOctets[i])) << (24 - 8 * i);
    *address = value;
}

// Leaves mValid false on every early return and sets it once all checks have passed. A subnet mask
// gets just the 255 check; an IP address or gateway must also have a first octet of at most 223
// and lie outside the loopback range.
void IPAdrEditScrn::ValidateAddress() {
    ReadAddress();
    mValid = false;
    for (PegEditBoxEx* field : mOctets)
        setTextColour(field, kBlack);
    bool tooBig = false;
    // Looks at the fields and not at the packed value, where an overflow can no longer be told
    // from a real octet. The loop does not stop at the first hit, so all oversized fields turn red
    // together.
    for (PegEditBoxEx* field : mOctets) {
        if (fieldValue(field) > kHighestOctet) {
            setTextColour(field, kRed);
            tooBig = true;
        }
    }
    if (tooBig) {
        showError(kOctetTooBigSid);
        return;
    }
    if (labelSid == kIpAddressSid || labelSid == kGatewaySid) {
        if (fieldValue(mOctets[0]) > kHighestFirstOctet) {
            setTextColour(mOctets[0], kRed);
            showError(kFirstOctetTooBigSid);
            return;
        }
        const uint32_t value = address != nullptr ? *address : 0;
        if (value >= kLoopbackLow && value <= kLoopbackHigh) {
            for (PegEditBoxEx* field : mOctets)
                setTextColour(field, kRed);
            showError(kLoopbackSid);
            return;
        }
    }
    showError(0);
    mValid = true;
}

// Finishes the field being left before moving on: an empty one becomes 0, so that it shows a
// number when the address is validated. The cursor goes to the end of the new field's text.
void IPAdrEditScrn::SelectOctet(PegEditBoxEx* field) {
    if (mFocused != nullptr) {
        if (mFocused->Text().empty())
            mFocused->DataSet(u"0");
        mFocused->SetColor(kLightGrey);
        mFocused->Redraw();
    }
    mFocused = field;
    field->SetColor(kWhite);
    if (Presentation() != nullptr)
        Presentation()->SetInputFocus(field);
    field->SetCursor(int32_t(field->Text().size()));
    ValidateAddress();
    Redraw();
}

// With no field focused the answer is 0, so Next then goes to the second field and Previous to the
// last.
int32_t IPAdrEditScrn::focusedIndex() const {
    for (int32_t i = 0; i < kOctetFields; ++i)
        if (mOctets[i] == mFocused)
            return i;
    return 0;
}

void IPAdrEditScrn::SelectNextOctet() {
    SelectOctet(mOctets[(focusedIndex() + 1) % kOctetFields]);
}

void IPAdrEditScrn::SelectPreviousOctet() {
    // Adding kOctetFields - 1 steps back without a negative remainder: from field 0, (0 + 3) % 4
    // gives 3.
    SelectOctet(mOctets[(focusedIndex() + kOctetFields - 1) % kOctetFields]);
}

void IPAdrEditScrn::StoreAndClose() {
    // Checked again: the last key may not have been validated yet.
    ValidateAddress();
    // ValidateAddress has already written the rejected value through the pointer, so it has to be
    // undone before the settings screen refreshes from it.
    if (!mValid && address != nullptr)
        *address = mOpenedValue;
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (settingsScreen != nullptr)
        settingsScreen->Refresh();
    RedrawMainFrame();
}

void IPAdrEditScrn::putKey(uint16_t key) {
    if (mFocused != nullptr)
        mFocused->Message(PegMessage(kMsgKey, key, mFocused));
}

// The key goes first and the cursor is looked at afterwards, so arriving at position 0 already
// moves on to the previous field.
void IPAdrEditScrn::onCursorLeft() {
    putKey(kKeyLeft);
    if (mFocused != nullptr && mFocused->Cursor() == 0)
        SelectPreviousOctet();
    RedrawMainFrame();
}

// Tests the cursor before sending the key, unlike the left arrow. A newly selected field has its
// cursor at the end, so pressing right again goes straight to the next field; an empty field holds
// the focus.
void IPAdrEditScrn::onCursorRight() {
    if (mFocused == nullptr || mFocused->Text().empty())
        return;
    if (mFocused->Cursor() == int32_t(mFocused->Text().size())) {
        SelectNextOctet();
        return;
    }
    putKey(kKeyRight);
    RedrawMainFrame();
}

// Claims the ids 7 to 10 whatever the code, and returns false for the rest.
bool IPAdrEditScrn::onEntrySignal(uint16_t id, uint16_t code) {
    if (id < kFirstOctetId || id >= kFirstOctetId + kOctetFields)
        return false;
    if (code == kSignalCursorMoved) // touched
        SelectOctet(mOctets[id - kFirstOctetId]);
    else if (code == kSignalTextChanged) // typed on the computer's keyboard
        ValidateAddress();
    return true;
}
