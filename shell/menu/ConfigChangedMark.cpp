/*
 * Defines the mark once for the whole program, clear at start.
 */
#include "shell/menu/ConfigChangedMark.h"

uint8_t ConfigChangedMark = 0;
