#pragma once

// What the tests of the tools that measure a region share: a picture to draw
// parts and flaws in, and an inspection that runs one tool of a kind with the
// Test tool deciding pass or fail by a range condition on the tool's count.

#include "inspection/Inspection.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/PatternScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace measure {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

struct Picture {
    explicit Picture(uint8_t background = 200)
        : pixels(static_cast<size_t>(kWidth) * kHeight, background) {}

    uint8_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
    // Columns x .. x + width - 1, rows y .. y + height - 1.
    void fill(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value) {
        for (int32_t row = y; row < y + height; ++row)
            for (int32_t column = x; column < x + width; ++column)
                at(column, row) = value;
    }

    std::vector<uint8_t> pixels;
};

// The inspection holds the tool, then the Test tool, which passes while the
// tool's count lies within the condition's range.
template <class Kind> struct ToolInInspection {
    ToolInInspection(int32_t type, const char16_t* name, uint32_t heapBytes = 1 << 21)
        : insp(heapBytes) {
        SetProductDefaults();
        Insp::Tool* created = nullptr;
        EXPECT_EQ(insp.createToolAtTail(type, name, &created), 0);
        tool = static_cast<Kind*>(created);
        EXPECT_EQ(insp.createToolAtTail(Insp::kTestTool, kTheTestToolName, &created), 0);
        test = static_cast<Insp::TestTool*>(created);
        Insp::TestCondition* condition = nullptr;
        EXPECT_EQ(test->createConditionAtHead(Insp::kIntegerRangeCondition, &condition), 0);
        condition->setSourceTool(tool);
        range = static_cast<Insp::IntegerRangeCondition*>(condition);
        passWhile(0, Insp::kNoMaximum);
        EXPECT_EQ(insp.setPassFailTool(test), 0);
    }

    void passWhile(int32_t minimum, int32_t maximum) {
        range->setMinValue(minimum);
        range->setMaxValue(maximum);
    }
    void show(const Picture& picture) { images.setImage(picture.pixels); }
    void run() { insp.run(images.album, context, nullptr, -1.0f); }
    void run(const Picture& picture) {
        show(picture);
        run();
    }

    Inspection insp;
    Kind* tool = nullptr;
    Insp::TestTool* test = nullptr;
    Insp::IntegerRangeCondition* range = nullptr;
    scene::SceneAlbum images{kWidth, kHeight};
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{1 << 21};
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

} // namespace measure
