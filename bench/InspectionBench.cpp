/*
 * Times two steps of an inspection cycle with Google Benchmark: a full run over one synthetic
 * frame, and the copy of an inspection's parameters into another. Both benchmarks build a Cycle,
 * which registers the band tool's maker, fills the frame, hands it to the album and then assembles
 * the tools and their conditions. The run then passes album and context to the inspection, whose
 * tools leave their times behind to be summed. Setup stays outside the timed loops.
 */
#include "inspection/Inspection.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SpatialTool.h"
#include "inspection/TestTool.h"
#include "inspection/ToolFactory.h"
#include "support/OwnedHeap.h"
#include "vision/VisionRunContext.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Album.h"
#include "vision/images/Image.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int32_t kToolCount = 10;
// Integer division: 480 rows over 10 tools give 48 rows a band, so the last band covers rows 432
// to 479.
constexpr int32_t kBandHeight = VC::kSensorHeight / kToolCount;

// A sensor tool that measures the mean grey of its band of the frame, so a
// run touches every pixel of the album once.
class BandMeanTool : public Insp::SpatialTool {
public:
    BandMeanTool(const char16_t* toolName, BlockHeap* toolHeap) : SpatialTool(toolName, toolHeap) {}

    int32_t getToolType() const override { return Insp::kAreaTool; }
    int32_t run(VC::Album& images, Inspection&, VC::VisionRunContext&) override {
        const VC::GrayImage& image = images.gray.levels[0];
        // 64 bits wide, and the divisor below is widened to match; the quotient is cut to a whole
        // grey level, never above 255.
        uint64_t sum = 0;
        for (int32_t y = firstRow; y < firstRow + kBandHeight; ++y) {
            const uint8_t* row = image.row(y);
            for (int32_t x = 0; x < image.width; ++x)
                sum += row[x];
        }
        mean = static_cast<int32_t>(sum / (static_cast<uint64_t>(kBandHeight) * image.width));
        return myResultStatus;
    }
    int32_t getTestedCount() const override { return mean; }

    int32_t firstRow = 0;
    int32_t mean = 0;
};

// Matches what setToolMaker takes; the tool is placed on the heap it is given, not on the global
// one.
Insp::Tool* makeBandMeanTool(const char16_t* name, BlockHeap* heap) {
    return new (heap) BandMeanTool(name, heap);
}

// One cycle's setting: the album of a 752 x 480 frame, the run context on the
// production heaps, and an inspection of ten band tools and "The Test Tool".
struct Cycle {
    Cycle() : frame(static_cast<size_t>(VC::kSensorWidth) * VC::kSensorHeight) {
        SetProductDefaults();
        // Must come before buildInspection, which casts each created kAreaTool to BandMeanTool
        // without a check.
        Insp::setToolMaker(Insp::kAreaTool, makeBandMeanTool);
        // A fixed pattern, the same on every run: pixel 0 is 0, and the first pixel of the second
        // row (i = 752) is (5264 + 1) & 0xFF = 145.
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<uint8_t>((i * 7 + i / VC::kSensorWidth) & 0xFF);
        album.gray.levels[0].attachBuffer(frame.data(), VC::kSensorWidth, VC::kSensorHeight, -1);
        album.configure(0, VC::IntBox(0, 0, VC::kSensorWidth - 1, VC::kSensorHeight - 1));
        album.gray.setLevelValid(0, true);
        buildInspection();
    }

    void buildInspection() {
        Insp::Tool* testTool = nullptr;
        std::vector<Insp::Tool*> bands;
        for (int32_t i = 0; i < kToolCount; ++i) {
            Insp::Tool* tool = nullptr;
            // One character is enough for the digit while kToolCount is at most 10: Area0 to
            // Area9.
            const std::u16string name = u"Area" + std::u16string(1, char16_t(u'0' + i));
            inspection.createToolAtTail(Insp::kAreaTool, name.c_str(), &tool);
            // Tool 3, for example, starts at row 144 and ends at row 191.
            static_cast<BandMeanTool*>(tool)->firstRow = i * kBandHeight;
            bands.push_back(tool);
        }
        inspection.createToolAtTail(Insp::kTestTool, kTheTestToolName, &testTool);
        auto* test = static_cast<Insp::TestTool*>(testTool);
        inspection.setPassFailTool(test);
        for (Insp::Tool* band : bands) {
            Insp::TestCondition* c = nullptr;
            // Passing the current last condition appends, so the conditions stand in the order of
            // the bands.
            test->createConditionAfter(test->lastCondition, Insp::kIntegerRangeCondition, &c);
            auto* range = static_cast<Insp::IntegerRangeCondition*>(c);
            range->setSourceTool(band);
            // The limits span every mean that 8-bit pixels can give.
            range->setMinValue(0);
            range->setMaxValue(255);
        }
    }

    // Declared before the album, which is given a pointer to these pixels, so they are destroyed
    // after it.
    std::vector<uint8_t> frame;
    VC::Album album;
    OwnedHeap first{kFirstHeapBytes};
    OwnedHeap second{kSecondHeapBytes};
    // Takes the addresses of both heaps, so it has to be declared after them.
    VC::VisionRunContext context{&first.heap, &second.heap, 0};
    Inspection inspection{kDefaultInspectionHeapBytes};
};

// One inspection run; beside the wall time, the inspection's own stopwatch
// and the sum of the tools' execution times as the engine records them.
void InspectionRunOfTenTools(benchmark::State& state) {
    Cycle cycle;
    double engineMs = 0.0;
    double toolsMs = 0.0;
    double wallMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cycle.inspection.run(cycle.album, cycle.context, u"", -1.0f);
        const auto end = std::chrono::steady_clock::now();
        wallMs += std::chrono::duration<double, std::milli>(end - start).count();
        engineMs += cycle.inspection.getTotalInspectionTime();
        // This walk lies outside the start and end stamps: wall_ms leaves it out, while the
        // benchmark's own time includes it.
        for (const Insp::Tool* t = cycle.inspection.firstTool; t != nullptr; t = t->next)
            toolsMs += t->myResultExecutionTimeMS;
    }
    if (cycle.inspection.InspectionOutcome != kInspPass)
        state.SkipWithError("the inspection did not pass");
    // The sums cover all iterations; dividing by their number gives the mean per run.
    const double runs = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wallMs / runs;
    state.counters["engine_ms"] = engineMs / runs;
    state.counters["tools_ms"] = toolsMs / runs;
}
BENCHMARK(InspectionRunOfTenTools)->Unit(benchmark::kMicrosecond);

// The per-cycle copy of the running inspection's parameters into the run buffer.
void InspectionCopyParameters(benchmark::State& state) {
    Cycle cycle;
    // Made once, so its construction is not timed and later iterations copy into an inspection
    // already used as a target.
    Inspection runBuffer(kDefaultInspectionHeapBytes);
    for (auto _ : state) {
        const int32_t status = runBuffer.copyFrom(cycle.inspection, kCopyParameters);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(InspectionCopyParameters)->Unit(benchmark::kMicrosecond);

} // namespace
