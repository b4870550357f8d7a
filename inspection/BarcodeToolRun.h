#pragma once

// What the Barcode tool's run keeps from one run to the next for the whole
// program, and the two orderings it derives from it: the kinds of code it
// tries and the Data Matrix image filters.

#include "vision/base/HeapArray.h"

#include <cstdint>

namespace Insp {

// Status codes of the run's decoder calls.
constexpr int32_t kToolDMDecoderNotCreated = 20800;
constexpr int32_t kToolDMDecoderNotConfigured = 20801;
constexpr int32_t kToolDMDecoderNoHeader = 20802;
constexpr int32_t kToolDMDecoderNoResult = 20803;
constexpr int32_t kToolLinearDecoderNotCreated = 20810; // also a kind that is not linear
constexpr int32_t kToolLinearDecoderNotConfigured = 20811;
constexpr int32_t kToolLinearDecoderNoHeader = 20812;
constexpr int32_t kToolLinearDecoderNoResult = 20813;
constexpr int32_t kToolQRDecoderNotCreated = 20817;
constexpr int32_t kToolQRDecoderNotConfigured = 20818;
constexpr int32_t kToolQRDecoderNoHeader = 20819;
constexpr int32_t kToolQRDecoderNoResult = 20820;

constexpr int32_t kDMFilterCount = 6;

// One Data Matrix image filter and how often it was the one that read.
struct DMFilterEntry {
    uint32_t history = 0; // bit 0: the latest round that changed the table
    int32_t filter = 0;
    uint16_t score = 0;
};

struct BarcodeRunMemory {
    // The inverted image gave the last QR codes read with both colours.
    bool qrInverted = false;
    // Tried in this order.
    DMFilterEntry filters[kDMFilterCount];
};

// The program's one memory; runs never overlap, as inspections run on one
// thread.
BarcodeRunMemory& barcodeRunMemory();
// The memory as the program starts: normal image first, filters in the
// order 0, 5, 4, 3, 1, 2 with no history.
void resetBarcodeRunMemory();

constexpr int32_t kMaxBarcodeKinds = 25;

// The selected kinds in the order they are tried: those decoded last, then
// Data Matrix, all linear, Intelligent Mail, the single linear kinds, QR
// Code; each once. Answers the count.
int32_t orderBarcodeKinds(const HeapArray<int32_t>& decoded, int32_t selection,
                          int32_t (&kinds)[kMaxBarcodeKinds]);

// The filter at `working` read in a round: every history moves up a bit, the
// working filter's gains one, and the table is sorted by the hits among the
// last ten rounds, most first, then by the smaller history.
void promoteDMFilter(DMFilterEntry (&table)[kDMFilterCount], int32_t working);

} // namespace Insp
