#pragma once

// The editor of the stored Sort patterns, one location at a time: preview,
// name, renaming, deletion (carried out when the screen is left) and the
// start of teaching into an empty location.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegIcon;
class PegPrompt;
class PegTextBox;
class StoredPatterns;
class StoredPatternsScrn;

// Control ids of the screen.
constexpr uint16_t kEditNameBoxId = 2;
constexpr uint16_t kEditHomeId = 3;
constexpr uint16_t kEditHelpId = 4;
constexpr uint16_t kEditBackId = 5;
constexpr uint16_t kEditRenameId = 7;
constexpr uint16_t kEditDeleteId = 8;
constexpr uint16_t kEditUndoId = 10;
constexpr uint16_t kEditAddId = 11;
constexpr uint16_t kEditPreviousId = 12;
constexpr uint16_t kEditNextId = 13;
constexpr uint16_t kEditFullViewId = 14;
constexpr uint16_t kEditLabelId = 15;
constexpr uint16_t kEditNameEditorId = 16;
constexpr uint16_t kEditPreviewId = 2000;

class SortPatternEditScrn : public PegWindow {
public:
    SortPatternEditScrn();
    ~SortPatternEditScrn() override;

    int Message(const PegMessage& message) override;

    void Attach(StoredPatterns* patterns, StoredPatternsScrn* patternsScreen);
    void Relayout(const PegRect& rect);
    // 1 to 10; other numbers are ignored.
    void ShowLocation(int32_t location);
    // For a new running inspection: no location, no marks.
    void ClearState();
    // Deletes the marked patterns; saves the configuration when any went.
    void ApplyDeletions();
    void SetFullView(bool on);

    int32_t Location() const { return location; }
    bool Marked(int32_t n) const { return marks[n - 1] != 0; }
    const PegBitmap& Preview() const { return previewBitmap; }
    PegIcon* PreviewIcon() const { return mPreview; }
    PegPrompt* Label() const { return mLabel; }
    PegPrompt* Counter() const { return mCounter; }
    PegTextBox* NameBox() const { return mName; }

private:
    void leave(bool home);
    void teachPattern();
    void renamePattern();
    void commitPatternName();
    void freePreview();
    // Shown outside full view only.
    void showControls(bool shown);

    StoredPatterns* state = nullptr;
    StoredPatternsScrn* patternsScreen = nullptr;
    int32_t location = 0;
    uint8_t marks[10] = {};
    bool fullView = false;
    PegBitmap previewBitmap;
    PegRect normalPreview;
    PegTextBox* mName;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DualTextButton* mUndo;
    DualTextButton* mAdd;
    DualTextButton* mRename;
    DualTextButton* mDelete;
    PegIcon* mPreview;
    PegPrompt* mLabel;
    DualTextButton* mFullView;
    DualTextButton* mPrevious;
    DualTextButton* mNext;
    PegPrompt* mCounter;
};
