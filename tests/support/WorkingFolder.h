#pragma once

// A private folder that is the current folder while the object lives: the
// emulator reads and writes its files (CONFIG.CFG, InspLog) in the current
// folder.

#include "platform/host/HostFiles.h"

#include <filesystem>
#include <string>

class WorkingFolder {
public:
    explicit WorkingFolder(const char* prefix)
        : previous(std::filesystem::current_path()), path(HostMakePrivateFolder(prefix)) {
        if (!path.empty())
            std::filesystem::current_path(path);
    }
    ~WorkingFolder() {
        std::filesystem::current_path(previous);
        HostRemoveFolder(path);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool IsMade() const { return !path.empty(); }

private:
    std::filesystem::path previous;
    std::string path;
};
