#pragma once

// SYSTEM.LOG and COMMS.LOG files written by tests/fixtures/make_log_files.py
// from a JSON description (see the script), in the current folder.

#include <cstdio>
#include <fstream>
#include <string>

inline bool MakeLogFile(const std::string& description, const std::string& file) {
    const std::string json = file + ".json";
    std::ofstream(json) << description;
    const std::string command = std::string(QUELO_PYTHON) +
                                " " QUELO_SOURCE_DIR "/tests/fixtures/make_log_files.py " + json +
                                " " + file;
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[64];
        while (fgets(buffer, sizeof buffer, p) != nullptr)
            output += buffer;
        pclose(p);
    }
    std::remove(json.c_str());
    return output == "ok\n";
}
