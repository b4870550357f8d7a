#pragma once

#include "vision/base/HeapArray.h"
#include "vision/measures/AutoExposure.h"
#include "vision/measures/Blemish.h"
#include "vision/measures/BlobAnalyzer.h"
#include "vision/paths/PathSearch.h"
#include "vision/pattern/FeatureFinder.h"

#include <cstdint>

class BlockHeap;

namespace VC {

// What one inspection run needs besides the inspection and its album: the
// work memory of the measures and the relocation switch. The first heap holds
// the work objects' permanent memory; the second is the scratch heap of one
// tool run and is empty before and after it. Members are built in this order
// and destroyed in the reverse: the symbology list first, then the feature
// finder's anchor table, then the blob analyzer's lists.
class VisionRunContext {
public:
    static constexpr int32_t kDecodedSymbologyCapacity = 15;

    VisionRunContext(BlockHeap* first, BlockHeap* second, int32_t flag);
    VisionRunContext(const VisionRunContext&) = delete;
    VisionRunContext& operator=(const VisionRunContext&) = delete;

    BlockHeap* firstHeap;
    BlockHeap* secondHeap;
    AutoExposureState exposureState;
    BlobAnalyzer blobAnalyzer;
    BlemishWorkArea blemishWorkArea;
    FeatureFinder featureFinder;
    PathSearchWorkArea pathSearchWorkArea;
    // The symbology codes the last Barcode tool run decoded.
    HeapArray<int32_t> decodedSymbologies;
    // Spatial tools follow their anchor tools only while this is set.
    uint8_t relocationFlag = 1;
    // Given by the creator; nothing in the library reads it.
    int32_t creationFlag;
};

} // namespace VC
