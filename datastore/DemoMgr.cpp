/*
 * Loads an inspection that is built into the program. LoadDemoInspection asks the shared DemoMgr,
 * which checks the slot and has that slot's Demo parse its two buffers into the caller's
 * inspection; the manager then sets the level and field of view. A slot whose buffers were not
 * given through Init fails on its null pointers.
 */
#include "datastore/DemoMgr.h"

#include "datastore/DemoInspection.h"
#include "inspection/Inspection.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Album.h"

#include <cstdio>
#include <vector>

namespace {

// The loader's temporary texts.
constexpr uint32_t kDemoHeapBytes = 400000;

} // namespace

// Keeps the pointers without copying, so both buffers must outlive the Demo.
void Demo::Init(const char* newDocument, uint32_t newDocumentLength, const uint8_t* newBinary,
                uint32_t newBinaryLength) {
    document = newDocument;
    documentLength = newDocumentLength;
    binary = newBinary;
    binaryLength = newBinaryLength;
}

bool Demo::getInspection(Inspection& inspection) const {
    // Cleared before the checks, so a failure does not leave the caller's earlier inspection in
    // place.
    inspection.clear();
    if (document == nullptr || binary == nullptr) {
        std::printf("ERROR: Demo::getInspection: one of the inspection buffers is NULL.\n");
        return false;
    }
    // Backs the loader's heap and is freed on return, so nothing in the loaded inspection may
    // point into it.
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

DemoMgr::DemoMgr() : activeSlot(kBarcodeDemo) {
    demos[kBarcodeDemo].Init(kBarcodeDemoDocument, kBarcodeDemoDocumentLength, kBarcodeDemoBinary,
                             kBarcodeDemoBinaryLength);
}

bool DemoMgr::getInspection(int32_t slot, Inspection& inspection) const {
    // A bad slot returns before the inspection is touched, unlike a failed load, which leaves it
    // cleared.
    if (slot < 0 || slot >= kDemoCount) {
        std::printf("ERROR: DemoMgr::getInspection (%d) is not a valid Demo ID\n", slot);
        return false;
    }
    if (!demos[slot].getInspection(inspection)) {
        std::printf("ERROR: DemoMgr::getInspection unable to get inspection for demo (%d)\n", slot);
        return false;
    }
    // Set after the load, which starts by clearing the inspection. The far corner is inclusive,
    // hence the - 1.
    inspection.CapLevel = 0;
    inspection.setFOV(0, 0, VC::kSensorWidth - 1, VC::kSensorHeight - 1);
    return true;
}

DemoMgr& GetDemoMgr() {
    // Built on the first call and shared by all callers.
    static DemoMgr manager;
    return manager;
}

int32_t LoadDemoInspection(int32_t slot, Inspection* inspection) {
    return inspection != nullptr && GetDemoMgr().getInspection(slot, *inspection) ? 0 : 1;
}
