#pragma once

// The screen that names a new stored inspection and creates it; the new
// inspection becomes the running one, the start-up one stays.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class DualTextButtonExt;
class PegEditBox;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kAddNewTitleId = 2001;
constexpr uint16_t kAddNewHelpId = 2002;
constexpr uint16_t kAddNewLabelId = 2003;
constexpr uint16_t kAddNewNameId = 2004;
constexpr uint16_t kAddNewPenId = 2005;
constexpr uint16_t kAddNewCancelId = 2006;
constexpr uint16_t kAddNewDoneId = 2007;
constexpr uint16_t kAddNewNoteId = 2008;
// The name editor's notifications come as from this id.
constexpr uint16_t kAddNewEditorId = 2009;

class AddNewInspectionScrn : public PegWindow {
public:
    AddNewInspectionScrn();
    ~AddNewInspectionScrn() override;

    int Message(const PegMessage& message) override;

    // Kind of the new inspection's tool: 1 Area, 3 Match, 5 Blemish,
    // 7 Barcode, 8 Sort.
    void Open(int32_t kind);
    void Relayout(const PegRect& rect);
    // False, after the "Naming Conflict" box, for a name in use.
    bool CheckNameUnique(const char16_t* name);
    void CreateInspection();
    void OnNameEdited();

    PegEditBox* NameField() const { return mName; }
    int32_t Kind() const { return mKind; }

private:
    void layout();
    void onDone();
    void openNameEditor();

    int32_t mKind = 7;
    PegPrompt* mTitle;
    DualTextButton* mHelp;
    PegPrompt* mLabel;
    PegEditBox* mName;
    DualTextButton* mPen;
    DualTextButtonExt* mCancel;
    DualTextButtonExt* mDone;
    PegTextBox* mNote;
};
