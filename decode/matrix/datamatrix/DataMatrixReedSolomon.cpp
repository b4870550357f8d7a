#include "decode/matrix/datamatrix/DataMatrixReedSolomon.h"

#include <algorithm>

namespace DataMatrix {

namespace {

constexpr int32_t kFieldPolynomial = 0x12D;
constexpr int32_t kFieldOrder = 255;
// The longest Reed-Solomon block of GF(256) and its most check codewords.
constexpr int32_t kMaxBlock = 255;
constexpr int32_t kMaxCheckCodewords = 68;

struct FieldTables {
    // alpha^i for i up to the largest sum of two logarithms (log 1 is 255).
    uint8_t exp[2 * kFieldOrder + 1];
    uint8_t log[kFieldOrder + 1]; // log[1] = 255, log[0] unused (0)
};

constexpr FieldTables makeFieldTables() {
    FieldTables tables{};
    int32_t value = 1;
    for (int32_t i = 0; i < kFieldOrder; ++i) {
        tables.exp[i] = static_cast<uint8_t>(value);
        tables.exp[i + kFieldOrder] = static_cast<uint8_t>(value);
        tables.log[value] = static_cast<uint8_t>(i);
        value <<= 1;
        if (value & 0x100)
            value ^= kFieldPolynomial;
    }
    tables.exp[2 * kFieldOrder] = 1;
    tables.log[1] = kFieldOrder;
    return tables;
}

constexpr FieldTables kField = makeFieldTables();

uint8_t multiply(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0)
        return 0;
    return kField.exp[kField.log[a] + kField.log[b]];
}

uint8_t divide(uint8_t a, uint8_t b) {
    if (a == 0)
        return 0;
    return kField.exp[kField.log[a] + kFieldOrder - kField.log[b]];
}

uint8_t alphaPower(int32_t exponent) {
    return kField.exp[((exponent % kFieldOrder) + kFieldOrder) % kFieldOrder];
}

// Polynomials with coefficient i of x^i at index i.
struct Polynomial {
    uint8_t coefficients[kMaxCheckCodewords + 2];
    int32_t degree;

    uint8_t valueAt(uint8_t x) const {
        uint8_t value = 0;
        for (int32_t i = degree; i >= 0; --i)
            value = static_cast<uint8_t>(multiply(value, x) ^ coefficients[i]);
        return value;
    }

    // Value of the formal derivative: in characteristic 2 only odd powers remain.
    uint8_t derivativeAt(uint8_t x) const {
        uint8_t value = 0;
        const uint8_t xSquared = multiply(x, x);
        for (int32_t i = degree - (degree % 2 == 0 ? 1 : 0); i >= 1; i -= 2)
            value = static_cast<uint8_t>(multiply(value, xSquared) ^ coefficients[i]);
        return value;
    }
};

// The block's values at alpha^1 .. alpha^syndromeCount, first codeword as
// the highest power. True when every syndrome is 0. Codeword i adds
// alpha^(log c + (j + 1) p) to syndrome j, p being its power: by
// logarithms its exponent grows by p from one syndrome to the next, a
// lookup a term and none for a zero codeword.
bool computeSyndromes(const uint8_t* block, int32_t count, int32_t syndromeCount,
                      uint8_t* syndromes) {
    std::fill(syndromes, syndromes + syndromeCount, uint8_t{0});
    for (int32_t i = 0; i < count; ++i) {
        if (block[i] == 0)
            continue;
        const int32_t power = (count - 1 - i) % kFieldOrder;
        int32_t exponent = kField.log[block[i]] % kFieldOrder;
        for (int32_t j = 0; j < syndromeCount; ++j) {
            exponent += power;
            exponent -= exponent >= kFieldOrder ? kFieldOrder : 0;
            syndromes[j] ^= kField.exp[exponent];
        }
    }
    return std::all_of(syndromes, syndromes + syndromeCount, [](uint8_t s) { return s == 0; });
}

// The locator's values at alpha^-j for j = 0, 1, ... in turn: term k is
// alpha^(log coefficient - j k), so its exponent falls by k from one j to
// the next.
class LocatorValues {
public:
    explicit LocatorValues(const Polynomial& locator) {
        for (int32_t k = 0; k <= locator.degree; ++k) {
            if (locator.coefficients[k] == 0)
                continue;
            exponents_[terms_] = kField.log[locator.coefficients[k]] % kFieldOrder;
            powers_[terms_] = k % kFieldOrder;
            ++terms_;
        }
    }

    // The value at alpha^-j, then on to j + 1.
    uint8_t next() {
        uint8_t value = 0;
        for (int32_t t = 0; t < terms_; ++t) {
            value ^= kField.exp[exponents_[t]];
            exponents_[t] -= powers_[t];
            exponents_[t] += exponents_[t] < 0 ? kFieldOrder : 0;
        }
        return value;
    }

private:
    int32_t exponents_[kMaxCheckCodewords + 2] = {};
    int32_t powers_[kMaxCheckCodewords + 2] = {};
    int32_t terms_ = 0;
};

// Berlekamp-Massey: the error locator of the shortest register that makes
// the syndromes. False when it needs more errors than the block can repair.
bool findErrorLocator(const uint8_t* syndromes, int32_t syndromeCount, Polynomial& locator) {
    Polynomial previous{};
    previous.coefficients[0] = 1;
    locator = previous;
    int32_t errors = 0;
    int32_t shift = 1;
    uint8_t previousDiscrepancy = 1;
    for (int32_t n = 0; n < syndromeCount; ++n) {
        uint8_t discrepancy = syndromes[n];
        for (int32_t i = 1; i <= errors; ++i)
            discrepancy ^= multiply(locator.coefficients[i], syndromes[n - i]);
        if (discrepancy == 0) {
            ++shift;
            continue;
        }
        const Polynomial before = locator;
        const uint8_t scale = divide(discrepancy, previousDiscrepancy);
        for (int32_t i = 0; i + shift <= syndromeCount; ++i)
            locator.coefficients[i + shift] ^= multiply(scale, previous.coefficients[i]);
        if (2 * errors <= n) {
            errors = n + 1 - errors;
            previous = before;
            previousDiscrepancy = discrepancy;
            shift = 1;
        } else {
            ++shift;
        }
    }
    locator.degree = errors;
    return errors <= syndromeCount / 2;
}

// The error evaluator: syndromes times locator, modulo x^syndromeCount.
Polynomial findErrorEvaluator(const uint8_t* syndromes, int32_t syndromeCount,
                              const Polynomial& locator) {
    Polynomial evaluator{};
    for (int32_t i = 0; i < syndromeCount; ++i) {
        uint8_t value = 0;
        for (int32_t j = 0; j <= std::min(i, locator.degree); ++j)
            value ^= multiply(locator.coefficients[j], syndromes[i - j]);
        evaluator.coefficients[i] = value;
    }
    evaluator.degree = syndromeCount - 1;
    return evaluator;
}

} // namespace

int32_t correctBlock(uint8_t* block, int32_t count, int32_t errorCodewords) {
    if (count > kMaxBlock || errorCodewords > kMaxCheckCodewords || errorCodewords >= count)
        return kBlockUncorrectable;
    uint8_t syndromes[kMaxCheckCodewords];
    if (computeSyndromes(block, count, errorCodewords, syndromes))
        return 0;

    Polynomial locator{};
    if (!findErrorLocator(syndromes, errorCodewords, locator))
        return kBlockUncorrectable;
    const Polynomial evaluator = findErrorEvaluator(syndromes, errorCodewords, locator);

    // Chien search: a root at alpha^-j is an error at power j, which is
    // codeword count - 1 - j; Forney's formula gives its value.
    int32_t roots = 0;
    int32_t repaired = 0;
    LocatorValues locatorValues(locator);
    for (int32_t j = 0; j < count && roots < locator.degree; ++j) {
        if (locatorValues.next() != 0)
            continue;
        const uint8_t inverse = alphaPower(-j);
        ++roots;
        const uint8_t slope = locator.derivativeAt(inverse);
        if (slope == 0)
            return kBlockUncorrectable;
        const uint8_t error = divide(evaluator.valueAt(inverse), slope);
        block[count - 1 - j] ^= error;
        if (error != 0)
            ++repaired;
    }
    if (!computeSyndromes(block, count, errorCodewords, syndromes))
        return kBlockUncorrectable;
    return repaired;
}

int32_t correctCodewords(SymbolContext& context) {
    const SymbolSize& size = context.size;
    const int32_t blocks = size.blocks;
    context.unusedErrorCorrection = 1.0f;
    int32_t result = 0;
    for (int32_t i = 0; i < blocks; ++i) {
        // Codeword j of block i is stream codeword j x blocks + i, check
        // codewords included.
        const int32_t count = blockDataCodewords(size, i) + size.errorPerBlock;
        for (int32_t j = 0; j < count; ++j)
            context.block[j] = context.codewords[j * blocks + i];
        const int32_t repaired = correctBlock(context.block, count, size.errorPerBlock);
        if (repaired < 0) {
            context.unusedErrorCorrection = 0.0f;
            result -= kBlockFailurePenalty;
            continue;
        }
        for (int32_t j = 0; j < count; ++j)
            context.codewords[j * blocks + i] = context.block[j];
        result += repaired;
        const float unused = std::max(0.0f, 1.0f - 2.0f * repaired / size.errorPerBlock);
        context.unusedErrorCorrection = std::min(context.unusedErrorCorrection, unused);
    }
    return result;
}

} // namespace DataMatrix
