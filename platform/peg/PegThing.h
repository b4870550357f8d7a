#pragma once

// The base of everything on the screen: a rectangle, an id, a parent and an
// ordered list of children (the first child lies on top), status bits and
// colours. Children still attached are destroyed with their parent.
//
// Handlers may remove or destroy things, their own among them: code that
// calls a handler or a nested loop must not touch the caller's members
// afterwards unless it knows the thing still stands.

#include "platform/peg/PegMessage.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegMessageQueue;
class PegPresentationManager;
class PegScreen;

// Status bits of a thing.
constexpr uint16_t kThingVisible = 0x0002;      // attached to the shown tree
constexpr uint16_t kThingEnabled = 0x0008;      // takes input
constexpr uint16_t kThingPressed = 0x0010;      // a button held down
constexpr uint16_t kThingSystem = 0x0020;       // a part of its parent (a scroll bar), not content
constexpr uint16_t kThingSelected = 0x0040;     // the chosen entry of a list
constexpr uint16_t kThingClickThrough = 0x0080; // a label: the pointer reaches what holds it
constexpr uint16_t kThingNoFocus = 0x4000;      // never takes the input focus

// Codes of the notifications controls send to their parents.
constexpr uint16_t kSignalClicked = 4;
constexpr uint16_t kSignalCursorMoved = 8;
constexpr uint16_t kSignalChecked = 8;
constexpr uint16_t kSignalEditDone = 9;
constexpr uint16_t kSignalUnchecked = 9;
constexpr uint16_t kSignalRadioOn = 10;
constexpr uint16_t kSignalTextChanged = 10;
constexpr uint16_t kSignalSelectChanged = 12;

// The colour a selected entry is filled with unless its list says otherwise.
constexpr COLORVAL kDefaultSelectedColor = 0x0017;

class PegThing {
public:
    explicit PegThing(const PegRect& rect = PegRect(), uint16_t id = 0, uint16_t style = 0);
    virtual ~PegThing();
    PegThing(const PegThing&) = delete;
    PegThing& operator=(const PegThing&) = delete;

    virtual int Message(const PegMessage& message);
    virtual void Draw();
    // Moving a thing moves its children with it.
    virtual void Resize(const PegRect& rect);
    // Moves the thing, keeping its size (by default a Resize).
    virtual void MoveBy(int32_t dx, int32_t dy);

    // Adds on top of the other children (or moves an existing child there).
    virtual void Add(PegThing* child);
    // Adds below the other children.
    void AddToEnd(PegThing* child);
    // Adds just above a child (at the end when it is none of them).
    void AddAbove(PegThing* child, PegThing* below);
    // Takes the child off without destroying it; answers it (null when it
    // was not a child).
    virtual PegThing* Remove(PegThing* child);
    void Center(PegThing* child);

    PegThing* Parent() const { return mParent; }
    PegThing* First() const { return mFirst; }
    PegThing* Next() const { return mNext; }
    PegThing* Last() const;
    PegThing* Previous() const { return mPrev; }

    const PegRect& Rect() const { return mReal; }
    const PegRect& ClientRect() const { return mClient; }
    uint16_t Id() const { return mId; }
    void SetId(uint16_t id) { mId = id; }
    uint16_t Style() const { return mStyle; }
    void SetStyle(uint16_t style) { mStyle = style; }
    uint16_t Status() const { return mStatus; }
    void AddStatus(uint16_t bits) { mStatus = uint16_t(mStatus | bits); }
    void RemoveStatus(uint16_t bits) { mStatus = uint16_t(mStatus & ~bits); }
    bool StatusIs(uint16_t bits) const { return (mStatus & bits) == bits; }
    bool IsVisible() const { return StatusIs(kThingVisible); }
    bool TakesInput() const { return StatusIs(kThingVisible | kThingEnabled); }
    void Enable(bool enabled);

    COLORVAL Color() const { return mColor; }
    void SetColor(COLORVAL color) { mColor = color; }
    COLORVAL SelectedColor() const { return mSelectedColor; }
    void SetSelectedColor(COLORVAL color) { mSelectedColor = color; }

    // Adds the rectangle (the thing's own when none is given) to the
    // screen's dirty area.
    void Invalidate();
    void Invalidate(const PegRect& rect);
    void BeginDraw();
    void EndDraw();
    // Draws the children from the bottom one up, skipping those outside
    // the screen's current view.
    void DrawChildren();
    // Draws the thing at once when it is shown, as far as the windows that
    // hold it show it.
    void Redraw();
    // Its Draw paints every pixel of its rectangle (nothing below shows
    // through).
    virtual bool IsOpaque() const { return false; }

    // Queues a notification (type 128 + 16 x id + code) for the parent: the
    // way controls tell what happened, so the parent hears of it after the
    // code that caused it has returned.
    void PostSignal(uint16_t code, uint16_t datum = 0, int32_t value = 0);
    // Hands the notification straight to the parent and answers its reply
    // (0 without a parent), for the few that must be handled at once.
    int SendSignal(uint16_t code, uint16_t datum = 0, int32_t value = 0);

    void SetTimer(uint16_t id, uint32_t count, uint32_t reload);
    void KillTimer(uint16_t id);

    // The toolkit's singletons, set once by the shell.
    static PegScreen* Screen() { return sScreen; }
    static PegPresentationManager* Presentation() { return sPresentation; }
    static PegMessageQueue* MessageQueue() { return sQueue; }
    static void SetScreen(PegScreen* screen) { sScreen = screen; }
    static void SetPresentation(PegPresentationManager* pm) { sPresentation = pm; }
    static void SetMessageQueue(PegMessageQueue* queue) { sQueue = queue; }

protected:
    void SetRect(const PegRect& rect);
    void ShiftChildren(int32_t dx, int32_t dy);
    // Where a child of this thing may draw: anywhere, unless this is a
    // window, which shows its content within its client area.
    virtual PegRect ChildView(const PegThing* child) const;

    PegRect mReal;
    PegRect mClient;

private:
    void link(PegThing* child, PegThing* before);
    void unlink(PegThing* child);
    void setVisibleTree(bool visible);
    // The part of the thing that the things holding it let show.
    PegRect shownRect() const;

    PegMessage signal(uint16_t code, uint16_t datum, int32_t value);

    uint16_t mId;
    uint16_t mStyle;
    uint16_t mStatus;
    COLORVAL mColor = 0;
    COLORVAL mSelectedColor = kDefaultSelectedColor;
    PegThing* mParent = nullptr;
    PegThing* mFirst = nullptr;
    PegThing* mNext = nullptr;
    PegThing* mPrev = nullptr;

    static PegScreen* sScreen;
    static PegPresentationManager* sPresentation;
    static PegMessageQueue* sQueue;
};

// A notification from the control that sent it: its type carries the
// source's id. IsSignal covers only ids below 1016, whose types stay below
// the program's own; this holds for any id.
inline bool IsControlSignal(const PegMessage& m) {
    return m.source != nullptr && m.type >= kMsgFirstSignal && SignalId(m.type) == m.source->Id();
}
