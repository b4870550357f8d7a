// The pattern tools on a 752 x 480 frame: one Match tool run with its
// rotation range, one Sort tool run with ten stored patterns (ten searches,
// then the sorting with its rescoring), and the per-cycle copy of an
// inspection whose Sort tool holds ten trained patterns.

#include "tests/vision/pattern/PatternScene.h"

#include "inspection/Inspection.h"
#include "inspection/MatchTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SortTool.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/regions/Rectangle.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using scene::Pose;

constexpr Pose kTaught{376.0, 240.0, 0.0};
constexpr int32_t kStoredPatterns = 10;

// The ten Sort patterns: the F with its disc at ten sizes.
double patternScale(int32_t slot) {
    return 0.7 + 0.07 * (slot - 1);
}

std::vector<uint8_t> frameWith(const std::vector<Pose>& poses, double scale) {
    std::vector<uint8_t> image = scene::plainImage();
    for (const Pose& p : poses)
        scene::drawPattern(image, scene::kWidth, scene::kHeight, scene::asymmetricPattern(scale),
                           p);
    scene::addNoise(image, 5.0, 17);
    return image;
}

VC::MaskedGenericShape regionAt(const Pose& pose, float side) {
    VC::MaskedGenericShape region;
    region.primary.setRectangle(VC::Rectangle(
        VC::FloatPoint(static_cast<float>(pose.x), static_cast<float>(pose.y)), side, side, 0.0f));
    return region;
}

struct ToolSetup {
    ToolSetup() { SetProductDefaults(); }

    void show(const std::vector<uint8_t>& frame) { images.setImage(frame); }

    Inspection insp{1 << 21};
    scene::SceneAlbum images;
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    VC::VisionRunContext context{&first.heap, &second.heap, 1};
};

// Five copies spread over the range; each cycle brings a new image, so the
// edge levels are computed again.
void BM_MatchToolRun(benchmark::State& state) {
    const double range = static_cast<double>(state.range(0));
    auto setup = std::make_unique<ToolSetup>();
    Insp::Tool* tool = nullptr;
    setup->insp.createToolAtTail(Insp::kMatchTool, u"Match", &tool);
    auto* match = static_cast<Insp::MatchTool*>(tool);
    match->setPatternROI(regionAt(kTaught, 110.0f));
    match->setRotationRangeDegrees(static_cast<float>(range));
    setup->show(frameWith({kTaught}, 1.0));
    if (match->runTeach(setup->images.album, setup->insp, setup->context) != Insp::kToolOk) {
        state.SkipWithError("teaching failed");
        return;
    }
    std::vector<Pose> copies;
    for (int i = 0; i < 5; ++i)
        copies.push_back({110.0 + i * 130.0, 120.0 + (i % 2) * 230.0, -range + range * 0.4 * i});
    const std::vector<uint8_t> frame = frameWith(copies, 1.0);
    for (auto _ : state) {
        setup->show(frame);
        setup->insp.run(setup->images.album, setup->context, nullptr, -1.0f);
    }
    state.counters["found"] = match->myResultMatchCount;
}
BENCHMARK(BM_MatchToolRun)->Arg(45)->Arg(180)->Unit(benchmark::kMillisecond);

struct SortSetup : ToolSetup {
    SortSetup() {
        Insp::Tool* tool = nullptr;
        insp.createToolAtTail(Insp::kSortTool, u"Sort", &tool);
        sort = static_cast<Insp::SortTool*>(tool);
        for (int32_t slot = 1; slot <= kStoredPatterns; ++slot) {
            show(frameWith({kTaught}, patternScale(slot)));
            Insp::SortPattern pattern(insp.heap);
            pattern.setName(u"Pattern");
            pattern.setROI(regionAt(kTaught, static_cast<float>(110.0 * patternScale(slot))));
            sort->setPattern(Insp::kWorkingSlot, pattern);
            if (sort->runTeach(images.album, insp, context) == Insp::kToolOk)
                sort->commitPattern(slot);
        }
    }

    Insp::SortTool* sort = nullptr;
};

// Three objects of three of the sizes.
void BM_SortToolRun(benchmark::State& state) {
    auto setup = std::make_unique<SortSetup>();
    if (setup->sort->validateParameters() != Insp::kToolOk) {
        state.SkipWithError("teaching failed");
        return;
    }
    std::vector<uint8_t> frame = frameWith({{150.0, 140.0, 10.0}}, patternScale(2));
    scene::drawPattern(frame, scene::kWidth, scene::kHeight,
                       scene::asymmetricPattern(patternScale(6)), {400.0, 300.0, -20.0});
    scene::drawPattern(frame, scene::kWidth, scene::kHeight,
                       scene::asymmetricPattern(patternScale(9)), {620.0, 160.0, 30.0});
    for (auto _ : state) {
        setup->show(frame);
        setup->insp.run(setup->images.album, setup->context, nullptr, -1.0f);
    }
    state.counters["status"] = setup->sort->myResultStatus;
    state.counters["found"] = setup->sort->getTotalMatchCount();
}
BENCHMARK(BM_SortToolRun)->Unit(benchmark::kMillisecond);

// What each camera cycle does before it runs: copy the running inspection's
// parameters, every stored pattern deep-copied.
void BM_SortInspectionCopy(benchmark::State& state) {
    auto setup = std::make_unique<SortSetup>();
    Inspection copy(1 << 21);
    for (auto _ : state)
        benchmark::DoNotOptimize(copy.copyFrom(setup->insp, kCopyParameters));
    const auto* copied = static_cast<const Insp::SortTool*>(copy.findToolByName(u"Sort"));
    state.counters["edges"] = copied->getPattern(1)->target.edges.count;
}
BENCHMARK(BM_SortInspectionCopy)->Unit(benchmark::kMicrosecond);

} // namespace
