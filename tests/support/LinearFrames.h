#pragma once

// Frames of linear symbols made by tests/fixtures/linear_frames.py (and the
// benchmark corpus by bench/make_linear_corpus.py): 8-bit PGM images with the
// codes each holds, and a decode of one as the Barcode tool calls the linear
// decoder.
#include "decode/linear/LinearDecoderApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace linearframes {

struct FramePoint {
    double row;
    double column;
};

struct FrameCode {
    int32_t symbology = 0;
    std::string text;
    FramePoint corners[4] = {}; // upper left, lower left, lower right, upper right of the bars
};

struct Frame {
    std::string name;
    int32_t select = -1;
    int32_t bar = 0;
    int32_t space = 255;
    int32_t status = 0; // of every read
    std::vector<FrameCode> codes;
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<uint8_t> pixels;
};

inline std::string hexBytes(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A binary PGM of 8-bit values; false when the file is not one.
inline bool readPgm(const std::string& path, Frame& frame) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string data = whole.str();
    std::istringstream header(data);
    std::string magic;
    int64_t columns = 0;
    int64_t rows = 0;
    int64_t maximum = 0;
    header >> magic >> columns >> rows >> maximum;
    if (!header || magic != "P5" || maximum != 255 || columns <= 0 || rows <= 0 || columns > 8000 || rows > 8000)
        return false;
    const int64_t start = static_cast<int64_t>(header.tellg()) + 1;
    if (start + rows * columns > static_cast<int64_t>(data.size()))
        return false;
    frame.rows = static_cast<int32_t>(rows);
    frame.columns = static_cast<int32_t>(columns);
    frame.pixels.assign(data.begin() + start, data.begin() + start + rows * columns);
    return true;
}

// The frames of a folder's frames.txt, each with its pixels.
inline std::vector<Frame> loadFrames(const std::string& folder) {
    std::ifstream in(folder + "/frames.txt");
    std::vector<Frame> frames;
    Frame frame;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "frame") {
            frame = Frame{};
            fields >> frame.name;
        } else if (key == "file") {
            std::string file;
            fields >> file;
            if (!readPgm(folder + "/" + file, frame))
                frame.name += " (unreadable)";
        } else if (key == "select") {
            fields >> frame.select;
        } else if (key == "grey") {
            fields >> frame.bar >> frame.space;
        } else if (key == "status") {
            fields >> frame.status;
        } else if (key == "code") {
            FrameCode code;
            std::string hex;
            fields >> code.symbology >> hex;
            code.text = hexBytes(hex);
            for (FramePoint& corner : code.corners)
                fields >> corner.row >> corner.column;
            frame.codes.push_back(code);
        } else if (key == "end") {
            frames.push_back(frame);
        }
    }
    return frames;
}

#ifdef QUELO_FIXTURE_DIR
// The frames of the fixture folder, loaded once for a test program.
inline const std::vector<Frame>& fixtureFrames() {
    static const std::vector<Frame> loaded = loadFrames(QUELO_FIXTURE_DIR "/linear_frames");
    return loaded;
}
#endif

// The settings of a decode, as the Barcode tool passes them.
struct DecodeSettings {
    int32_t maxCodes = 10;
    int32_t symbology = -1;
    int32_t timeLimitMs = 1000;
    int32_t grading = 1;
    int32_t checkRequired = 0;
    int32_t quietZone = 10;
    int32_t pharmacodeDirection = 0;
};

struct CodeRead {
    int32_t status;
    int32_t symbology;
    std::string text;
    std::string aimId;
    int32_t corners[8];
    float grades[kResultGradeValues];
    uint8_t selectedLine;
};

struct FrameDecode {
    int32_t answer = 0;
    int32_t timedOut = 0;
    int32_t status = 0; // the header's
    std::vector<CodeRead> codes;
};

// Called on the configured handle before the decode, e.g. to put the engine on
// a test's clock.
using PrepareDecode = void (*)(LinearDecoderHandle* handle);

// The frame's rows, one pointer a row.
inline std::vector<const uint8_t*> rowsOf(const Frame& frame) {
    std::vector<const uint8_t*> rows;
    for (int32_t r = 0; r < frame.rows; ++r)
        rows.push_back(frame.pixels.data() + static_cast<size_t>(r) * frame.columns);
    return rows;
}

// A handle on the engine with these settings.
inline LinearDecoderHandle* configureFor(LinearDecoderHandle* engine, const DecodeSettings& settings) {
    return linearDecoderConfigure(engine, settings.maxCodes, settings.symbology, settings.timeLimitMs,
                                  settings.grading, settings.checkRequired, settings.checkRequired,
                                  settings.quietZone, 0, 2, settings.pharmacodeDirection, 2, 8, -1, -1, -1, -1);
}

// What the handle's last decode, which answered `answer`, left.
inline FrameDecode readDecode(LinearDecoderHandle* handle, int32_t answer) {
    FrameDecode decode;
    decode.answer = answer;
    const DecodeResultsHeader* header = linearDecoderGetResultsHeader(handle);
    decode.timedOut = header->flag;
    decode.status = header->status;
    for (int32_t i = 0; i < header->count; ++i) {
        const LinearDecodeResult* r = linearDecoderGetResult(handle, i);
        if (r == nullptr)
            continue;
        CodeRead code{};
        code.status = r->status;
        code.symbology = r->symbology;
        code.text.assign(r->text, r->textLength);
        code.aimId.assign(r->text - 3, 3);
        for (int32_t k = 0; k < 8; ++k)
            code.corners[k] = r->corners[k];
        std::copy(r->grades, r->grades + kResultGradeValues, code.grades);
        code.selectedLine = r->selectedLine;
        decode.codes.push_back(code);
    }
    return decode;
}

// One decode of the frame: engine and handle created and destroyed around it.
inline FrameDecode decodeFrame(const Frame& frame, const DecodeSettings& settings,
                               PrepareDecode prepare = nullptr) {
    const std::vector<const uint8_t*> rows = rowsOf(frame);
    LinearDecoderHandle* engine = linearDecoderCreate(752, 752);
    LinearDecoderHandle* handle = configureFor(engine, settings);
    if (prepare != nullptr)
        prepare(handle);
    const FrameDecode decode =
        readDecode(handle, linearDecoderDecode(handle, frame.rows, frame.columns, rows.data()));
    linearDecoderDestroyHandle(&handle);
    linearDecoderDestroy(&engine);
    return decode;
}

// The largest distance of a read's corners from the code's, in pixels.
inline double cornerError(const CodeRead& read, const FrameCode& code) {
    double worst = 0.0;
    for (int32_t k = 0; k < 4; ++k) {
        const double dr = read.corners[2 * k] - code.corners[k].row;
        const double dc = read.corners[2 * k + 1] - code.corners[k].column;
        const double d = dr * dr + dc * dc;
        worst = d > worst ? d : worst;
    }
    return std::sqrt(worst);
}

} // namespace linearframes
