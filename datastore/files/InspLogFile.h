#pragma once

// Inspection log files as a sensor saves them: a 3072-byte header, then the
// inspection document, its binary data, the image as a bitmap file and the
// device settings document. Read for the emulated camera and for the
// inspection-log viewer.

#include "datastore/inspections/InspBuf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kInspLogLoaded = 0;
constexpr int32_t kInspLogUnreadable = -1;
constexpr int32_t kInspLogUnusable = -2;

// Header fields of the inspection log's own part.
constexpr uint32_t kInspLogVersionOffset = 2048;
constexpr uint32_t kInspLogLengthsOffset = 2052;
constexpr uint32_t kInspLogNewestVersion = 2;

// Into the log buffer: its inspection (with the stored results when asked),
// its device settings and its grey image. Unless any version is accepted
// only kinds 0x0013 and 0x0018 of a known version are read. A part that does
// not parse is left cleared; a log whose image does not load is unusable.
int32_t ReadInspLog(const uint8_t* bytes, uint64_t length, InspLogBuf& log, bool anyVersion,
                    bool withResults);
// The file read whole, then as ReadInspLog; kInspLogUnreadable without a
// path or for a file that cannot be read.
int32_t LoadInspLogFile(const char16_t* path, InspLogBuf& log, bool anyVersion, bool withResults);

// An entry of the log viewer: a log buffer with its own 752 x 480 image.
using InspLogEntry = InspLogBuf;

// The inspection-log folder's "*.log" files in listing order, and the names
// of the files skipped since the last Build.
class InspLogList {
public:
    // Lists the folder and empties the skipped names.
    void Build();
    // Lists the folder again and counts.
    int32_t Count();
    // Loads the listed file at the index with its stored results.
    int32_t Entry(int32_t index, InspLogBuf& log) const;
    // Drops the file at the index from the list and adds it to the skipped names.
    void Skip(int32_t index);

    const std::vector<std::string>& Names() const { return names; }
    const std::vector<std::string>& Skipped() const { return skipped; }

private:
    std::vector<std::string> names;
    std::vector<std::string> skipped;
};

// The longest text the message box shows.
constexpr int32_t kInspLogMessageUnits = 1000;

// Loads the folder's logs in order into entries[0 ...], at most `maximum`;
// unusable files are skipped. An entry already in a slot is loaded over, as
// a new one would be; an empty slot gets a new entry. The message (capacity in
// units) lists the skipped names after text 574, or is empty. Returns the
// number of entries loaded.
int32_t LoadInspLogEntries(std::unique_ptr<InspLogEntry>* entries, int32_t maximum,
                           char16_t* message, int32_t capacity);
