// The contrast estimate of a line against the plain one that sorts its
// levels.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrLineContrast.h"

#include "QrPlainContrast.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Levels = std::vector<uint8_t>;

// Copies the run end to end, so the line has run.size() times times pixels; zero times gives an
// empty line.
Levels repeated(const Levels& run, int32_t times) {
    Levels line;
    for (int32_t i = 0; i < times; ++i)
        line.insert(line.end(), run.begin(), run.end());
    return line;
}

// All dark pixels come first, so the levels change once and the counts alone set the dark share:
// 25 dark and 175 light make 200 pixels, of which 25 is exactly an eighth.
Levels darkThenLight(int32_t dark, int32_t light, uint8_t darkLevel, uint8_t lightLevel) {
    Levels line(static_cast<size_t>(dark), darkLevel);
    line.insert(line.end(), static_cast<size_t>(light), lightLevel);
    return line;
}

TEST(QrLineContrast, EstimatesAsThePlainFormThatSortsTheLevels) {
    struct Case {
        const char* name;
        Levels line;
    };
    const Case cases[] = {
        {"two pixels", {10, 200}},
        {"three pixels, none in the fourth table", {0, 255, 40}},
        {"five pixels, one past the tables", {90, 90, 90, 90, 3}},
        {"one level throughout", Levels(97, 128)},
        {"the longest line, one level", Levels(static_cast<size_t>(kQrImageSideLimit), 255)},
        {"the longest line, black and white", repeated({0, 0, 0, 255, 255}, kQrImageSideLimit / 5)},
        {"an eighth exactly dark", darkThenLight(25, 175, 20, 220)},
        {"one pixel short of an eighth dark", darkThenLight(24, 176, 20, 220)},
        {"an eighth exactly light", darkThenLight(175, 25, 20, 220)},
        {"spread of 12", darkThenLight(60, 60, 100, 112)},
        {"spread of 13", darkThenLight(60, 61, 100, 113)},
        {"spread of 14", darkThenLight(61, 60, 100, 114)},
        {"runs in one table only", repeated({7, 1, 2, 3}, 50)},
        {"a ramp", [] {
             Levels ramp;
             // The counter is wider than a level because a uint8_t would wrap from 255 to 0 and
             // never reach 256.
             for (int32_t v = 0; v < 256; ++v)
                 ramp.push_back(static_cast<uint8_t>(v));
             return ramp;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Qr::lineContrastEstimate(c.line.data(), static_cast<int32_t>(c.line.size())),
                  qrtest::plainContrastEstimate(c.line));
    }
    // Lines of every length to 300, and some long ones, of levels in a
    // random band, with runs.
    std::mt19937 random(69);
    // Lengths 1 to 300 come once each; the last 30 rounds draw a length between 1 and the side
    // limit.
    for (int32_t length = 1; length <= 330; ++length) {
        const int32_t n = length <= 300 ? length : static_cast<int32_t>(random() % kQrImageSideLimit) + 1;
        const int32_t low = static_cast<int32_t>(random() % 256);
        // The band stops at level 255, so the cast below cannot wrap: with low at 200, band is 1
        // to 56 and the highest level 200 + 55.
        const int32_t band = static_cast<int32_t>(random() % (256 - low)) + 1;
        Levels line;
        // Adds runs of 1 to 9 equal pixels, the last cut to the room left so that the line ends at
        // exactly n.
        while (static_cast<int32_t>(line.size()) < n)
            line.insert(line.end(), std::min<size_t>(random() % 9 + 1, n - line.size()),
                        static_cast<uint8_t>(low + static_cast<int32_t>(random() % band)));
        // Past 300 this names the round, not the line's length, which is n.
        SCOPED_TRACE(length);
        ASSERT_EQ(Qr::lineContrastEstimate(line.data(), n), qrtest::plainContrastEstimate(line));
    }
}

} // namespace
