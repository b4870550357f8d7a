#pragma once

// Two decodes of one frame that must read alike: the same answer, header,
// codes, statuses, corners and grades.
#include "support/LinearFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

inline void expectSameDecode(const linearframes::FrameDecode& one, const linearframes::FrameDecode& other) {
    EXPECT_EQ(one.answer, other.answer);
    EXPECT_EQ(one.timedOut, other.timedOut);
    EXPECT_EQ(one.status, other.status);
    ASSERT_EQ(one.codes.size(), other.codes.size());
    for (size_t i = 0; i < one.codes.size(); ++i) {
        SCOPED_TRACE("code " + std::to_string(i));
        const linearframes::CodeRead& a = one.codes[i];
        const linearframes::CodeRead& b = other.codes[i];
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.symbology, b.symbology);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.aimId, b.aimId);
        EXPECT_EQ(a.selectedLine, b.selectedLine);
        EXPECT_TRUE(std::equal(a.corners, a.corners + 8, b.corners));
        // The grades come from the edges of all ten lines across the code.
        EXPECT_TRUE(std::equal(a.grades, a.grades + kResultGradeValues, b.grades));
    }
}
