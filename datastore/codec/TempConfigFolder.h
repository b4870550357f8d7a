#pragma once

#include <cstdint>
#include <string>

// The private temporary folder a configuration archive is packed from and
// unpacked into. It is made on first use beside "CONFIG.CFG", in the current
// folder (a hidden ".TempConfig_delete." and six random characters), or in
// the system's temporary folder when none can be made there, and lives only
// during a read or a write of the file.

// The longest path of the folder, in bytes with its terminator.
constexpr int32_t kTempFolderUnits = 512;

// The folder, made on first use: 0, or 1 when there is none or the path does
// not fit capacity bytes with its terminator.
int32_t GetTempConfigFolder(char* buffer, int32_t capacity);
// A file's path in that folder; false when there is none.
bool GetTempConfigPath(const char* name, std::string& path);
// Removes the folder with its files; the next GetTempConfigFolder makes a
// new one.
void DeleteTempConfigFolder();
// Removes the folders that a read or a write cut short by a kill left (in
// the current folder and the system's temporary folder), with the members in
// them; a folder holding anything else is kept.
void RemoveLeftTempConfigFolders();
