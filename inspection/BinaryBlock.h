#pragma once

#include "vision/base/ByteReader.h"
#include "vision/base/HeapArray.h"
#include "vision/geometry/Point.h"
#include "vision/pattern/FeatureFindMatch.h"

#include <cstdint>

// The binary component block that carries an inspection's bulky data beside
// its document: a 12-byte block header, then components, each a 16-byte
// header and its payload. Every number is big-endian. Tools write and find
// their components by a 4-byte key.
namespace Insp {

// Tool number (the tool's index in the inspection), tool type id, item
// within the tool, sub-index (0 where not used).
struct ComponentKey {
    uint8_t tool = 0;
    uint8_t type = 0;
    uint8_t item = 0;
    uint8_t sub = 0;

    bool operator==(const ComponentKey& other) const {
        return tool == other.tool && type == other.type && item == other.item &&
               sub == other.sub;
    }
};

// The key of one of a tool's components: its number and type id cut to a
// byte each, the item and the sub-index.
ComponentKey toolComponentKey(int32_t toolNumber, int32_t toolType, uint8_t item, int32_t sub = 0);

struct BinaryFileHeader {
    static constexpr uint32_t encodedSize = 12;

    // Writes the 12 bytes and returns the position after them; with less room
    // it writes nothing and returns the buffer.
    uint8_t* encode(uint8_t* buffer, uint32_t capacity) const;
    // The position of the first component; null for fewer than 12 bytes.
    const uint8_t* decode(const uint8_t* bytes, uint32_t length);

    // Written as 0; readers ignore it.
    uint32_t reserved = 0;
    uint16_t componentCount = 0;
};

struct BinaryComponentHeader {
    static constexpr uint32_t encodedSize = 16;

    // As BinaryFileHeader: nothing written below 16 bytes of room.
    uint8_t* encode(uint8_t* buffer, uint32_t capacity) const;
    // The payload position; null for fewer than 16 bytes.
    const uint8_t* decode(const uint8_t* bytes, uint32_t length);

    ComponentKey key;
    uint32_t payloadLength = 0;
    uint16_t elementSize = 0;
};

// The payload of the first component with the key, its header in `header`.
// The walk trusts no length: a component whose header and payload do not lie
// within the block ends it, and what follows is not looked at.
const uint8_t* findComponent(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                             BinaryComponentHeader& header);

// Writing at `position` in a block of `capacity` bytes, counting the
// components in `count`. A component is written only when its header and
// payload lie before the end of the capacity; otherwise nothing is written
// and the answer is false, which fails the save.

// The header, with room for `elementCount` elements of `elementSize` bytes
// reserved after it; the payload position, or null.
uint8_t* beginComponent(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                        ComponentKey key, uint16_t elementSize, uint32_t elementCount);
bool writeByteComponent(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                        ComponentKey key, const uint8_t* bytes, uint32_t length);
bool writeGradientPointArray(uint8_t* block, uint32_t capacity, uint32_t& position,
                             uint32_t& count, ComponentKey key,
                             const HeapArray<VC::GradientPoint>& points);
bool writeShortPointArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                          ComponentKey key, const HeapArray<VC::ShortPoint>& points);
bool writeIntArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                   ComponentKey key, const HeapArray<int32_t>& values);
// Matches and symmetries: position, angle, quality and the extra-edge range.
bool writeMatchArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                     ComponentKey key, const VC::MatchList& matches);
// An array of any element kind: the header, then each element as `put`
// writes it at a position and returns the position after it.
template <class T, class Put>
bool writeArrayComponent(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                         ComponentKey key, uint16_t elementSize, const HeapArray<T>& array,
                         Put put) {
    const uint32_t n = array.count > 0 ? static_cast<uint32_t>(array.count) : 0;
    uint8_t* p = beginComponent(block, capacity, position, count, key, elementSize, n);
    for (uint32_t i = 0; p != nullptr && i < n; ++i)
        p = put(p, array[i]);
    return p != nullptr;
}

// Reading: false when there is no such component (or it cannot be held).
// The array is emptied, given room for every element and one more, and
// filled in order.
bool readGradientPointArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                            HeapArray<VC::GradientPoint>& points);
bool readShortPointArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                         HeapArray<VC::ShortPoint>& points);
bool readIntArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                  HeapArray<int32_t>& values);
// The members a match does not store read back as a new match has them.
bool readMatchArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                    VC::MatchList& matches);
// Any element kind: each element as `get` reads it from the payload (whose
// length was checked against the block).
template <class T, class Get>
bool readArrayComponent(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                        uint16_t elementSize, HeapArray<T>& array, Get get) {
    BinaryComponentHeader header;
    const uint8_t* bytes = findComponent(first, blockLength, key, header);
    if (bytes == nullptr)
        return false;
    const int64_t count = header.payloadLength / elementSize;
    if (count + 1 > INT32_MAX || !array.reset(static_cast<int32_t>(count + 1)))
        return false;
    VC::ByteReader payload(bytes, header.payloadLength);
    for (int64_t i = 0; i < count; ++i)
        array.append(get(payload));
    return true;
}

// Big-endian values at a position that advances, inside a payload reserved
// by beginComponent. Payloads are read with VC::ByteReader's big-endian reads.
uint8_t* putU8(uint8_t* position, uint8_t value);
uint8_t* putU16(uint8_t* position, uint16_t value);
uint8_t* putU32(uint8_t* position, uint32_t value);
// The float's bits, as putU32 writes them.
uint8_t* putFloat(uint8_t* position, float value);

} // namespace Insp
