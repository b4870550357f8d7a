#pragma once

// The choice of the default or a custom fieldbus map; Custom offers the
// editor of the customizable space.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class IndustrialEthernetCustomMapScrn;
class PegComboBox;
class PegPrompt;
class PegTextBox;

class IndustrialEthMapScrn : public PegWindow {
public:
    IndustrialEthMapScrn();
    ~IndustrialEthMapScrn() override;

    int Message(const PegMessage& message) override;

    // The editor the arrow opens; the home screen makes both.
    void SetEditor(IndustrialEthernetCustomMapScrn* editor) { mEditor = editor; }
    void LoadSettings();
    // Only into the live settings: CONFIG.CFG takes it at its next save.
    void StoreMapChoice();
    void Relayout(const PegRect& rect);

    bool Changed() const { return mChanged; }
    bool EditorOpen() const { return mEditorOpen; }
    PegComboBox* ChoiceBox() const { return mChoice; }
    DualTextButton* ArrowButton() const { return mArrow; }
    PegTextBox* Description() const { return mDescription; }

private:
    bool customChosen() const;
    void showChoice();
    void onHome();
    void onHelp();
    void onBack();
    void openEditor();

    bool mChanged = false;
    bool mEditorOpen = false;
    IndustrialEthernetCustomMapScrn* mEditor = nullptr;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegComboBox* mChoice;
    DualTextButton* mArrow;
    PegTextBox* mDescription;
};
