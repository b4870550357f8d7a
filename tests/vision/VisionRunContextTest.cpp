/*
 * Builds run contexts on two heaps and checks how the parts inside share them: the first heap
 * holds what lasts as long as the context, the second is scratch memory that must be empty again
 * after construction. A first heap that is too small does not stop construction; the blob analyzer
 * remembers the failure and reports it when asked to analyze.
 */
#include "vision/VisionRunContext.h"

#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The heap sizes the program gives its second run context.
TEST(VisionRunContextTest, StartsRelocatingWithItsHeapsAndFlag) {
    OwnedHeap first(kFirstHeapBytes);
    OwnedHeap second(kSecondHeapBytes);
    VC::VisionRunContext context(&first.heap, &second.heap, 1);
    EXPECT_EQ(context.firstHeap, &first.heap);
    EXPECT_EQ(context.secondHeap, &second.heap);
    EXPECT_EQ(context.relocationFlag, 1);
    EXPECT_EQ(context.creationFlag, 1);
    EXPECT_EQ(context.decodedSymbologies.capacity, 15);
    EXPECT_EQ(context.decodedSymbologies.heap, nullptr) << "on the ordinary allocator";
    EXPECT_FALSE(context.blobAnalyzer.failed());
    EXPECT_EQ(context.exposureState.heap, &first.heap);
    EXPECT_EQ(context.exposureState.scratchHeap, &second.heap);
    EXPECT_EQ(context.featureFinder.secondHeap, &second.heap);
    EXPECT_EQ(context.pathSearchWorkArea.secondHeap, &second.heap);
    EXPECT_EQ(context.blemishWorkArea.scratchHeap, &second.heap);
    EXPECT_TRUE(second.heap.checkEmpty()) << "nothing is kept on the scratch heap";
}

TEST(VisionRunContextTest, TooSmallFirstHeapFailsEveryBlobAnalysis) {
    // Too little for the blob analyzer's lists, while the 64 KB second heap stays out of the
    // failure.
    OwnedHeap first(4096);
    OwnedHeap second(1 << 16);
    VC::VisionRunContext context(&first.heap, &second.heap, 0);
    EXPECT_TRUE(context.blobAnalyzer.failed());
    VC::GrayImage image(8, 8);
    VC::BlobAnalysisSettings settings;
    VC::BlobAnalysisResults results;
    EXPECT_EQ(context.blobAnalyzer.analyze(image, settings, results), 1);
    EXPECT_EQ(results.status, 1);
}

TEST(VisionRunContextTest, DestructionGivesTheFirstHeapBackWhole) {
    OwnedHeap first(kFirstHeapBytes);
    OwnedHeap second(1 << 16);
    {
        // The inner scope destroys the context before the heaps are checked and while both still
        // exist, as its destruction gives blocks back to them.
        VC::VisionRunContext context(&first.heap, &second.heap, 0);
        EXPECT_EQ(context.featureFinder.anchorCopy, nullptr) << "no search, no anchor table";
        EXPECT_FALSE(first.heap.checkEmpty()) << "the blob analyzer's lists";
    }
    EXPECT_TRUE(first.heap.checkEmpty());
    EXPECT_TRUE(second.heap.checkEmpty());
}

} // namespace
