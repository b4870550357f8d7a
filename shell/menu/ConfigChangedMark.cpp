#include "shell/ConfigChangedMark.h"

uint8_t ConfigChangedMark = 0;
