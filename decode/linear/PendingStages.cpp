#include "decode/linear/LinearDecoder.h"

// The postal search and the Intelligent Mail decoder are still to come: until
// then a postal selection finds nothing and no run reads as Intelligent Mail.

bool LinearDecoder::searchPostal() {
    return false;
}

int32_t decodeIntelligentMail(LinearDecoder&, WidthDecode&) { return kNoSymbol; }
