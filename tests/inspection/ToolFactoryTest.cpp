#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "inspection/Tool.h"

#include <gtest/gtest.h>

namespace {

// Each type number makes a tool of its own kind: a table out of step would
// load a stored tool as another kind.
TEST(ToolFactoryTest, EveryTypeMakesItsOwnKind) {
    SetProductDefaults();
    Inspection insp(1 << 21);
    const char16_t* names[] = {u"Area",    u"Locate", u"Match",   u"Exposure",
                               u"Blemish", u"Test",   u"Barcode", u"Sort"};
    for (int32_t type = Insp::kFirstToolType; type <= Insp::kLastToolType; ++type) {
        Insp::Tool* tool = nullptr;
        ASSERT_EQ(insp.createToolAtTail(type, names[type - 1], &tool), 0) << type;
        ASSERT_NE(tool, nullptr) << type;
        EXPECT_EQ(tool->getToolType(), type);
    }
    for (int32_t type : {0, 9})
        EXPECT_EQ(insp.createToolAtTail(type, u"Other"), kInspUnknownToolType) << type;
}

} // namespace
