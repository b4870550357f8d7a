#pragma once

// The small state of the pattern screens, owned by the home screen: what
// they are open for and the location chosen, and the store of a taught
// pattern into that location.

#include <cstdint>

constexpr uint16_t kStoredPatternsIdle = 1;
constexpr uint16_t kStoredPatternsBrowse = 2;
constexpr uint16_t kStoredPatternsStoreTaught = 3;
constexpr int32_t kNoPatternLocation = -1;

// Which of the two pattern screens the Saved Patterns node opens.
constexpr uint16_t kOpensPatternsScreen = 0;
constexpr uint16_t kOpensPatternsListView = 1;

class StoredPatterns {
public:
    // Idle, no location chosen, not done.
    void Reset();
    // Stores the taught pattern in the chosen location, or drops it when
    // told not to store. False without the Sort tool or when the running
    // inspection refused the pattern; the mode then stays.
    bool StorePattern(bool store);
    // The Saved Patterns node asks which screen to open, and marks the
    // state done when the user leaves it.
    bool OpensListView() const { return opens == kOpensPatternsListView; }
    void MarkDone() { done = true; }
    bool IsDone() const { return done; }

    uint16_t mode = kStoredPatternsIdle;
    // 1 to 10.
    int32_t location = kNoPatternLocation;

private:
    uint16_t opens = kOpensPatternsScreen;
    bool done = false;
};
