#pragma once

// The PROFINET module map editor: the grid of slots and subslots, the
// dialog that plugs and sizes a submodule, the settings stored and
// CONFIG.CFG saved whenever a choice changes them, and Save, which writes
// the module map to "QueloProfinetMap.csv" for the controller's engineer.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <string>

class DualTextButton;
class IndustrialEthernetCustomMapScrn;
class PegPrompt;
class ProfinetFloatMapSettingDialog;
class ProfinetModuleMap;
class R8ModalMessageBox;

// What the grid does not hold, pending until saved.
struct ProfinetPendingSizes {
    uint8_t multiBarcode = 0;
    int32_t marqControlSize = 16;
    int32_t commandRequestSize = 16;
    int32_t commandResponseSize = 16;
    int32_t sensorOutputSize = 16;
};

class ProfinetModuleMapScrn : public PegWindow {
public:
    ProfinetModuleMapScrn();
    ~ProfinetModuleMapScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);
    void LoadSettings();
    // Stores what differs; saves CONFIG.CFG when anything was stored.
    void SaveSettings();
    // True when the file was written whole.
    bool WriteMapFile();
    // The custom map editor that "Custom Data" opens.
    void SetCustomMapEditor(IndustrialEthernetCustomMapScrn* editor) { mEditor = editor; }

    int32_t OpenItem() const { return mOpenItem; }
    const ProfinetPendingSizes& Pending() const { return mPending; }
    ProfinetModuleMap* Grid() const { return mGrid; }
    ProfinetFloatMapSettingDialog* Dialog() const { return mDialog; }
    R8ModalMessageBox* MessageBox() const { return mBox; }

private:
    void openDialog(int32_t item);
    void closeDialog();
    // Applies the dialog's choice to the pending values; false when it was
    // refused (and a box said why).
    bool applyChoice();
    bool applySensorOutput();
    bool saveSensorOutputSize();
    void onBack();
    void onCustomData();
    // A modal box with OK, titled "Error"; its answer comes as message 16395.
    void showError(uint16_t textSid);
    void showSaveResult(uint16_t style, const std::u16string& text);
    int32_t availableFor(int32_t item) const;
    int32_t pendingValue(int32_t item) const;

    int32_t mOpenItem = 1;
    ProfinetPendingSizes mPending;
    IndustrialEthernetCustomMapScrn* mEditor = nullptr;

    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DualTextButton* mSave;
    ProfinetModuleMap* mGrid;
    ProfinetFloatMapSettingDialog* mDialog;
    R8ModalMessageBox* mBox;
};
