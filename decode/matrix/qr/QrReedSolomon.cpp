/*
 * Corrects one Reed-Solomon block in place by algebraic decoding. The syndromes of the block come
 * first and end the work at once if all are zero; otherwise they yield the error locator and
 * evaluator, the locator's roots give the places of the errors, and the two polynomials together
 * give their values. A corrected block must pass the syndrome check again before its count is
 * returned. The field arithmetic rests on log tables built at compile time.
 */
#include "decode/matrix/qr/QrReedSolomon.h"

#include <array>

namespace Qr {

namespace {

constexpr int32_t kFieldSize = 256;
constexpr int32_t kFieldOrder = 255;
constexpr int32_t kPrimitive = 0x11D;
constexpr int32_t kMaxBlock = 255;

struct Gf256 {
    // Twice round the field, so a product of two logs needs no reduction.
    std::array<uint8_t, 2 * kFieldOrder> exp{};
    // log[0] stays 0, the same as log[1], so mul and div must test for zero before a lookup.
    std::array<uint8_t, kFieldSize> log{};
};

constexpr Gf256 makeGf256() {
    Gf256 field;
    int32_t value = 1;
    for (int32_t power = 0; power < kFieldOrder; ++power) {
        field.exp[power] = static_cast<uint8_t>(value);
        field.exp[power + kFieldOrder] = static_cast<uint8_t>(value);
        field.log[value] = static_cast<uint8_t>(power);
        // Multiplies by alpha and reduces on overflow: 0x80 becomes 0x100, and the xor with 0x11D
        // leaves 0x1D.
        value <<= 1;
        if (value & kFieldSize)
            value ^= kPrimitive;
    }
    return field;
}

constexpr Gf256 kGf = makeGf256();
static_assert(kGf.exp[8] == 0x1D && kGf.exp[kFieldOrder - 1] == 0x8E, "GF(256) over 0x11D");

uint8_t mul(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0)
        return 0;
    return kGf.exp[kGf.log[a] + kGf.log[b]];
}

// b must not be zero. Adding 255 keeps the index between 1 and 509, inside the doubled table.
uint8_t div(uint8_t a, uint8_t b) {
    if (a == 0)
        return 0;
    return kGf.exp[kGf.log[a] + kFieldOrder - kGf.log[b]];
}

uint8_t alphaPower(int32_t power) {
    // The remainder keeps the sign of power: -3 stays -3 and is then lifted to 252.
    power %= kFieldOrder;
    return kGf.exp[power < 0 ? power + kFieldOrder : power];
}

// Horner's rule over coefficients stored lowest degree first.
uint8_t evaluate(const uint8_t* coefficients, int32_t count, uint8_t x) {
    uint8_t value = 0;
    for (int32_t i = count - 1; i >= 0; --i)
        value = mul(value, x) ^ coefficients[i];
    return value;
}

// S_i = r(alpha^i); the block's first codeword is its highest coefficient.
// Returns true when every syndrome is zero.
bool computeSyndromes(const uint8_t* block, int32_t length, int32_t ecCount, uint8_t* syndromes) {
    bool clean = true;
    for (int32_t i = 0; i < ecCount; ++i) {
        const uint8_t x = alphaPower(i);
        uint8_t value = 0;
        for (int32_t k = 0; k < length; ++k)
            value = mul(value, x) ^ block[k];
        syndromes[i] = value;
        clean = clean && value == 0;
    }
    return clean;
}

// Berlekamp-Massey: the shortest error locator that generates the
// syndromes. Returns its degree.
int32_t findErrorLocator(const uint8_t* syndromes, int32_t ecCount, uint8_t* locator) {
    uint8_t previous[kMaxBlock + 1] = {1};
    uint8_t saved[kMaxBlock + 1];
    locator[0] = 1;
    for (int32_t i = 1; i <= ecCount; ++i)
        locator[i] = 0;
    int32_t degree = 0;
    int32_t shift = 1;
    // Replaced only by discrepancies other than zero, so it can serve as a divisor.
    uint8_t previousDiscrepancy = 1;
    for (int32_t r = 0; r < ecCount; ++r) {
        uint8_t discrepancy = syndromes[r];
        for (int32_t i = 1; i <= degree; ++i)
            discrepancy ^= mul(locator[i], syndromes[r - i]);
        if (discrepancy == 0) {
            ++shift;
            continue;
        }
        const uint8_t scale = div(discrepancy, previousDiscrepancy);
        // The locator lengthens only while 2 * degree <= r: a first discrepancy at r = 2 takes the
        // degree from 0 to 3. Its old form is saved before the update because it becomes previous.
        const bool grows = 2 * degree <= r;
        if (grows)
            for (int32_t i = 0; i <= ecCount; ++i)
                saved[i] = locator[i];
        for (int32_t i = shift; i <= ecCount; ++i)
            locator[i] ^= mul(scale, previous[i - shift]);
        if (grows) {
            degree = r + 1 - degree;
            for (int32_t i = 0; i <= ecCount; ++i)
                previous[i] = saved[i];
            previousDiscrepancy = discrepancy;
            shift = 1;
        } else {
            ++shift;
        }
    }
    return degree;
}

// Omega(x) = S(x) Lambda(x) mod x^ecCount.
void findErrorEvaluator(const uint8_t* syndromes, const uint8_t* locator, int32_t degree,
                        int32_t ecCount, uint8_t* evaluator) {
    for (int32_t i = 0; i < ecCount; ++i) {
        uint8_t value = 0;
        for (int32_t j = 0; j <= degree && j <= i; ++j)
            value ^= mul(locator[j], syndromes[i - j]);
        evaluator[i] = value;
    }
}

// The formal derivative keeps the odd powers: Lambda'(x) = sum of
// Lambda_i x^(i-1) over odd i.
uint8_t evaluateDerivative(const uint8_t* locator, int32_t degree, uint8_t x) {
    const uint8_t xSquared = mul(x, x);
    uint8_t value = 0;
    uint8_t power = 1;
    for (int32_t i = 1; i <= degree; i += 2) {
        value ^= mul(locator[i], power);
        power = mul(power, xSquared);
    }
    return value;
}

} // namespace

int32_t rsDecodeBlock(int32_t dataCount, int32_t ecCount, int32_t protection, uint8_t* block) {
    const int32_t length = dataCount + ecCount;
    if (dataCount < 1 || ecCount < 1 || length > kMaxBlock || protection < 0 ||
        protection > ecCount)
        return kUncorrectable;
    uint8_t syndromes[kMaxBlock];
    if (computeSyndromes(block, length, ecCount, syndromes))
        return 0;

    uint8_t locator[kMaxBlock + 1];
    const int32_t degree = findErrorLocator(syndromes, ecCount, locator);
    // With 10 check codewords and 2 of them for protection the limit is 4, so a locator of degree
    // 5 is refused.
    if (degree > (ecCount - protection) / 2)
        return kUncorrectable;
    uint8_t evaluator[kMaxBlock];
    findErrorEvaluator(syndromes, locator, degree, ecCount, evaluator);

    // Chien search: an error at the coefficient of x^j makes alpha^-j a root;
    // Forney's formula gives its value (first generator root alpha^0).
    int32_t positions[kMaxBlock];
    uint8_t values[kMaxBlock];
    int32_t found = 0;
    // Only places inside the block are tried, so a root that points beyond a shortened block
    // leaves found below degree and the block is refused.
    for (int32_t j = 0; j < length && found < degree; ++j) {
        const uint8_t xInverse = alphaPower(-j);
        if (evaluate(locator, degree + 1, xInverse) != 0)
            continue;
        const uint8_t derivative = evaluateDerivative(locator, degree, xInverse);
        // A zero derivative means a repeated root, and div cannot take it as divisor.
        if (derivative == 0)
            return kUncorrectable;
        // The coefficient of x^0 is the last codeword: with length 26, j = 3 is block[22].
        positions[found] = length - 1 - j;
        // For a single error the evaluator is its value and the derivative is alpha^j, which the
        // leading factor cancels.
        values[found] = mul(alphaPower(j), div(evaluate(evaluator, ecCount, xInverse), derivative));
        ++found;
    }
    if (found != degree)
        return kUncorrectable;

    // The block is first changed here, so the refusals above leave it as it was; only the check
    // after the loop can refuse a changed block.
    int32_t corrected = 0;
    for (int32_t i = 0; i < found; ++i)
        if (values[i] != 0) {
            block[positions[i]] ^= values[i];
            ++corrected;
        }
    // Whatever the steps above found, only a codeword is accepted.
    if (!computeSyndromes(block, length, ecCount, syndromes))
        return kUncorrectable;
    return corrected;
}

} // namespace Qr
