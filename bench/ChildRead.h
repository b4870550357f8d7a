#pragma once

// A yardstick's reads in a child process: zxing-cpp's own assertions abort
// it on a few frames, which would end the whole comparison. One child reads
// the frames in turn, timing each read itself (the second of two), until it
// dies; the frame it died on counts as reading nothing, and says so, and a
// new child goes on after it. Reading every frame before the comparison
// times anything else keeps the children's copy-on-write pages out of the
// other decoders' times (a child a frame made the timed reads after it fault
// their memory in again, and its own read start from shared pages).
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

namespace childread {

// Reads frames from first on, a record each (its size, then the message),
// and ends the child.
template <class Read> [[noreturn]] void readFrom(size_t first, size_t count, Read& read, bool warm, int fd) {
    // The library's assertion message is not the comparison's.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    for (size_t i = first; i < count; ++i) {
        // Read once untimed: in the comparison's own process a frame comes
        // warm from the reads before it.
        if (warm)
            read(i);
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> texts = read(i);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::string message(reinterpret_cast<const char*>(&ms), sizeof ms);
        const uint64_t n = texts.size();
        message.append(reinterpret_cast<const char*>(&n), sizeof n);
        for (const std::string& t : texts) {
            const uint64_t length = t.size();
            message.append(reinterpret_cast<const char*>(&length), sizeof length);
            message += t;
        }
        const uint64_t size = message.size();
        writeAll(fd, &size, sizeof size);
        writeAll(fd, message.data(), message.size());
    }
    // No exit handlers nor the parent's buffered output in the child.
    _exit(0);
}

// The records of a child's output, in order, into out from first on; the
// number of whole records.
inline size_t takeRecords(const std::string& output, size_t first, std::vector<ChildRead>& out) {
    size_t at = 0;
    size_t taken = 0;
    for (uint64_t size = 0; output.size() - at >= sizeof size && first + taken < out.size(); ++taken) {
        output.copy(reinterpret_cast<char*>(&size), sizeof size, at);
        if (output.size() - at - sizeof size < size || !parse(output.substr(at + sizeof size, size), out[first + taken]))
            break;
        at += sizeof size + size;
    }
    return taken;
}

} // namespace childread

// read(i) gives frame i's texts, for i from 0 to count - 1; with warm each
// frame is read twice and the second read timed.
template <class Read> std::vector<ChildRead> readEachInChildren(size_t count, Read read, bool warm = true) {
    std::vector<ChildRead> out(count);
    for (size_t first = 0; first < count;) {
        int fds[2];
        if (pipe(fds) != 0)
            std::abort();
        const pid_t pid = fork();
        if (pid < 0)
            std::abort();
        if (pid == 0) {
            close(fds[0]);
            childread::readFrom(first, count, read, warm, fds[1]);
        }
        close(fds[1]);
        std::string output;
        char buffer[65536];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        first += childread::takeRecords(output, first, out);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            break;
        if (first < count)
            out[first++] = ChildRead{{}, 0.0, true};
    }
    return out;
}

} // namespace bench
