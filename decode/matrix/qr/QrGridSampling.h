#pragma once

// The module grid of a located symbol: sampled through its perspective
// transform, binarised, and checked against the function patterns.
#include "decode/matrix/qr/QrPerspectiveTransform.h"

#include <cstdint>

struct QrDecoder;
struct QrWorkArea;

namespace Qr {

// Samples size x size modules at their centres shifted by (dx, dy) eighths
// of a module into the work area's samples, thresholds and grid (1 dark).
// 0, kQrStatusGeometry when the transform is not trustworthy at some
// module, or -1.
int32_t sampleGrid(QrDecoder& engine, const PerspectiveTransform& transform, int32_t size,
                   int32_t dx, int32_t dy);

// Fails (kQrStatusGeometry) only when both timing patterns are more than a
// quarter wrong.
int32_t checkTiming(const QrWorkArea& work);

// Reads the version information blocks (versions 7 and up), records the
// block used and its code; 0 when they give this version.
int32_t readVersionInfo(QrWorkArea& work, int32_t version);

// Function modules of the template that the grid does not show.
int32_t countTemplateMismatches(const QrWorkArea& work);

} // namespace Qr
