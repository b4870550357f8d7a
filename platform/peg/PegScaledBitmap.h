#pragma once

// A copy of a plain 16-bit bitmap stretched to another size, each pixel
// taken from the nearest source pixel. It owns its pixels; the record it
// hands out stays valid until the next Make.

#include "platform/peg/PegBitmap.h"

#include <cstdint>
#include <vector>

class PegScaledBitmap {
public:
    PegScaledBitmap() = default;
    PegScaledBitmap(const PegScaledBitmap&) = delete;
    PegScaledBitmap& operator=(const PegScaledBitmap&) = delete;

    // An empty size, or a source that is not plain 16-bit, leaves an empty
    // bitmap.
    void Make(const PegBitmap& source, int32_t width, int32_t height);
    const PegBitmap* Get() const { return &mBitmap; }

private:
    std::vector<uint16_t> mPixels;
    PegBitmap mBitmap;
};
