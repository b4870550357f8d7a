// The postal read comparison: Postnet and Intelligent Mail frames of
// bench/make_postal_corpus.py read as the Barcode tool reads them, counted
// per symbology and look: found (a result of any status), read (status 0 with
// the text drawn), misread (any other text at status 0, or any result on a
// frame without a code), and located (the bar-row search's score is one it
// reads a row of, and the row lies on the code), so that a miss shows
// whether the search or the decoder lost it.
// No public decoder reads these codes: zint's input is the only reference.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/LinearDecoderConfig.h"
#include "decode/linear/LinearDecoderHandle.h"
#include "support/LinearFrames.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using linearframes::Frame;
using linearframes::FramePoint;

struct Counts {
    int32_t frames = 0;
    int32_t located = 0;
    int32_t found = 0;
    int32_t read = 0;
    int32_t misread = 0;
};

// Whether a point lies on the code's bars, a few pixels of slack around them.
bool onCode(const linearframes::FrameCode& code, ImagePoint p) {
    constexpr double kSlack = 4.0;
    const FramePoint* c = code.corners;
    const FramePoint start = {(c[0].row + c[1].row) / 2, (c[0].column + c[1].column) / 2};
    const FramePoint end = {(c[2].row + c[3].row) / 2, (c[2].column + c[3].column) / 2};
    const double length = std::hypot(end.row - start.row, end.column - start.column);
    const double halfHeight = std::hypot(c[1].row - c[0].row, c[1].column - c[0].column) / 2;
    const double ur = (end.row - start.row) / length;
    const double uc = (end.column - start.column) / length;
    const double along = (p.row - start.row) * ur + (p.column - start.column) * uc;
    const double across = (p.row - start.row) * uc - (p.column - start.column) * ur;
    return along >= -kSlack && along <= length + kSlack && std::abs(across) <= halfHeight + kSlack;
}

// The postal row search alone on the frame: its score and the row's ends.
struct Location {
    int32_t score = 0;
    ImagePoint first{};
    ImagePoint last{};
};

Location locate(const Frame& frame) {
    std::vector<const uint8_t*> rows;
    for (int32_t r = 0; r < frame.rows; ++r)
        rows.push_back(frame.pixels.data() + static_cast<size_t>(r) * frame.columns);
    LinearDecoderHandle* handle = linearDecoderCreate(752, 752);
    LinearDecoder& engine = *handle->engine;
    engine.clampConfig(kDefaultLinearDecoderConfig, frame.rows, frame.columns);
    engine.setImage(frame.rows, frame.columns, rows.data());
    Location at;
    int32_t pitch = 0;
    at.score = frame.select == kPostnet
                   ? engine.locatePostnetRow(0, 0, frame.columns - 1, frame.rows - 1, at.first,
                                             at.last, pitch)
                   : engine.locateIntelligentMailRow(0, 0, frame.columns - 1, frame.rows - 1,
                                                     at.first, at.last, pitch);
    linearDecoderDestroy(&handle);
    return at;
}

std::string kindOf(const std::string& name) {
    const size_t end = name.rfind('_');
    return end == std::string::npos ? name : name.substr(0, end);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::vector<Frame> frames = linearframes::loadFrames(argv[1]);
    std::map<std::string, Counts> table;
    linearframes::DecodeSettings settings;
    settings.maxCodes = 1;
    for (const Frame& frame : frames) {
        settings.symbology = frame.select;
        const linearframes::FrameDecode decode = linearframes::decodeFrame(frame, settings);
        Counts& counts = table[kindOf(frame.name)];
        ++counts.frames;
        if (frame.codes.empty()) {
            counts.misread += static_cast<int32_t>(decode.codes.size());
            continue;
        }
        const linearframes::FrameCode& code = frame.codes[0];
        bool read = false;
        for (const linearframes::CodeRead& r : decode.codes) {
            read = read || (r.status == 0 && r.text == code.text);
            counts.misread += r.status == 0 && r.text != code.text ? 1 : 0;
        }
        counts.found += decode.codes.empty() ? 0 : 1;
        counts.read += read ? 1 : 0;
        const Location at = locate(frame);
        // The least score the search reads a row of.
        const int32_t enough = frame.select == kPostnet ? 10 : 50;
        const bool located = at.score >= enough && onCode(code, at.first) && onCode(code, at.last);
        counts.located += located ? 1 : 0;
        if (!read)
            std::printf("miss %-32s %s: score %d, row (%d,%d)-(%d,%d)%s\n", frame.name.c_str(),
                        decode.codes.empty() ? "nothing found" : "found, not read", at.score,
                        at.first.row, at.first.column, at.last.row, at.last.column,
                        located ? "" : ", not located");
    }
    std::printf("\n%-32s %7s %8s %6s %5s %8s\n", "frames", "count", "located", "found", "read",
                "misread");
    for (const auto& [kind, c] : table)
        std::printf("%-32s %7d %8d %6d %5d %8d\n", kind.c_str(), c.frames, c.located, c.found,
                    c.read, c.misread);
    return 0;
}
