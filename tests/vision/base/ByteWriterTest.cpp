/*
 * Writes mixed-width fields in a row and compares the whole buffer, so a stray write shows: 13
 * bytes go to offsets 2 to 14, and the 0x55 filler around them must survive.
 */
#include "vision/base/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(ByteWriterTest, WritesFieldsInOrderFromTheOffsetLowByteFirst) {
    std::vector<uint8_t> bytes(16, 0x55);
    VC::ByteWriter out(bytes.data(), 2);
    out.writeU8(0xAB);
    out.writeU16(0x1234);
    out.writeU32(0x89ABCDEF);
    out.writeU32BigEndian(0x01020304);
    const uint8_t text[] = {'x', 'y'};
    out.writeBytes(text, sizeof text);
    const std::vector<uint8_t> expected = {0x55, 0x55, 0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB,
                                           0x89, 0x01, 0x02, 0x03, 0x04, 'x',  'y',  0x55};
    EXPECT_EQ(bytes, expected);
}

} // namespace
