#pragma once

// A write run in a child process that is killed right after one of its steps
// on the disk (the host's file steps), as a kill or a crash stops it.

#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace killed_write {

inline int& stopAfter() {
    static int step = 0;
    return step;
}

inline int& report() {
    static int fd = -1;
    return fd;
}

inline void onStep(const char* step, const std::string& path) {
    static int taken = 0;
    ++taken;
    if (report() >= 0) {
        const std::string line =
            std::string(step) + "|" + std::filesystem::path(path).filename().string() + "\n";
        (void)!write(report(), line.data(), line.size());
    }
    if (taken == stopAfter())
        raise(SIGKILL);
}

// "step|file name" with the random part of a name the writes make as XXXXXX.
inline std::string withoutRandomPart(const std::string& line) {
    static const std::regex random("(saving-|delete\\.)[A-Za-z0-9]{6}$");
    return std::regex_replace(line, random, "$1XXXXXX");
}

} // namespace killed_write

// The names of a folder's entries, hidden ones and folders included.
inline std::set<std::string> EntriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs `work` in a child killed after its `stopAfter`-th step (0: never, and
// the work must then succeed); answers whether the kill came. With `steps`,
// the steps the child took, one "step|file name" each.
inline bool RunKilledAfterStep(int stopAfter, const std::function<bool()>& work,
                               std::vector<std::string>* steps = nullptr) {
    int ends[2] = {-1, -1};
    if (steps != nullptr && pipe(ends) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (ends[0] >= 0)
            close(ends[0]);
        killed_write::report() = ends[1];
        killed_write::stopAfter() = stopAfter;
        HostSetFileStepHook(killed_write::onStep);
        _exit(work() ? 0 : 3);
    }
    if (ends[1] >= 0)
        close(ends[1]);
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while (ends[0] >= 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    if (ends[0] >= 0)
        close(ends[0]);
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
    for (size_t at = 0, end; steps != nullptr && (end = text.find('\n', at)) != text.npos;
         at = end + 1)
        steps->push_back(killed_write::withoutRandomPart(text.substr(at, end - at)));
    if (stopAfter == 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
