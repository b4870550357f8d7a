// The emulator headless, in a working folder of its own: one inspection
// cycle (folder listing, bitmap decode, placement, the built-in Barcode
// inspection, drawing) on a sample image at 376 x 240, 752 x 480 and
// 3200 x 2400; the start-up to the first frame (the shut-down and its
// save not timed) with the process's resident memory then; and the image
// view's render of the frame shown. x_opencv: our cycle over cv::imread of
// the same bitmap alone.
#include "Yardstick.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/ImageAnnotation.h"
#include "inspection/AreaTool.h"
#include "inspection/DeviceModel.h"
#include "platform/host/FakeHost.h"
#include "platform/host/HostFiles.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/window/EmulatorWinMain.h"
#include "vision/base/WideString.h"
#include "vision/images/ImageFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifdef QUELO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#endif

namespace {

// The Code 128 sample of a new demo folder, drawn while the benchmarks build.
const std::string kSampleImage = std::string(QUELO_BENCH_DEMO_IMAGES) + "/code128.bmp";

std::u16string widen(const std::string& path) {
    return std::u16string(path.begin(), path.end());
}

// The sample at another size, each pixel taken from the nearest one.
bool writeResized(const std::string& path, int32_t width, int32_t height) {
    VC::GrayImage sample(kCameraImageWidth, kCameraImageHeight);
    if (VC::readImageFromFile(sample, widen(kSampleImage).c_str(), nullptr, 0) != VC::kBmpOk)
        return false;
    VC::GrayImage resized(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            resized.row(y)[x] = sample.row(y * sample.height / height)[x * sample.width / width];
    return VC::writeImageToFile(resized, widen(path).c_str(), nullptr, VC::kImageKindBmp) ==
           VC::kBmpOk;
}

// A private working folder, current while the object lives, whose InspLog
// holds one sample image of the given size (none for 0 x 0). The model
// file names the model the program's file name would give.
struct WorkingFolder {
    std::string folder = HostMakePrivateFolder("quelo_main_frame_bench");
    std::string before = HostCurrentFolder();
    bool ready = false;

    WorkingFolder(int32_t width, int32_t height) {
        const std::string images = folder + "/InspLog";
        ready = !folder.empty() && mkdir(images.c_str(), 0700) == 0 &&
                (width == 0 || writeResized(images + "/sample.bmp", width, height)) &&
                static_cast<bool>(std::ofstream(folder + "/Emulator.ini") << "0x10107") &&
                chdir(folder.c_str()) == 0;
    }
    ~WorkingFolder() {
        if (chdir(before.c_str()) == 0)
            HostRemoveFolder(folder);
    }
};

// Keeps no copy of the presented frames.
struct BenchHost : FakeHost {
    void Present(const uint16_t*, int32_t, int32_t, int32_t, const HostRect&, int32_t,
                 int32_t) override {}
};

// The console lines of each cycle would bury the report.
struct QuietConsole {
    int saved = -1;

    QuietConsole() {
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietConsole() {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
};

// The program's start-up and shut-down around the benchmark's loop.
struct Emulator {
    QuietConsole quiet;
    BenchHost host;
    bool started = false;

    Emulator() {
        SetEdition(Edition::Marq);
        SetHomeScreenFactory(HomeScreen::Create);
        started = StartShell(host, "", CreateMainFrame) && GetMainFrame() != nullptr;
    }
    ~Emulator() {
        if (started)
            EndShell();
    }
};

void BM_InspectionCycle(benchmark::State& state) {
    const WorkingFolder folder(static_cast<int32_t>(state.range(0)),
                               static_cast<int32_t>(state.range(1)));
    Emulator emulator;
    if (!folder.ready || !emulator.started) {
        state.SkipWithError("the emulator did not start");
        return;
    }
    MainFrame& frame = *GetMainFrame();
    auto ours = [&] { frame.RunNextInspection(); };
    for (auto _ : state)
        ours();
#ifdef QUELO_HAVE_OPENCV
    cv::setNumThreads(1);
    bench::reportRatio(state, "opencv", ours, [] {
        cv::Mat decoded = cv::imread("InspLog/sample.bmp", cv::IMREAD_GRAYSCALE);
        benchmark::DoNotOptimize(decoded.data);
    });
#endif
}
BENCHMARK(BM_InspectionCycle)
    ->Args({376, 240})
    ->Args({752, 480})
    ->Args({3200, 2400})
    ->Unit(benchmark::kMillisecond);

// Kilobytes of the process's resident memory; run the start-up alone for
// the program's own figure.
double residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6));
    return 0;
}

void BM_StartUp(benchmark::State& state) {
    const WorkingFolder folder(0, 0);
    if (!folder.ready) {
        state.SkipWithError("no working folder");
        return;
    }
    double started = 0;
    for (auto _ : state) {
        auto emulator = std::make_unique<Emulator>();
        started = residentKb();
        state.PauseTiming();
        const bool ok = emulator->started;
        emulator.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the emulator did not start");
            return;
        }
    }
    state.counters["resident_MB"] = started / 1024;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// One render of the shown frame (pan, crop, replication, on an enlarged
// pane the kit's scaled copy, the home screen's redraw) by resolution (1
// full), zoom and display scale. A full-resolution frame on an enlarged
// pane is shown from zoom 2.
void BM_RenderImage(benchmark::State& state) {
    const WorkingFolder folder(752, 480);
    Emulator emulator;
    if (!folder.ready || !emulator.started) {
        state.SkipWithError("the emulator did not start");
        return;
    }
    if (state.range(0) == 0)
        InspSetResolution(kHalfResolution, true, 0, nullptr, 0);
    MainFrame& frame = *GetMainFrame();
    frame.RunNextInspection();
    auto* view = dynamic_cast<ImageAnnotation*>(&frame.GetHomeScreen()->ImageView());
    if (view == nullptr) {
        state.SkipWithError("the home screen has no image view");
        return;
    }
    SetDisplayScale(static_cast<int32_t>(state.range(2)));
    view->SetZoom(static_cast<int32_t>(state.range(1)));
    view->ShowFrame(frame.GetActiveInspBuf(), false, true);
    for (auto _ : state)
        view->RenderImage(0, 0);
}
BENCHMARK(BM_RenderImage)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 4, 8, 16}, {1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// Marking the results of one frame: an Area tool near the overlay's 1000
// marks (999 blobs, each of two runs), at zoom 0 (the overview) and 1. The
// results sit in a buffer of their own beside the frame's picture.
void BM_MarkResults(benchmark::State& state) {
    const WorkingFolder folder(752, 480);
    Emulator emulator;
    if (!folder.ready || !emulator.started) {
        state.SkipWithError("the emulator did not start");
        return;
    }
    MainFrame& frame = *GetMainFrame();
    frame.RunNextInspection();
    auto* view = dynamic_cast<ImageAnnotation*>(&frame.GetHomeScreen()->ImageView());
    auto* overlay = dynamic_cast<DeviceOverlayCtrl*>(&frame.GetHomeScreen()->OverlayCtrl());
    auto marked = std::make_unique<InspBuf>();
    Insp::Tool* made = nullptr;
    if (view == nullptr || overlay == nullptr ||
        marked->album.copyFrom(frame.GetActiveInspBuf()->album) != 0 ||
        marked->inspection.createToolAtTail(Insp::kAreaTool, u"BenchArea", &made) != 0) {
        state.SkipWithError("no image view, overlay or Area tool");
        return;
    }
    auto* area = static_cast<Insp::AreaTool*>(made);
    // More results than a tool's heap holds: from the ordinary allocator.
    constexpr int32_t kBlobs = 999;
    area->myResultBlobs.release();
    area->myResultStreaks.release();
    area->myResultBlobs.heap = nullptr;
    area->myResultStreaks.heap = nullptr;
    if (!area->myResultBlobs.reset(kBlobs) || !area->myResultStreaks.reset(2 * kBlobs)) {
        state.SkipWithError("no room for the results");
        return;
    }
    for (int32_t i = 0; i < kBlobs; ++i) {
        const int16_t x = int16_t((i % 37) * 20);
        const int16_t y = int16_t((i / 37) * 17);
        VC::BlobRecord blob;
        blob.centroid = VC::FloatPoint(x + 4.5f, y + 1.0f);
        area->myResultBlobs.append(blob);
        area->myResultStreaks.append(VC::Streak(y, x, int16_t(x + 9)));
        area->myResultStreaks.append(VC::Streak(int16_t(y + 1), x, int16_t(x + 9)));
    }
    // Tool marks are painted on the general-inspection line only.
    const Edition edition = GetEdition();
    const uint32_t model = GetDeviceModelInfo().code;
    SetEdition(Edition::Tolv);
    GetDeviceModelInfo().SetFields(2, 0, 1, 1, 1, 1, 0, 2);
    SelectedToolRef::Set(GetSelectedToolRef(), u"BenchArea", -1, &marked->inspection);
    view->SetZoom(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        view->MarkResults(marked.get());
    state.counters["marks"] = overlay->MarkCount();
    GetSelectedToolRef() = SelectedToolRef();
    GetDeviceModelInfo().code = model;
    SetEdition(edition);
}
BENCHMARK(BM_MarkResults)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
