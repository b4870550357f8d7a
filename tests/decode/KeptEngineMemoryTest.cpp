// An engine's memory kept for the next engine on the same thread: taken back
// only when free, never shared between threads, and an engine made in it reads
// as one made in new memory.
#include "decode/KeptEngineMemory.h"
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "decode/linear/SameDecode.h"
#include "support/LinearFrames.h"
#include "support/NoiseFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using linearframes::DecodeSettings;
using linearframes::Frame;
using linearframes::FrameDecode;

struct Record : KeptEngineAllocation<Record> {
    int value = 7;
    char room[1 << 20];
};

TEST(KeptEngineMemoryTest, ARecordTakesTheMemoryTheLastOneLeftOnlyWhenNoneStandsInIt) {
    KeptEngineMemory<Record>::release();
    Record* first = new (std::nothrow) Record;
    ASSERT_NE(first, nullptr);
    void* const firstBlock = first;
    Record* second = new (std::nothrow) Record;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(static_cast<void*>(second), firstBlock);
    first->value = 99;
    delete first;
    EXPECT_TRUE(KeptEngineMemory<Record>::holdsBlock());
    // A second block given back while one is kept is freed (the sanitizers
    // would see it leak otherwise).
    delete second;
    Record* third = new (std::nothrow) Record;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(static_cast<void*>(third), firstBlock);
    EXPECT_EQ(third->value, 7) << "made as in new memory";
    EXPECT_FALSE(KeptEngineMemory<Record>::holdsBlock());
    delete third;
}

TEST(KeptEngineMemoryTest, AThreadKeepsItsOwnMemoryAndFreesItAtItsEnd) {
    KeptEngineMemory<Record>::release();
    delete new (std::nothrow) Record;
    ASSERT_TRUE(KeptEngineMemory<Record>::holdsBlock());
    bool otherFoundOne = true;
    bool otherKeptOne = false;
    std::thread other([&] {
        otherFoundOne = KeptEngineMemory<Record>::holdsBlock();
        delete new (std::nothrow) Record;
        otherKeptOne = KeptEngineMemory<Record>::holdsBlock();
    });
    other.join();
    EXPECT_FALSE(otherFoundOne);
    EXPECT_TRUE(otherKeptOne);
    EXPECT_TRUE(KeptEngineMemory<Record>::holdsBlock());
}

// Each frame read twice: by an engine in the memory the engine that read the
// frame before left, and by one in new memory.
TEST(KeptEngineMemoryTest, ALinearEngineInKeptMemoryReadsAsOneInNewMemory) {
    std::vector<Frame> frames = linearframes::fixtureFrames();
    ASSERT_GE(frames.size(), 30u) << "frames missing: tests/fixtures/linear_frames.py";
    frames.push_back(linearframes::noiseFrame(20.0));
    DecodeSettings settings;
    settings.timeLimitMs = 0;
    int32_t read = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        const FrameDecode inKept = linearframes::decodeFrame(frame, settings);
        KeptEngineMemory<LinearDecoder>::release();
        const FrameDecode inNew = linearframes::decodeFrame(frame, settings);
        expectSameDecode(inKept, inNew);
        read += static_cast<int32_t>(inNew.codes.size());
        // The next frame is read where this one's engine stood.
        linearframes::decodeFrame(frame, settings);
    }
    EXPECT_GE(read, 30);
}

} // namespace
