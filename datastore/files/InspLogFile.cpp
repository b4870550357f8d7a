#include "datastore/files/InspLogFile.h"

#include "datastore/codec/RecordHeader.h"
#include "datastore/files/ImageFolder.h"
#include "datastore/texts/SidTexts.h"
#include "platform/host/HostFiles.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/ByteReader.h"
#include "vision/base/ZeroedBuffer.h"
#include "vision/images/ImageFile.h"

#include <algorithm>
#include <cstdint>

namespace {

// The loaders' temporary texts and the bitmap decoder's rows.
constexpr uint32_t kDocumentHeapBytes = 400000;
constexpr uint32_t kImageHeapBytes = 1000000;
// Far above any log a sensor writes (documents, patterns and one 752 x 480
// bitmap); a larger file is not read into memory.
constexpr uint64_t kMaxInspLogBytes = 16u << 20;

constexpr uint32_t kSkippedMessageSid = 574;
constexpr int32_t kSkippedNamesShown = 5;

// A cleared work heap of the given size, on a buffer kept for the thread:
// the camera reads a log at every frame it takes, and a new buffer each time
// would cost its pages again. Cleared by init, so every part is read as on a
// heap of its own; a thread reading logs meanwhile has its own.
BlockHeap& clearedWorkHeap(uint32_t bytes) {
    thread_local ZeroedBuffer buffer(std::max(kDocumentHeapBytes, kImageHeapBytes));
    thread_local BlockHeap heap;
    heap.init(buffer.data(), std::min(bytes, static_cast<uint32_t>(buffer.size())));
    return heap;
}

// The four parts behind the header, in file order.
struct InspLogParts {
    const uint8_t* document = nullptr;
    const uint8_t* binary = nullptr;
    const uint8_t* image = nullptr;
    const uint8_t* settings = nullptr;
    uint32_t documentLength = 0;
    uint32_t binaryLength = 0;
    uint32_t imageLength = 0;
    uint32_t settingsLength = 0;
};

bool isCurrentLogKind(uint32_t kind) {
    return kind == RecordKindWord(kKindInspLog) || kind == RecordKindWord(kKindInspLogB);
}

// The header's fields and the parts they locate; false for a header that is
// not a usable log or parts that reach past the end of the file.
bool splitInspLog(const uint8_t* bytes, uint64_t length, bool anyVersion, InspLogParts& parts) {
    if (bytes == nullptr || length < kRecordHeaderBytes ||
        ValidateRecordHeader(bytes, length) != kRecordValid)
        return false;
    VC::ByteReader reader(bytes, static_cast<int64_t>(length));
    uint32_t kind = 0;
    uint32_t version = 0;
    if (!reader.readU32(kind) || !reader.seek(kInspLogVersionOffset) || !reader.readU32(version) ||
        !reader.readU32(parts.documentLength) || !reader.readU32(parts.binaryLength) ||
        !reader.readU32(parts.imageLength) || !reader.readU32(parts.settingsLength))
        return false;
    if (!anyVersion && (!isCurrentLogKind(kind) || version > kInspLogNewestVersion))
        return false;
    const uint64_t total = uint64_t{kRecordHeaderBytes} + parts.documentLength +
                           parts.binaryLength + parts.imageLength + parts.settingsLength;
    if (total > length || !reader.seek(kRecordHeaderBytes))
        return false;
    parts.document = reader.take(parts.documentLength);
    parts.binary = reader.take(parts.binaryLength);
    parts.image = reader.take(parts.imageLength);
    parts.settings = reader.take(parts.settingsLength);
    return true;
}

void readInspection(const InspLogParts& parts, Inspection& inspection, bool withResults) {
    BlockHeap& work = clearedWorkHeap(kDocumentHeapBytes);
    inspection.clear();
    uint32_t version = 0;
    if (!inspection.loadFromXml(reinterpret_cast<const char*>(parts.document), parts.documentLength,
                                parts.binary, parts.binaryLength, &work, withResults, false,
                                version))
        inspection.clear();
}

void readSettings(const InspLogParts& parts, DeviceSettings& settings) {
    BlockHeap& work = clearedWorkHeap(kDocumentHeapBytes);
    settings.CopyFrom(DeviceSettings());
    if (!settings.FromXml(reinterpret_cast<const char*>(parts.settings), parts.settingsLength,
                          &work))
        settings.CopyFrom(DeviceSettings());
}

bool readImage(const InspLogParts& parts, VC::GrayImage& image) {
    if (parts.imageLength > static_cast<uint32_t>(INT32_MAX))
        return false;
    return VC::readImageFromBuffer(image, parts.image, static_cast<int32_t>(parts.imageLength),
                                   &clearedWorkHeap(kImageHeapBytes),
                                   VC::kImageKindBmp) == VC::kBmpOk;
}

// Appends as much of the text as the message has room for.
void appendBounded(std::u16string& message, const std::u16string& text, size_t limit) {
    if (message.size() < limit)
        message.append(text, 0, limit - message.size());
}

// Text 574, then the first names each on a line, then "..." when more were
// skipped; long names are cut so that every part fits the limit.
std::u16string skippedNamesMessage(const std::vector<std::string>& skipped, size_t limit) {
    const char16_t* heading = LookupSidText(kSkippedMessageSid);
    const std::u16string intro = std::u16string(heading != nullptr ? heading : u"") + u"\n";
    const std::u16string more = u"\n...";
    const size_t shown = std::min(skipped.size(), size_t{kSkippedNamesShown});
    const size_t tail = skipped.size() > shown ? more.size() : 0;
    const size_t used = intro.size() + tail + shown; // each name's line break
    const size_t nameRoom = used < limit ? (limit - used) / shown : 0;
    std::u16string message;
    appendBounded(message, intro, limit);
    for (size_t i = 0; i < shown; ++i) {
        const std::string name = skipped[i].substr(0, nameRoom);
        appendBounded(message, std::u16string(name.begin(), name.end()) + u"\n", limit);
    }
    if (tail != 0)
        appendBounded(message, more, limit);
    return message;
}

} // namespace

int32_t ReadInspLog(const uint8_t* bytes, uint64_t length, InspLogBuf& log, bool anyVersion,
                    bool withResults) {
    InspLogParts parts;
    if (!splitInspLog(bytes, length, anyVersion, parts))
        return kInspLogUnusable;
    readInspection(parts, log.inspection, withResults);
    readSettings(parts, log.settings);
    // The camera and the viewer cannot use a log without its image.
    return readImage(parts, log.image) ? kInspLogLoaded : kInspLogUnusable;
}

int32_t LoadInspLogFile(const char16_t* path, InspLogBuf& log, bool anyVersion, bool withResults) {
    if (path == nullptr)
        return kInspLogUnreadable;
    std::vector<uint8_t> bytes;
    const int32_t read = HostReadFile(PathBytes(path), bytes, kMaxInspLogBytes);
    if (read == kHostReadTooLong)
        return kInspLogUnusable;
    if (read != kHostReadOk)
        return kInspLogUnreadable;
    return ReadInspLog(bytes.data(), bytes.size(), log, anyVersion, withResults);
}

void InspLogList::Build() {
    skipped.clear();
    Count();
}

int32_t InspLogList::Count() {
    names = HostListFiles(PathBytes(GetInspLogFolderName()), "*.log");
    return static_cast<int32_t>(names.size());
}

int32_t InspLogList::Entry(int32_t index, InspLogBuf& log) const {
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return kInspLogUnreadable;
    char16_t path[kImageFolderPathUnits];
    const std::string full =
        PathBytes(GetInspLogFolderName()) + kPathSeparator + names[static_cast<size_t>(index)];
    if (!PathUnits(full, path, kImageFolderPathUnits))
        return kInspLogUnreadable;
    return LoadInspLogFile(path, log, false, true);
}

void InspLogList::Skip(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= names.size())
        return;
    skipped.push_back(names[static_cast<size_t>(index)]);
    names.erase(names.begin() + index);
}

int32_t LoadInspLogEntries(std::unique_ptr<InspLogEntry>* entries, int32_t maximum,
                           char16_t* message, int32_t capacity) {
    InspLogList list;
    list.Build();
    int32_t loaded = 0;
    std::unique_ptr<InspLogEntry> made;
    for (int32_t index = 0; entries != nullptr && loaded < maximum &&
                            static_cast<size_t>(index) < list.Names().size();) {
        // An entry left in the slot is loaded over as a new one would be:
        // each part is cleared before it is read, while a new entry costs
        // its image and its inspection's heap again.
        std::unique_ptr<InspLogEntry>& slot = entries[loaded];
        if (!slot && !made)
            made = std::make_unique<InspLogEntry>();
        InspLogEntry& entry = slot ? *slot : *made;
        entry.ResetTimes();
        entry.furtherWord = 0;
        if (list.Entry(index, entry) == kInspLogLoaded) {
            if (!slot)
                slot = std::move(made);
            ++loaded;
            ++index;
        } else {
            // The next file takes its place.
            list.Skip(index);
        }
    }
    if (message != nullptr && capacity > 0) {
        const size_t limit =
            std::min(static_cast<size_t>(capacity - 1), size_t{kInspLogMessageUnits});
        const std::u16string text =
            list.Skipped().empty() ? std::u16string() : skippedNamesMessage(list.Skipped(), limit);
        std::copy(text.begin(), text.end(), message);
        message[text.size()] = 0;
    }
    return loaded;
}
