#pragma once

// The data of a decoded code as UTF-16 units, whichever form it keeps them
// in, for tests to compare with a text.

#include "inspection/Barcode.h"

#include <string>

inline std::u16string unitsOf(const Insp::Barcode& code) {
    const Insp::CodeData data = code.data();
    std::u16string units;
    for (int32_t i = 0; i < data.count; ++i)
        units.push_back(data.unit(i));
    return units;
}
