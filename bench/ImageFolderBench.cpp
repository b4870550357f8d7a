// Taking the next file of the image folder on every trigger, with 10, 1,000
// and 10,000 files in it (half bitmaps, half inspection logs): from a folder
// unchanged for long, which is not listed again, and from one whose time
// moves before every trigger, which is. x_readdir: our time over one bare
// pass of readdir over the same folder.
#include "Yardstick.h"
#include "datastore/files/ImageFolder.h"
#include "platform/host/HostFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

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
        // Left long ago, as a folder of images is between two copies.
        touch(std::chrono::hours(1));
    }
    ~FilledFolder() { HostRemoveFolder(folder); }

    void touch(fs::file_time_type::duration ago) const {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - ago);
    }
};

int64_t readdirPass(const std::string& folder) {
    int64_t entries = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (readdir(dir) != nullptr)
            ++entries;
        closedir(dir);
    }
    return entries;
}

// Args: the number of files; 1 when the folder changes before each trigger.
void BM_ImageFolderNext(benchmark::State& state) {
    const FilledFolder filled(state.range(0));
    const bool changing = state.range(1) != 0;
    if (filled.folder.empty() ||
        !PathUnits(filled.folder, GetImageFolderPath(), kImageFolderPathUnits)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ImageFolderList list;
    char16_t path[kImageFolderPathUnits];
    int64_t trigger = 0;
    auto ours = [&] {
        if (changing)
            filled.touch(std::chrono::hours(2) + std::chrono::seconds(++trigger));
        benchmark::DoNotOptimize(list.Next(path, kImageFolderPathUnits));
    };
    for (auto _ : state)
        ours();
    state.counters["files"] = static_cast<double>(list.Count());
    const int32_t listed = list.Listings();
    bench::reportRatio(state, "readdir", ours,
                       [&] { benchmark::DoNotOptimize(readdirPass(filled.folder)); });
    state.counters["listings"] =
        static_cast<double>(listed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ImageFolderNext)
    ->ArgsProduct({{10, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
