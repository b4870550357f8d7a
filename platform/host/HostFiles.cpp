#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string HostCurrentFolder() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string() : folder.string();
}

std::string HostMakePrivateFolder(const char* prefix) {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error)
        return {};
    std::string pattern =
        (base / (std::string(prefix != nullptr ? prefix : "") + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700.
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

bool HostRemoveFolder(const std::string& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    return !error && !fs::exists(folder, error);
}

bool HostNameMatches(const char* pattern, const char* name) {
    // Greedy matching with one backtrack point: the last '*' seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != 0) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern != 0 && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                         std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

std::vector<std::string> HostListFiles(const std::string& folder, const char* pattern) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(kind) && HostNameMatches(pattern, name.c_str()))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

bool HostReplaceFile(const std::string& path, const uint8_t* bytes, size_t length) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < length;) {
        const ssize_t n = write(fd, bytes + done, length - done);
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

int32_t HostReadFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit) {
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return kHostReadCannotOpen;
    struct stat info {};
    int32_t result = kHostReadOk;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        result = kHostReadCannotOpen;
    else if (uint64_t(info.st_size) > limit)
        result = kHostReadTooLong;
    if (result == kHostReadOk) {
        bytes.resize(size_t(info.st_size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            bytes.clear();
            result = kHostReadShort;
        }
    }
    std::fclose(file);
    return result;
}

bool HostWriteFile(const std::string& path, const uint8_t* bytes, size_t length) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = length == 0 || std::fwrite(bytes, 1, length, file) == length;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

std::string HostProgramFilePath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}
