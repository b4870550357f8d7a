#pragma once

// A copy of a plain 16-bit bitmap stretched to another size, each pixel
// taken from the nearest source pixel: the one at or below its left/top
// edge (whole-number zooms replicate exactly), or the one under its centre
// (floor((x + 1/2) * w / W), ImageMagick's -sample, for thumbnails). It owns its
// pixels; the record it hands out stays valid until the next Make.

#include "platform/peg/PegBitmap.h"

#include <cstdint>
#include <vector>

enum class PegSampling { Edge, Centre };

class PegScaledBitmap {
public:
    PegScaledBitmap() = default;
    PegScaledBitmap(const PegScaledBitmap&) = delete;
    PegScaledBitmap& operator=(const PegScaledBitmap&) = delete;

    // An empty size, or a source that is not plain 16-bit, leaves an empty
    // bitmap.
    void Make(const PegBitmap& source, int32_t width, int32_t height,
              PegSampling sampling = PegSampling::Edge);
    const PegBitmap* Get() const { return &mBitmap; }

private:
    std::vector<uint16_t> mPixels;
    PegBitmap mBitmap;
};
