/*
 * Checks a ring log of fixed-size entries, addressed by sequence numbers that keep counting up
 * while old entries are overwritten. Append returns the sequence number of the new entry, and the
 * later calls that read, extend or mark it take that number and refuse one no longer held. The
 * tests follow the flags, the data and the error count through these calls. Loading a section
 * replaces contents and capacity, and CopySorted writes the slots out by stamp; both are compared
 * with fixture files byte by byte.
 */
#include "datastore/files/VCIChannelLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Written by tests/fixtures/make_channel_log_fixtures.py without the program.
Bytes fixture(const std::string& name) {
    // Built from the source directory, so the tests do not depend on the folder they are started
    // in.
    std::ifstream in(std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/commslog/" + name,
                     std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty, so this reports a missing fixture by its name.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// The buffer has exactly the size CopySorted asks for. It covers the whole capacity, so slots that
// were never used are part of the comparison too.
Bytes sortedCopy(const VCIChannelLog& log) {
    Bytes copy(log.GetByteSize());
    EXPECT_TRUE(log.CopySorted(copy.data(), copy.size()));
    return copy;
}

// Reads up to the first zero byte, so it suits only data shorter than the 76-byte field. Tests
// that fill the field pass the length themselves.
std::string dataText(const ChannelLogEntry& entry) {
    return std::string(reinterpret_cast<const char*>(entry.data));
}

TEST(VCIChannelLogTest, NewLogIsEmptyWithItsCapacityAndMarker) {
    VCIChannelLog log(kChannelLogCapacity);
    EXPECT_EQ(log.GetCount(), 0u);
    EXPECT_EQ(log.GetCapacity(), 500u);
    // 500 slots of 104 bytes; the size follows the capacity and not the number of entries.
    EXPECT_EQ(log.GetByteSize(), 52000u);
    EXPECT_EQ(log.GetEntry(0), nullptr);
    // Data may be null as long as the length is 0. The assertion also guards the next line, which
    // reads the entry through its pointer.
    ASSERT_EQ(log.Append(kChannelFlagRequest, 0, nullptr, 0, false), 0u);
    EXPECT_EQ(log.GetEntry(0)->marker, kChannelLogMarker);
    // Both calls must give the same object, since a log returned by value or made anew would lose
    // its entries.
    EXPECT_EQ(&GetChannelLog(), &GetChannelLog());
    EXPECT_EQ(GetChannelLog().GetCapacity(), kChannelLogCapacity);
}

TEST(VCIChannelLogTest, RingHoldsTheNewestCapacityEntries) {
    VCIChannelLog log(kChannelLogCapacity);
    // Five more than fit: the appends 500 to 504 replace the entries 0 to 4, and the returned
    // number goes on counting.
    for (uint32_t i = 0; i < 505; ++i)
        ASSERT_EQ(log.Append(kChannelFlagRequest, i, nullptr, 0, false), i);
    EXPECT_EQ(log.GetCount(), 505u);
    // 4 is the newest entry already overwritten and 505 the first not yet written, so the two
    // lines test both ends of the held range.
    EXPECT_EQ(log.GetEntry(4), nullptr);
    EXPECT_EQ(log.GetEntry(505), nullptr);
    for (uint32_t i : {5u, 250u, 504u}) {
        const ChannelLogEntry* entry = log.GetEntry(i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->value, i);
        EXPECT_EQ(entry->stamp, i);
        // The entry stores its number modulo 1000, while the log is addressed by the full one.
        EXPECT_EQ(entry->sequence, i % 1000);
    }
    // Entry 504 has replaced entry 4. Without the check for held numbers these calls would change
    // the newer entry.
    EXPECT_FALSE(log.MarkStatus(4));
    EXPECT_FALSE(log.MarkError(4));
    EXPECT_FALSE(log.AppendToEntry(4, kChannelFlagRequest, nullptr, 0));
}

// The entry's bytes are those a python writer makes of the same append.
TEST(VCIChannelLogTest, AppendKeeps76BytesAndRecordsTheFullLength) {
    // With a single slot the sorted copy is just this entry, which can be compared with the
    // fixture as a whole.
    VCIChannelLog log(1);
    uint8_t message[100];
    // Each byte equals its index, so a shifted copy is noticed; data[75] is the last one kept.
    for (uint32_t i = 0; i < 100; ++i)
        message[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(log.Append(kChannelFlagRequest, 5, message, 100, false), 0u);
    EXPECT_EQ(sortedCopy(log), fixture("hundred_bytes.bin"));

    // With true as the last argument the recorded length is 0 although the bytes are still copied.
    // This append also replaces the first one, as there is one slot.
    ASSERT_EQ(log.Append(kChannelFlagRequest, 5, message, 100, true), 1u);
    EXPECT_EQ(log.GetEntry(1)->dataLength, 0u);
    EXPECT_EQ(log.GetEntry(1)->data[75], 75);
}

TEST(VCIChannelLogTest, AppendRefusals) {
    struct Case {
        const char* what;
        uint32_t capacity;
        uint32_t flags;
        const void* data;
        uint32_t length;
    };
    const char text[] = "x";
    // Each row breaks one rule and is otherwise acceptable, so a refusal points to that rule.
    const Case cases[] = {
        {"flags 0", 10, 0, text, 1},
        {"length without data", 10, kChannelFlagRequest, nullptr, 3},
        {"no room", 0, kChannelFlagRequest, text, 1},
    };
    for (const Case& c : cases) {
        VCIChannelLog log(c.capacity);
        EXPECT_EQ(log.Append(c.flags, 0, c.data, c.length, false), kChannelLogRefused) << c.what;
        // A refused append must not use up a sequence number.
        EXPECT_EQ(log.GetCount(), 0u) << c.what;
    }
}

// A section of no entries leaves a log without slots: appends, events and
// extensions are refused rather than placed in a slot that is not there.
TEST(VCIChannelLogTest, LogEmptiedByALoadRefusesEveryAppend) {
    VCIChannelLog log(kChannelLogCapacity);
    // Gives the empty section a real address, because a null pointer is a reason for refusal of
    // its own.
    const uint8_t none = 0;
    ASSERT_TRUE(log.LoadFromBytes(&none, 0));
    EXPECT_EQ(log.GetCapacity(), 0u);
    EXPECT_EQ(log.Append(kChannelFlagRequest, 0, "a", 1, false), kChannelLogRefused);
    EXPECT_EQ(log.AppendEvent(kChannelEvent0001, "up"), kChannelLogRefused);
    EXPECT_EQ(log.AppendDroppedFrames(1, 2), kChannelLogRefused);
    EXPECT_FALSE(log.AppendToEntry(0, kChannelFlagRequest, "a", 1));
    EXPECT_FALSE(log.MarkError(0));
    EXPECT_EQ(log.CountFlagged(0, 10), 0u);
    EXPECT_EQ(log.GetCount(), 0u);
    EXPECT_EQ(log.GetErrorCount(), 0u);
    uint8_t destination = 0;
    // With no slots the byte size is 0, so a destination of 0 bytes is large enough.
    EXPECT_TRUE(log.CopySorted(&destination, 0));
}

TEST(VCIChannelLogTest, EventsAndDroppedFrames) {
    struct Case {
        const char* what;
        uint32_t flags;
        std::string text;
        bool error;
    };
    // The appends below get the numbers 0 to 6, and the loop reads them back by position. A new
    // append needs its row at the same place in the table.
    VCIChannelLog log(10);
    log.AppendEvent(kChannelEvent0001, "Connected");
    log.AppendEvent(kChannelEvent0002, "Closed");
    log.AppendEvent(kChannelEvent0010, "Timeout");
    log.AppendEvent(kChannelEvent0020, "Reset");
    // Both ends count: 7 to 9 are 9 - 7 + 1 = 3 frames. When the last is not greater than the
    // first, the text names the first frame alone.
    log.AppendDroppedFrames(7, 9);
    log.AppendDroppedFrames(7, 7);
    log.AppendDroppedFrames(9, 7);
    // 0xC040 is 0x8000, 0x4000 and 0x0040. The middle bit is the one IsError reads, so the three
    // entries for dropped frames make up the error count of 3 below.
    const Case cases[] = {
        {"first kind", 0x8001, "Connected", false},
        {"second kind", 0x8002, "Closed", false},
        {"third kind", 0x8010, "Timeout", false},
        {"fourth kind", 0x8020, "Reset", false},
        {"a run of frames", 0xC040, "Dropped 3 Frames (#7...#9)", true},
        {"one frame", 0xC040, "Dropped Frame #7", true},
        {"last before first", 0xC040, "Dropped Frame #9", true},
    };
    uint32_t sequence = 0;
    for (const Case& c : cases) {
        const ChannelLogEntry* entry = log.GetEntry(sequence++);
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_EQ(entry->flags, c.flags) << c.what;
        EXPECT_EQ(dataText(*entry), c.text) << c.what;
        // The length leaves out the terminator, although dataText relies on a zero byte behind the
        // text.
        EXPECT_EQ(entry->dataLength, c.text.size()) << c.what;
        EXPECT_EQ(entry->value, 0u) << c.what;
        EXPECT_EQ(entry->IsError(), c.error) << c.what;
    }
    EXPECT_EQ(log.GetErrorCount(), 3u);

    const std::string longText(90, 'e');
    const uint32_t last = log.AppendEvent(kChannelEvent0001, longText.c_str());
    EXPECT_EQ(log.GetEntry(last)->dataLength, 90u);
    // The text fills all 76 bytes and leaves no room for a terminator, so the length is given
    // here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(log.GetEntry(last)->data), 76),
              longText.substr(0, 76));
}

TEST(VCIChannelLogTest, AppendToEntryExtendsDataAndFlags) {
    VCIChannelLog log(10);
    const uint32_t binary = log.Append(kChannelFlagRequest, 0, "GET", 3, false);
    // The given flags must include those the entry already has. The error flag is new and is added
    // to the entry, which raises the error count.
    ASSERT_TRUE(log.AppendToEntry(binary, kChannelFlagRequest | kChannelFlagError, " /x", 3));
    EXPECT_EQ(dataText(*log.GetEntry(binary)), "GET /x");
    EXPECT_EQ(log.GetEntry(binary)->dataLength, 6u);
    EXPECT_EQ(log.GetErrorCount(), 1u);
    // Already an error: not counted again.
    ASSERT_TRUE(log.AppendToEntry(binary, kChannelFlagRequest | kChannelFlagError, "", 0));
    EXPECT_EQ(log.GetErrorCount(), 1u);

    // Past the 76 bytes nothing is copied, but the length still grows.
    const std::string seventy(70, 'a');
    const uint32_t full = log.Append(kChannelFlagResponse, 0, seventy.data(), 70, false);
    // Six of the nine bytes still fit behind the 70; the recorded length becomes 70 + 9 = 79.
    ASSERT_TRUE(log.AppendToEntry(full, kChannelFlagResponse, "bcdefghij", 9));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(log.GetEntry(full)->data), 76),
              seventy + "bcdefg");
    EXPECT_EQ(log.GetEntry(full)->dataLength, 79u);

    const uint32_t text = log.Append(kChannelFlagText, 0, "abc", 3, false);
    // An entry with the text flag keeps its data as it is, and only the length grows, from 3 to 6.
    ASSERT_TRUE(log.AppendToEntry(text, kChannelFlagText, "def", 3));
    EXPECT_EQ(dataText(*log.GetEntry(text)), "abc");
    EXPECT_EQ(log.GetEntry(text)->dataLength, 6u);

    struct Refusal {
        const char* what;
        uint32_t sequence;
        uint32_t flags;
        const char* data;
        uint32_t length;
    };
    // The entry "binary" carries the request and error flags by now, so the last row, which gives
    // the request flag alone, is refused. Number 9 was never appended.
    const Refusal refusals[] = {
        {"flags 0", binary, 0, "a", 1},
        {"length without data", binary, kChannelFlagRequest | kChannelFlagError, nullptr, 1},
        {"not held", 9, kChannelFlagRequest, "a", 1},
        {"entry flags not among the given", binary, kChannelFlagRequest, "a", 1},
    };
    for (const Refusal& r : refusals)
        EXPECT_FALSE(log.AppendToEntry(r.sequence, r.flags, r.data, r.length)) << r.what;
    // A refusal must leave the length alone, even where data was given.
    EXPECT_EQ(log.GetEntry(binary)->dataLength, 6u);
}

TEST(VCIChannelLogTest, MarksCountAnEntryAsErrorOnce) {
    VCIChannelLog log(10);
    const uint32_t sequence = log.Append(kChannelFlagRequest, 0, nullptr, 0, false);
    ASSERT_TRUE(log.MarkStatus(sequence));
    EXPECT_TRUE(log.GetEntry(sequence)->HasFlag8000());
    ASSERT_TRUE(log.MarkError(sequence));
    // Marking again succeeds, but the count rises only when the flag is newly set.
    ASSERT_TRUE(log.MarkError(sequence));
    EXPECT_TRUE(log.GetEntry(sequence)->IsError());
    EXPECT_EQ(log.GetErrorCount(), 1u);
    EXPECT_FALSE(log.MarkStatus(1));
}

TEST(VCIChannelLogTest, CountFlaggedWalksDownToTheFirstNotHeld) {
    VCIChannelLog log(4);
    // The flag counted is 0x0800. Entry 0 has it as well, but two of the six appends overwrite
    // entries 0 and 1.
    const uint32_t flags[] = {0x0804, 0x0004, 0x0808, 0x0804, 0x0804, 0x0008};
    for (uint32_t f : flags)
        log.Append(f, 0, nullptr, 0, false);
    // Held are 2 to 5; flagged among them 2, 3 and 4.
    struct Case {
        const char* what;
        uint32_t first;
        uint32_t last;
        uint32_t flagged;
    };
    // The walk starts at the last number. From 5 it passes 4, 3 and 2 and ends at 1, which is
    // gone, so a first of 0 gives the same 3 as a first of 2. A last of 9 is not held and ends the
    // walk at once, with 0.
    const Case cases[] = {
        {"all held", 2, 5, 3},
        {"from before the ring", 0, 5, 3},
        {"last not held", 0, 9, 0},
        {"one entry", 3, 3, 1},
        {"first greater than last", 5, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log.CountFlagged(c.first, c.last), c.flagged) << c.what;
}

TEST(VCIChannelLogTest, ClearEmptiesTheLog) {
    VCIChannelLog log(3);
    log.Append(kChannelFlagError | kChannelFlagRequest, 0, "a", 1, false);
    log.Clear();
    EXPECT_EQ(log.GetCount(), 0u);
    EXPECT_EQ(log.GetErrorCount(), 0u);
    EXPECT_EQ(log.GetEntry(0), nullptr);
    // The capacity stays at three slots, and their bytes are zero, so nothing of the old entry can
    // reach a later copy.
    EXPECT_EQ(sortedCopy(log), Bytes(3 * kChannelLogEntrySize, 0));
}

TEST(VCIChannelLogTest, LoadsSectionsUpToTheFirstEmptyOrFallingStamp) {
    struct Case {
        const char* fixture;
        uint32_t count;
        uint32_t errors;
        uint32_t capacity;
        uint32_t marker; // of a following append
    };
    // Capacity is the number of slots in the section, and count the entries before the first stamp
    // that is zero or falls. The first section has 5 slots but only 3 counted entries.
    const Case cases[] = {
        // The fourth entry's stamp falls, yet its error flag is counted.
        {"falling_stamp.bin", 3, 1, 5, 61},
        {"first_stamp_zero.bin", 0, 0, 3, 0},
        {"wrap_section.bin", 4, 1, 4, 61},
    };
    for (const Case& c : cases) {
        VCIChannelLog log(kChannelLogCapacity);
        // Leaves one entry and one error in the log, which the load must replace: the second
        // section expects 0 for both.
        log.Append(kChannelFlagRequest | kChannelFlagError, 0, nullptr, 0, false);
        const Bytes bytes = fixture(c.fixture);
        ASSERT_TRUE(log.LoadFromBytes(bytes.data(), bytes.size())) << c.fixture;
        EXPECT_EQ(log.GetCount(), c.count) << c.fixture;
        EXPECT_EQ(log.GetErrorCount(), c.errors) << c.fixture;
        EXPECT_EQ(log.GetCapacity(), c.capacity) << c.fixture;
        for (uint32_t i = 0; i < c.count; ++i)
            EXPECT_NE(log.GetEntry(i), nullptr) << c.fixture << " " << i;
        EXPECT_EQ(log.GetEntry(c.count), nullptr) << c.fixture;
        // The ring has not wrapped: the copy is the section as loaded.
        EXPECT_EQ(sortedCopy(log), bytes) << c.fixture;
        // A section with free slots continues right behind its counted entries. The full one is
        // left out, because an append there would overwrite its entry 0.
        if (c.count < c.capacity) {
            // Comes after the comparison of the copy, since it changes a slot of the loaded
            // section.
            const uint32_t next = log.Append(kChannelFlagRequest, 0, nullptr, 0, false);
            EXPECT_EQ(next, c.count) << c.fixture;
            EXPECT_EQ(log.GetEntry(next)->marker, c.marker) << c.fixture;
        }
    }
    VCIChannelLog log(kChannelLogCapacity);
    const Bytes bytes = fixture("falling_stamp.bin");
    ASSERT_TRUE(log.LoadFromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(dataText(*log.GetEntry(0)), "GET");
    EXPECT_EQ(log.GetEntry(0)->dataLength, 3u);
    EXPECT_EQ(log.GetEntry(2)->stamp, 2u);
}

TEST(VCIChannelLogTest, RefusedLoadKeepsThePreviousContents) {
    VCIChannelLog log(kChannelLogCapacity);
    log.Append(kChannelFlagRequest, 0, "a", 1, false);
    const Bytes odd = fixture("odd_size.bin");
    EXPECT_FALSE(log.LoadFromBytes(odd.data(), odd.size()));
    // 104 bytes is the size of one entry, so only the null pointer can be the reason here.
    EXPECT_FALSE(log.LoadFromBytes(nullptr, 104));
    // Count, capacity and data must all be the old ones, so a load has to check its input before
    // it gives up the present contents.
    EXPECT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetCapacity(), kChannelLogCapacity);
    EXPECT_EQ(dataText(*log.GetEntry(0)), "a");
}

// Sorted by the whole 64-bit stamp: low words alone would put the entry of
// stamp 3 << 32 first.
TEST(VCIChannelLogTest, CopySortedAfterAWrapEqualsPythonsSort) {
    VCIChannelLog log(kChannelLogCapacity);
    const Bytes section = fixture("wrap_section.bin");
    ASSERT_TRUE(log.LoadFromBytes(section.data(), section.size()));
    // The section fills its four slots, so these two appends take the numbers 4 and 5 and replace
    // the entries 0 and 1. The slots are then no longer in stamp order, which gives the sort
    // something to do.
    EXPECT_EQ(log.Append(kChannelFlagRequest, 9, "STATUS", 6, false), 4u);
    EXPECT_EQ(log.Append(0xC008, 0, "FAIL", 4, false), 5u);
    EXPECT_EQ(sortedCopy(log), fixture("wrap_sorted.bin"));

    // One byte less than needed is refused as a whole instead of giving a shortened copy.
    Bytes small(log.GetByteSize() - 1);
    EXPECT_FALSE(log.CopySorted(small.data(), small.size()));
    EXPECT_FALSE(log.CopySorted(nullptr, log.GetByteSize()));
}

TEST(VCIChannelLogTest, FlagTestsReadTheirBits) {
    using FlagTest = bool (ChannelLogEntry::*)() const;
    struct Case {
        const char* what;
        FlagTest test;
        uint32_t bit;
    };
    const Case cases[] = {
        {"HasFlag0001", &ChannelLogEntry::HasFlag0001, 0},
        {"HasFlag0002", &ChannelLogEntry::HasFlag0002, 1},
        {"IsRequest", &ChannelLogEntry::IsRequest, 2},
        {"IsResponse", &ChannelLogEntry::IsResponse, 3},
        {"HasFlag0010", &ChannelLogEntry::HasFlag0010, 4},
        {"HasFlag0020", &ChannelLogEntry::HasFlag0020, 5},
        {"HasFlag0040", &ChannelLogEntry::HasFlag0040, 6},
        {"IsText", &ChannelLogEntry::IsText, 9},
        {"HasFlag0400", &ChannelLogEntry::HasFlag0400, 10},
        {"HasFlag0800", &ChannelLogEntry::HasFlag0800, 11},
        {"IsError", &ChannelLogEntry::IsError, 14},
        {"HasFlag8000", &ChannelLogEntry::HasFlag8000, 15},
    };
    // Each test sees its bit alone and then all bits but that one, so it passes only if it reads
    // this bit and no other. For bit 14 the values are 0x4000 and 0xFFFFBFFF.
    for (const Case& c : cases) {
        ChannelLogEntry entry;
        entry.flags = 1u << c.bit;
        EXPECT_TRUE((entry.*c.test)()) << c.what;
        entry.flags = ~(1u << c.bit);
        EXPECT_FALSE((entry.*c.test)()) << c.what;
    }
}

TEST(VCIChannelLogTest, IsLoginCommand) {
    struct Case {
        const char* what;
        uint32_t flags;
        const char* data;
        bool login;
    };
    // A login needs the request flag, the word in upper or lower case, the blank, and at least one
    // byte more: "LOGIN x" with 7 bytes counts, "login " with 6 does not.
    const Case cases[] = {
        {"lower case with more", kChannelFlagRequest, "login admin", true},
        {"upper case", kChannelFlagRequest | kChannelFlagStatus, "LOGIN x", true},
        {"mixed case", kChannelFlagRequest, "LoGiN secret", true},
        {"response", kChannelFlagResponse, "login admin", false},
        {"only the six bytes", kChannelFlagRequest, "login ", false},
        {"no blank", kChannelFlagRequest, "loginadmin", false},
        {"other word", kChannelFlagRequest, "logout now", false},
    };
    for (const Case& c : cases) {
        VCIChannelLog log(1);
        // The length leaves out the terminator, so the row with only six bytes is really recorded
        // with 6.
        const uint32_t s = log.Append(c.flags, 0, c.data, std::strlen(c.data), false);
        EXPECT_EQ(log.GetEntry(s)->IsLoginCommand(), c.login) << c.what;
    }
}

} // namespace
