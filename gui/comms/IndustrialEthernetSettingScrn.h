#pragma once

// How the industrial Ethernet channel packs values into registers: the word
// order of 32-bit values, the length field of texts and the byte order of
// texts. A stored change saves CONFIG.CFG at once.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class IndustrialEthConnectScrn;
class PegComboBox;
class PegPrompt;
class PegTextBox;
class TableWnd;

constexpr int32_t kFormatRows = 3;

class IndustrialEthernetSettingScrn : public PegWindow {
public:
    IndustrialEthernetSettingScrn();
    ~IndustrialEthernetSettingScrn() override;

    int Message(const PegMessage& message) override;

    // The connection screen told of every stored format.
    void SetConnectScreen(IndustrialEthConnectScrn* screen) { mConnect = screen; }
    void LoadSettings();
    void SaveSettings();
    void Relayout(const PegRect& rect);

    bool Changed() const { return mChanged; }
    // Rows in screen order: 32-bit format, string byte length, string format.
    PegComboBox* FormatBox(int32_t row) const { return mLists[row]; }

private:
    void onBack();

    bool mChanged = false;
    IndustrialEthConnectScrn* mConnect = nullptr;
    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    TableWnd* mTable;
    PegPrompt* mLabels[kFormatRows];
    PegComboBox* mLists[kFormatRows];
    PegTextBox* mWarning;
};
