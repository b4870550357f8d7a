// Whole frames through the call interface: zint symbols placed, turned,
// blurred and made noisy by tests/fixtures/linear_frames.py.
#include "support/LinearFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using linearframes::CodeRead;
using linearframes::DecodeSettings;
using linearframes::Frame;
using linearframes::FrameCode;

const std::vector<Frame>& frames() {
    static const std::vector<Frame> loaded = linearframes::loadFrames(QUELO_FIXTURE_DIR "/linear_frames");
    return loaded;
}

DecodeSettings settingsFor(const Frame& frame) {
    DecodeSettings settings;
    settings.symbology = frame.select;
    settings.timeLimitMs = 0;
    return settings;
}

TEST(LinearSearchFramesTest, ReadsEveryCodeOnceWithItsTextAndCorners) {
    ASSERT_GE(frames().size(), 30u) << "frames missing: run tests/fixtures/linear_frames.py";
    for (const Frame& frame : frames()) {
        SCOPED_TRACE(frame.name);
        ASSERT_GT(frame.rows, 0);
        const linearframes::FrameDecode decode = linearframes::decodeFrame(frame, settingsFor(frame));
        EXPECT_EQ(decode.codes.size(), frame.codes.size());
        EXPECT_EQ(decode.answer, frame.codes.empty() ? 0 : 1);
        for (const FrameCode& code : frame.codes) {
            const CodeRead* match = nullptr;
            for (const CodeRead& read : decode.codes)
                if (read.text == code.text)
                    match = &read;
            if (match == nullptr) {
                ADD_FAILURE() << "not read: " << code.text;
                continue;
            }
            EXPECT_EQ(match->status, 0);
            EXPECT_EQ(match->symbology, code.symbology);
            EXPECT_LE(linearframes::cornerError(*match, code), 6.0)
                << match->corners[0] << "," << match->corners[1] << " " << match->corners[2] << ","
                << match->corners[3] << " " << match->corners[4] << "," << match->corners[5] << " "
                << match->corners[6] << "," << match->corners[7] << " expected " << code.corners[0].row << ","
                << code.corners[0].column << " " << code.corners[1].row << "," << code.corners[1].column << " "
                << code.corners[2].row << "," << code.corners[2].column << " " << code.corners[3].row << ","
                << code.corners[3].column;
        }
    }
}

} // namespace
