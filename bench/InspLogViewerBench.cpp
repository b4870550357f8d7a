// The log viewer reading a folder of 100 inspection logs (each log's image
// prepared as for a run, its thumbnail made): wall time per load, the
// resident memory the loaded logs add, and the process's peak resident size.
#include "datastore/files/ImageFolder.h"
#include "gui/system/LogViewerWnd.h"
#include "platform/host/HostFiles.h"
#include "shell/screen/Layout.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The test fixture logs, written by their script, copied to fill the folder.
bool makeLogFolder(int32_t logs) {
    const std::string command = "python3 " QUELO_SOURCE_DIR
                                "/tests/fixtures/make_log_viewer_fixtures.py fixtures";
    if (std::system(command.c_str()) != 0)
        return false;
    const char* sources[] = {"1_passed", "2_failed", "3_cropped"};
    fs::create_directory("InspLog");
    for (int32_t i = 0; i < logs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "InspLog/%03d.log", i);
        fs::copy_file(std::string("fixtures/InspLog/") + sources[i % 3] + ".log", name);
    }
    const std::string folder = HostCurrentFolder() + kPathSeparator + "InspLog";
    return PathUnits(folder, GetInspLogFolderName(), kImageFolderPathUnits);
}

double residentMB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_LoadLogs(benchmark::State& state) {
    WorkingFolder folder("quelo-logviewer-bench-");
    ToolkitHarness toolkit;
    SetLogicalScreenSize(400, 300);
    UpdateScreenRect();
    emptyInspectionList(kOtherProductLine);
    if (!folder.IsMade() || !makeLogFolder(int32_t(state.range(0)))) {
        state.SkipWithError("no log folder");
        return;
    }
    const double residentBefore = residentMB();
    LogViewerWnd viewer(LogicalScreenRect());
    for (auto _ : state)
        viewer.LoadLogs();
    state.counters["logs"] = viewer.LogCount();
    state.counters["rss_added_MB"] = residentMB() - residentBefore;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_LoadLogs)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
