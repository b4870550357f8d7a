#pragma once

// Entries (any things) one after the other with a gap between them, in the
// order they were added, scrolling through the window's bars. Entries keep
// their own size. A click on an entry that is a label (a prompt) selects
// it and posts kSignalSelectChanged with the entry's id in the datum; the
// notifications of entries that are controls go on to the list's parent,
// as if they were its own.
//
// PegVertList stacks the entries downward (as a plain PegList does),
// PegHorzList to the right.

#include "platform/peg/PegStyles.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>

class PegList : public PegWindow {
public:
    int Message(const PegMessage& message) override;

    // Appends the thing as the last entry.
    void Add(PegThing* child) override;
    PegThing* Remove(PegThing* child) override;
    // Puts the thing at that place among the entries (the end when beyond).
    virtual void Insert(PegThing* child, int32_t index);
    // Destroys every entry (the list's own parts stay); answers how many.
    virtual int32_t Clear();
    // Takes every entry off without destroying it; answers how many.
    int32_t RemoveAllItems();

    int32_t Count() const;
    PegThing* Item(int32_t index) const;
    int32_t IndexOf(const PegThing* thing) const;
    // -1: none.
    void SetSelected(int32_t index);
    int32_t GetSelectedIndex() const { return IndexOf(mSelected); }
    PegThing* GetSelected() const { return mSelected; }
    void SetGap(int32_t gap);
    int32_t Gap() const { return mGap; }

    // Places the entries from the client area's start and checks the bars.
    void Layout();

    explicit PegList(const PegRect& rect, uint16_t id = 0, uint16_t style = kFrameNone,
                     bool vertical = true);

protected:
    // One entry (the first one's extent and the gap) per arrow click.
    int32_t ScrollStep(bool vertical) const override;

private:
    bool mVertical;
    int32_t mGap = 0;
    PegThing* mSelected = nullptr;
};

class PegVertList : public PegList {
public:
    explicit PegVertList(const PegRect& rect, uint16_t id = 0, uint16_t style = kFrameNone)
        : PegList(rect, id, style, true) {}
};

class PegHorzList : public PegList {
public:
    explicit PegHorzList(const PegRect& rect, uint16_t id = 0, uint16_t style = kFrameNone)
        : PegList(rect, id, style, false) {}
};
