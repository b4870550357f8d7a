/*
 * Passes both heaps, in the same order, to every work object; the symbology list gets its fixed
 * capacity and a null instead.
 */
#include "vision/VisionRunContext.h"

namespace VC {

VisionRunContext::VisionRunContext(BlockHeap* first, BlockHeap* second, int32_t flag)
    : firstHeap(first), secondHeap(second), exposureState(first, second),
      blobAnalyzer(first, second), blemishWorkArea(first, second),
      featureFinder(first, second), pathSearchWorkArea{first, second},
      decodedSymbologies(kDecodedSymbologyCapacity, nullptr), creationFlag(flag) {}

} // namespace VC
