// Built for AVX2 (see decode/matrix/CMakeLists.txt); called only where the
// processor has it.
#include "decode/matrix/qr/QrByteLaneKernel.h"

#if defined(__AVX2__)
namespace Qr {

void detectLivesInAvx2(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live,
                       LineEdges* found) {
    detectLives<ByteFlagForm<Avx2Ops>>(lanes, thresholds, marks, live, found);
}

} // namespace Qr
#endif
