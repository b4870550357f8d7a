#pragma once

#include <cstdint>

class Inspection;

// One built-in inspection: its document and its binary component block.
class Demo {
public:
    void Init(const char* document, uint32_t documentLength, const uint8_t* binary,
              uint32_t binaryLength);
    // Clears the inspection and loads the demo into it; false, with a message
    // for the developer, when the demo is empty or does not load.
    bool getInspection(Inspection& inspection) const;

    const char* document = nullptr;
    uint32_t documentLength = 0;
    const uint8_t* binary = nullptr;
    uint32_t binaryLength = 0;
};

constexpr int32_t kDemoCount = 5;

// The demos the program carries: only slot 4, the Barcode inspection, holds
// one.
class DemoMgr {
public:
    DemoMgr();
    // The demo of the slot, on the full frame at the finest level.
    bool getInspection(int32_t slot, Inspection& inspection) const;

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
