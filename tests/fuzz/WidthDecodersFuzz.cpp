// The width decoders read element runs measured in any image: every run of
// widths, with any spare-element limit, grading and Pharmacode direction,
// must give a read inside the run or none, never a read or write outside
// the engine, and leave the run as it was. The bytes choose the settings,
// then one byte per element (1 to 4 modules and an offset of up to a third
// of a module), then the pixels Postnet traces its bars in.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderApi.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "tests/fuzz/FuzzHarness.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kImageRows = 48;
constexpr int32_t kLineRow = kImageRows / 2;
constexpr float kSamplesPerModule = 3.0f;
constexpr float kMargin = 10.0f;
constexpr int32_t kSpareLimits[] = {0, -1, 1, 2, 5, kMaxElements, std::numeric_limits<int32_t>::max()};

struct FuzzState {
    LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
    std::vector<uint8_t> pixels;
    std::vector<const uint8_t*> rows;
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

float widthOf(uint8_t b) {
    const float modules = 1.0f + (b & 3) + ((b >> 2) - 32) / 96.0f;
    return modules * kSamplesPerModule;
}

// The run's edges from the left margin on, the line along one image row.
int32_t layRun(LinearDecoder& engine, const uint8_t* bytes, int32_t count) {
    ElementRun& run = engine.run;
    run.count = count;
    run.edgeCount = count + 1;
    float position = kMargin;
    for (int32_t i = 0; i < count; ++i) {
        run.edgePositions[i] = position;
        run.edgeIndices[i] = i;
        run.widths[i] = widthOf(bytes[i]);
        position += run.widths[i];
    }
    run.edgePositions[count] = position;
    run.edgeIndices[count] = count;
    return static_cast<int32_t>(position + kMargin) + 1;
}

void setImage(FuzzState& s, LinearDecoder& engine, int32_t columns, const uint8_t* bytes, size_t size) {
    s.pixels.assign(static_cast<size_t>(kImageRows) * columns, 200);
    fuzz::repeatBytes(s.pixels.data(), s.pixels.size(), bytes, size);
    s.rows.resize(kImageRows);
    for (int32_t r = 0; r < kImageRows; ++r)
        s.rows[r] = s.pixels.data() + static_cast<size_t>(r) * columns;
    engine.setImage(kImageRows, columns, s.rows.data());
    ScanLine& line = engine.line;
    line.sampleCount = columns;
    for (int32_t i = 0; i < columns; ++i) {
        line.sampleRows[i] = kLineRow;
        line.sampleColumns[i] = i;
    }
}

void check(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzState& s = state();
    if (s.handle == nullptr || size < 3)
        return 0;
    // Two bytes of settings, up to 300 widths, then pixels (the widths' own
    // bytes again when none are left).
    LinearDecoder& engine = *s.handle->engine;
    engine.active.spareElements = kSpareLimits[data[0] % std::size(kSpareLimits)];
    engine.active.grading = data[1] & 1;
    engine.active.pharmacodeDirection = (data[1] >> 1) % (kMaxPharmacodeDirection + 1);
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(size - 2), kMaxElements);
    const uint8_t* widths = data + 2;
    const size_t pixelBytes = size - 2 - static_cast<size_t>(count);
    const int32_t columns = layRun(engine, widths, count);
    setImage(s, engine, columns, pixelBytes > 0 ? widths + count : widths,
             pixelBytes > 0 ? pixelBytes : static_cast<size_t>(count));

    for (const WidthDecoderEntry& entry : kWidthDecoders) {
        layRun(engine, widths, count);
        const std::vector<float> before(engine.run.widths, engine.run.widths + count);
        engine.run.symbolStart = engine.run.symbolEnd = -1;
        WidthDecode read = {400, -1.0f, kCheckFailed};
        const int32_t value = entry.decode(engine, read);
        check(std::equal(before.begin(), before.end(), engine.run.widths));
        if (value < 0)
            continue;
        check(entry.flag == symbologyFlag(symbologyOf(value)));
        check(engine.run.symbolStart >= 0 && engine.run.symbolStart < engine.run.symbolEnd &&
              engine.run.symbolEnd <= count);
        check(engine.decoded.length >= 0 && engine.decoded.length < kTextCapacity &&
              engine.decoded.text[engine.decoded.length] == '\0');
        check(read.checkValid == kCheckPassed || read.checkValid == kCheckFailed);
    }
    return 0;
}
