/*
 * Checks the format word decoder against a brute-force nearest-codeword search over all 32768
 * possible 15-bit words.
 */
#include "decode/matrix/qr/QrFormatBch.h"
#include "decode/matrix/qr/QrReedSolomon.h"

#include <gtest/gtest.h>

#include <bitset>

namespace {

// The 32 codewords, each its data followed by the remainder of data x^10
// divided by x^10 + x^8 + x^5 + x^4 + x^2 + x + 1, by long division.
int32_t codewordOf(int32_t data) {
    int32_t value = data << 10;
    // Going from the top bit down matters, since each XOR clears its own bit but may set lower
    // ones. Data 1 gives 0x400, then 0x137, so the codeword is 0x537.
    for (int32_t bit = 14; bit >= 10; --bit)
        if (value & (1 << bit))
            value ^= 0x537 << (bit - 10);
    return (data << 10) | value;
}

TEST(QrFormatBch, CorrectsEveryWordWithinThreeBitsOfACodewordAndRefusesTheRest) {
    int32_t refused = 0;
    for (int32_t received = 0; received < (1 << 15); ++received) {
        int32_t nearest = -1;
        // One more than 15 bits can differ, so the first codeword always replaces it.
        int32_t distance = 16;
        for (int32_t data = 0; data < 32; ++data) {
            const int32_t d = static_cast<int32_t>(std::bitset<15>(received ^ codewordOf(data)).count());
            if (d < distance) {
                distance = d;
                nearest = data;
            }
        }
        int32_t word = received;
        int32_t data = -1;
        const int32_t result = Qr::bchDecodeFormat(word, data);
        // Codewords differ in at least seven bits, so one within three bits is the only one and
        // ties cannot matter.
        if (distance <= 3) {
            ASSERT_EQ(result, distance) << std::hex << received;
            ASSERT_EQ(word, codewordOf(nearest)) << std::hex << received;
            ASSERT_EQ(data, nearest);
        } else {
            ASSERT_EQ(result, Qr::kUncorrectable) << std::hex << received;
            ++refused;
        }
    }
    // 32 codewords with 1 + 15 + 105 + 455 words each within three bits.
    EXPECT_EQ(refused, 32768 - 32 * 576);
}

TEST(QrFormatBch, AllZeroWordIsACodeword) {
    int32_t word = 0;
    // Starts at a value no codeword has, so a 0 afterwards must have been written by the decoder.
    int32_t data = -1;
    EXPECT_EQ(Qr::bchDecodeFormat(word, data), 0);
    EXPECT_EQ(data, 0);
}

} // namespace
