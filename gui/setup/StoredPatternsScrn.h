#pragma once

// The Saved Patterns screen: the ten pattern locations of the Sort tool as
// thumbnails, to browse, to store a taught pattern in, or to choose one
// from.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class StoredPatternsScrn : public PegWindow {
public:
    StoredPatternsScrn();
    ~StoredPatternsScrn() override;

    void Relayout(const PegRect& rect);
    void Open(int32_t mode);
    // Frames the chosen location, or takes the frame away.
    void SelectPattern(bool highlight);
    // For a new running inspection: its slot, and no highlight.
    void ResetForInspection();

    // Set by Add Pattern until the taught pattern is stored or dropped.
    bool teachStarted = false;
};
