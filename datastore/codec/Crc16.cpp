#include "datastore/codec/Crc16.h"

#include <array>

namespace {

constexpr uint16_t shiftInByte(uint16_t crc, uint8_t byte) {
    for (int32_t bit = 7; bit >= 0; --bit) {
        const bool top = (crc & 0x8000u) != 0;
        crc = static_cast<uint16_t>(crc << 1 | (byte >> bit & 1u));
        if (top)
            crc ^= kCrc16Polynomial;
    }
    return crc;
}

// A byte's bits enter at the low end and reach the top only after the next
// eight shifts, so what the eight steps XOR in depends on the register's
// high byte alone: the steps for a high byte h with a zero data byte.
constexpr std::array<uint16_t, 256> makeFeedback() {
    std::array<uint16_t, 256> table{};
    for (uint32_t high = 0; high < 256; ++high)
        table[high] = shiftInByte(static_cast<uint16_t>(high << 8), 0);
    return table;
}

constexpr std::array<uint16_t, 256> kFeedback = makeFeedback();

} // namespace

uint16_t Crc16Byte(uint16_t crc, uint8_t byte) {
    return shiftInByte(crc, byte);
}

uint16_t Crc16(const uint8_t* data, uint64_t length, uint16_t crc) {
    for (uint64_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc << 8 | data[i]) ^ kFeedback[crc >> 8]);
    return crc;
}
