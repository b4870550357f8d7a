#pragma once

// The list of the stored inspections, in one of four modes: choose the
// running one, choose the start-up one, mark inspections for deletion, or
// rename one or change its ID. Deletions are carried out when the screen is
// left; nothing here saves the configuration.

#include "datastore/inspections/InspectionList.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvListViewActionCtrl;
class DualTextButton;
class InspectionNumberScrn;
class PegPrompt;

enum ManagementMode : int32_t {
    kManagementSelect = 0,
    kManagementStartup = 1,
    kManagementDelete = 2,
    kManagementNameId = 3,
};

constexpr uint16_t kManagementTitleId = 2001;
constexpr uint16_t kManagementListId = 2002;
constexpr uint16_t kManagementHelpId = 2003;
constexpr uint16_t kManagementBackId = 2004;
constexpr uint16_t kManagementHomeId = 2005;
constexpr uint16_t kManagementSortId = 2007;
// What the ID screen sends its owner when it goes back.
constexpr uint16_t kMsgIdScreenBack = 8000;

class InspectionManagementScrn : public PegWindow {
public:
    struct Entry {
        char16_t name[kInspNameUnits];
        int32_t slot;
    };

    InspectionManagementScrn();
    ~InspectionManagementScrn() override;

    int Message(const PegMessage& message) override;

    void Open(int32_t mode);
    void Relayout(const PegRect& rect);
    // Refreshes the title only.
    void UpdateList();
    // Marks the running inspection's row.
    void MarkRunning();

    void LoadEntries();
    void FillList();
    void ToggleSortOrder();
    void DeleteMarked();
    void CommitRename();

    AdvListViewActionCtrl* List() const { return mList; }
    PegPrompt* Title() const { return mTitle; }
    PegPrompt* CountLine() const { return mCount; }
    DualTextButton* SortButton() const { return mSort; }
    int32_t EntryCount() const { return mEntryCount; }
    const Entry& EntryAt(int32_t index) const { return mEntries[index]; }
    bool SortsByName() const { return mSortByName; }

    // The one instance, through which the delete permission check reaches
    // the screen.
    static InspectionManagementScrn* Instance();

    // What the list is for; the home screen refreshes it only in mode 0.
    int32_t mode = kManagementSelect;
    // Set when the inspection-name button opened the screen; the second
    // when the statistics page was showing then.
    bool openedFromHome = false;
    bool restoreStatistics = false;
    // The ID screen that mode 3 opens.
    InspectionNumberScrn* idScreen = nullptr;

private:
    void layout();
    void onRowAction(int32_t row);
    void onIdOrNameAction(int32_t row, int32_t action);
    void startRunning(int32_t slot);
    void setStartup(int32_t row);
    void onBack();
    void onHome();
    void leave();
    void openNameEditor();
    bool mayMark(int32_t slot, int32_t count);
    void showRefusal(uint16_t titleSid, uint16_t textSid);
    int32_t currentSlot() const;
    const char16_t* nameOfSlot(int32_t slot) const;

    static void showDeleteRefusal(uint16_t titleSid, uint16_t textSid);

    Entry mEntries[kMaxStoredInspections] = {};
    int32_t mEntryCount = 0;
    bool mSortByName = true;
    int32_t mEditedSlot = 0;

    PegPrompt* mTitle;
    AdvListViewActionCtrl* mList;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DualTextButton* mHome;
    DualTextButton* mSort;
    PegPrompt* mCount;
};
