#pragma once

// The Barcode Count pane, shown in the menu panel: how many codes the
// tool must read (a spinner of 1 to 10), and how many the last run read.
// It stores nothing; its menu entry stores what the callback reports.

#include "shell/menu/MenuPane.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;

constexpr uint16_t kBarcodeReadCountId = 11110;
constexpr uint16_t kBarcodeCountDownId = 3;
constexpr uint16_t kBarcodeCountUpId = 4;
constexpr int32_t kFewestBarcodes = 1;
constexpr int32_t kMostBarcodes = 10;

class BarcodeCountScrn : public MenuPane {
public:
    BarcodeCountScrn();
    ~BarcodeCountScrn() override;

    int Message(const PegMessage& message) override;

    // Shown as it is, without a range test.
    void SetCountValue(int32_t count);
    int32_t GetCountValue() const;
    // The number of codes the last run read; above 10 leaves the text, a
    // negative number (no run to show) reads 0.
    void SetReadCountValue(int32_t count);

    PegPrompt* ReadCountPrompt() const { return mReadCount; }
    PegPrompt* CountPrompt() const { return mCount; }

    // Called after each step of the spinner; none when null.
    void (*changeCallback)() = nullptr;

private:
    void step(int32_t by);

    PegPrompt* mReadCount;
    PegPrompt* mCount;
};
