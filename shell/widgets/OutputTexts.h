#pragma once

// How the discrete outputs read on the output screens.

#include <cstdint>
#include <string>

// "Output 1" to "Output 3"; an output outside them reads as the nearest.
uint16_t OutputNameSid(int32_t output);

// "None" for no sensor, "Sensor #n" for the one sensor n (bit n - 1), and
// "Multiple" for more.
void FormatOutputSensorMask(uint32_t mask, std::u16string& text);
