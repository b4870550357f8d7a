/*
 * Exercises teaching, running, validating, copying and printing of a sort tool, which searches an
 * image for several stored patterns and assigns each object to one of them. The fixture holds an
 * inspection with one such tool, an image album and the two heaps a run works with. Tests usually
 * draw a scene, teach a pattern in the working slot, commit it to a stored slot, draw another
 * scene, run the inspection and read counts, qualities and regions back from the tool. The album
 * keeps the last scene set, so teaching leaves its own image there until a test draws the next.
 */
#include "inspection/SortTool.h"

#include "inspection/Inspection.h"
#include "inspection/LocateTool.h"
#include "inspection/ProductDefaults.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/PatternScene.h"
#include "vision/regions/Rectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using scene::Element;
using scene::Pose;

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr float kRegionSide = 100.0f;

// The F with its disc, and the F alone: the F alone matches every copy of the
// first one, which holds all its edges.
std::vector<Element> withDisc() {
    return scene::asymmetricPattern();
}

// Relies on the disc being the last element of the pattern; a change of that order would drop
// another part of the figure.
std::vector<Element> withoutDisc() {
    std::vector<Element> elements = scene::asymmetricPattern();
    elements.pop_back();
    return elements;
}

struct Placed {
    std::vector<Element> elements;
    Pose pose;
};

// GoogleTest allows one capture of standard output at a time, so the callback must not call this
// function again.
std::string printed(const std::function<void()>& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// Takes only the position from the pose: the square stays upright whatever the pose's angle is.
VC::MaskedGenericShape squareRegion(const Pose& pose, float side) {
    VC::MaskedGenericShape region;
    region.primary.setRectangle(VC::Rectangle(
        VC::FloatPoint(static_cast<float>(pose.x), static_cast<float>(pose.y)), side, side, 0.0f));
    return region;
}

class SortToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductDefaults();
        Insp::Tool* tool = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kSortTool, u"Sort", &tool), 0);
        sort = static_cast<Insp::SortTool*>(tool);
    }

    // Starts from a plain image each time, so nothing of the previous scene remains; objects are
    // drawn in list order.
    void show(const std::vector<Placed>& objects) {
        std::vector<uint8_t> image = scene::plainImage(kWidth, kHeight);
        for (const Placed& o : objects)
            scene::drawPattern(image, kWidth, kHeight, o.elements, o.pose);
        images.setImage(image);
    }
    // Teaches the working slot on the pattern alone at `pose` and stores it.
    int32_t teachSlot(int32_t slot, const std::vector<Element>& elements, const Pose& pose,
                      const char16_t* name) {
        show({{elements, pose}});
        Insp::SortPattern pattern(insp.heap);
        // EXPECT is used in this helper because the ASSERT macros can only stand in functions
        // returning void, and this one returns the teaching status.
        EXPECT_EQ(pattern.setName(name), 0);
        EXPECT_EQ(pattern.setROI(squareRegion(pose, kRegionSide)), 0);
        EXPECT_EQ(sort->setPattern(Insp::kWorkingSlot, pattern), 0);
        const int32_t status = sort->runTeach(images.album, insp, context);
        // A failed teaching is not committed: the stored slot keeps what it had and the caller
        // gets the status to judge.
        if (status == Insp::kToolOk) {
            EXPECT_EQ(sort->commitPattern(slot), 0);
        }
        return status;
    }
    // Both patterns are taught at the same pose with the same region, so they differ only by the
    // disc. Slot 1 has the richer pattern and slot 2 the one contained in it.
    void teachBoth() {
        ASSERT_EQ(teachSlot(1, withDisc(), kTaught, u"With disc"), Insp::kToolOk);
        ASSERT_EQ(teachSlot(2, withoutDisc(), kTaught, u"Without disc"), Insp::kToolOk);
    }
    // The offset counts as time already spent: with the default budget of 2000 ms, an offset of
    // 1995 leaves 5 ms.
    void run(float timeOffsetMs = -1.0f) { insp.run(images.album, context, nullptr, timeOffsetMs); }

    static constexpr Pose kTaught{160.3, 120.6, 0.0};
    Inspection insp{1 << 21};
    Insp::SortTool* sort = nullptr;
    scene::SceneAlbum images{kWidth, kHeight};
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    // Declared after both heaps because members are built in order of declaration: the heaps exist
    // before the context receives their addresses and outlive it on destruction.
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

// Before C++17 a static constexpr member needs this definition outside the class once it is bound
// to a reference, as the pose parameters of the helpers do.
constexpr Pose SortToolTest::kTaught;

TEST_F(SortToolTest, NewToolHasOnlyItsWorkingSlotAndDoesNotRun) {
    EXPECT_EQ(sort->getToolType(), Insp::kSortTool);
    EXPECT_TRUE(sort->isFeatureFindTool());
    EXPECT_NE(sort->getPattern(Insp::kWorkingSlot), nullptr);
    EXPECT_NE(sort->getResultSet(Insp::kWorkingSlot), nullptr);
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot)
        EXPECT_FALSE(sort->hasPatternInSlot(slot)) << slot;
    EXPECT_EQ(sort->myParamMatchQualityThreshold, 60);
    EXPECT_EQ(sort->myParamRotationRangeDegrees, 45.0f);
    EXPECT_EQ(sort->myParamTimeout, 2000.0f);
    // The scene does contain the object, so the status below comes from the lack of a taught
    // pattern and not from an empty image.
    show({{withDisc(), kTaught}});
    run();
    EXPECT_EQ(sort->myResultStatus, Insp::kToolNoTaughtPattern);
    EXPECT_EQ(sort->getTotalMatchCount(), 0);
}

// Each search finds both objects, each pattern explaining one of them well
// and the other partly. The sorting gives each object to the pattern with
// the better edge score and drops the other pattern's candidate once the
// accepted one's edges are gone.
TEST_F(SortToolTest, SortsEachObjectToThePatternThatExplainsIt) {
    teachBoth();
    // Teaching must hand back all it took from the second heap; the same check after the run
    // covers the search and the sorting.
    EXPECT_TRUE(second.heap.checkEmpty());
    const Pose a1{70.4, 70.2, 10.0};
    const Pose a2{250.0, 170.0, -25.0};
    const Pose b{235.5, 65.3, 20.0};
    show({{withDisc(), a1}, {withDisc(), a2}, {withoutDisc(), b}});
    run();
    ASSERT_EQ(sort->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(sort->getMatchCount(1), 2);
    EXPECT_EQ(sort->getMatchCount(2), 1);
    EXPECT_EQ(sort->getTotalMatchCount(), 3);
    // Slots without a pattern have no result set at all, so callers get null instead of an empty
    // set.
    for (int32_t slot = 3; slot <= Insp::kLastStoredSlot; ++slot)
        EXPECT_EQ(sort->getResultSet(slot), nullptr) << slot;
    // Where the accepted places lie: each slot's region put on its match
    // lands on its own objects, within what a search at the patterns' level
    // (one coarser) resolves.
    struct Expected {
        int32_t slot;
        int32_t index;
        Pose pose;
    };
    const Insp::SortResultSet* one = sort->getResultSet(1);
    ASSERT_NE(one, nullptr);
    // The order of the two matches in slot 1 is not assumed. The objects lie at x 70.4 and 250,
    // about 180 apart, so a tolerance of 30 is enough to tell which match belongs to which.
    const bool firstIsA1 = std::fabs(one->matches[0].position.x - a1.x) < 30.0;
    const Expected expected[] = {{1, firstIsA1 ? 0 : 1, a1}, {1, firstIsA1 ? 1 : 0, a2}, {2, 0, b}};
    for (const Expected& e : expected) {
        VC::MaskedGenericShape region;
        ASSERT_EQ(sort->getMatchROI(e.slot, e.index, false, region), 0);
        const VC::Rectangle r = region.primary.getRectangle();
        // One pixel at the patterns' level covers two in the image, so 3 pixels allow for an error
        // of about one and a half coarse pixels.
        EXPECT_LE(std::hypot(r.center.x - e.pose.x, r.center.y - e.pose.y), 3.0)
            << e.slot << "/" << e.index;
        // The region's angle is in radians and the pose's in degrees, hence the conversion.
        EXPECT_NEAR(r.angle * 180.0 / scene::kPi, e.pose.angle, 2.5) << e.slot << "/" << e.index;
    }
    EXPECT_GE(sort->getMinQuality(1), 90);
    EXPECT_EQ(sort->getOverallMinQuality(),
              std::min(sort->getMinQuality(1), sort->getMinQuality(2)));
    EXPECT_EQ(sort->getOverallMaxQuality(),
              std::max(sort->getMaxQuality(1), sort->getMaxQuality(2)));
    EXPECT_TRUE(second.heap.checkEmpty());
}

// The acceptance floor is 10 up to a threshold of 30 and 20 below the
// threshold above it: a copy with part of it hidden (about 55% of its edges)
// is a match at threshold 25, a near match at 70, nothing at 80.
TEST_F(SortToolTest, ThresholdAndFloorDecideMatchNearMatchOrNothing) {
    ASSERT_EQ(teachSlot(1, withDisc(), kTaught, u"With disc"), Insp::kToolOk);
    std::vector<uint8_t> image = scene::plainImage(kWidth, kHeight);
    scene::drawPattern(image, kWidth, kHeight, withDisc(), {160.0, 120.0, 0.0});
    // The upright of the F hidden.
    scene::fillBox(image, kWidth, 120, 60, 150, 170, scene::kBackground);
    struct Case {
        int32_t threshold;
        int32_t matches;
        int32_t nearMatches;
    };
    // Worked through for a quality of about 55: threshold 25 has floor 10, and 55 passes both;
    // threshold 70 has floor 50, so 55 falls between them and is a near match; threshold 80 has
    // floor 60, so 55 is discarded.
    for (const Case& c : {Case{25, 1, 0}, Case{70, 0, 1}, Case{80, 0, 0}}) {
        images.setImage(image);
        ASSERT_EQ(sort->setMatchQualityThreshold(c.threshold), 0);
        run();
        ASSERT_EQ(sort->myResultStatus, Insp::kToolOk) << c.threshold;
        EXPECT_EQ(sort->getMatchCount(1), c.matches) << c.threshold;
        // The set can be null when nothing reached the floor, so the counts below treat null as
        // zero.
        const Insp::SortResultSet* set = sort->getResultSet(1);
        EXPECT_EQ(set != nullptr ? set->matches.count : 0, c.matches) << c.threshold;
        EXPECT_EQ(set != nullptr ? set->nearMatches.count : 0, c.nearMatches) << c.threshold;
        // A near match does not enter the statistics of quality: without a real match the minimum
        // is -1.
        EXPECT_EQ(sort->getMinQuality(1), c.matches > 0 ? set->matches[0].quality : -1)
            << c.threshold;
    }
}

// Each slot hands at most 25 of its matches to the sorting; more found set the
// overflow flag.
TEST_F(SortToolTest, MoreThanTwentyFiveFoundInASlotOverflows) {
    constexpr int32_t kLargeWidth = 640;
    constexpr int32_t kLargeHeight = 480;
    const std::vector<Element> small = scene::asymmetricPattern(0.6);
    scene::SceneAlbum large(kLargeWidth, kLargeHeight);
    std::vector<uint8_t> image = scene::plainImage(kLargeWidth, kLargeHeight);
    // Four rows of seven give 28 copies, three more than a slot may pass on. Their centres run
    // from 50 to 590 in x and from 60 to 405 in y, so all lie within the 640 by 480 image.
    std::vector<Pose> copies;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 7; ++column)
            copies.push_back({50.0 + column * 90.0, 60.0 + row * 115.0, 0.0});
    for (const Pose& p : copies)
        scene::drawPattern(image, kLargeWidth, kLargeHeight, small, p);
    large.setImage(image);
    Insp::SortPattern pattern(insp.heap);
    ASSERT_EQ(pattern.setName(u"Small"), 0);
    // The region covers x 15 to 85 around the first copy, while the next one is centred at 140, so
    // the teaching sees a single figure although the scene holds all of them.
    ASSERT_EQ(pattern.setROI(squareRegion(copies[0], 70.0f)), 0);
    ASSERT_EQ(sort->setPattern(Insp::kWorkingSlot, pattern), 0);
    ASSERT_EQ(sort->runTeach(large.album, insp, context), Insp::kToolOk);
    ASSERT_EQ(sort->commitPattern(4), 0);
    // Called directly because the fixture's run helper always uses the small album.
    insp.run(large.album, context, nullptr, -1.0f);
    ASSERT_EQ(sort->myResultStatus, Insp::kToolOk);
    // Overflow is only a flag beside the results: the status stays good and the 25 kept matches
    // remain readable.
    EXPECT_EQ(sort->resultOverflow, 1);
    EXPECT_EQ(sort->getMatchCount(4), 25);
    EXPECT_EQ(sort->getResultSet(4)->matches.count, 25);
}

// The searches get the tool's own budget; the sorting stops when the
// inspection as a whole has less than 7 ms of it left, keeping what it
// accepted.
TEST_F(SortToolTest, SortingStopsWhenTheTimeOutIsNear) {
    teachBoth();
    show({{withDisc(), {70.0, 70.0, 0.0}}});
    // Only 5 ms of the 2000 ms budget are left, below the 7 ms limit, so the sorting stops after
    // its first accepted match. That match must still be counted in slot 1.
    run(1995.0f);
    EXPECT_EQ(sort->myResultStatus, Insp::kToolTimedOut);
    EXPECT_EQ(sort->getMatchCount(1), 1);
    // A second of the budget left: far from the stop even on a loaded machine.
    run(1000.0f);
    EXPECT_EQ(sort->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(sort->getMatchCount(1), 1);
    // The pattern without the disc also fits this object, but slot 1 has claimed its edges, so
    // slot 2 ends with nothing.
    EXPECT_EQ(sort->getMatchCount(2), 0);
}

// The training and search statuses of the pattern finder and the tool
// statuses they give, 6 and 7 from finders of extra edges and symmetries.
TEST(FeatureFindToolStatusTest, EachFinderStatusGivesTheToolStatusItStandsFor) {
    // A status of -1 gives the same 20000 as status 8, so a negative finder status is not passed
    // through as it is.
    const struct {
        int32_t finder;
        int32_t tool;
    } cases[] = {{0, 0},     {1, 20002}, {2, 20013}, {3, 10400}, {4, 10002},
                 {5, 10006}, {6, 20401}, {7, 20400}, {8, 20000}, {-1, 20000}};
    for (const auto& c : cases)
        EXPECT_EQ(Insp::featureFindToolStatus(c.finder), c.tool) << c.finder;
}

TEST_F(SortToolTest, StatisticsArePerSlotAndOverall) {
    teachBoth();
    show({{withDisc(), {70.0, 70.0, 0.0}},
          {withDisc(), {250.0, 170.0, 5.0}},
          {withoutDisc(), {235.0, 65.0, 0.0}}});
    run();
    ASSERT_EQ(sort->getTotalMatchCount(), 3);
    // Kept now because the next run replaces the tool's current qualities, while the statistics
    // must still span both runs.
    const int32_t low = sort->getOverallMinQuality();
    const int32_t high = sort->getOverallMaxQuality();
    show({{withoutDisc(), {100.0, 100.0, 0.0}}});
    run();
    ASSERT_EQ(sort->getMatchCount(1), 0);
    ASSERT_EQ(sort->getMatchCount(2), 1);
    // A reference, not a copy: the checks after resetStatistics read the cleared values through
    // it.
    const Insp::SortStatistics& s = sort->statistics;
    EXPECT_EQ(s.overall.count.minimum, 1);
    EXPECT_EQ(s.overall.count.maximum, 3);
    // Slot 1 finds nothing in the second run, so only slot 2 can lower the minimum or raise the
    // maximum of the first run.
    EXPECT_EQ(s.overall.measure.minimum, std::min(low, sort->getMinQuality(2)));
    EXPECT_EQ(s.overall.measure.maximum, std::max(high, sort->getMaxQuality(2)));
    // These arrays start at the first stored slot, so index 0 is slot 1. Its counts were 2 and
    // then 0, while slot 2 at index 1 had 1 in both runs.
    EXPECT_EQ(s.slotCount[0].minimum, 0);
    EXPECT_EQ(s.slotCount[0].maximum, 2);
    EXPECT_EQ(s.slotCount[1].minimum, 1);
    EXPECT_EQ(s.slotCount[1].maximum, 1);
    EXPECT_EQ(s.slotCount[2].minimum, 0) << "an empty slot counts 0";
    // An empty slot contributes a count of 0 but no quality, so its measure stays unset.
    EXPECT_EQ(s.slotMeasure[2].isSet, 0);
    // Two runs were made and each is counted once, as passed or as failed.
    EXPECT_EQ(s.overall.passedCount + s.overall.failedCount, 2u);
    insp.resetStatistics();
    EXPECT_EQ(s.slotCount[0].isSet, 0);
    // A cleared quality maximum goes back to -1, the value that stands for no match, and not to 0.
    EXPECT_EQ(s.slotMeasure[1].maximum, -1);
    EXPECT_EQ(s.overall.count.isSet, 0);
    EXPECT_EQ(s.overall.passedCount, 0u);
}

TEST_F(SortToolTest, MatchRegionAnswersForSlotsAndIndices) {
    teachBoth();
    show({{withDisc(), {70.0, 70.0, 0.0}}});
    run();
    ASSERT_EQ(sort->getMatchCount(1), 1);
    struct Case {
        int32_t slot;
        int32_t index;
        bool nearMatch;
        int32_t status;
    };
    // Slot 1 holds one match and no near match, so index 0 is valid only in the first list. Slot 2
    // has a taught pattern but found nothing, and is reported as empty just like slot 3, which has
    // no pattern. Slots 11 and -1 lie outside the range.
    const Case cases[] = {{1, 0, false, 0},
                          {1, 1, false, Insp::kSortBadMatchIndex},
                          {1, -1, false, Insp::kSortBadMatchIndex},
                          {1, 0, true, Insp::kSortBadMatchIndex},
                          {2, 0, false, Insp::kSortEmptySlot},
                          {3, 0, false, Insp::kSortEmptySlot},
                          {11, 0, false, Insp::kSortBadSlot},
                          {-1, 0, false, Insp::kSortBadSlot}};
    for (const Case& c : cases) {
        // Starts as a real rectangle so that the check below can tell that a refused call resets
        // the region to nil instead of leaving it untouched.
        VC::MaskedGenericShape region = squareRegion(kTaught, 5.0f);
        EXPECT_EQ(sort->getMatchROI(c.slot, c.index, c.nearMatch, region), c.status)
            << c.slot << "/" << c.index;
        EXPECT_EQ(region.primary.getTypeId() == VC::kShapeTypeNil, c.status != 0)
            << c.slot << "/" << c.index;
    }
}

TEST_F(SortToolTest, ChangingTheLevelDropsTheStoredPatterns) {
    teachBoth();
    // Committing leaves a working pattern without a region, so one is set here to have something
    // whose scaling can be measured.
    Insp::SortPattern next(insp.heap);
    ASSERT_EQ(next.setROI(squareRegion(kTaught, kRegionSide)), 0);
    ASSERT_EQ(sort->setPattern(Insp::kWorkingSlot, next), 0);
    ASSERT_EQ(sort->changeLevel(0), 0);
    EXPECT_TRUE(sort->hasPatternInSlot(1)) << "the same level changes nothing";
    ASSERT_EQ(sort->changeLevel(1), 0);
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot)
        EXPECT_FALSE(sort->hasPatternInSlot(slot)) << slot;
    EXPECT_EQ(sort->validateParameters(), Insp::kToolNoTaughtPattern);
    const VC::Rectangle working = sort->getPattern(0)->region.primary.getRectangle();
    // Level 1 halves the coordinates: the centre moves from 160.3 to 80.15 and the width shrinks
    // from 100 to 50. The centre is compared with tolerance because 160.3 has no exact binary
    // form; 50 has one.
    EXPECT_FLOAT_EQ(working.center.x, static_cast<float>(kTaught.x / 2));
    EXPECT_EQ(working.width, kRegionSide / 2);
}

TEST_F(SortToolTest, SlotOperationsRefuseBadSlotsAndNames) {
    Insp::SortPattern pattern(insp.heap);
    struct NameCase {
        std::u16string name;
        int32_t status;
    };
    // A name needs at least one character and at most 31. The valid name comes before the too long
    // one on purpose of the later check: slot 3 must show the 31 characters, which proves that a
    // refused name leaves the old one in place.
    const NameCase names[] = {{u"", Insp::kSortBadName},
                              {std::u16string(31, u'x'), 0},
                              {std::u16string(32, u'x'), Insp::kSortBadName}};
    for (const NameCase& n : names)
        EXPECT_EQ(pattern.setName(n.name.c_str()), n.status) << n.name.size();
    EXPECT_EQ(pattern.setROI(VC::MaskedGenericShape()), Insp::kToolInvalidParameters);
    EXPECT_EQ(sort->setPattern(11, pattern), Insp::kSortBadSlot);
    EXPECT_EQ(sort->setPattern(-1, pattern), Insp::kSortBadSlot);
    // Slot 0 is the working slot, the source of a commit, so it is refused as a destination just
    // like a slot out of range.
    for (int32_t slot : {0, 11})
        EXPECT_EQ(sort->commitPattern(slot), Insp::kSortBadSlot) << slot;
    EXPECT_EQ(sort->deletePattern(3), Insp::kSortEmptySlot);
    EXPECT_EQ(sort->deletePattern(0), Insp::kSortBadSlot);
    // Storing does not ask for a region or a taught target; validateParameters is where such a
    // pattern is judged.
    EXPECT_EQ(sort->setPattern(3, pattern), 0);
    EXPECT_TRUE(sort->hasPatternInSlot(3));
    EXPECT_EQ(std::u16string(sort->getPattern(3)->name), std::u16string(31, u'x'));
    EXPECT_EQ(sort->deletePattern(3), 0);
    EXPECT_FALSE(sort->hasPatternInSlot(3));

    // Teaching needs the working slot, which committing fills again.
    ASSERT_EQ(sort->commitPattern(5), 0);
    // The commit above succeeded without any teaching, and it must leave a new pattern in the
    // working slot so that the next teaching has one to fill.
    EXPECT_NE(sort->getPattern(Insp::kWorkingSlot), nullptr);
    // The tool owns its patterns through these raw pointers, so the entry is set to null right
    // after the delete; otherwise the tool would go on using freed memory.
    delete sort->patterns[Insp::kWorkingSlot];
    sort->patterns[Insp::kWorkingSlot] = nullptr;
    EXPECT_EQ(sort->commitPattern(6), Insp::kSortNoWorkingPattern);
    show({{withDisc(), kTaught}});
    EXPECT_EQ(sort->runTeach(images.album, insp, context), Insp::kSortNoWorkingPattern);
    EXPECT_TRUE(second.heap.checkEmpty());
}

TEST_F(SortToolTest, ValidationReturnsTheFirstFailure) {
    teachBoth();
    EXPECT_EQ(sort->validateParameters(), 0);
    struct Case {
        std::function<void(Insp::SortTool&)> spoil;
        int32_t status;
        const char* what;
    };
    // The cases pin the order of the checks as well as their results. One taught pattern out of
    // two is enough, so both targets are cleared to provoke the missing pattern status. The last
    // case also sets the threshold to 0, and the pattern status must still be the one returned.
    const Case cases[] = {
        {[](Insp::SortTool& t) { t.patterns[2]->region = VC::MaskedGenericShape(); },
         Insp::kToolInvalidParameters, "a stored region of no kind"},
        {[](Insp::SortTool& t) {
             t.patterns[1]->target.clear();
             t.patterns[2]->target.clear();
         },
         Insp::kToolNoTaughtPattern, "no taught pattern"},
        {[](Insp::SortTool& t) { t.patterns[1]->target.clear(); }, 0, "one taught pattern"},
        {[](Insp::SortTool& t) { t.myParamRotationRangeDegrees = 200.0f; },
         Insp::kToolInvalidParameters, "rotation"},
        {[](Insp::SortTool& t) {
             t.myParamMatchQualityThreshold = 0;
             t.patterns[1]->target.clear();
             t.patterns[2]->target.clear();
         },
         Insp::kToolNoTaughtPattern, "patterns before the threshold"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so every one starts from the valid tool taught above.
        Inspection copy(1 << 21);
        ASSERT_EQ(copy.copyFrom(insp, kCopyParameters), 0);
        auto& tool = *static_cast<Insp::SortTool*>(copy.findToolByName(u"Sort"));
        c.spoil(tool);
        EXPECT_EQ(tool.validateParameters(), c.status) << c.what;
    }
}

// The eleven result lists of the searches do not all fit: the tool fails
// with 20003 and gives back what it took, so the tools after it still run.
TEST_F(SortToolTest, SearchListsThatDoNotFitFreeWhatWasTaken) {
    teachBoth();
    // Appended behind the sort tool, so it runs next on the same heaps and would notice memory
    // left in a bad state.
    Insp::Tool* locate = nullptr;
    ASSERT_EQ(insp.createToolAtTail(Insp::kLocateTool, u"Locate", &locate), 0);
    show({{withDisc(), {70.0, 70.0, 0.0}}});
    // Replaces only the second heap, and only for the run; the teaching above had the full-sized
    // one.
    OwnedHeap small(300000);
    VC::VisionRunContext tight(&first.heap, &small.heap, 1);
    insp.run(images.album, tight, nullptr, -1.0f);
    EXPECT_EQ(sort->myResultStatus, Insp::kToolNoSearchResults);
    EXPECT_TRUE(small.heap.checkEmpty());
    // The locate tool was given no setup here, so its exact status is left open and only heap
    // corruption is ruled out.
    EXPECT_NE(locate->myResultStatus, Insp::kToolHeapCorrupted);
    EXPECT_EQ(insp.InspectionError, kInspToolFailedUnexpectedly);
}

TEST_F(SortToolTest, RequestsTheGradientLevelsOfItsTaughtPatterns) {
    // Two groups of kPyramidLevels flags in one array; the second group starts at index
    // kPyramidLevels. An untaught tool still sets one flag.
    bool untaught[2 * VC::kPyramidLevels] = {};
    sort->requestPyramidLevels(untaught);
    EXPECT_EQ(std::count(std::begin(untaught), std::end(untaught), true), 1);
    teachBoth();
    bool taught[2 * VC::kPyramidLevels] = {};
    sort->requestPyramidLevels(taught);
    EXPECT_TRUE(taught[0]);
    EXPECT_TRUE(taught[VC::kPyramidLevels + 1]) << "patterns are taught one level coarser";
    // Both patterns were taught at the same level and share a flag, so two flags are set in total:
    // level 0 of the first group and level 1 of the second.
    EXPECT_EQ(std::count(std::begin(taught), std::end(taught), true), 2);
}

TEST_F(SortToolTest, CopyingAndComparingGoSlotBySlot) {
    teachBoth();
    show({{withDisc(), {70.0, 70.0, 0.0}}, {withoutDisc(), {235.0, 65.0, 0.0}}});
    run();
    ASSERT_EQ(sort->getTotalMatchCount(), 2);
    Inspection copy(1 << 21);
    ASSERT_EQ(copy.copyFrom(insp, kCopyEverything), 0);
    auto* twin = static_cast<Insp::SortTool*>(copy.findToolByName(u"Sort"));
    ASSERT_NE(twin, nullptr);
    // The second argument turns on the comparison of parameters and the third that of results; the
    // cases below use one at a time.
    EXPECT_TRUE(sort->isEqualForRegression(*twin, true, true));
    EXPECT_EQ(twin->getMatchCount(2), 1);
    EXPECT_EQ(twin->statistics.slotCount[1].maximum, 1);

    struct Case {
        std::function<void(Insp::SortTool&)> change;
        bool parameters;
        const char* message;
    };
    // A difference inside a pattern or a result set prints two lines, first the inner object's and
    // then the tool's with the slot number. A difference in the tool's own fields, or a pattern
    // present on one side only, prints a single line.
    const Case cases[] = {
        {[](Insp::SortTool& t) { t.patterns[2]->name[0] = u'w'; }, true,
         "SORT PATTERN COMPARISON: names not equal\n"
         "SORT TOOL COMPARISON: patterns (2) not equal\n"},
        {[](Insp::SortTool& t) { t.patterns[1]->target.edges[0].y += 1; }, true,
         "SORT PATTERN COMPARISON: Targets not equal\n"
         "SORT TOOL COMPARISON: patterns (1) not equal\n"},
        {[](Insp::SortTool& t) { t.deletePattern(2); }, true,
         "SORT TOOL COMPARISON: one tool has a NULL pattern (2) tool but the other doesn't\n"},
        {[](Insp::SortTool& t) { t.myParamMatchQualityThreshold = 61; }, true,
         "SORT TOOL COMPARISON: myParamMatchQualityThreshold not equal\n"},
        {[](Insp::SortTool& t) { t.resultSets[1]->matches[0].quality -= 1; }, false,
         "SORT RESULT SET COMPARISON myMatches[0] not equal\n"
         "SORT TOOL COMPARISON: result set (1) not equal\n"},
        {[](Insp::SortTool& t) { t.slotMaxQuality[2] = 3; }, false,
         "SORT TOOL COMPARISON: result (2) not equal\n"},
    };
    for (const Case& c : cases) {
        Inspection changed(1 << 21);
        ASSERT_EQ(changed.copyFrom(insp, kCopyEverything), 0);
        auto& tool = *static_cast<Insp::SortTool*>(changed.findToolByName(u"Sort"));
        c.change(tool);
        // The whole output is compared, so any additional message from the comparison would fail
        // the case. Passing the flag and its negation restricts each case to the side it changed.
        EXPECT_EQ(printed([&] {
                      EXPECT_FALSE(sort->isEqualForRegression(tool, c.parameters, !c.parameters));
                  }),
                  c.message);
    }
}

TEST_F(SortToolTest, PrintsItsSlots) {
    teachBoth();
    const std::string parameters = printed([&] { sort->printParameters(); });
    // Slot 0 is the working slot after a commit: no name, no region and no valid target. The
    // expected text stops after the region label of slot 1, leaving the shape's own format open.
    EXPECT_NE(parameters.find("    match % threshold: 60%\n"
                              "    rotation range: +/- 45.0 deg\n"
                              "    Time out: 2000.0 ms\n"
                              "    Patterns\n"
                              "        Slot 00: ''\n"
                              "            roi: Nil Shape\n"
                              "            target: <invalid>\n"
                              "        Slot 01: 'With disc'\n"
                              "            roi: "),
              std::string::npos)
        << parameters;
    EXPECT_NE(parameters.find("        Slot 03: Empty\n"), std::string::npos) << parameters;
    show({{withDisc(), {70.0, 70.0, 0.0}}});
    run();
    ASSERT_EQ(sort->getMatchCount(1), 1);
    const std::string results = printed([&] { sort->printResults(); });
    // The text ends at the opening bracket because the numbers of a match depend on the search.
    EXPECT_NE(results.find("    Patterns\n"
                           "        Slot 00: ''\n"
                           "            matches: <none>\n"
                           "            near matches: <none>\n"
                           "        Slot 01: 'With disc'\n"
                           "            matches: \n"
                           "                   ["),
              std::string::npos)
        << results;
    // Slot 2 does have a taught pattern, but without a match the results show it as empty.
    EXPECT_NE(results.find("        Slot 02: Empty\n"), std::string::npos) << results;
}

} // namespace
