// Reading bitmaps, as the image folder is read every cycle: sensor-sized
// 8-bit ones decoded from memory and read from a file, the largest the
// camera takes (3200 x 2400) from a file; 4-bit and RLE4 read from a file.
// x_opencv: our time over OpenCV's (cv::imread, cv::imdecode) on the same
// file or bytes.
#include "Yardstick.h"
#include "support/OwnedHeap.h"
#include "vision/base/WideString.h"
#include "vision/images/BmpFile.h"
#include "vision/images/ImageFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef QUELO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#endif

namespace {

// The reader and OpenCV open the files by these fixed paths, so each one has to be written before
// the first read of it; benchFile() and largeBenchFile() do that when first called.
constexpr int32_t kSensorWidth = 752;
constexpr int32_t kSensorHeight = 480;
const char* const kBenchFile = "/tmp/quelo_bmp_read_bench.bmp";
const char* const kLargeBenchFile = "/tmp/quelo_bmp_read_bench_large.bmp";
constexpr int32_t kLargeWidth = 3200;
constexpr int32_t kLargeHeight = 2400;

// A frame of smooth shading with noise, written by our writer.
struct BenchFile {
    // The finished file read back from disk, headers included, so the in-memory benchmarks decode
    // exactly what the file benchmark reads.
    std::vector<uint8_t> bytes;
    std::u16string path;

    BenchFile(const char* name, int32_t width, int32_t height) {
        // The seed is fixed, so the same pixels are drawn on each run. The shade rises one level
        // every five pixels along x or y, and the cast keeps only the low byte, so it wraps: at
        // the far corner of the large frame it is (3199 + 2399) / 5 = 1119 before noise.
        VC::GrayImage frame(width, height);
        std::mt19937 random(7);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                frame.row(y)[x] = static_cast<uint8_t>((x + y) / 5 + random() % 16);
        // The string gets its full length first, because the conversion writes into its storage
        // through a pointer and cannot grow it.
        path.assign(std::char_traits<char>::length(name), u'\0');
        wideStrFromAscii(&path[0], name);
        VC::writeImageToFile(frame, path.c_str(), nullptr, VC::kImageKindBmp);
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

const BenchFile& benchFile() {
    // A function-local static: the first call writes the file and reads it back, later calls
    // return the same object. The bytes therefore stay valid for the whole run.
    static const BenchFile file(kBenchFile, kSensorWidth, kSensorHeight);
    return file;
}

const BenchFile& largeBenchFile() {
    static const BenchFile file(kLargeBenchFile, kLargeWidth, kLargeHeight);
    return file;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first, as bitmap headers are little-endian; the cast drops the higher bits. 0x4D42
    // comes out as 42 4D, the letters BM.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Indices of a 16-level frame: bands of shading with a little noise, so
// that RLE4 finds runs of both kinds.
std::vector<uint8_t> sixteenLevelFrame() {
    std::vector<uint8_t> levels(static_cast<size_t>(kSensorWidth) * kSensorHeight);
    std::mt19937 random(11);
    for (int32_t y = 0; y < kSensorHeight; ++y)
        for (int32_t x = 0; x < kSensorWidth; ++x) {
            // About one pixel in eight draws noise of 0, 1 or 2; the second number is drawn only
            // for those pixels.
            const int32_t noise = random() % 8 == 0 ? static_cast<int32_t>(random() % 3) : 0;
            // A band is 48 pixels wide along x and moves by two pixels a row: x = 100, y = 50
            // gives 200 / 48 = 4. The sum reaches 35 at the far corner, so the mask wraps it into
            // the 16 indices (35 & 15 = 3).
            levels[static_cast<size_t>(y) * kSensorWidth + x] =
                static_cast<uint8_t>(((x + 2 * y) / 48 + noise) & 15);
        }
    return levels;
}

// An encoded run: count pixels that alternate between the two indices, the first in the high
// nibble. Count must be 1 to 255, since a zero there marks an escape.
void appendRepeat(std::vector<uint8_t>& out, int32_t count, uint8_t first, uint8_t second) {
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(static_cast<uint8_t>(first << 4 | second));
}

// One row of RLE4: runs of a repeated index, and what lies between them as
// absolute runs (padded to an even byte count) or short repeats.
void appendRle4Row(std::vector<uint8_t>& out, const uint8_t* row) {
    int32_t x = 0;
    while (x < kSensorWidth) {
        int32_t run = 1;
        // The run length is stored in one byte, hence the stop at 255; a longer run goes on as a
        // new one.
        while (x + run < kSensorWidth && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 4) {
            appendRepeat(out, run, row[x], row[x]);
            x += run;
            continue;
        }
        int32_t literal = 0;
        // Collects pixels until four equal ones begin. At least one is always taken, since four
        // equal ones at x would have gone out as a repeat above, so the outer loop moves on. The
        // cap of 254 fits the count byte.
        while (x + literal < kSensorWidth && literal < 254) {
            const int32_t at = x + literal;
            const bool runStarts = at + 3 < kSensorWidth && row[at] == row[at + 1] &&
                                   row[at] == row[at + 2] && row[at] == row[at + 3];
            if (runStarts)
                break;
            ++literal;
        }
        // After a zero byte, the values 0, 1 and 2 mean end of line, end of bitmap and a position
        // jump, so an absolute run needs three pixels or more. One or two pixels go out as a
        // repeat instead: indices 3 and 7 become 02 37.
        if (literal < 3) {
            appendRepeat(out, literal, row[x], literal > 1 ? row[x + 1] : 0);
        } else {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(literal));
            const size_t start = out.size();
            // Two pixels a byte, an odd last one with a zero low nibble. Five pixels take three
            // bytes, then one byte of padding makes four.
            for (int32_t i = 0; i < literal; i += 2)
                out.push_back(
                    static_cast<uint8_t>(row[x + i] << 4 | (i + 1 < literal ? row[x + i + 1] : 0)));
            if ((out.size() - start) % 2 != 0)
                out.push_back(0);
        }
        x += literal;
    }
    // The end-of-line escape, written after each row.
    out.push_back(0);
    out.push_back(0);
}

// A 4-bit bitmap of the 16-level frame with a grey ramp for its colours,
// stored plainly or as RLE4, written to a file.
struct FourBitFile {
    std::string path;

    explicit FourBitFile(bool rle)
        : path(rle ? "/tmp/quelo_bmp_read_bench_rle4.bmp" : "/tmp/quelo_bmp_read_bench_4.bmp") {
        const std::vector<uint8_t> levels = sixteenLevelFrame();
        std::vector<uint8_t> data;
        // Plain rows are padded to a multiple of four bytes; 752 pixels take 376, which already is
        // one.
        const int32_t rowBytes = (kSensorWidth / 2 + 3) / 4 * 4;
        // A positive height in the header means the bottom row is stored first.
        for (int32_t y = kSensorHeight - 1; y >= 0; --y) {
            const uint8_t* row = levels.data() + static_cast<size_t>(y) * kSensorWidth;
            if (rle) {
                appendRle4Row(data, row);
                continue;
            }
            for (int32_t i = 0; i < rowBytes; ++i)
                data.push_back(2 * i + 1 < kSensorWidth
                                   ? static_cast<uint8_t>(row[2 * i] << 4 | row[2 * i + 1])
                                   : 0);
        }
        // The end-of-bitmap escape, after the last row's end of line.
        if (rle) {
            data.push_back(0);
            data.push_back(1);
        }
        // Where the pixel data starts: file header, info header and 16 colours of four bytes, 118
        // in all.
        const uint32_t offset = 14 + 40 + 16 * 4;
        std::vector<uint8_t> bytes;
        put16(bytes, 0x4D42);
        put32(bytes, offset + static_cast<uint32_t>(data.size()));
        put32(bytes, 0);
        put32(bytes, offset);
        put32(bytes, 40);
        put32(bytes, kSensorWidth);
        put32(bytes, kSensorHeight);
        put16(bytes, 1);
        put16(bytes, 4);
        // The compression field: 2 is RLE4, 0 is uncompressed.
        put32(bytes, rle ? 2 : 0);
        put32(bytes, static_cast<uint32_t>(data.size()));
        put32(bytes, 2835);
        put32(bytes, 2835);
        put32(bytes, 16);
        put32(bytes, 0);
        // Equal blue, green and red with a zero fourth byte; 17 spreads the 16 indices over 0 to
        // 255.
        for (uint32_t i = 0; i < 16; ++i)
            put32(bytes, i * 17 * 0x010101);
        bytes.insert(bytes.end(), data.begin(), data.end());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the constructor returns.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// Arg: 0 for the plain 4-bit file, 1 for RLE4; 8 for the 8-bit file, 32
// for the large 8-bit one.
void BM_ReadBmpFile(benchmark::State& state) {
    const int64_t kind = state.range(0);
    const bool large = kind == 32;
    // For kinds 0 and 1 the temporary writes its file here and only its path is kept; the file
    // stays on disk.
    const std::string path = kind == 8 ? std::string(kBenchFile)
                             : large   ? std::string(kLargeBenchFile)
                                       : FourBitFile(kind == 1).path;
    std::u16string widePath(path.size(), u'\0');
    wideStrFromAscii(&widePath[0], path.c_str());
    OwnedHeap work{kFirstHeapBytes};
    VC::GrayImage image(large ? kLargeWidth : kSensorWidth, large ? kLargeHeight : kSensorHeight);
    if (kind == 8)
        benchFile();
    if (large)
        largeBenchFile();
    // The large file does not fit the heap: from the ordinary allocator, as
    // the camera reads it.
    BlockHeap* heap = large ? nullptr : &work.heap;
    // Shared by the timed loop and the ratio, so both measure the same read into the same image.
    auto ours = [&] {
        const int32_t status = VC::readImageFromFile(image, widePath.c_str(), heap, 0);
        if (status != VC::kBmpOk)
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        ours();
#ifdef QUELO_HAVE_OPENCV
    auto theirs = [&] {
        cv::Mat decoded = cv::imread(path, cv::IMREAD_GRAYSCALE);
        benchmark::DoNotOptimize(decoded.data);
    };
    cv::setNumThreads(1);
    // A failed imread returns an empty image rather than throwing, and would otherwise be timed as
    // a very quick read.
    if (cv::imread(path, cv::IMREAD_GRAYSCALE).empty())
        state.SkipWithError("OpenCV could not read the file");
    else
        bench::reportRatio(state, "opencv", ours, theirs);
#endif
}
BENCHMARK(BM_ReadBmpFile)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_ReadBmp8FromBuffer(benchmark::State& state) {
    const BenchFile& file = benchFile();
    OwnedHeap work{kFirstHeapBytes};
    VC::GrayImage image(kSensorWidth, kSensorHeight);
    auto ours = [&] {
        const int32_t status =
            VC::readBMPFromBuffer(file.bytes.data(), static_cast<int32_t>(file.bytes.size()),
                                  VC::kBmpColorGray, image, image.pixels, &work.heap);
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        ours();
    // Throughput counts the encoded bytes, headers and colour table included, not the pixels.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
#ifdef QUELO_HAVE_OPENCV
    // Wraps the bytes as a one-row matrix without copying them; the cast is there because the
    // constructor takes a non-const pointer, and decoding only reads.
    const cv::Mat encoded(1, static_cast<int>(file.bytes.size()), CV_8UC1,
                          const_cast<uint8_t*>(file.bytes.data()));
    bench::reportRatio(state, "opencv", ours, [&] {
        cv::Mat decoded = cv::imdecode(encoded, cv::IMREAD_GRAYSCALE);
        benchmark::DoNotOptimize(decoded.data);
    });
#endif
}
BENCHMARK(BM_ReadBmp8FromBuffer)->Unit(benchmark::kMicrosecond);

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
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(decoded.data);
    }
}
BENCHMARK(BM_OpenCvDecodeBmp8)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
