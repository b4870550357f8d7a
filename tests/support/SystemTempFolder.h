#pragma once

// The system's temporary folder (TMPDIR) pointed at a folder of the test
// while the object lives, so a test sees everything a program puts there.

#include <cstdlib>
#include <string>

class SystemTempFolder {
public:
    explicit SystemTempFolder(const std::string& path) {
        const char* previous = std::getenv("TMPDIR");
        mHad = previous != nullptr;
        mPrevious = mHad ? previous : "";
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~SystemTempFolder() {
        if (mHad)
            setenv("TMPDIR", mPrevious.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    SystemTempFolder(const SystemTempFolder&) = delete;
    SystemTempFolder& operator=(const SystemTempFolder&) = delete;

private:
    bool mHad = false;
    std::string mPrevious;
};
