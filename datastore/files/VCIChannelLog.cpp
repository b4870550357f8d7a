/*
 * Keeps a log of channel traffic and events in a ring of fixed-size entries, and converts it to
 * and from a flat byte image. Append numbers the entries by count, which also picks the slot, and
 * returns that number; the later calls that extend, mark or look up an entry take it and fail once
 * the slot has been reused. Flags are merged through addFlags, which keeps the error count in
 * step. CopySorted writes the slots in stamp order, and LoadFromBytes replaces the ring, its
 * capacity included, with the entries of an image.
 */
#include "datastore/files/VCIChannelLog.h"

#include "vision/base/ByteReader.h"
#include "vision/base/ByteWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr char kLoginWord[] = "login ";
constexpr uint32_t kLoginWordLength = 6;

VCIChannelLog gChannelLog(kChannelLogCapacity);

// Takes the fields in the order writeEntry puts them, the stamp's low word first; a change to one
// must be made in both.
bool readEntry(VC::ByteReader& reader, ChannelLogEntry& entry) {
    uint32_t stampLow = 0;
    uint32_t stampHigh = 0;
    const bool read = reader.readU32(stampLow) && reader.readU32(stampHigh) &&
                      reader.readU32(entry.sequence) && reader.readU32(entry.marker) &&
                      reader.readU32(entry.flags) && reader.readU32(entry.dataLength) &&
                      reader.readU32(entry.value) &&
                      reader.copyAndAdvance(entry.data, kChannelLogDataBytes);
    entry.stamp = uint64_t{stampHigh} << 32 | stampLow;
    return read;
}

void writeEntry(const ChannelLogEntry& entry, uint8_t* bytes) {
    VC::ByteWriter out(bytes);
    out.writeU32(static_cast<uint32_t>(entry.stamp));
    out.writeU32(static_cast<uint32_t>(entry.stamp >> 32));
    for (uint32_t word : {entry.sequence, entry.marker, entry.flags, entry.dataLength, entry.value})
        out.writeU32(word);
    out.writeBytes(entry.data, kChannelLogDataBytes);
}

} // namespace

bool ChannelLogEntry::IsLoginCommand() const {
    // The length must exceed the word itself, so "login " alone fails while "LOGIN x" matches. An
    // entry stored without its length has length 0 and fails too.
    if (!IsRequest() || dataLength <= kLoginWordLength)
        return false;
    for (uint32_t i = 0; i < kLoginWordLength; ++i) {
        const uint8_t c = data[i];
        const uint8_t lower = c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + ('a' - 'A')) : c;
        if (lower != static_cast<uint8_t>(kLoginWord[i]))
            return false;
    }
    return true;
}

VCIChannelLog::VCIChannelLog(uint32_t entryCapacity) {
    allocate(entryCapacity);
}

VCIChannelLog::~VCIChannelLog() = default;

bool VCIChannelLog::allocate(uint32_t entryCount) {
    // The new ring is zeroed. A count of 0 succeeds with no ring, while a failed allocation leaves
    // capacity 0 and returns false; the old entries are gone either way.
    entries.reset(entryCount == 0 ? nullptr : new (std::nothrow) ChannelLogEntry[entryCount]());
    capacity = entries ? entryCount : 0;
    return capacity == entryCount;
}

void VCIChannelLog::Clear() {
    // Numbering restarts at 0, so numbers handed out earlier must not be used again. The marker
    // and the capacity stay.
    count = 0;
    errorCount = 0;
    std::fill(entries.get(), entries.get() + capacity, ChannelLogEntry{});
}

// In 64 bits: while the ring has not wrapped, count - capacity is negative.
bool VCIChannelLog::isHeld(uint32_t sequence) const {
    const int64_t i = sequence;
    // With capacity 4 and count 6, entries 2 to 5 are held; with count 2, entries 0 and 1. At
    // capacity 0 no number passes, which keeps GetEntry from dividing by zero.
    return i < int64_t{count} && i >= int64_t{count} - int64_t{capacity};
}

const ChannelLogEntry* VCIChannelLog::GetEntry(uint32_t sequence) const {
    return isHeld(sequence) ? &entries[sequence % capacity] : nullptr;
}

ChannelLogEntry* VCIChannelLog::heldEntry(uint32_t sequence) {
    return const_cast<ChannelLogEntry*>(GetEntry(sequence));
}

// An entry is counted once in the error count, however often it is marked.
bool VCIChannelLog::addFlags(ChannelLogEntry& entry, uint32_t flags) {
    // Tested before the flags are merged, or a new error would look already counted. The count is
    // not lowered when an error entry is overwritten, so it can exceed the errors still held.
    if (!entry.IsError() && (flags & kChannelFlagError) != 0)
        ++errorCount;
    entry.flags |= flags;
    return true;
}

uint32_t VCIChannelLog::Append(uint32_t flags, uint32_t value, const void* data,
                               uint32_t dataLength, bool doNotRecordLength) {
    // A log left without entries by a load has no slot to write.
    if (flags == 0 || (dataLength != 0 && data == nullptr) || capacity == 0)
        return kChannelLogRefused;
    ChannelLogEntry& entry = entries[count % capacity];
    // Emptied first, so that shorter data leaves no bytes of the slot's former entry and its flags
    // are not merged into the new ones.
    entry = ChannelLogEntry{};
    entry.stamp = count;
    // Only the stored number is cut to three digits: entry 12,345 stores 345, while its stamp and
    // the returned number stay 12,345.
    entry.sequence = count % 1000;
    entry.marker = marker;
    entry.value = value;
    if (dataLength != 0) {
        // Data beyond the slot's room is cut, but dataLength records the full length, so readers
        // of data must limit it themselves.
        std::memcpy(entry.data, data, std::min(dataLength, kChannelLogDataBytes));
        if (!doNotRecordLength)
            entry.dataLength = dataLength;
    }
    addFlags(entry, flags);
    return count++;
}

uint32_t VCIChannelLog::appendText(uint32_t flags, const char* text) {
    // A null text becomes an entry without data, which Append accepts. The terminator is neither
    // stored nor counted.
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    return Append(flags, 0, text, static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX)),
                  false);
}

uint32_t VCIChannelLog::AppendEvent(ChannelEvent event, const char* text) {
    return appendText(event, text);
}

uint32_t VCIChannelLog::AppendDroppedFrames(uint32_t firstFrame, uint32_t lastFrame) {
    char text[kChannelLogDataBytes];
    // Both ends count: frames 10 and 12 give "Dropped 3 Frames (#10...#12)". A last frame not
    // above the first names just the first.
    if (lastFrame > firstFrame)
        std::snprintf(text, sizeof text, "Dropped %u Frames (#%u...#%u)",
                      lastFrame - firstFrame + 1, firstFrame, lastFrame);
    else
        std::snprintf(text, sizeof text, "Dropped Frame #%u", firstFrame);
    return appendText(kChannelDroppedFrames, text);
}

bool VCIChannelLog::AppendToEntry(uint32_t sequence, uint32_t flags, const void* data,
                                  uint32_t dataLength) {
    ChannelLogEntry* entry = heldEntry(sequence);
    // The new flags must include every flag the entry already has: an entry with flags 5 accepts 7
    // but refuses 4.
    if (flags == 0 || (dataLength != 0 && data == nullptr) || entry == nullptr ||
        (entry->flags & ~flags) != 0)
        return false;
    if (dataLength != 0) {
        if (!entry->IsText()) {
            // New bytes follow those held, as far as there is room: with 10 bytes free, 25 more
            // bytes copy 10 and still raise the length by 25. A text entry only grows in length.
            const uint32_t held = std::min(entry->dataLength, kChannelLogDataBytes);
            std::memcpy(entry->data + held, data,
                        std::min(dataLength, kChannelLogDataBytes - held));
        }
        entry->dataLength += dataLength;
    }
    return addFlags(*entry, flags);
}

bool VCIChannelLog::MarkStatus(uint32_t sequence) {
    ChannelLogEntry* entry = heldEntry(sequence);
    return entry != nullptr && addFlags(*entry, kChannelFlagStatus);
}

bool VCIChannelLog::MarkError(uint32_t sequence) {
    ChannelLogEntry* entry = heldEntry(sequence);
    return entry != nullptr && addFlags(*entry, kChannelFlagError);
}

uint32_t VCIChannelLog::CountFlagged(uint32_t first, uint32_t last) const {
    uint32_t flagged = 0;
    // The 64-bit index lets the walk end below 0 when first is 0. Going from newest to oldest, it
    // stops at the first entry not held, so a last number not yet appended gives 0.
    for (int64_t i = last; i >= int64_t{first}; --i) {
        const ChannelLogEntry* entry = GetEntry(static_cast<uint32_t>(i));
        if (entry == nullptr)
            break;
        flagged += entry->HasFlag0800() ? 1 : 0;
    }
    return flagged;
}

bool VCIChannelLog::CopySorted(uint8_t* destination, uint64_t destinationSize) const {
    if (destination == nullptr || destinationSize < GetByteSize())
        return false;
    std::unique_ptr<const ChannelLogEntry*[]> order(new (std::nothrow)
                                                        const ChannelLogEntry*[capacity + 1]);
    if (!order)
        return false;
    for (uint32_t slot = 0; slot < capacity; ++slot)
        order[slot] = &entries[slot];
    // Before the ring has wrapped, slot order is already age order, and sorting would move empty
    // slots, whose stamp is 0, ahead of later entries. After it, stamps 4, 5, 2, 3 become 2, 3, 4,
    // 5; only pointers are sorted, so the ring stays as it is.
    if (count > capacity)
        std::stable_sort(order.get(), order.get() + capacity,
                         [](const ChannelLogEntry* a, const ChannelLogEntry* b) {
                             return a->stamp < b->stamp;
                         });
    for (uint32_t slot = 0; slot < capacity; ++slot)
        writeEntry(*order[slot], destination + uint64_t{slot} * kChannelLogEntrySize);
    return true;
}

// Entries up to the first empty one or the first whose stamp falls; an
// error flag counts even on the entry that stops the walk.
uint32_t VCIChannelLog::countLoadedEntries() {
    uint32_t loaded = 0;
    for (; loaded < capacity; ++loaded) {
        const ChannelLogEntry& entry = entries[loaded];
        if (entry.stamp == 0 || entry.flags == 0)
            break;
        if (entry.IsError())
            ++errorCount;
        // Stamps 7, 8, 9, 6 give 3 entries; equal stamps do not end the walk.
        if (loaded > 0 && entry.stamp < entries[loaded - 1].stamp)
            break;
    }
    return loaded;
}

bool VCIChannelLog::LoadFromBytes(const uint8_t* bytes, uint64_t size) {
    if (bytes == nullptr || size % kChannelLogEntrySize != 0 ||
        size / kChannelLogEntrySize > UINT32_MAX)
        return false;
    // Reset only after the size checks, so a refused image leaves the log unchanged. The error
    // count must be 0 here because countLoadedEntries adds to it.
    count = 0;
    errorCount = 0;
    marker = 0;
    const auto entryCount = static_cast<uint32_t>(size / kChannelLogEntrySize);
    // The ring takes the size of the image. An image of 0 bytes leaves capacity 0, after which
    // Append refuses everything.
    if (entryCount != capacity && !allocate(entryCount))
        return false;
    VC::ByteReader reader(bytes, static_cast<int64_t>(size));
    for (uint32_t slot = 0; slot < capacity; ++slot)
        readEntry(reader, entries[slot]);
    count = countLoadedEntries();
    if (count > 0)
        marker = entries[0].marker;
    return true;
}

VCIChannelLog& GetChannelLog() {
    return gChannelLog;
}
