#pragma once

// The screen that changes the ID (the slot) of one stored inspection:
// choosing an ID another inspection holds swaps the two. The choice is
// carried out when the screen is left by Home or Back.

#include "datastore/inspections/InspectionList.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegComboBox;
class PegPrompt;
class PegPromptOverlap;
class PegTextBox;

constexpr uint16_t kIdTitleId = 2001;
constexpr uint16_t kIdHomeId = 2002;
constexpr uint16_t kIdHelpId = 2003;
constexpr uint16_t kIdBackId = 2004;
constexpr uint16_t kIdNameLineId = 2005;
constexpr uint16_t kIdLabelId = 2006;
constexpr uint16_t kIdComboId = 2007;
constexpr uint16_t kIdPreviewId = 2008;

class InspectionNumberScrn : public PegWindow {
public:
    struct Entry {
        char16_t name[kInspNameUnits]; // empty: a free slot
        int32_t slot;
    };

    InspectionNumberScrn();
    ~InspectionNumberScrn() override;

    int Message(const PegMessage& message) override;

    // Slot -1: the running inspection's. The owner (the management screen
    // or none) is told when the screen goes back.
    void Open(int32_t slot, PegThing* owner);
    void Relayout(const PegRect& rect);
    void ShowChangePreview();
    void CommitIdChange();

    PegComboBox* Combo() const { return mCombo; }
    PegPromptOverlap* Item(int32_t id) const { return mItems[id - 1]; }
    PegPrompt* NameLine() const { return mNameLine; }
    PegTextBox* Preview() const { return mPreview; }
    bool Changed() const { return mChanged; }

private:
    void layout();
    int32_t chosenSlot() const;
    const Entry& entryOf(int32_t slot) const { return mEntries[slot - 1]; }
    void onHome();
    void onBack();
    void leave();

    PegThing* mOwner = nullptr;
    int32_t mSlot = 0;
    char16_t mName[kInspNameUnits] = {};
    Entry mEntries[kMaxStoredInspections] = {};
    bool mChanged = false;

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mNameLine;
    PegPrompt* mLabel;
    PegComboBox* mCombo;
    PegTextBox* mPreview;
    PegPromptOverlap* mItems[kMaxStoredInspections];
};
