// The engine's large blocks kept between engines: bounded in count and
// bytes, and a decode on blocks another image left its bytes in reads as
// one on blocks fresh from the system.
#include "decode/matrix/datamatrix/DataMatrixAllocation.h"
#include "decode/matrix/datamatrix/DataMatrixDecoder.h"

#include "support/DataMatrixFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace DataMatrixTest;

// An allocator of its own, under which no block is kept or taken again.
struct SystemBlocksOnly {
    // Static, so that it can stand in for the allocator as a plain function; calloc hands the
    // memory over filled with zeros.
    static void* allocate(size_t bytes) { return std::calloc(1, bytes); }
    // The member initialiser saves the allocator in force before the body replaces it; the
    // destructor puts it back, so the swap lasts exactly as long as the object's scope.
    SystemBlocksOnly() : previous(DataMatrix::allocator) { DataMatrix::allocator = allocate; }
    ~SystemBlocksOnly() { DataMatrix::allocator = previous; }
    DataMatrix::Allocator previous;
};

// The count and the bytes are separate limits, and both must hold at once.
void expectWithinBounds(const char* after) {
    const DataMatrix::KeptBlockCount kept = DataMatrix::keptBlockCount();
    EXPECT_LE(kept.blocks, DataMatrix::kMostKeptBlocks) << after;
    EXPECT_LE(kept.bytes, DataMatrix::kMostKeptBytes) << after;
}

TEST(DataMatrixAllocationTest, KeepsAFewLargeBlocksWithinTheirBytes) {
    // Goes through 21 engine sizes, from 200 by 600 to 1200 by 1600, so that blocks of many sizes
    // compete for the places. The bounds are checked after each destroy, when an engine's blocks
    // are handed back.
    for (int32_t side = 200; side <= 1200; side += 50) {
        DataMatrixDecoder* engine = dataMatrixDecoderCreate(side, side + 400);
        ASSERT_NE(engine, nullptr);
        dataMatrixDecoderDestroy(&engine);
        expectWithinBounds(("an engine of " + std::to_string(side) + " rows").c_str());
    }
    // Without this, keeping no blocks at all would also satisfy the bounds.
    EXPECT_GT(DataMatrix::keptBlockCount().blocks, 0);
    // A block larger than all that is kept goes back to the system.
    void* huge = DataMatrix::allocateScratch(DataMatrix::kMostKeptBytes);
    ASSERT_NE(huge, nullptr);
    // Counted after the allocation, so that the comparison covers the release alone.
    const DataMatrix::KeptBlockCount before = DataMatrix::keptBlockCount();
    DataMatrix::release(huge);
    EXPECT_EQ(DataMatrix::keptBlockCount().bytes, before.bytes);
}

TEST(DataMatrixAllocationTest, AKeptBlockComesBackZeroedWhereZeroIsAsked) {
    const size_t bytes = 100000;
    auto* block = static_cast<uint8_t*>(DataMatrix::allocateScratch(bytes));
    ASSERT_NE(block, nullptr);
    // A pattern without a zero byte, so that any part of the block handed out again uncleared
    // lowers the count of zeros below.
    std::fill(block, block + bytes, uint8_t{0xA5});
    DataMatrix::release(block);
    auto* zeroed = static_cast<uint8_t*>(DataMatrix::allocate(bytes));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(std::count(zeroed, zeroed + bytes, 0), static_cast<std::ptrdiff_t>(bytes));
    DataMatrix::release(zeroed);
}

// All a decode reports but the text's address.
std::string reportOf(DataMatrixDecoderHandle* handle) {
    const DecodeResultsHeader* header = dataMatrixDecoderGetResultsHeader(handle);
    std::string report = std::to_string(header->status) + " " + std::to_string(header->count) +
                         " " + std::to_string(header->flag) + "\n";
    // The first result is reported even when the count is 0, so an empty frame's leftover fields
    // are compared too.
    for (int32_t i = 0; i < std::max<int32_t>(header->count, 1); ++i) {
        const DataMatrixDecodeResult* r = dataMatrixDecoderGetResult(handle, i);
        char line[512];
        // Corners are printed as hexadecimal floats, which keep every bit, so the smallest
        // difference between two decodes shows in the text.
        std::snprintf(line, sizeof line, "%a %a %a %a %a %a %a %a %d %d %d %d %d %d %d %d %d %d ",
                      r->corners[0].row, r->corners[0].column, r->corners[1].row,
                      r->corners[1].column, r->corners[2].row, r->corners[2].column,
                      r->corners[3].row, r->corners[3].column, r->textLength, r->decodeValue,
                      r->rows, r->columns, r->appendTotal, r->appendPosition, r->appendFileId1,
                      r->appendFileId2, r->mirrored, r->dotPeened);
        report += line;
        // The quality is read as a row of floats, which holds only while symbolContrast is the
        // first member and the others are floats as well.
        const float* quality = &r->quality.symbolContrast;
        for (size_t q = 0; q < sizeof(DataMatrixQuality) / sizeof(float); ++q)
            report += std::to_string(quality[q]) + " ";
        // A negative length counts as 0; converted to size_t it would become a huge one.
        if (r->text != nullptr)
            report += std::string(r->text, static_cast<size_t>(std::max<int16_t>(r->textLength, 0)));
        report += "\n";
    }
    return report;
}

// Each call makes and destroys its own engine, so blocks pass from one call to the next only by
// being kept. The report is built before the destroy, since it reads the results through the
// handle.
std::string decodeOnce(const GreyImage& image, int32_t readMode) {
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(image.rows, image.columns);
    DataMatrixDecoderHandle* handle =
        dataMatrixDecoderConfigure(engine, 2, 3, 3, 4, 0xFFFF, readMode, 0, 0);
    dataMatrixDecoderDecode(handle, image.rows, image.columns, image.rowPointers.data());
    std::string report = reportOf(handle);
    dataMatrixDecoderDestroy(&engine);
    return report;
}

GreyImage symbolImage(const char* fixture, double dotSize, uint8_t ground) {
    GreyImage image(480, 752, ground);
    const SymbolFixture& symbol = *fixtureNamed(fixture);
    // Dotted symbols are drawn larger, at 7 pixels a module against 5. The placement centres the
    // symbol before it is turned: 24 modules of 5 pixels span 120, so the corner lies at row 180,
    // column 316.
    const float module = dotSize > 0 ? 7.0f : 5.0f;
    const Placement upright = uprightPlacement(symbol.modules, 240 - module * symbol.rows / 2,
                                               376 - module * symbol.columns / 2, module);
    drawSymbol(image, symbol.modules, turned(upright, 0.4f), {0, dotSize, 1.0});
    return image;
}

TEST(DataMatrixAllocationTest, ADecodeOnBlocksAnotherImageLeftReadsAsOnFreshOnes) {
    struct Case {
        const char* shows;
        GreyImage before; // leaves its bytes in the blocks
        GreyImage image;
        int32_t readMode;
    };
    // All the images measure 480 by 752, so the engine for the second image is created with the
    // same dimensions as the one before it.
    const Case cases[] = {
        {"a symbol after a dotted one", symbolImage("ascii_32x32", 0.75, 200),
         symbolImage("ascii_24x24", 0, 230), 3},
        {"a dotted symbol after a plain one", symbolImage("ascii_24x24", 0, 90),
         symbolImage("ascii_32x32", 0.75, 230), 1},
        {"an empty frame after a symbol", symbolImage("ascii_16x36", 0, 230),
         GreyImage(480, 752, 128), 3},
    };
    for (const Case& c : cases) {
        std::string fresh;
        {
            // Lives only inside these braces: the expected report is made on zeroed system blocks,
            // and the usual allocator is back before the next two decodes.
            SystemBlocksOnly system;
            fresh = decodeOnce(c.image, c.readMode);
        }
        // Run only for the bytes it leaves behind; its report is dropped. It has to come directly
        // before the decode being compared.
        decodeOnce(c.before, 3);
        EXPECT_EQ(decodeOnce(c.image, c.readMode), fresh) << c.shows;
    }
}

} // namespace
