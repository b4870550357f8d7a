/*
 * Loads built-in demo inspections by slot and checks the result together with the text printed on
 * the way. One test holds the built-in document and binary block against fixture files, the next
 * walks the tools and conditions that slot 4 yields. The others cover failure: slots without a
 * demo, a document that breaks at its second tool, and the per-tool access functions, of which
 * only the barcode one succeeds. The fixture resets the global inspection list around each test.
 */
#include "datastore/DemoMgr.h"
#include "datastore/BarcodeToolAccess.h"
#include "datastore/DemoInspection.h"
#include "datastore/ToolAccess.h"
#include "inspection/BarcodeTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SavedInspection.h"
#include "inspection/StringCondition.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class DemoMgrTest : public ::testing::Test {
protected:
    void SetUp() override { emptyInspectionList(kBarcodeProductLine, Edition::Marq); }
    void TearDown() override { GetInspectionList().Clear(); }

    // What loading the slot printed.
    std::string load(int32_t slot, bool& loaded) {
        // gtest allows one stdout capture at a time, so each must be closed before the next; the
        // success flag goes out by reference because the return value is the text.
        testing::internal::CaptureStdout();
        loaded = GetDemoMgr().getInspection(slot, inspection);
        return testing::internal::GetCapturedStdout();
    }

    // The barcode line's small heap.
    Inspection inspection{kMarqInspectionHeapBytes};
};

// The text and block the device's first firmware carried, as a script wrote
// them down.
TEST_F(DemoMgrTest, TheBuiltInDemoIsTheFirstFirmwaresBarcodeInspection) {
    // Built from the stated length, not up to a terminator, so a wrong length constant fails the
    // comparison too.
    const std::string document(kBarcodeDemoDocument, kBarcodeDemoDocumentLength);
    EXPECT_EQ(document, saved::readText(saved::fixturePath("v100_barcode.xml")));
    const saved::Bytes block(kBarcodeDemoBinary, kBarcodeDemoBinary + kBarcodeDemoBinaryLength);
    EXPECT_EQ(block, saved::readBytes(saved::fixturePath("v100_barcode.bin")));
    EXPECT_EQ(kBarcodeDemoBinaryLength, 44u);
    const std::string path = "demo_document.xml";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // xmllint reads it.
    std::ofstream(path, std::ios::binary) << document;
    EXPECT_EQ(saved::runCommand("xmllint --noout " + path).status, 0);
    EXPECT_EQ(GetDemoMgr().activeSlot, 4);
}

TEST_F(DemoMgrTest, SlotFourLoadsMarqOnTheFullFrame) {
    // A value other than the demo's, so the 0 expected below shows that the load sets it.
    inspection.CapLevel = 3;
    bool loaded = false;
    const std::string printed = load(4, loaded);
    ASSERT_TRUE(loaded) << printed;
    EXPECT_EQ(std::u16string(inspection.InspName), u"Marq");
    EXPECT_EQ(inspection.InspVersion, 0x010003u) << "converted from 1.0.0";
    EXPECT_EQ(inspection.CapLevel, 0);
    EXPECT_EQ(inspection.FOV.p0.x, 0);
    EXPECT_EQ(inspection.FOV.p0.y, 0);
    EXPECT_EQ(inspection.FOV.p1.x, 751);
    EXPECT_EQ(inspection.FOV.p1.y, 479);
    ASSERT_NE(inspection.firstTool, nullptr);
    const auto* barcode = static_cast<const Insp::BarcodeTool*>(inspection.firstTool);
    EXPECT_TRUE(barcode->hasName(u"Marq"));
    EXPECT_EQ(barcode->getToolType(), Insp::kBarcodeTool);
    EXPECT_EQ(barcode->myParamBarcodeSelectList, 0x10F01);
    EXPECT_EQ(barcode->myParamNumBarcodesToLookFor, 2);
    ASSERT_NE(barcode->next, nullptr);
    EXPECT_EQ(barcode->next->next, nullptr) << "two tools";
    const Insp::TestTool* test = inspection.getTestTool(kTheTestToolName);
    // Compared as pointers: the tool found by name, the second in the list and PassFailTool must
    // be one object.
    ASSERT_EQ(test, barcode->next);
    EXPECT_EQ(inspection.PassFailTool, test);
    const auto* count = static_cast<const Insp::IntegerRangeCondition*>(test->firstCondition);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getConditionType(), Insp::kIntegerRangeCondition);
    EXPECT_EQ(count->enabled, 1);
    // Both bounds are 2, the number of barcodes the tool looks for, so the range admits exactly
    // that count.
    EXPECT_EQ(count->myParamMinValue, 2);
    EXPECT_EQ(count->myParamMaxValue, 2);
    EXPECT_EQ(count->myParamSourceTool, barcode);
    const Insp::TestCondition* compare = count->next;
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->getConditionType(), Insp::kStringCondition);
    EXPECT_EQ(compare->enabled, 0);
    EXPECT_EQ(compare->myParamSourceTool, barcode);
}

TEST_F(DemoMgrTest, EmptyAndUnknownSlotsFailWithTheirMessages) {
    const Insp::Tool* kept = nullptr;
    // Gives the failed load something to remove; without it the null check below would pass
    // trivially.
    appendTool(inspection, Insp::kAreaTool, u"Area1");
    bool loaded = true;
    // Slot 2 passes the ID check but holds no buffers, so two messages appear; 5 and -1 stop at
    // the ID check with one.
    EXPECT_EQ(load(2, loaded), "ERROR: Demo::getInspection: one of the inspection buffers is "
                               "NULL.\nERROR: DemoMgr::getInspection unable to get inspection "
                               "for demo (2)\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(inspection.firstTool, kept) << "the inspection was cleared";
    EXPECT_EQ(load(5, loaded), "ERROR: DemoMgr::getInspection (5) is not a valid Demo ID\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(load(-1, loaded), "ERROR: DemoMgr::getInspection (-1) is not a valid Demo ID\n");
    EXPECT_FALSE(loaded);
}

TEST_F(DemoMgrTest, ADemoThatDoesNotLoadLeavesNothingHalfRead) {
    // The Barcode tool reads, the Test tool after it is of no known kind.
    std::string cut(kBarcodeDemoDocument, kBarcodeDemoDocumentLength);
    const std::string testType = "name=\"ToolType\" type=\"i32\" val=\"6\"";
    // Checked first because replace throws when given npos.
    ASSERT_NE(cut.find(testType), std::string::npos);
    cut.replace(cut.find(testType), testType.size(), "name=\"ToolType\" type=\"i32\" val=\"99\"");
    Demo demo;
    // The text is one character longer after 6 became 99, so the length is taken from the edited
    // string.
    demo.Init(cut.c_str(), static_cast<uint32_t>(cut.size()), kBarcodeDemoBinary,
              kBarcodeDemoBinaryLength);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(demo.getInspection(inspection));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ERROR: Demo::getInspection: error while loading inspection from "
                           "buffers.\n"),
              std::string::npos)
        << printed;
    // The Barcode tool read before the error must be gone as well.
    EXPECT_EQ(inspection.firstTool, nullptr);
}

TEST_F(DemoMgrTest, TheBarcodeDemoLoadsThroughItsAccessFunction) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(BarcodeToolLoadDemoInspection(&inspection), 0);
    EXPECT_EQ(BarcodeToolLoadDemoInspection(nullptr), 1);
    EXPECT_EQ(std::u16string(inspection.InspName), u"Marq");
    // The other kinds have no demo.
    EXPECT_EQ(AreaToolLoadDemoInspection(&inspection), 1);
    EXPECT_EQ(MatchToolLoadDemoInspection(&inspection), 1);
    EXPECT_EQ(BlemishToolLoadDemoInspection(&inspection), 1);
    EXPECT_EQ(SortToolLoadDemoInspection(&inspection), 1);
    testing::internal::GetCapturedStdout();
}

} // namespace
