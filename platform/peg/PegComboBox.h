#pragma once

// A closed box that shows the chosen entry, with a button at its right
// edge; a click opens the list of all entries (prompts with ids) on top of
// everything, a second click closes it. Choosing an entry closes the list
// and posts kSignalSelectChanged with the entry's id in the datum.
//
// The rectangle a combo box is given is the room of the box and its list
// together: the box takes the height of its tallest entry (at least 16,
// and 2 more with a frame) at the top of it, the list the rest below; a
// combo box that opens upward (ListAbove) turns that round.

#include "platform/peg/PegStyles.h"
#include "platform/peg/PegThing.h"

class PegVertList;

class PegComboBox : public PegThing {
public:
    PegComboBox(const PegRect& rect, uint16_t id = 0, uint16_t style = kStyleEnabled | kFrameThin);
    ~PegComboBox() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    // Closes the list; the rectangle is the new room.
    void Resize(const PegRect& rect) override;
    // The room moves with the box.
    void MoveBy(int32_t dx, int32_t dy) override;

    // The list owns its entries.
    void AddItem(PegThing* item);
    PegThing* RemoveItem(PegThing* item);
    // Destroys every entry.
    void RemoveAllItems();
    int32_t Count() const;
    PegThing* Item(int32_t index) const;
    // -1: none.
    void SetSelected(int32_t index);
    int32_t GetSelectedIndex() const;
    PegThing* GetSelected() const;

    bool IsOpen() const { return mOpen; }
    void Open();
    void Close();
    int32_t ListHeight() const { return mListHeight; }
    PegVertList* List() const;
    // Where the button lies: 15 pixels wide at the right edge, 2 pixels
    // inside a frame.
    PegRect ButtonRect() const;
    // The tallest entry, at least 16, and 2 more with a frame.
    int32_t BoxHeight() const;

    // An entry was chosen in the open list.
    void Choose(int32_t index);

protected:
    virtual bool ListAbove() const { return false; }
    // The box at its end of the room, the list beside it.
    void PlaceInRoom();

private:
    friend class PegComboList;
    PegRect listRect() const;

    PegVertList* mList;
    PegRect mRoom;
    int32_t mListHeight = 0;
    bool mOpen = false;
};

// Closes every open drop-down list among the window's controls at any depth,
// so a screen left with a list open shows its loaded settings, with nothing
// pressed, when it opens again.
void CloseDropDowns(PegThing* window);
