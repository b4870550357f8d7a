#pragma once

#include "vision/base/ZeroedBufferPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A fixed-size buffer of zeros, fresh from calloc or kept from an earlier
// one. Unlike a vector it is not cleared again, so a large one costs its
// pages only where they are used. Given back when it goes: its owner may say
// how much of it was written, so only that is cleared.
class ZeroedBuffer {
public:
    explicit ZeroedBuffer(size_t bytes)
        : memory(TakeZeroedBuffer(bytes)), length(memory ? bytes : 0), written(length) {}
    ~ZeroedBuffer() { GiveBackZeroedBuffer(memory, length, written); }
    ZeroedBuffer(const ZeroedBuffer&) = delete;
    ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;

    uint8_t* data() { return memory; }
    const uint8_t* data() const { return memory; }
    size_t size() const { return length; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + length; }
    uint8_t operator[](size_t i) const { return memory[i]; }

    // Only the first `bytes` were written since it was made.
    void setWrittenBytes(size_t bytes) { written = std::min(bytes, length); }

private:
    uint8_t* memory;
    size_t length;
    size_t written;
};
