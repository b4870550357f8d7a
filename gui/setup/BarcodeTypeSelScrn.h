#pragma once

// The screen that chooses the symbologies the first Barcode tool of the
// running inspection reads (its BarcodeSelectList), and opens their
// parameter screens. Each accepted toggle is stored at once and sets the
// changed mark; a toggle that would leave nothing selected is put back
// with a warning, except that unticking "All Linear" as the last type
// falls back to Code128.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegButton;
class PegCheckBox;
class PegGroup;
class PegPrompt;
class PegRadioButton;
class TableWnd;

constexpr uint16_t kBarcodeTypeHomeId = 2002;
constexpr uint16_t kBarcodeTypeHelpId = 2003;
constexpr uint16_t kBarcodeTypeBackId = 2004;
constexpr uint16_t kDataMatrixBoxId = 2006;
constexpr uint16_t kAllLinearBoxId = 2007;
constexpr uint16_t kCode128RadioId = 2008;
constexpr uint16_t kPostnetBoxId = 2015;
constexpr uint16_t kImbBoxId = 2016;
constexpr uint16_t kPharmacodeBoxId = 2017;
constexpr uint16_t kQRCodeBoxId = 2018;
constexpr uint16_t kDataMatrixParamsId = 2019;
constexpr uint16_t kLinearParamsId = 2020;
constexpr uint16_t kPharmacodeParamsId = 2023;
constexpr uint16_t kQRCodeParamsId = 2024;

// The bits of BarcodeSelectList the screen shows.
constexpr int32_t kSelectDataMatrix = 1;
constexpr int32_t kSelectCode128 = 2;
constexpr int32_t kSelectSingleLinear = 0xFE; // Code128 to UPCE
constexpr int32_t kSelectPharmacode = 512;
constexpr int32_t kSelectQRCode = 2048;
constexpr int32_t kSelectAllLinear = 0x10000;

constexpr int32_t kSingleLinearTypes = 7;

class BarcodeTypeSelScrn : public PegWindow {
public:
    BarcodeTypeSelScrn();
    ~BarcodeTypeSelScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // Shows the stored selection, quietly: the controls' own notices of it
    // are no user toggles.
    void LoadSettings();
    // One toggle of the box or radio button with the bit; false when it
    // was refused (or was no change).
    bool OnTypeCheckBox(PegCheckBox* box, int32_t bit);
    bool OnLinearTypeRadio(PegRadioButton* radio, int32_t bit);
    // Clears the seven single linear types and enables (white) or greys
    // them.
    void SetSingleLinearEnabled(bool enabled);
    void OpenLinearParams(uint16_t titleSid);

    int32_t StoredSelection() const { return mStored; }
    bool WarningShown() const;
    PegCheckBox* CheckBox(uint16_t id) const;
    PegRadioButton* Radio(int32_t index) const { return mRadios[index]; }
    PegThing* Control(uint16_t id) const;

private:
    int32_t readSelection() const;
    void store(int32_t selection);
    void showWarning(bool show);
    void forgetOtherBit(int32_t bit, int32_t& lastBit);
    void setQuietly(PegCheckBox* box, bool checked);
    void setQuietly(PegRadioButton* radio, bool checked);
    void leave(bool back);
    void openParams(int32_t symbology, uint16_t titleSid);
    bool onControl(uint16_t id, uint16_t code, PegThing* source);
    void fillTable();
    void layoutTable();

    int32_t mStored = kSelectAllLinear;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    TableWnd* mTable;
    PegCheckBox* mDataMatrix;
    PegCheckBox* mQRCode;
    PegGroup* mLinear;
    PegCheckBox* mAllLinear;
    PegRadioButton* mRadios[kSingleLinearTypes];
    PegCheckBox* mPostnet;
    PegCheckBox* mImb;
    PegCheckBox* mPharmacode;
    DualTextButton* mParams[4];
    PegPrompt* mWarning;
};
