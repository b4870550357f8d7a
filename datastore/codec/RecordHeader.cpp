/*
 * Sets and checks the 16-bit value that guards a record's header and payload. The kind word
 * selects a row of kKindChecks, which tells how many header bytes count when setting and when
 * checking; both paths end in checkValue, which takes the check field as zero. The kind and
 * payload length must be in the header before the value is set, because they decide which bytes it
 * covers.
 */
#include "datastore/codec/RecordHeader.h"

#include "datastore/codec/Crc16.h"
#include "vision/base/ByteReader.h"
#include "vision/base/ByteWriter.h"

namespace {

// The header part of the check by kind: what setting the value covers, and
// what validation checks (0: valid without a check).
struct KindCheck {
    uint16_t kind;
    uint32_t setHeaderBytes;
    uint32_t checkedHeaderPart;
};

constexpr uint32_t kUnchecked = 0;
constexpr uint32_t kHeaderPart = kRecordHeaderBytes - kRecordHeaderBaseBytes;           // 1024
constexpr uint32_t kOlderHeaderPart = kOlderRecordHeaderBytes - kRecordHeaderBaseBytes; // 1032

// The check adds the 2048 common bytes to its column: for kKindOlderRecordB 1032 + 2048 = 3080,
// the size the value is set over. A 0 in the set column leaves the record without a value.
constexpr KindCheck kKindChecks[] = {
    {kKindAcceptedRecord, kRecordHeaderBytes, kHeaderPart},
    {kKindLegacyConfig, kRecordHeaderBytes, kHeaderPart},
    // Set over the older header, checked over the common one.
    {kKindOlderRecord, kOlderRecordHeaderBytes, kHeaderPart},
    {kKindOlderRecordB, kOlderRecordHeaderBytes, kOlderHeaderPart},
    {kKindTolvConfig, kRecordHeaderBytes, kHeaderPart},
    {kKindAcceptedRecordB, kRecordHeaderBytes, kHeaderPart},
    {kKindMarqConfig, kRecordHeaderBytes, kHeaderPart},
    {kKindInspLogV1, 0, kUnchecked},
    {kKindInspLog, 0, kUnchecked},
    {kKindInspLogB, 0, kUnchecked},
};

const KindCheck* findKind(uint32_t kindWord) {
    // The word 0x52380012 splits into the prefix 0x5238 and kind 0x0012. A wrong prefix gives null
    // just as a kind without a row does, such as the slot files' 0x0015.
    if (kindWord >> 16 != kRecordKindPrefix)
        return nullptr;
    for (const KindCheck& entry : kKindChecks)
        if (entry.kind == (kindWord & 0xFFFF))
            return &entry;
    return nullptr;
}

bool hasWordAt(uint64_t length, uint32_t offset) {
    // Widened to 64 bits so the sum cannot wrap; the payload length at offset 12 needs 16 bytes.
    return length >= uint64_t{offset} + 4;
}

// The check value of the bytes with the check field taken as zero; every
// caller passes at least the 2048 bytes all headers share.
uint16_t checkValue(const uint8_t* bytes, uint64_t length) {
    // The field is bytes 8 and 9. Bytes 0 to 7 are summed, two zeros stand in for the field, and
    // the sum goes on from byte 10, so the record need not be changed or copied.
    constexpr uint32_t kAfterField = kRecordChecksumOffset + 2;
    uint16_t crc = Crc16(bytes, kRecordChecksumOffset);
    crc = Crc16Byte(Crc16Byte(crc, 0), 0);
    return Crc16(bytes + kAfterField, length - kAfterField, crc);
}

// Sets the check value over `covered` bytes.
bool setChecksum(uint8_t* record, uint64_t recordLength, uint64_t covered) {
    // Tested before anything is written, so a refused record keeps its old value.
    if (record == nullptr || covered > recordLength)
        return false;
    const uint16_t crc = checkValue(record, covered);
    VC::ByteWriter(record, kRecordChecksumOffset).writeU16(crc);
    return true;
}

} // namespace

bool SetRecordChecksum(uint8_t* record, uint64_t recordLength) {
    if (record == nullptr || !hasWordAt(recordLength, kRecordPayloadLengthOffset))
        return false;
    const KindCheck* kind =
        findKind(VC::ByteReader::wordAt(record, recordLength, kRecordKindOffset));
    // True here means that there was nothing to set: an unknown kind, or a log kind, whose value
    // SetLogRecordChecksum can set.
    if (kind == nullptr || kind->setHeaderBytes == 0)
        return true;
    // Held in 64 bits, so a huge length from the header cannot wrap the sum and pass the size
    // test. A payload of 100 after a 3072-byte header covers 3172 bytes.
    const uint64_t payload =
        VC::ByteReader::wordAt(record, recordLength, kRecordPayloadLengthOffset);
    return setChecksum(record, recordLength, kind->setHeaderBytes + payload);
}

bool SetLogRecordChecksum(uint8_t* record, uint64_t recordLength, uint32_t extraLength) {
    if (record == nullptr || !hasWordAt(recordLength, kRecordPayloadLengthOffset))
        return false;
    const uint64_t payload =
        VC::ByteReader::wordAt(record, recordLength, kRecordPayloadLengthOffset);
    // With an extra length of 1024 and a payload of 100 this covers 3172 bytes, the same as a
    // common header in SetRecordChecksum.
    return setChecksum(record, recordLength,
                       uint64_t{kRecordHeaderBaseBytes} + extraLength + payload);
}

int32_t ValidateRecordHeader(const uint8_t* file, uint64_t fileLength) {
    if (file == nullptr || !hasWordAt(fileLength, kRecordKindOffset))
        return kRecordRefused;
    const KindCheck* kind = findKind(VC::ByteReader::wordAt(file, fileLength, kRecordKindOffset));
    if (kind == nullptr)
        return kRecordRefused;
    // Log kinds pass on their kind word alone; their length and value are checked by calling
    // CheckLogRecordChecksum with the header part.
    if (kind->checkedHeaderPart == kUnchecked)
        return kRecordValid;
    return CheckLogRecordChecksum(file, fileLength, kind->checkedHeaderPart);
}

int32_t CheckLogRecordChecksum(const uint8_t* file, uint64_t fileLength, uint32_t headerPart) {
    if (file == nullptr || !hasWordAt(fileLength, kRecordKindOffset))
        return kRecordRefused;
    // Comes before the payload length is needed, so a file of this kind passes even with just its
    // first four bytes.
    if (VC::ByteReader::wordAt(file, fileLength, kRecordKindOffset) ==
        RecordKindWord(kKindInspLogV1))
        return kRecordValid;
    if (!hasWordAt(fileLength, kRecordPayloadLengthOffset))
        return kRecordRefused;
    const uint64_t payload = VC::ByteReader::wordAt(file, fileLength, kRecordPayloadLengthOffset);
    // The length must match exactly: a header part of 1024 and a payload of 100 demand 3172 bytes,
    // and one byte more or less is refused. A match also guarantees the 2048 bytes that checkValue
    // relies on.
    if (fileLength != uint64_t{headerPart} + kRecordHeaderBaseBytes + payload)
        return kRecordRefused;
    const uint16_t stored = VC::ByteReader::halfWordAt(file, fileLength, kRecordChecksumOffset);
    return stored == checkValue(file, fileLength) ? kRecordValid : kRecordRefused;
}

// Makes no length test of its own, since the reads give 0 past the end. The older format is told
// from the low 16 bits alone, without looking at the prefix, so this does not replace validation.
ConfigHeaderKind GetConfigHeaderKind(const uint8_t* header, uint64_t length) {
    ConfigHeaderKind result;
    result.kindWord = VC::ByteReader::wordAt(header, length, kRecordKindOffset);
    const uint32_t kind = result.kindWord & 0xFFFF;
    result.olderFormat = kind == kKindOlderRecord || kind == kKindOlderRecordB;
    result.storedSize = VC::ByteReader::wordAt(header, length, kRecordStoredSizeOffset);
    return result;
}
