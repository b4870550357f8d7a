#pragma once

#include <cstdint>

namespace Insp {

// The symbology of a decoded code, and the bits of the Barcode tool's
// symbology selection. Stored in inspection documents.
enum BarcodeType : int32_t {
    kBarcodeDataMatrix = 1,
    kBarcodeCode128 = 2,
    kBarcodeCode39 = 4,
    kBarcodeCodabar = 8,
    kBarcodeInterleaved2of5 = 16,
    kBarcodeEan13 = 32,
    kBarcodeEan8 = 64,
    kBarcodeUpcE = 128,
    kBarcodePostnet = 256,
    kBarcodePharmacode = 512,
    kBarcodeIntelligentMail = 1024,
    kBarcodeQrCode = 2048,       // QR Code and Micro QR
    kBarcodeAllLinear = 0x10000, // selection only
};

// Every code a stored code may have lies in this range.
constexpr int32_t kFirstBarcodeType = kBarcodeDataMatrix;
constexpr int32_t kLastBarcodeType = kBarcodeQrCode;
// The bits a selection may hold.
constexpr uint32_t kBarcodeSelectionBits = 0x10FFF;

// The name the diagnostic print gives a code; "<unknown>" for any other.
const char* barcodeTypeName(int32_t type);

} // namespace Insp
