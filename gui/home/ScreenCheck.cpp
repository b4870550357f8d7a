/*
 * Names the class that failed, then ends the program.
 */
#include "gui/home/ScreenCheck.h"

#include "shell/window/ProcessExit.h"

#include <cstdio>

void ScreenNotMade(const char* className) {
    std::fprintf(stderr, "HomeScreen: cannot make %s\n", className);
    EndProcessNow(1);
}
