/*
 * Runs and draws a list in which one entry can be open, with a detail line and a button. A press
 * on the body goes through entryAt to choose, which stores mSelected, signals the screen, lays out
 * the rows and redraws; a click on the button sends a second kind of signal. The entry and detail
 * boxes just hold text, font and a rectangle in screen coordinates, so layout must run again after
 * the body moves or a text, font or selection changes, and Draw starts with it. The frame class
 * forwards calls to the body and lays it out again after a scroll.
 */
#include "shell/widgets/AdvChooserWnd.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegLook.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegTextButton.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/AdvSignals.h"

#include <string>

namespace {

constexpr COLORVAL kBodyColor = 0xC618;
constexpr COLORVAL kEntryColor = 0xFFE0;
constexpr COLORVAL kEntryTextColor = 0x0017;
constexpr COLORVAL kDetailColor = 0x07E0;
constexpr COLORVAL kGoodColor = 0x07E0;
constexpr COLORVAL kBadColor = 0xF800;
constexpr COLORVAL kChosenFrameColor = 0x0017;
constexpr uint16_t kChooserScrollMode = 130;
constexpr int32_t kNoTextHeight = 15;

// Layout, in pixels from the body's edges.
constexpr int32_t kEntryLeft = 5;
constexpr int32_t kEntryRight = 3;
constexpr int32_t kEntryGap = 3;
constexpr int32_t kChosenRight = 79; // the chosen entry and its detail end here
constexpr int32_t kDetailLeft = 13;
constexpr int32_t kDetailGap = 1;
// Both button edges count from the body's right edge: with right at 239 the button runs from 159
// to 217, 59 pixels wide.
constexpr int32_t kButtonLeft = 80;
constexpr int32_t kButtonRight = 22;
constexpr int32_t kButtonInset = 2;
constexpr int32_t kTextInset = 5;
constexpr int32_t kChosenTextDrop = 2;
constexpr int32_t kBevelLeft = 2;
// Counts from the entry's own right edge, which lies 3 inside the body's: 3 + 19 = 22, so a bevel
// ends level with kButtonRight.
constexpr int32_t kBevelRight = 19;
constexpr int32_t kChosenFrameLeft = 3;
constexpr int32_t kChosenFrameRight = 17;

// A null text becomes an empty one, so the boxes get a valid string; 1200 units come back as the
// first 1000.
std::u16string limited(const char16_t* text) {
    const std::u16string t = text != nullptr ? text : u"";
    return t.substr(0, size_t(kChooserTextLimit));
}

// The height of a text in its font, or kNoTextHeight without either.
int32_t textHeight(const PegTextBox& box) {
    if (box.Text().empty() || box.DrawFont() == nullptr)
        return kNoTextHeight;
    return TextHeight(box.DrawFont());
}

} // namespace

// The button starts outside the child tree and belongs to this class until layout adds it. The
// reserve covers the longest list AddItem allows, so adding entries does not reallocate.
AdvChooserInternal::AdvChooserInternal(const PegRect& rect, uint16_t id)
    : PegWindow(rect, id, kFrameNone), mItemFont(&kLatinFont17),
      mDetail(new PegTextBox(PegRect(), kChooserDetailId, kFrameNone | kJustifyLeft, nullptr,
                             kChooserTextLimit, &kLatinFont12)),
      mButton(new PegTextButton(PegRect(), LookupSidText(kChooserButtonSid), kChooserButtonId,
                                kStyleEnabled | kFrameRaised, &kLatinFont15)) {
    SetColor(kBodyColor);
    mEntries.reserve(size_t(kChooserMaxEntries));
    mDetail->SetColor(kDetailColor);
    mDetail->SetTextColors(kBlack, kBlack);
    mButton->SetColor(kDetailColor);
    mButton->SetTextColors(kBlack, kBlack);
}

// As a child the button is freed along with the window; deleting it here as well would free it
// twice. While no entry is chosen it has no parent to free it.
AdvChooserInternal::~AdvChooserInternal() {
    if (mButton->Parent() != this)
        delete mButton;
}

// Null for an index outside the list. The body keeps ownership, and RemoveAll makes the pointer
// invalid.
PegTextBox* AdvChooserInternal::Entry(int32_t index) const {
    if (index < 0 || index >= EntryCount())
        return nullptr;
    return mEntries[size_t(index)].get();
}

bool AdvChooserInternal::AddItem(const char16_t* text) {
    if (EntryCount() >= kChooserMaxEntries)
        return false;
    const std::u16string t = limited(text);
    // Ids follow the position: the first entry gets 3 and the hundredth 102, clear of the button's
    // 1 and the detail's 2.
    auto entry = std::make_unique<PegTextBox>(
        PegRect(), uint16_t(kChooserFirstEntryId + EntryCount()), kFrameNone | kJustifyLeft,
        t.c_str(), kChooserTextLimit, mItemFont);
    entry->SetColor(kEntryColor);
    entry->SetTextColors(kEntryTextColor, kEntryTextColor);
    mEntries.push_back(std::move(entry));
    Relayout();
    return true;
}

// Sends no signal. The button stays a child until the next layout sees mSelected at -1, so a
// Relayout must follow.
void AdvChooserInternal::RemoveAll() {
    mEntries.clear();
    mSelected = -1;
}

// Stacks the rows from the body's top, offset being the height used so far. With 15-pixel texts
// the first entry takes rows 3 to 17 and the second starts at 21. If the first is chosen, its
// detail takes 19 to 33, its button 5 to 31, and the second starts at 37.
void AdvChooserInternal::layout() {
    const PegRect& b = mReal;
    int32_t offset = 0;
    for (int32_t i = 0; i < EntryCount(); ++i) {
        PegTextBox* e = mEntries[size_t(i)].get();
        const int32_t height = textHeight(*e);
        const int32_t top = b.top + offset + kEntryGap;
        PegRect r(b.left + kEntryLeft, top, b.right - kEntryRight, top + height - 1);
        offset += height + kEntryGap;
        if (i == mSelected) {
            r.right = int16_t(b.right - kChosenRight);
            const int32_t detailTop = b.top + offset + kDetailGap;
            const int32_t detailHeight = textHeight(*mDetail);
            // The detail box must be placed before the button, whose bottom edge is taken from it.
            mDetail->Resize(PegRect(b.left + kDetailLeft, detailTop, b.right - kChosenRight,
                                    detailTop + detailHeight - 1));
            offset += detailHeight + kDetailGap;
            mButton->Resize(PegRect(b.right - kButtonLeft, top + kButtonInset,
                                    b.right - kButtonRight, mDetail->Rect().bottom - kButtonInset));
            if (mButton->Parent() != this)
                Add(mButton);
        }
        e->Resize(r);
    }
    if (mSelected < 0)
        Remove(mButton);
    if (!mEntries.empty()) {
        // Grows with the entries, never shrinks.
        const int32_t bottom =
            mEntries.back()->Rect().bottom + textHeight(*mDetail) / 2 + kEntryGap;
        if (bottom > b.bottom)
            PegThing::Resize(PegRect(b.left, b.top, b.right, bottom));
    }
}

// The order matters: layout may grow the body, the client area then follows the new size, and the
// frame checks its scroll bars last. Before the body has a parent the cast gives null and that
// step is skipped.
void AdvChooserInternal::Relayout() {
    layout();
    UpdateClientRect();
    if (auto* frame = dynamic_cast<PegWindow*>(Parent()))
        frame->CheckScrollBars();
}

void AdvChooserInternal::refresh() {
    Invalidate();
    if (Parent() != nullptr)
        Parent()->Invalidate();
    if (Presentation() != nullptr) {
        Presentation()->Invalidate();
        Presentation()->Redraw();
    }
}

void AdvChooserInternal::Draw() {
    layout();
    PegScreen& s = *Screen();
    BeginDraw();
    DrawFace();
    for (int32_t i = 0; i < EntryCount(); ++i) {
        const PegTextBox& e = *mEntries[size_t(i)];
        const PegRect& r = e.Rect();
        if (i == mSelected) {
            s.DrawText(PegPoint{int16_t(r.left + kTextInset), int16_t(r.top + kChosenTextDrop)},
                       e.DataGet(), e.DrawFont(), kBlack, kBlack, false);
            continue;
        }
        s.DrawText(PegPoint{int16_t(r.left + kTextInset), r.top}, e.DataGet(), e.DrawFont(), kBlack,
                   kBlack, false);
        DrawBevel(s, PegRect(r.left + kBevelLeft, r.top, r.right - kBevelRight, r.bottom), true);
    }
    if (mSelected >= 0) {
        const PegRect& chosen = mEntries[size_t(mSelected)]->Rect();
        const PegRect& d = mDetail->Rect();
        // Drawn after the rows so that it lies over them, from one pixel above the entry to one
        // below the detail.
        s.Rectangle(PegRect(mReal.left + kChosenFrameLeft, chosen.top - 1,
                            mReal.right - kChosenFrameRight, d.bottom + 1),
                    kChosenFrameColor, 2);
        s.DrawText(PegPoint{int16_t(d.left + kTextInset), d.top}, mDetail->DataGet(),
                   mDetail->DrawFont(), mDetail->TextColor(), mDetail->TextColor(), false);
    }
    DrawContent();
    EndDraw();
}

// Gives -1 for a point in no entry, the gaps between rows included; choose takes that as no
// selection.
int32_t AdvChooserInternal::entryAt(PegPoint p) const {
    for (int32_t i = EntryCount() - 1; i >= 0; --i) {
        if (mEntries[size_t(i)]->Rect().Contains(p))
            return i;
    }
    return -1;
}

// Passes mSelected along, so choose must set it before calling. Without a parent nothing is sent.
void AdvChooserInternal::signal(uint16_t base) const {
    if (Parent() != nullptr)
        PostAdvSignal(*Parent(), const_cast<AdvChooserInternal*>(this), base, Parent()->Id(),
                      mSelected);
}

// Choosing the open entry again does nothing and sends no second signal. An index of -1 closes the
// open entry, and Relayout then takes the button out.
void AdvChooserInternal::choose(int32_t index) {
    if (index == mSelected)
        return;
    mSelected = index;
    signal(kMsgRowChosen);
    Relayout();
    refresh();
}

int AdvChooserInternal::Message(const PegMessage& m) {
    if (m.type == kMsgLeftDown) {
        const PegPoint p = m.payload.point;
        // The open detail line belongs to the chosen entry.
        const bool inDetail = mSelected >= 0 && mDetail->Rect().Contains(p);
        // A press in the detail line passes the current index, which choose ignores; entryAt alone
        // would answer -1 and close the entry.
        choose(inDetail ? mSelected : entryAt(p));
        return PegWindow::Message(m);
    }
    if (m.type == SignalType(kChooserButtonId, kSignalClicked)) {
        signal(kMsgRowAction);
        return 0;
    }
    return PegWindow::Message(m);
}

void AdvChooserInternal::SetDetailText(const char16_t* text) {
    mDetail->DataSet(limited(text).c_str());
    Relayout();
    refresh();
}

// Does not redraw, so the colour shows at the next draw.
void AdvChooserInternal::SetDetailColor(COLORVAL color) {
    mDetail->SetTextColors(color, color);
}

void AdvChooserInternal::SetButtonText(const char16_t* text) {
    mButton->DataSet(text);
    refresh();
}

// The font is set on the present entries and kept for those added later; null is ignored.
void AdvChooserInternal::SetItemFont(const PegFont* font) {
    if (font == nullptr)
        return;
    mItemFont = font;
    for (const auto& e : mEntries)
        e->SetFont(font);
    Relayout();
}

void AdvChooserInternal::SetDetailFont(const PegFont* font) {
    mDetail->SetFont(font);
    Relayout();
}

void AdvChooserInternal::SetButtonFont(const PegFont* font) {
    mButton->SetFont(font);
    Relayout();
}

AdvChooserWnd::AdvChooserWnd(const PegRect& rect, uint16_t id, uint16_t frameStyle)
    : PegWindow(rect, id, frameStyle) {
    // Inside the frame, so that only a body taller than the window scrolls.
    mBody = new AdvChooserInternal(ClientRect(), id);
    Add(mBody);
    SetScrollMode(kChooserScrollMode);
}

// The base class must handle the scroll first, as it moves the body. The entry boxes are not
// children and stay behind until Relayout places them from the new mReal.
int AdvChooserWnd::Message(const PegMessage& m) {
    const int answer = PegWindow::Message(m);
    if (m.type == kMsgVerticalScroll)
        mBody->Relayout();
    return answer;
}

bool AdvChooserWnd::AddItem(const char16_t* text) {
    return mBody->AddItem(text);
}

int32_t AdvChooserWnd::GetSelection() const {
    return mBody->Selection();
}

void AdvChooserWnd::SetDetailText(const char16_t* text) {
    mBody->SetDetailText(text);
}

// The colour goes first: SetDetailText redraws, so that one redraw shows both.
void AdvChooserWnd::SetDetail(const char16_t* text, bool good) {
    mBody->SetDetailColor(good ? kGoodColor : kBadColor);
    mBody->SetDetailText(text);
}

void AdvChooserWnd::SetButtonText(const char16_t* text) {
    mBody->SetButtonText(text);
}

void AdvChooserWnd::SetItemFont(const PegFont* font) {
    mBody->SetItemFont(font);
}

void AdvChooserWnd::SetDetailFont(const PegFont* font) {
    mBody->SetDetailFont(font);
}

void AdvChooserWnd::SetButtonFont(const PegFont* font) {
    mBody->SetButtonFont(font);
}

// The body's own RemoveAll touches neither button nor scroll bars, so Relayout follows to take the
// button out and have the bars checked.
void AdvChooserWnd::RemoveAll() {
    mBody->RemoveAll();
    mBody->Relayout();
}

void AdvChooserWnd::Relayout() {
    mBody->Relayout();
}
