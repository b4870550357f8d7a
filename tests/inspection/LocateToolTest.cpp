/*
 * Draws grey-level images of a straight edge with a known position and tilt, runs an inspection
 * holding a locate tool over them, and checks the anchor, transform, status, printed text and
 * saved form that result. The fixture builds one locate tool plus a probe tool anchored to it, so
 * a test can check what was measured as well as where taught points are carried. A typical test
 * shows an image, teaches or runs, then reads the tool's public result fields. Teaching has to
 * come before any check of motion, because the transform is measured against the reference anchor
 * that teaching stores.
 */
#include "inspection/LocateTool.h"

#include "DocumentText.h"
#include "ProbeTool.h"
#include "SavedInspection.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/pattern/PatternScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using probe::ProbeTool;

namespace {

constexpr float kPi = 3.14159265f;
// Multiplying by this turns degrees into radians, the unit of the angles here; 8 * kDegree is
// about 0.14.
constexpr float kDegree = kPi / 180.0f;
constexpr int32_t kWidth = scene::kWidth;
constexpr int32_t kHeight = scene::kHeight;

// A straight edge through `point`, dark on the left and bright on the right
// when `tilt` is 0; a positive tilt turns it from y towards -x (clockwise on
// the screen, whose y runs down). Pixels near the edge are 4 x 4 supersampled.
struct Edge {
    VC::FloatPoint point;
    float tilt = 0.0f;
    uint8_t dark = 40;
    uint8_t bright = 200;

    // Signed distance to the edge line, positive on the bright side.
    double distance(double x, double y) const {
        // The normal (cos tilt, sin tilt) has length 1, so the result is in pixels. With tilt 0 it
        // is simply x - point.x: a point at x = 330 is 30 from an edge at 300.
        return (x - point.x) * std::cos(tilt) + (y - point.y) * std::sin(tilt);
    }

    std::vector<uint8_t> image() const {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                pixels[static_cast<size_t>(y) * kWidth + x] = pixel(x, y);
        return pixels;
    }

    uint8_t pixel(int32_t x, int32_t y) const {
        // Pixel (x, y) covers the square from x to x + 1 and y to y + 1, so its centre lies half a
        // pixel in. An edge at x = 300.0 therefore runs between columns 299 and 300 and leaves no
        // mixed pixel.
        const double d = distance(x + 0.5, y + 0.5);
        // A pixel's corner is at most 0.71 from its centre, so beyond 0.75 the whole pixel is on
        // one side and needs no sampling. Lowering this limit under 0.71 would lose mixed pixels
        // along tilted edges.
        if (std::fabs(d) > 0.75)
            return d > 0.0 ? bright : dark;
        int32_t lit = 0;
        for (int32_t sy = 0; sy < 4; ++sy)
            for (int32_t sx = 0; sx < 4; ++sx)
                lit += distance(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) > 0.0 ? 1 : 0;
        // Adding 8 before dividing by 16 rounds to the nearest level. For an upright edge at x =
        // 300.3, column 300 has samples at .125, .375, .625 and .875; three of the four columns
        // are bright, so lit is 12 and the pixel is (40 * 4 + 200 * 12 + 8) / 16 = 160.
        return static_cast<uint8_t>((dark * (16 - lit) + bright * lit + 8) / 16);
    }
};

// The 13 is the path's span, the width of the searched band, and shows up in printed paths as
// Span=13. Expected paths are built here as well, so changing a constant moves both the input and
// the expectation.
VC::GenericPath linePath(float x0, float y0, float x1, float y1) {
    return VC::GenericPath(
        VC::LinearPath(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), 13.0f, 1.0f, 1.0f));
}

// Runs the callback with standard output redirected and returns what it wrote. Captures cannot be
// nested, so the callback must not call this function itself.
std::string printed(const std::function<void()>& print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

// Googletest builds a new fixture for each test, so edits to the tools, the album or the heaps do
// not carry over to the next one.
class LocateToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must precede the creation of the tools, since a new tool takes its starting parameters
        // from these defaults.
        SetProductDefaults();
        // Registers the probe class as the maker for area tools. It has to happen before the area
        // tool is created, or the cast to ProbeTool below would be applied to an object of another
        // class.
        Insp::setToolMaker(Insp::kAreaTool, probe::makeProbe<Insp::kAreaTool>);
        locate = addLocate(u"The Locate1 Tool");
        locate->setPath(linePath(200.0f, 240.0f, 400.0f, 240.0f));
        locate->setRelocationType(Insp::kRotationAndTranslation);
        Insp::Tool* tool = nullptr;
        ASSERT_EQ(insp.createToolAtTail(Insp::kAreaTool, u"Area", &tool), 0);
        area = static_cast<ProbeTool*>(tool);
        // The probe takes its relocation from the locate tool, which is what lets relocated()
        // observe the locate tool's transform from outside. A fatal failure in SetUp makes
        // googletest skip the test body.
        ASSERT_EQ(area->setAnchorTool(locate), 0);
    }

    // EXPECT is used because the ASSERT macros need a function returning void. After a failed
    // creation the returned pointer is not usable.
    Insp::LocateTool* addLocate(const char16_t* name) {
        Insp::Tool* tool = nullptr;
        EXPECT_EQ(insp.createToolAtTail(Insp::kLocateTool, name, &tool), 0);
        return static_cast<Insp::LocateTool*>(tool);
    }

    void show(const Edge& edge) { images.setImage(edge.image()); }
    void run() { insp.run(images.album, context, nullptr, -1.0f); }
    // The ASSERT leaves only this helper, so the calling test carries on after a failed teach. It
    // looks at the first locate tool alone; a test with a second one must check that tool's status
    // itself.
    void teach(const Edge& edge) {
        show(edge);
        insp.runAndTeach(images.album, context, true, nullptr);
        ASSERT_EQ(locate->myResultStatus, Insp::kToolOk);
    }

    // Where the anchored tool puts a point it was taught at.
    VC::FloatPoint relocated(const VC::FloatPoint& taught) {
        // The taught point becomes the start of a path one pixel long, and the start of the
        // relocated path is the answer. It reflects the latest run, so call it after run().
        const VC::GenericPath in = linePath(taught.x, taught.y, taught.x + 1.0f, taught.y);
        VC::GenericPath out;
        EXPECT_EQ(area->relocatePath(context, 0, in, out), 0);
        return out.getStartPoint();
    }

    Inspection insp{1 << 20};
    // Both tool pointers refer to objects created by the inspection and are not deleted here; they
    // must not be used beyond its lifetime.
    Insp::LocateTool* locate = nullptr;
    ProbeTool* area = nullptr;
    scene::SceneAlbum images;
    OwnedHeap first{1 << 16};
    OwnedHeap second{1 << 20};
    // Declared after the two heaps because members are built in declaration order and destroyed in
    // reverse, so the heaps outlive the context that points to them. The second heap is the one
    // the tool uses for scratch memory.
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

TEST_F(LocateToolTest, NewToolTakesTheProductDefaults) {
    EXPECT_EQ(locate->getToolType(), Insp::kLocateTool);
    // A second tool is needed because SetUp has already changed the path and relocation type of
    // the first.
    Insp::LocateTool* fresh = addLocate(u"The Locate2 Tool");
    EXPECT_TRUE(fresh->myParamPath.isEqual(linePath(40.0f, 120.0f, 200.0f, 120.0f)));
    EXPECT_EQ(fresh->myParamEdgeSensitivity, 60);
    EXPECT_EQ(fresh->myParamRelocationType, Insp::kNoRelocation);
    EXPECT_EQ(fresh->myResultTransformedPath.getTypeId(), VC::GenericPath::kNilPath);
    EXPECT_EQ(fresh->myResultStatus, Insp::kToolNotRun);
    EXPECT_EQ(fresh->validateParameters(), Insp::kToolOk);
}

TEST_F(LocateToolTest, FindsAStepEdgeAndTeachesItsAnchor) {
    Edge edge;
    edge.point = VC::FloatPoint(300.3f, 240.0f);
    teach(edge);
    // The edge crosses the path at x = 300.3 (within the band's middle row);
    // its anchor angle is a quarter turn from the edge's downward direction.
    EXPECT_NEAR(locate->myResultAnchor.location.x, 300.3f, 0.3f);
    EXPECT_NEAR(locate->myResultAnchor.location.y, 240.0f, 0.5f);
    EXPECT_NEAR(locate->myResultAnchor.angle, kPi, 0.02f);
    // The edge direction is a quarter turn and the anchor adds another: pi/2 + pi/2 = pi, the
    // value expected just above.
    EXPECT_NEAR(locate->myResultTransition.angleInImage, kPi / 2, 0.02f);
    EXPECT_EQ(locate->getReferenceAnchor().location, locate->myResultAnchor.location);
    EXPECT_EQ(locate->getReferenceAnchor().angle, locate->myResultAnchor.angle);
    // The locate tool is not anchored to another tool, so nothing moves its path before the
    // search.
    EXPECT_TRUE(locate->myResultTransformedPath.isEqual(locate->myParamPath));
    // The scratch heap must be empty again after a run; a block left behind would shrink the
    // memory available to later runs.
    EXPECT_TRUE(second.heap.checkEmpty());
}

// The edge moves and turns; the anchored tool's taught points must land
// where the same points of the scene went: one on the edge stays on it, one
// 30 pixels to its bright side stays 30 pixels from it. A 13-row band gives
// the edge's angle to about a degree.
TEST_F(LocateToolTest, AnchoredToolFollowsTheEdgesMotion) {
    struct Case {
        float x;
        float y;
        float tilt;
        const char* what;
    };
    // The edge meets the path's row y = 240 at 317.5 in the first case, at 300 - 40 * tan(8 deg) =
    // 294.4 in the second and at 279.25 - 60 * tan(12 deg) = 266.5 in the third, all between the
    // path's ends at 200 and 400.
    const Case cases[] = {{317.5f, 240.0f, 0.0f, "moved right"},
                          {300.0f, 200.0f, 8.0f * kDegree, "turned about a point off the path"},
                          {279.25f, 300.0f, -12.0f * kDegree, "moved and turned the other way"}};
    Edge taughtEdge;
    taughtEdge.point = VC::FloatPoint(300.0f, 240.0f);
    teach(taughtEdge);
    const VC::Anchor reference = locate->getReferenceAnchor();
    // Both points are offset from the measured anchor rather than from x = 300, so a small
    // measuring error during the teach does not count against the relocation.
    const VC::FloatPoint onEdge(reference.location.x, reference.location.y + 20.0f);
    const VC::FloatPoint beside(reference.location.x + 30.0f, reference.location.y - 20.0f);
    for (const Case& c : cases) {
        Edge moved;
        moved.point = VC::FloatPoint(c.x, c.y);
        moved.tilt = c.tilt;
        show(moved);
        run();
        ASSERT_EQ(locate->myResultStatus, Insp::kToolOk) << c.what;
        EXPECT_NEAR(locate->myResultTransform.rotationAngle, c.tilt, 1.5f * kDegree) << c.what;
        const VC::FloatPoint a = relocated(onEdge);
        const VC::FloatPoint b = relocated(beside);
        // The 1.0 tolerance leaves room for the angle's error: 1.5 degrees over a 20 pixel arm
        // shifts a point by about 0.5 pixel. A point taught at (330, 220) should land near (347.5,
        // 220) in the first case, 30 from the edge at 317.5.
        EXPECT_NEAR(moved.distance(a.x, a.y), 0.0, 1.0) << c.what;
        EXPECT_NEAR(moved.distance(b.x, b.y), 30.0, 1.0) << c.what;
        // The point the anchor was taught at goes to the edge on the path.
        const VC::FloatPoint anchor = relocated(reference.location);
        // The transform maps the reference location onto the found one by construction, so only
        // rounding is allowed for. The comparison with the drawn edge further down includes the
        // measuring error and is looser.
        EXPECT_NEAR(anchor.x, locate->myResultAnchor.location.x, 1e-3) << c.what;
        EXPECT_NEAR(anchor.y, locate->myResultAnchor.location.y, 1e-3) << c.what;
        EXPECT_NEAR(moved.distance(anchor.x, anchor.y), 0.0, 0.5) << c.what;
    }
}

TEST_F(LocateToolTest, ResultFollowsTheRelocationType) {
    Edge taughtEdge;
    taughtEdge.point = VC::FloatPoint(300.0f, 240.0f);
    teach(taughtEdge);
    const VC::Anchor reference = locate->getReferenceAnchor();
    Edge moved;
    moved.point = VC::FloatPoint(320.0f, 240.0f);
    moved.tilt = 10.0f * kDegree;
    show(moved);
    struct Case {
        int32_t type;
        bool translates;
        bool rotates;
    };
    const Case cases[] = {{Insp::kNoRelocation, false, false},
                          {Insp::kTranslationOnly, true, false},
                          {Insp::kRotationOnly, false, true},
                          {Insp::kRotationAndTranslation, true, true}};
    for (const Case& c : cases) {
        // The image stays the same, so the same edge is found for each type and only the way the
        // result is put together differs.
        locate->myParamRelocationType = c.type;
        run();
        ASSERT_EQ(locate->myResultStatus, Insp::kToolOk) << c.type;
        const VC::FloatPoint found = locate->myResultTransition.locationInImage;
        // The expectation repeats the tool's float arithmetic, quarter turn included, because the
        // comparisons below are exact. Writing it in double or in another order could differ in
        // the last bit.
        const float angle = locate->myResultTransition.angleInImage + 1.5707964f;
        const VC::Transform& t = locate->myResultTransform;
        EXPECT_EQ(locate->myResultAnchor.location,
                  c.translates ? found : VC::FloatPoint(0.0f, 0.0f))
            << c.type;
        EXPECT_EQ(locate->myResultAnchor.angle, c.rotates ? angle : 0.0f) << c.type;
        // With translation on, the shift is found minus reference, about (20, 0) for an edge moved
        // from 300 to 320 on the path's row. Without it the shift is zero.
        EXPECT_EQ(t.translation, c.translates ? VC::FloatPoint(found.x - reference.location.x,
                                                              found.y - reference.location.y)
                                              : VC::FloatPoint(0.0f, 0.0f))
            << c.type;
        // The rotation turns about the found location when the tool translates and about the image
        // origin when it does not, so a rotation-only transform also moves points that are far
        // from (0, 0).
        EXPECT_EQ(t.rotationOrigin, c.translates ? found : VC::FloatPoint(0.0f, 0.0f)) << c.type;
        // About pi + 10 degrees found less pi taught, which gives the 10 degrees the edge was
        // tilted.
        EXPECT_EQ(t.rotationAngle, c.rotates ? angle - reference.angle : 0.0f) << c.type;
        EXPECT_FLOAT_EQ(t.cosOfRotation, std::cos(t.rotationAngle)) << c.type;
        EXPECT_FLOAT_EQ(t.sinOfRotation, std::sin(t.rotationAngle)) << c.type;
    }
}

// Translation only carries the angle of the tool's own relocation: none
// without an anchor tool, the first Locate tool's when it has one.
TEST_F(LocateToolTest, TranslationOnlyCarriesTheAnchorToolsTurn) {
    Insp::LocateTool* follower = addLocate(u"The Locate2 Tool");
    // The anchor, path and type are set before the teach so that the follower's reference is taken
    // with the same settings it later runs with.
    ASSERT_EQ(follower->setAnchorTool(locate), 0);
    follower->setPath(linePath(200.0f, 150.0f, 400.0f, 150.0f));
    follower->setRelocationType(Insp::kTranslationOnly);
    Edge taughtEdge;
    taughtEdge.point = VC::FloatPoint(300.0f, 240.0f);
    teach(taughtEdge);
    ASSERT_EQ(follower->myResultStatus, Insp::kToolOk);

    Edge moved;
    moved.point = VC::FloatPoint(310.0f, 240.0f);
    moved.tilt = 6.0f * kDegree;
    show(moved);
    // First half: the locate tool has no anchor tool and does not rotate, so it has no turn to
    // pass on and the follower's is zero too, although the edge in the image is tilted by 6
    // degrees.
    locate->myParamRelocationType = Insp::kTranslationOnly;
    run();
    EXPECT_EQ(locate->myResultTransform.rotationAngle, 0.0f);
    EXPECT_EQ(follower->myResultStatus, Insp::kToolOk);
    EXPECT_EQ(follower->myResultTransform.rotationAngle, 0.0f);
    locate->myParamRelocationType = Insp::kRotationAndTranslation;
    run();
    ASSERT_EQ(follower->myResultStatus, Insp::kToolOk);
    EXPECT_NEAR(follower->myResultTransform.rotationAngle, 6.0f * kDegree, 0.01f);
    // Exact equality, because the follower copies the turn and does not measure one. Its own
    // anchor angle stays 0, as its type does not include rotation.
    EXPECT_EQ(follower->myResultTransform.rotationAngle, locate->myResultTransform.rotationAngle);
    EXPECT_EQ(follower->myResultAnchor.angle, 0.0f);
}

// The threshold is 100 - sensitivity. At 100 it is 0, which a step of one
// grey level crosses (99 needs more); at 0 it is 100, which a step of 160
// crosses and one of 100 (about 89 after smoothing) does not.
TEST_F(LocateToolTest, SensitivitySetsTheGradientThreshold) {
    struct Case {
        uint8_t dark;
        uint8_t bright;
        int32_t sensitivity;
        int32_t status;
    };
    // Smoothing keeps about 0.89 of a step, so the step of 45 gives about 40: above the threshold
    // 35 at sensitivity 65, below the threshold 45 at 55. A step of 1 gives about 0.89, which
    // passes 0 but not 1.
    const Case cases[] = {{128, 129, 100, Insp::kToolOk},
                          {128, 129, 99, Insp::kToolNoAnchorProduced},
                          {100, 145, 65, Insp::kToolOk},
                          {100, 145, 55, Insp::kToolNoAnchorProduced},
                          {40, 200, 0, Insp::kToolOk},
                          {40, 140, 0, Insp::kToolNoAnchorProduced}};
    for (const Case& c : cases) {
        Edge edge;
        edge.point = VC::FloatPoint(300.0f, 240.0f);
        edge.dark = c.dark;
        edge.bright = c.bright;
        show(edge);
        ASSERT_EQ(locate->setEdgeSensitivity(c.sensitivity), 0);
        run();
        // The grey levels are cast to int in the message because a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(locate->myResultStatus, c.status)
            << int(c.dark) << "-" << int(c.bright) << " at " << c.sensitivity;
    }
}

TEST_F(LocateToolTest, RunStatusesNameWhatWentWrong) {
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    struct Case {
        VC::GenericPath path;
        int32_t status;
        const char* what;
    };
    // The edge stands at x = 300, so the second path ends 100 pixels short of it. The last path
    // starts and ends at the same point and so has no direction to search along.
    const Case cases[] = {
        {linePath(200.0f, 240.0f, 400.0f, 240.0f), Insp::kToolOk, "across the edge"},
        {linePath(20.0f, 240.0f, 200.0f, 240.0f), Insp::kToolNoAnchorProduced, "no edge"},
        {linePath(2000.0f, 240.0f, 2200.0f, 240.0f), Insp::kToolRoiOutOfBounds, "outside"},
        {linePath(300.0f, 240.0f, 300.0f, 240.0f), Insp::kToolUnexpectedStatus,
         "cannot be sampled"},
    };
    for (const Case& c : cases) {
        locate->setPath(c.path);
        run();
        EXPECT_EQ(locate->myResultStatus, c.status) << c.what;
        // The transformed path is filled in even when the search fails. As setPath's result is not
        // looked at, this also proves that the path was accepted, the one of zero length included.
        EXPECT_TRUE(locate->myResultTransformedPath.isEqual(c.path)) << c.what;
    }
}

// The path search's statuses and the tool statuses they give; 3, 5 and 6 have
// no status of their own.
TEST(LocateToolStatusTest, EachSearchStatusGivesTheToolStatusItStandsFor) {
    // Plain numbers pin the values themselves, so renumbering a status constant fails here. The -1
    // stands for a search status outside 0 to 6 and falls back to 20000 as well.
    const struct {
        int32_t search;
        int32_t tool;
    } cases[] = {{0, 0},     {1, 10006}, {2, 10003}, {3, 20000},
                 {4, 20002}, {5, 20000}, {6, 20000}, {-1, 20000}};
    for (const auto& c : cases)
        EXPECT_EQ(Insp::locateToolStatus(c.search), c.tool) << c.search;
}

TEST_F(LocateToolTest, ScratchHeapTooSmallIsOutOfMemory) {
    // Takes the place of the large scratch heap; the first heap is still the fixture's.
    OwnedHeap small(2048);
    VC::VisionRunContext tight(&first.heap, &small.heap, 1);
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    insp.run(images.album, tight, nullptr, -1.0f);
    EXPECT_EQ(locate->myResultStatus, Insp::kToolOutOfMemory);
    // Running out part way must still give back whatever had been allocated up to then.
    EXPECT_TRUE(small.heap.checkEmpty());
}

TEST_F(LocateToolTest, LevelBelowTheBaseOrWithoutAnImageFailsBeforeSearching) {
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    // The album now stands at level 1 while the tool is still at level 0.
    ASSERT_EQ(images.album.setLevel(1), 0);
    run();
    EXPECT_EQ(locate->myResultStatus, Insp::kToolLevelBelowBase);
    // The path stays nil because this check comes before relocation, unlike a failed search, which
    // leaves the transformed path filled in.
    EXPECT_EQ(locate->myResultTransformedPath.getTypeId(), VC::GenericPath::kNilPath);

    // A separate album, so the level set above has no influence and the absent image alone decides
    // the status.
    VC::Album empty;
    insp.run(empty, context, nullptr, -1.0f);
    EXPECT_EQ(locate->myResultStatus, Insp::kToolInvalidGrayImage);
}

TEST_F(LocateToolTest, ToolAnchoredToAFailedLocateCannotRun) {
    Insp::LocateTool* follower = addLocate(u"The Locate2 Tool");
    ASSERT_EQ(follower->setAnchorTool(locate), 0);
    locate->setPath(linePath(20.0f, 240.0f, 200.0f, 240.0f));
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    run();
    EXPECT_EQ(locate->myResultStatus, Insp::kToolNoAnchorProduced);
    // The follower keeps its default path, which ends at x = 200 and would not reach the edge
    // either. Getting this status and not kToolNoAnchorProduced shows that the anchor tool is
    // checked before any search.
    EXPECT_EQ(follower->myResultStatus, Insp::kToolAnchorNotOk);
}

TEST_F(LocateToolTest, FailedTeachTakesTheAnchorOfThePath) {
    // Runs down the diagonal and ends well before the edge at x = 600, so nothing is found. The
    // inspection is taught directly because teach() insists on success.
    locate->setPath(linePath(20.0f, 100.0f, 200.0f, 280.0f));
    Edge edge;
    edge.point = VC::FloatPoint(600.0f, 240.0f);
    show(edge);
    insp.runAndTeach(images.album, context, true, nullptr);
    ASSERT_EQ(locate->myResultStatus, Insp::kToolNoAnchorProduced);
    // The fallback is the middle of the path, ((20 + 200) / 2, (100 + 280) / 2) = (110, 190), with
    // the path's own direction: 180 across and 180 down is pi/4.
    EXPECT_EQ(locate->getReferenceAnchor().location, VC::FloatPoint(110.0f, 190.0f));
    EXPECT_FLOAT_EQ(locate->getReferenceAnchor().angle, kPi / 4);
    VC::Anchor anchor;
    EXPECT_EQ(locate->getRelocationAnchor(anchor), 0);
    EXPECT_EQ(anchor.location, VC::FloatPoint(110.0f, 190.0f));
}

TEST_F(LocateToolTest, ChangeLevelScalesBothPathsAndTheReferenceLocation) {
    VC::Anchor anchor;
    anchor.location = VC::FloatPoint(300.0f, 250.0f);
    anchor.angle = 2.5f;
    locate->setReferenceAnchor(anchor);
    // Written straight into the result field so that scaling can be checked without a run.
    locate->myResultTransformedPath = linePath(10.0f, 20.0f, 30.0f, 40.0f);
    // Moving to the level the tool is already at must change nothing.
    ASSERT_EQ(locate->changeLevel(0), 0);
    EXPECT_TRUE(locate->myParamPath.isEqual(linePath(200.0f, 240.0f, 400.0f, 240.0f)));
    // One level up halves coordinates: (200, 240) becomes (100, 120) and the reference (300, 250)
    // becomes (150, 125). Angles do not depend on scale, so 2.5 stays.
    ASSERT_EQ(locate->changeLevel(1), 0);
    EXPECT_EQ(locate->myParamLevel, 1);
    EXPECT_TRUE(locate->myParamPath.isEqual(linePath(100.0f, 120.0f, 200.0f, 120.0f)));
    EXPECT_TRUE(locate->myResultTransformedPath.isEqual(linePath(5.0f, 10.0f, 15.0f, 20.0f)));
    EXPECT_EQ(locate->getReferenceAnchor().location, VC::FloatPoint(150.0f, 125.0f));
    EXPECT_EQ(locate->getReferenceAnchor().angle, 2.5f);
    ASSERT_EQ(locate->changeLevel(0), 0);
    // Going to level 1 and back is not neutral for the span: it began as 13 and returns as 26,
    // while the locations come back exactly.
    EXPECT_EQ(locate->myParamPath.getLinearPath().span, 26.0f);
    EXPECT_EQ(locate->getReferenceAnchor().location, VC::FloatPoint(300.0f, 250.0f));
    // A refused level must leave the tool at the level it had.
    EXPECT_EQ(locate->changeLevel(4), Insp::kToolInvalidParameters);
    EXPECT_EQ(locate->myParamLevel, 0);
}

TEST_F(LocateToolTest, SettersRefuseWhatTheToolCannotUse) {
    VC::GenericPath arc;
    arc.setCircularPath(VC::CircularPath(VC::FloatPoint(9.0f, 9.0f), 5.0f, 0.0f, 1.0f, true,
                                         3.0f, 1.0f, 1.0f));
    const VC::GenericPath before = locate->myParamPath;
    EXPECT_EQ(locate->setPath(arc), Insp::kToolInvalidParameters);
    // A default-constructed path is of the nil kind and is refused just like the arc; only linear
    // paths are accepted, and a refusal keeps the stored path.
    EXPECT_EQ(locate->setPath(VC::GenericPath()), Insp::kToolInvalidParameters);
    EXPECT_TRUE(locate->myParamPath.isEqual(before));
    for (int32_t bad : {-1, 101}) {
        EXPECT_EQ(locate->setEdgeSensitivity(bad), Insp::kToolInvalidParameters);
        EXPECT_EQ(locate->myParamEdgeSensitivity, 60);
    }
    EXPECT_EQ(locate->setEdgeSensitivity(100), 0);
    EXPECT_EQ(locate->validateParameters(), 0);
    // The fields are public and can be written past the setters, so validateParameters has to
    // repeat their checks. Each bad value is put right before the next is tried, which leaves a
    // single cause per failure.
    locate->myParamEdgeSensitivity = 101;
    EXPECT_EQ(locate->validateParameters(), Insp::kToolInvalidParameters);
    locate->myParamEdgeSensitivity = 60;
    locate->myParamPath = arc;
    EXPECT_EQ(locate->validateParameters(), Insp::kToolInvalidParameters);
    locate->myParamPath = before;
    locate->myParamLevel = 4;
    EXPECT_EQ(locate->validateParameters(), Insp::kToolInvalidParameters);
}

TEST_F(LocateToolTest, CopyingAnInspectionCopiesPathsAndTransition) {
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    // Differs from the default 60, so a copy that kept its defaults would be noticed.
    locate->setEdgeSensitivity(70);
    run();
    Inspection copy(1 << 20);
    ASSERT_EQ(copy.copyFrom(insp, kCopyEverything), 0);
    const Insp::Tool* copied = copy.findToolByName(u"The Locate1 Tool");
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(locate->isEqualForRegression(*copied, true, true));
    // Changed after copying, so the mismatch also shows that the copy holds its own transition.
    locate->myResultTransition.lengthInImage += 1.0f;
    EXPECT_EQ(printed([&] { EXPECT_FALSE(locate->isEqualForRegression(*copied, true, true)); }),
              "LOCATE TOOL COMPARISON: myResultTransition not equal\n");
    // The second argument turns on the comparison of parameters and the third that of results;
    // with results off, the changed transition is not seen.
    EXPECT_TRUE(locate->isEqualForRegression(*copied, true, false));
}

TEST_F(LocateToolTest, ComparisonNamesTheFirstDifference) {
    Inspection other(1 << 20);
    Insp::Tool* tool = nullptr;
    ASSERT_EQ(other.createToolAtTail(Insp::kLocateTool, u"The Locate1 Tool", &tool), 0);
    auto* twin = static_cast<Insp::LocateTool*>(tool);
    // Neither tool has run, so with the parameters copied both comparisons agree before the
    // differences are introduced one by one.
    ASSERT_EQ(twin->copyParameters(*locate, other), 0);
    EXPECT_TRUE(locate->isEqualForRegression(*twin, true, true));
    twin->myParamEdgeSensitivity = 61;
    EXPECT_EQ(printed([&] { EXPECT_FALSE(locate->isEqualForRegression(*twin, true, false)); }),
              "LOCATE TOOL COMPARISON: myParamEdgeSensitivity not equal\n");
    EXPECT_TRUE(locate->isEqualForRegression(*twin, false, true));
    // The sensitivity still differs at this point, yet the message names the path: the path is
    // compared first and the comparison stops at the first difference.
    twin->setPath(linePath(200.0f, 240.0f, 400.0f, 241.0f));
    EXPECT_EQ(printed([&] { EXPECT_FALSE(locate->isEqualForRegression(*twin, true, false)); }),
              "LOCATE TOOL COMPARISON: myParamPath not equal\n");
    twin->myResultTransformedPath = twin->myParamPath;
    EXPECT_EQ(printed([&] { EXPECT_FALSE(locate->isEqualForRegression(*twin, false, true)); }),
              "LOCATE TOOL COMPARISON: myResultTransformedPath not equal\n");
}

TEST_F(LocateToolTest, PrintsPathSensitivityAndTransition) {
    locate->setEdgeSensitivity(75);
    const std::string parameters = printed([&] { locate->printParameters(); });
    // Searching for a part of the output leaves the text before and after it free to change. The
    // reference anchor is all zeros because nothing has been taught.
    EXPECT_NE(parameters.find("    this tool provides: rotation and translation\n"
                              "    reference anchor: 0.000000, 0.000000, 0.000000 deg\n"
                              "    path: (200.000000,240.000000)->(400.000000,240.000000) "
                              "Span=13.000000\n"
                              "    sensitivity: 75%\n"),
              std::string::npos)
        << parameters;
    // Results are filled in by hand so the digits do not depend on a measurement; 300.5 and 240.25
    // are exact in binary and print without rounding noise.
    locate->myResultTransformedPath = linePath(1.0f, 2.0f, 3.0f, 4.0f);
    locate->myResultTransition.locationInImage = VC::FloatPoint(300.5f, 240.25f);
    locate->myResultTransition.angleInImage = kPi / 2;
    const std::string results = printed([&] { locate->printResults(); });
    EXPECT_NE(results.find("    path: (1.000000,2.000000)->(3.000000,4.000000) Span=13.000000\n"
                           "    transition: (300.500000,240.250000), 90.000000 deg\n"),
              std::string::npos)
        << results;
}

TEST_F(LocateToolTest, DocumentFormRoundTripsPathSensitivityAndTransition) {
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    locate->setEdgeSensitivity(72);
    run();
    ASSERT_EQ(locate->myResultStatus, Insp::kToolOk);
    OwnedHeap work(1 << 20);
    // Saving gives two parts, the XML text and a binary block, and loading needs both from the
    // same save.
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    Inspection loaded(1 << 20);
    const saved::Loaded l = saved::load(loaded, d.xml, d.binary, work.heap);
    ASSERT_TRUE(l.loaded) << l.printed;
    const Insp::Tool* copy = loaded.findToolByName(u"The Locate1 Tool");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(locate->isEqualForRegression(*copy, true, true));
    // Compared separately so that the check on polarity does not rest on isEqualForRegression
    // covering it.
    EXPECT_EQ(static_cast<const Insp::LocateTool*>(copy)->myResultTransition.polarity,
              locate->myResultTransition.polarity);
}

TEST_F(LocateToolTest, DocumentMessagesNameTheirKey) {
    Edge edge;
    edge.point = VC::FloatPoint(300.0f, 240.0f);
    show(edge);
    run();
    OwnedHeap work(1 << 20);
    const saved::Document d = saved::save(insp, work.heap);
    ASSERT_TRUE(d.saved);
    const std::string failure = "XML LOAD FAILURE (Locate Tool): ";
    const std::string warning = "XML LOAD WARNING (Locate Tool): ";
    // The edits below look for these exact lines, so a change in how numbers or attributes are
    // written breaks them. The 60 is the default sensitivity, which SetUp leaves alone.
    const std::string sensitivity = "<Obj name=\"EdgeSensitivity\" type=\"i32\" val=\"60\" />";
    const std::string linear = "<Obj name=\"PathType\" type=\"i32\" val=\"1\" />";
    const float found = locate->myResultTransition.lengthInImage;
    // No pass/fail tool here; the warning for it comes last.
    const std::string last = "XML LOAD WARNING: PassFailTool is missing.\n";
    struct Case {
        std::string xml;
        bool loads;
        std::string printed;
        float lengthInImage;
    };
    // An absent path or an invalid value stops the load, so the closing pass/fail warning is not
    // printed. An absent sensitivity or transition only warns. The circular case changes both the
    // type number and the node name, so the reader gets as far as looking for a centre point.
    // Losing the whole transition leaves the length at 0, while losing just its length entry gives
    // 1.
    const Case cases[] = {
        {edit::replaced(d.xml, "<Node type=\"Path\">", "<Node type=\"Way\">"), false,
         failure + "Path not found.\n", 0.0f},
        {edit::replaced(edit::replaced(d.xml, linear,
                                       "<Obj name=\"PathType\" type=\"i32\" val=\"2\" />"),
                        "<Node type=\"LinearPath\">", "<Node type=\"CircularPath\">"),
         false, "XML LOAD FAILURE: problem reading 'CenterPoint'.\n", 0.0f},
        {edit::withoutLine(d.xml, sensitivity), true,
         warning + "EdgeSensitivity is missing.\n" + last, found},
        {edit::replaced(d.xml, sensitivity,
                        "<Obj name=\"EdgeSensitivity\" type=\"i32\" val=\"101\" />"),
         false, failure + "Invalid value (101) found for EdgeSensitivity.\n", 0.0f},
        {edit::replaced(d.xml, "<Node type=\"Transition\">", "<Node type=\"Edge\">"), true,
         warning + "Transition is missing.\n" + last, 0.0f},
        {edit::withoutLine(d.xml, "\"DurImgCoords\""), true,
         warning + "DurImgCoords is missing.\n" + last, 1.0f},
    };
    for (const Case& c : cases) {
        // Makes sure the edit matched something; otherwise the case would load the unchanged
        // document.
        ASSERT_NE(c.xml, d.xml) << c.printed;
        Inspection loaded(1 << 20);
        const saved::Loaded l = saved::load(loaded, c.xml, d.binary, work.heap);
        EXPECT_EQ(l.loaded, c.loads) << c.printed;
        EXPECT_EQ(l.printed, c.printed);
        const auto* copy =
            static_cast<const Insp::LocateTool*>(loaded.findToolByName(u"The Locate1 Tool"));
        // The tool exists even after a failed load, so its fields can be inspected in every case.
        ASSERT_NE(copy, nullptr);
        // Holds in all cases: saved as 60, defaulted to 60 when absent, and left at 60 when 101 is
        // rejected.
        EXPECT_EQ(copy->myParamEdgeSensitivity, 60) << c.printed;
        EXPECT_EQ(copy->myResultTransition.lengthInImage, c.lengthInImage) << c.printed;
    }

    // A path of another kind is read but is not one the tool can use.
    VC::GenericPath arc;
    arc.setCircularPath(VC::CircularPath(VC::FloatPoint(9.0f, 9.0f), 5.0f, 0.0f, 1.0f, true,
                                         3.0f, 1.0f, 1.0f));
    // Assigned directly because setPath would refuse an arc. Saving does not validate the path;
    // the load does.
    locate->myParamPath = arc;
    const saved::Document circular = saved::save(insp, work.heap);
    ASSERT_TRUE(circular.saved);
    Inspection loaded(1 << 20);
    const saved::Loaded l = saved::load(loaded, circular.xml, circular.binary, work.heap);
    EXPECT_FALSE(l.loaded);
    EXPECT_EQ(l.printed, failure + "The path parsed from the XML is not valid for this tool.\n");
    // Without this, a measured length of 0 would make the cases expecting the saved length and
    // those expecting 0 indistinguishable.
    EXPECT_NE(found, 0.0f);
}

} // namespace
