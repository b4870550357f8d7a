/*
 * Stores integers and raw bytes through one moving pointer; the wider integer writers are built on
 * writeU8, so only it and writeBytes store and advance.
 */
#include "vision/base/ByteWriter.h"

#include <cstring>

namespace VC {

ByteWriter::ByteWriter(uint8_t* bytes, uint64_t offset) : position(bytes + offset) {}

void ByteWriter::writeU8(uint8_t value) {
    *position++ = value;
}

void ByteWriter::writeU16(uint16_t value) {
    writeU8(static_cast<uint8_t>(value));
    writeU8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::writeU32(uint32_t value) {
    writeU16(static_cast<uint16_t>(value));
    writeU16(static_cast<uint16_t>(value >> 16));
}

void ByteWriter::writeU32BigEndian(uint32_t value) {
    // The highest byte goes first: 0x01020304 is stored as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        writeU8(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::writeBytes(const void* source, uint64_t count) {
    // Returning here keeps a null source with a zero count away from memcpy.
    if (count == 0)
        return;
    std::memcpy(position, source, static_cast<std::size_t>(count));
    position += count;
}

} // namespace VC
