// Taking the next file of the image folder, which lists the folder again on
// every trigger: with 10, 1,000 and 10,000 files in it (half bitmaps, half
// inspection logs, as the listing makes two searches).
#include "datastore/files/ImageFolder.h"
#include "platform/host/HostFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

struct FilledFolder {
    std::string folder;

    explicit FilledFolder(int64_t files) : folder(HostMakePrivateFolder("quelo_folder_bench")) {
        for (int64_t i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "frame%05lld.%s", static_cast<long long>(i),
                          i % 2 == 0 ? "bmp" : "log");
            if (std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb"))
                std::fclose(f);
        }
    }
    ~FilledFolder() { HostRemoveFolder(folder); }
};

void BM_ImageFolderNext(benchmark::State& state) {
    const FilledFolder filled(state.range(0));
    if (filled.folder.empty() ||
        !PathUnits(filled.folder, GetImageFolderPath(), kImageFolderPathUnits)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ImageFolderList list;
    char16_t path[kImageFolderPathUnits];
    for (auto _ : state)
        benchmark::DoNotOptimize(list.Next(path, kImageFolderPathUnits));
    state.counters["files"] = static_cast<double>(list.Count());
}
BENCHMARK(BM_ImageFolderNext)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
