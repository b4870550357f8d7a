#pragma once

// An inspection of a Barcode tool and "The Test Tool" on a 752 x 480 frame,
// for the tests and the benchmark of the Barcode tool's run: the Test tool
// passes while the tool's count is at least the number wanted and, once a
// text is set, code 0 equals it.

#include "inspection/BarcodeTool.h"
#include "inspection/BarcodeToolRun.h"
#include "inspection/Inspection.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ProductDefaults.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/PatternScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace barcodeinspection {

constexpr int32_t kWidth = 752;
constexpr int32_t kHeight = 480;

using Pixels = std::vector<uint8_t>;

constexpr float kLongestTimeoutMs = 120000.0f;

// The product's defaults are in place before the inspection takes its own.
struct ProductDefaults {
    ProductDefaults() { SetProductDefaults(); }
};

struct BarcodeInspection {
    BarcodeInspection() {
        Insp::resetBarcodeRunMemory();
        // The longest time-out, so that a loaded machine never cuts a read short.
        insp.InspectionTimeout = kLongestTimeoutMs;
        Insp::Tool* created = nullptr;
        ready = insp.createToolAtTail(Insp::kBarcodeTool, u"Barcode1", &created) == 0;
        tool = static_cast<Insp::BarcodeTool*>(created);
        ready = ready && insp.createToolAtTail(Insp::kTestTool, kTheTestToolName, &created) == 0;
        test = static_cast<Insp::TestTool*>(created);
        Insp::TestCondition* condition = nullptr;
        ready = ready && test->createConditionAtHead(Insp::kIntegerRangeCondition, &condition) == 0;
        condition->setSourceTool(tool);
        count = static_cast<Insp::IntegerRangeCondition*>(condition);
        count->setMinValue(1);
        count->setMaxValue(Insp::kNoMaximum);
        ready = ready && insp.setPassFailTool(test) == 0;
    }

    // False for a count of codes out of range or an inspection not built.
    bool select(int32_t selection, int32_t wanted = 1) {
        tool->setBarcodeSelectList(selection);
        count->setMinValue(wanted);
        return ready && tool->setNumBarcodesToLookFor(wanted) == 0;
    }
    // Code 0 must also read as these bytes; false when they are refused.
    bool expectText(const std::string& bytes) {
        if (text == nullptr) {
            Insp::TestCondition* condition = nullptr;
            if (test->createConditionAtHead(Insp::kStringCondition, &condition) != 0)
                return false;
            text = static_cast<Insp::StringCondition*>(condition);
            text->setSourceTool(tool);
            text->setArrayIndex(0);
        }
        return text->setTargetData(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size())) == 0;
    }
    void run(const Pixels& pixels, float timeOffsetMs = -1.0f) {
        images.setImage(pixels);
        insp.run(images.album, context, nullptr, timeOffsetMs);
    }
    // Code `index` as bytes (UTF-16 units cut to their low bytes).
    std::string code(int32_t index) const {
        const Insp::Barcode& b = *tool->myResultBarcodes[index];
        std::string bytes;
        for (int32_t i = 0; i < b.myDataLength; ++i)
            bytes.push_back(
                static_cast<char>(b.myWideData != nullptr ? b.myWideData[i] : b.myData[i]));
        return bytes;
    }

    ProductDefaults defaults;
    Inspection insp{kDefaultInspectionHeapBytes};
    bool ready = false;
    Insp::BarcodeTool* tool = nullptr;
    Insp::TestTool* test = nullptr;
    Insp::IntegerRangeCondition* count = nullptr;
    Insp::StringCondition* text = nullptr;
    scene::SceneAlbum images{kWidth, kHeight};
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

} // namespace barcodeinspection
