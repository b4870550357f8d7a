/*
 * Locates one log type's section in a communication log held in memory, and reads such a file from
 * disk. The log type is mapped to an index into the header's size list, and the sizes before that
 * index give the section's start. The caller loads the bytes first and keeps them, since the
 * result holds offsets and not data.
 */
#include "datastore/files/CommsLogFile.h"

#include "datastore/codec/RecordHeader.h"
#include "datastore/files/SystemLogFile.h"
#include "platform/host/HostFiles.h"
#include "vision/base/ByteReader.h"

namespace {

constexpr int64_t kHourCountOffset = 532;
constexpr int64_t kUpTimerOffset = 536;
constexpr int64_t kTickRateOffset = 2048;
constexpr int64_t kSectionSizesOffset = 2052;
constexpr int32_t kSectionCount = 7;
constexpr int32_t kFirstChannelSection = 3;

// The section index of a log type, or -1.
int32_t sectionOf(int32_t logType) {
    switch (logType) {
    case kCommandChannelLog:
        return kFirstChannelSection;
    case kDataExportLog:
        return kFirstChannelSection + 1;
    case kImageExportLog:
        return kFirstChannelSection + 2;
    case kIndustrialEthernetLog:
        return kFirstChannelSection + 3;
    default:
        return -1;
    }
}

} // namespace

bool FindCommsLogSection(const uint8_t* file, uint64_t length, int32_t logType,
                         CommsLogSection& section) {
    // Clears what an earlier call left, so a refused log type or short file yields an all-zero
    // section.
    section = CommsLogSection();
    const int32_t index = sectionOf(logType);
    if (file == nullptr || index < 0 || length < kCommsLogHeaderBytes)
        return false;
    VC::ByteReader reader(file, static_cast<int64_t>(length));
    uint32_t kind = 0;
    uint32_t low = 0;
    uint32_t high = 0;
    uint32_t sizes[kSectionCount] = {};
    if (!reader.readU32(kind) || !reader.seek(kHourCountOffset) ||
        !reader.readU32(section.hourCount) || !reader.seek(kUpTimerOffset) ||
        !reader.readU32(low) || !reader.readU32(high) || !reader.seek(kTickRateOffset) ||
        !reader.readU32(section.tickRate) || !reader.seek(kSectionSizesOffset))
        return false;
    for (uint32_t& size : sizes)
        if (!reader.readU32(size))
            return false;
    // The low half comes first in the file: low 2 and high 1 give 4294967298.
    section.upTimer = uint64_t{high} << 32 | low;
    section.start = kCommsLogHeaderBytes;
    // For data export, index 4, sizes of 100, 200, 300 and 1040 put the start at 3080 + 1640 =
    // 4720. The 64-bit sum cannot wrap.
    for (int32_t i = 0; i < index; ++i)
        section.start += sizes[i];
    section.size = sizes[index];
    // The fields are already filled at this point, so only the return value tells whether the
    // section may be used.
    if (section.size == 0 || kind == RecordKindWord(kKindOlderRecord))
        return false;
    // Sizes come from the file: the section must lie inside it.
    return section.start + section.size <= length;
}

bool ReadCommsLogFile(const std::string& path, std::vector<uint8_t>& bytes) {
    return HostReadFile(path, bytes, kMaxLogFileBytes) == kHostReadOk;
}
