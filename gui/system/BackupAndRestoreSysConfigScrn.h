#pragma once

// The screen that saves the configuration to a drive and loads it back.

#include "platform/peg/PegWindow.h"

class BackupAndRestoreSysConfigScrn : public PegWindow {
public:
    explicit BackupAndRestoreSysConfigScrn(const PegRect& rect);
    ~BackupAndRestoreSysConfigScrn() override;

    void Relayout(const PegRect& rect);
};
