#include "decode/linear/LinearDecoder.h"

// The searches and the Intelligent Mail decoder are still to come: until then
// a decode finds nothing and no run reads as Intelligent Mail.

bool LinearDecoder::searchLinear() {
    return false;
}

bool LinearDecoder::searchPostal() {
    return false;
}

int32_t decodeIntelligentMail(LinearDecoder&, WidthDecode&) { return kNoSymbol; }
