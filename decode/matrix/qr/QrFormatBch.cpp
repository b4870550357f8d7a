#include "decode/matrix/qr/QrFormatBch.h"

#include "decode/matrix/qr/QrReedSolomon.h"

#include <utility>

namespace Qr {

namespace {

constexpr int32_t kOrder = 15;
constexpr int32_t kMaxErrors = 3;
// GF(16) with x^4 + x + 1, alpha = 2.
constexpr uint8_t kExp[kOrder] = {1, 2, 4, 8, 3, 6, 12, 11, 5, 10, 7, 14, 15, 13, 9};
constexpr uint8_t kLog[16] = {0, 0, 1, 4, 2, 8, 5, 10, 3, 14, 9, 7, 6, 13, 11, 12};

uint8_t mul(uint8_t a, uint8_t b) {
    if (a == 0 || b == 0)
        return 0;
    return kExp[(kLog[a] + kLog[b]) % kOrder];
}

uint8_t div(uint8_t a, uint8_t b) {
    if (a == 0)
        return 0;
    return kExp[(kLog[a] + kOrder - kLog[b]) % kOrder];
}

// r(alpha^power) by Horner's rule, bit 14 first.
uint8_t evaluateWord(int32_t word, int32_t power) {
    const uint8_t x = kExp[power % kOrder];
    uint8_t value = 0;
    for (int32_t bit = kOrder - 1; bit >= 0; --bit)
        value = mul(value, x) ^ static_cast<uint8_t>((word >> bit) & 1);
    return value;
}

int32_t remainder(int32_t word) {
    for (int32_t bit = kFormatBits - 1; bit >= kFormatDataShift; --bit)
        if (word & (1 << bit))
            word ^= kFormatGenerator << (bit - kFormatDataShift);
    return word;
}

// Gauss-Jordan elimination of a kMaxErrors-square system with its right-hand
// side in the last column. A column without a pivot leaves its unknown 0, so
// a singular system yields the solution of lowest degree when the unknowns
// are ordered from the lowest power. Returns the rank, or -1 when the system
// is inconsistent.
int32_t solve(uint8_t matrix[kMaxErrors][kMaxErrors + 1], uint8_t solution[kMaxErrors]) {
    int32_t pivotColumns[kMaxErrors];
    int32_t rank = 0;
    for (int32_t column = 0; column < kMaxErrors && rank < kMaxErrors; ++column) {
        int32_t pivot = rank;
        while (pivot < kMaxErrors && matrix[pivot][column] == 0)
            ++pivot;
        if (pivot == kMaxErrors)
            continue;
        std::swap(matrix[pivot], matrix[rank]);
        const uint8_t lead = matrix[rank][column];
        for (int32_t c = 0; c <= kMaxErrors; ++c)
            matrix[rank][c] = div(matrix[rank][c], lead);
        for (int32_t row = 0; row < kMaxErrors; ++row) {
            const uint8_t factor = matrix[row][column];
            if (row == rank || factor == 0)
                continue;
            for (int32_t c = 0; c <= kMaxErrors; ++c)
                matrix[row][c] ^= mul(factor, matrix[rank][c]);
        }
        pivotColumns[rank++] = column;
    }
    for (int32_t row = rank; row < kMaxErrors; ++row)
        if (matrix[row][kMaxErrors] != 0)
            return -1;
    for (int32_t i = 0; i < kMaxErrors; ++i)
        solution[i] = 0;
    for (int32_t i = 0; i < rank; ++i)
        solution[pivotColumns[i]] = matrix[i][kMaxErrors];
    return rank;
}

} // namespace

int32_t bchDecodeFormat(int32_t& word, int32_t& data) {
    word &= (1 << kFormatBits) - 1;
    uint8_t s[2 * kMaxErrors + 1];
    s[1] = evaluateWord(word, 1);
    s[3] = evaluateWord(word, 3);
    s[5] = evaluateWord(word, 5);
    int32_t corrected = 0;
    if (s[1] != 0 || s[3] != 0 || s[5] != 0) {
        // Binary code: the even syndromes are squares of the odd ones.
        s[2] = mul(s[1], s[1]);
        s[4] = mul(s[2], s[2]);
        s[6] = mul(s[3], s[3]);
        // Peterson: S(j+3) = sigma1 S(j+2) + sigma2 S(j+1) + sigma3 S(j).
        uint8_t system[kMaxErrors][kMaxErrors + 1];
        for (int32_t j = 1; j <= kMaxErrors; ++j) {
            system[j - 1][0] = s[j + 2];
            system[j - 1][1] = s[j + 1];
            system[j - 1][2] = s[j];
            system[j - 1][3] = s[j + 3];
        }
        uint8_t sigma[kMaxErrors];
        if (solve(system, sigma) < 0)
            corrected = kUncorrectable;
        // The error positions are the roots of x^3 + sigma1 x^2 + sigma2 x + sigma3.
        for (int32_t i = 0; i < kOrder && corrected >= 0 && corrected < kMaxErrors; ++i) {
            const uint8_t x = kExp[i];
            const uint8_t xSquared = mul(x, x);
            if ((mul(xSquared, x) ^ mul(sigma[0], xSquared) ^ mul(sigma[1], x) ^ sigma[2]) == 0) {
                word ^= 1 << i;
                ++corrected;
            }
        }
        if (corrected >= 0 && remainder(word) != 0)
            corrected = kUncorrectable;
    }
    data = word >> kFormatDataShift;
    return corrected;
}

} // namespace Qr
