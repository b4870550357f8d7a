#pragma once

#include <cstdint>

// The kind word that begins every binary file the sensor exchanges, and the
// little-endian header record of the configuration file and the logs, with
// the check value over header and payload.

// The high 16 bits of every kind word: the letters "R8".
constexpr uint32_t kRecordKindPrefix = 0x5238;

// Kinds, the low 16 bits.
constexpr uint16_t kKindAcceptedRecord = 0x0001; // read, never written
constexpr uint16_t kKindLegacyConfig = 0x0002;   // first sensor generation
constexpr uint16_t kKindOlderRecord = 0x0003;    // a first-version log to the log reader
constexpr uint16_t kKindInspLogV1 = 0x0005;
constexpr uint16_t kKindOlderRecordB = 0x0011;
constexpr uint16_t kKindTolvConfig = 0x0012;
constexpr uint16_t kKindInspLog = 0x0013;
constexpr uint16_t kKindAcceptedRecordB = 0x0014; // read, never written
constexpr uint16_t kKindTolvSlotFile = 0x0015;    // big-endian
constexpr uint16_t kKindMarqSlotFile = 0x0016;    // big-endian
constexpr uint16_t kKindMarqConfig = 0x0017;
constexpr uint16_t kKindInspLogB = 0x0018;

constexpr uint32_t RecordKindWord(uint16_t kind) {
    return kRecordKindPrefix << 16 | kind;
}

// Header fields every kind shares.
constexpr uint32_t kRecordHeaderBytes = 3072;
constexpr uint32_t kOlderRecordHeaderBytes = 3080;
constexpr uint32_t kRecordKindOffset = 0;
constexpr uint32_t kRecordFormatVersionOffset = 4;
constexpr uint32_t kRecordChecksumOffset = 8;
constexpr uint32_t kRecordPayloadLengthOffset = 12;
constexpr uint32_t kRecordSubVersionOffset = 2048;
// A header is 2048 bytes common to all kinds and a part of the kind's own
// (1024 bytes for most, 1032 for kind 0x0011): the checks are given that part.
constexpr uint32_t kRecordHeaderBaseBytes = 2048;
constexpr uint32_t kRecordStoredSizeOffset = 2092;

constexpr int32_t kRecordValid = 0;
constexpr int32_t kRecordRefused = 1;

// Sets the check value of a record whose payload follows its header in the
// same buffer: over 3072 + payload bytes for kinds 0x0001, 0x0002, 0x0012,
// 0x0014 and 0x0017, over 3080 + payload for 0x0003 and 0x0011, computed with
// the check field zeroed. Other kinds are left as they are. False, with
// nothing changed, when the buffer is shorter than what the header covers.
bool SetRecordChecksum(uint8_t* record, uint64_t recordLength);
// The same over 2048 + extra + payload bytes, whatever the kind.
bool SetLogRecordChecksum(uint8_t* record, uint64_t recordLength, uint32_t extraLength);

// 0 when the file may be trusted: its kind is known and, for the kinds that
// carry one, its length is header + payload and its check value is right;
// else 1. It does not say which.
int32_t ValidateRecordHeader(const uint8_t* file, uint64_t fileLength);
// The check with a header of `headerPart` + 2048 bytes; kind 0x0005 passes
// at once. The stored value is left in place.
int32_t CheckLogRecordChecksum(const uint8_t* file, uint64_t fileLength, uint32_t headerPart);

struct ConfigHeaderKind {
    bool olderFormat = false; // kinds 0x0003 and 0x0011
    uint32_t kindWord = 0;
    uint32_t storedSize = 0; // the word at byte 2092
};

// Fields of a header of `length` bytes; what lies beyond it reads as 0.
ConfigHeaderKind GetConfigHeaderKind(const uint8_t* header, uint64_t length);
