// Read rate and time of the linear decoder on the corpus of
// bench/make_linear_corpus.py, side by side with zxing-cpp and zbar on the
// same frames when they are installed (found by bench/CMakeLists.txt). Each
// is asked for the frame's one symbology, and for every linear one on a frame
// without a code. Ours reads twice: through its call interface (engine and
// handle made and destroyed around the decode, 1000 ms, up to 10 codes), and
// through the Barcode tool's run with the tool's defaults and one code
// wanted, which stops at the first code accepted. Postal texts count in our
// forms: Postnet with its check digit, Intelligent Mail's fields dashed. A
// frame whose code stands too close to its edge expects ours to refuse it
// for its quiet zone (status 8, the tool's failed read "no quiet zone"); it
// counts in the table of looks only.
//
//   cmake --build build/bench --target linear_compare
//   (or build/bench/bench/quelo_linear_compare <corpus folder>)
#if QUELO_HAVE_ZBAR
#include "ZbarReader.h"
#endif
#if QUELO_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>
#endif

#include "ChildRead.h"

#include "support/BarcodeInspection.h"
#include "support/LinearFrames.h"

#include "decode/linear/LinearSymbology.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using linearframes::Frame;

const std::map<int32_t, const char*> kNames = {
    {kCode128, "Code 128"}, {kCode39, "Code 39"}, {kCodabar, "Codabar"}, {kInterleaved2of5, "Interleaved 2 of 5"},
    {kEan13, "EAN-13"},     {kEan8, "EAN-8"},     {kUpcE, "UPC-E"},     {kPostnet, "Postnet"},
    {kIntelligentMail, "Intelligent Mail"}, {kPharmacode, "Pharmacode"}, {0, "no code"},
};

// Our selection of every width-modulated symbology, as the Barcode tool's "all linear".
constexpr int32_t kAllLinear = -1;

// A decoder's texts for a frame.
using Reader = std::vector<std::string> (*)(const Frame& frame, int32_t symbology);

// The 12-digit UPC-A number of an 8-digit UPC-E (number system 0 or 1), as
// ISO/IEC 15420 expands it; the form our decoder reports.
std::string expandUpcE(const std::string& e) {
    if (e.size() != 8)
        return e;
    const std::string d = e.substr(1, 6);
    std::string body;
    switch (d[5]) {
    case '0':
    case '1':
    case '2': body = d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3); break;
    case '3': body = d.substr(0, 3) + "00000" + d.substr(3, 2); break;
    case '4': body = d.substr(0, 4) + "00000" + d[4]; break;
    default: body = d.substr(0, 5) + "0000" + d[5]; break;
    }
    return e[0] + body + e[7];
}

std::vector<std::string> readOurs(const Frame& frame, int32_t symbology) {
    linearframes::DecodeSettings settings;
    settings.symbology = symbology;
    const linearframes::FrameDecode decode = linearframes::decodeFrame(frame, settings);
    std::vector<std::string> texts;
    // Codes reported with another status than the frame expects (a code
    // found but not confirmed where a read is expected) are not reads.
    for (const linearframes::CodeRead& read : decode.codes)
        if (read.status == frame.status && decode.timedOut == 0)
            texts.push_back(read.text);
    return texts;
}

// A code found whose quiet zone was not free.
constexpr int32_t kNoQuietZoneStatus = 8;

// The Barcode tool's selection of our symbology (of every linear one for kAllLinear).
int32_t toolSelection(int32_t symbology) {
    switch (symbology) {
    case kCode128: return Insp::kBarcodeCode128;
    case kCode39: return Insp::kBarcodeCode39;
    case kCodabar: return Insp::kBarcodeCodabar;
    case kInterleaved2of5: return Insp::kBarcodeInterleaved2of5;
    case kEan13: return Insp::kBarcodeEan13;
    case kEan8: return Insp::kBarcodeEan8;
    case kUpcE: return Insp::kBarcodeUpcE;
    case kPostnet: return Insp::kBarcodePostnet;
    case kIntelligentMail: return Insp::kBarcodeIntelligentMail;
    case kPharmacode: return Insp::kBarcodePharmacode;
    default: return Insp::kBarcodeAllLinear;
    }
}

std::vector<std::string> readThroughTool(const Frame& frame, int32_t symbology) {
    // One inspection for every frame, as in the program, so the time is the run's alone.
    static barcodeinspection::BarcodeInspection b;
    std::vector<std::string> texts;
    if (frame.rows != barcodeinspection::kHeight || frame.columns != barcodeinspection::kWidth ||
        !b.select(toolSelection(symbology)))
        return texts;
    b.run(frame.pixels);
    for (int32_t i = 0; i < b.tool->myResultBarcodeCount; ++i)
        texts.push_back(b.code(i));
    // The tool keeps no text of a failed read: a refusal for the quiet zone
    // stands for the code the frame expects refused.
    if (frame.status == kNoQuietZoneStatus && !frame.codes.empty())
        for (int32_t i = 0; i < b.tool->myResultBadBarcodeCount; ++i)
            if (b.tool->myResultBadBarcodes[i]->myReason == Insp::kBadReadLinearNoQuietZone)
                texts.push_back(frame.codes[0].text);
    return texts;
}

#if QUELO_HAVE_ZXING
ZXing::BarcodeFormat zxingFormat(int32_t symbology) {
    switch (symbology) {
    case kCode128: return ZXing::BarcodeFormat::Code128;
    case kCode39: return ZXing::BarcodeFormat::Code39;
    case kCodabar: return ZXing::BarcodeFormat::Codabar;
    case kInterleaved2of5: return ZXing::BarcodeFormat::ITF;
    case kEan13: return ZXing::BarcodeFormat::EAN13;
    case kEan8: return ZXing::BarcodeFormat::EAN8;
    case kUpcE: return ZXing::BarcodeFormat::UPCE;
    default: return ZXing::BarcodeFormat::LinearCodes;
    }
}

std::vector<std::string> readZxing(const Frame& frame, int32_t symbology) {
    ZXing::DecodeHints hints;
    hints.setFormats(zxingFormat(symbology));
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setReturnCodabarStartEnd(true);
    hints.setValidateCode39CheckSum(false);
    hints.setValidateITFCheckSum(false);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore);
    const ZXing::ImageView image(frame.pixels.data(), frame.columns, frame.rows, ZXing::ImageFormat::Lum);
    std::vector<std::string> texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(image, hints)) {
        if (!result.isValid())
            continue;
        const std::string text = result.text();
        texts.push_back(symbology == kUpcE ? expandUpcE(text) : text);
    }
    return texts;
}
#endif

} // namespace

#if QUELO_HAVE_ZBAR
namespace zbarpeer {

zbar_symbol_type_t zbarType(int32_t symbology) {
    switch (symbology) {
    case kCode128: return ZBAR_CODE128;
    case kCode39: return ZBAR_CODE39;
    case kCodabar: return ZBAR_CODABAR;
    case kInterleaved2of5: return ZBAR_I25;
    case kEan13: return ZBAR_EAN13;
    case kEan8: return ZBAR_EAN8;
    case kUpcE: return ZBAR_UPCE;
    default: return ZBAR_NONE;
    }
}

std::vector<std::string> readZbar(const Frame& frame, int32_t symbology) {
    const zbar_symbol_type_t type = zbarType(symbology);
    if (type == ZBAR_NONE && symbology != kAllLinear)
        return {};
    std::vector<std::string> texts =
        scanGrey(frame.pixels.data(), frame.columns, frame.rows, [&](zbar_image_scanner_t* scanner) {
            const zbar_symbol_type_t allLinear[] = {ZBAR_CODE128, ZBAR_CODE39, ZBAR_CODABAR, ZBAR_I25,
                                                    ZBAR_EAN13,   ZBAR_EAN8,   ZBAR_UPCE,    ZBAR_UPCA};
            for (const zbar_symbol_type_t t : allLinear)
                if (type == t || symbology == kAllLinear)
                    zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_ENABLE, 1);
            zbar_image_scanner_set_config(scanner, ZBAR_I25, ZBAR_CFG_MIN_LEN, 2);
        });
    if (symbology == kUpcE)
        for (std::string& text : texts)
            text = expandUpcE(text);
    return texts;
}

} // namespace zbarpeer
#endif

namespace {

struct Tally {
    int32_t read = 0;
    int32_t misread = 0; // a text other than the code's, or any text without a code
    int32_t noRead = 0;
    std::vector<double> ms;

    double median() {
        if (ms.empty())
            return 0.0;
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
};

struct Decoder {
    const char* name;
    Reader read;
    // Ours: Pharmacode and the postal codes, which the public decoders do not read.
    bool ours;
    // Read in a child process (bench/ChildRead.h).
    bool inChild = false;
};

bool ownSymbology(int32_t symbology) {
    return symbology == kPharmacode || symbology == kPostnet || symbology == kIntelligentMail;
}

// The code lies wholly inside the frame.
bool inFrame(const Frame& frame) {
    for (const linearframes::FrameCode& code : frame.codes)
        for (const linearframes::FramePoint& p : code.corners)
            if (p.row < 4 || p.column < 4 || p.row > frame.rows - 5 || p.column > frame.columns - 5)
                return false;
    return true;
}

// The angle the corpus script names the frame by, to the degree.
int32_t angleOf(const Frame& frame) {
    const size_t at = frame.name.find("_a");
    return at == std::string::npos ? 0 : static_cast<int32_t>(std::lround(std::atof(frame.name.c_str() + at + 2)));
}

// The look the corpus script names the frame by (its name's first word).
const char* const kLooks[] = {"sweep",  "clean", "blurred", "low",  "tight",  "nothing", "noisy",  "glare",
                              "growth", "loss",  "tilt",    "motion", "dots", "uneven", "jpeg", "cylinder"};
constexpr int32_t kSweep = 0;
constexpr int32_t kTight = 4;
// The camera looks from here on are tallied by symbology too, a row each.
constexpr int32_t kFirstCameraLook = 7;
constexpr int32_t kLookStride = 100; // a camera look's row: look * stride + symbology

int32_t lookOf(const Frame& frame) {
    const std::string first = frame.name.substr(0, frame.name.find('_'));
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kLooks)); ++k)
        if (first == kLooks[k])
            return k;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder made by bench/make_linear_corpus.py>\n", argv[0]);
        return 2;
    }
    const std::vector<Frame> frames = linearframes::loadFrames(argv[1]);
    std::vector<Decoder> decoders = {{"quelo", readOurs, true}, {"quelo tool", readThroughTool, true}};
#if QUELO_HAVE_ZXING
    decoders.push_back({"zxing-cpp", readZxing, false, true});
#endif
#if QUELO_HAVE_ZBAR
    decoders.push_back({"zbar", zbarpeer::readZbar, false});
#endif
    // [decoder][symbology] and [decoder][angle]
    std::vector<std::map<int32_t, Tally>> bySymbology(decoders.size());
    std::vector<std::map<int32_t, Tally>> byAngle(decoders.size());
    std::vector<std::map<int32_t, Tally>> byLook(decoders.size());
    std::vector<std::map<int32_t, Tally>> bySymbologyOffSweep(decoders.size());
    std::vector<std::map<int32_t, Tally>> byCameraLook(decoders.size());
    // Frames with a code that ours did not read and a peer did, and frames ours misread.
    std::vector<std::string> behind;
    std::vector<std::string> misread;
    std::vector<std::string> died;
    // The reads made in a child process, [decoder][frame], before any other is timed.
    std::vector<std::vector<bench::ChildRead>> childReads(decoders.size());
    for (size_t d = 0; d < decoders.size(); ++d)
        if (decoders[d].inChild)
            childReads[d] = bench::readEachInChildren(frames.size(), [&](size_t i) {
                const Frame& frame = frames[i];
                const int32_t symbology = frame.codes.empty() ? 0 : frame.codes[0].symbology;
                if (!inFrame(frame) || ownSymbology(symbology))
                    return std::vector<std::string>{};
                return decoders[d].read(frame, symbology == 0 ? kAllLinear : symbology);
            });
    int32_t skipped = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        const Frame& frame = frames[f];
        if (!inFrame(frame)) {
            ++skipped;
            continue;
        }
        const int32_t symbology = frame.codes.empty() ? 0 : frame.codes[0].symbology;
        bool oursRead = true;
        std::string peersRead;
        for (size_t d = 0; d < decoders.size(); ++d) {
            if (ownSymbology(symbology) && !decoders[d].ours)
                continue;
            // A frame without a code is offered as every linear symbology.
            const int32_t asked = symbology == 0 ? kAllLinear : symbology;
            std::vector<std::string> texts;
            double ms = 0.0;
            if (decoders[d].inChild) {
                bench::ChildRead& r = childReads[d][f];
                if (r.died)
                    died.push_back(frame.name + ": " + decoders[d].name);
                texts = std::move(r.texts);
                ms = r.ms;
            } else {
                const auto start = std::chrono::steady_clock::now();
                texts = decoders[d].read(frame, asked);
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
            const int32_t look = lookOf(frame);
            std::vector<Tally*> tallies = {&byLook[d][look]};
            if (look != kTight)
                tallies.push_back(&bySymbology[d][symbology]);
            if (symbology != 0 && look != kTight)
                tallies.push_back(&byAngle[d][angleOf(frame)]);
            if (look != kSweep && look != kTight)
                tallies.push_back(&bySymbologyOffSweep[d][symbology]);
            if (look >= kFirstCameraLook)
                tallies.push_back(&byCameraLook[d][look * kLookStride + symbology]);
            for (Tally* tally : tallies) {
                Tally& t = *tally;
                t.ms.push_back(ms);
                if (frame.codes.empty()) {
                    t.misread += texts.empty() ? 0 : 1;
                    t.read += texts.empty() ? 1 : 0;
                    continue;
                }
                const std::string& want = frame.codes[0].text;
                const bool read = std::find(texts.begin(), texts.end(), want) != texts.end();
                if (tally == tallies.front()) {
                    if (d == 0)
                        oursRead = read;
                    else if (read && !decoders[d].ours)
                        peersRead += std::string(" ") + decoders[d].name;
                }
                const bool other = std::any_of(texts.begin(), texts.end(), [&](const std::string& s) { return s != want; });
                if (tally == tallies.front() && other && decoders[d].ours) {
                    std::string line = frame.name + ": " + decoders[d].name + " read";
                    for (const std::string& text : texts)
                        line += " \"" + text + "\"";
                    misread.push_back(line + ", the code is \"" + want + "\"");
                }
                t.read += read ? 1 : 0;
                t.misread += other ? 1 : 0;
                t.noRead += texts.empty() ? 1 : 0;
            }
        }
        if (!oursRead && !peersRead.empty() && lookOf(frame) != kTight)
            behind.push_back(frame.name + ":" + peersRead);
    }
    std::printf("%zu frames, %d left out (the code runs off the frame)\n", frames.size(), skipped);
    std::printf("read / misread / no read, median ms a frame; a frame without a code counts read when nothing is read;\n"
                "ours reads a tight frame when it refuses the code for its quiet zone\n\n");
    enum class Key { symbology, angle, look, lookAndSymbology };
    auto printTable = [&](const char* first, std::vector<std::map<int32_t, Tally>>& tables, Key kind) {
        const int width = kind == Key::lookAndSymbology ? 28 : 20;
        std::printf("%-*s", width, first);
        for (const Decoder& d : decoders)
            std::printf(" | %-24s", d.name);
        std::printf("\n");
        std::map<int32_t, bool> keys;
        for (auto& table : tables)
            for (auto& [key, tally] : table)
                keys[key] = true;
        for (const auto& [key, unused] : keys) {
            if (kind == Key::symbology)
                std::printf("%-*s", width, kNames.at(key));
            else if (kind == Key::look)
                std::printf("%-*s", width, kLooks[key]);
            else if (kind == Key::lookAndSymbology)
                std::printf("%-*s", width,
                            (std::string(kLooks[key / kLookStride]) + " " + kNames.at(key % kLookStride)).c_str());
            else
                std::printf("%-*s", width, (std::to_string(key) + " degrees").c_str());
            for (auto& table : tables) {
                auto it = table.find(key);
                if (it == table.end()) {
                    std::printf(" | %-24s", "-");
                    continue;
                }
                Tally& t = it->second;
                char cell[64];
                std::snprintf(cell, sizeof cell, "%3d / %2d / %3d  %6.2f ms", t.read, t.misread, t.noRead, t.median());
                std::printf(" | %-24s", cell);
            }
            std::printf("\n");
        }
        std::printf("\n");
    };
    printTable("symbology", bySymbology, Key::symbology);
    printTable("sensor frames", bySymbologyOffSweep, Key::symbology);
    printTable("look", byLook, Key::look);
    printTable("turned by", byAngle, Key::angle);
    printTable("camera look", byCameraLook, Key::lookAndSymbology);
    std::printf("not read by us, read by a peer:\n");
    for (const std::string& line : behind)
        std::printf("  %s\n", line.c_str());
    std::printf("misread by us:\n");
    for (const std::string& line : misread)
        std::printf("  %s\n", line.c_str());
    std::printf("a peer's read that died (counted as reading nothing):\n");
    for (const std::string& line : died)
        std::printf("  %s\n", line.c_str());
    return 0;
}
