#pragma once

// The list of the stored inspections with their Startup, Pending and
// Running marks, from which they are started, renamed and deleted.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class InspectionManagementScrn : public PegWindow {
public:
    InspectionManagementScrn();
    ~InspectionManagementScrn() override;

    void Relayout(const PegRect& rect);
    void UpdateList();
    // Marks the running inspection's row.
    void MarkRunning();

    // What the list is for; the home screen refreshes it only in mode 0.
    int32_t mode = 0;
    // Set when the inspection-name button opened the screen; the second
    // when the statistics page was showing then.
    bool openedFromHome = false;
    bool restoreStatistics = false;
};
