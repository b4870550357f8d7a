#include "decode/linear/IntelligentMail.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

TEST(IntelligentMailMeasuresTest, BarAndGapMiddlesAreRoundedWholeSamples) {
    // Bars from 8i + 10.7 to 8i + 12.9: in whole samples 8i + 10 to 8i + 12.
    float edges[2 * kImbBars];
    for (int32_t i = 0; i < kImbBars; ++i) {
        edges[2 * i] = 8.0f * i + 10.7f;
        edges[2 * i + 1] = 8.0f * i + 12.9f;
    }
    struct Case {
        const char* what;
        int32_t bar;
        ImbBarPlace place;
    };
    // (e0 + e1 + 1) / 2 and (four edges + 2) / 4, worked by hand: bar 1 has
    // (18 + 20 + 1) / 2 = 19 and (10 + 12 + 18 + 20 + 2) / 4 = 15, where the
    // middle of the fractional edges would be 19.8 and 15.8.
    const Case cases[] = {
        {"first bar: its left gap mirrored", 0, {11, 7, 15, 8.0f}},
        {"second bar", 1, {19, 15, 23, 8.0f}},
        {"middle bar", 32, {267, 263, 271, 8.0f}},
        {"last bar: its right gap mirrored", kImbBars - 1, {523, 519, 527, 8.0f}},
    };
    for (const Case& c : cases) {
        const ImbBarPlace place = imbBarPlace(edges, c.bar);
        EXPECT_EQ(place.middle, c.place.middle) << c.what;
        EXPECT_EQ(place.leftGap, c.place.leftGap) << c.what;
        EXPECT_EQ(place.rightGap, c.place.rightGap) << c.what;
        EXPECT_NEAR(place.pitch, c.place.pitch, 1e-3f) << c.what;
    }
}

std::string pythonOutput(const std::string& script) {
    std::string output;
    FILE* pipe = popen((std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR + script).c_str(), "r");
    if (pipe == nullptr)
        return output;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        output += line;
    return pclose(pipe) == 0 ? output : "";
}

// Every state's limits and the sizes and grades of areas around them,
// against the reference written from the formulas; its references include
// one for each constant of the formulas at which changing it by one moves
// a limit.
TEST(IntelligentMailMeasuresTest, BarSizesFollowTheStateLimits) {
    std::istringstream lines(pythonOutput("/tests/decode/linear/imb_bar_sizes.py"));
    int32_t cases = 0;
    int32_t state = 0;
    int32_t reference = 0;
    int32_t area = 0;
    ImbBarLimits limits{};
    ImbBarSize size{};
    while (lines >> state >> reference >> area >> limits.low >> limits.high >> size.percent >>
           size.notTooSmallGrade >> size.notTooLargeGrade) {
        const std::string what = "state " + std::to_string(state) + ", reference " +
                                 std::to_string(reference) + ", area " + std::to_string(area);
        const ImbBarLimits ours =
            setIntelligentMailBarLimits(reference, static_cast<uint8_t>(state));
        EXPECT_EQ(ours.low, limits.low) << what;
        EXPECT_EQ(ours.high, limits.high) << what;
        const ImbBarSize graded = gradeIntelligentMailBarSize(area, limits);
        EXPECT_EQ(graded.percent, size.percent) << what;
        EXPECT_EQ(graded.notTooSmallGrade, size.notTooSmallGrade) << what;
        EXPECT_EQ(graded.notTooLargeGrade, size.notTooLargeGrade) << what;
        ++cases;
    }
    EXPECT_GT(cases, 300);
}

} // namespace
