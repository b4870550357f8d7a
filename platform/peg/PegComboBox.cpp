/*
 * Shows the selected entry in a closed box and keeps all entries in a list object that exists from
 * construction on. Opening adds that list to the presentation manager; closing takes it out again
 * without destroying it. A click on an entry goes from the list's Message to Choose, which
 * selects, closes and then signals. The box and the list share one room, which PlaceInRoom divides
 * afresh whenever the room changes, the box is shown or the list opens.
 */
#include "platform/peg/PegComboBox.h"

#include "platform/peg/PegList.h"
#include "platform/peg/PegLook.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegTextThing.h"

#include <algorithm>

namespace {

constexpr int32_t kButtonWidth = 15;
constexpr int32_t kMinimumBoxHeight = 16;
constexpr int32_t kFramedExtra = 2;
constexpr int32_t kFramedButtonInset = 2;

} // namespace

// The open list: a click on an entry is the combo box's choice.
class PegComboList : public PegVertList {
public:
    PegComboList(PegComboBox& box) : PegVertList(PegRect(), 0, kFrameThin), mBox(box) {
        SetScrollMode(kScrollAutoVertical);
    }
    // An open list is the presentation manager's child, which destroys it
    // first when the whole tree goes: the box must not destroy it again.
    ~PegComboList() override {
        if (mBox.mList == this) {
            mBox.mList = nullptr;
            mBox.mOpen = false;
        }
    }

    int Message(const PegMessage& m) override {
        // Only clicks inside the client area can pick an entry; others, and clicks that hit no
        // entry, get the list's normal handling.
        if (m.type == kMsgLeftDown && mClient.Contains(m.payload.point)) {
            for (int32_t i = 0; i < Count(); ++i) {
                if (Item(i)->Rect().Contains(m.payload.point)) {
                    mBox.Choose(i);
                    return 0;
                }
            }
        }
        return PegVertList::Message(m);
    }

private:
    PegComboBox& mBox;
};

PegComboBox::PegComboBox(const PegRect& rect, uint16_t id, uint16_t style)
    : PegThing(rect, id, style), mList(new PegComboList(*this)) {
    SetColor(0x0000);
    Enable((style & kStyleEnabled) != 0);
    mRoom = rect;
    // During construction ListAbove resolves to this class's version, so the list is placed below.
    // A derived class that opens upward gets its layout at the next PlaceInRoom, such as on
    // kMsgShow.
    PlaceInRoom();
}

PegComboBox::~PegComboBox() {
    delete mList; // with its entries, and off the screen when it is open
}

PegVertList* PegComboBox::List() const {
    return mList;
}

int32_t PegComboBox::BoxHeight() const {
    int32_t tallest = 0;
    for (int32_t i = 0; i < mList->Count(); ++i)
        tallest = std::max(tallest, mList->Item(i)->Rect().Height());
    // With a tallest entry of 14 the minimum of 16 applies, and a frame makes it 18.
    return std::max(tallest, kMinimumBoxHeight) + (FrameWidth(Style()) > 0 ? kFramedExtra : 0);
}

PegRect PegComboBox::ButtonRect() const {
    const int32_t in = FrameWidth(Style()) > 0 ? kFramedButtonInset : 0;
    // Edges are inclusive: with a right edge of 100 and a frame, the button spans 84 to 98, which
    // is 15 columns.
    return PegRect(mReal.right - in - kButtonWidth + 1, mReal.top + in, mReal.right - in,
                   mReal.bottom - in);
}

// For a room of rows 0 to 119 and a box height of 18, the box takes rows 0 to 17 and the list 18
// to 119; opening upward, the box takes 102 to 119 and the list 0 to 101. The box never exceeds
// the room, so the list height does not go negative.
void PegComboBox::PlaceInRoom() {
    const int32_t h = std::min(BoxHeight(), int32_t(mRoom.Height()));
    const PegRect box = ListAbove()
                            ? PegRect(mRoom.left, mRoom.bottom - h + 1, mRoom.right, mRoom.bottom)
                            : PegRect(mRoom.left, mRoom.top, mRoom.right, mRoom.top + h - 1);
    // The base version is named on purpose: this class's Resize calls PlaceInRoom and would
    // recurse without end.
    PegThing::Resize(box);
    mListHeight = mRoom.Height() - h;
    mList->Resize(listRect());
    mList->Layout();
}

PegRect PegComboBox::listRect() const {
    if (ListAbove())
        return PegRect(mReal.left, mReal.top - mListHeight, mReal.right, mReal.top - 1);
    return PegRect(mReal.left, mReal.bottom + 1, mReal.right, mReal.bottom + mListHeight);
}

void PegComboBox::Resize(const PegRect& rect) {
    Close();
    mRoom = rect;
    PlaceInRoom();
}

// Shifts the room, not just the box, so the list keeps its place beside it. Going through Resize
// also closes an open list.
void PegComboBox::MoveBy(int32_t dx, int32_t dy) {
    PegRect room = mRoom;
    room.Shift(dx, dy);
    Resize(room);
}

// Adding does not resize the box; a taller entry counts from the next PlaceInRoom.
void PegComboBox::AddItem(PegThing* item) {
    mList->Add(item);
}

PegThing* PegComboBox::RemoveItem(PegThing* item) {
    return mList->Remove(item);
}

void PegComboBox::RemoveAllItems() {
    mList->Clear();
}

int32_t PegComboBox::Count() const {
    return mList->Count();
}

PegThing* PegComboBox::Item(int32_t index) const {
    return mList->Item(index);
}

void PegComboBox::SetSelected(int32_t index) {
    mList->SetSelected(index);
    Redraw();
}

int32_t PegComboBox::GetSelectedIndex() const {
    return mList->GetSelectedIndex();
}

PegThing* PegComboBox::GetSelected() const {
    return mList->GetSelected();
}

void PegComboBox::Open() {
    if (mOpen || Presentation() == nullptr)
        return;
    mOpen = true;
    // Entries may have been added or removed since the last layout, so the box and list are
    // measured again before the list appears.
    PlaceInRoom();
    // Entries as wide as the list shows them.
    for (int32_t i = 0; PegThing* entry = mList->Item(i); ++i) {
        PegRect r = entry->Rect();
        // The right edge is inclusive: left 10 and a client width of 80 give 89.
        r.right = int16_t(r.left + mList->ClientRect().Width() - 1);
        entry->Resize(r);
    }
    // Laid out again because the entries have just been resized.
    mList->Layout();
    Presentation()->Add(mList);
    mList->Redraw();
}

void PegComboBox::Close() {
    if (!mOpen)
        return;
    // The list is only detached here and remains the box's to delete, so it can be opened again
    // with its entries and selection.
    mOpen = false;
    if (mList->Parent() != nullptr)
        mList->Parent()->Remove(mList);
    // Repaints everything, since the list may have covered controls other than this one.
    if (Presentation() != nullptr)
        Presentation()->Redraw();
}

// The signal goes out last, when the new selection is in place and the list is closed. It is
// posted even if the chosen entry was selected before.
void PegComboBox::Choose(int32_t index) {
    SetSelected(index);
    Close();
    if (PegThing* chosen = GetSelected())
        PostSignal(kSignalSelectChanged, chosen->Id());
}

int PegComboBox::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgShow:
        PlaceInRoom();
        return PegThing::Message(m);
    case kMsgLeftDown:
        mOpen ? Close() : Open();
        return 0;
    default:
        return PegThing::Message(m);
    }
}

void PegComboBox::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, Color());
    DrawFrame(s, mReal, Style());
    const PegRect button = ButtonRect();
    s.RectFill(button, kLookFace);
    DrawBevel(s, button, !mOpen);
    DrawArrow(s, button, ListAbove() ? ArrowDirection::Up : ArrowDirection::Down, kLookDark);
    // Entries need not carry text: without a selection, or with an entry of another kind, the box
    // stays blank.
    const auto* chosen = dynamic_cast<const PegTextThing*>(GetSelected());
    if (chosen != nullptr) {
        const PegRect text(InsideFrame(mReal, Style()).left, mReal.top, button.left - 1,
                           mReal.bottom);
        // Narrows drawing to the space left of the button so that a long text cannot run over it.
        // The earlier view must be put back before drawing ends.
        const PegRect before = s.ClipView(text);
        s.DrawText(TextPosition(text, chosen->DataGet(), chosen->DrawFont(), kJustifyLeft),
                   chosen->DataGet(), chosen->DrawFont(), chosen->TextColor(), 0, false);
        s.RestoreView(before);
    }
    EndDraw();
}

// Walks the tree of children depth first. It does not descend into a combo box, and a null window
// is ignored.
void CloseDropDowns(PegThing* window) {
    if (window == nullptr)
        return;
    for (PegThing* child = window->First(); child != nullptr; child = child->Next()) {
        if (auto* combo = dynamic_cast<PegComboBox*>(child))
            combo->Close();
        else
            CloseDropDowns(child);
    }
}
