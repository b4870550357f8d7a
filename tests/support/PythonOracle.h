#pragma once

// Runs a python script as an independent oracle and answers what it
// printed. The script is written to a file of the test's folder, so it
// needs no quoting; arguments follow it on the command line. Also the first
// line another tool prints.

#include <cstdio>
#include <fstream>
#include <string>

inline std::string RunPython(const std::string& name, const std::string& script,
                             const std::string& arguments = std::string()) {
    const std::string path = name + ".py";
    std::ofstream(path) << script;
    const std::string command = std::string(QUELO_PYTHON) + " " + path + " " + arguments;
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p) != nullptr)
            output += buffer;
        pclose(p);
    }
    return output;
}

// The first line a command prints, without its line end.
inline std::string FirstOutputLine(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[512];
        if (fgets(line, sizeof line, p) != nullptr)
            out = line;
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}
