#pragma once

#include "datastore/demo/DemoInspection.h"

#include <cstdint>

class Inspection;

constexpr int32_t kMaxDemoImages = 10;

// One built-in inspection: its document, its binary component block and the
// images it is shown on.
class Demo {
public:
    // Also forgets the images.
    void Init(const char* document, uint32_t documentLength, const uint8_t* binary,
              uint32_t binaryLength);
    // False when the demo holds kMaxDemoImages already.
    bool addImage(const DemoImage& image);
    // Clears the inspection and loads the demo into it; false, with a message
    // for the developer, when the demo is empty or does not load.
    bool getInspection(Inspection& inspection) const;

    const char* document = nullptr;
    uint32_t documentLength = 0;
    const uint8_t* binary = nullptr;
    uint32_t binaryLength = 0;
    const DemoImage* images[kMaxDemoImages] = {};
    int32_t imageCount = 0;
};

constexpr int32_t kDemoCount = 5;

// The demos the program carries, by edition: the barcode reader's Barcode
// inspection in slot 4, or the general-inspection Area, Match, Blemish and
// Sort inspections in slots 0 to 3. The edition is set before the first use.
class DemoMgr {
public:
    DemoMgr();
    // The demo of the slot, on the full frame at the finest level.
    bool getInspection(int32_t slot, Inspection& inspection) const;
    // A slot the edition has no demo in prints a message and selects slot 0.
    void activateDemo(int32_t slot);

    Demo demos[kDemoCount];
    int32_t activeSlot = 0;
};

constexpr int32_t kAreaDemo = 0;
constexpr int32_t kMatchDemo = 1;
constexpr int32_t kBlemishDemo = 2;
constexpr int32_t kSortDemo = 3;
constexpr int32_t kBarcodeDemo = 4;

DemoMgr& GetDemoMgr();

// The demo of the slot into the inspection: 0, or 1 when it did not load.
int32_t LoadDemoInspection(int32_t slot, Inspection* inspection);
