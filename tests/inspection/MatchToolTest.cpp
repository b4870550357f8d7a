/*
 * Exercises a match tool inside an Inspection on synthetic grey images, from teaching and
 * searching to limits, printing, copying and the saved document. The fixture owns the inspection,
 * an image album and two heaps joined in one vision context, and the tests share its helpers for
 * drawing, teaching and running. The usual path is to draw a scene and teach it, draw another
 * scene, run the inspection, then read the tool's result fields. The order matters: a run before
 * teaching ends in an invalid pattern status, and teaching replaces the album's image, so the
 * scene to search has to be drawn afterwards.
 */
#include "inspection/MatchTool.h"

#include "DocumentText.h"
#include "SavedInspection.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/FeatureFindResults.h"
#include "vision/pattern/PatternScene.h"
#include "vision/regions/Rectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using saved::Bytes;
using scene::Pose;

namespace {

// A small frame keeps training and search quick; the tool searches it whole.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
// Slightly off the default region's centre of (160, 120) and off whole pixels, so a position that
// merely echoes the region's centre or a rounded pixel differs from the true one.
constexpr Pose kTaught{160.3, 120.6, 0.0};

// Collects what the callback writes to stdout. GoogleTest allows one stdout capture at a time, so
// the callback must not call this helper again.
std::string printed(const std::function<void()>& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// Builds an unrotated square around a centre point. Just the primary shape is set; the masks stay
// as a default region has them.
VC::MaskedGenericShape squareRegion(float x, float y, float side) {
    VC::MaskedGenericShape region;
    region.primary.setRectangle(VC::Rectangle(VC::FloatPoint(x, y), side, side, 0.0f));
    return region;
}

// The heaps are declared before the context because the context is built from their addresses:
// members are constructed in declaration order and destroyed in reverse. The tool pointer refers
// to an object the inspection created, so the fixture does not delete it.
class MatchToolTest : public ::testing::Test {
protected:
    // The product defaults have to be in place before the tool is created, because a new tool
    // takes its region, threshold, rotation range and timeout from them. A failed assertion here
    // makes GoogleTest skip the test body, so no test goes on with a null tool.
    void SetUp() override {
        SetProductDefaults();
        Insp::Tool* tool = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kMatchTool, u"Match", &tool), 0);
        // The downcast holds because the tool was created with the match tool type just above.
        match = static_cast<Insp::MatchTool*>(tool);
    }

    // Starts from a plain image and draws the patterns in list order, then adds noise last so that
    // it covers the patterns as well as the background. The album's former image is replaced.
    void show(const std::vector<Pose>& poses, double noise = 0.0) {
        std::vector<uint8_t> image = scene::plainImage(kWidth, kHeight);
        for (const Pose& p : poses)
            scene::drawPattern(image, kWidth, kHeight, scene::asymmetricPattern(), p);
        if (noise > 0.0)
            scene::addNoise(image, noise, 7);
        images.setImage(image);
    }
    // Teaches from a scene with a single pattern and returns the tool's status. With the default
    // region, 240 by 160 around (160, 120), the taught area spans x 40 to 280 and y 40 to 200. The
    // scene stays in the album afterwards.
    int32_t teach(const Pose& pose = kTaught) {
        show({pose});
        return match->runTeach(images.album, insp, context);
    }
    // Goes through the inspection rather than the tool alone, so the inspection's own error state
    // can be checked after it too.
    void run() { insp.run(images.album, context, nullptr, -1.0f); }

    Inspection insp{1 << 21};
    Insp::MatchTool* match = nullptr;
    scene::SceneAlbum images{kWidth, kHeight};
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

TEST_F(MatchToolTest, NewToolTakesTheProductDefaultsAndDoesNotRunUntaught) {
    EXPECT_EQ(match->getToolType(), Insp::kMatchTool);
    EXPECT_TRUE(match->isFeatureFindTool());
    // The expected region is a plain rectangle in the coordinates of the 320 by 240 frame, centred
    // on it.
    const VC::Rectangle region = match->myParamPatternROI.primary.getRectangle();
    EXPECT_EQ(region.center, VC::FloatPoint(160.0f, 120.0f));
    EXPECT_EQ(region.width, 240.0f);
    EXPECT_EQ(region.height, 160.0f);
    EXPECT_EQ(match->myParamMatchQualityThreshold, 60);
    EXPECT_EQ(match->myParamRotationRangeDegrees, 45.0f);
    EXPECT_EQ(match->myParamTimeout, 2000.0f);
    EXPECT_EQ(match->myParamTarget.valid, 0);

    // The pattern is in plain view, so the failure below comes from the missing target and not
    // from an empty scene.
    show({kTaught});
    run();
    EXPECT_EQ(match->myResultStatus, Insp::kToolInvalidPattern);
    EXPECT_EQ(match->myResultMatchCount, 0);
    // With no match there is no quality to report, and -1 marks that; 0 would look like a measured
    // value.
    EXPECT_EQ(match->myResultPercentMatchMin, -1);
    // The tool's failure also has to reach the inspection that ran it.
    EXPECT_EQ(insp.InspectionError, kInspToolFailed);
}

// Copies moved and turned within the rotation range are found where the
// renderer put them; one turned beyond it is not.
TEST_F(MatchToolTest, FindsShiftedAndRotatedCopiesWithinTheRotationRange) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    ASSERT_EQ(match->myParamTarget.valid, 1);
    // The second heap serves as scratch space: teaching must give back what it took, or later runs
    // would have less room.
    EXPECT_TRUE(second.heap.checkEmpty());
    // The default range is 45 degrees either way, so 30 and -40 lie inside it. The fourth copy,
    // drawn below at 90 degrees, lies outside, which is why three matches are expected from four
    // patterns.
    const std::vector<Pose> placed = {{70.2, 70.7, 0.0}, {245.5, 80.1, 30.0}, {90.0, 180.4, -40.0}};
    show({placed[0], placed[1], placed[2], {240.0, 180.0, 90.0}});
    run();
    ASSERT_EQ(match->myResultStatus, Insp::kToolOk);
    // Fatal on purpose: the loops below index three matches and must not read past a shorter list.
    ASSERT_EQ(match->myResultMatchCount, 3);
    ASSERT_EQ(match->myResultMatches.count, 3);
    for (const Pose& p : placed) {
        double x = 0.0;
        double y = 0.0;
        // The expected position is worked out from the target and the taught pose as well as the
        // placed pose, so the check does not assume that a match reports the point the renderer
        // drew around.
        scene::expectedPosition(match->myParamTarget, kTaught, p, x, y);
        // Picks the match closest to the expected position, because the order of the result list
        // is not part of what is tested. It starts at index 0 and lets 1 and 2 replace it when
        // strictly closer.
        int32_t nearest = 0;
        for (int32_t i = 1; i < 3; ++i)
            if (std::hypot(match->myResultMatches[i].position.x - x,
                           match->myResultMatches[i].position.y - y) <
                std::hypot(match->myResultMatches[nearest].position.x - x,
                           match->myResultMatches[nearest].position.y - y))
                nearest = i;
        const VC::FeatureFindMatch& m = match->myResultMatches[nearest];
        // Position may be off by 1.5 pixels and angle by 1.5 degrees. The pose's angle is streamed
        // so that a failure tells which copy it belongs to.
        EXPECT_LE(std::hypot(m.position.x - x, m.position.y - y), 1.5) << p.angle;
        EXPECT_LE(std::fabs(scene::angleError(m.angle, p.angle)), 1.5) << p.angle;
        EXPECT_GE(m.quality, 90) << p.angle;
    }
    // The summary fields are compared with values recomputed from the list, so they must agree
    // with the kept matches whatever the exact qualities are.
    EXPECT_EQ(match->myResultPercentMatchMin, VC::minQuality(match->myResultMatches, 3));
    EXPECT_EQ(match->myResultPercentMatchMax, VC::maxQuality(match->myResultMatches, 3));
    EXPECT_EQ(match->getTestedCount(), 3);
    EXPECT_EQ(match->resultTruncated, 0);
    EXPECT_TRUE(second.heap.checkEmpty());
}

// Teaching that finds no usable pattern leaves the tool untaught, also when
// it was taught before.
TEST_F(MatchToolTest, FailedTeachClearsTheTarget) {
    struct Case {
        bool taughtBefore;
        const char* what;
    };
    // Both cases use the same tool, so the untaught one has to come first. The second teaches
    // successfully and then fails, which shows that an old target does not survive a failed teach.
    for (const Case& c : {Case{false, "never taught"}, Case{true, "taught before"}}) {
        if (c.taughtBefore) {
            ASSERT_EQ(teach(), Insp::kToolOk) << c.what;
        }
        // A plain image without a pattern gives the teaching nothing to take up.
        images.setImage(scene::plainImage(kWidth, kHeight));
        EXPECT_EQ(match->runTeach(images.album, insp, context), Insp::kToolInvalidPattern)
            << c.what;
        EXPECT_EQ(match->myParamTarget.valid, 0) << c.what;
        EXPECT_EQ(match->teachFlag, 0) << c.what;
        EXPECT_TRUE(second.heap.checkEmpty()) << c.what;
    }
}

// A search that fails keeps what was taught.
TEST_F(MatchToolTest, FailedSearchKeepsTheTarget) {
    // Taught once for the whole loop: the last case succeeds without teaching again, which shows
    // that the target is still usable after two failures and not just still marked valid.
    ASSERT_EQ(teach(), Insp::kToolOk);
    struct Case {
        int32_t baseLevel;
        float timeoutMs;
        int32_t status;
    };
    // The first case sets the album's level to 1 while the tool works on level 0, the second
    // allows no time at all, and the third restores both and must find the pattern.
    const Case cases[] = {{1, 2000.0f, Insp::kToolLevelBelowBase},
                          {0, 0.0f, Insp::kToolTimedOut},
                          {0, 2000.0f, Insp::kToolOk}};
    for (const Case& c : cases) {
        show({kTaught});
        ASSERT_EQ(images.album.setLevel(c.baseLevel), 0);
        match->setTimeout(c.timeoutMs);
        run();
        EXPECT_EQ(match->myResultStatus, c.status) << c.status;
        EXPECT_EQ(match->myResultMatchCount, c.status == Insp::kToolOk ? 1 : 0) << c.status;
        EXPECT_EQ(match->myParamTarget.valid, 1) << c.status;
        // Puts the album back to level 0 so that the next case starts from a full size image.
        ASSERT_EQ(images.album.setLevel(0), 0);
    }
}

TEST_F(MatchToolTest, ChangingTheLevelClearsTheTargetAndScalesTheRegion) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    // Level 0 is the level the tool already has, so the target must survive; clearing it here
    // would force a needless new teach.
    ASSERT_EQ(match->changeLevel(0), 0);
    EXPECT_EQ(match->myParamTarget.valid, 1) << "the same level changes nothing";
    ASSERT_EQ(match->changeLevel(1), 0);
    EXPECT_EQ(match->myParamLevel, 1);
    EXPECT_EQ(match->myParamTarget.valid, 0);
    const VC::Rectangle region = match->myParamPatternROI.primary.getRectangle();
    // One level up halves the coordinates: the centre (160, 120) becomes (80, 60) and the width
    // 240 becomes 120.
    EXPECT_EQ(region.center, VC::FloatPoint(80.0f, 60.0f));
    EXPECT_EQ(region.width, 120.0f);
    show({kTaught});
    run();
    // The cleared target shows in a run as well: the pattern is visible, yet the tool reports an
    // invalid pattern until it is taught again.
    EXPECT_EQ(match->myResultStatus, Insp::kToolInvalidPattern);
    // A refused level leaves the old one in place, so the tool stays at level 1.
    EXPECT_EQ(match->changeLevel(4), Insp::kToolInvalidParameters);
    EXPECT_EQ(match->myParamLevel, 1);
}

// 700 matches found: all counted and measured, 500 kept. A worst or best
// match among those cut off takes the second last or last kept place.
TEST_F(MatchToolTest, KeepsFiveHundredWithTheWorstAndBestCutOffInTheLastPlaces) {
    struct Case {
        int32_t found;
        int32_t bestAt;
        int32_t worstAt;
        int32_t kept;
        int32_t bestKeptAt; // -1: not among the kept
        int32_t worstKeptAt;
    };
    // In the first case the best (649) and the worst (620) both lie beyond the 500 kept, so they
    // move to places 499 and 498. In the next two only one of them is cut off and the other stays
    // at 9 or 3. With 501 found, just index 500 is cut off; with 300 nothing is, and both keep
    // their places.
    const Case cases[] = {
        {700, 649, 620, 500, 499, 498}, {700, 9, 620, 500, 9, 498},     {700, 649, 3, 500, 499, 3},
        {501, 500, 1, 500, 499, 1},     {300, 250, 100, 300, 250, 100},
    };
    for (const Case& c : cases) {
        OwnedHeap heap(1 << 20);
        VC::FeatureFindResults found(&heap.heap);
        ASSERT_TRUE(found.matches.reset(c.found));
        for (int32_t i = 0; i < c.found; ++i) {
            VC::FeatureFindMatch m;
            // The x coordinate holds the match's index in the full list, so a kept match still
            // tells where it came from after it has been moved.
            m.position = VC::FloatPoint(static_cast<float>(i), 0.0f);
            // One match gets 99, one 61 and the rest 80, so the best and the worst are unique and
            // no tie can blur which one was kept.
            m.quality = i == c.bestAt ? 99 : i == c.worstAt ? 61 : 80;
            found.matches.append(m);
        }
        // The same tool serves all the cases, so the former list, count and flag are cleared
        // before new results are kept.
        match->clearResults();
        match->keepResults(found);
        const std::string what = std::to_string(c.found) + "/" + std::to_string(c.bestAt);
        // The count and both extremes describe what was found, not what was kept: 700 found gives
        // a count of 700 with a list of 500.
        EXPECT_EQ(match->myResultMatchCount, c.found) << what;
        EXPECT_EQ(match->myResultPercentMatchMin, 61) << what;
        EXPECT_EQ(match->myResultPercentMatchMax, 99) << what;
        ASSERT_EQ(match->myResultMatches.count, c.kept) << what;
        EXPECT_EQ(match->resultTruncated, c.kept < c.found ? 1 : 0) << what;
        EXPECT_EQ(match->myResultMatches[c.bestKeptAt].quality, 99) << what;
        EXPECT_EQ(match->myResultMatches[c.bestKeptAt].position.x, c.bestAt) << what;
        EXPECT_EQ(match->myResultMatches[c.worstKeptAt].quality, 61) << what;
        EXPECT_EQ(match->myResultMatches[c.worstKeptAt].position.x, c.worstAt) << what;
        // The others keep their own places.
        EXPECT_EQ(match->myResultMatches[10].position.x, 10.0f) << what;
    }
}

// What the search reports of its full lists and skipped steps becomes the
// tool's result flags; the run still succeeds. A larger frame shows both.
TEST_F(MatchToolTest, SearchLimitsRaiseTheResultFlags) {
    // The target is taught on the small frame and then used on the larger one; the album passed to
    // the run decides what is searched.
    ASSERT_EQ(teach(), Insp::kToolOk);
    constexpr int32_t kLargeWidth = 640;
    constexpr int32_t kLargeHeight = 480;
    scene::SceneAlbum large(kLargeWidth, kLargeHeight);
    auto showLarge = [&](const std::vector<Pose>& poses, double noise) {
        std::vector<uint8_t> image = scene::plainImage(kLargeWidth, kLargeHeight);
        for (const Pose& p : poses)
            scene::drawPattern(image, kLargeWidth, kLargeHeight, scene::asymmetricPattern(), p);
        if (noise > 0.0)
            scene::addNoise(image, noise, 11);
        large.setImage(image);
    };
    // A low threshold over a full turn keeps every noise pose: more
    // candidates than the search holds.
    showLarge({{300.0, 220.0, 20.0}}, 60.0);
    ASSERT_EQ(match->setMatchQualityThreshold(10), 0);
    // 180 degrees either way makes a full turn. The setting stays for the second half of this
    // test, where only the threshold is put back.
    ASSERT_EQ(match->setRotationRangeDegrees(180.0f), 0);
    insp.run(large.album, context, nullptr, -1.0f);
    EXPECT_EQ(match->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(match->resultTruncated, 1);
    // The two flags are separate: full lists raise the truncation flag and leave the allocation
    // flag alone.
    EXPECT_EQ(match->resultAllocationFailed, 0);

    // Rescoring two matches needs a copy of the level image, more than this
    // scratch heap has left after the search's own lists.
    ASSERT_EQ(match->setMatchQualityThreshold(60), 0);
    showLarge({{150.0, 150.0, 0.0}, {450.0, 300.0, 10.0}}, 0.0);
    // First a run with the fixture's roomy scratch heap: it sets the reference of two matches and
    // no allocation flag, so the flag seen later can only come from the smaller heap.
    insp.run(large.album, context, nullptr, -1.0f);
    ASSERT_EQ(match->myResultMatchCount, 2);
    EXPECT_EQ(match->resultAllocationFailed, 0);
    // This heap has to be large enough for the search itself and too small for the copy. A change
    // in the search's memory use can shift that balance and would call for another size.
    OwnedHeap tight(140000);
    VC::VisionRunContext starved(&first.heap, &tight.heap, 1);
    insp.run(large.album, starved, nullptr, -1.0f);
    EXPECT_EQ(match->myResultStatus, Insp::kToolOk);
    // Both matches are still reported: a skipped rescoring costs a step, not the result.
    EXPECT_EQ(match->myResultMatchCount, 2);
    EXPECT_EQ(match->resultAllocationFailed, 1);
    EXPECT_EQ(match->resultTruncated, 0);
    // Memory taken before the failed allocation must be given back too.
    EXPECT_TRUE(tight.heap.checkEmpty());
}

TEST_F(MatchToolTest, ScratchHeapTooSmallIsOutOfMemoryAndLeavesItEmpty) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    // Far below the 140000 bytes with which a search still succeeds in the test above. Here the
    // search cannot finish, so the run ends with an error status instead of a flag.
    OwnedHeap small(40000);
    // Only the scratch heap is exchanged; the first heap stays the fixture's. Teaching was done
    // before with the normal context, so the failure belongs to the search.
    VC::VisionRunContext tight(&first.heap, &small.heap, 1);
    insp.run(images.album, tight, nullptr, -1.0f);
    EXPECT_EQ(match->myResultStatus, Insp::kToolOutOfMemory);
    EXPECT_TRUE(small.heap.checkEmpty());
}

TEST_F(MatchToolTest, SettersRefuseWhatTheToolCannotUse) {
    struct Case {
        int32_t threshold;
        float rotation;
        int32_t thresholdStatus;
        int32_t rotationStatus;
    };
    // The values sit at the edges of the ranges: 0 and 101 are refused for the threshold while 1
    // and 100 pass, and -0.5 and 180.5 are refused for the rotation while 0 and 180 pass.
    const Case cases[] = {{0, -0.5f, Insp::kToolInvalidParameters, Insp::kToolInvalidParameters},
                          {101, 180.5f, Insp::kToolInvalidParameters, Insp::kToolInvalidParameters},
                          {1, 0.0f, Insp::kToolOk, Insp::kToolOk},
                          {100, 180.0f, Insp::kToolOk, Insp::kToolOk}};
    for (const Case& c : cases) {
        // Read anew for each case, because an accepted case changes the setting that the next one
        // starts from.
        const int32_t threshold = match->myParamMatchQualityThreshold;
        const float rotation = match->myParamRotationRangeDegrees;
        EXPECT_EQ(match->setMatchQualityThreshold(c.threshold), c.thresholdStatus);
        EXPECT_EQ(match->setRotationRangeDegrees(c.rotation), c.rotationStatus);
        // A refused value must leave the former setting untouched. In the first case 0 is refused,
        // so the threshold still reads 60.
        EXPECT_EQ(match->myParamMatchQualityThreshold,
                  c.thresholdStatus == 0 ? c.threshold : threshold);
        EXPECT_EQ(match->myParamRotationRangeDegrees,
                  c.rotationStatus == 0 ? c.rotation : rotation);
    }
    // The timeout setter has no lower limit here: a negative time is accepted and stored as given.
    EXPECT_EQ(match->setTimeout(-5.0f), 0);
    EXPECT_EQ(match->myParamTimeout, -5.0f);
    const VC::MaskedGenericShape before = match->myParamPatternROI;
    // A default region has no usable primary shape, so it is refused and the former region stays.
    EXPECT_EQ(match->setPatternROI(VC::MaskedGenericShape()), Insp::kToolInvalidParameters);
    EXPECT_TRUE(match->myParamPatternROI.isEqual(before));
    // The accepted square is not just stored: the teach that follows uses it.
    EXPECT_EQ(match->setPatternROI(squareRegion(160.0f, 120.0f, 130.0f)), 0);

    ASSERT_EQ(teach(), Insp::kToolOk);
    // The target is handed to a tool in a second inspection, so equality there shows that a taught
    // pattern can move between tools without teaching again.
    Inspection other(1 << 20);
    Insp::Tool* tool = nullptr;
    ASSERT_EQ(other.createToolAtTail(Insp::kMatchTool, u"Other", &tool), 0);
    auto* twin = static_cast<Insp::MatchTool*>(tool);
    EXPECT_EQ(twin->setTarget(match->myParamTarget), 0);
    EXPECT_TRUE(twin->myParamTarget.isEqual(match->myParamTarget));
    // A target whose stages do not fit its edges is no target.
    VC::FeatureFindTarget broken(&first.heap, 1, 1);
    ASSERT_TRUE(broken.assign(match->myParamTarget));
    // Sets the start of the last stage past the end of the edge list. With 100 edges it would be
    // 101, which no list of 100 can satisfy.
    broken.firstTertiary = broken.edges.count + 1;
    EXPECT_EQ(twin->setTarget(broken), Insp::kToolInvalidParameters);
    // Unlike the other setters, a refused target does not leave the former one in place: the tool
    // ends up untaught.
    EXPECT_EQ(twin->myParamTarget.valid, 0);
}

TEST_F(MatchToolTest, ValidationReturnsTheFirstFailure) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    EXPECT_EQ(match->validateParameters(), 0);
    struct Case {
        std::function<void(Insp::MatchTool&)> spoil;
        int32_t status;
        const char* what;
    };
    // The fields are written directly because the setters would refuse these values. The last case
    // spoils both threshold and target; the parameter status shows that the threshold is checked
    // before the target.
    const Case cases[] = {
        {[](Insp::MatchTool& t) { t.myParamLevel = 4; }, Insp::kToolInvalidParameters, "level"},
        {[](Insp::MatchTool& t) { t.myParamPatternROI = VC::MaskedGenericShape(); },
         Insp::kToolInvalidParameters, "region"},
        {[](Insp::MatchTool& t) { t.myParamMatchQualityThreshold = -1; },
         Insp::kToolInvalidParameters, "threshold"},
        {[](Insp::MatchTool& t) { t.myParamRotationRangeDegrees = 181.0f; },
         Insp::kToolInvalidParameters, "rotation"},
        {[](Insp::MatchTool& t) { t.myParamTarget.clear(); }, Insp::kToolInvalidPattern, "target"},
        {[](Insp::MatchTool& t) {
             t.myParamTarget.clear();
             t.myParamMatchQualityThreshold = 0;
         },
         Insp::kToolInvalidParameters, "threshold before target"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage of one from hiding or causing the failure of
        // the next, and the fixture's tool stays valid.
        Inspection copy(1 << 21);
        ASSERT_EQ(copy.copyFrom(insp, kCopyParameters), 0);
        auto& tool = *static_cast<Insp::MatchTool*>(copy.findToolByName(u"Match"));
        c.spoil(tool);
        EXPECT_EQ(tool.validateParameters(), c.status) << c.what;
    }
}

TEST_F(MatchToolTest, RequestsItsGreyLevelAndOnceTaughtTheTargetsGradientLevel) {
    // The first half of the array stands for the grey levels and the second half, from
    // kPyramidLevels on, for the gradient levels. The array starts out all false because the tool
    // only adds its own requests.
    bool levels[2 * VC::kPyramidLevels] = {};
    match->requestPyramidLevels(levels);
    EXPECT_TRUE(levels[0]);
    // Counting the set entries catches superfluous requests, which the checks of single entries
    // would miss.
    EXPECT_EQ(std::count(std::begin(levels), std::end(levels), true), 1);
    ASSERT_EQ(teach(), Insp::kToolOk);
    bool taught[2 * VC::kPyramidLevels] = {};
    match->requestPyramidLevels(taught);
    EXPECT_TRUE(taught[0]);
    // The gradient level comes from the target, not from the tool's own level, which is why an
    // untaught tool cannot ask for it.
    EXPECT_TRUE(taught[VC::kPyramidLevels + match->myParamTarget.level]);
    EXPECT_EQ(std::count(std::begin(taught), std::end(taught), true), 2);
}

TEST_F(MatchToolTest, StatisticsFollowTheCountAndTheQualities) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    show({{80.0, 70.0, 0.0}, {240.0, 170.0, 10.0}});
    run();
    ASSERT_EQ(match->myResultMatchCount, 2);
    // Saved now because the next run overwrites both fields, while the statistics must still hold
    // these values.
    const int32_t low = match->myResultPercentMatchMin;
    const int32_t high = match->myResultPercentMatchMax;
    images.setImage(scene::plainImage(kWidth, kHeight));
    run();
    ASSERT_EQ(match->myResultMatchCount, 0);
    const Insp::CountStatistics& s = match->statistics;
    // The counts seen were 2 and then 0, so the empty run lowers the minimum of the count although
    // it leaves the qualities alone.
    EXPECT_EQ(s.count.minimum, 0);
    EXPECT_EQ(s.count.maximum, 2);
    EXPECT_EQ(s.measure.minimum, low) << "a run without matches measures nothing";
    EXPECT_EQ(s.measure.maximum, high);
    // Two runs give a sum of two, so teaching is not counted. The sum is used because the split
    // into passed and failed is not the point here.
    EXPECT_EQ(s.failedCount + s.passedCount, 2u);
    EXPECT_EQ(s.executionTime.isSet, 1);
    insp.resetStatistics();
    EXPECT_EQ(s.count.isSet, 0);
    // After a reset the quality minimum is back at -1, the same mark that an empty result uses.
    EXPECT_EQ(s.measure.minimum, -1);
    EXPECT_EQ(s.passedCount + s.failedCount, 0u);
}

TEST_F(MatchToolTest, CopyingCopiesTargetResultsAndStatistics) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    show({{80.0, 70.0, 0.0}, {240.0, 170.0, 10.0}});
    run();
    ASSERT_EQ(match->myResultMatchCount, 2);
    Inspection copy(1 << 21);
    ASSERT_EQ(copy.copyFrom(insp, kCopyEverything), 0);
    auto* twin = static_cast<Insp::MatchTool*>(copy.findToolByName(u"Match"));
    ASSERT_NE(twin, nullptr);
    // The flags choose what is compared, parameters first and results second; here both must be
    // equal.
    EXPECT_TRUE(match->isEqualForRegression(*twin, true, true));
    EXPECT_EQ(twin->statistics.count.maximum, 2);

    struct Case {
        std::function<void(Insp::MatchTool&)> change;
        bool parameters;
        const char* message;
    };
    // Each entry alters one field and names the half it belongs to, with the exact message
    // expected. Changing an edge or a match in the copy also shows that the copy has lists of its
    // own: shared ones would still compare equal.
    const Case cases[] = {
        {[](Insp::MatchTool& t) { t.myParamPatternROI.masks[3] = t.myParamPatternROI.primary; },
         true, "MATCH TOOL COMPARISON: myParamPatternROI not equal\n"},
        {[](Insp::MatchTool& t) { t.myParamTarget.edges[5].x += 1; }, true,
         "MATCH TOOL COMPARISON: myParamTarget not equal\n"},
        {[](Insp::MatchTool& t) { t.myParamTimeout = 1999.0f; }, true,
         "MATCH TOOL COMPARISON: myParamTimeout not equal\n"},
        {[](Insp::MatchTool& t) { t.myResultMatches.count = 1; }, false,
         "MATCH TOOL COMPARISON: myResultMatches SIZES not equal\n"},
        {[](Insp::MatchTool& t) { t.myResultMatches[1].angle += 0.5f; }, false,
         "MATCH TOOL C OMPARISON: myResultMatches[1] not equal\n"},
        {[](Insp::MatchTool& t) { t.myResultPercentMatchMax = 7; }, false,
         "MATCH TOOL COMPARISON: myResultPercentMatchMax not equal\n"},
    };
    for (const Case& c : cases) {
        Inspection changed(1 << 21);
        ASSERT_EQ(changed.copyFrom(insp, kCopyEverything), 0);
        auto& tool = *static_cast<Insp::MatchTool*>(changed.findToolByName(u"Match"));
        c.change(tool);
        EXPECT_EQ(printed([&] {
                      // The comparison runs with just the affected half switched on and must fail
                      // with this one message. The call after it switches on only the other half,
                      // which must not notice the change.
                      EXPECT_FALSE(match->isEqualForRegression(tool, c.parameters, !c.parameters));
                  }),
                  c.message);
        EXPECT_TRUE(match->isEqualForRegression(tool, !c.parameters, c.parameters)) << c.message;
    }
}

TEST_F(MatchToolTest, PrintsItsSettingsAndMatches) {
    match->setRotationRangeDegrees(22.5f);
    const std::string untaught = printed([&] { match->printParameters(); });
    EXPECT_NE(untaught.find("    match % threshold: 60%\n"
                            "    rotation range: +/- 22.5 deg\n"
                            "    pattern roi: "),
              std::string::npos)
        << untaught;
    EXPECT_NE(untaught.find("    target: <invalid>\n    Time out: 2000.0 ms\n"), std::string::npos)
        << untaught;
    EXPECT_EQ(untaught.find("mask 0"), std::string::npos) << "masks only when one is set";

    // One mask is enough to have the whole list printed, so unset mask 0 then appears as a nil
    // shape and the list runs on to mask 9.
    match->myParamPatternROI.masks[2] = squareRegion(150.0f, 100.0f, 10.0f).primary;
    ASSERT_EQ(teach(), Insp::kToolOk);
    const std::string taught = printed([&] { match->printParameters(); });
    char line[80];
    // The level and the counts depend on what teaching found, so the expected line is built from
    // the target rather than written out.
    std::snprintf(line, sizeof line, "    target: level=%d, %d symmetries, %d edges\n",
                  match->myParamTarget.level, match->myParamTarget.symmetries.count,
                  match->myParamTarget.edges.count);
    EXPECT_NE(taught.find(line), std::string::npos) << taught;
    EXPECT_NE(taught.find("        mask 0: Nil Shape\n"), std::string::npos) << taught;
    EXPECT_NE(taught.find("        mask 9: "), std::string::npos) << taught;

    match->clearResults();
    // Makes room for two entries before they are appended by hand, so the printed numbers are
    // known exactly and do not depend on a search.
    match->myResultMatches.reset(2);
    VC::FeatureFindMatch m;
    m.position = VC::FloatPoint(10.5f, 20.25f);
    m.angle = 3.0f;
    m.quality = 88;
    match->myResultMatches.append(m);
    // Position and angle are kept from the first match, so the second line differs in quality
    // alone. The extra edge fields were never set, hence the 0 and the -1 in the text.
    m.quality = 77;
    match->myResultMatches.append(m);
    const std::string results = printed([&] { match->printResults(); });
    EXPECT_NE(results.find("    matches:    [ 88%] x=10.50, y=20.25, 3.00 deg, 0 extra edges "
                           "starting at index -1\n"
                           "                [ 77%] x=10.50"),
              std::string::npos)
        << results;
    EXPECT_NE(results.find("    near matches: <none>\n    extra edges: 0\n"), std::string::npos)
        << results;
}

// Taught and run, saved and loaded: the same tool, and saved again the same
// document and block.
TEST_F(MatchToolTest, DocumentFormRoundTripsATaughtToolAndItsMatches) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    show({{80.0, 70.0, 0.0}, {240.0, 170.0, 10.0}});
    // Values other than the defaults of 45 degrees and 2000 ms, so a setting lost on the way
    // cannot pass for one that was restored. 30 is a whole number, which the document can hold
    // exactly.
    match->setRotationRangeDegrees(30.0f);
    match->setTimeout(1750.0f);
    run();
    ASSERT_EQ(match->myResultMatchCount, 2);
    OwnedHeap work(1 << 20);
    Inspection loaded(1 << 21);
    saved::expectRoundTrip(insp, loaded, work.heap);
    // The loaded tool searches as the taught one did.
    loaded.run(images.album, context, nullptr, -1.0f);
    const auto* copy = static_cast<const Insp::MatchTool*>(loaded.findToolByName(u"Match"));
    EXPECT_EQ(copy->myResultMatchCount, 2);
}

// The stored keys as xmllint reads them; the rotation is kept in whole
// degrees.
TEST_F(MatchToolTest, StoredKeysReadBackWithXmllint) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    // 22.7 is stored as 22, so the fraction is cut off; rounding would give 23.
    match->setRotationRangeDegrees(22.7f);
    OwnedHeap work(1 << 20);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const std::string file = saved::scratchFile("match.xml");
    saved::writeFile(file, d.xml);
    const std::string parameters = "/TarvekVisionSensor/Node[@type=\"Inspection\"]/Node[@type="
                                   "\"Tools\"]/Node[@type=\"Tool\"]/Node[@type=\"ToolParameters\"]";
    const VC::FeatureFindTarget& t = match->myParamTarget;
    struct Query {
        std::string xpath;
        std::string value;
    };
    // The timeout is stored as the bits of a 32 bit float in hexadecimal: 2000.0 is 44fa0000. The
    // values taken from the target are compared as text, in the form std::to_string gives them.
    const Query queries[] = {
        {"/Obj[@name=\"RotationRangeDegrees\"]/@val", "22"},
        {"/Obj[@name=\"MatchQualityThr\"]/@val", "60"},
        {"/Obj[@name=\"ToolTimeout\"]/@fltAval", "44fa0000"},
        {"/Node[@type=\"GenericShape\"][@name=\"PatternROI\"]/Obj[@name=\"ROIType\"]/@val", "3"},
        {"/Node[@type=\"Pattern\"]/Obj[@name=\"isValid\"]/@val", "1"},
        {"/Node[@type=\"Pattern\"]/Obj[@name=\"Decimation\"]/@val", std::to_string(t.level)},
        {"/Node[@type=\"Pattern\"]/Obj[@name=\"PatternCenterBaseLvl\"]/@xCrd",
         std::to_string(t.centerBaseLevel.x)},
        {"/Node[@type=\"Pattern\"]/Obj[@name=\"idxFirstSecondary\"]/@val",
         std::to_string(t.firstSecondary)},
        {"/Node[@type=\"Pattern\"]/Obj[@name=\"PatternID\"]/@val", "0"},
    };
    for (const Query& q : queries) {
        // The string() call makes xmllint print the bare attribute value, and an empty line for a
        // path that matches nothing, so a renamed key shows up as a mismatch.
        const saved::Command c =
            saved::runCommand("xmllint --xpath 'string(" + parameters + q.xpath + ")' " + file);
        EXPECT_EQ(c.output, q.value + "\n") << q.xpath;
    }
    // The edges and symmetries in the block, 6 and 20 bytes each, then the
    // empty result lists of a tool that has not run.
    const std::string listing = saved::walkBlock(d.binary);
    // Searching backwards from position 0 can only match at the very start, so this also fixes the
    // edges as the first of the five entries. The number before the element size is the total in
    // bytes: 100 edges would give 600.
    EXPECT_EQ(listing.rfind("count 5\n0 3 1 0 " + std::to_string(6 * t.edges.count) + " 6 ", 0), 0u)
        << listing;
    EXPECT_NE(listing.find("\n0 3 8 0 0 20 \n0 3 9 0 0 20 \n0 3 10 0 0 4 \n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\n0 3 2 0 " + std::to_string(20 * t.symmetries.count) + " 20 "),
              std::string::npos)
        << listing;

    Inspection loaded(1 << 21);
    ASSERT_TRUE(saved::load(loaded, d.xml, d.binary, work.heap).loaded);
    const auto* copy = static_cast<const Insp::MatchTool*>(loaded.findToolByName(u"Match"));
    // The loaded tool gets the whole degrees, so a save and load narrows the range from 22.7 to
    // 22.
    EXPECT_EQ(copy->myParamRotationRangeDegrees, 22.0f);
}

TEST_F(MatchToolTest, DocumentMessagesAndFallbacks) {
    ASSERT_EQ(teach(), Insp::kToolOk);
    show({{80.0, 70.0, 0.0}, {240.0, 170.0, 10.0}});
    // 70 differs from the default of 60, and the two timeouts set below differ from each other and
    // from 2000, so the value found after loading tells which source it came from.
    ASSERT_EQ(match->setMatchQualityThreshold(70), 0);
    match->setTimeout(1750.0f);
    insp.InspectionTimeout = 2500.0f;
    run();
    ASSERT_EQ(match->myResultMatchCount, 2);
    OwnedHeap work(1 << 20);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const std::string failure = "XML LOAD FAILURE (Match Tool): ";
    const std::string warning = "XML LOAD WARNING (Match Tool): ";
    const std::string last = "XML LOAD WARNING: PassFailTool is missing.\n";
    const VC::FeatureFindTarget& t = match->myParamTarget;
    // Byte offset of the matches' entry: 12 bytes at the start of the block, then 16 bytes plus
    // the data for the edges and again for the symmetries. With 100 edges and 2 symmetries it is
    // 12 + 16 + 600 + 16 + 40 = 684.
    const size_t matchesAt = 12 + 16 + 6 * t.edges.count + 16 + 20 * t.symmetries.count;
    Bytes noMatches = d.binary;
    // Confirms that the offset really points at the entry numbered 8 before it is changed, so a
    // different block layout stops the test here instead of damaging some other byte.
    ASSERT_EQ(noMatches[matchesAt + 2], 8);
    // With another number the entry is no longer found as the matches, while the rest of the block
    // stays as it was.
    noMatches[matchesAt + 2] = 7;
    const int32_t low = match->myResultPercentMatchMin;
    struct Case {
        std::string xml;
        Bytes binary;
        bool loads;
        std::string printed;
        float timeout;
        int32_t threshold;
        int32_t matchCount;
        int32_t minimum;
    };
    const std::string timeout = "\"ToolTimeout\"";
    // A missing timeout falls back to the inspection's 2500, and to 2000 if that is missing too.
    // Without the stored match count or minimum quality the loaded tool still has 2 and the true
    // minimum. Missing matches fail the load when the stored status is 0, but not when it is
    // another status. A failed load prints its failure alone, without the closing warning about
    // the pass/fail tool.
    const Case cases[] = {
        {d.xml, d.binary, true, last, 1750.0f, 70, 2, low},
        {edit::withoutLine(d.xml, timeout), d.binary, true, last, 2500.0f, 70, 2, low},
        {edit::withoutLine(edit::withoutLine(d.xml, timeout), "\"InspectionTimeout\""), d.binary,
         true, last, 2000.0f, 70, 2, low},
        {edit::withoutLine(d.xml, "\"MatchQualityThr\""), d.binary, true,
         warning + "MatchQualityThr is missing.\n" + last, 1750.0f, 60, 2, low},
        {edit::replaced(d.xml, "\"MatchQualityThr\" type=\"i32\" val=\"70\"",
                        "\"MatchQualityThr\" type=\"i32\" val=\"0\""),
         d.binary, false, failure + "Invalid value (0) found for MatchQualityThr.\n", 2000.0f, 60,
         0, -1},
        {edit::replaced(d.xml, "\"RotationRangeDegrees\" type=\"i32\" val=\"45\"",
                        "\"RotationRangeDegrees\" type=\"i32\" val=\"181\""),
         d.binary, false, failure + "Invalid value (181) found for RotationRangeDegrees.\n",
         2000.0f, 70, 0, -1},
        {edit::replaced(d.xml, "name=\"PatternROI\"", "name=\"Region\""), d.binary, true,
         warning + "GenericShape not found. Keeping default.\n" + last, 1750.0f, 70, 2, low},
        {edit::withoutLine(d.xml, "\"ResultMatchCount\""), d.binary, true,
         warning + "ResultMatchCount is missing.\n" + last, 1750.0f, 70, 2, low},
        {edit::withoutLine(d.xml, "\"ResultMinQuality\""), d.binary, true,
         warning + "ResultMinQuality is missing.\n" + last, 1750.0f, 70, 2, low},
        {d.xml, noMatches, false, failure + "Problem loading matches from binary.\n", 1750.0f, 70,
         0, -1},
        {edit::replaced(d.xml, "\"ResultStatus\" type=\"i32\" val=\"0\"",
                        "\"ResultStatus\" type=\"i32\" val=\"10000\""),
         noMatches, true, last, 1750.0f, 70, 0, -1},
    };
    for (const Case& c : cases) {
        Inspection loaded(1 << 21);
        const saved::Loaded l = saved::load(loaded, c.xml, c.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        // The tool exists even after a failed load, so its results can be checked in those cases
        // as well.
        const auto* copy = static_cast<const Insp::MatchTool*>(loaded.findToolByName(u"Match"));
        ASSERT_NE(copy, nullptr) << c.printed;
        // Timeout and threshold are compared only after a successful load; the values in the
        // failing rows are not used.
        if (c.loads) {
            EXPECT_EQ(copy->myParamTimeout, c.timeout) << c.printed;
            EXPECT_EQ(copy->myParamMatchQualityThreshold, c.threshold) << c.printed;
        }
        // Checked in both outcomes: a failed load must leave no matches behind, with a count of 0
        // and a minimum of -1.
        EXPECT_EQ(copy->myResultMatchCount, c.matchCount) << c.printed;
        EXPECT_EQ(copy->myResultPercentMatchMin, c.minimum) << c.printed;
    }
}

} // namespace
