/*
 * Packs the files named in a TarFileList into one tar image in memory, and unpacks such an image
 * into the temporary folder. Writing has a fixed order: Add collects the names, GetTarArchiveSize
 * reads each file to fill in the sizes, and WriteTarArchive reads the files again and relies on
 * those sizes. Reading goes through ReadTarMembers, which checks the whole archive and lists
 * members that point into the caller's bytes. ExtractTarArchive creates files only after that walk
 * has succeeded.
 */
#include "datastore/codec/TarArchive.h"

#include "datastore/codec/TempConfigFolder.h"
#include "platform/host/HostFiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNameOffset = 0;
constexpr uint32_t kNameField = 100;
constexpr uint32_t kModeOffset = 100;
constexpr uint32_t kOwnerOffset = 108;
constexpr uint32_t kGroupOffset = 116;
constexpr uint32_t kSizeOffset = 124;
constexpr uint32_t kSizeField = 12;
constexpr uint32_t kCheckSumOffset = 148;
constexpr uint32_t kCheckSumField = 8;
constexpr uint32_t kTypeOffset = 156;
constexpr uint32_t kMagicOffset = 257;
constexpr uint32_t kOwnerNameOffset = 265;
constexpr uint32_t kGroupNameOffset = 297;
// Reader and writer share this text: hasExactMode refuses an entry whose mode differs by one
// character, so a change here makes archives written earlier unreadable.
constexpr char kMode[] = "0000755";
// Octal for 65534, the usual id of the user nobody.
constexpr char kNobodyId[] = "0177776";
// The old GNU magic with its two spaces; the terminator follows.
constexpr char kMagic[] = "ustar  ";
constexpr int32_t kMaxNameLength = 256;

// Copies no terminator; the zero after the text comes from the header having been cleared first.
void putText(uint8_t* header, uint32_t offset, const char* text) {
    std::memcpy(header + offset, text, std::strlen(text));
}

void writeEntryHeader(uint8_t* header, const TarFileEntry& entry) {
    std::memset(header, 0, kTarBlockBytes);
    std::memcpy(header + kNameOffset, entry.name, std::strlen(entry.name));
    putText(header, kModeOffset, kMode);
    putText(header, kOwnerOffset, kNobodyId);
    putText(header, kGroupOffset, kNobodyId);
    // Eleven octal digits and the terminator fill the twelve bytes exactly: a size of 1000 is
    // written as 00000001750.
    std::snprintf(reinterpret_cast<char*>(header + kSizeOffset), kSizeField, "%011llo",
                  static_cast<unsigned long long>(entry.size));
    header[kTypeOffset] = '0';
    putText(header, kMagicOffset, kMagic);
    putText(header, kOwnerNameOffset, "nobody");
    putText(header, kGroupNameOffset, "nogroup");
    // The sum is defined with its own field taken as eight blanks, so they must be in place before
    // the loop, and every other field must be final by then.
    std::memset(header + kCheckSumOffset, ' ', kCheckSumField);
    unsigned sum = 0;
    for (uint64_t i = 0; i < kTarBlockBytes; ++i)
        sum += header[i];
    char digits[kCheckSumField + 1];
    // The largest possible sum is 512 * 255 = 130560, below the mask's 262143, so six octal digits
    // hold it and nothing is cut. They are followed by a zero and a blank.
    std::snprintf(digits, sizeof digits, "%06o", sum & 0777777u);
    std::memcpy(header + kCheckSumOffset, digits, 6);
    header[kCheckSumOffset + 6] = 0;
    header[kCheckSumOffset + 7] = ' ';
}

// The first whitespace-free word of the name field.
std::string entryName(const uint8_t* header) {
    std::string name;
    // The field's width bounds the loop, so a name that fills all 100 bytes without a terminator
    // is still read correctly.
    for (uint32_t i = 0; i < kNameField; ++i) {
        const char c = static_cast<char>(header[kNameOffset + i]);
        if (c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            break;
        name.push_back(c);
    }
    return name;
}

// Octal digits up to the first other byte.
uint64_t entrySize(const uint8_t* header) {
    uint64_t size = 0;
    uint32_t i = 0;
    while (i < kSizeField && header[kSizeOffset + i] == ' ')
        ++i;
    for (; i < kSizeField; ++i) {
        const uint8_t c = header[kSizeOffset + i];
        if (c < '0' || c > '7')
            break;
        // Twelve octal digits are at most 36 bits, so this cannot overflow. A field without digits
        // gives 0, which ReadTarMembers refuses.
        size = size * 8 + (c - '0');
    }
    return size;
}

bool hasExactMode(const uint8_t* header) {
    // sizeof counts the terminator, so all eight bytes of the field must match.
    return std::memcmp(header + kModeOffset, kMode, sizeof kMode) == 0;
}

// The archive ends at the first entry without a name.
bool isZeroBlockStart(const uint8_t* data, uint64_t remaining) {
    // The remaining length is tested first, so no byte past the end is read. Data that stops right
    // after a member, without its zero blocks, therefore also counts as ended.
    return remaining == 0 || data[0] == 0;
}

} // namespace

bool TarFileList::Add(const char* name) {
    // A name of 128 bytes or more is refused because the entry also needs room for the terminator,
    // so the copy below never cuts one.
    if (count >= kTarMaxFiles || name == nullptr || std::strlen(name) >= size_t(kTarNameBytes))
        return false;
    TarFileEntry& entry = files[count++];
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.size = 0;
    entry.paddedSize = 0;
    return true;
}

bool IsConfigMemberName(const char* name) {
    if (std::strcmp(name, kDevConfFileName) == 0)
        return true;
    int32_t slot = 0;
    // The length test comes first, so name + 8 and the four digits are known to exist.
    // "Insp0007.bin" gives slot 7 and is taken; "Insp0031.bin" gives 31 and is refused.
    if (std::strlen(name) != 12 || std::strncmp(name, "Insp", 4) != 0 ||
        std::strcmp(name + 8, ".bin") != 0)
        return false;
    for (int i = 4; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        slot = slot * 10 + (name[i] - '0');
    }
    return slot >= kFirstConfigSlot && slot <= kLastConfigSlot;
}

// One member of 1000 bytes is padded to 1024, so the total is 1024 for the end blocks, 512 for the
// header and 1024 for the data: 2560. After a failure the entries before the missing one keep
// their new sizes.
uint64_t GetTarArchiveSize(TarFileList& list) {
    uint64_t total = kTarEndBytes;
    for (int32_t i = 0; i < list.count; ++i) {
        TarFileEntry& entry = list.files[i];
        std::string path;
        std::vector<uint8_t> bytes;
        if (!GetTempConfigPath(entry.name, path) ||
            HostReadFile(path, bytes, kTarMaxMemberBytes) != kHostReadOk)
            return 0;
        entry.size = bytes.size();
        entry.paddedSize = TarPaddedSize(entry.size);
        total += kTarBlockBytes + entry.paddedSize;
    }
    return total;
}

int32_t WriteTarArchive(const TarFileList& list, uint8_t* destination, uint64_t capacity) {
    if (destination == nullptr)
        return 1;
    uint64_t at = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        const TarFileEntry& entry = list.files[i];
        std::string path;
        std::vector<uint8_t> bytes;
        // A member that changed since it was measured would not fit its
        // place: the archive fails rather than drop or cut it.
        if (!GetTempConfigPath(entry.name, path) ||
            HostReadFile(path, bytes, kTarMaxMemberBytes) != kHostReadOk ||
            bytes.size() != entry.size || at + kTarBlockBytes + entry.paddedSize > capacity)
            return 1;
        writeEntryHeader(destination + at, entry);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty())
            std::memcpy(destination + at + kTarBlockBytes, bytes.data(), bytes.size());
        // The padded size is larger than the size, so there is at least one byte to clear here.
        std::memset(destination + at + kTarBlockBytes + bytes.size(), 0,
                    entry.paddedSize - bytes.size());
        at += kTarBlockBytes + entry.paddedSize;
    }
    // The check inside the loop covers the members only; the two end blocks need their own.
    if (at + kTarEndBytes > capacity)
        return 1;
    std::memset(destination + at, 0, kTarEndBytes);
    return 0;
}

int32_t ReadTarMembers(const uint8_t* data, uint64_t length, std::vector<TarMember>& members) {
    members.clear();
    if (data == nullptr)
        return length == 0 ? kTarOk : kTarPastEnd;
    uint64_t at = 0;
    // Members are gathered apart and handed over at the end, so a failure halfway leaves the
    // caller's list empty.
    std::vector<TarMember> found;
    while (!isZeroBlockStart(data + at, length - at)) {
        const uint64_t remaining = length - at;
        // Must come before any look at the header, whose fields are read without further bounds
        // checks.
        if (remaining < kTarBlockBytes)
            return kTarPastEnd;
        const uint8_t* header = data + at;
        if (!hasExactMode(header))
            return kTarBadMode;
        std::string name = entryName(header);
        // Only the plain names of a configuration: no path from a file may
        // leave the temporary folder.
        if (name.empty() || name.size() > size_t(kMaxNameLength) ||
            !IsConfigMemberName(name.c_str()))
            return kTarBadName;
        const uint64_t size = entrySize(header);
        if (size == 0 || size > kTarMaxMemberBytes)
            return kTarBadSize;
        const uint64_t step = kTarBlockBytes + TarPaddedSize(size);
        // The padding counts too, so a last member with its zeros cut off is refused. It also
        // keeps at within length, so the subtraction above cannot wrap.
        if (step > remaining)
            return kTarPastEnd;
        found.push_back({std::move(name), header + kTarBlockBytes, size});
        at += step;
    }
    members = std::move(found);
    return kTarOk;
}

int32_t ExtractTarArchive(const uint8_t* data, uint64_t length) {
    std::vector<TarMember> members;
    const int32_t read = ReadTarMembers(data, length, members);
    if (read != kTarOk)
        return read;
    // Files already written stay when a later one fails. Of two members with the same name the
    // later one replaces the earlier.
    for (const TarMember& member : members) {
        std::string path;
        if (!GetTempConfigPath(member.name.c_str(), path))
            return kTarCannotCreate;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return kTarCannotCreate;
        const bool whole = std::fwrite(member.bytes, 1, member.size, file) == member.size;
        // The file is closed even after a short write, and a failing close counts as one, since
        // buffered bytes may reach the disk only then.
        if (std::fclose(file) != 0 || !whole)
            return kTarShortWrite;
    }
    return kTarOk;
}
