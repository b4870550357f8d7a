// Camera images through the whole QR decoder, its image front end and
// grading included: any pixels and sizes must give a header and records
// within their bounds, never a read or write outside the image or the
// engine's buffers.
#include "decode/matrix/qr/QrDecoder.h"
#include "tests/fuzz/FuzzHarness.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kHeader = 3;
constexpr int32_t kLargestSide = 128;
// Images of noise can hold many false triples and run to the tool's real
// limit of a second. The harness's clock counts checkpoints instead, so an
// input is cut after a fixed amount of work, the same on every run, and the
// cut itself is exercised. No seed that completes needs more checks.
constexpr int32_t kCheckpointLimit = 10000;

int64_t checkpointsRead = 0;
int64_t countCheckpoint() { return ++checkpointsRead; }

QrDecoder* engine() {
    static QrDecoder* decoder = [] {
        QrDecoder* created = qrDecoderCreate(0, 0);
        if (created != nullptr) {
            // One reading is one "millisecond".
            created->timer->readCounter = countCheckpoint;
            created->timer->frequency = 1000;
        }
        return created;
    }();
    return decoder;
}

// Byte 2 picks the settings a caller can give.
QrDecoderConfig configOf(uint8_t bits) {
    QrDecoderConfig config;
    config.maxCodes = 1 + (bits & 3);
    config.polarityMode = 1 + (bits >> 2) % 3;
    config.symbolKinds = (bits >> 4) % 3;
    config.relaxedQuietZone = (bits >> 6) & 1;
    config.gradingMask = 1;
    config.prefilter = bits >> 7;
    config.timeLimitMs = kCheckpointLimit;
    return config;
}

void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

// Bytes 0 and 1: width and height; then the pixels row by row, repeated to
// fill the image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size <= kHeader)
        return 0;
    const int32_t width = 1 + data[0] % kLargestSide;
    const int32_t height = 1 + data[1] % kLargestSide;
    const QrDecoderConfig config = configOf(data[2]);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    fuzz::repeatBytes(pixels.data(), pixels.size(), data + kHeader, size - kHeader);
    std::vector<const uint8_t*> rows;
    for (int32_t r = 0; r < height; ++r)
        rows.push_back(pixels.data() + static_cast<size_t>(r) * width);

    QrDecoderHandle* handle = qrDecoderConfigure(engine(), config);
    const int32_t returned = qrDecoderDecode(handle, height, width, rows.data());
    const DecodeResultsHeader* header = qrDecoderGetResultsHeader(handle);
    check(returned == (header->flag == kDecodeTimedOut ? kQrDecodeStopped : kQrDecodeComplete));
    check(header->count >= 0 && header->count <= config.maxCodes);
    for (int32_t i = 0; i <= header->count; ++i) {
        const QrDecodeResult* result = qrDecoderGetResult(handle, i);
        check(result->textLength >= 0 && result->textLength <= kQrMaxTextUnits);
        check(result->text[result->textLength] == 0);
        for (float grade : result->grades)
            check(grade >= -1.0f && grade <= 100.0f);
    }
    qrDecoderDestroyHandle(&handle);
    return 0;
}
