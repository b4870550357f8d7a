#pragma once

// How a discrete output's sensor selection reads on the output screens.

#include <cstdint>
#include <string>

// "None" for no sensor, "Sensor #n" for the one sensor n (bit n - 1), and
// "Multiple" for more.
void FormatOutputSensorMask(uint32_t mask, std::u16string& text);
