#pragma once

#include <cstdint>

// The built-in Barcode inspection, a document of version 1.0.0.
extern const char kBarcodeDemoDocument[];
extern const uint32_t kBarcodeDemoDocumentLength;
extern const uint8_t kBarcodeDemoBinary[];
extern const uint32_t kBarcodeDemoBinaryLength;

// The general-inspection edition's demos, each of one tool kind.
extern const char kAreaDemoDocument[];
extern const uint32_t kAreaDemoDocumentLength;
extern const uint8_t kAreaDemoBinary[];
extern const uint32_t kAreaDemoBinaryLength;
extern const char kMatchDemoDocument[];
extern const uint32_t kMatchDemoDocumentLength;
extern const uint8_t kMatchDemoBinary[];
extern const uint32_t kMatchDemoBinaryLength;
extern const char kBlemishDemoDocument[];
extern const uint32_t kBlemishDemoDocumentLength;
extern const uint8_t kBlemishDemoBinary[];
extern const uint32_t kBlemishDemoBinaryLength;
extern const char kSortDemoDocument[];
extern const uint32_t kSortDemoDocumentLength;
extern const uint8_t kSortDemoBinary[];
extern const uint32_t kSortDemoBinaryLength;

// A built-in image: a whole bitmap file.
struct DemoImage {
    const uint8_t* bytes;
    uint32_t length;
};
// Their images, 320 x 240 at 8 bits a pixel, RLE8: nine shared by the Area,
// Match and Blemish demos, then the Sort demo's six.
extern const DemoImage kTolvDemoImages[];
extern const int32_t kTolvDemoImageCount;
// The barcode reader's, of the same form: ten labels of the codes its Barcode
// demo reads, most with the two it looks for.
extern const DemoImage kMarqDemoImages[];
extern const int32_t kMarqDemoImageCount;
