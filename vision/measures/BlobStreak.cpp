/*
 * Writes one run and its labelling state to standard output as one line.
 */
#include "vision/measures/BlobStreak.h"

#include <cstdio>

namespace VC {

void BlobStreak::print() const {
    std::printf("BlobStreak: row %4d from %4d to %4d.  Parent: %4d, Blob: %4d, bdry:%s\n", row,
                start, end, parent, blob, border ? "true " : "false");
}

} // namespace VC
