/*
 * Holds the data and position of decoded codes and failed reads, and turns the decoders' corner
 * lists into the region's own corner order. Data come in as a CodeData view in one of three forms,
 * are read through unit(), and storeData() keeps them as bytes or as UTF-16 in a buffer from the
 * code's heap. data() hands them out again as a view, so callers need not know which of the two
 * buffers is set. Comparing two codes or two failed reads stops at the first difference.
 */
#include "inspection/Barcode.h"

#include "inspection/CodeText.h"
#include "inspection/Tool.h"
#include "vision/base/WorkBuffer.h"

#include <cstdio>

namespace Insp {

namespace {

constexpr CodeText kReasonTexts[] = {
    {kBadReadUndecodable, "Unable to decode symbol"},
    {kBadReadQuietZoneOrTiming, "Poor quietzone or timing pattern"},
    {kBadReadLinearChecksum, "Linear checksum failed"},
    {kBadReadLinearNotConfirmed, "Linear not confirmed"},
    {kBadReadLinearNoQuietZone, "Linear no quietzone"},
    {kBadReadUnknown, "<Unknown>"},
};

// The decoders' corner order, as indices of the region's corners.
constexpr int32_t kDecoderCornerOrder[CodeRegion::kCornerCount] = {
    CodeRegion::kUpperLeft, CodeRegion::kLowerLeft, CodeRegion::kLowerRight,
    CodeRegion::kUpperRight};

} // namespace

const char* badReadReasonText(int32_t reason) {
    return textOfCode(kReasonTexts, reason, "No Symbol Found");
}

bool CodeRegion::isEqual(const CodeRegion& other) const {
    if (valid != other.valid)
        return false;
    if (!valid)
        return true;
    for (int32_t i = 0; i < kCornerCount; ++i)
        if (corners[i] != other.corners[i])
            return false;
    return true;
}

void CodeRegion::scale(float factor) {
    for (VC::FloatPoint& corner : corners)
        corner = VC::FloatPoint(corner.x * factor, corner.y * factor);
}

// A corner with row 30 and column 12 becomes the point (12, 30), and the decoder's second corner,
// the lower left, lands at index 2.
CodeRegion regionFromDecoderCorners(const DecoderCorner (&corners)[CodeRegion::kCornerCount]) {
    CodeRegion region;
    region.valid = true;
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        region.corners[kDecoderCornerOrder[i]] = VC::FloatPoint(corners[i].column, corners[i].row);
    return region;
}

char16_t CodeData::unit(int32_t index) const {
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (form) {
    case kUnits:
        return static_cast<const char16_t*>(data)[index];
    case kUnitPairs:
        // Putting the bytes together low byte first does not depend on the host's byte order or on
        // alignment: 0x41 0x00 gives 0x0041.
        return static_cast<char16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
    default:
        return bytes[index];
    }
}

Barcode::~Barcode() {
    freeData();
}

void Barcode::freeData() {
    VC::giveBackWorkBuffer(heap, myData);
    VC::giveBackWorkBuffer(heap, myWideData);
    // Cleared so that a later call does not give the same buffer back twice, and because data()
    // picks the form by which pointer is set.
    myData = nullptr;
    myWideData = nullptr;
    myDataLength = 0;
}

// The new data are made before the old are given back: the caller's data
// may be a copy of them.
int32_t Barcode::storeData(const CodeData& data, bool wide) {
    // 64-bit sizes keep count + 1 from overflowing; three wide units need (3 + 1) * 2 = 8 bytes.
    const int64_t unitBytes = wide ? sizeof(char16_t) : 1;
    // A terminator follows the data for readers that expect one.
    uint8_t* buffer = VC::takeWorkBuffer(heap, (int64_t{data.count} + 1) * unitBytes);
    if (buffer == nullptr)
        return kToolOutOfMemory;
    auto* units = reinterpret_cast<char16_t*>(buffer);
    for (int32_t i = 0; i < data.count; ++i) {
        const char16_t unit = data.unit(i);
        if (wide)
            units[i] = unit;
        else
            buffer[i] = static_cast<uint8_t>(unit & 0xFF);
    }
    if (wide)
        units[data.count] = u'\0';
    else
        buffer[data.count] = 0;
    // freeData zeroes the pointers and the length, so the new ones are set after it; from here on
    // the caller's view may be dangling.
    freeData();
    if (wide)
        myWideData = units;
    else
        myData = buffer;
    myDataLength = data.count;
    return 0;
}

// The view borrows the buffer and is good until the next successful storeData or the end of the
// code; an empty code gives a count of 0.
CodeData Barcode::data() const {
    CodeData d;
    d.form = myWideData != nullptr ? CodeData::kUnits : CodeData::kBytes;
    d.data = myWideData != nullptr ? static_cast<const void*>(myWideData) : myData;
    d.count = d.data != nullptr ? myDataLength : 0;
    return d;
}

bool Barcode::isEqual(const Barcode& other) const {
    if (printDifference(myType != other.myType, "BARCODE COMPARISON: myType not equal\n") ||
        printDifference(myDataLength != other.myDataLength,
                        "BARCODE COMPARISON: myDataLength not equal\n") ||
        printDifference((myData == nullptr) != (other.myData == nullptr),
                        "BARCODE COMPARISON: myData is NULL in one object bu not the other\n"))
        return false;
    // The lengths were found equal above, so one index serves both buffers.
    if (myData != nullptr)
        for (int32_t i = 0; i < myDataLength; ++i)
            if (myData[i] != other.myData[i]) {
                std::printf("BARCODE COMPARISON: myData differs at index %d\n", i);
                return false;
            }
    return !printDifference(!myRegion.isEqual(other.myRegion),
                            "BARCODE COMPARISON: myRegion not equal\n");
}

bool BadBarcode::isEqual(const BadBarcode& other) const {
    return !printDifference(myReason != other.myReason,
                            "BADBARCODE COMPARISON: myReason not equal\n") &&
           !printDifference(!myRegion.isEqual(other.myRegion),
                            "BADBARCODE COMPARISON: myRegion not equal\n");
}

} // namespace Insp
