#pragma once

// Files and folders of the desktop: the current folder, private temporary
// folders, folder listings with the desktop's name patterns, and replacing a
// file whole. Free of SDL, so the data store can use it before the window
// exists. Names are 8-bit (UTF-8) paths with '/' separators.
//
// What a write makes on its way (a folder it packs in, the new contents of a
// file beside it) stays locked while the process works on it. A process that
// is killed leaves such entries unlocked, so the next start can tell them
// from the ones another process still uses, and remove only those.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The system calls the writes below make, one table so a test can make any
// of them fail (as a full disk, a read-only drive or a failing device does)
// and see their order.
struct HostFileCalls {
    int (*makeTemporary)(char* pattern); // mkstemp
    ssize_t (*write)(int fd, const void* bytes, size_t length);
    int (*changeMode)(int fd, mode_t mode); // fchmod
    int (*flush)(int fd);                   // fsync, of a file or a folder
    int (*rename)(const char* from, const char* to);
    int (*remove)(const char* path); // unlink
};
// The system's own calls.
const HostFileCalls& HostSystemFileCalls();
// Null puts the system's calls back.
void HostSetFileCalls(const HostFileCalls* calls);
// The errno of the last write step below that failed; 0 after
// HostClearFileError while none has failed since.
int HostLastFileError();
void HostClearFileError();

std::string HostCurrentFolder();

// The system's temporary folder; empty when there is none.
std::string HostTempFolder();
// A new folder under the system's temporary folder that only this user can
// enter; empty when none could be made.
std::string HostMakePrivateFolder(const char* prefix);
// Removes a folder with everything in it; false when something stayed.
bool HostRemoveFolder(const std::string& folder);

// A new folder only this user can enter, made in `parent` and named prefix +
// six random characters, locked while this object holds it.
class HostLockedFolder {
public:
    HostLockedFolder() = default;
    HostLockedFolder(const HostLockedFolder&) = delete;
    HostLockedFolder& operator=(const HostLockedFolder&) = delete;
    ~HostLockedFolder();

    // False when it could not be made (or one is held already).
    bool Make(const std::string& parent, const char* prefix);
    // Empty while none is held.
    const std::string& Path() const;
    // Removes the folder with its files and lets go of it.
    void Remove();

private:
    std::string mPath;
    int mLock = -1;
};

// The folders of `parent` named prefix + six random characters that no
// process holds: what a killed process left behind.
std::vector<std::string> HostLeftFolders(const std::string& parent, const char* prefix);

// True when the name matches the pattern: '*' any run of characters, '?'
// one character, letters compared without regard to case.
bool HostNameMatches(const char* pattern, const char* name);
// The plain files of a folder whose names match the pattern, ordered by
// name without regard to case.
std::vector<std::string> HostListFiles(const std::string& folder, const char* pattern);

// Writes the bytes to a new file beside path (".<name>.saving-" and six
// random characters), flushes it, renames it over path and flushes the
// folder, so a reader finds either the old file or the whole new one, also
// after a kill or a power cut; false (and the old file kept) when a step
// before the rename fails. The file keeps its mode; a new one gets the
// mode the user's umask gives.
bool HostReplaceFile(const std::string& path, const uint8_t* bytes, size_t length);
// Removes what replacements that a kill cut short left in the folder.
void HostRemoveLeftReplacements(const std::string& folder);

// Results of HostReadFile.
enum HostReadResult : int32_t {
    kHostReadOk = 0,
    // Something is there that cannot be read as a file: no permission, a
    // folder, a device, a pipe.
    kHostReadCannotOpen = 1,
    kHostReadShort = 2,   // fewer bytes came than the file's length, or an I/O error
    kHostReadTooLong = 3, // longer than the limit; nothing is read
    kHostReadMissing = 4, // nothing at the path
};
// Reads a whole plain file of at most `limit` bytes. Never waits: a pipe or
// a device is not opened for reading.
int32_t HostReadFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit);
// Creates or truncates the file and writes the bytes; false on any failure.
// (A folder's members, which nobody else reads: no flush.)
bool HostWriteFile(const std::string& path, const uint8_t* bytes, size_t length);
// The running program's own file; empty when it cannot be found.
std::string HostProgramFilePath();
// Copies a file over `to` as HostReplaceFile writes, so a copy that fails or
// is cut short never replaces what `to` held; false when there was nothing
// to copy or it failed.
bool HostCopyFile(const std::string& from, const std::string& to);

// Renames `from` to `to` when nothing is at `to`: no space is needed and
// every byte is kept. False, with both left as they were, otherwise.
bool HostRenameAside(const std::string& from, const std::string& to);

// Called after each step of the writes above that changes the disk, with
// the step's name and the path it changed; for tests that stop a process
// between two steps. Null for none.
using HostFileStepHook = void (*)(const char* step, const std::string& path);
void HostSetFileStepHook(HostFileStepHook hook);
