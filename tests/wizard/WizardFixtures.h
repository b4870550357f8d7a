#pragma once

// Folders, images and drives of the wizard's tests.

#include "platform/drives/DriveProvider.h"
#include "support/PythonOracle.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A private folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/quelo_wizardXXXXXX";
        path = mkdtemp(name);
        chmod(path.c_str(), 0755);
    }
    ~ScratchFolder() { std::system(("chmod -R u+w '" + path + "'; rm -rf '" + path + "'").c_str()); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes the folder and those above it inside the scratch folder.
    std::string folder(const std::string& relative) const {
        std::string made = path;
        for (size_t start = 0; start < relative.size();) {
            size_t end = relative.find('/', start);
            if (end == std::string::npos)
                end = relative.size();
            made += "/" + relative.substr(start, end - start);
            mkdir(made.c_str(), 0755);
            start = end + 1;
        }
        return made;
    }
    std::string file(const std::string& relative, const std::string& bytes) const {
        const std::string p = path + "/" + relative;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    std::string path;
};

// A recognisable image of some size: bytes 0 to 250 repeated.
inline std::string ImageBytes(size_t size, char seed = 0) {
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i + static_cast<size_t>(seed)) % 251);
    return bytes;
}

// Runs the step in a child process that, when the test runs as root,
// becomes the unprivileged user "nobody", so file permissions hold for it.
// Answers the step's result; none when the child could not run it.
inline std::optional<bool> AsUnprivileged(const std::function<bool()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

struct FakeVolume {
    DriveType type = DriveType::Removable;
    uint32_t busType = 0;
    std::string root;
    std::string label;
    uint32_t flags = 1; // 0: no medium
    bool answers = true; // the volume query succeeds
};

// Drives by letter as a test lays them out.
class FakeDriveProvider : public DriveProvider {
public:
    std::map<char16_t, FakeVolume> drives;

    uint32_t LogicalDriveMask() const override {
        uint32_t mask = 0;
        for (const auto& [letter, drive] : drives)
            mask |= 1u << (letter - u'A');
        return mask;
    }
    DriveType TypeOf(char16_t letter) const override {
        const auto found = drives.find(letter);
        return found == drives.end() ? DriveType::NoRootDir : found->second.type;
    }
    bool QueryStorageDeviceDescriptor(char16_t letter, uint32_t& busType) const override {
        const auto found = drives.find(letter);
        if (found == drives.end())
            return false;
        busType = found->second.busType;
        return true;
    }
    bool GetVolumeInformation(char16_t letter, VolumeInfo& volume) const override {
        const auto found = drives.find(letter);
        if (found == drives.end() || !found->second.answers)
            return false;
        volume.label = found->second.label;
        volume.fileSystemFlags = found->second.flags;
        return true;
    }
    std::string RootOf(char16_t letter) const override {
        const auto found = drives.find(letter);
        return found == drives.end() ? std::string() : found->second.root;
    }
};
