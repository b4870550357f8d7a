/*
 * Reads and writes the fields of one 104-byte log entry in place, by byte offset. The readers go
 * through wordAt or unitsAt, so the entry's bytes stay the one copy of the data. No reader checks
 * which form the entry has; the caller must know that before choosing one.
 */
#include "datastore/files/SystemLogEntry.h"

#include "vision/base/ByteReader.h"
#include "vision/base/ByteWriter.h"

namespace {

constexpr int64_t kEventOffset = 12;
constexpr int64_t kValueOffset = 16;
constexpr int64_t kNameOffset = 20;
constexpr int64_t kV1TextOffset = 16;
constexpr int64_t kUpTimerOffset = 0;
// Holds for the current form only: the four words of a first-version entry sit 4 bytes earlier, so
// its hour count is at 84.
constexpr int64_t kHourCountOffset = 88;
constexpr int64_t kSourceOffset = 96;

uint32_t wordAt(const SystemLogEntry& entry, int64_t offset) {
    return VC::ByteReader::wordAt(entry.bytes, kSystemLogEntrySize, uint64_t(offset));
}

void unitsAt(const SystemLogEntry& entry, int64_t offset, char16_t (&units)[kSystemLogNameUnits]) {
    VC::ByteReader reader(entry.bytes, kSystemLogEntrySize);
    reader.seek(offset);
    for (char16_t& unit : units) {
        uint16_t value = 0;
        reader.readU16(value);
        unit = value;
    }
}

} // namespace

uint32_t SystemLogEntryEvent(const SystemLogEntry& entry) { return wordAt(entry, kEventOffset); }

uint32_t SystemLogEntryValue(const SystemLogEntry& entry) { return wordAt(entry, kValueOffset); }

uint64_t SystemLogEntryUpTimer(const SystemLogEntry& entry) {
    return uint64_t{wordAt(entry, kUpTimerOffset + 4)} << 32 | wordAt(entry, kUpTimerOffset);
}

uint32_t SystemLogEntryHourCount(const SystemLogEntry& entry) {
    return wordAt(entry, kHourCountOffset);
}

uint32_t SystemLogEntrySource(const SystemLogEntry& entry) { return wordAt(entry, kSourceOffset); }

void SystemLogEntryName(const SystemLogEntry& entry, char16_t (&name)[kSystemLogNameUnits]) {
    unitsAt(entry, kNameOffset, name);
}

void SystemLogEntryV1Text(const SystemLogEntry& entry, char16_t (&text)[kSystemLogNameUnits]) {
    unitsAt(entry, kV1TextOffset, text);
}

void SetSystemLogEntryName(SystemLogEntry& entry, const char16_t (&name)[kSystemLogNameUnits]) {
    // Replaces all 64 bytes from 20 to 83, units after a terminator included. In a first-version
    // layout this would run over the word at 80.
    VC::ByteWriter out(entry.bytes, kNameOffset);
    for (char16_t unit : name)
        out.writeU16(unit);
}
