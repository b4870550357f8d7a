/*
 * Tests the check value and the validation of records made of a header and a payload. makeRecord
 * builds a reproducible record, the functions under test set or verify its check field, and
 * referenceChecks gets expected values from a python script, so an error shared by setter and
 * validator would still show. The shared fields lie at fixed offsets: kind word at 0, format
 * version at 4, check value at 8, payload length at 12. Which bytes are covered, and whether the
 * check value counts at all, depends on the kind, and the tables go through those cases.
 */
#include "datastore/codec/RecordHeader.h"

#include "datastore/codec/Crc16.h"
#include "inspection/SavedInspection.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the value with its lowest byte first, so 100 at offset 12 becomes 64 00 00 00 in hex; the
// four bytes must already exist in the vector.
void putWord(Bytes& bytes, size_t offset, uint32_t value) {
    for (int32_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A record of the kind: kind word, format version 1, the payload length,
// and random header and payload bytes after the shared fields.
Bytes makeRecord(uint32_t kindWord, uint32_t headerBytes, uint32_t payloadLength) {
    // Seeded from the arguments, so the same kind word and payload length give the same bytes on
    // each call.
    std::mt19937 random(kindWord ^ payloadLength);
    Bytes record(headerBytes + payloadLength);
    for (uint8_t& byte : record)
        byte = static_cast<uint8_t>(random());
    putWord(record, 0, kindWord);
    putWord(record, 4, 1);
    record[8] = record[9] = 0;
    record[10] = record[11] = 0;
    putWord(record, 12, payloadLength);
    return record;
}

uint16_t storedCheck(const Bytes& record) {
    // Byte 8 is the low half: AB then CD reads as 0xCDAB.
    return static_cast<uint16_t>(record[8] | record[9] << 8);
}

// The python reference's check values of each buffer's first `lengths`
// bytes, with bytes 8 and 9 taken as zero.
std::vector<uint16_t> referenceChecks(const std::vector<std::pair<Bytes, uint64_t>>& parts) {
    std::string file;
    for (const auto& [record, length] : parts) {
        // Works on a copy, so the caller's record keeps its check value; length must be at least
        // 10 for the two writes below.
        Bytes part(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
        part[8] = part[9] = 0;
        const auto n = static_cast<uint32_t>(part.size());
        file.append(reinterpret_cast<const char*>(&n), sizeof n);
        file.append(part.begin(), part.end());
    }
    const std::string path = saved::scratchFile("record_parts.bin");
    saved::writeFile(path, file);
    const saved::Command c = saved::runCommand(std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR +
                                               "/tests/datastore/codec/crc16_reference.py " + path);
    std::remove(path.c_str());
    // ASSERT cannot be used in a function that returns a value; callers notice missing results by
    // comparing the size or through at().
    EXPECT_EQ(c.status, 0) << c.output;
    std::vector<uint16_t> values;
    std::istringstream lines(c.output);
    for (std::string line; std::getline(lines, line);)
        values.push_back(static_cast<uint16_t>(std::stoul(line, nullptr, 16)));
    return values;
}

TEST(RecordHeaderTest, KindWordIsR8AndTheKindLittleEndian) {
    EXPECT_EQ(RecordKindWord(kKindMarqConfig), 0x52380017u);
    const Bytes record = makeRecord(RecordKindWord(kKindMarqConfig), kRecordHeaderBytes, 0);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 4), (Bytes{0x17, 0x00, 0x38, 0x52}));
}

// The check value covers the header and the payload, by kind; kinds without
// one are left as they are.
TEST(RecordHeaderTest, SetsTheCheckValueOverTheKindsHeaderAndThePayload) {
    struct Case {
        uint16_t kind;
        // Counts from byte 0 through the payload: 3072 + 100 gives 3172, and the kinds with the
        // larger header give 3180.
        uint64_t covered; // 0: left untouched
    };
    const uint32_t payload = 100;
    const Case cases[] = {
        {kKindAcceptedRecord, 3072 + payload},
        {kKindLegacyConfig, 3072 + payload},
        {kKindTolvConfig, 3072 + payload},
        {kKindAcceptedRecordB, 3072 + payload},
        {kKindMarqConfig, 3072 + payload},
        {kKindOlderRecord, 3080 + payload},
        {kKindOlderRecordB, 3080 + payload},
        {kKindInspLog, 0},
        {kKindMarqSlotFile, 0},
        {0x0099, 0},
    };
    std::vector<std::pair<Bytes, uint64_t>> parts;
    std::vector<Bytes> records;
    for (const Case& c : cases) {
        // Room beyond the larger header, so that no kind runs out of bytes.
        Bytes record = makeRecord(RecordKindWord(c.kind), kOlderRecordHeaderBytes, payload);
        // Recognisable bytes: kinds without a check value must still hold them, and for the others
        // they must not enter the calculation.
        record[8] = 0xAB;
        record[9] = 0xCD;
        ASSERT_TRUE(SetRecordChecksum(record.data(), record.size())) << c.kind;
        records.push_back(record);
        if (c.covered != 0)
            parts.emplace_back(record, c.covered);
    }
    const std::vector<uint16_t> expected = referenceChecks(parts);
    ASSERT_EQ(expected.size(), parts.size());
    // expected has entries for the covered kinds only, so it needs an index of its own beside i.
    size_t next = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        // A kind without a check value keeps the bytes it had.
        const uint16_t want = cases[i].covered == 0 ? 0xCDAB : expected[next++];
        EXPECT_EQ(storedCheck(records[i]), want) << "kind " << cases[i].kind;
    }
}

TEST(RecordHeaderTest, EveryCoveredByteButTheCheckFieldMatters) {
    Bytes record = makeRecord(RecordKindWord(kKindMarqConfig), kRecordHeaderBytes, 100);
    ASSERT_TRUE(SetRecordChecksum(record.data(), record.size()));
    ASSERT_EQ(record.size(), 3172u);
    ASSERT_EQ(ValidateRecordHeader(record.data(), record.size()), kRecordValid);
    // Each step validates the whole record again, so the middle is sampled: bytes 0 to 64 one by
    // one, then every 37th up to 3135, then one by one to 3171.
    for (size_t i = 0; i < record.size(); i += (i < 64 || i + 64 > record.size()) ? 1 : 37) {
        if (i == 8 || i == 9)
            continue;
        Bytes changed = record;
        // The refusal need not come from the check value: at byte 0 the kind turns from 0x17 to
        // 0x16, and at byte 12 the payload length from 100 to 101.
        changed[i] ^= 0x01;
        EXPECT_EQ(ValidateRecordHeader(changed.data(), changed.size()), kRecordRefused)
            << "byte " << i;
    }
}

TEST(RecordHeaderTest, ValidationRefusesWrongLengthsChecksAndKinds) {
    using Edit = std::function<Bytes(Bytes)>;
    struct Case {
        const char* what;
        uint32_t kindWord;
        uint32_t headerBytes;
        Edit edit;
        int32_t expected;
    };
    const auto keep = [](Bytes b) { return b; };
    const auto checked = [](Bytes b) {
        SetRecordChecksum(b.data(), b.size());
        return b;
    };
    const auto word = RecordKindWord;
    const Case cases[] = {
        {"a configuration as written", word(kKindMarqConfig), 3072, checked, kRecordValid},
        {"one byte more than header and payload", word(kKindMarqConfig), 3072,
         [&](Bytes b) {
             // The check value is set before the size changes, so the length alone is wrong.
             b = checked(b);
             b.push_back(0);
             return b;
         },
         kRecordRefused},
        {"one byte less", word(kKindTolvConfig), 3072,
         [&](Bytes b) {
             b = checked(b);
             b.pop_back();
             return b;
         },
         kRecordRefused},
        {"a wrong check value", word(kKindMarqConfig), 3072,
         [&](Bytes b) {
             b = checked(b);
             b[8] ^= 0x40;
             return b;
         },
         kRecordRefused},
        {"an inspection log whatever bytes 8 and 9 hold", word(kKindInspLog), 3072,
         [](Bytes b) {
             b[8] = 0x12;
             b[9] = 0x34;
             // The surplus byte is accepted here, while the same excess makes a configuration
             // refused.
             b.push_back(7);
             return b;
         },
         kRecordValid},
        {"a first-version inspection log", word(kKindInspLogV1), 3072, keep, kRecordValid},
        {"a second inspection log kind", word(kKindInspLogB), 3072, keep, kRecordValid},
        {"kind 0x0011 with its 3080-byte header", word(kKindOlderRecordB), 3080, checked,
         kRecordValid},
        {"kind 0x0003 is checked over 3072 bytes", word(kKindOlderRecord), 3072,
         [](Bytes b) {
             // SetRecordChecksum covers 3080 header bytes for this kind but validation counts
             // 3072, so the check value is set through the log function instead.
             SetLogRecordChecksum(b.data(), b.size(), 1024);
             return b;
         },
         kRecordValid},
        {"kind 0x0003 set over 3080 bytes", word(kKindOlderRecord), 3080, checked, kRecordRefused},
        {"a stored-inspection slot file", word(kKindMarqSlotFile), 3072, keep, kRecordRefused},
        {"an unknown kind", word(0x0099), 3072, checked, kRecordRefused},
        {"a kind without the letters R8", kKindMarqConfig, 3072, checked, kRecordRefused},
        {"a payload length that wraps 32 bits", word(kKindMarqConfig), 3072,
         [](Bytes b) {
             // In 32 bits 3072 + 0xFFFFFFFF comes out as 3071, less than the file holds, so a
             // wrapped sum could look plausible.
             putWord(b, 12, 0xFFFFFFFFu);
             return b;
         },
         kRecordRefused},
        {"a file of 10 bytes", word(kKindMarqConfig), 3072,
         [](Bytes b) {
             b.resize(10);
             return b;
         },
         kRecordRefused},
        {"a file of 3 bytes", word(kKindInspLog), 3072,
         [](Bytes b) {
             // Too short for the kind word itself, so even a log kind is refused.
             b.resize(3);
             return b;
         },
         kRecordRefused},
    };
    for (const Case& c : cases) {
        // With a payload of 57 bytes a 3072-byte header gives 3129 bytes before the edit.
        const Bytes file = c.edit(makeRecord(c.kindWord, c.headerBytes, 57));
        EXPECT_EQ(ValidateRecordHeader(file.data(), file.size()), c.expected) << c.what;
    }
    EXPECT_EQ(ValidateRecordHeader(nullptr, 0), kRecordRefused);
}

TEST(RecordHeaderTest, LogCheckCoversTheGivenHeaderPartAndLeavesTheStoredValue) {
    Bytes log = makeRecord(RecordKindWord(kKindInspLog), 3072, 300);
    ASSERT_TRUE(SetLogRecordChecksum(log.data(), log.size(), 1024));
    EXPECT_EQ(storedCheck(log), referenceChecks({{log, log.size()}}).at(0));
    // The check counts bytes 8 and 9 as zero, yet must not write to the caller's buffer.
    const Bytes before = log;
    EXPECT_EQ(CheckLogRecordChecksum(log.data(), log.size(), 1024), kRecordValid);
    EXPECT_EQ(log, before);
    // A header part of 1032 covers other bytes than the 1024 used for setting, so the stored value
    // no longer fits.
    EXPECT_EQ(CheckLogRecordChecksum(log.data(), log.size(), 1032), kRecordRefused);
    // This kind is accepted even with 100 bytes in all, far less than the header part asked for.
    Bytes firstVersion = makeRecord(RecordKindWord(kKindInspLogV1), 100, 0);
    EXPECT_EQ(CheckLogRecordChecksum(firstVersion.data(), firstVersion.size(), 1024), kRecordValid);
}

TEST(RecordHeaderTest, SettingRefusesABufferShorterThanItsHeaderSays) {
    Bytes record = makeRecord(RecordKindWord(kKindMarqConfig), 3072, 100);
    // The header promises 3072 + 100 = 3172 bytes; 3100 hold the full header but only 28 bytes of
    // the payload.
    record.resize(3100);
    const Bytes before = record;
    EXPECT_FALSE(SetRecordChecksum(record.data(), record.size()));
    EXPECT_FALSE(SetLogRecordChecksum(record.data(), record.size(), 1024));
    EXPECT_EQ(record, before);
    EXPECT_FALSE(SetRecordChecksum(record.data(), 12));
}

TEST(RecordHeaderTest, ConfigHeaderKindNamesTheOlderFormats) {
    struct Case {
        uint16_t kind;
        bool older;
    };
    const Case cases[] = {{kKindOlderRecord, true},
                          {kKindOlderRecordB, true},
                          {kKindMarqConfig, false},
                          {kKindTolvConfig, false}};
    for (const Case& c : cases) {
        Bytes header = makeRecord(RecordKindWord(c.kind), 3080, 0);
        // storedSize is read from offset 2092, so a header needs at least 2096 bytes to carry it;
        // the 2000-byte one below yields 0.
        putWord(header, 2092, 123456);
        const ConfigHeaderKind kind = GetConfigHeaderKind(header.data(), header.size());
        EXPECT_EQ(kind.olderFormat, c.older) << c.kind;
        EXPECT_EQ(kind.kindWord, RecordKindWord(c.kind));
        EXPECT_EQ(kind.storedSize, 123456u);
    }
    const Bytes shortHeader = makeRecord(RecordKindWord(kKindOlderRecord), 2000, 0);
    EXPECT_EQ(GetConfigHeaderKind(shortHeader.data(), shortHeader.size()).storedSize, 0u);
}

} // namespace
