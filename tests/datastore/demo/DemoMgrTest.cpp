/*
 * Loads the built-in demo inspections, compares their tools and messages with expected ones, and
 * runs one of them on its own images. DemoMgr picks a Demo by slot, and the Demo loads its
 * document and binary block into the caller's Inspection, printing errors to standard output,
 * which the tests capture. Which slots are filled depends on the global edition, so the edition
 * has to be set before a DemoMgr is constructed. The image test then decodes each bitmap, places
 * it on a white frame, runs the inspection and compares the codes read with a manifest.
 */
#include "datastore/demo/DemoMgr.h"
#include "datastore/demo/DemoInspection.h"
#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "inspection/BarcodeTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SavedInspection.h"
#include "inspection/StringCondition.h"
#include "support/OwnedHeap.h"
#include "support/StoredInspections.h"
#include "vision/VisionRunContext.h"
#include "vision/images/ImageFile.h"
#include "vision/pattern/PatternScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DemoMgrTest : public ::testing::Test {
protected:
    // The inspection list and the edition are global, so each test starts by setting both for the
    // barcode line.
    void SetUp() override { emptyInspectionList(kBarcodeProductLine, Edition::Marq); }
    void TearDown() override { GetInspectionList().Clear(); }

    // What loading the slot printed.
    std::string load(int32_t slot, bool& loaded) {
        // Captures standard output around the one call, so a test can compare the messages
        // exactly. The result goes out through `loaded`, and the inspection filled is the
        // fixture's own.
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
    // Built with an explicit length, so the comparison covers exactly the bytes the demo declares
    // and not just those up to a terminator.
    const std::string document(kBarcodeDemoDocument, kBarcodeDemoDocumentLength);
    EXPECT_EQ(document, saved::readText(saved::fixturePath("v100_barcode.xml")));
    const saved::Bytes block(kBarcodeDemoBinary, kBarcodeDemoBinary + kBarcodeDemoBinaryLength);
    EXPECT_EQ(block, saved::readBytes(saved::fixturePath("v100_barcode.bin")));
    EXPECT_EQ(kBarcodeDemoBinaryLength, 44u);
    const std::string path = "demo_document.xml";
    std::ofstream(path, std::ios::binary) << document;
    // xmllint exits with 0 only for a well-formed document, which checks the text independently of
    // the project's own reader.
    EXPECT_EQ(saved::runCommand("xmllint --noout " + path).status, 0);
    EXPECT_EQ(GetDemoMgr().activeSlot, 4);
}

TEST_F(DemoMgrTest, SlotFourLoadsMarqOnTheFullFrame) {
    // A value other than the expected 0, so the check below shows that loading replaced it.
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
    // The cast is unchecked; the getToolType check below confirms the kind.
    const auto* barcode = static_cast<const Insp::BarcodeTool*>(inspection.firstTool);
    EXPECT_TRUE(barcode->hasName(u"Marq"));
    EXPECT_EQ(barcode->getToolType(), Insp::kBarcodeTool);
    EXPECT_EQ(barcode->myParamBarcodeSelectList, 0x10F01);
    EXPECT_EQ(barcode->myParamNumBarcodesToLookFor, 2);
    ASSERT_NE(barcode->next, nullptr);
    EXPECT_EQ(barcode->next->next, nullptr) << "two tools";
    // The lookup by name, the end of the tool list and PassFailTool must all give the same object,
    // so a loader that made a second Test tool would show here.
    const Insp::TestTool* test = inspection.getTestTool(kTheTestToolName);
    ASSERT_EQ(test, barcode->next);
    EXPECT_EQ(inspection.PassFailTool, test);
    const auto* count = static_cast<const Insp::IntegerRangeCondition*>(test->firstCondition);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getConditionType(), Insp::kIntegerRangeCondition);
    EXPECT_EQ(count->enabled, 1);
    // A range of 2 to 2 accepts exactly two codes, the same number the Barcode tool is told to
    // look for.
    EXPECT_EQ(count->myParamMinValue, 2);
    EXPECT_EQ(count->myParamMaxValue, 2);
    // The document can only name the source tool; loading must turn that into a pointer to the
    // tool of this very inspection.
    EXPECT_EQ(count->myParamSourceTool, barcode);
    const Insp::TestCondition* compare = count->next;
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->getConditionType(), Insp::kStringCondition);
    // The string comparison is loaded but switched off.
    EXPECT_EQ(compare->enabled, 0);
    EXPECT_EQ(compare->myParamSourceTool, barcode);
}

TEST_F(DemoMgrTest, EmptyAndUnknownSlotsFailWithTheirMessages) {
    const Insp::Tool* kept = nullptr;
    // Gives the inspection a tool, so that the null firstTool below proves the failed load cleared
    // it.
    appendTool(inspection, Insp::kAreaTool, u"Area1");
    bool loaded = true;
    // Slot 2 is a valid number but holds no buffers in this edition, so Demo reports first and
    // DemoMgr adds its own line. The numbers 5 and -1 lie outside slots 0 to 4 and are refused by
    // DemoMgr alone, with one line.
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
    // Without this check a missing text would hand npos to replace, which throws.
    ASSERT_NE(cut.find(testType), std::string::npos);
    cut.replace(cut.find(testType), testType.size(), "name=\"ToolType\" type=\"i32\" val=\"99\"");
    Demo demo;
    // Init gets a pointer into `cut`, which stays alive and unchanged until the load is over. The
    // binary block is the demo's real one, so only the changed tool type can make the load fail.
    demo.Init(cut.c_str(), static_cast<uint32_t>(cut.size()), kBarcodeDemoBinary,
              kBarcodeDemoBinaryLength);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(demo.getInspection(inspection));
    const std::string printed = testing::internal::GetCapturedStdout();
    // Searched for rather than compared whole, because the loader may print lines of its own as
    // well.
    EXPECT_NE(printed.find("ERROR: Demo::getInspection: error while loading inspection from "
                           "buffers.\n"),
              std::string::npos)
        << printed;
    // The Barcode tool had been read before the failure, so it must have been removed again.
    EXPECT_EQ(inspection.firstTool, nullptr);
}

TEST_F(DemoMgrTest, TheBarcodeDemoLoadsThroughItsAccessFunction) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(BarcodeToolLoadDemoInspection(&inspection), 0);
    // A null inspection answers 1, like a kind without a demo. The name is checked after this
    // call, so the inspection loaded just before has to survive it.
    EXPECT_EQ(BarcodeToolLoadDemoInspection(nullptr), 1);
    EXPECT_EQ(std::u16string(inspection.InspName), u"Marq");
    // The other kinds have no demo.
    EXPECT_EQ(AreaToolLoadDemoInspection(&inspection), 1);
    EXPECT_EQ(MatchToolLoadDemoInspection(&inspection), 1);
    EXPECT_EQ(BlemishToolLoadDemoInspection(&inspection), 1);
    EXPECT_EQ(SortToolLoadDemoInspection(&inspection), 1);
    // Ends the capture and drops the text; googletest allows only one capture of standard output
    // at a time.
    testing::internal::GetCapturedStdout();
}

// What the generator gave zint for each of the barcode reader's demo images,
// one line an image: the file, the outcome the demo must give, and the text
// of each code in hexadecimal.
struct Label {
    std::string file;
    bool passes = false;
    std::vector<std::string> texts;
};

// Splits each line at white space into the file, the outcome and any number of hexadecimal texts.
// A manifest that cannot be opened gives an empty list, which the caller's size check turns into a
// failure.
std::vector<Label> marqManifest() {
    std::vector<Label> labels;
    std::ifstream in(std::string(QUELO_FIXTURE_DIR) + "/marq_demo_images/manifest.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Label label;
        std::string outcome;
        fields >> label.file >> outcome;
        // An EXPECT, since googletest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(outcome == "Barcode=PASS" || outcome == "Barcode=FAIL") << line;
        label.passes = outcome == "Barcode=PASS";
        for (std::string hex; fields >> hex;) {
            std::string text;
            // Takes two digits a character, so 4142 becomes AB. The condition i + 1 < size leaves
            // out a lone last digit.
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                text.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
            label.texts.push_back(text);
        }
        labels.push_back(label);
    }
    return labels;
}

// Each of slot 4's images, read back from its bytes and placed as the
// camera places a bitmap smaller than the sensor (top left, on white), is
// read by the slot's own Barcode inspection as the codes drawn on it.
TEST_F(DemoMgrTest, SlotFoursTenImagesReadAsDrawnByItsBarcodeInspection) {
    const std::vector<Label> labels = marqManifest();
    const Demo& demo = GetDemoMgr().demos[kBarcodeDemo];
    ASSERT_EQ(demo.imageCount, 10);
    // The loop below indexes the labels by image number, so both counts are asserted before it
    // starts.
    ASSERT_EQ(labels.size(), 10u);
    bool loaded = false;
    const std::string printed = load(kBarcodeDemo, loaded);
    ASSERT_TRUE(loaded) << printed;
    // A loaded machine must not cut a read short.
    inspection.InspectionTimeout = 120000.0f;
    // Refers to the tool inside the inspection; each run refreshes the results that are read
    // through this reference.
    const auto& barcode = static_cast<const Insp::BarcodeTool&>(*inspection.firstTool);
    scene::SceneAlbum images;
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
    int32_t passes = 0;
    for (int32_t i = 0; i < demo.imageCount; ++i) {
        SCOPED_TRACE(labels[size_t(i)].file);
        VC::GrayImage bitmap(320, 240);
        ASSERT_EQ(VC::readImageFromBuffer(bitmap, demo.images[i]->bytes,
                                          int32_t(demo.images[i]->length), nullptr,
                                          VC::kImageKindBmp),
                  VC::kBmpOk);
        // The copy below relies on the decoded size: its rows must fit into the top left of the
        // frame.
        ASSERT_EQ(bitmap.width, 320);
        ASSERT_EQ(bitmap.height, 240);
        // A fresh white frame for each image, so nothing of the one before it remains around or
        // under the bitmap.
        std::vector<uint8_t> frame(size_t(scene::kWidth) * scene::kHeight, 255);
        // Copied row by row, because a frame row is kWidth pixels long and a bitmap row only 320:
        // bitmap row y starts at y * kWidth in the frame.
        for (int32_t y = 0; y < bitmap.height; ++y)
            std::copy(bitmap.row(y), bitmap.row(y) + bitmap.width, &frame[size_t(y) * scene::kWidth]);
        images.setImage(frame);
        inspection.run(images.album, context, nullptr, -1.0f);

        std::vector<std::string> read;
        for (int32_t c = 0; c < barcode.myResultBarcodeCount; ++c) {
            const Insp::Barcode& code = *barcode.myResultBarcodes[c];
            // Built from pointer and length, so a zero byte inside a code does not cut the text.
            read.emplace_back(reinterpret_cast<const char*>(code.myData), size_t(code.myDataLength));
        }
        std::vector<std::string> drawn = labels[size_t(i)].texts;
        // The tool may find codes in another order than they were drawn, so both lists are sorted.
        // Sorting keeps duplicates, so a code read twice still fails the comparison.
        std::sort(read.begin(), read.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(read, drawn);
        // Compares two truth values, so an image that should fail but passes is caught as well.
        EXPECT_EQ(inspection.InspectionOutcome == kInspPass, labels[size_t(i)].passes);
        passes += labels[size_t(i)].passes ? 1 : 0;
    }
    EXPECT_GT(passes, 0);
    EXPECT_LT(passes, 10) << "the demo shows a failing label too";
}

// The general-inspection edition's demos, made after the edition is set.
class TolvDemoMgrTest : public ::testing::Test {
protected:
    void SetUp() override { emptyInspectionList(kOtherProductLine, Edition::Tolv, 1); }
    // Puts the edition back to Marq, since it is global and would otherwise leak into later tests.
    void TearDown() override {
        GetInspectionList().Clear();
        SetEdition(Edition::Marq);
    }
};

TEST_F(TolvDemoMgrTest, SlotsZeroToThreeHoldTheirInspectionAndImages) {
    // Constructed here rather than taken from GetDemoMgr, so that it is made under the Tolv
    // edition. Its active slot is then 0, where the barcode line's manager has 4.
    const DemoMgr manager;
    EXPECT_EQ(manager.activeSlot, 0);
    const struct {
        int32_t slot;
        const char16_t* name;
        int32_t toolType;
        const char16_t* toolName;
        int32_t images;
    } cases[] = {{0, u"Area", Insp::kAreaTool, u"Area", 6},
                 {1, u"Match", Insp::kMatchTool, u"Match", 8},
                 {2, u"Blemish", Insp::kBlemishTool, u"Blemish", 7},
                 {3, u"Sort", Insp::kSortTool, u"Sort1", 6}};
    // Sets of addresses count distinct images. Slots 0 to 2 list 6 + 8 + 7 = 21 images but share 9
    // between them; slot 3 has 6 of its own, which makes the 15 of kTolvDemoImages.
    std::set<const DemoImage*> shared, sort;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Inspection inspection(GetInspectionHeapSize());
        testing::internal::CaptureStdout();
        const bool loaded = manager.getInspection(c.slot, inspection);
        // The message is evaluated only when the assertion fails, and then it ends the capture. On
        // success the next line does that, so the following turn can start a new one.
        ASSERT_TRUE(loaded) << testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::u16string(inspection.InspName), c.name);
        // One tool of the kind, named as a new one is, then the Test tool.
        ASSERT_NE(inspection.firstTool, nullptr);
        EXPECT_EQ(inspection.firstTool->getToolType(), c.toolType);
        EXPECT_TRUE(inspection.firstTool->hasName(c.toolName));
        ASSERT_NE(inspection.firstTool->next, nullptr);
        EXPECT_EQ(inspection.firstTool->next, inspection.getTestTool(kTheTestToolName));
        EXPECT_EQ(inspection.firstTool->next->next, nullptr);
        const Demo& demo = manager.demos[c.slot];
        EXPECT_EQ(demo.imageCount, c.images);
        for (int32_t i = 0; i < demo.imageCount; ++i)
            (c.slot == 3 ? sort : shared).insert(demo.images[i]);
    }
    EXPECT_EQ(shared.size(), 9u);
    EXPECT_EQ(sort.size(), 6u);
    for (const DemoImage* image : sort)
        EXPECT_EQ(shared.count(image), 0u);
    // Slot 4, the barcode demo, stays empty in this edition.
    EXPECT_EQ(manager.demos[4].document, nullptr);
    EXPECT_EQ(manager.demos[4].imageCount, 0);
}

TEST_F(TolvDemoMgrTest, EveryImageIsA320By240Rle8Bitmap) {
    ASSERT_EQ(kTolvDemoImageCount, 15);
    ASSERT_EQ(kMarqDemoImageCount, 10);
    std::vector<const DemoImage*> all;
    for (int32_t i = 0; i < kTolvDemoImageCount; ++i)
        all.push_back(&kTolvDemoImages[i]);
    for (int32_t i = 0; i < kMarqDemoImageCount; ++i)
        all.push_back(&kMarqDemoImages[i]);
    std::string paths, expected;
    // Writes each image to a scratch file and adds one expected line for it, in the same order as
    // the paths, because identify prints one line a file in the order given.
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string path = saved::scratchFile("demo" + std::to_string(i) + ".bmp");
        const DemoImage& image = *all[i];
        saved::writeFile(path, std::string(reinterpret_cast<const char*>(image.bytes), image.length));
        paths += " " + path;
        expected += "320x240 8-bit PseudoClass RLE\n";
    }
    // The sed step removes the colour space name that identify puts after PseudoClass, so the
    // comparison does not depend on it.
    const saved::Command identified =
        saved::runCommand("identify -format '%wx%h %z-bit %r %C\\n'" + paths +
                          " | sed 's/PseudoClass [A-Za-z]* */PseudoClass /'");
    EXPECT_EQ(identified.output, expected);
    // The check before it is an EXPECT, so the scratch files are removed even when it fails.
    saved::runCommand("rm -f" + paths);
}

TEST_F(TolvDemoMgrTest, ActivatingADemoOfAnotherEditionSelectsSlotZero) {
    // Tolv accepts 0 and 3 and refuses 4, which is the slot Marq accepts. A refused slot prints
    // one line and selects 0, not the slot that was active.
    const struct {
        Edition edition;
        int32_t slot;
        int32_t active;
        const char* printed;
    } cases[] = {
        {Edition::Tolv, 3, 3, ""},
        {Edition::Tolv, 0, 0, ""},
        {Edition::Tolv, 4, 0, "ERROR: DemoMgr::activateDemo (4) is not a valid Demo ID\n"},
        {Edition::Tolv, -1, 0, "ERROR: DemoMgr::activateDemo (-1) is not a valid Demo ID\n"},
        {Edition::Marq, 4, 4, ""},
        {Edition::Marq, 1, 0, "ERROR: DemoMgr::activateDemo (1) is not a valid Demo ID\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        SetEdition(c.edition);
        DemoMgr manager;
        // Starts at a slot that no case expects, so both a successful activation and the fall back
        // to 0 are visible as a change.
        manager.activeSlot = 2;
        testing::internal::CaptureStdout();
        manager.activateDemo(c.slot);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(manager.activeSlot, c.active);
    }
}

} // namespace
