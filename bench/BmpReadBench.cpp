// Reading a sensor-sized 8-bit bitmap, as the image folder is read every
// cycle: decoding from memory, and the whole file read.
#include "support/OwnedHeap.h"
#include "vision/base/WideString.h"
#include "vision/images/BmpFile.h"
#include "vision/images/ImageFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef QUELO_HAVE_OPENCV
#include <opencv2/imgcodecs.hpp>
#endif

namespace {

constexpr int32_t kSensorWidth = 752;
constexpr int32_t kSensorHeight = 480;
const char* const kBenchFile = "/tmp/quelo_bmp_read_bench.bmp";

// A sensor-sized frame: smooth shading with noise, written by our writer.
struct BenchFile {
    std::vector<uint8_t> bytes;
    std::u16string path;

    BenchFile() {
        VC::GrayImage frame(kSensorWidth, kSensorHeight);
        std::mt19937 random(7);
        for (int32_t y = 0; y < kSensorHeight; ++y)
            for (int32_t x = 0; x < kSensorWidth; ++x)
                frame.row(y)[x] = static_cast<uint8_t>((x + y) / 5 + random() % 16);
        path.assign(std::char_traits<char>::length(kBenchFile), u'\0');
        wideStrFromAscii(&path[0], kBenchFile);
        VC::writeImageToFile(frame, path.c_str(), nullptr, VC::kImageKindBmp);
        std::ifstream in(kBenchFile, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

const BenchFile& benchFile() {
    static const BenchFile file;
    return file;
}

void BM_ReadBmp8FromBuffer(benchmark::State& state) {
    const BenchFile& file = benchFile();
    OwnedHeap work{kFirstHeapBytes};
    VC::GrayImage image(kSensorWidth, kSensorHeight);
    for (auto _ : state) {
        const int32_t status =
            VC::readBMPFromBuffer(file.bytes.data(), static_cast<int32_t>(file.bytes.size()),
                                  VC::kBmpColorGray, image, image.pixels, &work.heap);
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_ReadBmp8FromBuffer)->Unit(benchmark::kMicrosecond);

void BM_ReadBmp8File(benchmark::State& state) {
    const BenchFile& file = benchFile();
    OwnedHeap work{kFirstHeapBytes};
    VC::GrayImage image(kSensorWidth, kSensorHeight);
    for (auto _ : state) {
        const int32_t status = VC::readImageFromFile(image, file.path.c_str(), &work.heap, 0);
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadBmp8File)->Unit(benchmark::kMicrosecond);

#ifdef QUELO_HAVE_OPENCV
// Yardstick: OpenCV decoding the same bytes to one grey channel.
void BM_OpenCvDecodeBmp8(benchmark::State& state) {
    const BenchFile& file = benchFile();
    const cv::Mat encoded(1, static_cast<int>(file.bytes.size()), CV_8UC1,
                          const_cast<uint8_t*>(file.bytes.data()));
    for (auto _ : state) {
        cv::Mat decoded = cv::imdecode(encoded, cv::IMREAD_GRAYSCALE);
        if (decoded.empty()) {
            state.SkipWithError("OpenCV could not decode the file");
            break;
        }
        benchmark::DoNotOptimize(decoded.data);
    }
}
BENCHMARK(BM_OpenCvDecodeBmp8)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
