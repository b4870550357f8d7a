// Read rates of QR Code, Micro QR and Data Matrix on the corpus of
// bench/make_matrix_corpus.py: ours through the Barcode tool's real run with
// only the frame's symbology selected and one code wanted, side by side with
// zxing-cpp (trying harder), zbar (QR Code alone: it reads neither Micro QR
// nor Data Matrix) and libdmtx (Data Matrix) on the same frames when they
// are installed. A frame without a code is offered to ours as QR Code and as
// Data Matrix, and to each peer with its formats.
//
//   cmake --build build/bench --target matrix_compare
//   (or build/bench/bench/quelo_matrix_compare <corpus folder> [Data Matrix filters])
//
// The Barcode tool tries the Data Matrix image filters its setting selects
// (bit n for filter n; by default 1, filter 0 alone).
// zbar's C++ wrappers come before zxing-cpp's macros.
#if QUELO_HAVE_ZBAR
#include "ZbarReader.h"
#endif
#if QUELO_HAVE_ZXING
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>
#endif
#if QUELO_HAVE_LIBDMTX
#include <dmtx.h>
#endif

#include "support/BarcodeInspection.h"
#include "support/LinearFrames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using linearframes::Frame;

// These values are compared with the symbology stored in the corpus frames, so they must stay
// equal to the numbers used there.
constexpr int32_t kQrCode = 2048;
constexpr int32_t kDataMatrix = 1;
// Bounds libdmtx's region search only; the other readers are called without a limit.
constexpr int32_t kTimeLimitMs = 1000;

// The corpus names frames <kind>_<look>_<n>.
std::string kindOf(const Frame& frame) { return frame.name.substr(0, frame.name.find('_')); }

// Takes what lies between the first and the last underscore, so a look may hold underscores
// itself: qr_low_light_3 gives low_light. With one underscore or none, both searches agree and the
// look is empty.
std::string lookOf(const Frame& frame) {
    const size_t first = frame.name.find('_');
    const size_t last = frame.name.rfind('_');
    return first == last ? std::string() : frame.name.substr(first + 1, last - first - 1);
}

using Reader = std::vector<std::string> (*)(const Frame& frame, int32_t symbology);

// Kept at file level because the Reader signature, shared with the peers, has no place for it.
// main sets it before the first frame is read.
int32_t dataMatrixFilters = 0; // 0: the tool's default

// Builds a new inspection for each call, so no setting or result carries over from the frame
// before. A refused symbology or filter setting returns no texts, which the tally cannot tell from
// a frame where nothing was found.
std::vector<std::string> readOurs(const Frame& frame, int32_t symbology) {
    barcodeinspection::BarcodeInspection b;
    std::vector<std::string> texts;
    if (!b.select(symbology == kQrCode ? Insp::kBarcodeQrCode : Insp::kBarcodeDataMatrix))
        return texts;
    if (dataMatrixFilters != 0 && b.tool->setDMFilters(dataMatrixFilters) != 0)
        return texts;
    b.run(frame.pixels);
    for (int32_t i = 0; i < b.tool->myResultBarcodeCount; ++i)
        texts.push_back(b.code(i));
    return texts;
}

#if QUELO_HAVE_ZXING
std::vector<std::string> readZxing(const Frame& frame, int32_t symbology) {
    ZXing::DecodeHints hints;
    // The QR arm joins two formats and so is already a BarcodeFormats; the single Data Matrix
    // format is wrapped to give both arms one type.
    hints.setFormats(symbology == kQrCode ? ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode
                                          : ZXing::BarcodeFormats(ZXing::BarcodeFormat::DataMatrix));
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView image(frame.pixels.data(), frame.columns, frame.rows, ZXing::ImageFormat::Lum);
    std::vector<std::string> texts;
    // Takes the decoded bytes, not the library's converted text, so that the comparison with the
    // corpus text is byte for byte.
    for (const ZXing::Result& result : ZXing::ReadBarcodes(image, hints))
        if (result.isValid())
            texts.emplace_back(result.bytes().begin(), result.bytes().end());
    return texts;
}
#endif

#if QUELO_HAVE_ZBAR
std::vector<std::string> readZbar(const Frame& frame, int32_t symbology) {
    // A frame without a code is asked for both symbologies, so this is reached with Data Matrix
    // too and adds nothing to the texts.
    if (symbology != kQrCode)
        return {};
    return zbarpeer::readSymbols(frame.pixels, frame.columns, frame.rows, {zbar::ZBAR_QRCODE});
}
#endif

#if QUELO_HAVE_LIBDMTX
std::vector<std::string> readLibdmtx(const Frame& frame, int32_t symbology) {
    std::vector<std::string> texts;
    if (symbology != kDataMatrix)
        return texts;
    // dmtxImageCreate wants a writable pointer and the frame is const, hence the copy. The image
    // refers to these pixels, so the vector must outlive it.
    std::vector<uint8_t> pixels = frame.pixels;
    DmtxImage* image = dmtxImageCreate(pixels.data(), frame.columns, frame.rows, DmtxPack8bppK);
    dmtxImageSetProp(image, DmtxPropImageFlip, DmtxFlipNone);
    DmtxDecode* decode = dmtxDecodeCreate(image, 1);
    // A deadline, not a duration: it is worked out afresh for each frame, just before the search
    // that it limits.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), kTimeLimitMs);
    // Only the first region found is tried. If it does not decode, the frame gives no text, even
    // if another region might have.
    if (DmtxRegion* region = dmtxRegionFindNext(decode, &timeout)) {
        if (DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined)) {
            // Built with an explicit length, so zero bytes inside the message are kept.
            texts.emplace_back(reinterpret_cast<const char*>(message->output), static_cast<size_t>(message->outputIdx));
            dmtxMessageDestroy(&message);
        }
        dmtxRegionDestroy(&region);
    }
    // Freed in the reverse order of making, since the decoder works on the image.
    dmtxDecodeDestroy(&decode);
    dmtxImageDestroy(&image);
    return texts;
}
#endif

// A decoder with readsQr false is left out of the frames holding a QR symbology, so they do not
// count against it.
struct Decoder {
    const char* name;
    Reader read;
    bool readsQr;
};

// For a frame with a code, read and misread can both rise: texts A and B where A is wanted count
// once in each. For a frame without one, exactly one of them rises.
struct Tally {
    int32_t frames = 0;
    int32_t read = 0;
    int32_t misread = 0; // a text other than the code's, or any text without a code
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder made by bench/make_matrix_corpus.py> [Data Matrix filters]\n",
                     argv[0]);
        return 2;
    }
    // Text that is not a number becomes 0, which leaves the tool's default filters in place.
    if (argc == 3)
        dataMatrixFilters = std::atoi(argv[2]);
    const std::vector<Frame> frames = linearframes::loadFrames(argv[1]);
    // Ours must stay first: the loop below takes index 0 as ours when it reports misreads and
    // misses.
    std::vector<Decoder> decoders = {{"quelo", readOurs, true}};
#if QUELO_HAVE_ZXING
    decoders.push_back({"zxing-cpp", readZxing, true});
#endif
#if QUELO_HAVE_ZBAR
    decoders.push_back({"zbar", readZbar, true});
#endif
#if QUELO_HAVE_LIBDMTX
    decoders.push_back({"libdmtx", readLibdmtx, false});
#endif
    // [decoder][kind] and [decoder][kind + look]
    std::vector<std::map<std::string, Tally>> byKind(decoders.size());
    // Both table lists are sized after the last decoder is added, because they are indexed by the
    // decoder's position.
    std::vector<std::map<std::string, Tally>> byLook(decoders.size());
    for (const Frame& frame : frames) {
        const std::string kind = kindOf(frame);
        std::vector<int32_t> asked;
        if (frame.codes.empty())
            asked = {kQrCode, kDataMatrix};
        else
            asked = {frame.codes[0].symbology};
        std::string missedBy;
        bool oursRead = true;
        for (size_t d = 0; d < decoders.size(); ++d) {
            // False for a frame without a code, which asks for two symbologies, so a decoder
            // without QR still takes part there and can be caught reading something.
            const bool qr = asked.size() == 1 && asked[0] == kQrCode;
            if (qr && !decoders[d].readsQr)
                continue;
            std::vector<std::string> texts;
            for (int32_t symbology : asked) {
                const std::vector<std::string> got = decoders[d].read(frame, symbology);
                texts.insert(texts.end(), got.begin(), got.end());
            }
            // The same counts go into both tables. Indexing the map makes a zeroed tally at first
            // use, so a skipped decoder has no entry for that kind.
            for (Tally* t : {&byKind[d][kind], &byLook[d][kind + " " + lookOf(frame)]}) {
                ++t->frames;
                if (frame.codes.empty()) {
                    t->misread += texts.empty() ? 0 : 1;
                    t->read += texts.empty() ? 1 : 0;
                    continue;
                }
                const std::string& want = frame.codes[0].text;
                // Only the first code of a frame is looked for, and finding it twice still counts
                // as one frame read.
                t->read += std::find(texts.begin(), texts.end(), want) != texts.end() ? 1 : 0;
                t->misread += std::any_of(texts.begin(), texts.end(), [&](const std::string& s) { return s != want; });
            }
            const bool other = std::any_of(texts.begin(), texts.end(), [&](const std::string& s) {
                return frame.codes.empty() || s != frame.codes[0].text;
            });
            if (d == 0 && other)
                std::printf("ours misread %s\n", frame.name.c_str());
            if (!frame.codes.empty()) {
                // Ours runs first, so its result is settled before the peers add their names.
                // Frames without a code never get here, and oursRead stays true for them.
                const bool read = std::find(texts.begin(), texts.end(), frame.codes[0].text) != texts.end();
                if (d == 0)
                    oursRead = read;
                else if (read)
                    missedBy += std::string(" ") + decoders[d].name;
            }
        }
        if (!oursRead)
            std::printf("ours missed %s (read by:%s)\n", frame.name.c_str(), missedBy.empty() ? " none" : missedBy.c_str());
    }
    std::printf("\n%zu frames; read / misread of frames (a frame without a code counts read when nothing is read)\n\n",
                frames.size());
    auto printTable = [&](const char* first, std::vector<std::map<std::string, Tally>>& tables) {
        std::printf("%-30s", first);
        for (const Decoder& d : decoders)
            std::printf(" | %-16s", d.name);
        std::printf("\n");
        // Gathers the keys of all decoders, so a row appears even when some of them have no tally
        // for it. The map also sorts the rows and drops repeats.
        std::map<std::string, bool> keys;
        for (auto& table : tables)
            for (auto& [key, tally] : table)
                keys[key] = true;
        for (const auto& [key, unused] : keys) {
            std::printf("%-30s", key.c_str());
            for (auto& table : tables) {
                // Looked up with find, since indexing would add an empty tally and print 0/0 where
                // the dash should stand. A cell with 48 of 50 read and 1 misread shows 48/ 50 and
                // then 1.
                auto it = table.find(key);
                char cell[48] = "-";
                if (it != table.end())
                    std::snprintf(cell, sizeof cell, "%3d/%3d  %2d", it->second.read, it->second.frames,
                                  it->second.misread);
                std::printf(" | %-16s", cell);
            }
            std::printf("\n");
        }
        std::printf("\n");
    };
    printTable("symbology", byKind);
    printTable("symbology and look", byLook);
    // Misses and misreads do not change the exit code; only wrong usage returns 2.
    return 0;
}
