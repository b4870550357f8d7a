/*
 * Tests reading Windows bitmaps into 8-bit images and writing them, where the grey value of a
 * pixel is the green byte of its colour. Input comes from fixture files with their expected green
 * bytes beside them, from bitmaps built field by field, and from random rows made together with
 * the pixels they encode. Some tests decode bytes held in memory, others go through a path on
 * disk. Written files are read back and also shown to ImageMagick. Functions answer with status
 * numbers, 0 for success, and diagnostics go to standard output, which the tests capture.
 */
#include "vision/images/BmpFile.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/WideString.h"
#include "vision/images/ImageFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using VC::GrayImage;

// Low byte first, as bitmap files store their numbers: 0x4D42 goes out as 0x42, 0x4D, the letters
// BM. Bits above the sixteenth are dropped.
void put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bitmap file laid out by hand. The colour table entry i is (blue 0x55,
// green i, red 0xAA), so a palette image reads as its indices.
struct Bmp {
    uint16_t type = 0x4D42;
    uint16_t reserved = 0;
    int32_t offsetSlack = 0; // added to the true data offset
    uint32_t headerSize = 40;
    // With these defaults a row is exactly four bytes and needs no padding, so a case gives eight
    // bytes of data, the bottom row first.
    int32_t width = 4;
    int32_t height = 2;
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    int32_t entries = -1; // entries written; -1: as many as the header says
    Bytes data;

    // The number of colour entries written, on which the data offset also rests. Above 8 bits
    // there is no table; otherwise a count of 0 in the header means a full one, so 4 bits give 1
    // << 4 = 16. Setting entries makes the table disagree with the header, for the case with a cut
    // table.
    int32_t tableEntries() const {
        if (entries >= 0)
            return entries;
        if (bits > 8)
            return 0;
        return colorsUsed != 0 ? static_cast<int32_t>(colorsUsed) : 1 << bits;
    }

    // Lays out the file header, the info header, the colour table and the data, in this order.
    // Sizes and offset are computed from the fields, so they agree with each other unless a test
    // spoils one on purpose. The length of data is not checked against width and height, which
    // lets a test give too few rows.
    Bytes bytes() const {
        Bytes out;
        // The short header kind has 16-bit sizes and 3-byte colour entries.
        const bool core = headerSize == 12;
        const uint32_t entryBytes = core ? 3 : 4;
        // For the defaults this is 14 + 40 + 4 * 256 = 1078; with the 12-byte header it is 14 + 12
        // + 3 * 256 = 794.
        const uint32_t offset = 14 + headerSize + entryBytes * tableEntries();
        put16(out, type);
        put32(out, offset + static_cast<uint32_t>(data.size()));
        put16(out, reserved);
        put16(out, 0);
        put32(out, offset + offsetSlack);
        put32(out, headerSize);
        if (core) {
            put16(out, static_cast<uint32_t>(width));
            put16(out, static_cast<uint32_t>(height));
            put16(out, 1);
            put16(out, bits);
        } else {
            put32(out, static_cast<uint32_t>(width));
            put32(out, static_cast<uint32_t>(height));
            put16(out, 1);
            put16(out, bits);
            put32(out, compression);
            put32(out, static_cast<uint32_t>(data.size()));
            put32(out, 2835);
            put32(out, 2835);
            put32(out, colorsUsed);
            put32(out, 0);
            if (headerSize > 40)
                out.insert(out.end(), headerSize - 40, 0); // colour masks and space, unused
        }
        for (int32_t i = 0; i < tableEntries(); ++i) {
            // The fourth byte is left out in the short kind, where entryBytes is 3.
            const uint8_t entry[] = {0x55, static_cast<uint8_t>(i), 0xAA, 0};
            out.insert(out.end(), entry, entry + entryBytes);
        }
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// Reads an exact-size copy, so any read past the end is caught by the
// address sanitizer.
int32_t decode(const Bytes& file, GrayImage& image, int32_t colorModel = VC::kBmpColorGray,
               BlockHeap* heap = nullptr) {
    // The image provides the room for the pixels and takes on the size of the bitmap, so callers
    // make it at least as large as what they expect. A colour read needs three bytes for each
    // pixel.
    const Bytes exact(file);
    return VC::readBMPFromBuffer(exact.data(), static_cast<int32_t>(exact.size()), colorModel,
                                 image, image.pixels, heap);
}

// Counts one byte for each pixel, so after a colour read it covers just a third of the data; tests
// of colour go to the raw pixels instead.
Bytes pixelsOf(const GrayImage& image) {
    return Bytes(image.pixels, image.pixels + image.pixelCount());
}

// A file that cannot be opened gives no bytes instead of an error, so a missing fixture shows up
// as a failed read or comparison.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The string gets its full length before the call, because the conversion writes straight into its
// storage.
std::u16string widen(const std::string& s) {
    std::u16string wide(s.size(), u'\0');
    wideStrFromAscii(&wide[0], s.c_str());
    return wide;
}

// Fixtures are found through the source directory, while files that the tests write go to the
// working directory.
std::string fixture(const std::string& name) {
    return std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/bmp/" + name;
}

// Returns what the command prints. A non-zero exit replaces that by a text naming the command, so
// a missing or failing tool appears in the message of the comparison.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t got = 0;
    // Appended by count and not as a C string, because raw pixels can contain zero bytes.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    return pclose(pipe) == 0 ? out : "failed: " + command;
}

TEST(BmpFileTest, KindFollowsOnlyTheLastExtensionMatchedExactly) {
    // An extension counts in all lower or all upper case, so a.Bmp has no kind, which is 0. A dot
    // in a directory name does not count, but a name that is nothing else than an extension does.
    const std::vector<std::pair<std::u16string, int32_t>> cases = {
        {u"a.bmp", 1},   {u"a.BMP", 1}, {u"a.Bmp", 0},       {u"x.tar.bmp", 1},
        {u"a.png", 2},   {u"a.PNG", 2}, {u"a.jpg", 3},       {u"a.JPEG", 3},
        {u"a.gif", 4},   {u"a.tif", 5}, {u"a.tiff", 5},      {u"a.TIFF", 5},
        {u"a.bmpx", 0},  {u"a.", 0},    {u"noextension", 0}, {u"dir.bmp/file", 0},
        {u"a.jpeg2", 0}, {u"", 0},      {u".bmp", 1},
    };
    // Messages give the index of the case, as a narrow stream cannot print char16_t text.
    for (const auto& c : cases)
        EXPECT_EQ(VC::imageKindFromExtension(c.first.c_str()), c.second)
            << "case " << &c - &cases[0];
}

// name.bmp is the input and name.green holds the expected pixels: one byte each, top row first,
// without row padding.
struct FixtureCase {
    const char* name;
    int32_t width;
    int32_t height;
};

TEST(BmpFileTest, ReadsImageMagickFilesToItsGreenValues) {
    const std::vector<FixtureCase> cases = {
        {"bits1_w19", 19, 5},         {"bits1_w19_topdown", 19, 5}, {"bits4_w11", 11, 6},
        {"bits4_w11_topdown", 11, 6}, {"rle4_w11", 11, 6},          {"bits8_w13", 13, 7},
        {"bits8_w13_topdown", 13, 7}, {"rle8_w13", 13, 7},          {"rle8_w97", 97, 9},
        {"bits24_w7", 7, 5},          {"bits24_w7_topdown", 7, 5},  {"core24_w9", 9, 4},
        {"core8_w13", 13, 7},         {"core4_w11", 11, 6},         {"v4_bits1_w19", 19, 5},
        {"v5_bits4_w11", 11, 6},      {"v5_bits8_w13", 13, 7},      {"v5_rle8_w13", 13, 7},
        {"v5_bits24_w7", 7, 5},
    };
    for (const FixtureCase& c : cases) {
        // A thousand bytes hold even the largest fixture, 97 x 9 = 873; reading then sets the true
        // size.
        GrayImage image(100, 10);
        const std::u16string path = widen(fixture(std::string(c.name) + ".bmp"));
        // Kind 0 leaves the choice of format to the extension of the path.
        ASSERT_EQ(VC::readImageFromFile(image, path.c_str(), nullptr, 0), 0) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        EXPECT_EQ(pixelsOf(image), readFile(fixture(std::string(c.name) + ".green"))) << c.name;
    }
}

// Grey rows go straight from the data to the image; the colour read keeps
// the row buffer and the colour table, and its green bytes are the grey.
TEST(BmpFileTest, GreyReadIsTheGreenOfTheColourRead) {
    for (const char* name : {"bits4_w11", "bits4_w11_topdown", "bits8_w13", "bits8_w13_topdown",
                             "bits24_w7", "bits24_w7_topdown", "core8_w13", "v5_bits8_w13"}) {
        const Bytes file = readFile(fixture(std::string(name) + ".bmp"));
        GrayImage grey(100, 10);
        // Three times as wide as the grey image, as each pixel takes three bytes here.
        GrayImage colour(300, 10);
        ASSERT_EQ(decode(file, grey), 0) << name;
        ASSERT_EQ(decode(file, colour, VC::kBmpColorColor), 0) << name;
        Bytes green;
        // A colour pixel is stored as blue, green, red, so byte 3 * i + 1 is the green of pixel i.
        // The size counts pixels, not bytes.
        for (int64_t i = 0; i < colour.pixelCount(); ++i)
            green.push_back(colour.pixels[3 * i + 1]);
        EXPECT_EQ(pixelsOf(grey), green) << name;
    }
}

// Files large enough to have their rows read from the file straight into
// the image: what they give equals the decoding of the same bytes in memory,
// status, lines and pixels.
TEST(BmpFileTest, FileReadEqualsTheReadOfTheSameBytesInMemory) {
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        uint16_t bits;
        uint32_t colorsUsed;
        int32_t dataChange; // bytes added to (or cut from) the pixel data
        int32_t offsetSlack;
    } cases[] = {
        {"grey ramp, rows of four", 64, 40, 8, 0, 0, 0},
        {"grey ramp, padded rows", 61, 40, 8, 0, 0, 0},
        {"rows stored top first", 61, -40, 8, 0, 0, 0},
        {"200 colours: the rest read black", 61, 40, 8, 200, 0, 0},
        {"data past the last row", 61, 40, 8, 0, 9, 0},
        {"last row cut by a byte", 61, 40, 8, 0, -1, 0},
        {"data offset one byte off", 61, 40, 8, 0, 0, 1},
        {"24 bits", 61, 40, 24, 0, 0, 0},
    };
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (const Case& c : cases) {
        Bmp bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.bits = c.bits;
        bmp.colorsUsed = c.colorsUsed;
        bmp.offsetSlack = c.offsetSlack;
        // Rows are padded to a multiple of four: 61 pixels take 64 bytes at 8 bits, and 184
        // instead of 183 at 24 bits. The division by 8 is exact for these two depths, but could
        // cut off part of a byte at 1 or 4 bits.
        const int32_t rowBytes = (c.width * c.bits / 8 + 3) / 4 * 4;
        // The height is negative for rows stored top first. A change of -1 takes the last byte of
        // the row stored last, which lies in its padding.
        bmp.data.resize(static_cast<size_t>(rowBytes * std::abs(c.height) + c.dataChange));
        for (uint8_t& byte : bmp.data)
            byte = static_cast<uint8_t>(random());
        const Bytes bytes = bmp.bytes();
        // Guards the premise that the files are large. The smallest, with 200 colours, has 54 + 4
        // * 200 + 40 * 64 = 3414 bytes.
        ASSERT_GT(bytes.size(), 2048u) << c.what;
        const std::string path = "in_place_read.bmp";
        // The unnamed stream is closed at the end of this statement, so the whole file is written
        // before it is read below.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

        GrayImage fromMemory(100, 40);
        testing::internal::CaptureStdout();
        const int32_t memoryStatus = decode(bytes, fromMemory);
        const std::string memoryLines = testing::internal::GetCapturedStdout();
        GrayImage fromFile(100, 40);
        testing::internal::CaptureStdout();
        const int32_t fileStatus = VC::readImageFromFile(fromFile, widen(path).c_str(), nullptr, 0);
        const std::string fileLines = testing::internal::GetCapturedStdout();

        EXPECT_EQ(fileStatus, memoryStatus) << c.what;
        // On failure the file reader adds a line of its own that names the path, so just the
        // beginning has to agree.
        EXPECT_EQ(fileLines.substr(0, memoryLines.size()), memoryLines) << c.what;
        EXPECT_EQ(fromFile.width, fromMemory.width) << c.what;
        EXPECT_EQ(fromFile.height, fromMemory.height) << c.what;
        // After a failure the status, the size and the lines are compared, but not the pixels.
        if (memoryStatus == 0) {
            EXPECT_EQ(pixelsOf(fromFile), pixelsOf(fromMemory)) << c.what;
        }
        // Only the top rows wanted: those equal the whole read's.
        constexpr int32_t kTopRows = 7;
        GrayImage top(100, 40);
        testing::internal::CaptureStdout();
        // Where rows are stored bottom first, the top ones lie at the end of the file, so reading
        // few rows does not mean reading few bytes from its start. A cut last row must give the
        // same status as in the whole read.
        EXPECT_EQ(VC::readImageTopFromFile(top, widen(path).c_str(), nullptr, 0, kTopRows),
                  memoryStatus)
            << c.what;
        testing::internal::GetCapturedStdout();
        if (memoryStatus == 0) {
            const Bytes topRows(fromMemory.pixels, fromMemory.pixels + kTopRows * top.width);
            EXPECT_EQ(Bytes(top.pixels, top.pixels + kTopRows * top.width), topRows) << c.what;
        }
        std::remove(path.c_str());
    }
}

TEST(BmpFileTest, TruncatedFilesGiveStatusWithoutReadingPastEnd) {
    for (const char* name :
         {"bits1_w19", "bits4_w11", "rle4_w11", "bits8_w13", "rle8_w13", "bits24_w7_topdown"}) {
        const Bytes whole = readFile(fixture(std::string(name) + ".bmp"));
        // Byte 30 is the low byte of the compression field, which follows 14 bytes of file header
        // and 16 bytes of info header.
        const bool compressed = whole[30] != 0;
        // Cuts the file at each length from 0 to one byte short. Both 6, for a read past the end,
        // and 9, for a value that is refused, are accepted as answers.
        for (size_t length = 0; length < whole.size(); ++length) {
            GrayImage image(100, 10);
            testing::internal::CaptureStdout();
            const int32_t status = decode(Bytes(whole.begin(), whole.begin() + length), image);
            testing::internal::GetCapturedStdout();
            // Compressed data may lack only its end-of-bitmap mark.
            const bool complete = compressed && length >= whole.size() - 2;
            if (!complete) {
                EXPECT_THAT(status, testing::AnyOf(6, 9)) << name << " cut at " << length;
            }
        }
    }
}

// A file cut inside its pixel data is not taken for a whole image: it gives
// a status, and keeps the size and the rows decoded before the cut (the
// bottom ones, stored first).
TEST(BmpFileTest, CutFileKeepsItsSizeAndTheRowsBeforeTheCutWithAStatus) {
    const Bytes whole = readFile(fixture("bits8_w13.bmp"));
    const Bytes green = readFile(fixture("bits8_w13.green"));
    const size_t rowBytes = 16; // 13 pixels padded to 4
    // 1078 bytes of headers and table, three whole rows, then 5 of the 16 bytes of the fourth:
    // 1131 in all.
    const size_t cut = 1078 + 3 * rowBytes + 5;
    const std::string path = "cut_w13.bmp";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(cut));
    GrayImage image(100, 10);
    // Marks the pixels, so that those the reader does not reach can be told from decoded ones.
    image.fill(0xEE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(VC::readImageFromFile(image, widen(path).c_str(), nullptr, 0), 6);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("readImageFromFile: error (6) while attempting to read file "
                                   "'cut_w13.bmp'"));
    ASSERT_EQ(image.width, 13);
    ASSERT_EQ(image.height, 7);
    // Rows 4 to 6 of the image are the first three stored. The fourth stored row, of which five
    // bytes are present, is not written even in part, so rows 0 to 3 keep their mark.
    const Bytes pixels = pixelsOf(image);
    EXPECT_EQ(Bytes(pixels.begin() + 4 * 13, pixels.end()),
              Bytes(green.begin() + 4 * 13, green.end()))
        << "the three bottom rows";
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4 * 13), Bytes(4 * 13, 0xEE))
        << "rows not reached are not written";
}

TEST(BmpFileTest, TrueColorReadsGreenByte) {
    Bmp bmp;
    bmp.width = 3;
    bmp.bits = 24;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x)
            bmp.data.insert(bmp.data.end(), {10, 20, 30});
        // Three pixels are nine bytes, and three more fill the row up to a multiple of four.
        bmp.data.insert(bmp.data.end(), 3, 0);
    }
    GrayImage image(3, 2);
    ASSERT_EQ(decode(bmp.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), Bytes(6, 20));
}

TEST(BmpFileTest, ColorModelGivesBlueGreenRed) {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.data = {5, 9, 0, 0};
    GrayImage image(6, 1); // three bytes for each of two pixels
    ASSERT_EQ(decode(bmp.bytes(), image, VC::kBmpColorColor), 0);
    // The image is now 2 x 1 in pixels, so all six bytes are taken from the raw storage. Each
    // index shows up as the green between the fixed blue 0x55 and red 0xAA.
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 6), (Bytes{0x55, 5, 0xAA, 0x55, 9, 0xAA}));
}

TEST(BmpFileTest, PaletteIndexReadsGreenOfItsEntry) {
    Bmp bmp;
    bmp.width = 1;
    bmp.height = 1;
    bmp.data = {5, 0, 0, 0};
    Bytes file = bmp.bytes();
    // The headers take 54 bytes and an entry four, so entry 5 starts at 74 with its blue byte.
    // Blue and red are set to 0, so that 200 can come from the green byte alone.
    const size_t entry5 = 54 + 4 * 5;
    file[entry5] = 0;
    file[entry5 + 1] = 200;
    file[entry5 + 2] = 0;
    GrayImage image(1, 1);
    ASSERT_EQ(decode(file, image), 0);
    EXPECT_EQ(image.pixels[0], 200);
}

TEST(BmpFileTest, IndexBeyondColorsGivenReadsZero) {
    Bmp bmp;
    bmp.colorsUsed = 2;
    // The table has entries 0 and 1; the indices 2, 3, 7 and 255 lie beyond it and read as 0. The
    // first four bytes are the bottom row.
    bmp.data = {1, 7, 255, 0, 0, 1, 2, 3};
    GrayImage image(4, 2);
    ASSERT_EQ(decode(bmp.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{0, 1, 0, 0, 1, 0, 0, 0}));
}

TEST(BmpFileTest, OneBitRowTakesLastPixelsFromHighBitsOfSecondByte) {
    Bmp bmp;
    bmp.width = 10;
    bmp.height = 1;
    bmp.bits = 1;
    // 0xB3 is 1011 0011 and 0x7F begins with 01, which makes ten pixels when read from the high
    // bit down. The six bits left over and the two padding bytes are ones and must not become
    // pixels.
    bmp.data = {0xB3, 0x7F, 0xFF, 0xFF};
    GrayImage image(10, 1);
    ASSERT_EQ(decode(bmp.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 0, 1, 1, 0, 0, 1, 1, 0, 1}));
}

// A random 4-bit image stored plainly (with junk in the row padding) or as
// RLE4 runs of random kinds and lengths; the pixels it holds, row by row
// from the top, are what the encoding was made from.
struct FourBitCase {
    Bmp bmp;
    Bytes indices;
};

// Builds the rows in the order the file stores them, bottom first, and puts each pixel both into
// the encoded data and into its row. The expected indices are collected from the rows at the end,
// so they do not depend on any decoder.
FourBitCase randomFourBit(int32_t width, int32_t height, bool rle, std::mt19937& random) {
    FourBitCase c;
    c.bmp.bits = 4;
    c.bmp.width = width;
    c.bmp.height = height;
    c.bmp.compression = rle ? 2 : 0;
    std::vector<Bytes> rows(static_cast<size_t>(height));
    for (Bytes& row : rows) {
        if (!rle) {
            for (int32_t x = 0; x < width; ++x)
                row.push_back(static_cast<uint8_t>(random() % 16));
            // Two pixels share a byte and rows fill up to four: width 11 gives 6 bytes, stored as
            // 8. At an odd width the low half of the last pixel byte is junk as well.
            const int32_t bytes = (width + 1) / 2;
            for (int32_t i = 0; i < (bytes + 3) / 4 * 4; ++i) {
                const bool pixels = i < bytes;
                const uint8_t high = pixels ? row[2 * i] : static_cast<uint8_t>(random() % 16);
                const uint8_t low = pixels && 2 * i + 1 < width
                                        ? row[2 * i + 1]
                                        : static_cast<uint8_t>(random() % 16);
                c.bmp.data.push_back(static_cast<uint8_t>(high << 4 | low));
            }
            continue;
        }
        while (static_cast<int32_t>(row.size()) < width) {
            const int32_t left = width - static_cast<int32_t>(row.size());
            // Never more than the row still needs, so no run crosses its end; runs that do have a
            // test of their own.
            const int32_t n = 1 + static_cast<int32_t>(random() % std::min(left, 40));
            const uint8_t byte = static_cast<uint8_t>(random());
            // A zero byte followed by 0, 1 or 2 is an escape, so a run of literal pixels needs a
            // length of at least three.
            if (n >= 3 && random() % 2 == 0) {
                c.bmp.data.insert(c.bmp.data.end(), {0, static_cast<uint8_t>(n)});
                Bytes packed;
                for (int32_t i = 0; i < n; i += 2) {
                    // For an odd n the last low half is random too, but is not recorded as a
                    // pixel, so a decoder that uses it gives a different row.
                    const uint8_t high = static_cast<uint8_t>(random() % 16);
                    const uint8_t low = static_cast<uint8_t>(random() % 16);
                    packed.push_back(static_cast<uint8_t>(high << 4 | low));
                    row.push_back(high);
                    if (i + 1 < n)
                        row.push_back(low);
                }
                // Literal runs end on an even number of bytes: five pixels take three bytes and
                // one of padding.
                if (packed.size() % 2 != 0)
                    packed.push_back(0);
                c.bmp.data.insert(c.bmp.data.end(), packed.begin(), packed.end());
            } else {
                // A repeated run alternates the two halves of its byte, the high one first: three
                // pixels of 0x45 are 4, 5, 4.
                c.bmp.data.insert(c.bmp.data.end(), {static_cast<uint8_t>(n), byte});
                for (int32_t i = 0; i < n; ++i)
                    row.push_back((i & 1) == 0 ? byte >> 4 : byte & 0x0F);
            }
        }
        // The end-of-row mark is written although the row is already full, so the decoder must not
        // move on by itself and then again at the mark.
        c.bmp.data.insert(c.bmp.data.end(), {0, 0});
    }
    // The end-of-bitmap mark comes once, after all rows.
    if (rle)
        c.bmp.data.insert(c.bmp.data.end(), {0, 1});
    // The last row stored is the top one, so walking backwards gives the pixels from the top.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        c.indices.insert(c.indices.end(), row->begin(), row->end());
    return c;
}

TEST(BmpFileTest, FourBitImagesReadAsTheirIndicesInGreyAndInColour) {
    // The palette is turned around (entry i has green 255 - i), so reading
    // an index or a wrong entry shows.
    std::mt19937 random(4);
    for (const bool rle : {false, true})
        for (const int32_t width : {1, 2, 3, 5, 8, 11, 33, 255, 301})
            for (const int32_t height : {1, 3}) {
                const FourBitCase c = randomFourBit(width, height, rle, random);
                // The palette is changed in the finished file, where the table of sixteen entries
                // begins at byte 54 and green is the second byte of each.
                Bytes file = c.bmp.bytes();
                for (int32_t i = 0; i < 16; ++i)
                    file[54 + 4 * i + 1] = static_cast<uint8_t>(255 - i);
                Bytes grey;
                Bytes colour;
                for (const uint8_t index : c.indices) {
                    grey.push_back(static_cast<uint8_t>(255 - index));
                    colour.insert(colour.end(), {0x55, static_cast<uint8_t>(255 - index), 0xAA});
                }
                // Exactly as large as the bitmap, so there is no spare room for pixels made from
                // padding.
                GrayImage greyImage(width, height);
                ASSERT_EQ(decode(file, greyImage), 0) << rle << " " << width << " x " << height;
                EXPECT_EQ(pixelsOf(greyImage), grey) << rle << " " << width << " x " << height;
                GrayImage colourImage(3 * width, height);
                ASSERT_EQ(decode(file, colourImage, VC::kBmpColorColor), 0);
                EXPECT_EQ(Bytes(colourImage.pixels, colourImage.pixels + colour.size()), colour)
                    << rle << " " << width << " x " << height;
            }
}

TEST(BmpFileTest, NegativeHeightStoresRowsTopFirst) {
    Bmp bmp;
    bmp.height = -2;
    bmp.data = {1, 2, 3, 4, 5, 6, 7, 8};
    GrayImage image(4, 2);
    ASSERT_EQ(decode(bmp.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // The same bytes with a positive height: the first row stored is now the bottom one.
    bmp.height = 2;
    ASSERT_EQ(decode(bmp.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(BmpFileTest, RleEndOfBitmapEndsImageAndLeavesRestZero) {
    Bmp bmp;
    bmp.height = 3;
    bmp.compression = 1;
    // The bottom row is two nines and an end of row. The next is one four, cut short by the end of
    // the bitmap, so the top row gets no data at all. The threes after the mark must not be
    // decoded.
    bmp.data = {2, 9, 0, 0, 1, 4, 0, 1, 3, 3, 3, 3};
    GrayImage image(4, 3);
    // Filled with another value, so that the zeros expected below are known to be written and not
    // left over.
    image.fill(0xEE);
    ASSERT_EQ(decode(bmp.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{0, 0, 0, 0, 4, 0, 0, 0, 9, 9, 0, 0}));
}

TEST(BmpFileTest, RleAbsoluteRunsKeepEvenPosition) {
    Bmp rle8;
    rle8.width = 5;
    rle8.height = 1;
    rle8.compression = 1;
    // Three literal bytes are followed by one of padding. Taken as data, that 0 would form an
    // escape with the 2 after it and the run of two sixes would be lost.
    rle8.data = {0, 3, 7, 8, 9, 0, 2, 6, 0, 1};
    // Seven pixels wide for the second bitmap, as one image serves both.
    GrayImage image(7, 1);
    ASSERT_EQ(decode(rle8.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{7, 8, 9, 6, 6}));

    Bmp rle4;
    rle4.width = 7;
    rle4.height = 1;
    rle4.bits = 4;
    rle4.compression = 2;
    // The literals 1, 2, 3 leave the low half F unused and already fill two bytes, so no padding
    // follows them.
    rle4.data = {0, 3, 0x12, 0x3F, 4, 0x45, 0, 1};
    ASSERT_EQ(decode(rle4.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3, 4, 5, 4, 5}));
}

TEST(BmpFileTest, RleRunsPastRowEndAreCutThere) {
    Bmp rle8;
    rle8.width = 3;
    rle8.compression = 1;
    // The run of four eights finds room for one. Of the five literals three fit, but 4, 5 and the
    // padding byte must still be stepped over, or 4, 5 would be taken for the next run.
    rle8.data = {2, 7, 4, 8, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1};
    GrayImage image(3, 2);
    ASSERT_EQ(decode(rle8.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3, 7, 7, 8}));

    Bmp rle4;
    rle4.width = 3;
    rle4.height = 1;
    rle4.bits = 4;
    rle4.compression = 2;
    // The same in half bytes: the literals 4 and 5 are dropped, and the run of four sixes finds
    // the row full and adds nothing.
    rle4.data = {0, 5, 0x12, 0x34, 0x50, 0, 4, 0x66, 0, 1};
    ASSERT_EQ(decode(rle4.bytes(), image), 0);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3}));
}

TEST(BmpFileTest, TooSmallImageRefusesAndKeepsItsSize) {
    std::vector<uint8_t> buffer(100);
    // The image stands on 100 bytes of outside memory, while the bitmap needs 20 * 10 = 200.
    GrayImage image(buffer.data(), 10, 10);
    Bmp bmp;
    bmp.width = 20;
    bmp.height = 10;
    bmp.data.assign(200, 0);
    ASSERT_EQ(decode(bmp.bytes(), image), 10);
    EXPECT_EQ(image.width, 10);
    EXPECT_EQ(image.height, 10);
}

TEST(BmpFileTest, FullHeapGivesTwelveAndKeepsNoBuffer) {
    // Room for neither work buffer, then for the colour table only.
    alignas(16) static uint8_t storage[4096];
    for (uint32_t heapBytes : {512u, 4096u}) {
        BlockHeap heap;
        heap.init(storage, heapBytes);
        Bmp bmp;
        bmp.data.assign(8, 1);
        GrayImage image(4, 2);
        EXPECT_EQ(decode(bmp.bytes(), image, VC::kBmpColorGray, &heap), 12) << heapBytes;
        // What was already taken has to be given back on the way out, here the colour table when
        // the row buffer no longer fits.
        EXPECT_TRUE(heap.checkEmpty()) << heapBytes;
    }
}

// One way to spoil a default bitmap and the answer the reader must give: its status and a piece of
// the printed text. change works on the fields before the file is laid out, while keep cuts the
// finished bytes.
struct Refusal {
    const char* what;
    std::function<void(Bmp&)> change;
    int32_t status;
    const char* message;
    size_t keep = SIZE_MAX; // bytes of the file kept
    int32_t colorModel = VC::kBmpColorGray;
};

// Leaves the depth at its default of 8 bits, which this compression needs.
void rle8(Bmp& b, Bytes data) {
    b.compression = 1;
    b.data = std::move(data);
}

// Sets the depth itself, so a case that wants another one must change it after this call.
void rle4(Bmp& b, Bytes data) {
    b.bits = 4;
    b.compression = 2;
    b.data = std::move(data);
}

// The default bitmap has no pixel data, so a bad header must be refused before rows are read, or
// the status would be 6. INT_MIN is tried as a height because it has no positive counterpart.
// 0x10000 squared is 2^32, which is 0 in 32 bits, and INT_MAX squared times three colour bytes
// exceeds a signed 64-bit number; both must still be found too large.
TEST(BmpFileTest, RefusesMalformedFilesWithStatusAndDiagnostic) {
    // A slack of 8 - 1078 makes the stored offset 8. The cases with cut rows fall short of two
    // rows of four pixels: 7 of 8 bytes at 8 bits, 20 of 24 at 24 bits, 5 of 8 at 4 bits and 4 of
    // 8 at 1 bit.
    const std::vector<Refusal> cases = {
        {"13 bytes", [](Bmp&) {}, 6, "too short to contain a BITMAPFILEHEADER", 13},
        {"not BM", [](Bmp& b) { b.type = 0x4D43; }, 9, "does not begin with 'BM'"},
        {"reserved", [](Bmp& b) { b.reserved = 1; }, 9, "reserved fields not set to zero"},
        {"offset 8", [](Bmp& b) { b.offsetSlack = 8 - 1078; }, 9, "header is too short"},
        {"header 41", [](Bmp& b) { b.headerSize = 41; }, 9, "biSize of 41 is not meaningful"},
        {"header 64", [](Bmp& b) { b.headerSize = 64; }, 9, "biSize of 64 is not meaningful"},
        {"header 124 cut", [](Bmp& b) { b.headerSize = 124; }, 6, "read past the end", 14 + 100},
        {"bit fields", [](Bmp& b) { b.headerSize = 124, b.bits = 32, b.compression = 3; }, 9,
         "unknown compression type"},
        {"32 bits", [](Bmp& b) { b.headerSize = 108, b.bits = 32; }, 9,
         "32 is not a valid number of bits"},
        {"short header's table cut", [](Bmp& b) { b.headerSize = 12; }, 6, "read past the end",
         14 + 12 + 3 * 100},
        {"header cut", [](Bmp&) {}, 6, "read past the end of the source", 30},
        {"width 0", [](Bmp& b) { b.width = 0; }, 9, "is not meaningful"},
        {"width -4", [](Bmp& b) { b.width = -4; }, 9, "is not meaningful"},
        {"height 0", [](Bmp& b) { b.height = 0; }, 9, "is not meaningful"},
        {"height min", [](Bmp& b) { b.height = INT_MIN; }, 9, "is not meaningful"},
        {"huge", [](Bmp& b) { b.width = b.height = 0x10000; }, 10, "is too small"},
        {"largest colour", [](Bmp& b) { b.width = b.height = INT_MAX; }, 10, "is too small",
         SIZE_MAX, VC::kBmpColorColor},
        {"compression 3", [](Bmp& b) { b.compression = 3; }, 9, "unknown compression type"},
        {"16 bits", [](Bmp& b) { b.bits = 16; }, 9, "16 is not a valid number of bits"},
        {"257 colours", [](Bmp& b) { b.colorsUsed = 257; }, 9, "do not fit the colour table"},
        {"table cut", [](Bmp& b) { b.entries = 100; }, 6, "read past the end", 54 + 400},
        {"offset +1", [](Bmp& b) { b.offsetSlack = 1; }, 9, "does not line up with the bfOffBits"},
        {"colour model 3", [](Bmp& b) { b.data.assign(8, 0); }, 7,
         "unsupported desired color model: 3", SIZE_MAX, 3},
        {"wide row", [](Bmp& b) { b.bits = 24, b.width = 4097, b.height = 1; }, 11, ""},
        {"8-bit rows cut", [](Bmp& b) { b.data.assign(7, 0); }, 6, "read past the end"},
        {"24-bit rows cut", [](Bmp& b) { b.bits = 24, b.data.assign(20, 0); }, 6, "read past"},
        {"4-bit rows cut", [](Bmp& b) { b.bits = 4, b.data.assign(5, 0); }, 6, "read past"},
        {"1-bit rows cut", [](Bmp& b) { b.bits = 1, b.data.assign(4, 0); }, 6, "read past"},
        {"rle8 absolute past data",
         [](Bmp& b) {
             // Announces four literal bytes and brings two.
             rle8(b, {0, 4, 1, 2});
         },
         6, "read past"},
        {"rle8 no end",
         [](Bmp& b) {
             // The run itself is whole, but it does not fill the bitmap and no end mark follows.
             rle8(b, {2, 7});
         },
         6, "read past the end"},
        {"rle8 delta",
         [](Bmp& b) {
             // Escape 2 moves the position in the bitmap format; the reader does not support it
             // and answers 3.
             rle8(b, {0, 2, 1, 1});
         },
         3, "RLE escape sequence 2"},
        {"rle4 delta",
         [](Bmp& b) {
             rle4(b, {0, 2, 1, 1});
         },
         3, "RLE escape sequence 2"},
        {"rle8 on 4 bits",
         [](Bmp& b) {
             rle8(b, {0, 1}), b.bits = 4;
         },
         3, "unsupported number of bits per pixel"},
        {"rle4 on 8 bits",
         [](Bmp& b) {
             // The depth is changed second, because rle4 has just set it to 4.
             rle4(b, {0, 1}), b.bits = 8;
         },
         3, "unsupported number of bits per pixel"},
        {"rle8 on 24 bits",
         [](Bmp& b) {
             rle8(b, {0, 1}), b.bits = 24;
         },
         3, "unsupported number of bits per pixel"},
    };
    for (const Refusal& c : cases) {
        Bmp bmp;
        c.change(bmp);
        Bytes file = bmp.bytes();
        // keep is SIZE_MAX unless the case cuts the file, so most files stay whole.
        if (c.keep < file.size())
            file.resize(c.keep);
        // Large enough for 4097 pixels, so that the wide row fails on the row buffer, with 11, and
        // not on the size of the image, with 10.
        GrayImage image(4200, 2);
        testing::internal::CaptureStdout();
        const int32_t status = decode(file, image, c.colorModel);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_THAT(printed, testing::HasSubstr(c.message)) << c.what;
    }
}

TEST(BmpFileTest, RowWiderThanRowBufferGivesElevenBeforeDepthIsLookedAt) {
    const uint8_t table[VC::kBmpColorTableBytes] = {};
    const uint8_t data[4] = {};
    std::vector<uint8_t> out(12289);
    // A depth of 16 is one that the reader of whole files refuses with 9. Here the width of the
    // row is judged first, so it gives the same 11 as the valid depth of 8 below.
    EXPECT_EQ(VC::readBMPDataFromBuffer(data, 4, 0, 16, 1, table, 0, 12289, 1, out.data(), nullptr),
              11);
    EXPECT_EQ(VC::readBMPDataFromBuffer(data, 4, 0, 8, 1, table, 0, 12289, 1, out.data(), nullptr),
              11);
}

TEST(BmpFileTest, EmptyFileIsTooShort) {
    std::ofstream("empty.bmp", std::ios::binary);
    alignas(16) static uint8_t storage[4096];
    BlockHeap heap;
    heap.init(storage, sizeof storage);
    GrayImage image(4, 4);
    testing::internal::CaptureStdout();
    // A real heap is passed, so that the check below can tell whether an early refusal gives back
    // what it took.
    EXPECT_EQ(VC::readImageFromFile(image, u"empty.bmp", &heap, 0), 6);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("too short to contain a BITMAPFILEHEADER"));
    EXPECT_TRUE(heap.checkEmpty());
}

TEST(BmpFileTest, WriteToFullDeviceGivesFive) {
    // This device opens normally and then fails writes for lack of space. Where it does not exist
    // the test is skipped.
    if (FILE* probe = std::fopen("/dev/full", "wb"))
        std::fclose(probe);
    else
        GTEST_SKIP() << "no /dev/full";
    // The small image only fails when the file is closed; the large one
    // while its rows are written.
    for (int32_t side : {3, 200}) {
        GrayImage image(side, side);
        image.fill(1);
        testing::internal::CaptureStdout();
        // The path has no extension, so the kind has to be named.
        EXPECT_EQ(VC::writeImageToFile(image, u"/dev/full", nullptr, VC::kImageKindBmp), 5) << side;
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    testing::HasSubstr("writeImageToFile: error (5) while attempting to write "
                                       "file '/dev/full'"));
    }
}

TEST(BmpFileTest, ColorModeHeaderIsTwentyFourBitsWithoutTable) {
    uint8_t header[54];
    testing::internal::CaptureStdout();
    // 54 bytes are the two headers, 14 + 40, without a colour table; a buffer of one byte less is
    // refused.
    EXPECT_EQ(VC::writeBMPHeaderToBuffer(5, 2, VC::kBmpColorColor, header, 53), 6);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("too small for the 54 byte BMP header"));
    ASSERT_EQ(VC::writeBMPHeaderToBuffer(5, 2, VC::kBmpColorColor, header, 54), 0);
    // Two rows of five blue-green-red pixels, each row padded to 16 bytes.
    Bytes file(header, header + 54);
    Bytes rgb;
    for (int row = 0; row < 2; ++row) {
        for (uint8_t x = 0; x < 5; ++x) {
            const uint8_t bgr[] = {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(100 + row),
                                   static_cast<uint8_t>(200 + x)};
            file.insert(file.end(), bgr, bgr + 3);
        }
        // Fifteen bytes of pixels need one of padding to make 16.
        file.push_back(0);
    }
    std::ofstream("color_5x2.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // The last number is the file size, 54 + 2 * 16 = 86.
    EXPECT_EQ(run("identify -format '%w %h %z %B' color_5x2.bmp"), "5 2 8 86");
    // Takes column 4 of the top row, which is the row written second above: blue 40, green 101 and
    // red 204, given out as red, green, blue.
    const std::string top = run("convert color_5x2.bmp -crop 1x1+4+0 -depth 8 rgb:-");
    EXPECT_EQ(Bytes(top.begin(), top.end()), (Bytes{204, 101, 40})); // bottom-up: row 1 on top
}

TEST(BmpFileTest, WritesBottomRowFirstWithRowsPaddedToFour) {
    GrayImage image(5, 2);
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::copy(pixels, pixels + 10, image.pixels);
    const std::u16string path = widen("written_5x2.bmp");
    ASSERT_EQ(VC::writeImageToFile(image, path.c_str(), nullptr, 0), 0);
    const Bytes file = readFile("written_5x2.bmp");
    // 1078 bytes of headers and table and two rows of five pixels, each padded to eight bytes.
    ASSERT_EQ(file.size(), 1094u);
    EXPECT_EQ(Bytes(file.begin() + 1078, file.end()),
              (Bytes{6, 7, 8, 9, 10, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
    // The table ends at 1078, so its last entry starts four bytes earlier, and green is the second
    // byte of the entry.
    EXPECT_EQ(file[1078 - 4 + 1], 255); // last ramp entry
}

TEST(BmpFileTest, RefusedKindLeavesAnExistingFileAlone) {
    {
        // The inner block closes the stream, so the text is in the file before the write is tried.
        std::ofstream existing("keep_me.png", std::ios::binary);
        existing << "not a bitmap";
    }
    GrayImage image(3, 3);
    testing::internal::CaptureStdout();
    // The kind is recognised but cannot be written. The refusal must come before the file is
    // opened for writing, which would empty it.
    EXPECT_EQ(VC::writeImageToFile(image, u"keep_me.png", nullptr, 0), 2);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("writeImageToFile: error (2) while attempting to write file "
                                   "'keep_me.png'"));
    const Bytes file = readFile("keep_me.png");
    EXPECT_EQ(std::string(file.begin(), file.end()), "not a bitmap");
}

TEST(BmpFileTest, ImageOfNoSizeIsRefusedAndNothingWritten) {
    for (const auto& size : {std::pair<int32_t, int32_t>{0, 0}, {0, 5}, {5, 0}}) {
        const std::string name =
            "empty_" + std::to_string(size.first) + "x" + std::to_string(size.second) + ".bmp";
        // A file left by an earlier run would look like one created here.
        std::remove(name.c_str());
        GrayImage image(5, 5);
        ASSERT_TRUE(image.setSize(size.first, size.second));
        testing::internal::CaptureStdout();
        EXPECT_EQ(VC::writeImageToFile(image, widen(name).c_str(), nullptr, 0), 9) << name;
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    testing::HasSubstr("writeImageToFile: error (9) while attempting to write "
                                       "file '" +
                                       name + "'"));
        EXPECT_FALSE(std::ifstream(name).good()) << name << " was created";

        // Now the file is already open, so the inner writer has to refuse by itself, before its
        // first byte.
        FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        testing::internal::CaptureStdout();
        EXPECT_EQ(VC::writeBMPToFile(image, file, nullptr), 9) << name;
        EXPECT_THAT(testing::internal::GetCapturedStdout(),
                    testing::HasSubstr("cannot be written"));
        // Closed before the check, so that bytes still held in the stream's buffer would be seen
        // too.
        std::fclose(file);
        EXPECT_TRUE(readFile(name).empty()) << name;
    }
}

TEST(BmpFileTest, WrittenFilesReadBackAndImageMagickAgrees) {
    // These widths need 3, 2, 1, 0 and 3 bytes of padding, which covers each possible amount.
    for (int32_t width : {1, 2, 3, 4, 13}) {
        GrayImage image(width, 7);
        std::mt19937 random(static_cast<unsigned>(width));
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            image.pixels[i] = static_cast<uint8_t>(random());
        const std::string name = "written_w" + std::to_string(width) + ".bmp";
        ASSERT_EQ(VC::writeImageToFile(image, widen(name).c_str(), nullptr, 0), 0);

        GrayImage back(20, 7);
        ASSERT_EQ(VC::readImageFromFile(back, widen(name).c_str(), nullptr, 0), 0);
        EXPECT_EQ(pixelsOf(back), pixelsOf(image));

        // Reading back would not notice a mistake that writer and reader share, so a separate
        // program judges the file as well.
        EXPECT_EQ(run("identify -format '%w %h %z' " + name), std::to_string(width) + " 7 8");
        const std::string grey = run("convert " + name + " -depth 8 gray:-");
        EXPECT_EQ(Bytes(grey.begin(), grey.end()), pixelsOf(image)) << name;
    }
}

TEST(BmpFileTest, FileKindDecidesWhetherFileIsRead) {
    // Both files get the same valid bitmap, so that the different answers below come from the
    // names alone.
    const Bytes bmp = readFile(fixture("bits8_w13.bmp"));
    for (const char* name : {"kind.Bmp", "kind.tiff"}) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()),
                   static_cast<std::streamsize>(bmp.size()));
    }
    GrayImage image(20, 20);
    testing::internal::CaptureStdout();
    // 1 stands for an unknown kind and 2 for a known one that cannot be read. Naming the kind
    // overrides the extension, so the first file then reads.
    EXPECT_EQ(VC::readImageFromFile(image, widen("kind.Bmp").c_str(), nullptr, 0), 1);
    EXPECT_EQ(VC::readImageFromFile(image, widen("kind.tiff").c_str(), nullptr, 0), 2);
    EXPECT_EQ(VC::readImageFromFile(image, widen("kind.Bmp").c_str(), nullptr, 1), 0);
    EXPECT_EQ(VC::readImageFromFile(image, widen("missing.bmp").c_str(), nullptr, 0), 4);
    // 4 and not 1: opening the file comes before judging its kind.
    EXPECT_EQ(VC::readImageFromFile(image, widen("missing.Bmp").c_str(), nullptr, 0), 4);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, testing::HasSubstr("readImageFromFile: error (2) while attempting to "
                                            "read file 'kind.tiff'"));
    EXPECT_THAT(printed, testing::HasSubstr("readImageFromFile: error while attempting to open "
                                            "file 'missing.bmp'"));
}

TEST(BmpFileTest, BufferReadingNeedsBmpKind) {
    const Bytes bmp = readFile(fixture("bits8_w13.bmp"));
    GrayImage image(20, 20);
    const int32_t length = static_cast<int32_t>(bmp.size());
    // A buffer has no name to take the kind from, so 0 is refused as unknown.
    EXPECT_EQ(VC::readImageFromBuffer(image, bmp.data(), length, nullptr, 0), 1);
    EXPECT_EQ(VC::readImageFromBuffer(image, bmp.data(), length, nullptr, 3), 2);
    ASSERT_EQ(VC::readImageFromBuffer(image, bmp.data(), length, nullptr, 1), 0);
    EXPECT_EQ(pixelsOf(image), readFile(fixture("bits8_w13.green")));
}

TEST(BmpFileTest, HeaderWriterRefusesSmallBufferAndUnknownMode) {
    uint8_t buffer[1078];
    testing::internal::CaptureStdout();
    // Mode 1 includes the colour table, so the header needs 54 + 4 * 256 = 1078 bytes and the
    // buffer is given as one byte less.
    EXPECT_EQ(VC::writeBMPHeaderToBuffer(5, 2, 1, buffer, 1077), 6);
    EXPECT_EQ(VC::writeBMPHeaderToBuffer(5, 2, 3, buffer, 1078), 7);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(printed, testing::HasSubstr("buffer is 1077 bytes, which is too small for the "
                                            "1078 byte BMP header"));
    EXPECT_THAT(printed, testing::HasSubstr("unsupported BMPColorMode: 3"));
}

} // namespace
