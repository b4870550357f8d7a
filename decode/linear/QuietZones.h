#pragma once

#include "decode/linear/ScanLine.h"

#include <cstdint>

// Quiet zones a symbology needs, in module widths, on the side read first
// and on the other; a quiet-zone setting of 1 or more asks its own of both.
struct QuietZoneWidths {
    float leading;
    float trailing;
};

QuietZoneWidths quietZoneModules(int32_t symbology, bool reversed, int32_t setting);

// The module width of a two-width or multi-width symbol: its narrowest
// element. On a line read a second time, with its edges placed anew, a sliver
// may stand among the elements: the narrowest at least half the middle
// element is taken, so the quiet zones asked are not shrunk by it.
float moduleWidth(const float* widths, int32_t count, bool reread);

// An entry of the edge table taken out of the list (a placeholder or a
// merged edge).
bool isRemoved(const EdgeEntry& edge);
