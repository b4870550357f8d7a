/*
 * Builds a pane offering one choice out of several: the constructor makes an empty list plus a
 * note and a footnote, and AddOption fills the list one button at a time, placing it anew through
 * layout(). A radio button's notification comes in through Message, moves the list's selection and
 * then runs changeCallback. Clear drops options and callback alike, so it comes before the next
 * set of either. SetFootnote and ShowNote adjust the list as layout() left it, so they follow the
 * last AddOption.
 */
#include "shell/menu/MultipleRadioButtons.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Palette.h"

#include <algorithm>

namespace {

constexpr uint16_t kOptionListId = 1;
constexpr uint16_t kOptionScrollMode = 130;
constexpr uint16_t kOptionStyle = 0xE001;
constexpr uint16_t kNoteStyle = 0x6442;
constexpr uint16_t kFootnoteStyle = 0x2081;
constexpr int32_t kRowHeight = 35;
constexpr int32_t kSpacedGap = 15; // three options or fewer stand apart
constexpr int32_t kFootnoteGap = 5;

} // namespace

MultipleRadioButtons::MultipleRadioButtons() {
    SetColor(kLightGrey);
    const PegRect r = Rect();
    mList = new PegVertList(PegRect(r.left + 15, r.top + 35, r.right - 15, r.bottom - 10),
                            kOptionListId);
    mList->SetScrollMode(kOptionScrollMode);
    mList->SetColor(0);
    Add(mList);
    // The note is made here but not added; it joins the pane only in ShowNote, while the footnote
    // below is a child from the start, holding blanks.
    mNote = new PegTextBox(PegRect(r.left + 5, r.bottom - 65, r.right - 5, r.bottom - 20), 0,
                           kNoteStyle, LookupSidText(kRadioNoteSid), 0, &kLatinFont15);
    mNote->SetTextColors(kYellow, kYellow);
    mNote->SetColor(0);
    mFootnote = new PegPrompt(PegRect(r.left + 14, r.bottom - 31, r.right - 14, r.bottom - 8),
                              u"  ", 0, kFootnoteStyle, &kLatinFont15);
    mFootnote->SetTextColors(kYellow, kYellow);
    mFootnote->SetColor(0);
    Add(mFootnote);
}

MultipleRadioButtons::~MultipleRadioButtons() {
    // The note and the footnote are children only while shown.
    if (mNote->Parent() != this)
        delete mNote;
    if (mFootnote->Parent() != this)
        delete mFootnote;
}

int MultipleRadioButtons::Message(const PegMessage& m) {
    // Only notifications switch an option: toolkit messages such as the
    // scroll (26) share the code's bits.
    if (IsSignal(m.type) && SignalCode(m.type) == kSignalRadioOn && m.source != nullptr &&
        mList->IndexOf(m.source) >= 0) {
        // The selection moves before the callback runs, so GetSelectedId already gives the new
        // option there.
        SelectById(m.source->Id());
        if (changeCallback != nullptr)
            changeCallback();
    }
    return MenuPane::Message(m);
}

PegRadioButton* MultipleRadioButtons::Option(int32_t index) const {
    return index >= 0 && index < mCount ? mButtons[index] : nullptr;
}

void MultipleRadioButtons::layout(int32_t count, int32_t gap) {
    const PegRect r = Rect();
    // With a height of 240 and three options 15 apart, total is 150 and free is 45, so the list
    // starts 60 below the pane's top and ends at 210. When free is under 20 the list starts at 35,
    // and its bottom is held 10 above the pane's edge.
    const int32_t total = (gap + kRowHeight) * count;
    const int32_t free = (r.Height() - total) / 2;
    const int32_t top = free < 20 ? 35 : free + 15;
    const int32_t bottom = std::min(r.top + top + total, r.bottom - 10);
    mList->Resize(PegRect(r.left + 15, r.top + top, r.right - 15, bottom));
    mList->SetGap(gap);
}

void MultipleRadioButtons::Clear() {
    mList->Clear();
    layout(mCount, kSpacedGap);
    mCount = 0;
    std::fill(std::begin(mButtons), std::end(mButtons), nullptr);
    changeCallback = nullptr;
    Remove(mNote);
    Remove(mFootnote);
    mNoteShown = false;
}

bool MultipleRadioButtons::AddOption(uint16_t id, uint16_t sid, bool checked) {
    if (mCount >= kMaxRadioOptions)
        return false;
    auto* button = new PegRadioButton(PegRect(25, 0, Rect().Width() - 20, 27), LookupSidText(sid),
                                      id, kOptionStyle, &kLatinFont17);
    button->SetTextColors(kWhite, kWhite);
    // Checked before it joins the others, so opening the pane reports no
    // switch.
    button->SetChecked(checked);
    mList->Add(button);
    // mCount has not grown yet, so it is the index of the button just added.
    if (checked)
        mList->SetSelected(mCount);
    mIds[mCount] = id;
    mSids[mCount] = sid;
    mButtons[mCount] = button;
    ++mCount;
    layout(mCount, mCount <= 3 ? kSpacedGap : 0);
    for (int32_t i = 0; i < mCount; ++i)
        mButtons[i]->SetTextColors(kWhite, kWhite);
    return true;
}

void MultipleRadioButtons::SetFootnote(const char16_t* text) {
    mFootnote->DataSet(text);
    Add(mFootnote);
    mList->SetGap(kFootnoteGap);
    const PegRect& l = mList->Rect();
    if (l.bottom > Rect().bottom - 25)
        mList->Resize(PegRect(l.left, l.top, l.right, Rect().bottom - 25));
}

void MultipleRadioButtons::ShowNote() {
    Add(mNote);
    mNoteShown = true;
    mList->SetGap(0);
    const PegRect r = Rect();
    const PegRect l = mList->Rect();
    // The list ends no lower than 65 above the pane's bottom, which is where the note begins. The
    // rect is taken as it stands, so each further call would lift the list by another 20.
    const int32_t bottom = std::min<int32_t>(l.bottom, r.bottom - 45) - 20;
    mList->Resize(PegRect(l.left, l.top - 20, l.right, bottom));
    mNote->Resize(PegRect(l.left, r.bottom - 65, l.right, r.bottom - 20));
}

uint16_t MultipleRadioButtons::GetSelectedId() const {
    const PegThing* selected = mList->GetSelected();
    return selected != nullptr ? selected->Id() : 0;
}

void MultipleRadioButtons::SelectById(uint16_t id) {
    // Options sit in the list in the order of mIds, so one index serves both. The first match
    // wins, and an unknown id leaves the selection alone.
    for (int32_t i = 0; i < mCount; ++i)
        if (mIds[i] == id) {
            mList->SetSelected(i);
            mList->Redraw();
            return;
        }
}
