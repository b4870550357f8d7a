#pragma once

// Ends the program from inside a handler: the screen is drawn once more and
// the standard output flushed, then the process ends without running the
// GUI's destructors, so nothing saves the configuration behind the user's
// back.
[[noreturn]] void EndProcessNow(int code);
