#pragma once

// The barcode viewer: the full data of one code read in the shown
// inspection buffer and, for the first code while the compare is enabled,
// the compare data beneath it with the differing positions highlighted.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <vector>

class AdvEditBox;
class DualTextButton;
class PegPrompt;

constexpr uint16_t kViewerDataBoxId = 2006;
constexpr uint16_t kViewerCompareBoxId = 2007;
constexpr uint16_t kViewerResultId = 2020;
constexpr uint16_t kNoReadSid = 1243;
constexpr uint16_t kMismatchSid = 1189;
constexpr int32_t kViewerCapacity = 7168;

// The positions where the code and the compare data differ, over the
// shorter of the two, masked positions (a non-zero mask byte) left out.
// Bytes and units compare as numbers, so 8-bit data against UTF-16
// compare data compare as widened bytes.
std::vector<int32_t> FindCompareMismatches(const std::vector<uint16_t>& data,
                                           const std::vector<uint16_t>& compare,
                                           const uint8_t* mask);

// What the result box says of code `index` (SID, 0 for nothing): "NO READ"
// when fewer codes than index + 1 were read; "Mismatch found" when the
// compare applies (enabled, first code) and a position or the lengths
// differ.
uint16_t CompareResultSid(int32_t index, int32_t readCount, bool compareApplies, int32_t mismatches,
                          int32_t dataLength, int32_t compareLength);

class BarcodeDataCompareScrn : public PegWindow {
public:
    BarcodeDataCompareScrn();
    ~BarcodeDataCompareScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // Code `index` of the shown buffer, its data as bytes or units.
    void ShowResult(int32_t index, const uint8_t* bytes, const char16_t* wide, int32_t length);
    void SetFrameNumber(int32_t frame);
    void SetResultCount(int32_t index, int32_t count);
    // After every run, with the number of codes to offer.
    void SelectResult(int32_t count);
    void ShowSelectedResult();

    bool CompareShown() const { return mCompareShown; }
    int32_t OfferedCount() const { return mOffered; }
    PegPrompt* Title() const { return mTitle; }
    const std::vector<int32_t>& Mismatches() const { return mMismatches; }
    AdvEditBox* DataBox() const { return mData; }
    AdvEditBox* CompareBox() const { return mCompare; }
    PegPrompt* ResultText() const { return mResult; }

private:
    void showCompareData(int32_t index);
    void updateTexts(int32_t readCount);
    void followCursor(AdvEditBox& from, AdvEditBox& to);
    void leave();
    int32_t readCount() const;

    int32_t mIndex = 0;
    int32_t mOffered = 1;
    bool mCompareShown = false;
    std::vector<int32_t> mMismatches;
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    DualTextButton* mTrigger;
    PegPrompt* mCodeName;
    PegPrompt* mCodeLength;
    AdvEditBox* mData;
    PegPrompt* mCompareName;
    PegPrompt* mCompareLength;
    AdvEditBox* mCompare;
    PegPrompt* mResult;
};
