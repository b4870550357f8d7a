#pragma once

// COMMS.LOG as the communication log viewer reads it: a 3080-byte header
// (little-endian) with the sizes of seven sections that follow it, in
// order: three the viewer does not read, then the command channel (log
// type 1), data export (2), image export (3) and industrial Ethernet (999)
// sections, each an array of 104-byte channel log entries. The check value
// and payload length are not examined.

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kCommsLogHeaderBytes = 3080;
constexpr int32_t kCommandChannelLog = 1;
constexpr int32_t kDataExportLog = 2;
constexpr int32_t kImageExportLog = 3;
constexpr int32_t kIndustrialEthernetLog = 999;

struct CommsLogSection {
    uint32_t hourCount = 0;
    uint64_t upTimer = 0;
    uint32_t tickRate = 0;
    // Where the log type's section lies in the file.
    uint64_t start = 0;
    uint32_t size = 0;
};

// Finds the section of the log type in a whole file. False for another
// log type, a file shorter than its header, a file of kind 0x0003, an
// empty section or one that runs past the end of the file.
bool FindCommsLogSection(const uint8_t* file, uint64_t length, int32_t logType,
                         CommsLogSection& section);
// Reads the file at the path (at most kMaxLogFileBytes); false when it
// cannot be read.
bool ReadCommsLogFile(const std::string& path, std::vector<uint8_t>& bytes);
