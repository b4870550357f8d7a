// The statistics page of an inspection with 16 sensor tools: showing it
// again (texts and counts only), building its rows again, and the Reset
// button's refresh.
#include "gui/system/QueloStatPage.h"
#include "shell/screen/Layout.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <benchmark/benchmark.h>

namespace {

// Indexed with i % 4, so 16 tools come out as four of each kind.
constexpr int32_t kSensorKinds[] = {Insp::kAreaTool, Insp::kBlemishTool, Insp::kMatchTool,
                                    Insp::kSortTool};

// Builds the harness, the stored inspection and the page once per benchmark, outside the timed
// loop. The harness is declared first and is therefore ready before the page is created.
struct SixteenTools {
    SixteenTools() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kOtherProductLine);
        Inspection* inspection = storeInspection(u"Bench", 1);
        for (int32_t i = 0; i < MAX_NUM_TOOL_PER_INSP; ++i) {
            // Gives each tool its own name: TA for the first, TP for the sixteenth.
            const char16_t name[] = {u'T', char16_t(u'A' + i), 0};
            // The && chain stops at the first failure: a null inspection is not dereferenced, and
            // after one failed tool no more are added.
            ok = ok && inspection != nullptr &&
                 appendTool(*inspection, kSensorKinds[i % 4], name) != nullptr;
        }
        kit.pm->Add(page);
        // The first showing belongs to the set-up, so the loops time later ones.
        page->ShowPage();
    }
    ToolkitHarness kit;
    QueloStatPage* page = new QueloStatPage;
    bool ok = true;
};

void BM_StatPageShowAgain(benchmark::State& state) {
    SixteenTools s;
    // After SkipWithError the loop below runs no iterations.
    if (!s.ok)
        state.SkipWithError("tools not made");
    for (auto _ : state)
        s.page->ShowPage();
}
BENCHMARK(BM_StatPageShowAgain);

void BM_StatPageRebuild(benchmark::State& state) {
    SixteenTools s;
    for (auto _ : state) {
        // Raised before every showing, so an iteration does not depend on how the last one left
        // the flag.
        s.page->rebuildRequested = true;
        s.page->ShowPage();
    }
}
BENCHMARK(BM_StatPageRebuild);

void BM_StatPageReset(benchmark::State& state) {
    SixteenTools s;
    for (auto _ : state)
        s.page->Refresh();
}
BENCHMARK(BM_StatPageReset);

} // namespace
