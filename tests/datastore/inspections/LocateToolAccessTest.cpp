/*
 * Drives the Locate tool functions on the fixture's inspection and checks the tool objects they
 * leave behind. The Area, Blemish and Match tools added in SetUp show which tools get re-anchored
 * when Locate tools come and go. Most tests also compare the hook trace, which shows whether a
 * call took the lock, what it logged while holding it and which error it reported. Each
 * hooks.take() starts a fresh trace, so the place of a take decides which calls the next
 * comparison covers.
 */
#include "ToolFixture.h"

#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "vision/paths/GenericPath.h"

#include <string>

namespace {

// The default span is that of a half-size (level 1) path; the full resolution test passes 26
// instead.
VC::GenericPath lineOf(float x0, float y0, float x1, float y1, float span = 13.0f) {
    return VC::GenericPath(
        VC::LinearPath(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), span, 1.0f, 1.0f));
}

class LocateToolAccessTest : public ToolAccessTest {
protected:
    void SetUp() override {
        ToolAccessTest::SetUp();
        ASSERT_EQ(AddAreaTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddBlemishTool(inspection), kInspAccessOk);
        ASSERT_EQ(AddMatchTool(inspection), kInspAccessOk);
        // Drops the entries made by the three additions, so a test's first trace begins with its
        // own calls.
        hooks.take();
    }

    Insp::LocateTool* first() const { return tool<Insp::LocateTool>(kTheLocate1ToolName); }
    Insp::LocateTool* second() const { return tool<Insp::LocateTool>(kTheLocate2ToolName); }
    // The named tool must exist, because the lookup result is dereferenced without a check.
    const Insp::Tool* anchorOf(const char16_t* name) const {
        return tool<Insp::SpatialTool>(name)->myParamAnchorTool;
    }
};

TEST_F(LocateToolAccessTest, TwoEdgesMakeBothToolsAndChainTheAnchors) {
    EXPECT_EQ(InspSetLocateMode(2, false, kA, nullptr, kB), kInspAccessOk);
    ASSERT_NE(first(), nullptr);
    ASSERT_NE(second(), nullptr);
    // The Locate tools go to the head of the list although the other three tools were added
    // earlier.
    EXPECT_EQ(inspection->firstTool, first());
    EXPECT_EQ(first()->next, second());
    EXPECT_EQ(second()->myParamAnchorTool, first());
    EXPECT_EQ(anchorOf(u"Area1"), second());
    EXPECT_EQ(anchorOf(u"Blemish1"), second());
    EXPECT_EQ(anchorOf(u"Match1"), nullptr) << "only Area and Blemish tools follow";
    EXPECT_TRUE(first()->myParamPath.isEqual(lineOf(40, 120, 200, 120)));
    EXPECT_TRUE(second()->myParamPath.isEqual(lineOf(160, 30, 160, 210)));
    EXPECT_EQ(first()->myParamRelocationType, Insp::kRotationAndTranslation);
    EXPECT_EQ(second()->myParamRelocationType, Insp::kTranslationOnly);
    EXPECT_EQ(first()->myParamLevel, 1);
    // One lock spans the whole mode change, and the logged value of 1201 is the requested mode.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "int 1201=2 locked", "unlock"}));
    // Null is accepted here and stands for the running inspection, unlike in AddLocate2Tool, which
    // rejects it as a bad argument.
    EXPECT_TRUE(HasLocate2Tool(nullptr));

    // Going down a mode removes tools from the end of the chain. The followers move from the
    // second tool to the first, and at mode 0 they are left without an anchor.
    EXPECT_EQ(InspSetLocateMode(1, false, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(second(), nullptr);
    EXPECT_EQ(anchorOf(u"Area1"), first());
    EXPECT_EQ(InspSetLocateMode(0, false, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(first(), nullptr);
    EXPECT_EQ(anchorOf(u"Blemish1"), nullptr);
    EXPECT_FALSE(HasLocate1Tool(inspection));

    EXPECT_EQ(InspSetLocateMode(3, false, kA, nullptr, kB), kInspAccessInvalidValue);
    EXPECT_EQ(InspSetLocateMode(1, false, kA, u"Nobody", kB), kInspAccessBadArgument);
    // Mode 3 is rejected before the lock, so its error 81 stands alone. The unknown inspection
    // name is only noticed inside the lock, so its error 81 sits between lock and unlock.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "int 1201=1 locked", "unlock", "lock",
                                   "int 1201=0 locked", "unlock", "error 81", "lock", "error 81",
                                   "unlock"}));
}

TEST_F(LocateToolAccessTest, WideFormsAndTheSecondToolsSensitivity) {
    ASSERT_EQ(AddLocate1ToolWide(inspection), kInspAccessOk);
    first()->setEdgeSensitivity(45);
    // The anchor is read, changed and set back as a whole, before the second tool exists, so that
    // the new tool has an angle to take over.
    VC::Anchor turned = first()->getReferenceAnchor();
    turned.angle = 0.25f;
    first()->setReferenceAnchor(turned);
    EXPECT_EQ(InspSetLocateMode(2, true, kA, nullptr, kB), kInspAccessOk);
    // The wide first line runs from 15 to 262 instead of 40 to 200. The wide second line starts at
    // 15 instead of 30 and still ends at 210.
    EXPECT_TRUE(first()->myParamPath.isEqual(lineOf(15, 120, 262, 120)));
    EXPECT_TRUE(second()->myParamPath.isEqual(lineOf(160, 15, 160, 210)));
    EXPECT_EQ(second()->getReferenceAnchor().location, VC::FloatPoint(160.0f, 59.5f));
    EXPECT_EQ(second()->getReferenceAnchor().angle, 0.25f) << "the first tool's angle";
    EXPECT_EQ(second()->myParamEdgeSensitivity, 45) << "taken from the first tool";
    EXPECT_EQ(AddLocate2Tool(nullptr), kInspAccessBadArgument);
}

TEST_F(LocateToolAccessTest, FullResolutionUnderAFullFrameWindow) {
    atFullResolution();
    ASSERT_EQ(AddLocate1Tool(inspection), kInspAccessOk);
    // The usual line from 40 to 200 is first shifted by 28 to 68 and 228, then doubled to 136 and
    // 456. The same doubling turns y 120 into 240 and the span 13 into 26.
    EXPECT_TRUE(first()->myParamPath.isEqual(lineOf(136, 240, 456, 240, 26.0f)))
        << "28 further right, then at level 0 with its band";
    EXPECT_EQ(first()->myParamLevel, 0);
    EXPECT_EQ(AddLocate2Tool(inspection), kInspAccessOk);
    EXPECT_EQ(second()->myParamAnchorTool, first());

    VC::GenericPath path;
    // A refused call still fills the path. It holds the shifted line before doubling, 68 to 228
    // with span 13.
    EXPECT_EQ(LocateToolGetPath(path, u"None", nullptr), kInspAccessRefused);
    EXPECT_TRUE(path.isEqual(lineOf(68, 120, 228, 120))) << "the first tool's default";
}

TEST_F(LocateToolAccessTest, SecondToolNeedsTheFirst) {
    EXPECT_EQ(AddLocate2Tool(inspection), kInspAccessRefused);
    EXPECT_EQ(second(), nullptr);
}

TEST_F(LocateToolAccessTest, PathAnchorAndRelocationSetters) {
    ASSERT_EQ(InspSetLocateMode(2, false, kA, nullptr, kB), kInspAccessOk);
    hooks.take();
    EXPECT_EQ(LocateToolSetPath(lineOf(1, 2, 3, 4), kTheLocate1ToolName, kA, nullptr, kB),
              kInspAccessOk);
    EXPECT_EQ(LocateToolSetPath(lineOf(5, 6, 7, 8), kTheLocate2ToolName, kA, nullptr, kB),
              kInspAccessOk);
    // An empty path is refused and the path set just before stays, as the next check shows.
    EXPECT_EQ(LocateToolSetPath(VC::GenericPath(), kTheLocate2ToolName, kA, nullptr, kB),
              kInspAccessInvalidValue);
    EXPECT_TRUE(second()->myParamPath.isEqual(lineOf(5, 6, 7, 8)));
    VC::GenericPath path;
    EXPECT_EQ(LocateToolGetPath(path, kTheLocate1ToolName, nullptr), kInspAccessOk);
    EXPECT_TRUE(path.isEqual(lineOf(1, 2, 3, 4)));

    VC::Anchor anchor;
    anchor.location = VC::FloatPoint(9, 9);
    EXPECT_EQ(LocateToolSetReferenceAnchor(anchor, kTheLocate1ToolName, kA, nullptr, kB),
              kInspAccessOk);
    EXPECT_EQ(first()->getReferenceAnchor().location, VC::FloatPoint(9, 9));

    // Starts at a value that is never set, so the 3 read back must come from the getter.
    int32_t type = -1;
    EXPECT_EQ(LocateToolSetRotationEnabled(0, kTheLocate1ToolName, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(LocateToolSetRotationEnabled(3, kTheLocate1ToolName, kA, nullptr, kB), kInspAccessOk);
    EXPECT_EQ(LocateToolGetRotationEnabled(type, kTheLocate1ToolName, nullptr), kInspAccessOk);
    EXPECT_EQ(type, 3);
    // Each path setter logs its own tool's event, 1100 or 1200, while the empty path leaves only
    // error 74. The two getters and the reference anchor setter lock without logging. Rotation 0
    // gives event 1103 and rotation 3 gives 1102.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "event 1100 locked", "unlock", "lock",
                                   "event 1200 locked", "unlock", "lock", "error 74", "unlock",
                                   "lock", "unlock", "lock", "unlock", "lock",
                                   "event 1103 locked", "unlock", "lock", "event 1102 locked",
                                   "unlock", "lock", "unlock"}));

    // The result is the inspection the event was logged for; an unknown name gives null and error
    // 81 in place of the event.
    EXPECT_EQ(LogLocateEvent1100(nullptr, kB), inspection);
    EXPECT_EQ(LogLocateEvent1200(u"Nobody", kB), nullptr);
    LogLocateEvent1203(nullptr, kB);
    EXPECT_EQ(hooks.contexts.front().ctxA, 1);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "event 1100 locked", "unlock", "lock", "error 81",
                                   "unlock", "lock", "event 1203 locked", "unlock"}));
}

} // namespace
