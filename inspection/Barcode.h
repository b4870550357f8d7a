#pragma once

#include "inspection/BarcodeType.h"
#include "vision/base/Heapable.h"
#include "vision/geometry/Point.h"

#include <cstdint>

class BlockHeap;

namespace Insp {

// The most data one code holds: bytes, or UTF-16 units.
constexpr int32_t kMaxBarcodeDataLength = 7168;
// The type of a code whose type was never set.
constexpr int32_t kNoBarcodeType = INT32_MIN;

// Why a read failed.
constexpr int32_t kBadReadUndecodable = 1;
constexpr int32_t kBadReadQuietZoneOrTiming = 2;
constexpr int32_t kBadReadLinearChecksum = 3;
constexpr int32_t kBadReadLinearNotConfirmed = 4;
constexpr int32_t kBadReadLinearNoQuietZone = 5;
constexpr int32_t kBadReadUnknown = 1000;

const char* badReadReasonText(int32_t reason);

// Where a code lies: four corners in image pixels at the tool's level.
struct CodeRegion {
    static constexpr int32_t kUpperLeft = 0;
    static constexpr int32_t kUpperRight = 1;
    static constexpr int32_t kLowerLeft = 2;
    static constexpr int32_t kLowerRight = 3;
    static constexpr int32_t kCornerCount = 4;

    // Both invalid, or both valid with exactly the same corners.
    bool isEqual(const CodeRegion& other) const;
    void scale(float factor);

    bool valid = false;
    VC::FloatPoint corners[kCornerCount];
};

// A corner as the decoders report it.
struct DecoderCorner {
    float row;
    float column;
};

// The decoders list the corners upper left, lower left, lower right, upper
// right; the region holds them as points (x the column).
CodeRegion regionFromDecoderCorners(const DecoderCorner (&corners)[CodeRegion::kCornerCount]);

// Data handed to a code: `count` bytes, UTF-16 units, or UTF-16 units held
// as little-endian byte pairs (the stored form).
struct CodeData {
    enum Form { kBytes, kUnits, kUnitPairs };

    char16_t unit(int32_t index) const;

    Form form = kBytes;
    const void* data = nullptr;
    int32_t count = 0;
};

// One decoded code, on the inspection's heap; its data come from the same
// heap. It holds either 8-bit data or UTF-16 data, never both.
class Barcode : public VC::Heapable {
public:
    explicit Barcode(BlockHeap* dataHeap) : heap(dataHeap) {}
    ~Barcode();
    Barcode(const Barcode&) = delete;
    Barcode& operator=(const Barcode&) = delete;

    // Replaces the data, kept as UTF-16 when `wide`, else as the units' low
    // bytes. 20002 when there is no room; the data held before then stay.
    int32_t storeData(const CodeData& data, bool wide);
    // The data as units, whichever form they are kept in.
    CodeData data() const;
    // Prints the first difference; only 8-bit data are compared.
    bool isEqual(const Barcode& other) const;

    BlockHeap* heap;
    int32_t myType = kNoBarcodeType;
    uint8_t* myData = nullptr;
    char16_t* myWideData = nullptr;
    int32_t myDataLength = 0;
    CodeRegion myRegion;

private:
    void freeData();
};

// One failed read.
class BadBarcode : public VC::Heapable {
public:
    // Prints the first difference.
    bool isEqual(const BadBarcode& other) const;

    int32_t myReason = kBadReadUnknown;
    CodeRegion myRegion;
};

} // namespace Insp
