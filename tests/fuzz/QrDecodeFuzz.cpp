// Module grids and data streams of QR Code and Micro QR symbols come from
// camera images: any bits must give a status, never a read or write outside
// the work area, and a decoded text must stay within its limit.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrVersionTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

QrDecoder* engine() {
    static QrDecoder* decoder = qrDecoderCreate(0, 0);
    return decoder;
}

struct Symbol {
    int32_t version;
    int32_t level;
    bool micro;
};

// One byte chooses the symbol: QR Code versions 1 to 40 with their four
// levels, or one of the eight Micro QR symbol numbers.
Symbol symbolOf(uint8_t choice) {
    const int32_t kind = choice % (Qr::kMaxVersion * Qr::kLevelCount + Qr::kMicroSymbolNumbers);
    if (kind < Qr::kMaxVersion * Qr::kLevelCount)
        return {1 + kind / Qr::kLevelCount, kind % Qr::kLevelCount, false};
    const Qr::MicroSymbol micro = Qr::microSymbol(kind - Qr::kMaxVersion * Qr::kLevelCount);
    return {micro.version, micro.level, true};
}

void checkText(const QrWorkArea& work) {
    if (work.textLength < 0 || work.textLength > kQrMaxTextUnits || work.text[work.textLength] != 0)
        std::abort();
}

void decodeStream(QrDecoder& decoder, const Symbol& symbol, const uint8_t* data, size_t size) {
    QrWorkArea& work = *decoder.work;
    const Qr::BlockLayout& layout = symbol.micro ? Qr::microBlockLayout(symbol.version, symbol.level)
                                                 : Qr::blockLayout(symbol.version, symbol.level);
    work.version = symbol.version;
    work.level = symbol.level;
    work.micro = symbol.micro;
    work.dataCodewordCount = layout.dataCodewords();
    std::fill(work.stream, work.stream + Qr::kMaxCodewords, 0);
    std::copy(data, data + std::min<size_t>(size, Qr::kMaxCodewords), work.stream);
    decoder.decodeData();
    checkText(work);
}

// The bytes' bits fill the grid row by row; what is left stays light.
void decodeGrid(QrDecoder& decoder, const Symbol& symbol, const uint8_t* data, size_t size) {
    QrWorkArea& work = *decoder.work;
    work.version = symbol.version;
    work.size = symbol.micro ? Qr::microSymbolSize(symbol.version) : Qr::symbolSize(symbol.version);
    const size_t modules = static_cast<size_t>(work.size) * work.size;
    for (size_t i = 0; i < modules; ++i)
        work.grid[i] = i / 8 < size ? (data[i / 8] >> (7 - i % 8)) & 1 : 0;
    if (!symbol.micro) {
        decoder.decodeSymbolData();
    } else if (size >= 2 && decoder.decodeMicroFormat((data[0] << 8 | data[1]) & 0x7FFF) == 0) {
        decoder.unmaskMicroQr();
        if (decoder.readCodewords() == 0)
            decoder.decodeData();
    }
    checkText(work);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    QrDecoder& decoder = *engine();
    const Symbol symbol = symbolOf(data[1]);
    if (data[0] & 1)
        decodeGrid(decoder, symbol, data + 2, size - 2);
    else
        decodeStream(decoder, symbol, data + 2, size - 2);
    return 0;
}
