#pragma once

// Opening a document with the desktop's viewer for its kind: the file is
// handed over as a URI, never through a command line.

#include <string>

enum class ShellResult {
    Opened,
    FileNotFound,
    Failed,
};

ShellResult ShellOpenDocument(const std::string& path);
