/*
 * Names a symbology for diagnostic output by looking its code up in one constant table, which also
 * covers the selection-only all-linear code.
 */
#include "inspection/BarcodeType.h"

#include "inspection/CodeText.h"

namespace Insp {

namespace {

constexpr CodeText kTypeNames[] = {
    {kBarcodeDataMatrix, "Data Matrix"},
    {kBarcodeCode128, "Linear 128"},
    {kBarcodeCode39, "Linear 39"},
    {kBarcodeCodabar, "Codabar"},
    {kBarcodeInterleaved2of5, "Linear 2 of 5"},
    {kBarcodeEan13, "EAN 13"},
    {kBarcodeEan8, "EAN 8"},
    {kBarcodeUpcE, "UPCE"},
    {kBarcodePostnet, "Postnet"},
    {kBarcodePharmacode, "Pharmacode"},
    {kBarcodeIntelligentMail, "IMB"},
    {kBarcodeQrCode, "QR Code"},
    {kBarcodeAllLinear, "Linear (All)"},
};

} // namespace

// A combination of selection bits such as 3 has no entry of its own in the table.
const char* barcodeTypeName(int32_t type) {
    return textOfCode(kTypeNames, type, "<unknown>");
}

} // namespace Insp
