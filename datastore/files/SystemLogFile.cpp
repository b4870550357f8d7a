/*
 * Turns the bytes of a system log file into a SystemLogFile, hands out its entries by index and
 * formats tick counts as time. LoadSystemLogFile reads the file and passes its bytes to
 * ReadSystemLog, which checks the header, takes its fields and keeps the bytes only when
 * everything is accepted. GetSystemLogEntry then copies entries out of those kept bytes, relying
 * on the entry count settled at load.
 */
#include "datastore/files/SystemLogFile.h"

#include "datastore/codec/RecordHeader.h"
#include "platform/host/HostFiles.h"
#include "vision/base/ByteReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kHourCountOffset = 532;
constexpr int64_t kUpTimerOffset = 536;
constexpr int64_t kTickRateOffset = 2048;
constexpr int64_t kEntriesLengthOffset = 2052;
constexpr int64_t kEntryFormatOffset = 2092;

constexpr uint32_t kMsPerHour = 3600000;
constexpr uint32_t kMsPerMinute = 60000;
constexpr uint32_t kMsPerSecond = 1000;
// 2^32, the first value a 32-bit count cannot hold.
constexpr float kMsLimit = 4294967296.0f;

bool readWord(VC::ByteReader& reader, int64_t offset, uint32_t& value) {
    return reader.seek(offset) && reader.readU32(value);
}

bool readHeader(const std::vector<uint8_t>& bytes, SystemLogFile& log) {
    VC::ByteReader reader(bytes.data(), static_cast<int64_t>(bytes.size()));
    uint32_t low = 0;
    uint32_t high = 0;
    uint32_t entriesLength = 0;
    if (!readWord(reader, kHourCountOffset, log.hourCount) ||
        !readWord(reader, kUpTimerOffset, low) || !reader.readU32(high) ||
        !readWord(reader, kTickRateOffset, log.tickRate) ||
        !readWord(reader, kEntriesLengthOffset, entriesLength) ||
        !readWord(reader, kEntryFormatOffset, log.entryFormat))
        return false;
    log.upTimer = uint64_t{high} << 32 | low;
    // Needs at least kSystemLogHeaderBytes bytes, which the caller checks, or the unsigned
    // subtraction would wrap. The smaller count wins: a 3400-byte file has room for 3 whole
    // entries, so a stated length of 1040 bytes (10 entries) still gives 3.
    const uint64_t held = (bytes.size() - kSystemLogHeaderBytes) / kSystemLogEntrySize;
    log.entryCount =
        static_cast<uint32_t>(std::min<uint64_t>(entriesLength / kSystemLogEntrySize, held));
    return true;
}

} // namespace

int32_t ReadSystemLog(std::vector<uint8_t> bytes, SystemLogFile& log) {
    log = SystemLogFile();
    // The header check comes first: it also proves the file holds the
    // header of its kind before any field is read.
    if (bytes.empty() || ValidateRecordHeader(bytes.data(), bytes.size()) != kRecordValid)
        return kSystemLogNotFound;
    const uint16_t kind =
        static_cast<uint16_t>(GetConfigHeaderKind(bytes.data(), bytes.size()).kindWord);
    if (kind == kKindOlderRecord)
        return kSystemLogOtherGeneration;
    if (kind != kKindOlderRecordB || bytes.size() < kSystemLogHeaderBytes)
        return kSystemLogNotFound;
    if (!readHeader(bytes, log))
        return kSystemLogNotFound;
    if (log.entryFormat != kSystemLogEntryFormatV1 && log.entryFormat != kSystemLogEntryFormatV2)
        return kSystemLogBadVersion;
    // Moved last, since the header is read from these bytes. After a bad version the header fields
    // are filled but no bytes are kept.
    log.bytes = std::move(bytes);
    return kSystemLogOk;
}

int32_t LoadSystemLogFile(const std::string& path, SystemLogFile& log) {
    std::vector<uint8_t> bytes;
    if (HostReadFile(path, bytes, kMaxLogFileBytes) != kHostReadOk) {
        // Clears the result as ReadSystemLog does, so a failed load leaves no entries of an
        // earlier file.
        log = SystemLogFile();
        return kSystemLogNotFound;
    }
    return ReadSystemLog(std::move(bytes), log);
}

bool GetSystemLogEntry(const SystemLogFile& log, uint32_t index, SystemLogEntry& entry) {
    if (index >= log.entryCount)
        return false;
    VC::ByteReader reader(log.bytes.data(), static_cast<int64_t>(log.bytes.size()));
    return reader.seek(kSystemLogHeaderBytes + int64_t{index} * kSystemLogEntrySize) &&
           reader.copyAndAdvance(entry.bytes, kSystemLogEntrySize);
}

uint32_t TicksToMilliseconds(uint64_t ticks, uint32_t rate) {
    if (rate == 0)
        return 0;
    // Each step rounded to single precision, as the sensor does.
    const float perTick = 1.0f / static_cast<float>(rate);
    // Keep the order and the float type, as other groupings can round differently. At a rate of
    // 1024, 1536 ticks give 1.5 and then 1500 ms.
    const float scaled = perTick * static_cast<float>(ticks);
    const float ms = scaled * 1000.0f;
    // Converting a float of 2^32 or more to 32 bits is undefined, so the limit is tested before
    // the cast.
    return ms >= kMsLimit ? UINT32_MAX : static_cast<uint32_t>(ms);
}

void FormatTicksAsTime(uint64_t ticks, uint32_t rate, char* text, size_t size) {
    const uint32_t ms = TicksToMilliseconds(ticks, rate);
    // Fractions of a second are dropped and nothing is padded: 3,725,999 ms gives 1:2:5. The
    // largest value gives 1193:2:47.
    std::snprintf(text, size, "%u:%u:%u", ms / kMsPerHour, ms % kMsPerHour / kMsPerMinute,
                  ms % kMsPerHour % kMsPerMinute / kMsPerSecond);
}
