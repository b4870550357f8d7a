// Images reach the linear decoder from the image folder and from logs: any
// size, settings and pixels must give a status, never a read or write outside
// the image or the engine. Beside the decode itself, every input drives one
// scan line through sampling, edges and the run dispatch, with a decoder that
// claims reads at places the bytes choose, and reads back the results.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderApi.h"
#include "decode/linear/LinearDecoderHandle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Bytes taken one after the other; zeros once they run out.
class FuzzBytes {
public:
    FuzzBytes(const uint8_t* bytes, size_t size) : data(bytes), length(size) {}
    uint8_t next() { return position < length ? data[position++] : 0; }
    int32_t nextI32() {
        uint32_t value = 0;
        for (int32_t i = 0; i < 4; ++i)
            value = value << 8 | next();
        return static_cast<int32_t>(value);
    }
    size_t remaining() const { return length - position; }
    const uint8_t* rest() const { return data + position; }

private:
    const uint8_t* data;
    size_t length;
    size_t position = 0;
};

// A side from very small through the coverage map's limit to just beyond it.
int32_t pickSide(uint8_t b) {
    if (b < 200)
        return b % 64;
    if (b < 250)
        return 64 + (b - 200) * 80;
    return 3998 + (b - 250);
}

int32_t pickSetting(FuzzBytes& bytes) {
    static constexpr int32_t kValues[] = {
        std::numeric_limits<int32_t>::min(), -1000000, -7, -1, 0, 1, 2, 3, 5, 8, 10, 15, 16, 17,
        20, 21, 40, 100, 101, 250000, 0x8400, 0x10000, std::numeric_limits<int32_t>::max()};
    const uint8_t b = bytes.next();
    if (b < 128)
        return kValues[b % std::size(kValues)];
    return b - 192;
}

FuzzBytes* claims = nullptr;

// Claims a read or refuses, at a place in the run the bytes choose.
int32_t claimingDecoder(LinearDecoder& engine, WidthDecode& read) {
    const uint8_t verdict = claims->next();
    if (verdict % 3 == 0)
        return kNoSymbol;
    engine.run.symbolStart = static_cast<int8_t>(claims->next());
    engine.run.symbolEnd = static_cast<int8_t>(claims->next());
    engine.run.reversed = claims->next() & 1;
    read.decodability = claims->next() / 100.0f;
    read.checkValid = claims->next() & 1;
    return (verdict % 18) | (claims->next() & 0xF) << kAimModifierShift;
}

const WidthDecoderEntry kClaimingDecoders[] = {
    {symbologyFlag(kCode128), claimingDecoder},
    {kWidthModulatedFlags | kShortQuietZoneFlags, claimingDecoder},
};

// The decoder's clock counts its readings instead of time: the limit cuts an
// input after a fixed amount of work, the same on every run, and the cut
// itself is exercised. Its 9,000 readings let nearly every seed finish.
constexpr int32_t kTimeLimitMs = 10;
uint32_t clockReadings = 0;
uint32_t countReading() { return ++clockReadings; }

LinearDecoderHandle* createCounted() {
    LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
    if (handle != nullptr)
        handle->engine->stopwatch.setUp(countReading);
    return handle;
}

struct FuzzState {
    LinearDecoderHandle* first = createCounted();
    std::vector<uint8_t> pixels;
    std::vector<const uint8_t*> rows;
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

void setImage(FuzzState& s, FuzzBytes& bytes, int32_t rows, int32_t columns) {
    // Small images get pixels of their own; large ones share one row.
    const bool own = static_cast<int64_t>(rows) * columns <= 16384;
    const size_t pixelCount = own ? static_cast<size_t>(rows) * columns : static_cast<size_t>(columns);
    // The bytes given, then zeros: only what they leave is cleared.
    s.pixels.resize(std::max<size_t>(pixelCount, 1));
    const size_t given = std::min(bytes.remaining(), s.pixels.size());
    std::memcpy(s.pixels.data(), bytes.rest(), given);
    std::fill(s.pixels.begin() + static_cast<std::ptrdiff_t>(given), s.pixels.end(), 0);
    s.rows.resize(static_cast<size_t>(std::max(rows, 0)));
    for (int32_t r = 0; r < rows; ++r)
        s.rows[r] = s.pixels.data() + (own ? static_cast<size_t>(r) * columns : 0);
}

void readResults(LinearDecoderHandle* handle) {
    const DecodeResultsHeader* header = linearDecoderGetResultsHeader(handle);
    if (header == nullptr)
        return;
    for (int32_t i = -1; i <= header->count; ++i) {
        const LinearDecodeResult* result = linearDecoderGetResult(handle, i);
        if (result == nullptr)
            continue;
        volatile size_t sink = std::strlen(result->text);
        for (const LinearScanLineResult& line : result->lines)
            sink = sink + std::strlen(line.text);
    }
}

// Results as a search might leave them, with any lengths and line indices.
void leaveResults(LinearDecoder& engine, FuzzBytes& bytes) {
    engine.resultCount = bytes.next() % (kMaxResults + 1);
    for (int32_t i = 0; i < engine.resultCount; ++i) {
        engine.slots[i].textLength = pickSetting(bytes);
        engine.grading.slots[i].selectedLine = pickSetting(bytes);
        engine.grading.slots[i].lines[i % kGradedLines].textLength = static_cast<int16_t>(pickSetting(bytes));
    }
}

void decodeOneLine(LinearDecoder& engine, FuzzBytes& bytes) {
    const int32_t column = pickSetting(bytes);
    const int32_t row = pickSetting(bytes);
    const float columnStep = static_cast<int8_t>(bytes.next()) / 8.0f;
    const float rowStep = static_cast<int8_t>(bytes.next()) / 8.0f;
    engine.line.smallBars = bytes.next() & 1;
    int32_t length = 0;
    if (bytes.next() & 1) {
        if (!engine.clipLineToImage(column, row, columnStep, rowStep))
            return;
        engine.sampleScanLine();
        length = std::max(std::abs(engine.line.lastRow - engine.line.firstRow),
                          std::abs(engine.line.lastColumn - engine.line.firstColumn));
    } else {
        const auto inside = [](int32_t v, int32_t side) { return side > 0 ? std::abs(v % side) : 0; };
        engine.sampleSegment(inside(column, engine.columns), inside(row, engine.rows),
                             inside(pickSetting(bytes), engine.columns), inside(pickSetting(bytes), engine.rows),
                             bytes.next(), bytes.next(), length);
    }
    length = std::max(length, 1);
    const int32_t contrast = bytes.next() % 64;
    const int32_t threshold = 10 * contrast * length;
    if (!engine.extractEdges(threshold, length))
        return;
    engine.candidateFlag = bytes.next() & 1;
    engine.candidateExtent = kEmptyCandidateExtent;
    float decodability = -1.0f;
    uint8_t quietZoneMet = 0;
    uint8_t checkValid = 0;
    claims = &bytes;
    const int32_t value = engine.decodeScanLine(kClaimingDecoders, 2, threshold, length, decodability,
                                                quietZoneMet, checkValid);
    if (value >= 0) {
        ImagePoint first{};
        ImagePoint last{};
        engine.stretchEndPoints(first, last);
        engine.measureElementExtremes(length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzState& s = state();
    if (s.first == nullptr)
        return 0;
    FuzzBytes bytes(data, size);
    const int32_t rows = pickSide(bytes.next());
    const int32_t columns = pickSide(bytes.next());
    int32_t settings[16];
    for (int32_t& setting : settings)
        setting = pickSetting(bytes);
    settings[2] = kTimeLimitMs;
    LinearDecoderHandle* handle = linearDecoderConfigure(
        s.first, settings[0], settings[1], settings[2], settings[3], settings[4], settings[5],
        settings[6], settings[7], settings[8], settings[9], settings[10], settings[11], settings[12],
        settings[13], settings[14], settings[15]);
    if (handle == nullptr)
        return 0;
    setImage(s, bytes, rows, columns);
    // Half the inputs note Pharmacode's runs for a Pharmacode decode after.
    const bool pharmacodeAfter = (settings[1] & 0x100) != 0;
    linearDecoderExpectPharmacode(handle, pharmacodeAfter ? 1 : 0);
    linearDecoderDecode(handle, rows, columns, s.rows.data());
    readResults(handle);
    // The same image for one bar symbology, as the tool decodes the kinds
    // after all linear: it may go over the record of the decode before.
    const int32_t later = pharmacodeAfter ? static_cast<int32_t>(kPharmacode) : 1 + (settings[0] & 0xFF) % 7;
    LinearDecoderHandle* again = linearDecoderConfigure(
        s.first, settings[0], later, settings[2], settings[3], settings[4], settings[5],
        settings[6], settings[7], settings[8], settings[9], settings[10], settings[11], settings[12],
        settings[13], settings[14], settings[15]);
    if (again != nullptr) {
        linearDecoderDecodeSameImage(again, rows, columns, s.rows.data());
        readResults(again);
        linearDecoderDestroyHandle(&again);
    }

    LinearDecoder& engine = *handle->engine;
    if (engine.rows == rows && engine.columns == columns && engine.rowPointers == s.rows.data()) {
        for (int32_t line = 0; line < 4 && bytes.remaining() > 0; ++line)
            decodeOneLine(engine, bytes);
        leaveResults(engine, bytes);
        readResults(handle);
    }
    linearDecoderDestroyHandle(&handle);
    return 0;
}
