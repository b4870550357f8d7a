/*
 * Fixes the starting values of a run and the exact line it prints with and without the border
 * mark.
 */
#include "vision/measures/BlobStreak.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BlobStreakTest, NewRunHasNoParentBlobOrMarks) {
    const VC::BlobStreak run(4, 2, 9);
    EXPECT_EQ(run.parent, -1);
    EXPECT_EQ(run.blob, -1);
    EXPECT_EQ(run.border, 0);
    EXPECT_EQ(run.rank, 0);
    EXPECT_EQ(run.removed, 0);
}

TEST(BlobStreakTest, PrintsRowColumnsParentBlobAndBorder) {
    VC::BlobStreak run(12, 3, 250);
    run.parent = 7;
    run.blob = 2;
    // print() writes to standard output, so the text is captured. The expected "true " ends in a
    // space to match the width of "false".
    testing::internal::CaptureStdout();
    run.print();
    run.border = 1;
    run.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("BlobStreak: row   12 from    3 to  250.  Parent:    7, Blob:    2, "
                          "bdry:false\n"
                          "BlobStreak: row   12 from    3 to  250.  Parent:    7, Blob:    2, "
                          "bdry:true \n"));
}

} // namespace
