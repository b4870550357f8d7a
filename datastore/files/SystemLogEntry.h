#pragma once

#include <cstdint>

// One entry of a sensor's SYSTEM.LOG, kept as the file stores it
// (little-endian), current form:
//   0 time stamp (64 bits), 8 a word, 12 event code, 16 value (integer or
//   float), 20 name or text of 32 UTF-16 units (terminated when shorter),
//   84, 88, 92, 96 four words (hour count at 88, source at 96), 100 unused.
// A first-version entry has the same first 16 bytes, its value or text at 16
// and the four words at 80 to 92.
constexpr int32_t kSystemLogEntrySize = 104;
constexpr int32_t kSystemLogNameUnits = 32;

struct SystemLogEntry {
    uint8_t bytes[kSystemLogEntrySize];
};

uint32_t SystemLogEntryEvent(const SystemLogEntry& entry);
uint32_t SystemLogEntryValue(const SystemLogEntry& entry);
uint64_t SystemLogEntryUpTimer(const SystemLogEntry& entry);
uint32_t SystemLogEntryHourCount(const SystemLogEntry& entry);
// 1, 2 or 3 for the device, the command channel or industrial Ethernet.
uint32_t SystemLogEntrySource(const SystemLogEntry& entry);

// The name field, units as stored; a name of 32 units has no terminator.
void SystemLogEntryName(const SystemLogEntry& entry, char16_t (&name)[kSystemLogNameUnits]);
void SetSystemLogEntryName(SystemLogEntry& entry, const char16_t (&name)[kSystemLogNameUnits]);

// The text of a first-version entry (at byte 16), units as stored.
void SystemLogEntryV1Text(const SystemLogEntry& entry, char16_t (&text)[kSystemLogNameUnits]);
