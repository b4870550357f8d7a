#pragma once

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/Inspection.h"
#include "support/RecordingSettingsHooks.h"
#include "support/StoredInspections.h"
#include "vision/regions/GenericShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Trace = std::vector<std::string>;

// The context values the calls pass, to see them arrive unchanged.
constexpr int32_t kA = 7;
constexpr int32_t kB = 9;
constexpr int32_t kSlot = 4;

// A rectangle of the vision library from two corners, angle 0.
inline VC::GenericShape rectangleShape(float x0, float y0, float x1, float y1) {
    return VC::GenericShape(VC::Rectangle(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 0.0f));
}

inline std::vector<std::string> toolNames(const Inspection& inspection) {
    std::vector<std::string> names;
    for (const Insp::Tool* t = inspection.firstTool; t != nullptr; t = t->next)
        names.push_back(narrow(t->name));
    return names;
}

// The running inspection "Cap" in slot 4, without tools, at half resolution
// under the default window (28,0)-(347,239); the hooks record every call and
// each test ends with the lock released.
class ToolAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        inspection = storeInspection(u"Cap", kSlot);
        ASSERT_NE(inspection, nullptr);
        hooks.take();
    }
    void TearDown() override {
        EXPECT_EQ(hooks.held, 0) << "a lock was not released";
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
    }

    void atFullResolution() {
        inspection->Resolution = kFullResolution;
        inspection->setFOV(0, 0, 751, 479);
    }

    template <class ToolKind = Insp::Tool> ToolKind* tool(const char16_t* name) const {
        return static_cast<ToolKind*>(inspection->findToolByName(name));
    }

    RecordingSettingsHooks hooks;
    Inspection* inspection = nullptr;
};
