/*
 * Checks the lookups by event code and the conversion of a first-version log entry into the
 * current layout. The conversion tests build an entry with v1Entry, put a value or text at offset
 * 16, convert it with GetLogEntryFromV1 and read the result back as raw bytes. Both layouts share
 * their first 16 bytes; behind them the text moves from 16 to 20 and the four words from 80 to 84.
 * The event code decides what ends up in the name: a tool kind, the moved text, or the bytes that
 * were there.
 */
#include "datastore/files/SysLogEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Little-endian packing written for the test, after the entry layouts.
void putU32(SystemLogEntry& entry, int offset, uint32_t value) {
    // The lowest byte goes first: 1301 is 0x0515 and is stored as 15 05 00 00.
    for (int i = 0; i < 4; ++i)
        entry.bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t getU32(const SystemLogEntry& entry, int offset) {
    uint32_t value = 0;
    // Each byte is widened to 32 bits before the shift, since a byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(entry.bytes[offset + i]) << (8 * i);
    return value;
}
void putUnits(SystemLogEntry& entry, int offset, const std::u16string& units) {
    // No terminator is written. A text shorter than the field needs its own zero unit, or the
    // filler behind it reads as more text; 32 units from 16 end at byte 79, just before the words.
    for (size_t i = 0; i < units.size(); ++i) {
        entry.bytes[offset + 2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        entry.bytes[offset + 2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
}
// The 32 name units of a current entry, as stored.
std::u16string nameUnits(const SystemLogEntry& entry) {
    std::u16string units;
    for (int i = 0; i < 32; ++i)
        units += static_cast<char16_t>(entry.bytes[20 + 2 * i] | entry.bytes[21 + 2 * i] << 8);
    return units;
}
// Takes at most 32 units: the subtraction is unsigned, so a longer text would ask for a huge
// padding.
std::u16string padded(const std::u16string& text) {
    return text + std::u16string(32 - text.size(), u'\0');
}

// Four different values, so a word taken from the wrong offset fails the comparison.
constexpr uint32_t kWords[4] = {0x11111111, 12, 0x33333333, 2};

// A first-version entry: time stamp, word and event, the value or text at 16,
// the four words at 80 to 92; every other byte 0xEE.
SystemLogEntry v1Entry(uint32_t event) {
    SystemLogEntry entry;
    // The filler is neither zero nor a terminator, so bytes that should have been cleared or
    // replaced show up in the converted entry.
    std::memset(entry.bytes, 0xEE, sizeof entry.bytes);
    putU32(entry, 0, 0x89ABCDEF);
    putU32(entry, 4, 0x01234567);
    putU32(entry, 8, 0x5A5A5A5A);
    putU32(entry, 12, event);
    for (int i = 0; i < 4; ++i)
        putU32(entry, 80 + 4 * i, kWords[i]);
    return entry;
}

// Expects each word four bytes further on than v1Entry put it, the last one at 96 instead of 92.
// The value and the name depend on the event, so each test compares those itself.
void expectCurrentHeaderAndWords(const SystemLogEntry& converted, const SystemLogEntry& v1) {
    EXPECT_EQ(std::memcmp(converted.bytes, v1.bytes, 16), 0) << "first 16 bytes";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(getU32(converted, 84 + 4 * i), kWords[i]) << "word " << i;
}

TEST(SysLogEventsTest, AnswersTheLookupsOfEachEvent) {
    struct Case {
        int32_t event, textId, level, valueForm;
        const char* shows;
    };
    // A level of -1 marks an event the tables do not know. A text id of -1 alone does not: 10000
    // has no text but is known, with level 7.
    const Case cases[] = {
        {100, 1033, 1, 0, "the first event"},
        {10000, -1, 7, 0, "a description without a text"},
        {1818, 247, 4, 3, "listed twice: the first rows count"},
        {10405, 0, 7, 0, "a text id of 0"},
        {620, 1589, 3, 1, "the boot event"},
        {1643, 434, 4, 2, "a value with one decimal"},
        {1043, 424, 4, 4, "the second integer form"},
        {10654, 1681, 1, 3, "a text value"},
        {2305, 477, 4, 0, "the last text pair"},
        {1915, -1, -1, -1, "logged by a setter but in neither table"},
        {99, -1, -1, -1, "unknown"},
        {-1, -1, -1, -1, "the code of the end rows"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SysLogEventToMessage(c.event), c.textId) << c.shows;
        EXPECT_EQ(SysLogEventClass(c.event), c.level) << c.shows;
        EXPECT_EQ(SysLogEventValueForm(c.event), c.valueForm) << c.shows;
        EXPECT_EQ(IsKnownSysLogEvent(c.event), c.level != -1) << c.shows;
        const SysLogEventInfo* record = FindLogEventInfo(c.event);
        if (c.level == -1) {
            EXPECT_EQ(record, nullptr) << c.shows;
        } else {
            // Ends the test on null, because the next line reads through the pointer.
            ASSERT_NE(record, nullptr) << c.shows;
            EXPECT_EQ(record->event, c.event) << c.shows;
        }
    }
}

TEST(SysLogEventsTest, NamesTheToolKindOfToolEvents) {
    struct Case {
        int32_t event;
        const char16_t* name;
    };
    const Case cases[] = {
        {1300, u"Area"},
        {1304, u"Area"},
        {1400, u"Area"},
        {1401, u"Area"},
        {1500, u"Match"},
        {1506, u"Match"},
        {1523, u"Match"},
        {1527, u"Match"},
        {1720, u"Blemish"},
        {1723, u"Blemish"},
        {1726, u"Blemish"},
        {1727, u"Blemish"},
        {1744, u"Sort"},
        {1745, u"Sort"},
        {1747, u"Sort"},
        {1755, u"Sort"},
        // Neighbours of the ranges keep the name.
        {1305, nullptr},
        {1402, nullptr},
        {1507, nullptr},
        {1522, nullptr},
        {1724, nullptr},
        {1746, nullptr},
        {1756, nullptr},
        {100, nullptr},
    };
    for (const Case& c : cases) {
        // The initializer sets the units behind "kept" to zero, which lets the comparison below
        // cover all 32 units.
        char16_t name[32] = u"kept";
        // True is also the answer for events without a tool kind, where the buffer stays
        // untouched; the result does not tell whether a name was written.
        EXPECT_TRUE(SysLogToolTypeText(c.event, name)) << c.event;
        EXPECT_EQ(std::u16string(name, 32), padded(c.name ? c.name : u"kept")) << c.event;
    }
    // 1300 does have a name, so the refusal comes from the missing buffer.
    EXPECT_FALSE(SysLogToolTypeText(1300, nullptr));
}

TEST(SysLogEventsTest, FirstVersionToolEventGetsItsValueAndToolKind) {
    SystemLogEntry v1 = v1Entry(1301);
    putU32(v1, 16, 5);
    SystemLogEntry converted;
    ASSERT_TRUE(GetLogEntryFromV1(&converted, &v1));
    expectCurrentHeaderAndWords(converted, v1);
    EXPECT_EQ(SystemLogEntryEvent(converted), 1301u);
    EXPECT_EQ(SystemLogEntryValue(converted), 5u);
    // The source holds 0xEE at these offsets up to byte 79, so the units behind "Area" are zero
    // only because the conversion clears them.
    EXPECT_EQ(nameUnits(converted), padded(u"Area"));
}

TEST(SysLogEventsTest, FirstVersionTextMovesIntoTheName) {
    struct Case {
        std::u16string text;
        std::u16string name;
        const char* shows;
    };
    const std::u16string full(32, u'N');
    // In the first row the units behind the terminator are 0xEEEE in the source and must arrive as
    // zeros. In the second the text fills bytes 16 to 79, and its move to 20 to 83 must not cost a
    // unit.
    const Case cases[] = {
        {u"Line 7" + std::u16string(1, u'\0'), padded(u"Line 7"), "a shorter text is terminated"},
        {full, full, "32 units are all kept, without terminator"},
    };
    for (const Case& c : cases) {
        SystemLogEntry v1 = v1Entry(1017); // sensor name, a text value
        putUnits(v1, 16, c.text);
        SystemLogEntry converted;
        ASSERT_TRUE(GetLogEntryFromV1(&converted, &v1)) << c.shows;
        EXPECT_EQ(nameUnits(converted), c.name) << c.shows;
        expectCurrentHeaderAndWords(converted, v1);
    }
}

TEST(SysLogEventsTest, ConvertsInPlaceAsIntoAnotherEntry) {
    // One event for each path: a tool kind, a text, no value, and the second integer form.
    for (uint32_t event : {1301u, 1017u, 100u, 1043u}) {
        SystemLogEntry v1 = v1Entry(event);
        putUnits(v1, 16, u"Insp 3");
        SystemLogEntry separate;
        // Event 1043 prints a message during the conversion; the capture keeps it out of the test
        // output.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(GetLogEntryFromV1(&separate, &v1)) << event;
        SystemLogEntry inPlace = v1;
        // Source and destination are the same bytes here. Text and words move up by four, so a
        // plain copy from the front would overwrite bytes it has yet to read.
        ASSERT_TRUE(GetLogEntryFromV1(&inPlace, &inPlace)) << event;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::memcmp(separate.bytes, inPlace.bytes, kSystemLogEntrySize), 0) << event;
    }
}

TEST(SysLogEventsTest, OtherEventsKeepTheBytesAtTheName) {
    SystemLogEntry v1 = v1Entry(100); // no value, not a tool event
    SystemLogEntry converted;
    ASSERT_TRUE(GetLogEntryFromV1(&converted, &v1));
    // The 64 bytes from 20 reach to 83 and so take in the first word of the old layout at 80: the
    // last two units of the name become 0x1111 each.
    EXPECT_EQ(std::memcmp(converted.bytes + 20, v1.bytes + 20, 64), 0);
    expectCurrentHeaderAndWords(converted, v1);
}

TEST(SysLogEventsTest, SecondIntegerFormIsReportedAndConverted) {
    SystemLogEntry v1 = v1Entry(1043);
    SystemLogEntry converted;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GetLogEntryFromV1(&converted, &v1));
    // The 4 is the value form of event 1043. The message is only a report, as the call still
    // returns true and the words are moved.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetLogEntryFromV1: bad data format 4\n");
    EXPECT_EQ(std::memcmp(converted.bytes + 20, v1.bytes + 20, 64), 0);
    expectCurrentHeaderAndWords(converted, v1);
}

TEST(SysLogEventsTest, RefusesUnknownEventsAndMissingEntries) {
    const SystemLogEntry v1 = v1Entry(99);
    SystemLogEntry out;
    // Differs from the 0xEE filler and from the header values, so even a partial write before the
    // refusal would be noticed.
    std::memset(out.bytes, 0x42, sizeof out.bytes);
    const SystemLogEntry before = out;
    EXPECT_FALSE(GetLogEntryFromV1(&out, &v1));
    EXPECT_EQ(std::memcmp(out.bytes, before.bytes, kSystemLogEntrySize), 0) << "left as it was";
    EXPECT_FALSE(GetLogEntryFromV1(nullptr, &v1));
    EXPECT_FALSE(GetLogEntryFromV1(&out, nullptr));
}

} // namespace
