#include "gui/setup/StoredPatterns.h"

void StoredPatterns::Reset() {
    mode = kStoredPatternsIdle;
    location = kNoPatternLocation;
}

bool StoredPatterns::StorePattern(bool) {
    return false;
}
