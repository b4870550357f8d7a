#pragma once

// SYSTEM.LOG as the system log viewer reads it: a 3080-byte header
// (little-endian) and 104-byte entries, oldest first. A sensor writes it to
// its USB drive; the emulator only reads it. Also the tick formatting both
// log viewers share.

#include "datastore/files/SystemLogEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A longer file is no log: it is refused like one that cannot be read.
constexpr uint64_t kMaxLogFileBytes = 64ull << 20;
constexpr uint32_t kSystemLogHeaderBytes = 3080;
constexpr uint32_t kSystemLogEntryFormatV1 = 1;
constexpr uint32_t kSystemLogEntryFormatV2 = 2;
// "%u:%u:%u" of the largest value, with its terminator.
constexpr size_t kTickTimeChars = 16;

enum SystemLogStatus : int32_t {
    kSystemLogOk = 0,
    kSystemLogNotFound = 1,        // missing, unreadable, too long, or failing its header check
    kSystemLogOtherGeneration = 2, // kind 0x0003
    kSystemLogBadVersion = 3,      // entry format other than 1 and 2
};

struct SystemLogFile {
    uint32_t hourCount = 0;
    uint64_t upTimer = 0;
    uint32_t tickRate = 0;
    uint32_t entryFormat = 0;
    // Never more than the payload holds.
    uint32_t entryCount = 0;
    std::vector<uint8_t> bytes;
};

// Checks the header of a whole file and takes its fields.
int32_t ReadSystemLog(std::vector<uint8_t> bytes, SystemLogFile& log);
// Reads the file at the path (at most kMaxLogFileBytes) and checks it.
int32_t LoadSystemLogFile(const std::string& path, SystemLogFile& log);
// Entry `index` of the file, counting from the oldest; false past the end.
bool GetSystemLogEntry(const SystemLogFile& log, uint32_t index, SystemLogEntry& entry);

// Hours, minutes and seconds of a tick count as "%u:%u:%u". Milliseconds are
// (1 / rate) x ticks x 1000 in single precision, as the sensor computes
// them, held at 4,294,967,295 beyond; a rate of 0 gives 0:0:0.
void FormatTicksAsTime(uint64_t ticks, uint32_t rate, char* text, size_t size);
uint32_t TicksToMilliseconds(uint64_t ticks, uint32_t rate);
