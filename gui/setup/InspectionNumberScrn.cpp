/*
 * Keeps a snapshot of the stored inspections by slot and lets the user move one of them to another
 * slot through a combo box. Open fills the snapshot, the combo items and the name line, and has to
 * run before the other methods mean anything. A new selection only sets mChanged and rewrites the
 * preview. The store is touched in CommitIdChange, which the Home and Back handlers call before
 * the window is removed from its parent.
 */
#include "gui/setup/InspectionNumberScrn.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/InspectionManagementScrn.h"
#include "gui/setup/PegPromptOverlap.h"
#include "gui/setup/StoredInspectionScreens.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>
#include <string>

namespace {

// Used both as the title's text and as the first argument of the help topic.
constexpr uint16_t kInspectionIdSid = 1058;
constexpr uint16_t kSelectNewIdSid = 1729; // "Select new ID: "
constexpr uint16_t kInspectionIdHelpSid = 904;
// Context values of the slot change made on leaving.
constexpr int32_t kEventA = 1;
constexpr int32_t kEventB = 1;
constexpr int32_t kRowInset = 15;
constexpr int32_t kRowGap = 4;
const PegFont* const kTitleFont = &kLatinFont17;
const PegFont* const kLabelFont = &kLatinFont17;

// Digits and the minus sign are ASCII, so widening them one char at a time gives valid UTF-16.
std::u16string number(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// "ID n", two blanks after a one-digit ID so that the lines align.
std::u16string idText(int32_t n) {
    return u"ID " + number(n) + (n < 10 ? u"  " : u"");
}

// The leading blanks indent the line under the preview's heading, and the line break lets changes
// be appended one after another.
std::u16string changeLine(int32_t id, const std::u16string& what) {
    return u"   " + idText(id) + u" - " + what + u"\n";
}

std::u16string quoted(const char16_t* name) {
    return u"\"" + std::u16string(name) + u"\"";
}

} // namespace

InspectionNumberScrn::InspectionNumberScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeSetupTitle(kIdTitleId, LookupSidText(kInspectionIdSid))),
      mHome(MakeCornerButton(kIdHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kIdHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kIdBackId, kBackButton, kBackButtonPressed)),
      mNameLine(
          new PegPrompt(PegRect(), u"", kIdNameLineId, kFrameNone | kJustifyLeft, kTitleFont)),
      mLabel(new PegPrompt(PegRect(), LookupSidText(kSelectNewIdSid), kIdLabelId,
                           kFrameNone | kJustifyLeft, kLabelFont)),
      mCombo(new PegComboBox(PegRect(), kIdComboId)),
      mPreview(
          new PegTextBox(PegRect(), kIdPreviewId, kFrameNone | kJustifyLeft, u"", 0, kLabelFont)) {
    SetColor(kSetupBlack);
    mNameLine->SetColor(kSetupBlack);
    mNameLine->SetTextColors(kSetupWhite, kSetupWhite);
    mLabel->SetColor(kSetupBlack);
    mLabel->SetTextColors(kSetupYellow, kSetupYellow);
    mPreview->SetColor(kSetupBlack);
    mPreview->SetTextColors(kSetupYellow, kSetupYellow);
    // Six pixels more than the font's height. PegRect edges are inclusive, hence the - 1 below: a
    // height of 26 spans 0 to 25.
    const int32_t itemHeight = TextHeight(kTitleFont) + 6;
    // Item k stands for slot k and sits at index k - 1, both in mItems and in the combo.
    // chosenSlot and Open rely on this order.
    for (int32_t id = 1; id <= kMaxStoredInspections; ++id) {
        auto* item = new PegPromptOverlap(PegRect(0, 0, 0, itemHeight - 1), u"", uint16_t(id),
                                          kFrameNone | kJustifyLeft, kTitleFont);
        item->SetColor(kSetupBlack);
        item->SetTextColors(kSetupGrey, kSetupGrey);
        item->SetOverlayColor(kSetupYellow);
        mItems[id - 1] = item;
        mCombo->AddItem(item);
    }
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (PegThing* child :
         {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
          static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
          static_cast<PegThing*>(mNameLine), static_cast<PegThing*>(mLabel),
          static_cast<PegThing*>(mCombo), static_cast<PegThing*>(mPreview)})
        Add(child);
    layout();
}

InspectionNumberScrn::~InspectionNumberScrn() = default;

void InspectionNumberScrn::Relayout(const PegRect& rect) {
    mCombo->Close();
    Resize(rect);
    layout();
}

void InspectionNumberScrn::layout() {
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetTopRightCornerRect());
    const PegRect back = GetBottomLeftCornerRect();
    mBack->Resize(back);
    const int32_t left = back.left + kRowInset;
    const int32_t right = GetBottomRightCornerRect().right - kRowInset;
    int32_t top = GetTopLeftCornerRect().bottom + 1 + 2;
    // Places one full-width row at top and moves top past it. With top 50 and height 24 the row
    // covers 50 to 73, and the next one starts at 78.
    auto row = [&](PegThing* thing, int32_t height) {
        thing->Resize(PegRect(left, top, right, top + height - 1));
        top += height + kRowGap;
    };
    row(mNameLine, TextHeight(kTitleFont) + 4);
    row(mLabel, TextHeight(kLabelFont) + 4);
    // The row call advances top by the combo's closed height only, so the preview starts just
    // below the closed box. The combo itself is then stretched over the preview's area to give its
    // list room.
    const int32_t comboTop = top;
    row(mCombo, TextHeight(kTitleFont) + 8);
    const int32_t previewTop = top;
    // The drop-down list has the room down to the bottom corner buttons.
    mCombo->Resize(PegRect(left, comboTop, right, back.top - 1));
    mPreview->Resize(PegRect(left, previewTop, right, back.top - 1));
}

void InspectionNumberScrn::Open(int32_t slot, PegThing* owner) {
    mOwner = owner;
    mName[0] = u'\0';
    InspectionList& inspections = GetInspectionList();
    // The result can lie outside the slot range when no inspection runs, so later uses of mSlot as
    // an index or a target are range-checked first.
    mSlot = slot == -1 ? inspections.GetSlotOf(nullptr) : slot;

    // Every entry is emptied first, because ListNames reports used slots only and an empty name is
    // what marks a slot as free.
    for (int32_t s = kFirstSlot; s <= kLastSlot; ++s)
        mEntries[s - 1] = Entry{{}, s};
    InspectionNameList names;
    inspections.ListNames(names);
    for (int32_t i = 0; i < std::min(names.count, kMaxStoredInspections); ++i) {
        const int32_t s = names.slots[i];
        // The slot becomes an array index below, so one outside the range would write past
        // mEntries.
        if (s < kFirstSlot || s > kLastSlot)
            continue;
        std::copy(std::begin(names.names[i]), std::end(names.names[i]), mEntries[s - 1].name);
        if (s == mSlot)
            std::copy(std::begin(names.names[i]), std::end(names.names[i]), mName);
    }

    for (int32_t k = 1; k <= kMaxStoredInspections; ++k) {
        const Entry& entry = entryOf(k);
        const bool used = entry.name[0] != u'\0';
        // One-digit IDs get two more blanks to keep the names roughly aligned: "ID 7    Unused"
        // beside "ID 12  Unused".
        const std::u16string text = u"ID " + number(k) + (k < 10 ? u"    " : u"  ") +
                                    (used ? quoted(entry.name) : u"Unused");
        mItems[k - 1]->DataSet(text.c_str());
        // The overlay repeats the start of the item's text, so the two have to be built the same
        // way for the yellow ID to match the grey one.
        mItems[k - 1]->SetOverlayText((u"ID " + number(k)).c_str());
    }
    mNameLine->DataSet((number(mSlot) + u"  " + mName).c_str());
    // Combo indexes start at 0 and slots at 1. With no valid slot, -1 leaves nothing selected.
    mCombo->SetSelected(mSlot >= kFirstSlot && mSlot <= kLastSlot ? mSlot - 1 : -1);
    mPreview->DataSet(u"");
    // A reopened screen starts without a pending change, whatever happened on the last visit.
    mChanged = false;
    Invalidate();
    Redraw();
}

// With nothing selected the index -1 becomes 0, which is below kFirstSlot, so the callers' range
// checks reject it.
int32_t InspectionNumberScrn::chosenSlot() const {
    return mCombo->GetSelectedIndex() + 1;
}

// Describes the outcome without changing anything. If slot 3 holds "Caps" and 5 holds "Labels",
// choosing 5 lists ID 5 with "Caps" and ID 3 with "Labels"; if 5 is free, ID 3 is listed as
// Unused. Choosing the current ID again empties the preview.
void InspectionNumberScrn::ShowChangePreview() {
    const int32_t n = chosenSlot();
    std::u16string text;
    if (n != mSlot && n >= kFirstSlot && n <= kLastSlot) {
        text = u"Following changes will be made:\n\n" + changeLine(n, quoted(mName));
        const Entry& other = entryOf(n);
        if (other.name[0] != u'\0') {
            // The name is taken from the stored inspection when it can be found, and from the
            // snapshot made by Open otherwise.
            const Inspection* inspection = GetInspectionList().FindBySlot(n);
            text += changeLine(mSlot, quoted(inspection != nullptr ? inspection->InspName
                                                                     : other.name));
        } else {
            text += u"   " + idText(mSlot) + u" - Unused";
        }
    }
    mPreview->DataSet(text.c_str());
    Invalidate();
    Redraw();
}

void InspectionNumberScrn::CommitIdChange() {
    const int32_t n = chosenSlot();
    // With no inspection to change (none running) the choice changes nothing.
    const bool inRange = mSlot >= kFirstSlot && mSlot <= kLastSlot;
    // mChanged alone is not enough: picking another ID and then the original one leaves it set,
    // and n != mSlot stops that case. inRange also protects the entryOf(mSlot) lookup below.
    if (mChanged && inRange && n != mSlot && n >= kFirstSlot && n <= kLastSlot) {
        // Occupancy is asked of the list now instead of being read from the snapshot. An occupied
        // target is swapped, so neither inspection is overwritten.
        if (GetInspectionList().HasSlot(n))
            InspSwapSlots(mSlot, n);
        else
            InspSetSlot(n, kEventA, entryOf(mSlot).name, kEventB);
    }
    // Clearing the flag makes a repeated call harmless. mSlot still holds the old slot, so a
    // second swap would undo the first.
    mChanged = false;
}

// Does nothing when the window has no parent, so it can be called on a screen that is already
// detached.
void InspectionNumberScrn::leave() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

void InspectionNumberScrn::onHome() {
    CommitIdChange();
    leave();
    GoHome();
}

// The change is committed before the owner hears of it, so an owner that reads the inspections on
// this message finds the new slots. Without an owner the screen goes back to the home screen.
void InspectionNumberScrn::onBack() {
    CommitIdChange();
    PegThing* owner = mOwner;
    if (owner != nullptr)
        owner->Message(PegMessage(kMsgIdScreenBack, 0, owner));
    else
        GoBackHome();
    leave();
}

int InspectionNumberScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kIdHomeId, kSignalClicked):
        onHome();
        return 0;
    case SignalType(kIdHelpId, kSignalClicked):
        if (HelpWnd* help = GetHomeLinks().helpWindow)
            help->SetTopic(kInspectionIdSid, kInspectionIdHelpSid);
        ShowHomeHelp();
        return 0;
    case SignalType(kIdBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kIdComboId, kSignalSelectChanged):
        // Set on any selection signal, even for the current ID; CommitIdChange decides whether
        // there is really something to do.
        mChanged = true;
        ShowChangePreview();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
