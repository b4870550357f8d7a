// Reed-Solomon blocks of the ECC 200 sizes, made by an encoder written here
// from the standard: GF(256) over x^8 + x^5 + x^3 + x^2 + 1, generator roots
// alpha^1 to alpha^n.
#include "decode/matrix/datamatrix/DataMatrixReedSolomon.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

using DataMatrix::correctBlock;
using DataMatrix::kBlockUncorrectable;
using Block = std::vector<uint8_t>;

// Shift-and-add multiplication: for each set bit of b the current a is added by XOR, and a is
// doubled between bits. The loop ends once b has no bits left, so b = 0 gives 0.
uint8_t fieldMultiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        // Doubling 0x80 overflows into x^8. The cast drops that bit and 0x2D, the polynomial's low
        // eight bits, stands in for it, so fieldMultiply(0x80, 2) is 0x2D.
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x2D : 0));
        b >>= 1;
    }
    return product;
}

// Data followed by the remainder of data x^n divided by the generator.
Block encode(const Block& data, int checkCodewords) {
    // Coefficients run from the highest power down, and each round multiplies by (x + root). Two
    // check codewords give {1}, then {1, 2}, then {1, 6, 8}.
    Block generator = {1};
    uint8_t root = 1;
    for (int i = 1; i <= checkCodewords; ++i) {
        root = fieldMultiply(root, 2);
        Block next(generator.size() + 1, 0);
        for (size_t j = 0; j < generator.size(); ++j) {
            next[j] ^= generator[j];
            next[j + 1] ^= fieldMultiply(generator[j], root);
        }
        generator = next;
    }
    Block remainder(data);
    remainder.resize(data.size() + checkCodewords, 0);
    // Long division in place. The generator's leading 1 clears remainder[i] itself at j = 0, which
    // is why factor is copied first. After the last data codeword only the trailing check
    // positions can be non-zero.
    for (size_t i = 0; i < data.size(); ++i) {
        const uint8_t factor = remainder[i];
        for (size_t j = 0; j < generator.size(); ++j)
            remainder[i + j] ^= fieldMultiply(generator[j], factor);
    }
    Block block(data);
    block.insert(block.end(), remainder.begin() + static_cast<long>(data.size()), remainder.end());
    return block;
}

// A codeword block with errors at distinct random positions.
struct Damaged {
    Block clean;
    Block received;
};

// The same arguments always give the same block. errors must not exceed the block length, or the
// search for distinct positions would never end.
Damaged damage(int dataCodewords, int checkCodewords, int errors, unsigned seed) {
    std::mt19937 random(seed);
    Block data(static_cast<size_t>(dataCodewords));
    for (uint8_t& value : data)
        value = static_cast<uint8_t>(random());
    Damaged out{encode(data, checkCodewords), {}};
    out.received = out.clean;
    std::set<size_t> positions;
    while (static_cast<int>(positions.size()) < errors)
        positions.insert(random() % out.clean.size());
    // The XOR value lies in 1 to 255, never 0, so each chosen position really differs from the
    // clean block.
    for (size_t position : positions)
        out.received[position] ^= static_cast<uint8_t>(1 + random() % 255);
    return out;
}

struct BlockShape {
    int data;
    int check;
};

// Blocks of the 10 x 10, 12 x 12, 8 x 32, 52 x 52, 120 x 120 and 144 x 144
// symbols (the last two of these with 156 and 155 data codewords).
const BlockShape kShapes[] = {{3, 5}, {5, 7}, {10, 11}, {102, 42}, {175, 68}, {156, 62}, {155, 62}};

TEST(DataMatrixReedSolomonTest, LeavesACleanBlock) {
    for (const BlockShape& shape : kShapes) {
        Damaged block = damage(shape.data, shape.check, 0, 1);
        EXPECT_EQ(correctBlock(block.received.data(), static_cast<int32_t>(block.received.size()),
                               shape.check),
                  0);
        EXPECT_EQ(block.received, block.clean);
    }
}

TEST(DataMatrixReedSolomonTest, RepairsAsManyErrorsAsHalfTheCheckCodewords) {
    for (const BlockShape& shape : kShapes) {
        for (unsigned seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(testing::Message() << shape.data << "+" << shape.check << " seed " << seed);
            // The division rounds down: 5 check codewords repair 2 errors, 7 repair 3 and 11
            // repair 5.
            const int errors = shape.check / 2;
            Damaged block = damage(shape.data, shape.check, errors, seed);
            EXPECT_EQ(correctBlock(block.received.data(),
                                   static_cast<int32_t>(block.received.size()), shape.check),
                      errors);
            EXPECT_EQ(block.received, block.clean);
        }
    }
}

// Codewords differ in at least check + 1 places. With 5 check codewords that is 6, so 3 errors
// leave every other codeword at least 3 away, beyond the 2 that can be repaired. With an even
// count such as 42, another codeword could lie within reach, so there the expectation holds for
// these fixed seeds rather than by necessity.
TEST(DataMatrixReedSolomonTest, RefusesOneErrorMore) {
    for (const BlockShape& shape : kShapes) {
        for (unsigned seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(testing::Message() << shape.data << "+" << shape.check << " seed " << seed);
            Damaged block = damage(shape.data, shape.check, shape.check / 2 + 1, seed);
            EXPECT_EQ(correctBlock(block.received.data(),
                                   static_cast<int32_t>(block.received.size()), shape.check),
                      kBlockUncorrectable);
        }
    }
}

// The block's values at alpha^1 .. alpha^n by Horner's rule, first codeword
// the highest power.
Block plainSyndromes(const Block& block, int checkCodewords) {
    Block syndromes;
    uint8_t root = 1;
    for (int j = 1; j <= checkCodewords; ++j) {
        root = fieldMultiply(root, 2);
        // For codewords a, b, c the loop builds ((a * root) + b) * root + c. An undamaged block
        // gives 0 at every root, since the generator divides it.
        uint8_t value = 0;
        for (const uint8_t codeword : block)
            value = static_cast<uint8_t>(fieldMultiply(value, root) ^ codeword);
        syndromes.push_back(value);
    }
    return syndromes;
}

TEST(DataMatrixReedSolomonTest, ARepairLeavesACodewordOfThePlainSyndromesChangedWhereCounted) {
    for (const BlockShape& shape : kShapes) {
        // Goes up to three errors past the repairable number, where a refusal and a repair to some
        // other codeword are both acceptable.
        for (int errors = 0; errors <= shape.check / 2 + 3; ++errors) {
            for (unsigned seed = 10; seed < 14; ++seed) {
                SCOPED_TRACE(testing::Message() << shape.data << "+" << shape.check << ", "
                                                << errors << " errors, seed " << seed);
                const Damaged block = damage(shape.data, shape.check, errors, seed);
                Block repaired = block.received;
                const int32_t result = correctBlock(
                    repaired.data(), static_cast<int32_t>(repaired.size()), shape.check);
                if (errors <= shape.check / 2) {
                    EXPECT_EQ(result, errors);
                    EXPECT_EQ(repaired, block.clean);
                }
                if (result < 0)
                    continue;
                EXPECT_LE(result, shape.check / 2);
                EXPECT_EQ(plainSyndromes(repaired, shape.check), Block(shape.check, 0));
                // Compared with the received block, not the clean one: past the limit the repair
                // may end at a different codeword, yet the returned count must still match the
                // codewords it altered.
                int changed = 0;
                for (size_t i = 0; i < repaired.size(); ++i)
                    changed += repaired[i] != block.received[i] ? 1 : 0;
                EXPECT_EQ(changed, result);
            }
        }
    }
}

} // namespace
