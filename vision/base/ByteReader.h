#pragma once

#include <cstdint>

namespace VC {

// Bounded reading of a byte buffer it does not own, little-endian unless the
// name says big-endian (the stored inspection forms are). Every read
// is checked against the end of the data: a field that would pass it prints
// one diagnostic line, fails, and leaves the position where it was. Files and
// log records are outside input, so nothing else walks their bytes.
class ByteReader {
public:
    ByteReader(const uint8_t* bytes, int64_t byteCount);

    // Fields at absolute offsets of `length` bytes, read as 0 (silently: the
    // formats have optional fields) unless the whole field lies inside.
    static uint32_t wordAt(const uint8_t* bytes, uint64_t length, uint64_t offset);
    static uint16_t halfWordAt(const uint8_t* bytes, uint64_t length, uint64_t offset);
    static uint8_t byteAt(const uint8_t* bytes, uint64_t length, uint64_t offset);

    // Copies count bytes to destination and advances past them.
    bool copyAndAdvance(void* destination, int64_t count);
    // The next count bytes in place, advancing past them; null when fewer remain.
    const uint8_t* take(int64_t count);
    bool skip(int64_t count);
    bool seek(int64_t newOffset);

    bool readU8(uint8_t& value);
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readI32(int32_t& value);
    bool readU16BigEndian(uint16_t& value);
    bool readU32BigEndian(uint32_t& value);
    bool readI32BigEndian(int32_t& value);
    // The bits of a 32-bit float.
    bool readFloatBigEndian(float& value);

    int64_t offset() const { return position; }
    int64_t remaining() const { return length - position; }

private:
    bool fits(int64_t count) const;

    const uint8_t* data;
    int64_t length;
    int64_t position = 0;
};

} // namespace VC
