/*
 * Checks the byte layout of inspection blocks, the writers that add components, and the search and
 * readers that take them out again. A Block carries one buffer through a test: the writers take
 * its length and count by reference and move them on, so components follow one another behind the
 * space kept for the file header. finish() comes after the last writer, when the count and length
 * are final, and before a reader is given components(). Expected bytes are spelled out as literals
 * or as text from saved::walkBlock, so a mistake shared by a writer and its reader still shows.
 */
#include "inspection/BinaryBlock.h"

#include "SavedInspection.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Insp::ComponentKey;

namespace {

using saved::Bytes;

// Components start at this offset, and the lengths given to the readers leave these bytes out.
constexpr uint32_t kHeaderBytes = Insp::BinaryFileHeader::encodedSize;

// A block being written the way the inspection writes one.
struct Block {
    explicit Block(uint32_t capacity) : bytes(capacity, 0) {}

    // The header is encoded last because it holds the component count. The resize then drops the
    // unused capacity, so that walkBlock sees a block ending with its last component.
    void finish() {
        Insp::BinaryFileHeader header;
        header.componentCount = static_cast<uint16_t>(count);
        header.encode(bytes.data(), length);
        bytes.resize(length);
    }
    const uint8_t* components() const { return bytes.data() + kHeaderBytes; }
    uint32_t componentBytes() const { return length - kHeaderBytes; }

    Bytes bytes;
    // Starts behind the header, not at 0, so the first component cannot land on the bytes that
    // finish() fills in.
    uint32_t length = kHeaderBytes;
    uint32_t count = 0;
};

// reset() gives the array room for exactly these values before they are appended; HeapArray takes
// that room from the heap it was constructed with.
template <class T> void fill(HeapArray<T>& array, const std::vector<T>& values) {
    array.reset(static_cast<int32_t>(values.size()));
    for (const T& v : values)
        array.append(v);
}

TEST(BinaryBlockTest, EncodesTheBlockAndComponentHeaders) {
    uint8_t block[12] = {};
    Insp::BinaryFileHeader header;
    // Two different bytes make the order visible: big-endian gives 1, 2 at offsets 6 and 7, where
    // a swapped write would give 2, 1.
    header.componentCount = 0x0102;
    EXPECT_EQ(header.encode(block, sizeof block), block + 12);
    EXPECT_EQ(Bytes(block, block + 12), (Bytes{0, 0, 0, 0, 0, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF}));

    uint8_t component[16] = {};
    Insp::BinaryComponentHeader c;
    c.key = ComponentKey{3, 6, 11, 2};
    c.payloadLength = 0x01020304;
    c.elementSize = 6;
    EXPECT_EQ(c.encode(component, sizeof component), component + 16);
    EXPECT_EQ(Bytes(component, component + 16),
              (Bytes{3, 6, 11, 2, 1, 2, 3, 4, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Decoding starts from a fresh header, so the values compared below can only come from the 16
    // bytes.
    Insp::BinaryComponentHeader read;
    EXPECT_EQ(read.decode(component, sizeof component), component + 16);
    EXPECT_TRUE(read.key == c.key);
    EXPECT_EQ(read.payloadLength, 0x01020304u);
    EXPECT_EQ(read.elementSize, 6);
}

TEST(BinaryBlockTest, HeadersNeedTheirWholeRoom) {
    uint8_t bytes[16];
    // The pattern shows any stray write: an encode one byte short of room has to return its input
    // pointer and leave all 16 bytes at 0xAB. A decode in the same position returns null instead.
    std::fill(std::begin(bytes), std::end(bytes), 0xAB);
    EXPECT_EQ(Insp::BinaryFileHeader().encode(bytes, 11), bytes);
    EXPECT_EQ(Insp::BinaryComponentHeader().encode(bytes, 15), bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 16), Bytes(16, 0xAB));
    Insp::BinaryFileHeader header;
    EXPECT_EQ(header.decode(bytes, 11), nullptr);
    Insp::BinaryComponentHeader component;
    EXPECT_EQ(component.decode(bytes, 15), nullptr);
    EXPECT_EQ(component.decode(nullptr, 16), nullptr);
}

TEST(BinaryBlockTest, ArraysRoundTripBigEndianAndAWalkerAgrees) {
    OwnedHeap heap(1 << 16);
    HeapArray<VC::GradientPoint> edges(0, &heap.heap);
    HeapArray<VC::ShortPoint> points(0, &heap.heap);
    HeapArray<int32_t> values(0, &heap.heap);
    // Negative values and one above 0x7FFF exercise the sign and the top bit of 16-bit fields:
    // -300 is stored as fed4, 700 as 02bc and 0xC123 as it stands.
    fill(edges, {VC::GradientPoint(5, -2, 0xC123), VC::GradientPoint(-300, 700, 7)});
    fill(points, {VC::ShortPoint(-1, 2)});
    fill(values, {-2, 0x01020304});

    Block block(256);
    const ComponentKey edgeKey{0, 3, 1, 0}, pointKey{1, 5, 6, 0}, valueKey{2, 8, 10, 4};
    ASSERT_TRUE(Insp::writeGradientPointArray(block.bytes.data(), 256, block.length, block.count,
                                              edgeKey, edges));
    ASSERT_TRUE(Insp::writeShortPointArray(block.bytes.data(), 256, block.length, block.count,
                                           pointKey, points));
    ASSERT_TRUE(Insp::writeIntArray(block.bytes.data(), 256, block.length, block.count, valueKey,
                                    values));
    block.finish();
    EXPECT_EQ(block.count, 3u);
    // Each line gives the four key bytes, the payload length, the element size and the payload in
    // hex. Two gradient points of 6 bytes make 12, one short point makes 4 and two integers make
    // 8.
    EXPECT_EQ(saved::walkBlock(block.bytes), "count 3\n"
                                      "0 3 1 0 12 6 0005fffec123fed402bc0007\n"
                                      "1 5 6 0 4 4 ffff0002\n"
                                      "2 8 10 4 8 4 fffffffe01020304\n");

    HeapArray<VC::GradientPoint> edgesRead(0, &heap.heap);
    HeapArray<VC::ShortPoint> pointsRead(0, &heap.heap);
    HeapArray<int32_t> valuesRead(0, &heap.heap);
    ASSERT_TRUE(Insp::readGradientPointArray(block.components(), block.componentBytes(), edgeKey,
                                             edgesRead));
    ASSERT_TRUE(Insp::readShortPointArray(block.components(), block.componentBytes(), pointKey,
                                          pointsRead));
    ASSERT_TRUE(
        Insp::readIntArray(block.components(), block.componentBytes(), valueKey, valuesRead));
    ASSERT_EQ(edgesRead.count, 2);
    // The reader leaves room for one element more than it read, here 3 for 2.
    EXPECT_EQ(edgesRead.capacity, 3);
    EXPECT_EQ(edgesRead[1].x, -300);
    EXPECT_EQ(edgesRead[1].y, 700);
    EXPECT_EQ(edgesRead[0].edge, 0xC123);
    ASSERT_EQ(pointsRead.count, 1);
    EXPECT_EQ(pointsRead[0].x, -1);
    ASSERT_EQ(valuesRead.count, 2);
    EXPECT_EQ(valuesRead[0], -2);
    EXPECT_EQ(valuesRead[1], 0x01020304);
    // This key differs from the stored one in its last byte only, so the search has to compare all
    // four.
    EXPECT_FALSE(Insp::readIntArray(block.components(), block.componentBytes(),
                                    ComponentKey{2, 8, 10, 5}, valuesRead));
}

TEST(BinaryBlockTest, EmptyArrayIsAHeaderAloneAndReadsWithRoomForOne) {
    OwnedHeap heap(1 << 12);
    HeapArray<int32_t> empty(0, &heap.heap);
    Block block(64);
    ASSERT_TRUE(Insp::writeIntArray(block.bytes.data(), 64, block.length, block.count,
                                    ComponentKey{1, 1, 5, 0}, empty));
    block.finish();
    EXPECT_EQ(block.length, kHeaderBytes + 16);
    HeapArray<int32_t> read(4, &heap.heap);
    // A value already in the array must be gone after the read: an empty component sets the count
    // to 0 rather than leaving the old contents.
    read.append(9);
    ASSERT_TRUE(Insp::readIntArray(block.components(), block.componentBytes(),
                                   ComponentKey{1, 1, 5, 0}, read));
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(read.capacity, 1);
}

// Keys need not be unique in a block. The search returns the earliest match, and the header it
// fills in belongs to that match: length 2, not 1.
TEST(BinaryBlockTest, TheFirstComponentOfAKeyIsFound) {
    Block block(128);
    const ComponentKey key{4, 6, 11, 0};
    const uint8_t first[] = {'a', 'b'};
    const uint8_t second[] = {'c'};
    ASSERT_TRUE(Insp::writeByteComponent(block.bytes.data(), 128, block.length, block.count, key,
                                         first, 2));
    ASSERT_TRUE(Insp::writeByteComponent(block.bytes.data(), 128, block.length, block.count, key,
                                         second, 1));
    block.finish();
    Insp::BinaryComponentHeader header;
    const uint8_t* payload =
        Insp::findComponent(block.components(), block.componentBytes(), key, header);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(header.payloadLength, 2u);
    EXPECT_EQ(payload[0], 'a');
}

// A component is written only when its header and payload end before the
// capacity; a refused one leaves the block, the position and the count.
TEST(BinaryBlockTest, WriterRefusesAComponentThatDoesNotFit) {
    struct Case {
        uint32_t capacity;
        bool written;
    };
    // 16 header bytes and 12 payload bytes at position 12.
    const Case cases[] = {{41, true}, {40, false}, {28, false}, {12, false}, {5, false}};
    // The three integers make the 12 payload bytes, so the component would end at 12 + 28 = 40.
    // Capacity 40 is still refused and 41 is the smallest that works. Capacity 5 lies below the
    // position itself, where an unsigned capacity minus position would wrap to a huge room.
    OwnedHeap heap(1 << 12);
    HeapArray<int32_t> values(0, &heap.heap);
    fill(values, {1, 2, 3});
    for (const Case& c : cases) {
        // The buffer is larger than every capacity tried, so a refused write stays inside real
        // memory and shows as a changed 0xEE.
        Bytes bytes(64, 0xEE);
        uint32_t position = kHeaderBytes;
        // Starting from 7 tells a count that was moved on to 8 from one that was set afresh.
        uint32_t count = 7;
        testing::internal::CaptureStdout();
        const bool written = Insp::writeIntArray(bytes.data(), c.capacity, position, count,
                                                 ComponentKey{1, 1, 5, 0}, values);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(written, c.written) << c.capacity;
        EXPECT_EQ(position, c.written ? kHeaderBytes + 28 : kHeaderBytes) << c.capacity;
        EXPECT_EQ(count, c.written ? 8u : 7u) << c.capacity;
        if (!c.written) {
            EXPECT_EQ(bytes, Bytes(64, 0xEE)) << c.capacity;
            EXPECT_NE(printed.find("beginComponent: a component of 12 bytes does not fit"),
                      std::string::npos);
        }
    }
}

// Lengths from files are trusted nowhere: a component is found only when the
// declared block holds it whole, and the walk stops at one that runs past.
TEST(BinaryBlockTest, WalkStopsWhereTheDeclaredLengthEndsInsideAComponent) {
    Block block(128);
    const uint8_t payload[] = {1, 2, 3, 4, 5};
    const ComponentKey keys[] = {{0, 1, 3, 0}, {0, 1, 4, 0}, {0, 1, 5, 0}};
    for (const ComponentKey& key : keys)
        ASSERT_TRUE(Insp::writeByteComponent(block.bytes.data(), 128, block.length, block.count,
                                             key, payload, 5));
    block.finish();
    // Each component takes 16 header bytes and 5 payload bytes.
    const uint32_t total = block.componentBytes(); // 3 x 21
    for (uint32_t length = 0; length <= total; ++length) {
        for (int32_t k = 0; k < 3; ++k) {
            Insp::BinaryComponentHeader header;
            testing::internal::CaptureStdout();
            const uint8_t* found =
                Insp::findComponent(block.components(), length, keys[k], header);
            testing::internal::GetCapturedStdout();
            // Component k ends at 21 * (k + 1). At length 41 only key 0 is found; at 42 key 1 is
            // found as well, since its last byte is then inside.
            const bool whole = length >= 21u * (k + 1);
            EXPECT_EQ(found != nullptr, whole) << "length " << length << " key " << k;
        }
    }
}

TEST(BinaryBlockTest, ComponentLongerThanTheBlockIsRefusedWithoutAnAllocation) {
    struct Case {
        uint32_t declared;
        const char* what;
    };
    // Added to the 16 header bytes in 32 bits, 0xFFFFFFFF gives 15, which would seem to fit the 24
    // bytes. The bounds check must not depend on that sum.
    const Case cases[] = {{9, "one byte past the block"},
                          {0x7FFFFFFF, "huge"},
                          {0xFFFFFFFF, "wraps 32 bits"}};
    OwnedHeap heap(1 << 12);
    for (const Case& c : cases) {
        // One component whose declared payload passes the 8 bytes that follow.
        Bytes bytes = {0, 3, 1, 0, 0, 0, 0, 0, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                       1, 2, 3, 4, 5, 6, 7, 8};
        // Bytes 4 to 7 of a component header are the payload length, highest byte first.
        bytes[4] = static_cast<uint8_t>(c.declared >> 24);
        bytes[5] = static_cast<uint8_t>(c.declared >> 16);
        bytes[6] = static_cast<uint8_t>(c.declared >> 8);
        bytes[7] = static_cast<uint8_t>(c.declared);
        HeapArray<VC::GradientPoint> points(2, &heap.heap);
        // Measured after the array has its own room, so an unchanged figure afterwards, together
        // with capacity 2, shows that the length was refused before the array was resized.
        const uint32_t before = heap.heap.totalFreeBytes();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Insp::readGradientPointArray(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                  ComponentKey{0, 3, 1, 0}, points))
            << c.what;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("runs past the end of the block"), std::string::npos) << c.what;
        EXPECT_EQ(points.capacity, 2) << c.what;
        EXPECT_EQ(heap.heap.totalFreeBytes(), before) << c.what;
    }
}

} // namespace
