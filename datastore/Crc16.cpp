/*
 * Divides the data bit by bit, highest bit first; Crc16 chains Crc16Byte from 0, so empty input
 * gives 0.
 */
#include "datastore/Crc16.h"

uint16_t Crc16Byte(uint16_t crc, uint8_t byte) {
    for (int32_t bit = 7; bit >= 0; --bit) {
        // Read before the shift pushes this bit out.
        const bool top = (crc & 0x8000u) != 0;
        crc = static_cast<uint16_t>(crc << 1 | (byte >> bit & 1u));
        if (top)
            crc ^= kCrc16Polynomial;
    }
    return crc;
}

uint16_t Crc16(const uint8_t* data, uint64_t length) {
    uint16_t crc = 0;
    for (uint64_t i = 0; i < length; ++i)
        crc = Crc16Byte(crc, data[i]);
    return crc;
}
