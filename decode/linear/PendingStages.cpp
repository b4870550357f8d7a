#include "decode/linear/LinearDecoder.h"

// The searches and the symbology decoders are still to come: until then a
// decode finds nothing and every run is refused.

bool LinearDecoder::searchLinear() {
    return false;
}

bool LinearDecoder::searchPostal() {
    return false;
}

int32_t decodeCode128(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeEan13(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeEan8(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeUpcE(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeCode39(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeCodabar(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeInterleaved2of5(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodePostnet(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodeIntelligentMail(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
int32_t decodePharmacode(LinearDecoder&, WidthDecode&) {
    return kNoSymbol;
}
