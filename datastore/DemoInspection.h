#pragma once

#include <cstdint>

// The built-in Barcode inspection, a document of version 1.0.0.
extern const char kBarcodeDemoDocument[];
extern const uint32_t kBarcodeDemoDocumentLength;
extern const uint8_t kBarcodeDemoBinary[];
extern const uint32_t kBarcodeDemoBinaryLength;
