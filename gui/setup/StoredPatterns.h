#pragma once

// The small state of the pattern screens, owned by the home screen: what
// they are open for and the location chosen, and the store of a taught
// pattern into that location.

#include <cstdint>

constexpr uint16_t kStoredPatternsIdle = 1;
constexpr uint16_t kStoredPatternsBrowse = 2;
constexpr uint16_t kStoredPatternsStoreTaught = 3;
constexpr int32_t kNoPatternLocation = -1;

class StoredPatterns {
public:
    // Idle, no location chosen.
    void Reset();
    // Stores the taught pattern in the chosen location, or drops it when
    // told not to store. False without the Sort tool or when the running
    // inspection refused the pattern; the mode then stays.
    bool StorePattern(bool store);

    uint16_t mode = kStoredPatternsIdle;
    // 1 to 10.
    int32_t location = kNoPatternLocation;
};
