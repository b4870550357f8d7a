#pragma once

#include <cstdint>

// What the platform answers without the data store: the imager's exposure
// limits and the text conversions the screens share. The access functions
// and the legacy converters use them; they include nothing of the data store.

// Exposure.
constexpr int32_t kMaxExposureUs = 1048533;
constexpr int32_t kMinExposureUs = 117;
int32_t GetMaxExposureUs();
int32_t GetMinExposureUs();

// Conversions.
// The value in decimal, cut to fit capacity bytes with its terminator;
// returns buffer.
char* IntToDecimalText(int32_t value, char* buffer, int32_t capacity);
// Widens each byte into one unit, as many as capacity leaves room for with
// the terminator; returns twice the number of units written.
int32_t AsciiToWide(const char* text, char16_t* buffer, int32_t capacity);
