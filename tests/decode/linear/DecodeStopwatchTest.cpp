/*
 * Checks the time limit of a decode, in all but the last test with a tick count the test sets
 * itself, so that no real time passes. startTimed sets the limit and the starting tick, the test
 * moves fakeTickCount on, and timeLimitReached adds up the time gone by and records a time-out in
 * the engine. The last test reads the real counter.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(DecodeStopwatchTest, TimeLimitExpiresAfterItsMillisecondsLessOne) {
    struct Case {
        const char* what;
        int32_t milliseconds;
        uint32_t elapsedTicks; // microseconds
        bool reached;
    };
    // A limit of n milliseconds ends after (n - 1) x 1000 ticks, so 1 or less sets none. Larger
    // limits are cut to 100000 ms: 250000 ends at 99999 x 1000 = 99999000 ticks.
    const Case cases[] = {
        {"no limit", 0, 4000000000u, false},
        {"1 ms means none", 1, 4000000000u, false},
        {"negative means none", -7, 4000000000u, false},
        {"2 ms before 1 ms", 2, 999, false},
        {"2 ms at 1 ms", 2, 1000, true},
        {"1000 ms", 1000, 998999, false},
        {"1000 ms at 999 ms", 1000, 999000, true},
        {"250000 ms is 100000", 250000, 99998999, false},
        {"100000 ms at 99999 ms", 250000, 99999000, true},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        LinearDecoder& engine = fixture.engine;
        fixture.startTimed(c.milliseconds, 12345);
        EXPECT_FALSE(engine.timeLimitReached()) << c.what;
        fakeTickCount += c.elapsedTicks;
        EXPECT_EQ(engine.timeLimitReached(), c.reached) << c.what;
        EXPECT_EQ(engine.timedOut, c.reached ? 1 : 0) << c.what;
    }
}

TEST(DecodeStopwatchTest, AccumulatesAcrossACounterWrap) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    // The count starts 1024 ticks before the wrap, so 1500 more bring it to 476. The limit of 3 ms
    // is 2000 ticks: 1500 + 499 = 1999 is still short of it.
    fixture.startTimed(3, 0xFFFFFC00u);
    fakeTickCount += 1500; // wraps past 0
    EXPECT_FALSE(engine.timeLimitReached());
    fakeTickCount += 499;
    EXPECT_FALSE(engine.timeLimitReached());
    fakeTickCount += 1;
    EXPECT_TRUE(engine.timeLimitReached());
}

TEST(DecodeStopwatchTest, AVeryLongGapStillCountsAsExpired) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    fixture.startTimed(100000);
    fakeTickCount += 50000000;
    EXPECT_FALSE(engine.timeLimitReached());
    // Without a ceiling the sum would wrap to below the limit.
    fakeTickCount += 4250000000u;
    EXPECT_TRUE(engine.timeLimitReached());
}

TEST(DecodeStopwatchTest, TimeOutStaysUntilTheNextImageAndShowsInTheHeader) {
    EngineFixture fixture;
    LinearDecoder& engine = fixture.engine;
    fixture.startTimed(2);
    fakeTickCount = 5000;
    ASSERT_TRUE(engine.timeLimitReached());
    EXPECT_TRUE(engine.timeLimitReached());
    const DecodeResultsHeader* header = linearDecoderGetResultsHeader(fixture.handle);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->flag, kDecodeTimedOut);

    // Setting the same image again is enough to clear the time-out, as the tick count does not
    // move.
    engine.setImage(engine.rows, engine.columns, engine.rowPointers);
    EXPECT_FALSE(engine.timeLimitReached());
    EXPECT_EQ(linearDecoderGetResultsHeader(fixture.handle)->flag, kDecodeEnded);
}

TEST(DecodeStopwatchTest, CountsMicroseconds) {
    const uint32_t before = readMicrosecondTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint32_t elapsed = readMicrosecondTicks() - before;
    // A sleep lasts at least the time asked for, so the lower bound holds. The upper one leaves
    // room for a busy machine, yet a count in nanoseconds, 20000000, would exceed it.
    EXPECT_GE(elapsed, 20000u);
    EXPECT_LT(elapsed, 2000000u);
}

} // namespace
