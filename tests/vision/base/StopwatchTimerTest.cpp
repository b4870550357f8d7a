/*
 * Tests a millisecond stopwatch that runs from construction and works from a nanosecond counter.
 * The tests read its start and stop counts directly and spin until the counter passes a chosen
 * value, so no fixed sleep is needed. A stopped watch must keep returning the same time, and a
 * restart must bring both counts to a new start.
 */
#include "vision/base/StopwatchTimer.h"

#include <gtest/gtest.h>

namespace {

// Waits until the counter has moved past `count`.
void waitPast(int64_t count) {
    while (StopwatchTimer::readCounter() <= count) {
    }
}

TEST(StopwatchTimerTest, RunsFromConstruction) {
    const StopwatchTimer watch;
    EXPECT_TRUE(watch.running);
    EXPECT_EQ(watch.timeOutMs, 0.0);
    EXPECT_EQ(watch.startCount, watch.stopCount);
}

TEST(StopwatchTimerTest, CountsNanoseconds) {
    EXPECT_EQ(StopwatchTimer::counterFrequency(), 1000000000);
}

TEST(StopwatchTimerTest, RunningWatchGrows) {
    const StopwatchTimer watch;
    const double first = watch.elapsedMs();
    EXPECT_GE(first, 0.0);
    waitPast(watch.startCount + 1000);
    EXPECT_GT(watch.elapsedMs(), first);
}

TEST(StopwatchTimerTest, StoppedWatchIsFrozen) {
    StopwatchTimer watch;
    waitPast(watch.startCount);
    const double atStop = watch.stop();
    EXPECT_FALSE(watch.running);
    EXPECT_GT(atStop, 0.0);
    // One millisecond is 1e6 counts, so a gap of 1500000 counts reads as 1.5.
    EXPECT_DOUBLE_EQ(atStop, static_cast<double>(watch.stopCount - watch.startCount) / 1e6);
    waitPast(watch.stopCount + 1000);
    EXPECT_EQ(watch.elapsedMs(), atStop);
    EXPECT_EQ(watch.elapsedMs(), atStop);
}

TEST(StopwatchTimerTest, StartRestartsAndKeepsTimeOutWhenNegative) {
    StopwatchTimer watch;
    watch.stop();
    const int64_t oldStart = watch.startCount;
    waitPast(oldStart);
    watch.start(250.0);
    EXPECT_TRUE(watch.running);
    EXPECT_GT(watch.startCount, oldStart);
    EXPECT_EQ(watch.stopCount, watch.startCount);
    EXPECT_EQ(watch.timeOutMs, 250.0);

    // A negative argument leaves timeOutMs at 250, while the 0 passed next replaces it.
    watch.start(-1.0);
    EXPECT_EQ(watch.timeOutMs, 250.0);
    watch.start(0.0);
    EXPECT_EQ(watch.timeOutMs, 0.0);
}

} // namespace
