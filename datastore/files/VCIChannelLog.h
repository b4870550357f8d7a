#pragma once

#include <cstdint>
#include <memory>

// The log of a communication channel's traffic: a ring of 104-byte entries
// that keeps the newest up to its capacity and numbers every entry by the
// order it was appended in. Entry i lives in slot i mod capacity and is held
// while count - capacity <= i < count. In the emulator no channel carries
// traffic: the communication log viewer fills the log from a section of
// COMMS.LOG and reads it back.

constexpr uint32_t kChannelLogEntrySize = 104;
constexpr uint32_t kChannelLogDataBytes = 76;
constexpr uint32_t kChannelLogCapacity = 500; // the program's log
constexpr uint32_t kChannelLogMarker = 23;    // marker word of a new log
constexpr uint32_t kChannelLogRefused = 0xFFFF;

// Flag bits of an entry; a flags word of 0 marks an empty entry.
constexpr uint32_t kChannelFlagRequest = 0x0004;
constexpr uint32_t kChannelFlagResponse = 0x0008;
constexpr uint32_t kChannelFlagText = 0x0200;
constexpr uint32_t kChannelFlagCounted = 0x0800;
constexpr uint32_t kChannelFlagError = 0x4000;
constexpr uint32_t kChannelFlagStatus = 0x8000;
constexpr uint32_t kChannelDroppedFrames = 0xC040;

// The four kinds of channel event, by the flags they are written with.
enum ChannelEvent : uint32_t {
    kChannelEvent0001 = 0x8001,
    kChannelEvent0002 = 0x8002,
    kChannelEvent0010 = 0x8010,
    kChannelEvent0020 = 0x8020,
};

// One entry, as COMMS.LOG holds it (little-endian):
//   0 stamp (u64), 8 sequence mod 1000, 12 marker word, 16 flags,
//   20 data length (may exceed the bytes kept), 24 the appender's value,
//   28 the first 76 bytes of the message, the rest zero.
struct ChannelLogEntry {
    uint64_t stamp = 0;
    uint32_t sequence = 0;
    uint32_t marker = 0;
    uint32_t flags = 0;
    uint32_t dataLength = 0;
    uint32_t value = 0;
    uint8_t data[kChannelLogDataBytes] = {};

    bool HasFlag0001() const { return (flags & 0x0001) != 0; }
    bool HasFlag0002() const { return (flags & 0x0002) != 0; }
    bool IsRequest() const { return (flags & kChannelFlagRequest) != 0; }
    bool IsResponse() const { return (flags & kChannelFlagResponse) != 0; }
    bool HasFlag0010() const { return (flags & 0x0010) != 0; }
    bool HasFlag0020() const { return (flags & 0x0020) != 0; }
    bool HasFlag0040() const { return (flags & 0x0040) != 0; }
    bool IsText() const { return (flags & kChannelFlagText) != 0; }
    bool HasFlag0400() const { return (flags & 0x0400) != 0; }
    bool HasFlag0800() const { return (flags & kChannelFlagCounted) != 0; }
    bool IsError() const { return (flags & kChannelFlagError) != 0; }
    bool HasFlag8000() const { return (flags & kChannelFlagStatus) != 0; }

    // A request that begins with "LOGIN " (any case) and goes on after it,
    // so the viewer can hide what follows the command word.
    bool IsLoginCommand() const;
};

class VCIChannelLog {
public:
    explicit VCIChannelLog(uint32_t capacity);
    virtual ~VCIChannelLog();
    VCIChannelLog(const VCIChannelLog&) = delete;
    VCIChannelLog& operator=(const VCIChannelLog&) = delete;

    void Clear();

    // The new entry's sequence number, or kChannelLogRefused for flags 0, a
    // length without data, or a log without room (capacity 0).
    uint32_t Append(uint32_t flags, uint32_t value, const void* data, uint32_t dataLength,
                    bool doNotRecordLength);
    uint32_t AppendEvent(ChannelEvent event, const char* text);
    uint32_t AppendDroppedFrames(uint32_t firstFrame, uint32_t lastFrame);

    bool AppendToEntry(uint32_t sequence, uint32_t flags, const void* data, uint32_t dataLength);
    bool MarkStatus(uint32_t sequence);
    bool MarkError(uint32_t sequence);

    // The held entry, or null.
    const ChannelLogEntry* GetEntry(uint32_t sequence) const;
    uint32_t GetCount() const { return count; }
    uint32_t GetErrorCount() const { return errorCount; }
    uint32_t GetCapacity() const { return capacity; }
    uint64_t GetByteSize() const { return uint64_t{capacity} * kChannelLogEntrySize; }

    // Held entries flagged 0x800, walking from last down to first and
    // stopping at the first number not held.
    uint32_t CountFlagged(uint32_t first, uint32_t last) const;

    // The whole ring as bytes, sorted by stamp once it has wrapped.
    bool CopySorted(uint8_t* destination, uint64_t destinationSize) const;

    // Replaces the log with one section of COMMS.LOG: its entries are
    // numbered from 0 in file order up to the first empty one or the first
    // whose stamp falls.
    bool LoadFromBytes(const uint8_t* bytes, uint64_t size);

private:
    bool isHeld(uint32_t sequence) const;
    ChannelLogEntry* heldEntry(uint32_t sequence);
    bool addFlags(ChannelLogEntry& entry, uint32_t flags);
    uint32_t appendText(uint32_t flags, const char* text);
    bool allocate(uint32_t entries);
    uint32_t countLoadedEntries();

    std::unique_ptr<ChannelLogEntry[]> entries;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t errorCount = 0;
    uint32_t marker = kChannelLogMarker;
};

// The program's log, made with kChannelLogCapacity entries before main runs.
VCIChannelLog& GetChannelLog();
