#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// A fixed-size buffer of zeros from calloc. Unlike a vector it is not cleared
// again, so a large one costs its pages only where they are used.
class ZeroedBuffer {
public:
    explicit ZeroedBuffer(size_t bytes)
        : memory(static_cast<uint8_t*>(std::calloc(bytes, 1))), length(memory ? bytes : 0) {}

    uint8_t* data() { return memory.get(); }
    const uint8_t* data() const { return memory.get(); }
    size_t size() const { return length; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + length; }
    uint8_t operator[](size_t i) const { return memory.get()[i]; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> memory;
    size_t length;
};
