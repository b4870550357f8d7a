#pragma once

// A pop-up menu: its entries in a column, as wide as the widest of them,
// in a raised frame. The entries' clicks go straight on to the owner (the
// menu's parent when no owner is set) as the entries' own notifications.

#include "platform/peg/PegThing.h"

class PegMenuButton;

class PegMenu : public PegThing {
public:
    explicit PegMenu(PegThing* owner = nullptr);

    int Message(const PegMessage& message) override;
    void Draw() override;

    // Appended below the others; the menu is sized again.
    void AddButton(PegMenuButton* button);
    // The menu's top-left corner goes to the point.
    void MoveTo(PegPoint where);
    void SetOwner(PegThing* owner) { mOwner = owner; }
    PegThing* Owner() const { return mOwner != nullptr ? mOwner : Parent(); }

private:
    void layout();

    PegThing* mOwner;
};
