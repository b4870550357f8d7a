/*
 * Runs a dialog whose pages are made from one fixed set of child controls: each page takes all of
 * them off the window, then adds back the ones it needs with new texts and ids. Open() picks the
 * first page from the sensor and passcode state. From there Message() maps a click to the next
 * page, and apply() reads the keypad and lets the state field decide what the entry means. Lock
 * changes go through setLocked(), which also decides where close() leads. A page method must
 * therefore set the state that matches the entry it asks for.
 */
#include "gui/system/DeviceLockWnd.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/PwdEntryKeyPad.h"

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kTextId = 1;
constexpr uint16_t kTitleId = 2;
constexpr uint16_t kHelpId = 3;
constexpr uint16_t kFirstChoiceId = 5;
constexpr uint16_t kSecondChoiceId = 6;
constexpr uint16_t kCancelId = 7; // also OK
constexpr uint16_t kApplyId = 8;
constexpr uint16_t kForgotId = 9;
constexpr uint16_t kRemoveId = 10;
constexpr uint16_t kContinueId = 11;
constexpr uint16_t kBackId = 12;
// showEntryPage() looks only for the Forgot and Remove ids, so this value leaves the centre place
// empty.
constexpr uint16_t kNoCentre = 0;

constexpr uint16_t kAddPasscodeSid = 19;
constexpr uint16_t kApplySid = 38;
constexpr uint16_t kCancelSid = 107;
constexpr uint16_t kChangePasscodeSid = 108;
constexpr uint16_t kConfirmSid = 157;
constexpr uint16_t kContinueSid = 483;
constexpr uint16_t kLockedSid = 583;   // "Device is now locked"
constexpr uint16_t kUnlockedSid = 584; // "Device is now unlocked"
constexpr uint16_t kCurrentPasscodeSid = 637;
constexpr uint16_t kNewPasscodeSid = 639;
constexpr uint16_t kResetKeySid = 640;
constexpr uint16_t kErrorSid = 642;
constexpr uint16_t kForgotSid = 720;
constexpr uint16_t kLockDeviceSid = 1164;
constexpr uint16_t kLockWithoutPasscodeSid = 1165;
constexpr uint16_t kLockWithPasscodeSid = 1166;
constexpr uint16_t kNextSid = 1226;
constexpr uint16_t kOkSid = 1250;
constexpr uint16_t kLengthErrorSid = 1277; // "... must be 4 digits long."
constexpr uint16_t kIncorrectSid = 1280;   // "Password is incorrect."
constexpr uint16_t kRemoveSid = 1367;
constexpr uint16_t kRemovePageSid = 1368;
constexpr uint16_t kRemoveNoticeSid = 1370;
constexpr uint16_t kClearedSid = 1375;
constexpr uint16_t kBadResetKeySid = 1376;
constexpr uint16_t kUnlockSensorSid = 1668;

constexpr uint16_t kTextStyle = 0x2481;
constexpr char16_t kBlankLine[] = u"\r\n\r\n";

// Right and bottom edges are inclusive. A width of 200 in an area 320 wide that starts at 0 gives
// left 60 and right 259. A box larger than the area sticks out evenly on both sides.
PegRect centredIn(const PegRect& area, int32_t width, int32_t height) {
    const int32_t left = area.left + (area.Width() - width) / 2;
    const int32_t top = area.top + (area.Height() - height) / 2;
    return PegRect(left, top, left + width - 1, top + height - 1);
}

DualTextButton* bottomButton(uint16_t id, uint16_t sid) {
    return new DualTextButtonExt(PegRect(), id, &kStandardButton, &kStandardButtonPressed, sid,
                                 uint16_t(0), kStyleEnabled);
}

DualTextButton* choiceButton(uint16_t id) {
    return new DualTextButtonExt(PegRect(), id, &kWideButton, &kWideButtonPressed, uint16_t(0),
                                 uint16_t(0), kStyleEnabled);
}

PegTextBox* yellowText(uint16_t id, uint16_t style, const PegFont* font) {
    auto* box = new PegTextBox(PegRect(), id, style, nullptr, 0, font);
    box->SetColor(kBlack);
    box->SetTextColors(kYellow, kYellow);
    return box;
}

} // namespace

// Nothing is added to the window here. It stays empty until Open() chooses a page, and the ids and
// texts given to the three bottom buttons are replaced by setButton() before they show.
DeviceLockWnd::DeviceLockWnd(const PegRect& rect)
    : PegWindow(rect, 0, kFrameNone), text(yellowText(kTextId, kTextStyle, &kLatinFont15)),
      title(yellowText(kTitleId, kTextStyle, &kLatinFont17)),
      helpButton(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      firstChoice(choiceButton(kFirstChoiceId)), secondChoice(choiceButton(kSecondChoiceId)),
      keyPad(new PwdEntryKeyPad(GetContentRect())), leftButton(bottomButton(kCancelId, kCancelSid)),
      centreButton(bottomButton(kForgotId, kContinueSid)),
      rightButton(bottomButton(kApplyId, kNextSid)),
      backButton(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)) {
    SetColor(kBlack);
    place();
}

// What a page keeps hidden is still this window's; a shown child unlinks
// itself.
DeviceLockWnd::~DeviceLockWnd() {
    // children() returns the pointers by value, so the loop does not depend on members or child
    // links that change while it deletes.
    for (PegThing* child : children())
        delete child;
    forgetNewPasscode();
}

void DeviceLockWnd::place() {
    const PegRect upper = GetContentUpperRect();
    const PegRect lower = GetContentLowerRect();
    text->Resize(upper);
    title->Resize(GetTitleRect());
    helpButton->Resize(GetTopRightCornerRect());
    firstChoice->Resize(centredIn(upper, kWideButtonWidth, kButtonHeight));
    secondChoice->Resize(centredIn(lower, kWideButtonWidth, kButtonHeight));
    keyPad->Resize(GetContentRect());
    keyPad->Resize();
    leftButton->Resize(GetBottomBarLeftButtonRect());
    centreButton->Resize(GetBottomBarCenterButtonRect());
    rightButton->Resize(GetBottomBarRightButtonRect());
    backButton->Resize(GetBottomLeftCornerRect());
}

void DeviceLockWnd::Relayout(const PegRect& rect) {
    Resize(rect);
    place();
}

// This list drives both hideAll() and the destructor. A control left out of it would stay visible
// on the next page and would not be deleted here, so a new control needs a place here and a larger
// array size.
std::array<PegThing*, 10> DeviceLockWnd::children() const {
    return {text,   title,      helpButton,   firstChoice, secondChoice,
            keyPad, leftButton, centreButton, rightButton, backButton};
}

// Removing only unlinks a control; it stays allocated and keeps its text and id for a later page.
void DeviceLockWnd::hideAll() {
    for (PegThing* child : children())
        if (child->Parent() == this)
            Remove(child);
}

// The parent test keeps a control from being added twice when a page asks for one that is already
// up.
void DeviceLockWnd::show(PegThing* child) {
    if (child->Parent() != this)
        Add(child);
}

// The id decides what a click does, so one button object serves several actions. The right button
// is Apply on an entry page but Cancel on the remove page.
void DeviceLockWnd::setButton(DualTextButton* button, uint16_t id, uint16_t sid) {
    button->SetId(id);
    button->SetTexts(sid, 0);
    show(button);
}

void DeviceLockWnd::redraw() {
    Invalidate();
    RedrawMainFrame();
}

// Every page starts from the title and the help button alone.
void DeviceLockWnd::showChoices(bool passcodeSet) {
    // The caller has to redraw after this method; the other page builders do it themselves.
    hideAll();
    title->DataSet(LookupSidText(kLockDeviceSid));
    show(title);
    show(helpButton);
    show(backButton);
    firstChoice->SetTexts(passcodeSet ? kLockWithPasscodeSid : kLockWithoutPasscodeSid, 0);
    secondChoice->SetTexts(passcodeSet ? kChangePasscodeSid : kAddPasscodeSid, 0);
    show(firstChoice);
    show(secondChoice);
    state = passcodeSet ? kLockHasPasscode : kLockNoPasscode;
}

// Shared by each page that takes keypad input. newState tells apply() how to read the entry, so
// the title and the state must be chosen as a pair.
void DeviceLockWnd::showEntryPage(uint16_t titleSid, uint16_t centreId, int32_t newState) {
    hideAll();
    title->DataSet(LookupSidText(titleSid));
    show(title);
    show(helpButton);
    // Digits typed on the page before must not carry over, above all between the new passcode and
    // its confirmation.
    keyPad->Clear();
    show(keyPad);
    setButton(leftButton, kCancelId, kCancelSid);
    if (centreId == kForgotId)
        setButton(centreButton, kForgotId, kForgotSid);
    else if (centreId == kRemoveId)
        setButton(centreButton, kRemoveId, kRemoveSid);
    setButton(rightButton, kApplyId, kApplySid);
    state = newState;
    redraw();
}

// The title, the text and OK, which closes the window.
void DeviceLockWnd::showMessage(uint16_t titleSid, const char16_t* message) {
    hideAll();
    title->DataSet(LookupSidText(titleSid));
    text->DataSet(message);
    show(title);
    show(helpButton);
    show(text);
    // OK carries the Cancel id and there is no Apply button, so a message page ends the dialog.
    // After an error the user has to open the window again to retry.
    setButton(centreButton, kCancelId, kOkSid);
    redraw();
}

void DeviceLockWnd::showResult(uint16_t titleSid, const char16_t* message) {
    state = kLockResultPage;
    showMessage(titleSid, message);
}

// The state stays: nothing was taken.
void DeviceLockWnd::showError(uint16_t sid) {
    forgetNewPasscode();
    showMessage(kErrorSid, LookupSidText(sid));
}

void DeviceLockWnd::showRemovePage() {
    hideAll();
    title->DataSet(LookupSidText(kRemovePageSid));
    text->DataSet(LookupSidText(kRemoveNoticeSid));
    show(title);
    show(helpButton);
    show(text);
    // Continue and Cancel take over the places of Cancel and Apply, so both need their ids set
    // anew here.
    setButton(leftButton, kContinueId, kContinueSid);
    setButton(rightButton, kCancelId, kCancelSid);
    state = kLockRemovePasscode;
    redraw();
}

// Also called after a passcode is stored or removed, to show the choices that fit the new state.
// With the sensor reported busy it leads to unlocking instead: through the passcode page if one is
// set, otherwise at once and without a question.
void DeviceLockWnd::Open() {
    if (IsSensorBusy()) {
        if (IsLockPasswordSet()) {
            showEntryPage(kCurrentPasscodeSid, kForgotId, kLockUnlockCheck);
            return;
        }
        setLocked(false);
        showResult(kUnlockSensorSid, LookupSidText(kUnlockedSid));
        return;
    }
    showChoices(IsLockPasswordSet());
    redraw();
}

// Keeps three things in step: the flag in the data store, the note for close() that something
// changed, and the lock mark on the live overlay. Calling SetDeviceLocked() directly would leave
// the other two behind.
void DeviceLockWnd::setLocked(bool locked) {
    SetDeviceLocked(locked);
    lockChanged = true;
    GetMenuHost().SetLiveOverlayLocked(locked);
}

void DeviceLockWnd::lockWithoutPasscode() {
    setLocked(true);
    showResult(kLockDeviceSid,
               (SidString(kLockWithoutPasscodeSid) + kBlankLine + SidString(kLockedSid)).c_str());
}

void DeviceLockWnd::forgetNewPasscode() {
    std::memset(newPasscode, 0, sizeof newPasscode);
}

// The whole strings must agree, so an entry of 12 does not match 1234. The result is worked out
// before the local copy is zeroed.
bool DeviceLockWnd::entryMatchesPasscode(const char* entry) const {
    char stored[kLockPasscodeBytes] = {};
    GetLockPassword(stored);
    const bool match = std::strcmp(entry, stored) == 0;
    std::memset(stored, 0, sizeof stored);
    return match;
}

// An empty key (the emulator has none) or an empty entry never matches.
void DeviceLockWnd::checkResetKey(const char* entry) {
    LockResetKey key;
    GetLockResetKey(key);
    const bool match = key.text[0] != '\0' && entry[0] != '\0' && std::strcmp(entry, key.text) == 0;
    std::memset(key.text, 0, sizeof key.text);
    if (!match) {
        showError(kBadResetKeySid);
        return;
    }
    // A matching reset key drops the passcode as well as the lock, so locking with a passcode
    // later needs a new one first.
    SetLockPassword("");
    setLocked(false);
    showResult(kUnlockSensorSid, LookupSidText(kClearedSid));
}

// Handles Apply for each entry page. To set 1234, the first Apply finds length 4, keeps the entry
// and asks again; the second compares, stores it and reopens the choices. An entry of 123 stops at
// the length check.
void DeviceLockWnd::apply() {
    char entry[kLockPasscodeBytes] = {};
    keyPad->GetEntry(entry, sizeof entry);
    const size_t length = std::strlen(entry);
    switch (state) {
    case kLockNewPasscode:
        // An empty entry is let through. Confirmed by a second empty entry it stores an empty
        // passcode, the same call that Continue on the remove page makes.
        if (length != 0 && length != size_t(kLockPasscodeLength)) {
            showError(kLengthErrorSid);
            break;
        }
        // Both arrays are kLockPasscodeBytes long and entry starts zeroed, so copying the full
        // size brings the terminator along.
        std::memcpy(newPasscode, entry, sizeof newPasscode);
        showEntryPage(kConfirmSid, kNoCentre, kLockConfirmPasscode);
        break;
    case kLockConfirmPasscode:
        // showError() also erases the kept passcode, so a mismatch means starting over from the
        // first entry.
        if (std::strcmp(entry, newPasscode) != 0) {
            showError(kIncorrectSid);
            break;
        }
        SetLockPassword(newPasscode);
        forgetNewPasscode();
        // Must follow SetLockPassword(), because Open() asks the data store whether a passcode is
        // set.
        Open();
        break;
    case kLockChangeCheck:
        // This is the one way to the page with the Remove button, so the current passcode has been
        // entered before it can be removed.
        if (!entryMatchesPasscode(entry))
            showError(kIncorrectSid);
        else
            showEntryPage(kNewPasscodeSid, kRemoveId, kLockNewPasscode);
        break;
    case kLockWithPasscode:
        if (!entryMatchesPasscode(entry)) {
            showError(kIncorrectSid);
            break;
        }
        setLocked(true);
        showResult(kLockDeviceSid,
                   (SidString(kLockWithPasscodeSid) + kBlankLine + SidString(kLockedSid)).c_str());
        break;
    case kLockUnlockCheck:
        if (!entryMatchesPasscode(entry)) {
            showError(kIncorrectSid);
            break;
        }
        setLocked(false);
        showResult(kLockDeviceSid, LookupSidText(kUnlockedSid));
        break;
    case kLockResetKeyEntry:
        checkResetKey(entry);
        break;
    default:
        break;
    }
    // The cases leave with break so that they all reach this line; a return inside the switch
    // would skip it.
    std::memset(entry, 0, sizeof entry);
}

// Serves Cancel, OK and the back button alike. Once the lock has changed it takes the returnHome
// link, otherwise GoBackHome(). A passcode waiting for confirmation is dropped.
void DeviceLockWnd::close() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
    forgetNewPasscode();
    const HomeLinks& links = GetHomeLinks();
    if (lockChanged) {
        if (links.returnHome != nullptr)
            links.returnHome();
    } else {
        GoBackHome();
    }
}

int DeviceLockWnd::Message(const PegMessage& m) {
    if (m.type == kMsgShow) {
        // Each showing starts afresh, so close() goes by the lock changes made since then.
        lockChanged = false;
        return PegWindow::Message(m);
    }
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    if (SignalCode(m.type) != kSignalClicked)
        return PegWindow::Message(m);
    switch (SignalId(m.type)) {
    case kHelpId:
        if (GetHomeLinks().showHelp != nullptr)
            GetHomeLinks().showHelp();
        break;
    // The two choice buttons keep their ids and change only their labels, so the state tells which
    // action the label stood for.
    case kFirstChoiceId:
        if (state == kLockNoPasscode)
            lockWithoutPasscode();
        else if (state == kLockHasPasscode)
            showEntryPage(kCurrentPasscodeSid, kForgotId, kLockWithPasscode);
        break;
    case kSecondChoiceId:
        if (state == kLockNoPasscode)
            showEntryPage(kNewPasscodeSid, kNoCentre, kLockNewPasscode);
        else if (state == kLockHasPasscode)
            showEntryPage(kCurrentPasscodeSid, kForgotId, kLockChangeCheck);
        break;
    case kCancelId:
    case kBackId:
        close();
        break;
    case kApplyId:
        apply();
        break;
    case kForgotId:
        showEntryPage(kResetKeySid, kNoCentre, kLockResetKeyEntry);
        break;
    case kRemoveId:
        showRemovePage();
        break;
    case kContinueId:
        // Only the remove page may clear the passcode; in another state this id does nothing.
        if (state == kLockRemovePasscode) {
            SetLockPassword("");
            Open();
        }
        break;
    default:
        return PegWindow::Message(m);
    }
    return 0;
}
