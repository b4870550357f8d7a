/*
 * Writes and reads the binary block in which tools keep arrays too bulky for the document. On
 * saving, an array writer has beginComponent check the room, write the header and advance the
 * shared position and count, and then fills the reserved payload element by element. On loading,
 * findComponent walks from header to header until the key matches, and the array reader decodes
 * the payload it returns. The writer and reader of an element kind share one size constant and
 * must handle the fields in the same order.
 */
#include "inspection/BinaryBlock.h"

#include "vision/base/ByteReader.h"

#include <cstdio>
#include <cstring>

namespace Insp {

namespace {

// Pads the unused tail of both headers. The decoders step over these bytes without looking at
// them.
constexpr uint8_t kFill = 0xFF;
// Key 4, payload length 4 and element size 2 make 10 bytes; 6 more fill the 16-byte component
// header.
constexpr uint32_t kComponentFillBytes = 6;
// The reserved word 4, the zero 2 and the count 2 make 8 bytes; 4 more fill the 12-byte block
// header.
constexpr uint32_t kHeaderFillBytes = 4;
// The element sizes must equal what the matching writer puts per element. beginComponent reserves
// the payload from them and readArrayComponent divides by them to get the count, so a wrong size
// would overrun the payload or misplace the elements.
constexpr uint16_t kGradientPointSize = 6;
constexpr uint16_t kShortPointSize = 4;
constexpr uint16_t kIntSize = 4;
// Three floats take 12 bytes, the quality 4 and the two extra-edge values 2 each, 20 in all.
constexpr uint16_t kMatchSize = 20;

uint8_t* fill(uint8_t* position, uint32_t count) {
    std::memset(position, kFill, count);
    return position + count;
}

// The component's payload bytes, or -1 when they pass 32 bits.
int64_t payloadBytes(uint16_t elementSize, uint32_t elementCount) {
    // Widened before multiplying, as the product can pass 32 bits: 20 bytes times 300,000,000
    // elements is 6,000,000,000, above 4,294,967,295, and answers -1 instead of a wrapped small
    // size.
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * elementCount;
    return bytes > UINT32_MAX ? -1 : static_cast<int64_t>(bytes);
}

// The read's own answer is not passed on. Callers rely on readArrayComponent, which asks for no
// more elements than the payload length holds.
uint16_t readU16(VC::ByteReader& payload) {
    uint16_t value = 0;
    payload.readU16BigEndian(value);
    return value;
}

uint32_t floatBits(float value) {
    uint32_t bits = 0;
    // Copying the bytes keeps the exact bit pattern, where a cast would convert the number and a
    // pointer cast would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// Keeps the low byte of each number, so tool 258 gets the same key byte as tool 2. Keys tell tools
// apart only while their numbers stay within 0 to 255.
ComponentKey toolComponentKey(int32_t toolNumber, int32_t toolType, uint8_t item, int32_t sub) {
    return ComponentKey{static_cast<uint8_t>(toolNumber), static_cast<uint8_t>(toolType), item,
                        static_cast<uint8_t>(sub)};
}

uint8_t* BinaryFileHeader::encode(uint8_t* buffer, uint32_t capacity) const {
    if (buffer == nullptr || capacity < encodedSize)
        return buffer;
    uint8_t* p = putU32(buffer, reserved);
    // Two zero bytes hold the place before the count, which therefore lies at offset 6; decode
    // reads them into a variable it drops.
    p = putU16(p, 0);
    p = putU16(p, componentCount);
    return fill(p, kHeaderFillBytes);
}

const uint8_t* BinaryFileHeader::decode(const uint8_t* bytes, uint32_t length) {
    VC::ByteReader reader(bytes, length);
    uint16_t zero = 0;
    // The null and length tests come first, so a short buffer is refused before a field of this
    // header is changed.
    if (bytes == nullptr || length < encodedSize || !reader.readU32BigEndian(reserved) ||
        !reader.readU16BigEndian(zero) || !reader.readU16BigEndian(componentCount))
        return nullptr;
    return bytes + encodedSize;
}

uint8_t* BinaryComponentHeader::encode(uint8_t* buffer, uint32_t capacity) const {
    if (buffer == nullptr || capacity < encodedSize)
        return buffer;
    // Offsets 0 to 3 hold the key, 4 to 7 the payload length, 8 and 9 the element size, and 10 to
    // 15 the fill. decode depends on this order.
    uint8_t* p = putU8(buffer, key.tool);
    p = putU8(p, key.type);
    p = putU8(p, key.item);
    p = putU8(p, key.sub);
    p = putU32(p, payloadLength);
    p = putU16(p, elementSize);
    return fill(p, kComponentFillBytes);
}

const uint8_t* BinaryComponentHeader::decode(const uint8_t* bytes, uint32_t length) {
    VC::ByteReader reader(bytes, length);
    if (bytes == nullptr || length < encodedSize || !reader.readU8(key.tool) ||
        !reader.readU8(key.type) || !reader.readU8(key.item) || !reader.readU8(key.sub) ||
        !reader.readU32BigEndian(payloadLength) || !reader.readU16BigEndian(elementSize))
        return nullptr;
    // Returns the position past the whole header, fill included, rather than where the last read
    // stopped.
    return bytes + encodedSize;
}

// Here `first` is the first component's header and `blockLength` counts from there, without the
// 12-byte block header. When null is returned, `header` may hold the last component visited, so
// its contents count only with a payload.
const uint8_t* findComponent(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                             BinaryComponentHeader& header) {
    if (first == nullptr)
        return nullptr;
    VC::ByteReader reader(first, blockLength);
    // With payloads of 10 and 8 bytes the components take 50 bytes. After the first header 34
    // remain, the skip leaves 24, the second header leaves 8, and its 8-byte payload just fits.
    // Fewer than 16 bytes left over end the walk.
    while (reader.remaining() >= BinaryComponentHeader::encodedSize) {
        const uint8_t* payload = header.decode(reader.take(BinaryComponentHeader::encodedSize),
                                               BinaryComponentHeader::encodedSize);
        // Must come before the key test, so that a returned payload has its full stated length
        // inside the block.
        if (header.payloadLength > reader.remaining()) {
            std::printf("findComponent: a component of %u bytes runs past the end of the block "
                        "(%lld bytes left)\n",
                        header.payloadLength, static_cast<long long>(reader.remaining()));
            return nullptr;
        }
        // The first match wins; a later component with the same key is not reached.
        if (header.key == key)
            return payload;
        reader.skip(header.payloadLength);
    }
    return nullptr;
}

// Reserves space without clearing it, so the caller must write the whole payload. `position` and
// `count` change only on success, which leaves a refused component without a trace in the block.
uint8_t* beginComponent(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                        ComponentKey key, uint16_t elementSize, uint32_t elementCount) {
    const int64_t payload = payloadBytes(elementSize, elementCount);
    // Signed 64-bit arithmetic makes the room negative, not huge, if the position is already past
    // the capacity.
    const int64_t room = static_cast<int64_t>(capacity) - position;
    // The test is strict, so at least one byte of the capacity stays unused. With 36 bytes left, a
    // 19-byte payload is accepted (16 + 19 = 35) and a 20-byte one is refused.
    if (block == nullptr || payload < 0 || BinaryComponentHeader::encodedSize + payload >= room) {
        std::printf("beginComponent: a component of %lld bytes does not fit the %lld bytes left "
                    "in the block\n",
                    static_cast<long long>(payload), static_cast<long long>(room));
        return nullptr;
    }
    BinaryComponentHeader header;
    header.key = key;
    header.payloadLength = static_cast<uint32_t>(payload);
    header.elementSize = elementSize;
    uint8_t* start = header.encode(block + position, static_cast<uint32_t>(room));
    // Moves past the payload before the caller has filled it; the next component starts here
    // whatever the caller writes.
    position += BinaryComponentHeader::encodedSize + static_cast<uint32_t>(payload);
    ++count;
    return start;
}

bool writeByteComponent(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                        ComponentKey key, const uint8_t* bytes, uint32_t length) {
    uint8_t* p = beginComponent(block, capacity, position, count, key, 1, length);
    // An empty component is just its header, and `bytes` may then be null because the copy is
    // skipped.
    if (p != nullptr && length > 0)
        std::memcpy(p, bytes, length);
    return p != nullptr;
}

bool writeGradientPointArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                             ComponentKey key, const HeapArray<VC::GradientPoint>& points) {
    return writeArrayComponent(block, capacity, position, count, key, kGradientPointSize, points,
                               [](uint8_t* p, const VC::GradientPoint& point) {
                                   // Coordinates are stored as their 16-bit two's complement
                                   // pattern: -1 becomes FF FF, and the reader's cast to int16_t
                                   // restores it.
                                   p = putU16(p, static_cast<uint16_t>(point.x));
                                   p = putU16(p, static_cast<uint16_t>(point.y));
                                   return putU16(p, point.edge);
                               });
}

bool writeShortPointArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                          ComponentKey key, const HeapArray<VC::ShortPoint>& points) {
    return writeArrayComponent(block, capacity, position, count, key, kShortPointSize, points,
                               [](uint8_t* p, const VC::ShortPoint& point) {
                                   p = putU16(p, static_cast<uint16_t>(point.x));
                                   return putU16(p, static_cast<uint16_t>(point.y));
                               });
}

bool writeIntArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                   ComponentKey key, const HeapArray<int32_t>& values) {
    return writeArrayComponent(
        block, capacity, position, count, key, kIntSize, values,
        [](uint8_t* p, int32_t value) { return putU32(p, static_cast<uint32_t>(value)); });
}

bool writeMatchArray(uint8_t* block, uint32_t capacity, uint32_t& position, uint32_t& count,
                     ComponentKey key, const VC::MatchList& matches) {
    return writeArrayComponent(block, capacity, position, count, key, kMatchSize, matches,
                               [](uint8_t* p, const VC::FeatureFindMatch& match) {
                                   // Fields go out at offsets 0, 4, 8, 12, 16 and 18;
                                   // readMatchArray must take them back in the same order.
                                   p = putFloat(p, match.position.x);
                                   p = putFloat(p, match.position.y);
                                   p = putFloat(p, match.angle);
                                   p = putU32(p, static_cast<uint32_t>(match.quality));
                                   p = putU16(p, static_cast<uint16_t>(match.extraEdgeStart));
                                   return putU16(p, static_cast<uint16_t>(match.extraEdgeCount));
                               });
}

bool readGradientPointArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                            HeapArray<VC::GradientPoint>& points) {
    return readArrayComponent(first, blockLength, key, kGradientPointSize, points,
                              [](VC::ByteReader& payload) {
                                  // The coordinates are read into locals because C++ does not fix
                                  // the order in which arguments are evaluated; reading both
                                  // inside the constructor call could swap x and y.
                                  const auto x = static_cast<int16_t>(readU16(payload));
                                  const auto y = static_cast<int16_t>(readU16(payload));
                                  return VC::GradientPoint(x, y, readU16(payload));
                              });
}

bool readShortPointArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                         HeapArray<VC::ShortPoint>& points) {
    return readArrayComponent(first, blockLength, key, kShortPointSize, points,
                              [](VC::ByteReader& payload) {
                                  // x is read in its own statement so that it surely comes before
                                  // y.
                                  const auto x = static_cast<int16_t>(readU16(payload));
                                  return VC::ShortPoint(x, static_cast<int16_t>(readU16(payload)));
                              });
}

bool readIntArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                  HeapArray<int32_t>& values) {
    return readArrayComponent(first, blockLength, key, kIntSize, values,
                              [](VC::ByteReader& payload) {
                                  int32_t value = 0;
                                  payload.readI32BigEndian(value);
                                  return value;
                              });
}

bool readMatchArray(const uint8_t* first, uint32_t blockLength, ComponentKey key,
                    VC::MatchList& matches) {
    return readArrayComponent(first, blockLength, key, kMatchSize, matches,
                              [](VC::ByteReader& payload) {
                                  VC::FeatureFindMatch match;
                                  // Reads run in the order writeMatchArray stored the fields,
                                  // since the reader simply advances through the payload.
                                  payload.readFloatBigEndian(match.position.x);
                                  payload.readFloatBigEndian(match.position.y);
                                  payload.readFloatBigEndian(match.angle);
                                  payload.readI32BigEndian(match.quality);
                                  match.extraEdgeStart = static_cast<int16_t>(readU16(payload));
                                  match.extraEdgeCount = static_cast<int16_t>(readU16(payload));
                                  return match;
                              });
}

// The put functions check no bounds. They rely on the room beginComponent reserved, and return the
// next position so that calls can be chained.
uint8_t* putU8(uint8_t* position, uint8_t value) {
    position[0] = value;
    return position + 1;
}

uint8_t* putU16(uint8_t* position, uint16_t value) {
    // Shifting gives the same byte order on any machine: 0x1234 is stored as 12 34.
    position[0] = static_cast<uint8_t>(value >> 8);
    position[1] = static_cast<uint8_t>(value);
    return position + 2;
}

uint8_t* putU32(uint8_t* position, uint32_t value) {
    position[0] = static_cast<uint8_t>(value >> 24);
    position[1] = static_cast<uint8_t>(value >> 16);
    position[2] = static_cast<uint8_t>(value >> 8);
    position[3] = static_cast<uint8_t>(value);
    return position + 4;
}

uint8_t* putFloat(uint8_t* position, float value) {
    return putU32(position, floatBits(value));
}

} // namespace Insp
