#include "vision/base/ZeroedBufferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool allZero(const uint8_t* bytes, size_t count) {
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// Sizes no other user of the kept buffers asks for, so each case sees its own.
constexpr size_t kBytes = 12345;
constexpr size_t kOtherBytes = 12346;

} // namespace

// A buffer given back comes back for its size with every byte zero again,
// however much of it was written; a request of another size never gets it.
TEST(ZeroedBufferPoolTest, AKeptBufferComesBackAllZerosForItsSizeOnly) {
    struct Case {
        const char* what;
        size_t written;
    };
    const Case cases[] = {
        {"nothing written", 0},
        {"one byte", 1},
        {"a part", 4000},
        {"the whole", kBytes},
        {"more than the whole said", kBytes * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t* first = TakeZeroedBuffer(kBytes);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(allZero(first, kBytes));
        std::memset(first, 0x5A, std::min(c.written, kBytes));
        GiveBackZeroedBuffer(first, kBytes, c.written);
        uint8_t* other = TakeZeroedBuffer(kOtherBytes);
        EXPECT_NE(other, first);
        EXPECT_TRUE(allZero(other, kOtherBytes));
        uint8_t* again = TakeZeroedBuffer(kBytes);
        EXPECT_EQ(again, first);
        EXPECT_TRUE(allZero(again, kBytes));
        GiveBackZeroedBuffer(other, kOtherBytes, 0);
        GiveBackZeroedBuffer(again, kBytes, 0);
    }
    GiveBackZeroedBuffer(nullptr, kBytes, kBytes);
}
