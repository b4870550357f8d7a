#pragma once

#include "decode/linear/LinearSymbology.h"

#include <cstdint>
#include <iterator>

struct LinearDecoder;

// What the dispatcher hands a width decoder beside the element run, and what
// the decoder reports beside its symbology number.
struct WidthDecode {
    // The amplitude above which an edge spoils a quiet zone.
    int32_t quietEdgeAmplitude;
    // With grading on, the decoder's decodability value; else -1.0.
    float decodability;
    // 0 when the symbol's check character is wrong; a wrong check does not
    // make the read fail.
    uint8_t checkValid;
};

// A width decoder reads the engine's element run. On a read it returns its
// symbology number (with the AIM modifier in bits 8 to 11) and leaves the text
// in the engine's decode buffer, the symbol's place in the run and its reading
// direction; otherwise kNoSymbol.
using WidthDecoder = int32_t (*)(LinearDecoder& engine, WidthDecode& read);

// "No symbol here": the run holds no symbol of the decoder's symbology.
constexpr int32_t kNoSymbol = -1;

// A symbol seen whose check character is wrong is still read; the check-valid
// result tells it apart.
constexpr uint8_t kCheckFailed = 0;
constexpr uint8_t kCheckPassed = 1;

struct WidthDecoderEntry {
    uint32_t flag;
    WidthDecoder decode;
};

int32_t decodeCode128(LinearDecoder& engine, WidthDecode& read);
int32_t decodeEan13(LinearDecoder& engine, WidthDecode& read);
int32_t decodeEan8(LinearDecoder& engine, WidthDecode& read);
int32_t decodeUpcE(LinearDecoder& engine, WidthDecode& read);
int32_t decodeCode39(LinearDecoder& engine, WidthDecode& read);
int32_t decodeCodabar(LinearDecoder& engine, WidthDecode& read);
int32_t decodeInterleaved2of5(LinearDecoder& engine, WidthDecode& read);
int32_t decodePostnet(LinearDecoder& engine, WidthDecode& read);
int32_t decodeIntelligentMail(LinearDecoder& engine, WidthDecode& read);
int32_t decodePharmacode(LinearDecoder& engine, WidthDecode& read);

// The order in which a run is offered: the first enabled decoder that reads
// it wins, and Pharmacode, which reads almost any run, comes last.
inline constexpr WidthDecoderEntry kWidthDecoders[] = {
    {symbologyFlag(kCode128), decodeCode128},
    {symbologyFlag(kEan13), decodeEan13},
    {symbologyFlag(kEan8), decodeEan8},
    {symbologyFlag(kUpcE), decodeUpcE},
    {symbologyFlag(kCode39), decodeCode39},
    {symbologyFlag(kCodabar), decodeCodabar},
    {symbologyFlag(kInterleaved2of5), decodeInterleaved2of5},
    {symbologyFlag(kPostnet), decodePostnet},
    {symbologyFlag(kIntelligentMail), decodeIntelligentMail},
    {symbologyFlag(kPharmacode), decodePharmacode},
};
static_assert(std::size(kWidthDecoders) == 10);
