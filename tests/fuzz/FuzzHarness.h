#pragma once

// What the fuzz targets share: a check that stops the run, and a folder of
// the program's own for readers that work on files. The folder is made once,
// on the memory file system where there is one, so a file costs no disk; it
// is removed with all it holds when the program ends. The system's temporary
// folder is pointed into it, so whatever a reader puts there goes too.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz {

inline void check(bool holds) {
    if (!holds)
        std::abort();
}

inline void removeFolder();

constexpr char kFolderPrefix[] = "quelo-fuzz-";

// A finding ends the program at once, without its exit handler: the next
// program removes the folders of programs that no longer run.
inline void removeStaleFolders(const std::string& base) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, sizeof kFolderPrefix - 1, kFolderPrefix) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + sizeof kFolderPrefix - 1, nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

inline std::string* makeFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const bool memory = access("/dev/shm", W_OK) == 0;
    const std::string base = memory ? "/dev/shm" : fs::temp_directory_path(error).string();
    removeStaleFolders(base);
    std::string folder = base + "/" + kFolderPrefix + std::to_string(getpid()) + "-XXXXXX";
    check(mkdtemp(folder.data()) != nullptr);
    const std::string temp = folder + "/tmp";
    check(fs::create_directory(temp, error));
    setenv("TMPDIR", temp.c_str(), 1);
    std::atexit(removeFolder);
    return new std::string(folder);
}

// Never destroyed: the exit handler still needs it.
inline const std::string& folder() {
    static const std::string* made = makeFolder();
    return *made;
}

inline void removeFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder(), error);
}

// A folder under the program's own, made when missing.
inline std::string subfolder(const std::string& name) {
    const std::string path = folder() + "/" + name;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    check(!error);
    return path;
}

// The bytes over and over, out[i] = bytes[i % size], a run of them at a
// time: a byte at a time costs the image targets most of their run.
inline void repeatBytes(uint8_t* out, size_t count, const uint8_t* bytes, size_t size) {
    for (size_t at = 0; size > 0 && at < count; at += size)
        std::memcpy(out + at, bytes, std::min(size, count - at));
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(file >= 0);
    check(size == 0 || write(file, data, size) == static_cast<ssize_t>(size));
    check(close(file) == 0);
}

// One file of a folder the input describes: a byte that chooses its name and
// kind, two bytes of length (little-endian, cut to what is left), its bytes.
struct FileRecord {
    uint8_t choice;
    const uint8_t* bytes;
    size_t length;
};

inline std::vector<FileRecord> fileRecords(const uint8_t* data, size_t size, size_t most) {
    std::vector<FileRecord> records;
    size_t at = 0;
    while (records.size() < most && at + 3 <= size) {
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        records.push_back({data[at], data + at + 3, length});
        at += 3 + length;
    }
    return records;
}

// The working folder for one run: libFuzzer keeps relative paths to its
// corpus, so the old one comes back at the end.
class InFolder {
public:
    explicit InFolder(const std::string& path) : home(std::filesystem::current_path()) {
        check(chdir(path.c_str()) == 0);
    }
    ~InFolder() { check(chdir(home.c_str()) == 0); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path home;
};

} // namespace fuzz
