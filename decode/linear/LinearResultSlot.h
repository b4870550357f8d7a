#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kMaxResults = 100;
constexpr int32_t kTextCapacity = 256;
constexpr int32_t kCornerValues = 8;

// Statuses of a result.
constexpr int32_t kResultRead = 0;
constexpr int32_t kResultCheckFailed = 6;
constexpr int32_t kResultTooFewScans = 7;
constexpr int32_t kResultNoQuietZone = 8;

// Statuses of the results header between the start of a decode and its
// first result.
constexpr int32_t kHeaderImageSet = 100;
constexpr int32_t kHeaderSearching = 2;
constexpr int32_t kHeaderDecoding = 1;

// The engine's record of one code it reports.
struct LinearResultSlot {
    int32_t status;
    int32_t symbology;
    // A zero byte, then "]", a letter and a modifier: the AIM symbology
    // identifier sits directly ahead of the text, so text - 3 reads it too.
    char aimId[4];
    char text[kTextCapacity];
    int32_t textLength;
    int32_t corners[kCornerValues]; // four (row, column) pairs
};
static_assert(offsetof(LinearResultSlot, text) == offsetof(LinearResultSlot, aimId) + 4);
