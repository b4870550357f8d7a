#pragma once

#include <cstdint>

namespace VC {

// Writes the fields ByteReader reads, little-endian unless the name says
// big-endian, into room the caller has made: the formats written are headers
// and records of sizes known before writing, so the writer neither checks nor
// grows the buffer.
class ByteWriter {
public:
    // Writing starts `offset` bytes into `bytes`.
    explicit ByteWriter(uint8_t* bytes, uint64_t offset = 0);

    void writeU8(uint8_t value);
    void writeU16(uint16_t value);
    void writeU32(uint32_t value);
    void writeU32BigEndian(uint32_t value);
    void writeBytes(const void* source, uint64_t count);

private:
    uint8_t* position;
};

} // namespace VC
