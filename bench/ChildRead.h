#pragma once

// A yardstick's read in a child process: zxing-cpp's own assertions abort it
// on a few frames, which would end the whole comparison. The child times the
// read itself, so the fork is not counted; a read that dies counts as
// reading nothing, and says so.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <vector>

namespace bench {

struct ChildRead {
    std::vector<std::string> texts;
    double ms = 0.0;
    bool died = false;
};

namespace childread {

inline void writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            _exit(3);
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// The message: the time, the count of texts, then each text's length and bytes.
inline bool parse(const std::string& message, ChildRead& out) {
    size_t at = 0;
    auto take = [&](void* to, size_t size) {
        if (message.size() - at < size)
            return false;
        message.copy(static_cast<char*>(to), size, at);
        at += size;
        return true;
    };
    uint64_t count = 0;
    if (!take(&out.ms, sizeof out.ms) || !take(&count, sizeof count))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        if (!take(&length, sizeof length) || message.size() - at < length)
            return false;
        out.texts.push_back(message.substr(at, length));
        at += length;
    }
    return at == message.size();
}

} // namespace childread

template <class Read> ChildRead readInChild(Read read) {
    ChildRead out;
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    const pid_t pid = fork();
    if (pid < 0)
        std::abort();
    if (pid == 0) {
        close(fds[0]);
        // The library's assertion message is not the comparison's.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> texts = read();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const uint64_t count = texts.size();
        childread::writeAll(fds[1], &ms, sizeof ms);
        childread::writeAll(fds[1], &count, sizeof count);
        for (const std::string& t : texts) {
            const uint64_t length = t.size();
            childread::writeAll(fds[1], &length, sizeof length);
            childread::writeAll(fds[1], t.data(), t.size());
        }
        // No exit handlers nor the parent's buffered output in the child.
        _exit(0);
    }
    close(fds[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !childread::parse(message, out))
        return ChildRead{{}, 0.0, true};
    return out;
}

} // namespace bench
