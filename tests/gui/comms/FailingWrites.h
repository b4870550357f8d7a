#pragma once

// Ways a map file's write fails, each set up and undone around one save:
// a folder the user may not write into (not for root, who writes into any
// folder) and a file size limit that cuts the write short.

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

struct FailingWrite {
    const char* name;
    bool (*fail)(); // false when this way cannot be set up here
    void (*restore)();
};

inline const FailingWrite kFailingWrites[] = {
    {"read-only folder", [] { return geteuid() != 0 && chmod(".", 0555) == 0; },
     [] { chmod(".", 0700); }},
    {"file size limit",
     [] {
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small{100, RLIM_INFINITY};
         return setrlimit(RLIMIT_FSIZE, &small) == 0;
     },
     [] {
         rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &none);
         std::signal(SIGXFSZ, SIG_DFL);
     }},
};
