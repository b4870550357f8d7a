#pragma once

#include <cstdint>

// Draws the whole screen at once, for a text that must show before the
// handler blocks.
void DrawScreenNow();

// Ends the program from inside a handler: the screen is drawn once more and
// the standard output flushed, then the process ends without running the
// GUI's destructors, so nothing saves the configuration behind the user's
// back.
[[noreturn]] void EndProcessNow(int code);

// Shows the screen as it is, blocks for the time, then ends the program as
// EndProcessNow does.
[[noreturn]] void EndProcessAfter(int32_t waitMs, int code);
