#pragma once

#include <cstdint>

// The changed mark: set by a screen or menu action that stored a change
// without saving it; going back or home through the home screen saves the
// configuration while it is set and clears it.
extern uint8_t ConfigChangedMark;
