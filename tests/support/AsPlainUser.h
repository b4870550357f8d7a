#pragma once

// Runs a check as a user without privileges, where file permissions hold:
// in-process when the test is not run by root, else in a child process that
// gives up root for the user "nobody". Files the check needs must be open to
// that user (PlainUserOwns hands them over).

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kPlainUserId = 65534; // nobody
constexpr gid_t kPlainGroupId = 65534;

inline bool RunsAsRoot() {
    return geteuid() == 0;
}

// Gives the path to the user the check runs as; true when done (or not
// needed).
inline bool PlainUserOwns(const std::string& path) {
    return !RunsAsRoot() || chown(path.c_str(), kPlainUserId, kPlainGroupId) == 0;
}

// The check's answer; false also when it could not be run.
inline bool RunAsPlainUser(const std::function<bool()>& check) {
    if (!RunsAsRoot())
        return check();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 &&
                             setresgid(kPlainGroupId, kPlainGroupId, kPlainGroupId) == 0 &&
                             setresuid(kPlainUserId, kPlainUserId, kPlainUserId) == 0 &&
                             geteuid() != 0;
        const bool passed = dropped && check();
        std::fflush(nullptr);
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
