/*
 * Checks the Reed-Solomon block decoder against codewords from a separate, slower encoder.
 * multiply serves generator, generator serves encode, and isCodeword encodes again to judge what
 * the decoder leaves behind. The encoder is itself held against the standard's example, since the
 * other tests rely on its output. Random codewords are damaged and decoded in place, and the
 * result must be the number of errors or kUncorrectable.
 */
#include "decode/matrix/qr/QrReedSolomon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An encoder written apart from the decoder: GF(256) products by shift and
// add modulo x^8 + x^4 + x^3 + x^2 + 1, the generator as the product of
// (x - alpha^i), the check codewords as the remainder of data x^n.
uint8_t multiply(uint8_t a, uint8_t b) {
    int32_t product = 0;
    int32_t x = a;
    for (int32_t bit = 0; bit < 8; ++bit) {
        if (b & (1 << bit))
            product ^= x;
        x <<= 1;
        // Reducing as soon as bit 8 appears keeps x within a byte: 0x80 doubled is 0x100, which
        // becomes 0x1D.
        if (x & 0x100)
            x ^= 0x11D;
    }
    return static_cast<uint8_t>(product);
}

// Multiplies in one root at a time, so g ends with n + 1 coefficients and a leading 1. For n = 2
// the roots 1 and 2 give {1, 3, 2}.
Bytes generator(int32_t n) {
    Bytes g = {1}; // highest coefficient first
    uint8_t root = 1;
    for (int32_t i = 0; i < n; ++i) {
        Bytes next(g.size() + 1, 0);
        for (size_t j = 0; j < g.size(); ++j) {
            next[j] ^= g[j];
            next[j + 1] ^= multiply(g[j], root);
        }
        g = next;
        root = multiply(root, 2);
    }
    return g;
}

Bytes encode(const Bytes& data, int32_t n) {
    const Bytes g = generator(n);
    Bytes work = data;
    work.resize(data.size() + n, 0);
    for (size_t i = 0; i < data.size(); ++i) {
        // Copied before the inner loop, whose first step clears work[i] because g[0] is 1.
        const uint8_t factor = work[i];
        for (size_t j = 0; j < g.size(); ++j)
            work[i + j] ^= multiply(g[j], factor);
    }
    // The division has zeroed the data part of work, so the data comes from the argument again.
    // {1, 2, 3} with n = 2 gives {1, 2, 3, 4, 4}.
    Bytes block = data;
    block.insert(block.end(), work.end() - n, work.end());
    return block;
}

bool isCodeword(const Bytes& block, int32_t k, int32_t n) {
    return encode(Bytes(block.begin(), block.begin() + k), n) == block;
}

TEST(QrReedSolomon, EncoderReproducesTheStandardsExample) {
    // ISO/IEC 18004: "01234567" as version 1-M.
    const Bytes data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                        0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    const Bytes check = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
    Bytes block = encode(data, 10);
    EXPECT_EQ(Bytes(block.begin() + 16, block.end()), check);
    EXPECT_EQ(Qr::rsDecodeBlock(16, 10, 2, block.data()), 0);
}

struct Shape {
    const char* name;
    int32_t k;
    int32_t n;
    // Check codewords not spent on correction: 1-L with 7 and 3 corrects (7 - 3) / 2 = 2 errors.
    int32_t protection;
};

// Damages `errors` distinct codewords of a fresh random codeword.
Bytes damaged(const Bytes& block, int32_t errors, std::mt19937& random) {
    std::vector<int32_t> positions(block.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int32_t>(i);
    std::shuffle(positions.begin(), positions.end(), random);
    Bytes bad = block;
    // The XOR value is 1 to 255, never 0, so each chosen codeword really changes; errors must not
    // exceed the block's length.
    for (int32_t i = 0; i < errors; ++i)
        bad[positions[i]] ^= static_cast<uint8_t>(1 + random() % 255);
    return bad;
}

TEST(QrReedSolomon, CorrectsUpToCapacityAndRefusesBeyond) {
    const Shape shapes[] = {
        {"M1: detection only", 3, 2, 2}, {"M2-L", 5, 5, 3},  {"1-L", 19, 7, 3},
        {"1-M", 16, 10, 2},              {"1-H", 9, 17, 1},  {"M4-Q", 10, 14, 0},
        {"40-L long block", 119, 30, 0}, {"one data codeword", 1, 2, 0},
    };
    std::mt19937 random(27);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const int32_t capacity = (shape.n - shape.protection) / 2;
        for (int32_t trial = 0; trial < 40; ++trial) {
            Bytes data(shape.k);
            for (uint8_t& byte : data)
                byte = static_cast<uint8_t>(random());
            const Bytes block = encode(data, shape.n);
            for (int32_t errors = 0; errors <= capacity; ++errors) {
                Bytes bad = damaged(block, errors, random);
                EXPECT_EQ(Qr::rsDecodeBlock(shape.k, shape.n, shape.protection, bad.data()), errors);
                EXPECT_EQ(bad, block);
            }
            // Within half the check codewords the true locator is found and
            // its degree is beyond what may be corrected; past that a
            // miscorrection must still end on a codeword.
            for (int32_t errors = capacity + 1; errors <= capacity + 2; ++errors) {
                if (errors > shape.k + shape.n)
                    continue;
                Bytes bad = damaged(block, errors, random);
                const int32_t result =
                    Qr::rsDecodeBlock(shape.k, shape.n, shape.protection, bad.data());
                // For 1-L, 3 errors must be refused, while 4 may end on another codeword. With
                // protection 0 the capacity is already n / 2, so only the codeword check applies.
                if (errors <= shape.n / 2) {
                    EXPECT_EQ(result, Qr::kUncorrectable) << errors << " errors";
                } else if (result != Qr::kUncorrectable) {
                    EXPECT_TRUE(isCodeword(bad, shape.k, shape.n));
                }
            }
        }
    }
}

TEST(QrReedSolomon, LeavesACleanBlockUntouched) {
    Bytes block = encode({1, 2, 3}, 2);
    const Bytes original = block;
    EXPECT_EQ(Qr::rsDecodeBlock(3, 2, 2, block.data()), 0);
    EXPECT_EQ(block, original);
}

TEST(QrReedSolomon, RefusesImpossibleBlockShapes) {
    // Zeros form a codeword, so a refusal can come only from the shape: 260 codewords where
    // GF(256) allows 255, no data, or protection above n.
    Bytes block(300, 0);
    EXPECT_EQ(Qr::rsDecodeBlock(250, 10, 0, block.data()), Qr::kUncorrectable);
    EXPECT_EQ(Qr::rsDecodeBlock(0, 10, 0, block.data()), Qr::kUncorrectable);
    EXPECT_EQ(Qr::rsDecodeBlock(10, 4, 5, block.data()), Qr::kUncorrectable);
}

} // namespace
