#pragma once

// The editor of the customizable space of the fieldbus map: a general page
// (the fields every sensor publishes) and one page per sensor kind (its
// fields and how many tools of it get room), the words used against the
// space's total, and Save, which writes the whole map to "QueloIEMap.csv".

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <string>

class DualTextButton;
class IndustrialEthernetCustomMapBaseCheckListWnd;
class IndustrialEthernetMapBaseCheckListInternal;
class PegPrompt;
class PullUpComboBox;
class R8ModalMessageBox;

constexpr int32_t kCustomMapPages = 5; // general, Area, Blemish, Match, Sort

class IndustrialEthernetCustomMapScrn : public PegWindow {
public:
    IndustrialEthernetCustomMapScrn();
    ~IndustrialEthernetCustomMapScrn() override;

    int Message(const PegMessage& message) override;

    // Loads the five lists and shows the general page; the caller then adds
    // the editor to its parent.
    void Open();
    // Stores what the lists changed; saves CONFIG.CFG when anything was.
    void SaveSettings();
    int32_t GetWordsUsed() const;
    void UpdateWordsUsed();
    void ShowPage(int32_t page);
    void ShowHeaderButtons(bool show);
    void WriteMapFile();
    void PopulateCustomMap();
    void Relayout(const PegRect& rect);

    int32_t Page() const { return mPage; }
    int32_t KindPagesOpened() const { return mKindPagesOpened; }
    void LowerKindPagesOpened() { --mKindPagesOpened; }
    int32_t TotalWords() const { return mTotal; }

    // page 0 the general list, 1 to 4 the kinds'.
    IndustrialEthernetCustomMapBaseCheckListWnd* Window(int32_t page) const {
        return mWindows[page];
    }
    IndustrialEthernetMapBaseCheckListInternal* Body(int32_t page) const;
    R8ModalMessageBox* MessageBox() const { return mBox; }
    PullUpComboBox* ReserveBox() const { return mReserve; }
    PegPrompt* UsedPrompt() const { return mUsed; }
    PegPrompt* TotalPrompt() const { return mTotalLabel; }
    DualTextButton* SaveButton() const { return mSave; }

private:
    void onBack();
    void onReserve(int32_t count);
    void onRefused(uint16_t boxId);
    void sendKindRow(int32_t kind, int32_t count);
    void sendKindRows();
    void showPageControls(int32_t page, bool show);
    // "Not enough space in map for" the field, and how to make room.
    void showNoSpace(const std::u16string& what);
    void showResult(uint16_t style, const std::u16string& text);
    void placeBottomPrompts();

    bool mWords = true;
    int32_t mTotal = 0;
    int32_t mKindPagesOpened = 0;
    int32_t mPage = 0;

    IndustrialEthernetCustomMapBaseCheckListWnd* mWindows[kCustomMapPages] = {};
    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DualTextButton* mSave;
    PegPrompt* mUsageLabel;
    PegPrompt* mUsed;
    PegPrompt* mTotalLabel;
    PegPrompt* mReservePrompt;
    PullUpComboBox* mReserve;
    PegPrompt* mKindLabel;
    R8ModalMessageBox* mBox;
};
