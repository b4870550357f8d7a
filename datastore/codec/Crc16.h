#pragma once

#include <cstdint>

// The 16-bit check value of the sensor's configuration and log files. Formed
// bit by bit, most significant bit first: the register shifts left with the
// data bit entering at its low end, and 0x8005 is XORed in when the bit
// shifted out was 1. It starts at 0 and no zero bytes are appended, so it is
// not the common CRC-16 of a table-driven library ("123456789" gives 0xD52E).
constexpr uint16_t kCrc16Polynomial = 0x8005;

// The register after shifting in one byte.
uint16_t Crc16Byte(uint16_t crc, uint8_t byte);
// The check value of the bytes; with `crc`, continued from that register.
uint16_t Crc16(const uint8_t* data, uint64_t length, uint16_t crc = 0);
