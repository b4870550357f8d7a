#pragma once

// Files and folders of the desktop: the current folder, private temporary
// folders, folder listings with the desktop's name patterns, and replacing a
// file whole. Free of SDL, so the data store can use it before the window
// exists. Names are 8-bit (UTF-8) paths with '/' separators.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::string HostCurrentFolder();

// A new folder under the system's temporary folder that only this user can
// enter; empty when none could be made.
std::string HostMakePrivateFolder(const char* prefix);
// Removes a folder with everything in it; false when something stayed.
bool HostRemoveFolder(const std::string& folder);

// True when the name matches the pattern: '*' any run of characters, '?'
// one character, letters compared without regard to case.
bool HostNameMatches(const char* pattern, const char* name);
// The plain files of a folder whose names match the pattern, ordered by
// name without regard to case.
std::vector<std::string> HostListFiles(const std::string& folder, const char* pattern);

// Writes the bytes to a new file beside path and renames it over path, so a
// reader finds either the old file or the whole new one; false (and the old
// file kept) when any step fails.
bool HostReplaceFile(const std::string& path, const uint8_t* bytes, size_t length);

// Results of HostReadFile.
enum HostReadResult : int32_t {
    kHostReadOk = 0,
    kHostReadCannotOpen = 1,
    kHostReadShort = 2,   // fewer bytes came than the file's length
    kHostReadTooLong = 3, // longer than the limit; nothing is read
};
// Reads a whole file of at most `limit` bytes.
int32_t HostReadFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit);
// Creates or truncates the file and writes the bytes; false on any failure.
bool HostWriteFile(const std::string& path, const uint8_t* bytes, size_t length);
// The running program's own file; empty when it cannot be found.
std::string HostProgramFilePath();
