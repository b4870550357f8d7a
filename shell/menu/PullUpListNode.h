#pragma once

// Pull-up list node: the choices of one setting in the home screen's list
// that opens above the bottom rows. Each choice is applied at once; leaving
// applies the last one again as the final store.

#include <cstdint>

struct PullUpOption {
    uint16_t id;
    uint16_t sid;
};

struct PullUpNode {
    uint16_t titleSid;
    const PullUpOption* options;
    int32_t count;
    int32_t overlayVisibility;
    // The id of the option the setting holds now.
    int32_t (*current)();
    // Applies a choice with the event values (eventA, 1); false when it was
    // refused, which leaves the last value and the changed mark as they were.
    bool (*apply)(int32_t id, int32_t eventA);
};

void OpenPullUpNode(const PullUpNode& node);
// The leave function of every pull-up list node.
void LeavePullUpNode();
// Empties the list and takes it off the screen.
void ClosePullUpList();
