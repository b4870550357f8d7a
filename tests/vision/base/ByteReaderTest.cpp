/*
 * Checks little-endian reads of four, two and one bytes from a seven-byte array. A table of cases
 * goes through one dispatcher that picks the reader by width and returns the value widened to 32
 * bits. A field that does not fit whole must read as zero, with nothing printed to standard
 * output.
 */
#include "vision/base/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Seven bytes: the word 0x12345678 stored little-endian, then EF CD AB.
constexpr uint8_t kBytes[] = {0x78, 0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB};
constexpr uint64_t kLength = sizeof kBytes;

enum class Field { Word, HalfWord, Byte };

// Passes kLength even when bytes is null, so the null cases pair a null pointer with a claimed
// length of seven.
uint32_t readAt(Field field, const uint8_t* bytes, uint64_t offset) {
    switch (field) {
    case Field::Word:
        return VC::ByteReader::wordAt(bytes, kLength, offset);
    case Field::HalfWord:
        return VC::ByteReader::halfWordAt(bytes, kLength, offset);
    case Field::Byte:
        return VC::ByteReader::byteAt(bytes, kLength, offset);
    }
    return 0;
}

TEST(ByteReaderTest, FieldsAtAnOffsetReadWholeOrAsZeroWithoutADiagnostic) {
    struct Case {
        const char* shows;
        Field field;
        const uint8_t* bytes;
        uint64_t offset;
        uint32_t expected;
    };
    // The last offset that fits is 7 minus the width: 3, 5 and 6. In the wrapping case UINT64_MAX
    // - 1 plus 4 comes to 2, which a plain offset + 4 <= length test would accept.
    const Case cases[] = {
        {"a word, low byte first", Field::Word, kBytes, 0, 0x12345678},
        {"the last whole word", Field::Word, kBytes, 3, 0xABCDEF12},
        {"a word one byte short", Field::Word, kBytes, 4, 0},
        {"a word past the end", Field::Word, kBytes, 8, 0},
        {"a word whose end would wrap", Field::Word, kBytes, UINT64_MAX - 1, 0},
        {"a word of no bytes", Field::Word, nullptr, 0, 0},
        {"a half-word, low byte first", Field::HalfWord, kBytes, 1, 0x3456},
        {"the last whole half-word", Field::HalfWord, kBytes, 5, 0xABCD},
        {"a half-word one byte short", Field::HalfWord, kBytes, 6, 0},
        {"the last byte", Field::Byte, kBytes, 6, 0xAB},
        {"a byte at the end", Field::Byte, kBytes, 7, 0},
        {"a byte of no bytes", Field::Byte, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const uint32_t value = readAt(c.field, c.bytes, c.offset);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(value, c.expected) << c.shows;
        EXPECT_EQ(printed, "") << c.shows;
    }
}

} // namespace
