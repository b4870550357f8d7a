// Codewords come from whatever a damaged or forged symbol holds: any bytes
// must decode into a text within its room or be refused, and any bit grid
// must go through placement, correction and data decoding without reading
// or writing outside the engine's storage.
//
// The first byte picks one of the ECC 200 sizes; the rest are the
// symbol's codeword stream, data codewords first, and also, bit by bit, its
// bit grid.
#include "decode/matrix/datamatrix/DataMatrixDataDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixEngine.h"
#include "decode/matrix/datamatrix/DataMatrixReedSolomon.h"
#include "decode/matrix/datamatrix/DataMatrixResults.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct FuzzState {
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(16, 16);
    DataMatrixDecoderHandle* handle = dataMatrixDecoderConfigure(engine, 2, 3, 3, 0, 0, 0, 0, 0);
    DataMatrix::DecodedText text{};
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

void checkText(const DataMatrix::DecodedText& text) {
    if (text.length < DataMatrix::kIdentifierBytes || text.length >= DataMatrix::kTextBytes ||
        text.bytes[text.length] != 0)
        std::abort();
}

void decodeAsDataCodewords(const uint8_t* data, int32_t count) {
    DataMatrix::DecodedText& text = state().text;
    DataMatrix::decodeDataCodewords(data, count, text);
    checkText(text);
}

void correctAsStream(const DataMatrix::SymbolSize& size, const uint8_t* data, int32_t count) {
    DataMatrix::SymbolContext& symbol = *state().engine->symbol;
    symbol.size = size;
    symbol.totalData = DataMatrix::totalDataCodewords(size);
    symbol.codewordCount = size.blocks * (size.dataPerBlock + size.errorPerBlock);
    std::memset(symbol.codewords, 0, sizeof(symbol.codewords));
    std::memcpy(symbol.codewords, data, static_cast<size_t>(std::min(count, symbol.codewordCount)));
    if (DataMatrix::correctCodewords(symbol) >= 0) {
        DataMatrix::decodeDataCodewords(symbol.codewords, symbol.totalData, symbol.text);
        checkText(symbol.text);
    }
}

void decodeAsBitGrid(const DataMatrix::SymbolSize& size, const uint8_t* data, int32_t count) {
    DataMatrixDecoder& engine = *state().engine;
    DataMatrix::beginDecode(*state().handle);
    DataMatrix::resetDecodeState(engine);
    DataMatrix::Candidate& candidate = engine.candidate;
    candidate.stage = DataMatrix::kStageGrid;
    candidate.rows = size.rows;
    candidate.columns = size.columns;
    candidate.fitError = 10.0f;
    std::memset(engine.bitGrid, 0, sizeof(engine.bitGrid));
    int32_t bit = 0;
    for (int32_t r = 0; r < size.rows; ++r) {
        for (int32_t k = 0; k < size.columns; ++k, ++bit) {
            const int32_t byte = (bit / 8) % count;
            engine.bitGrid[r * DataMatrix::kGridStride + k] = data[byte] >> (bit % 8) & 1;
        }
    }
    const int32_t value = DataMatrix::decodeGrid(engine);
    if (value >= 0)
        DataMatrix::recordDecodedSymbol(engine, value);
    DataMatrix::finishSearch(engine);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return state().handle != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > static_cast<size_t>(DataMatrix::kMaxCodewords) + 1)
        return 0;
    const DataMatrix::SymbolSize& symbolSize =
        DataMatrix::kSymbolSizes[data[0] % DataMatrix::kSymbolSizeCount];
    const uint8_t* codewords = data + 1;
    const int32_t count = static_cast<int32_t>(size - 1);
    decodeAsDataCodewords(codewords, count);
    correctAsStream(symbolSize, codewords, count);
    decodeAsBitGrid(symbolSize, codewords, count);
    return 0;
}
