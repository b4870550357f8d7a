/*
 * Loads a saved inspection, an XML text plus a binary block, and checks that the trained patterns
 * and stored matches of its Match and Sort tools come back with known values. The fixture class
 * reads both halves afresh for each test, and the tests hand them, whole or altered, to
 * saved::load with a heap for working space. The first test also saves the loaded inspection and
 * compares the blocks. The other two spoil the stored patterns and check the outcome, the printed
 * messages and what is left in the tools.
 */
#include "inspection/PatternDocument.h"

#include "DocumentText.h"
#include "SavedInspection.h"
#include "inspection/Inspection.h"
#include "inspection/MatchTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SortTool.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <string>

using saved::Bytes;

namespace {

void expectPoint(const VC::ShortPoint& p, int16_t x, int16_t y) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
}

// The fixture of tests/fixtures/make_inspection_fixtures.py: a Match tool and
// a Sort tool with their trained patterns, written without the program.
class PatternDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults are set before a test builds its Inspection. The ASSERTs stop a test whose
        // fixture files could not be read: readText returns an empty string for a missing file,
        // and a fatal failure in SetUp keeps the test body from running.
        SetProductDefaults();
        xml = saved::readText(saved::fixturePath("feature_find.xml"));
        binary = saved::readBytes(saved::fixturePath("feature_find.bin"));
        ASSERT_FALSE(xml.empty());
        ASSERT_FALSE(binary.empty());
    }

    std::string xml;
    Bytes binary;
    OwnedHeap work{1 << 20};
};

// The script's edge points: x, y and a strong edge word from the index.
void expectScriptEdges(const VC::FeatureFindTarget& target, int32_t count, int32_t seed) {
    // The count is fatal because the loop indexes up to count - 1. An ASSERT in a helper returns
    // from the helper only, so the calling test goes on.
    ASSERT_EQ(target.edges.count, count);
    for (int32_t i = 0; i < count; ++i) {
        const VC::GradientPoint& e = target.edges[i];
        // With seed 0, index 69 must hold x = 9 - 5 = 4, y = 6 - 3 = 3 and the word 0xC000 | 2553,
        // from 69 * 37. The remainder is below 3216 and so below 0x4000, which means the OR cannot
        // disturb it. The seed shifts both y and the word, so edges read for the wrong tool would
        // not match.
        EXPECT_EQ(e.x, i % 10 - 5) << i;
        EXPECT_EQ(e.y, i / 10 - 3 + seed) << i;
        EXPECT_EQ(e.edge, 0xC000 | ((i * 37 + seed) % 3216)) << i;
    }
}

void expectMatch(const VC::FeatureFindMatch& m, float x, float y, float angle, int32_t quality) {
    // Floats are compared exactly, which works because the expected values, such as 60.25 and -12,
    // have exact binary forms.
    EXPECT_EQ(m.position, VC::FloatPoint(x, y));
    EXPECT_EQ(m.angle, angle);
    EXPECT_EQ(m.quality, quality);
    EXPECT_EQ(m.extraEdgeStart, -1);
    EXPECT_EQ(m.extraEdgeCount, 0);
    EXPECT_EQ(m.fixedPoseValid, 0);
}

TEST_F(PatternDocumentTest, ReadsPatternsWrittenWithoutTheProgram) {
    Inspection insp(1 << 21);
    const saved::Loaded l = saved::load(insp, xml, binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    // The document names no pass/fail tool, which costs a warning but does not stop the load.
    EXPECT_EQ(l.printed, "XML LOAD WARNING: PassFailTool is missing.\n");

    const auto* match = static_cast<const Insp::MatchTool*>(insp.findToolByName(u"Match"));
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->myParamTimeout, 2500.0f) << "without its own, the inspection's time-out";
    EXPECT_EQ(match->myParamMatchQualityThreshold, 70);
    EXPECT_EQ(match->myParamRotationRangeDegrees, 30.0f);
    EXPECT_EQ(match->myParamPatternROI.primary.getRectangle().width, 100.0f);
    const VC::FeatureFindTarget& t = match->myParamTarget;
    EXPECT_EQ(t.valid, 1);
    EXPECT_EQ(t.level, 1);
    expectPoint(t.center, 40, 30);
    expectPoint(t.centerBaseLevel, 80, 60);
    // Read as consecutive runs, the four starts split the 70 edges into 0 to 2, 3 to 22, 23 to 62
    // and 63 to 69, that is 3, 20, 40 and 7 points.
    EXPECT_EQ(t.firstAnchor, 0);
    EXPECT_EQ(t.firstPrimary, 3);
    EXPECT_EQ(t.firstSecondary, 23);
    EXPECT_EQ(t.firstTertiary, 63);
    expectScriptEdges(t, 70, 0);
    ASSERT_EQ(t.symmetries.count, 1);
    expectMatch(t.symmetries[0], 0.0f, 0.0f, 0.0f, 100);
    ASSERT_EQ(match->myResultMatches.count, 2);
    expectMatch(match->myResultMatches[0], 81.5f, 60.25f, 2.5f, 97);
    expectMatch(match->myResultMatches[1], 200.0f, 150.75f, -12.0f, 88);
    EXPECT_EQ(match->myResultMatchCount, 2);
    EXPECT_EQ(match->myResultPercentMatchMin, 88);
    EXPECT_EQ(match->myResultPercentMatchMax, 97);

    const auto* sort = static_cast<const Insp::SortTool*>(insp.findToolByName(u"Sort"));
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->myParamTimeout, 1500.0f);
    EXPECT_EQ(sort->myParamMatchQualityThreshold, 65);
    EXPECT_EQ(sort->myParamRotationRangeDegrees, 90.0f);
    // Slot 5 counts as holding a pattern although its target is not valid, as checked below: an
    // occupied slot and a usable target are separate things.
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot)
        EXPECT_EQ(sort->hasPatternInSlot(slot), slot == 2 || slot == 5) << slot;
    const Insp::SortPattern& bolt = *sort->getPattern(2);
    EXPECT_EQ(std::u16string(bolt.name), u"Bolt");
    EXPECT_EQ(bolt.region.primary.getRectangle().center, VC::FloatPoint(100.0f, 80.0f));
    expectPoint(bolt.target.centerBaseLevel, 100, 80);
    expectScriptEdges(bolt.target, 40, 1);
    ASSERT_EQ(bolt.target.symmetries.count, 2);
    expectMatch(bolt.target.symmetries[1], 1.5f, -2.0f, 180.0f, 64);
    EXPECT_EQ(std::u16string(sort->getPattern(5)->name), u"Nut");
    EXPECT_EQ(sort->getPattern(5)->target.valid, 0);
    const Insp::SortResultSet* set = sort->getResultSet(2);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->matches.count, 1);
    expectMatch(set->matches[0], 120.0f, 90.0f, 5.0f, 91);
    EXPECT_EQ(set->nearMatches.count, 0);
    // A pattern does not imply results: slot 5 is occupied yet has no result set. For slot 3,
    // which holds no pattern, the quality is reported as -1.
    EXPECT_EQ(sort->getResultSet(5), nullptr);
    EXPECT_EQ(sort->getMatchCount(2), 1);
    EXPECT_EQ(sort->getMinQuality(2), 91);
    EXPECT_EQ(sort->getMaxQuality(3), -1);

    // Saved again, the block is the script's, byte for byte.
    const saved::Document again = saved::save(insp, work.heap);
    ASSERT_TRUE(again.saved);
    EXPECT_EQ(again.binary, binary);
    EXPECT_EQ(saved::walkBlock(again.binary), saved::walkBlock(binary));
}

Bytes withItem(Bytes block, size_t componentOffset, uint8_t item) {
    // The block is taken by value, so the caller's copy stays intact for the next case. The byte
    // changed is the third of the component.
    block[componentOffset + 2] = item;
    return block;
}

// Every way a stored pattern can be cut or spoiled: a missing node is a
// warning, everything else but the pattern number fails the load, and the
// target is never left half read.
TEST_F(PatternDocumentTest, RefusesMissingAndInconsistentPatternParts) {
    // Expected from the cases that load and absent from those that fail, whose only output is the
    // failure line.
    const std::string warning = "XML LOAD WARNING: PassFailTool is missing.\n";
    const std::string failure = "XML LOAD FAILURE: ";
    // The Match tool's components come first: its edges at 12, its symmetries
    // after the 70 edges of 6 bytes.
    const size_t edgesAt = 12;
    // The first component has 16 bytes ahead of its 70 * 6 = 420 bytes of edges, so the second
    // starts at 12 + 16 + 420 = 448. withItem then changes byte 14 for the edges and byte 450 for
    // the symmetries.
    const size_t symmetriesAt = edgesAt + 16 + 70 * 6;
    // loads and valid are separate because a document may load and still give no usable target, as
    // when the Pattern node is missing or isValid is 0.
    struct Case {
        std::string xml;
        Bytes binary;
        bool loads;
        bool valid;
        std::string printed;
    };
    // A tertiary start of 71 lies past the 70 edges, and 40000 is beyond the int16_t limit of
    // 32767. A primary start of 5 still falls between 0 and 23 yet is refused, so the order of the
    // starts is not the only rule the loader applies.
    const Case cases[] = {
        {xml, binary, true, true, warning},
        {edit::replaced(xml, "<Node type=\"Pattern\">", "<Node type=\"Patterns\">"), binary, true,
         false, "XML LOAD WARNING: Pattern is missing.\n" + warning},
        {edit::replaced(xml, "\"isValid\" type=\"i32\" val=\"1\"",
                        "\"isValid\" type=\"i32\" val=\"0\""),
         binary, true, false, warning},
        {edit::replaced(xml, "\"PatternID\" type=\"i32\" val=\"0\"",
                        "\"PatternID\" type=\"i32\" val=\"9\""),
         binary, true, true, warning},
        {edit::withoutLine(xml, "\"isValid\""), binary, false, false,
         failure + "isValid is missing.\n"},
        {edit::withoutLine(xml, "\"Decimation\""), binary, false, false,
         failure + "Decimation is missing.\n"},
        {edit::withoutLine(xml, "\"PatternCenterBaseLvl\""), binary, false, false,
         failure + "PatternCenterBaseLvl is missing.\n"},
        {edit::withoutLine(xml, "\"idxFirstTertiary\""), binary, false, false,
         failure + "idxFirstTertiary is missing.\n"},
        {xml, withItem(binary, edgesAt, 7), false, false,
         failure + "Problem reading target edges from binary file.\n"},
        {xml, withItem(binary, symmetriesAt, 7), false, false,
         failure + "Problem reading target symmetries from binary file.\n"},
        {edit::replaced(xml, "\"idxFirstTertiary\" type=\"i32\" val=\"63\"",
                        "\"idxFirstTertiary\" type=\"i32\" val=\"71\""),
         binary, false, false, failure + "Pattern is corrupt.\n"},
        {edit::replaced(xml, "\"idxPrimary\" type=\"i32\" val=\"3\"",
                        "\"idxPrimary\" type=\"i32\" val=\"5\""),
         binary, false, false, failure + "Pattern is corrupt.\n"},
        {edit::replaced(xml, "\"Decimation\" type=\"i32\" val=\"1\"",
                        "\"Decimation\" type=\"i32\" val=\"12\""),
         binary, false, false, failure + "Pattern is corrupt.\n"},
        {edit::replaced(xml, "xCrd=\"40\"", "xCrd=\"40000\""), binary, false, false,
         failure + "Pattern is corrupt.\n"},
    };
    for (const Case& c : cases) {
        // A new Inspection for each case keeps a target read by one case from being taken for the
        // result of the next.
        Inspection insp(1 << 21);
        const saved::Loaded l = saved::load(insp, c.xml, c.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        const auto* match = static_cast<const Insp::MatchTool*>(insp.findToolByName(u"Match"));
        ASSERT_NE(match, nullptr) << c.printed;
        EXPECT_EQ(match->myParamTarget.valid, c.valid ? 1 : 0) << c.printed;
        // A target that is not valid must also have no edges, which catches a load that stopped
        // after filling them.
        if (!c.valid) {
            EXPECT_EQ(match->myParamTarget.edges.count, 0) << c.printed;
        }
        EXPECT_EQ(insp.clear(), 0) << c.printed;
    }
}

// A Sort slot's pattern is read the same way, and its failure names the slot.
TEST_F(PatternDocumentTest, SpoiledSortPatternNamesItsSlot) {
    // The start value 33 belongs to the Sort tool's pattern, as the Match tool's is 63. The new
    // value 41 lies past the 40 edges of slot 2.
    const std::string spoiled = edit::replaced(xml, "\"idxFirstTertiary\" type=\"i32\" val=\"33\"",
                                               "\"idxFirstTertiary\" type=\"i32\" val=\"41\"");
    // Without this check, a search text that did not occur in the fixture would leave the document
    // unspoiled.
    ASSERT_NE(spoiled, xml);
    Inspection insp(1 << 21);
    const saved::Loaded l = saved::load(insp, spoiled, binary, work.heap);
    EXPECT_FALSE(l.loaded);
    EXPECT_EQ(l.printed, "XML LOAD FAILURE: Pattern is corrupt.\n"
                         "XML LOAD FAILURE (Sort Tool): Problem loading pattern into slot 2.\n");
    const auto* sort = static_cast<const Insp::SortTool*>(insp.findToolByName(u"Sort"));
    ASSERT_NE(sort, nullptr);
    // The failed pattern must be visible neither in its own slot nor as a valid target in the
    // working slot.
    EXPECT_FALSE(sort->hasPatternInSlot(2));
    EXPECT_EQ(sort->getPattern(Insp::kWorkingSlot)->target.valid, 0);
}

} // namespace
