/*
 * Reads, lists, writes, copies and renames files, and makes temporary folders. Replacement builds
 * new contents in a hidden file beside the target and renames it into place, while
 * HostLockedFolder keeps a folder for as long as it is needed. Both hold an flock on what they
 * made, and the clean-up functions take an entry as left behind only when its name has the right
 * form and its lock is free. Several system calls go through gCalls so that they can be swapped,
 * failed() keeps the cause of an error, and reached() tells the step hook; all three rest on plain
 * globals.
 */
#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRandomPlaceholder = "XXXXXX";
constexpr size_t kRandomCharacters = 6;
constexpr const char* kReplacementMark = ".saving-";
constexpr size_t kCopyChunkBytes = 64 * 1024;

HostFileStepHook gStepHook = nullptr;

// Entries are matched to the members of HostFileCalls by position, so their order must follow the
// struct's.
const HostFileCalls kSystemCalls = {
    mkstemp,
    [](int fd, const void* bytes, size_t length) { return ::write(fd, bytes, length); },
    fchmod,
    fsync,
    std::rename,
    unlink,
};
// Never null, as HostSetFileCalls turns null into kSystemCalls. A table set there is not copied
// and must stay alive while in use.
const HostFileCalls* gCalls = &kSystemCalls;
// A later success does not reset this; it stays until the next recorded failure or
// HostClearFileError.
int gLastError = 0;

const HostFileCalls& calls() {
    return *gCalls;
}

// Keeps the cause of a failed step; answers false for the caller to pass on.
bool failed() {
    // EIO stands in when errno is 0, so a recorded failure never looks like no error.
    gLastError = errno != 0 ? errno : EIO;
    return false;
}

void reached(const char* step, const std::string& path) {
    if (gStepHook != nullptr)
        gStepHook(step, path);
}

std::string folderOf(const std::string& path) {
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".". Replacement needs the target's own
    // folder, since a rename works only within one file system.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What mkstemp and mkdtemp put in place of the placeholder.
bool endsInRandomPart(const std::string& name, size_t prefixLength) {
    // The exact length also keeps the start of the range below inside the name.
    if (name.size() != prefixLength + kRandomCharacters)
        return false;
    return std::all_of(name.begin() + long(prefixLength), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// True when the entry is of the kind asked for and no process holds its
// lock; the lock is then held in `lock` (closed by the caller). Links are
// never followed: an entry that points elsewhere is not ours.
bool takeLeftEntry(const std::string& path, bool folder, int& lock) {
    lock = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : 0));
    if (lock < 0)
        return false;
    struct stat info {};
    // The kind is checked on the opened descriptor, so it describes the very entry that gets
    // locked. LOCK_NB makes a lock held elsewhere fail at once instead of waiting for its holder.
    if (fstat(lock, &info) == 0 && (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) &&
        flock(lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    close(lock);
    lock = -1;
    return false;
}

// The umask is read by setting it and back; the program has one thread.
mode_t modeForNewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

bool writeAll(int fd, const uint8_t* bytes, size_t length) {
    for (size_t done = 0; done < length;) {
        // Cleared so that failed() cannot pick up the errno of an earlier call.
        errno = 0;
        const ssize_t n = calls().write(fd, bytes + done, length - done);
        // A write that takes nothing is reported as a full disk; going on would repeat it without
        // progress. A short write is no failure, and the loop carries on from done.
        if (n <= 0)
            return n == 0 ? (errno = ENOSPC, failed()) : failed();
        done += size_t(n);
    }
    return true;
}

// The new contents of a file, written beside it under a name the next start
// recognises, and put in its place only when whole and on the disk.
class Replacement {
public:
    // For the target /d/a.cfg the pattern is /d/.a.cfg.saving-XXXXXX, and mkstemp puts the real
    // characters into mTemporary itself. A constructor cannot answer false, so a failure shows as
    // mFile below 0, which Write and Commit check.
    explicit Replacement(const std::string& target)
        : mTarget(target),
          mTemporary(folderOf(target) + "/." + nameOf(target) + kReplacementMark +
                     kRandomPlaceholder) {
        mFile = calls().makeTemporary(mTemporary.data());
        if (mFile < 0) {
            failed();
            return;
        }
        // Marks the file as in use for HostRemoveLeftReplacements. The system drops the lock when
        // the descriptor closes, also when the process is killed.
        flock(mFile, LOCK_EX);
        reached("temporary file made", mTemporary);
    }

    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    ~Replacement() {
        if (mFile < 0)
            return;
        // Without a completed rename the temporary file goes and the target keeps its old
        // contents. It is removed before the close, while the lock still holds.
        if (!mCommitted)
            calls().remove(mTemporary.c_str());
        close(mFile);
    }

    bool Write(const uint8_t* bytes, size_t length) {
        // A failure sticks: later pieces are not written and Commit refuses, so contents with a
        // gap never reach the target.
        mWritten = mFile >= 0 && mWritten && writeAll(mFile, bytes, length);
        if (mWritten)
            reached("written", mTemporary);
        return mWritten;
    }

    // The file is renamed while still locked, so no start in between takes
    // it for one a kill left.
    bool Commit() {
        if (mFile < 0 || !mWritten)
            return false;
        struct stat old {};
        // mkstemp makes its file with mode 0600, so the old target's permission bits are carried
        // over; a new target gets what the umask allows.
        const mode_t mode = stat(mTarget.c_str(), &old) == 0 ? old.st_mode & 07777
                                                              : modeForNewFile();
        // The flush must come before the rename, or a power cut could leave the target's name on
        // contents that never reached the disk.
        if (calls().changeMode(mFile, mode) != 0 || calls().flush(mFile) != 0)
            return failed();
        reached("flushed", mTemporary);
        if (calls().rename(mTemporary.c_str(), mTarget.c_str()) != 0)
            return failed();
        // The temporary name is gone from here on, so the destructor must only close the
        // descriptor.
        mCommitted = true;
        reached("renamed", mTarget);
        // Only the flushed folder keeps the new name after a power cut; the
        // rename itself has taken place whatever this answers.
        const int folder = open(folderOf(mTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            calls().flush(folder);
            close(folder);
            reached("folder flushed", folderOf(mTarget));
        }
        return true;
    }

private:
    std::string mTarget;
    std::string mTemporary;
    int mFile = -1;
    // Starts true so that a Commit without any Write, as when HostCopyFile copies an empty file,
    // puts an empty file in place.
    bool mWritten = true;
    bool mCommitted = false;
};

bool isReplacementName(const std::string& name) {
    // The last mark counts, so a target whose own name contains the mark is recognised too. At
    // least one character must stand between the leading dot and the mark: ".a.saving-Xy12Zq" has
    // its mark at 2 and passes, "..saving-Xy12Zq" has it at 1 and does not.
    const size_t mark = name.rfind(kReplacementMark);
    return name.size() > 1 && name[0] == '.' && mark != std::string::npos && mark > 1 &&
           endsInRandomPart(name, mark + std::strlen(kReplacementMark));
}

} // namespace

std::string HostCurrentFolder() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string() : folder.string();
}

std::string HostTempFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

std::string HostMakePrivateFolder(const char* prefix) {
    const std::string base = HostTempFolder();
    if (base.empty())
        return {};
    std::string pattern = base + "/" + (prefix != nullptr ? prefix : "") + kRandomPlaceholder;
    // mkdtemp makes the folder with mode 0700.
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

bool HostRemoveFolder(const std::string& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    // A folder that was not there to begin with counts as removed, since remove_all reports no
    // error for it.
    return !error && !fs::exists(folder, error);
}

HostLockedFolder::~HostLockedFolder() {
    Remove();
}

bool HostLockedFolder::Make(const std::string& parent, const char* prefix) {
    // One object holds at most one folder; a second Make fails until Remove has run.
    if (!mPath.empty() || parent.empty())
        return false;
    std::string pattern =
        parent + "/" + (prefix != nullptr ? prefix : "") + kRandomPlaceholder;
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    // The lock lasts as long as this descriptor is open, and makes HostLeftFolders pass the folder
    // by.
    mLock = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mLock < 0 || flock(mLock, LOCK_EX) != 0) {
        if (mLock >= 0)
            close(mLock);
        mLock = -1;
        // rmdir is enough here, as nothing has been put into the folder yet.
        rmdir(pattern.c_str());
        return false;
    }
    mPath = pattern;
    reached("folder made", mPath);
    return true;
}

const std::string& HostLockedFolder::Path() const {
    return mPath;
}

void HostLockedFolder::Remove() {
    if (mPath.empty())
        return;
    // The contents go while the lock is still held, so no other start takes a half-emptied folder
    // for one left behind.
    HostRemoveFolder(mPath);
    close(mLock);
    mLock = -1;
    mPath.clear();
}

std::vector<std::string> HostLeftFolders(const std::string& parent, const char* prefix) {
    std::vector<std::string> left;
    const std::string start = prefix != nullptr ? prefix : "";
    std::error_code error;
    // A parent that cannot be read gives an empty list, and an error on the way ends the walk with
    // what was found so far.
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        int lock = -1;
        // The name is tested first, so entries with other names are neither opened nor locked.
        if (name.compare(0, start.size(), start) != 0 || !endsInRandomPart(name, start.size()) ||
            !takeLeftEntry(it->path().string(), true, lock))
            continue;
        // The lock served only as a test, so the list tells what was free at that moment and holds
        // nothing.
        close(lock);
        left.push_back(it->path().string());
    }
    std::sort(left.begin(), left.end());
    return left;
}

bool HostNameMatches(const char* pattern, const char* name) {
    // Greedy matching with one backtrack point: the last '*' seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != 0) {
        // Tested before the literal comparison, so that a '*' in the name cannot use up the
        // pattern's star. The star first matches nothing, and both places are kept for a retry.
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern != 0 && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                         std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // The last star takes one more character and matching starts again behind it. For
            // "*ab" and "aab", 'b' fails on the second 'a', the star takes the first 'a', and "ab"
            // then fits the rest.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so "a*" takes "a", while "a?" does not.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

std::vector<std::string> HostListFiles(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from the walk's own error, so an entry whose kind cannot be read is skipped
        // without ending the list.
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(kind) && HostNameMatches(pattern, name.c_str()))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names that differ only in case compare equal here; the byte comparison then settles
        // them, so the order does not depend on the order of the folder.
        const int order = strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

bool HostReplaceFile(const std::string& path, const uint8_t* bytes, size_t length) {
    // When a step up to the rename fails, the destructor clears the temporary file away and path
    // keeps its old contents.
    Replacement replacement(path);
    return replacement.Write(bytes, length) && replacement.Commit();
}

void HostRemoveLeftReplacements(const std::string& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        int lock = -1;
        if (!isReplacementName(it->path().filename().string()) ||
            !takeLeftEntry(it->path().string(), false, lock))
            continue;
        // Removed while locked, so no other start can take it meanwhile.
        unlink(it->path().c_str());
        close(lock);
    }
}

int32_t HostReadFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit) {
    bytes.clear();
    // Only a plain file is opened, and without waiting: opening a pipe for
    // reading waits for a writer, a device may wait for its medium.
    struct stat info {};
    // A path that leads through something other than a folder counts as missing, like a name that
    // is not there.
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? kHostReadMissing : kHostReadCannotOpen;
    if (!S_ISREG(info.st_mode))
        return kHostReadCannotOpen;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? kHostReadMissing : kHostReadCannotOpen;
    int32_t result = kHostReadOk;
    // What was opened may not be what was looked at.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        result = kHostReadCannotOpen;
    else if (uint64_t(info.st_size) > limit)
        result = kHostReadTooLong;
    if (result == kHostReadOk) {
        // The limit has been checked before this memory is taken. The size seen by fstat is final:
        // what is appended later is not read, and a file that ends sooner gives kHostReadShort
        // with bytes empty.
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        if (done != bytes.size()) {
            bytes.clear();
            result = kHostReadShort;
        }
    }
    close(fd);
    return result;
}

bool HostWriteFile(const std::string& path, const uint8_t* bytes, size_t length) {
    // Writes straight into path, emptying it first, so after a later failure the old contents are
    // gone; HostReplaceFile is the way to keep them.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed();
    bool ok = writeAll(fd, bytes, length);
    // close stands on the left so that it runs after a failed write too. Its own error counts, as
    // some file systems report a lost write only then.
    ok = (close(fd) == 0 || failed()) && ok;
    if (ok)
        reached("file written", path);
    return ok;
}

std::string HostProgramFilePath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

bool HostCopyFile(const std::string& from, const std::string& to) {
    // O_NONBLOCK keeps a pipe from holding up the open; the check of the kind below then turns it
    // away.
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (source < 0)
        return failed();
    struct stat info {};
    bool ok = fstat(source, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // In pieces: a damaged file kept aside can be of any length.
        Replacement copy(to);
        std::vector<uint8_t> chunk(kCopyChunkBytes);
        ssize_t n = 0;
        while (ok && (n = read(source, chunk.data(), chunk.size())) > 0)
            ok = copy.Write(chunk.data(), size_t(n));
        // n is 0 only when the source was read to its end. A read error leaves it negative, and
        // without the Commit the target stays as it was.
        ok = ok && n == 0 && copy.Commit();
    }
    close(source);
    return ok;
}

bool HostRenameAside(const std::string& from, const std::string& to) {
    // Taken names are never replaced: the check and the rename are one step
    // where the file system can, else a check just before.
    bool renamed =
        renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    // EINVAL and ENOSYS mean that this kind of rename is not supported here, and lead on to the
    // separate check. Other errors are final, including EEXIST for a taken name.
    if (!renamed && errno != EINVAL && errno != ENOSYS)
        return failed();
    struct stat info {};
    // lstat does not follow links, so a link that points nowhere still counts as a taken name.
    if (!renamed && lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return failed();
    }
    if (!renamed && calls().rename(from.c_str(), to.c_str()) != 0)
        return failed();
    reached("renamed aside", to);
    return true;
}

const HostFileCalls& HostSystemFileCalls() {
    return kSystemCalls;
}

void HostSetFileCalls(const HostFileCalls* calls) {
    gCalls = calls != nullptr ? calls : &kSystemCalls;
}

int HostLastFileError() {
    return gLastError;
}

void HostClearFileError() {
    gLastError = 0;
}

void HostSetFileStepHook(HostFileStepHook hook) {
    gStepHook = hook;
}
