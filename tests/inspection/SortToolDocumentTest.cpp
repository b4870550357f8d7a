/*
 * Checks that a sort tool survives being saved and loaded, and that a damaged document is reported
 * in exact words. The fixture builds an inspection with one tool called Sort; the first two tests
 * give that tool patterns, write the inspection to XML text plus a binary block and read both into
 * a fresh inspection, where the tool is found again by name. The last test starts from a stored
 * document instead, edits its text in one place per case and compares the load result, the printed
 * messages and what the tool holds afterwards.
 */
#include "inspection/SortTool.h"

#include "DocumentText.h"
#include "SavedInspection.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/PatternScene.h"
#include "vision/regions/Rectangle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using saved::Bytes;
using scene::Pose;

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

// The cast is unchecked, so it relies on the tool named Sort having been created as a sort tool. A
// null from the lookup stays null, which lets callers test for it.
const Insp::SortTool* sortIn(const Inspection& insp) {
    return static_cast<const Insp::SortTool*>(insp.findToolByName(u"Sort"));
}

class SortToolDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductDefaults();
        Insp::Tool* tool = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kSortTool, u"Sort", &tool), 0);
        sort = static_cast<Insp::SortTool*>(tool);
    }

    Inspection insp{1 << 21};
    // Points at the tool inside insp, so it is valid only as long as that inspection holds the
    // tool; the fixture never deletes it.
    Insp::SortTool* sort = nullptr;
    OwnedHeap work{1 << 20};
};

// Taught on synthetic scenes and run, saved and loaded: the same tool, and
// saved again the same document and block.
TEST_F(SortToolDocumentTest, RoundTripsTaughtPatternsAndResultSets) {
    scene::SceneAlbum images(kWidth, kHeight);
    OwnedHeap first(kFirstHeapBytes);
    OwnedHeap second(kSecondHeapBytes);
    VC::VisionRunContext context(&first.heap, &second.heap, 1);
    auto show = [&](const std::vector<Pose>& poses, double scale) {
        std::vector<uint8_t> image = scene::plainImage(kWidth, kHeight);
        for (const Pose& p : poses)
            scene::drawPattern(image, kWidth, kHeight, scene::asymmetricPattern(scale), p);
        images.setImage(image);
    };
    const Pose taught{160.0, 120.0, 0.0};
    struct Slot {
        int32_t slot;
        double scale;
        const char16_t* name;
    };
    // Each pass draws one scene, teaches the working slot on it and commits the outcome, so the
    // working slot is used twice while slots 3 and 7 keep patterns of different scale.
    for (const Slot& s : {Slot{3, 1.0, u"Large"}, Slot{7, 0.7, u"Small"}}) {
        show({taught}, s.scale);
        Insp::SortPattern pattern(insp.heap);
        ASSERT_EQ(pattern.setName(s.name), 0);
        VC::MaskedGenericShape region;
        region.primary.setRectangle(
            VC::Rectangle(VC::FloatPoint(160.0f, 120.0f), 100.0f, 100.0f, 0.0f));
        // The region spans 110 to 210 in x and 70 to 170 in y, so this mask centred at (190, 150)
        // lies inside it.
        region.masks[0].setCircle(VC::Circle(VC::FloatPoint(190.0f, 150.0f), 6.0f));
        region.masksEnabled = true;
        ASSERT_EQ(pattern.setROI(region), 0);
        ASSERT_EQ(sort->setPattern(Insp::kWorkingSlot, pattern), 0);
        ASSERT_EQ(sort->runTeach(images.album, insp, context), Insp::kToolOk);
        ASSERT_EQ(sort->commitPattern(s.slot), 0);
    }
    // Two full-scale copies, one turned by 10 degrees, so slot 3 has two matches to save besides
    // its pattern.
    show({{80.0, 70.0, 0.0}, {240.0, 170.0, 10.0}}, 1.0);
    insp.run(images.album, context, nullptr, -1.0f);
    ASSERT_EQ(sort->myResultStatus, Insp::kToolOk);
    ASSERT_EQ(sort->getMatchCount(3), 2);

    Inspection loaded(1 << 21);
    saved::expectRoundTrip(insp, loaded, work.heap);
    // The mask flag is checked by itself on slot 7, the second pattern taught.
    EXPECT_TRUE(sortIn(loaded)->getPattern(7)->region.masksEnabled);
}

// A pattern committed without a name is stored as it stands and comes back.
TEST_F(SortToolDocumentTest, PatternWithoutANameLoads) {
    Insp::SortPattern pattern(insp.heap);
    VC::MaskedGenericShape region;
    region.primary.setCircle(VC::Circle(VC::FloatPoint(50.0f, 60.0f), 20.0f));
    ASSERT_EQ(pattern.setROI(region), 0);
    // Goes straight into slot 4 without the working slot or any teaching, so the saved pattern has
    // a region but no name.
    ASSERT_EQ(sort->setPattern(4, pattern), 0);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    Inspection loaded(1 << 21);
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    ASSERT_TRUE(sortIn(loaded)->hasPatternInSlot(4));
    EXPECT_EQ(sortIn(loaded)->getPattern(4)->name[0], u'\0');
    EXPECT_TRUE(sortIn(loaded)->getPattern(4)->region.isEqual(region));
}

// The script-written fixture, spoiled one key at a time.
TEST_F(SortToolDocumentTest, MessagesNameTheSlotOrTheKey) {
    const std::string xml = saved::readText(saved::fixturePath("feature_find.xml"));
    const Bytes binary = saved::readBytes(saved::fixturePath("feature_find.bin"));
    ASSERT_FALSE(xml.empty());
    const std::string failure = "XML LOAD FAILURE (Sort Tool): ";
    const std::string warning = "XML LOAD WARNING (Sort Tool): ";
    const std::string last = "XML LOAD WARNING: PassFailTool is missing.\n";
    const std::string slot2 = "<Obj name=\"PatternSlotNumber\" type=\"i32\" val=\"2\" />";
    const std::string slot5 = "<Obj name=\"PatternSlotNumber\" type=\"i32\" val=\"5\" />";
    auto slotNumber = [](int value) {
        return "<Obj name=\"PatternSlotNumber\" type=\"i32\" val=\"" + std::to_string(value) +
               "\" />";
    };
    const std::string resultSet = "<Node type=\"SortResultSet\">";
    // The result set's slot number is the third one in the document.
    const size_t third = xml.find(slot2, xml.find(slot2) + 1);
    ASSERT_NE(third, std::string::npos);
    // Edits that single occurrence by position, leaving the identical text in the pattern list
    // alone.
    auto inResults = [&](const std::string& to) {
        return xml.substr(0, third) + to + xml.substr(third + slot2.size());
    };
    // The pattern in slot 2 is checked even when loading fails, since patterns read before the
    // failure stay in the tool; the count is compared only after a successful load.
    struct Case {
        std::string xml;
        bool loads;
        std::string printed;
        bool slot2Pattern;
        int32_t slot2Count;
    };
    // Every successful load ends with the PassFailTool warning. A missing number reads as slot 0
    // in the pattern list but has its own message in the result list. The inserted extra result
    // set takes slot 2 first, so the original one then finds it occupied. Without SortResultList
    // the count is still 1, while renaming ResultMatchCount silently leaves it at 0.
    const Case cases[] = {
        {xml, true, last, true, 1},
        {edit::replaced(xml, "<Node type=\"SortPatternList\">", "<Node type=\"Patterns\">"), true,
         warning + "SortPatternList is missing.\n" + last, false, 1},
        {edit::replaced(xml, slot2, slotNumber(11)), false,
         failure + "Pattern slot number (11) out of bounds.\n", false, 0},
        {edit::withoutLine(xml, slot2), false, failure + "Pattern slot number (0) out of bounds.\n",
         false, 0},
        {edit::replaced(xml, slot5, slotNumber(2)), false,
         failure + "Pattern slot number (2) already contains a pattern.\n", true, 0},
        {edit::withoutLine(xml, "\"PatternName\""), false,
         failure + "Problem loading pattern into slot 2.\n", false, 0},
        {edit::replaced(xml, "<Node type=\"SortResultList\">", "<Node type=\"Results\">"), true,
         warning + "SortResultList is missing.\n" + last, true, 1},
        {inResults(""), false, failure + "PatternSlotNumber is missing from SortResultList.\n",
         true, 0},
        {inResults(slotNumber(0)), false, failure + "0 is not a valid slot number.\n", true, 0},
        {inResults(slotNumber(5)), false, failure + "Error reading result set.\n", true, 0},
        {edit::replaced(xml, resultSet + "\n",
                        resultSet + "\n" + slotNumber(2) + "\n" + "</Node>\n" + resultSet + "\n"),
         false, failure + "slot 2 is not empty.\n", true, 0},
        {edit::replaced(xml, "\"IntList\" name=\"ResultMatchCount\"",
                        "\"IntList\" name=\"Counts\""),
         true, last, true, 0},
    };
    for (const Case& c : cases) {
        Inspection loaded(1 << 21);
        const saved::Loaded l = saved::load(loaded, c.xml, binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        // The tool must exist even after a failed load, because the checks below read its slots.
        const Insp::SortTool* read = sortIn(loaded);
        ASSERT_NE(read, nullptr) << c.printed;
        EXPECT_EQ(read->hasPatternInSlot(2), c.slot2Pattern) << c.printed;
        if (c.loads) {
            EXPECT_EQ(read->getMatchCount(2), c.slot2Count) << c.printed;
        }
        // Clearing must also succeed on an inspection whose load stopped halfway.
        EXPECT_EQ(loaded.clear(), 0) << c.printed;
    }
}

} // namespace
