#pragma once

#include <cstdint>

// The engine's numbers for the symbologies it reads. The number a decoder
// returns may carry an AIM modifier in bits 8 to 11 (Code 128 with FNC1
// first returns 257).
enum LinearSymbology : int32_t {
    kSeveralSymbologies = 0,
    kCode128 = 1,
    kCode39 = 2,
    kCodabar = 3,
    kInterleaved2of5 = 4,
    kEan13 = 5,
    kEan8 = 6,
    kUpcE = 7,
    kPostnet = 8,
    kIntelligentMail = 9,
    kPharmacode = 10,
    // Postal bar rows of the third postal locator; no width decoder reads them.
    kThirdPostalLocator = 17,
};

constexpr uint32_t symbologyFlag(int32_t number) {
    return 256u << number;
}

constexpr int32_t kAimModifierShift = 8;
constexpr int32_t kAimModifierMask = 0xF;
constexpr int32_t kSymbologyNumberMask = 0xFF;

constexpr int32_t symbologyOf(int32_t readValue) {
    return readValue & kSymbologyNumberMask;
}

// Code 128 to UPC-E.
constexpr uint32_t kWidthModulatedFlags = 0xFE00;
static_assert(kWidthModulatedFlags == (symbologyFlag(kCode128) | symbologyFlag(kCode39) |
                                       symbologyFlag(kCodabar) | symbologyFlag(kInterleaved2of5) |
                                       symbologyFlag(kEan13) | symbologyFlag(kEan8) |
                                       symbologyFlag(kUpcE)));

// A selection holding any of these runs the postal search instead of the
// scan-line search.
constexpr uint32_t kPostalSearchFlags = symbologyFlag(kPostnet) |
                                        symbologyFlag(kIntelligentMail) |
                                        symbologyFlag(kThirdPostalLocator);
static_assert(kPostalSearchFlags == 0x2030000);

// The codes whose quiet zones are measured against 6 narrow elements, not 10.
constexpr uint32_t kShortQuietZoneFlags = kPostalSearchFlags | symbologyFlag(kPharmacode);
