/*
 * Carries the built-in demos and loads them into an Inspection. The one DemoMgr is built at the
 * first GetDemoMgr call and fills its slots by the edition in force at that moment. A load runs
 * from LoadDemoInspection through DemoMgr::getInspection, which checks the slot, to
 * Demo::getInspection, which parses the document; the manager then sets the level and the field of
 * view. activateDemo only records a slot and loads nothing.
 */
#include "datastore/demo/DemoMgr.h"

#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Album.h"

#include <cstdio>
#include <vector>

namespace {

// The loader's temporary texts.
constexpr uint32_t kDemoHeapBytes = 400000;

// The lengths are references because their values are defined in another source file: the table
// binds to them, and they are read only when the manager is built.
struct BuiltInDemo {
    int32_t slot;
    const char* document;
    const uint32_t& documentLength;
    const uint8_t* binary;
    const uint32_t& binaryLength;
    // Indices into kTolvDemoImages; each demo sees good and bad parts.
    int32_t images[kMaxDemoImages];
    // Must equal the number of indices listed: the unused places are zero, so a larger count would
    // add image 0 again.
    int32_t imageCount;
};
const BuiltInDemo kTolvDemos[] = {
    {kAreaDemo, kAreaDemoDocument, kAreaDemoDocumentLength, kAreaDemoBinary,
     kAreaDemoBinaryLength, {0, 1, 3, 5, 6, 8}, 6},
    {kMatchDemo, kMatchDemoDocument, kMatchDemoDocumentLength, kMatchDemoBinary,
     kMatchDemoBinaryLength, {0, 1, 2, 4, 5, 6, 7, 8}, 8},
    {kBlemishDemo, kBlemishDemoDocument, kBlemishDemoDocumentLength, kBlemishDemoBinary,
     kBlemishDemoBinaryLength, {0, 2, 3, 4, 6, 7, 8}, 7},
    {kSortDemo, kSortDemoDocument, kSortDemoDocumentLength, kSortDemoBinary,
     kSortDemoBinaryLength, {9, 10, 11, 12, 13, 14}, 6},
};

bool isEditionsDemo(int32_t slot) {
    if (GetEdition() == Edition::Tolv)
        return slot >= kAreaDemo && slot <= kSortDemo;
    return slot == kBarcodeDemo;
}

} // namespace

// Only the pointers are kept, so the buffers must outlive the demo.
void Demo::Init(const char* newDocument, uint32_t newDocumentLength, const uint8_t* newBinary,
                uint32_t newBinaryLength) {
    document = newDocument;
    documentLength = newDocumentLength;
    binary = newBinary;
    binaryLength = newBinaryLength;
    imageCount = 0;
}

bool Demo::addImage(const DemoImage& image) {
    if (imageCount >= kMaxDemoImages)
        return false;
    // Stores the image's address, so the image must stay in place as long as the demo.
    images[imageCount++] = &image;
    return true;
}

bool Demo::getInspection(Inspection& inspection) const {
    // Cleared before any check, so that a failed call never leaves the caller's former inspection
    // in place.
    inspection.clear();
    if (document == nullptr || binary == nullptr) {
        std::printf("ERROR: Demo::getInspection: one of the inspection buffers is NULL.\n");
        return false;
    }
    // Declared before the heap that works in it, so it is released after the heap.
    std::vector<uint8_t> heapBuffer(kDemoHeapBytes);
    BlockHeap heap;
    heap.init(heapBuffer.data(), kDemoHeapBytes);
    uint32_t version = 0;
    if (!inspection.loadFromXml(document, documentLength, binary, binaryLength, &heap, false, false,
                                version)) {
        // Nothing half-read is left for the caller to run.
        inspection.clear();
        std::printf("ERROR: Demo::getInspection: error while loading inspection from buffers.\n");
        return false;
    }
    return true;
}

DemoMgr::DemoMgr() {
    if (GetEdition() != Edition::Tolv) {
        Demo& demo = demos[kBarcodeDemo];
        demo.Init(kBarcodeDemoDocument, kBarcodeDemoDocumentLength, kBarcodeDemoBinary,
                  kBarcodeDemoBinaryLength);
        // addImage refuses images past kMaxDemoImages and its answer is not looked at, so further
        // ones would be left out without a message.
        for (int32_t i = 0; i < kMarqDemoImageCount; ++i)
            demo.addImage(kMarqDemoImages[i]);
        activeSlot = kBarcodeDemo;
        return;
    }
    for (const BuiltInDemo& d : kTolvDemos) {
        Demo& demo = demos[d.slot];
        demo.Init(d.document, d.documentLength, d.binary, d.binaryLength);
        for (int32_t i = 0; i < d.imageCount; ++i)
            demo.addImage(kTolvDemoImages[d.images[i]]);
    }
    activeSlot = kAreaDemo;
}

void DemoMgr::activateDemo(int32_t slot) {
    if (!isEditionsDemo(slot)) {
        std::printf("ERROR: DemoMgr::activateDemo (%d) is not a valid Demo ID\n", slot);
        slot = kAreaDemo;
    }
    activeSlot = slot;
}

bool DemoMgr::getInspection(int32_t slot, Inspection& inspection) const {
    // Guards the array only. A slot that the edition leaves empty passes here and fails in
    // Demo::getInspection, where its document is null.
    if (slot < 0 || slot >= kDemoCount) {
        std::printf("ERROR: DemoMgr::getInspection (%d) is not a valid Demo ID\n", slot);
        return false;
    }
    if (!demos[slot].getInspection(inspection)) {
        std::printf("ERROR: DemoMgr::getInspection unable to get inspection for demo (%d)\n", slot);
        return false;
    }
    // Set after the load, so that nothing the load does can replace these values. The corners are
    // inclusive, hence the minus 1.
    inspection.CapLevel = 0;
    inspection.setFOV(0, 0, VC::kSensorWidth - 1, VC::kSensorHeight - 1);
    return true;
}

DemoMgr& GetDemoMgr() {
    static DemoMgr manager;
    return manager;
}

int32_t LoadDemoInspection(int32_t slot, Inspection* inspection) {
    // A null inspection answers 1 before the manager is touched or built.
    return inspection != nullptr && GetDemoMgr().getInspection(slot, *inspection) ? 0 : 1;
}
