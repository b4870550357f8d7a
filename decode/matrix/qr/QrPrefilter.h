#pragma once

#include <cstdint>

struct QrDecoder;

namespace Qr {

// Sharpens the engine's own copy of the image when its edges look soft: a
// 3 x 3 or a 5 x 5 kernel chosen from the spread of grey-level steps in the
// middle of the image. The result of each pixel is written two rows up and
// two columns left, which the engine's imageShift then records (2, or 0 when
// nothing was done). Returns -1 when the time ran out.
int32_t prefilterImage(QrDecoder& engine);

} // namespace Qr
