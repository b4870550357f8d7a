/*
 * Runs the timer on a fake clock that moves by a set step, so every interval and the checkpoint at
 * which the limit strikes are exact.
 */
#include "decode/matrix/qr/QrDecodeTimer.h"

#include "QrPixelFrontEnd.h"

#include <gtest/gtest.h>

namespace {

using qrtest::FakeClock;

TEST(QrDecodeTimer, KeepsNoStatisticsWithoutALimit) {
    QrDecodeTimer timer;
    FakeClock::install(timer, 5, 1000);
    timer.start(0);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(timer.checkpoint(i), 0);
    EXPECT_EQ(timer.checks, 0);
    EXPECT_EQ(timer.expired, 0);
}

TEST(QrDecodeTimer, RecordsTheLongestIntervalAndTheCheckpointsAroundIt) {
    QrDecodeTimer timer;
    FakeClock::install(timer, 1, 1000);
    timer.start(1000);
    // The step set before a checkpoint is the interval that ends there: 3 + 10 + 2 = 15 ms in all.
    FakeClock::step = 3;
    timer.checkpoint(10);
    FakeClock::step = 10;
    timer.checkpoint(20);
    FakeClock::step = 2;
    timer.checkpoint(30);
    EXPECT_EQ(timer.longestIntervalMs, 10);
    EXPECT_EQ(timer.longestIntervalId, 20);
    EXPECT_EQ(timer.idBeforeLongest, 10);
    EXPECT_EQ(timer.lastId, 30);
    EXPECT_EQ(timer.checks, 3);
    EXPECT_EQ(timer.elapsedMs, 15);
}

TEST(QrDecodeTimer, ChecksFasterThanAMillisecondStillReachTheLimit) {
    QrDecodeTimer timer;
    // Half a millisecond between readings.
    FakeClock::install(timer, 1, 2000);
    // Ten milliseconds are 20 half steps: 19 checkpoints pass and the 20th expires. Rounding each
    // interval down to 0 ms would never get there, hence the cap of 1000.
    timer.start(10);
    int32_t checks = 0;
    while (timer.checkpoint(1) == 0 && checks < 1000)
        ++checks;
    EXPECT_EQ(timer.expired, 1);
    EXPECT_EQ(checks, 19);
    EXPECT_EQ(timer.checkpoint(2), 1);
}

} // namespace
