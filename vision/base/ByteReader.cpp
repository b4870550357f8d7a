/*
 * Turns raw bytes into integers and floats through a cursor that moves only once a bounds check
 * has passed. The sequential reads and skip go through take, which asks fits whether enough bytes
 * remain and then advances position; seek checks its target itself. The static readers touch no
 * cursor: they test an absolute offset instead. Integers are assembled byte by byte, so neither
 * the host's byte order nor the alignment of the source matters.
 */
#include "vision/base/ByteReader.h"

#include <cstdio>
#include <cstring>

namespace VC {

namespace {

void reportOverrun() {
    std::printf("copyAndAdvance detected an attempt to read past the end of the source\n");
}

// Once offset <= length is known, length - offset cannot wrap, whereas offset + count could. With
// length 10, offset 8 and count 4, the test is 4 <= 2 and fails.
bool holdsAt(const uint8_t* bytes, uint64_t length, uint64_t offset, uint64_t count) {
    return bytes != nullptr && offset <= length && count <= length - offset;
}

uint16_t littleEndianHalfWord(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t littleEndianWord(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

uint32_t ByteReader::wordAt(const uint8_t* bytes, uint64_t length, uint64_t offset) {
    return holdsAt(bytes, length, offset, 4) ? littleEndianWord(bytes + offset) : 0;
}

uint16_t ByteReader::halfWordAt(const uint8_t* bytes, uint64_t length, uint64_t offset) {
    return holdsAt(bytes, length, offset, 2) ? littleEndianHalfWord(bytes + offset) : 0;
}

uint8_t ByteReader::byteAt(const uint8_t* bytes, uint64_t length, uint64_t offset) {
    return holdsAt(bytes, length, offset, 1) ? bytes[offset] : 0;
}

// A null buffer or a negative count becomes length 0, so the later checks need no case of their
// own for either.
ByteReader::ByteReader(const uint8_t* bytes, int64_t byteCount)
    : data(bytes), length(bytes == nullptr || byteCount < 0 ? 0 : byteCount) {}

bool ByteReader::fits(int64_t count) const {
    // position stays within 0 to length, so the subtraction cannot overflow, and a huge count
    // simply fails the comparison.
    if (count >= 0 && count <= length - position)
        return true;
    reportOverrun();
    return false;
}

const uint8_t* ByteReader::take(int64_t count) {
    if (!fits(count))
        return nullptr;
    const uint8_t* start = data + position;
    position += count;
    return start;
}

bool ByteReader::copyAndAdvance(void* destination, int64_t count) {
    const uint8_t* start = take(count);
    if (start == nullptr)
        return false;
    // The guard keeps memcpy from being called with a null destination when nothing is to be
    // copied.
    if (count > 0)
        std::memcpy(destination, start, static_cast<std::size_t>(count));
    return true;
}

bool ByteReader::skip(int64_t count) {
    return take(count) != nullptr;
}

bool ByteReader::seek(int64_t newOffset) {
    // An offset equal to length is accepted: it is the position reached after reading everything.
    if (newOffset < 0 || newOffset > length) {
        reportOverrun();
        return false;
    }
    position = newOffset;
    return true;
}

bool ByteReader::readU8(uint8_t& value) {
    const uint8_t* p = take(1);
    if (p == nullptr)
        return false;
    value = p[0];
    return true;
}

bool ByteReader::readU16(uint16_t& value) {
    const uint8_t* p = take(2);
    if (p == nullptr)
        return false;
    value = littleEndianHalfWord(p);
    return true;
}

bool ByteReader::readU32(uint32_t& value) {
    const uint8_t* p = take(4);
    if (p == nullptr)
        return false;
    value = littleEndianWord(p);
    return true;
}

bool ByteReader::readI32(int32_t& value) {
    uint32_t bits = 0;
    if (!readU32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool ByteReader::readU16BigEndian(uint16_t& value) {
    const uint8_t* p = take(2);
    if (p == nullptr)
        return false;
    value = static_cast<uint16_t>(p[0] << 8 | p[1]);
    return true;
}

bool ByteReader::readU32BigEndian(uint32_t& value) {
    const uint8_t* p = take(4);
    if (p == nullptr)
        return false;
    value = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
            static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
    return true;
}

bool ByteReader::readI32BigEndian(int32_t& value) {
    uint32_t bits = 0;
    if (!readU32BigEndian(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool ByteReader::readFloatBigEndian(float& value) {
    uint32_t bits = 0;
    if (!readU32BigEndian(bits))
        return false;
    // Copies the bit pattern without numeric conversion: 0x3F800000 becomes 1.0f, not
    // 1065353216.0f.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

} // namespace VC
