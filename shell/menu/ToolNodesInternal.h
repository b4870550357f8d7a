#pragma once

// What the tool nodes' files share.

#include <cstdint>

// The selected tool: the tool whose parameters the nodes change.
const char16_t* SelectedToolName();
int32_t SelectedToolType();

// Makes `after` run behind a panel's change callback each time that callback
// took a new value (the action state's last value moved).
void RunAfterEachChange(void (*&callback)(), void (*after)());

// Run the inspection once (MainFrame::runOneShot with 0, and with 1).
void RunOnce();
void RunOnceTeaching();
