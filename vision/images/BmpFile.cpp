#include "vision/images/BmpFile.h"

#include "vision/base/ByteReader.h"
#include "vision/base/ByteWriter.h"
#include "vision/base/WorkBuffer.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace VC {

namespace {

constexpr uint16_t kBmpType = 0x4D42; // "BM"
constexpr uint32_t kSmallestDataOffset = 9;
constexpr int32_t kRowAlignment = 4;
constexpr int32_t kTrueColorBits = 24;
constexpr int32_t kTrueColorBytes = 3;
constexpr int32_t kGreenByte = 1;
constexpr int32_t kColorEntryBytes = 4;
// The short header kind's colour entries: blue, green, red.
constexpr int32_t kCoreColorEntryBytes = 3;
// The later info header kinds begin with the 40-byte one's fields.
constexpr uint32_t kBmpV4HeaderBytes = 108;
constexpr uint32_t kBmpV5HeaderBytes = 124;

// RLE escapes, the byte after a zero count.
constexpr uint8_t kRleEndOfLine = 0;
constexpr uint8_t kRleEndOfBitmap = 1;
constexpr uint8_t kRleDelta = 2;

struct FileHeader {
    uint16_t type = 0;
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t dataOffset = 0;
};

struct InfoHeader {
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = kBmpCompressionNone;
    uint32_t imageSize = 0;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};

// Prints the diagnostic and answers the status.
[[gnu::format(printf, 2, 3)]] int32_t refuse(int32_t status, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    return status;
}

int64_t paddedRowBytes(int64_t bytes) {
    return (bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

bool isPaletteDepth(int32_t bits) {
    return bits == 1 || bits == 4 || bits == 8;
}

int32_t readFileHeader(ByteReader& reader, FileHeader& header) {
    if (!reader.readU16(header.type) || !reader.readU32(header.fileSize) ||
        !reader.readU16(header.reserved1) || !reader.readU16(header.reserved2) ||
        !reader.readU32(header.dataOffset))
        return kBmpTooShort;
    if (header.type != kBmpType)
        return refuse(kBmpBadHeader, "readBMPFromBuffer: file does not begin with 'BM'\n");
    if (header.reserved1 != 0 || header.reserved2 != 0)
        return refuse(kBmpBadHeader,
                      "readBMPFromBuffer: one or more reserved fields not set to zero\n");
    if (header.dataOffset < kSmallestDataOffset)
        return refuse(kBmpBadHeader, "readBMPFromBuffer: header is too short\n");
    return kBmpOk;
}

bool readInfoFields(ByteReader& reader, InfoHeader& info) {
    return reader.readI32(info.width) && reader.readI32(info.height) &&
           reader.readU16(info.planes) && reader.readU16(info.bitsPerPixel) &&
           reader.readU32(info.compression) && reader.readU32(info.imageSize) &&
           reader.readI32(info.xResolution) && reader.readI32(info.yResolution) &&
           reader.readU32(info.colorsUsed) && reader.readU32(info.colorsImportant);
}

// The short header kind: 16-bit width and height, no compression, no colour
// count.
bool readCoreFields(ByteReader& reader, InfoHeader& info) {
    uint16_t width = 0;
    uint16_t height = 0;
    if (!reader.readU16(width) || !reader.readU16(height) || !reader.readU16(info.planes) ||
        !reader.readU16(info.bitsPerPixel))
        return false;
    info.width = width;
    info.height = height;
    return true;
}

// A size the decoder can hold: the sizes come from the file, and the most
// negative height has no absolute value.
bool sizeIsMeaningful(const InfoHeader& info) {
    return info.width > 0 && info.height != 0 && info.height != INT32_MIN;
}

// The 108- and 124-byte kinds (what most writers make today) add colour
// masks and a colour space behind the 40-byte kind's fields; with the
// compressions read here the masks are unused, so they are skipped.
bool isInfoHeaderKind(uint32_t headerSize) {
    return headerSize == kBmpInfoHeaderBytes || headerSize == kBmpV4HeaderBytes ||
           headerSize == kBmpV5HeaderBytes;
}

int32_t readInfoHeader(ByteReader& reader, InfoHeader& info) {
    if (!reader.readU32(info.headerSize))
        return kBmpTooShort;
    bool complete = false;
    if (isInfoHeaderKind(info.headerSize))
        complete = readInfoFields(reader, info) &&
                   reader.skip(int64_t{info.headerSize} - kBmpInfoHeaderBytes);
    else if (info.headerSize == kBmpCoreHeaderBytes)
        complete = readCoreFields(reader, info);
    else
        return refuse(kBmpBadHeader, "readBMPFromBuffer: aHeader.biSize of %d is not meaningful\n",
                      static_cast<int>(info.headerSize));
    if (!complete)
        return kBmpTooShort;
    if (!sizeIsMeaningful(info))
        return refuse(kBmpBadHeader, "readBMPFromBuffer: image size of %d x %d is not meaningful\n",
                      static_cast<int>(info.width), static_cast<int>(info.height));
    if (info.compression > kBmpCompressionRle4)
        return refuse(kBmpBadHeader, "readBMPFromBuffer: unknown compression type\n");
    return kBmpOk;
}

// Reads the colour entries into the zeroed 256-entry table, so an index past
// the colours given reads as black. The short header kind's entries have no
// reserved byte.
int32_t readColorTable(ByteReader& reader, const InfoHeader& info, uint8_t* table) {
    const int32_t bits = info.bitsPerPixel;
    if (bits == kTrueColorBits)
        return kBmpOk;
    if (!isPaletteDepth(bits))
        return refuse(kBmpBadHeader,
                      "readBMPFromBuffer: %d is not a valid number of bits per sample\n", bits);
    const int64_t entries = info.colorsUsed != 0 ? info.colorsUsed : int64_t{1} << bits;
    if (entries > kBmpColorTableEntries)
        return refuse(kBmpBadHeader,
                      "readBMPFromBuffer: %lld colours do not fit the colour table\n",
                      static_cast<long long>(entries));
    if (info.headerSize != kBmpCoreHeaderBytes)
        return reader.copyAndAdvance(table, entries * kColorEntryBytes) ? kBmpOk : kBmpTooShort;
    for (int64_t i = 0; i < entries; ++i)
        if (!reader.copyAndAdvance(table + i * kColorEntryBytes, kCoreColorEntryBytes))
            return kBmpTooShort;
    return kBmpOk;
}

int32_t wantedBytesFor(int32_t colorModel) {
    if (colorModel == kBmpColorGray)
        return 1;
    if (colorModel == kBmpColorColor)
        return kTrueColorBytes;
    return 0;
}

int32_t prepareImage(Image& image, const InfoHeader& info, int32_t wantedBytes) {
    const int32_t rows = std::abs(info.height);
    const int64_t have = static_cast<int64_t>(image.capacity) * image.bytesPerPixel;
    // Up to 2^62 pixels: the byte count saturates rather than overflow.
    const int64_t pixels = static_cast<int64_t>(info.width) * rows;
    const int64_t need = pixels > INT64_MAX / wantedBytes ? INT64_MAX : pixels * wantedBytes;
    if (have < need || !image.setSize(info.width, rows))
        return refuse(kBmpImageTooSmall,
                      "readBMPFromBuffer: can't read image data because the buffer in the "
                      "specified Image object is too small (%lld bytes < %lld bytes)\n",
                      static_cast<long long>(have), static_cast<long long>(need));
    return kBmpOk;
}

// One row of pixel data being decoded: indices, or blue-green-red triples
// for 24-bit data, and how many pixels the data has set.
struct DecodedRow {
    uint8_t* values;
    int32_t width;
    // What a run stores for each index: the index itself, or its grey level
    // when the row is read as grey, which spares a second pass over it.
    const uint8_t* runLevels;
    bool runsStoreGrey;
    int32_t count = 0;
    bool endOfBitmap = false;
};

void unpackRow(const uint8_t* packed, int32_t bits, DecodedRow& row) {
    switch (bits) {
    case 1:
        for (int32_t i = 0; i < row.width; ++i)
            row.values[i] = (packed[i >> 3] >> (7 - (i & 7))) & 1;
        break;
    case 4:
        for (int32_t i = 0; i < row.width; ++i)
            row.values[i] = (packed[i >> 1] >> ((i & 1) != 0 ? 0 : 4)) & 0x0F;
        break;
    case 8:
        std::memcpy(row.values, packed, static_cast<std::size_t>(row.width));
        break;
    default:
        std::memcpy(row.values, packed, static_cast<std::size_t>(row.width) * kTrueColorBytes);
        break;
    }
    row.count = row.width;
}

int32_t decodeUncompressedRow(ByteReader& reader, int32_t bits, DecodedRow& row) {
    const int64_t bytes = (static_cast<int64_t>(bits) * row.width + 7) / 8;
    const uint8_t* packed = reader.take(bytes);
    if (packed == nullptr || !reader.skip(paddedRowBytes(bytes) - bytes))
        return kBmpTooShort;
    unpackRow(packed, bits, row);
    return kBmpOk;
}

uint8_t nibble(uint8_t byte, int32_t index) {
    return (index & 1) == 0 ? byte >> 4 : byte & 0x0F;
}

// Pixels of a run that land inside the row. Some writers run on over the
// row padding; what passes the row is dropped.
int32_t pixelsInRow(int32_t pixels, const DecodedRow& row) {
    return pixels < row.width - row.count ? pixels : row.width - row.count;
}

// An absolute run: pixels given one by one, padded to an even read position.
// The pixels are written through a local pointer: a byte store through the
// row would make the compiler reload the count after each one.
int32_t decodeAbsoluteRun(ByteReader& reader, int32_t pixels, bool nibbles, DecodedRow& row) {
    const uint8_t* data = reader.take(nibbles ? (pixels + 1) / 2 : pixels);
    if (data == nullptr)
        return kBmpTooShort;
    const int32_t kept = pixelsInRow(pixels, row);
    uint8_t* out = row.values + row.count;
    const uint8_t* levels = row.runLevels;
    if (nibbles) {
        for (int32_t i = 0; i < kept; ++i)
            out[i] = levels[nibble(data[i / 2], i)];
    } else {
        for (int32_t i = 0; i < kept; ++i)
            out[i] = levels[data[i]];
    }
    row.count += kept;
    if ((reader.offset() & 1) != 0 && reader.remaining() > 0)
        reader.skip(1);
    return kBmpOk;
}

// RLE4 repeats the two nibbles of the byte in turn.
void decodeRepeatRun(int32_t pixels, uint8_t value, bool nibbles, DecodedRow& row) {
    const int32_t kept = pixelsInRow(pixels, row);
    const uint8_t even = row.runLevels[nibbles ? nibble(value, 0) : value];
    const uint8_t odd = row.runLevels[nibbles ? nibble(value, 1) : value];
    uint8_t* out = row.values + row.count;
    for (int32_t i = 0; i < kept; ++i)
        out[i] = (i & 1) == 0 ? even : odd;
    row.count += kept;
}

// Decodes runs up to the end of the row or of the bitmap; nibbles for RLE4.
int32_t decodeRleRow(ByteReader& reader, bool nibbles, DecodedRow& row) {
    row.count = 0;
    for (;;) {
        const uint8_t* pair = reader.take(2);
        if (pair == nullptr)
            return kBmpTooShort;
        const uint8_t count = pair[0];
        const uint8_t value = pair[1];
        int32_t status = kBmpOk;
        if (count > 0) {
            decodeRepeatRun(count, value, nibbles, row);
        } else if (value == kRleEndOfLine) {
            return kBmpOk;
        } else if (value == kRleEndOfBitmap) {
            row.endOfBitmap = true;
            return kBmpOk;
        } else if (value == kRleDelta) {
            return refuse(
                kBmpUnsupported,
                "readBMPDataFromBuffer: RLE escape sequence 2 (x, y offset) not supported\n");
        } else {
            status = decodeAbsoluteRun(reader, value, nibbles, row);
        }
        if (status != kBmpOk)
            return status;
    }
}

int32_t decodeRow(ByteReader& reader, int32_t bits, uint32_t compression, DecodedRow& row) {
    if (compression == kBmpCompressionNone)
        return decodeUncompressedRow(reader, bits, row);
    return decodeRleRow(reader, compression == kBmpCompressionRle4, row);
}

// Writes the decoded pixels as grey (the green byte) or as blue-green-red;
// pixels the data did not set are 0. One loop for each case, since this runs
// for every pixel of every frame read.
void storeRow(const DecodedRow& row, bool trueColor, const uint8_t* colorTable, int32_t wantedBytes,
              uint8_t* out) {
    const uint8_t* values = row.values;
    if (row.runsStoreGrey) {
        std::memcpy(out, values, static_cast<std::size_t>(row.count));
    } else if (trueColor) {
        std::memcpy(out, values, static_cast<std::size_t>(row.count) * kTrueColorBytes);
    } else if (wantedBytes == 1) {
        for (int32_t i = 0; i < row.count; ++i)
            out[i] = colorTable[values[i] * kColorEntryBytes + kGreenByte];
    } else {
        for (int32_t i = 0; i < row.count; ++i)
            std::memcpy(out + i * kTrueColorBytes, colorTable + values[i] * kColorEntryBytes,
                        kTrueColorBytes);
    }
    const int32_t unset = row.width - row.count;
    std::memset(out + row.count * wantedBytes, 0, static_cast<std::size_t>(unset) * wantedBytes);
}

// The grey level of each index: the green byte of its colour-table entry,
// or with no table the index itself (what RLE runs store when the row is
// read as colour).
struct GreyLevels {
    explicit GreyLevels(const uint8_t* colorTable) : grey(colorTable != nullptr) {
        for (int32_t index = 0; index < 256; ++index) {
            levels[index] = grey ? colorTable[index * kColorEntryBytes + kGreenByte]
                                 : static_cast<uint8_t>(index);
            identity = identity && levels[index] == index;
        }
    }

    bool grey;
    // Every index its own level, as in the grey files the system writes.
    bool identity = true;
    uint8_t levels[256];
};

// The grey levels of both pixels of every byte of 4-bit data, so that a
// plain 4-bit row reads as grey a byte (two pixels) at a time.
struct NibblePairGreys {
    explicit NibblePairGreys(const uint8_t* colorTable) {
        for (int32_t byte = 0; byte < 256; ++byte) {
            pairs[byte][0] = colorTable[(byte >> 4) * kColorEntryBytes + kGreenByte];
            pairs[byte][1] = colorTable[(byte & 0x0F) * kColorEntryBytes + kGreenByte];
        }
    }

    uint8_t pairs[256][2];
};

int32_t readFourBitGreyRow(ByteReader& reader, const NibblePairGreys& greys, int32_t width,
                           uint8_t* out) {
    const int32_t pairs = width / 2;
    const int64_t bytes = pairs + (width & 1);
    const uint8_t* packed = reader.take(bytes);
    if (packed == nullptr || !reader.skip(paddedRowBytes(bytes) - bytes))
        return kBmpTooShort;
    for (int32_t i = 0; i < pairs; ++i)
        std::memcpy(out + 2 * i, greys.pairs[packed[i]], 2);
    if ((width & 1) != 0)
        out[width - 1] = greys.pairs[packed[pairs]][0];
    return kBmpOk;
}

// A plain 8-bit row read as grey goes from the data to the image in one
// pass, copied whole when the colour table is a grey ramp.
int32_t readEightBitGreyRow(ByteReader& reader, const GreyLevels& greys, int32_t width,
                            uint8_t* out) {
    const uint8_t* packed = reader.take(width);
    if (packed == nullptr || !reader.skip(paddedRowBytes(width) - width))
        return kBmpTooShort;
    if (greys.identity) {
        std::memcpy(out, packed, static_cast<std::size_t>(width));
        return kBmpOk;
    }
    const uint8_t* levels = greys.levels;
    for (int32_t i = 0; i < width; ++i)
        out[i] = levels[packed[i]];
    return kBmpOk;
}

// A plain 24-bit row read as grey: the green byte of each pixel.
int32_t readTrueColorGreyRow(ByteReader& reader, int32_t width, uint8_t* out) {
    const int64_t bytes = static_cast<int64_t>(width) * kTrueColorBytes;
    const uint8_t* packed = reader.take(bytes);
    if (packed == nullptr || !reader.skip(paddedRowBytes(bytes) - bytes))
        return kBmpTooShort;
    for (int32_t i = 0; i < width; ++i)
        out[i] = packed[i * kTrueColorBytes + kGreenByte];
    return kBmpOk;
}

// Compression and depth go together, and the depth must be one decoded.
bool depthSupported(int32_t bits, uint32_t compression) {
    if (compression == kBmpCompressionRle8)
        return bits == 8;
    if (compression == kBmpCompressionRle4)
        return bits == 4;
    return isPaletteDepth(bits) || bits == kTrueColorBits;
}

int32_t checkDataParameters(int32_t bits, int32_t wantedBytes, uint32_t compression, int32_t width,
                            int32_t height) {
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return kBmpBadHeader;
    const int64_t rowBytes =
        static_cast<int64_t>(width) * (bits == kTrueColorBits ? kTrueColorBytes : 1);
    if (rowBytes > kBmpRowBufferBytes)
        return kBmpRowTooWide;
    if (!depthSupported(bits, compression))
        return refuse(kBmpUnsupported,
                      "readBMPDataFromBuffer: unsupported number of bits per pixel.\n");
    if (wantedBytes != 1 && wantedBytes != kTrueColorBytes)
        return refuse(kBmpUnsupported,
                      "readBMPDataFromBuffer: unsupported number of desired bytes per pixel.\n");
    return kBmpOk;
}

} // namespace

int32_t readBMPDataFromBuffer(const uint8_t* buffer, int32_t length, int32_t dataOffset,
                              int32_t bitsPerPixel, int32_t wantedBytesPerPixel,
                              const uint8_t* colorTable, uint32_t compression, int32_t width,
                              int32_t height, uint8_t* destination, BlockHeap* heap) {
    const int32_t status =
        checkDataParameters(bitsPerPixel, wantedBytesPerPixel, compression, width, height);
    if (status != kBmpOk)
        return status;
    WorkBuffer rowBuffer(heap, kBmpRowBufferBytes);
    if (rowBuffer.data() == nullptr)
        return kBmpNoHeapRoom;
    ByteReader reader(buffer, length);
    if (!reader.seek(dataOffset))
        return kBmpTooShort;
    const int32_t rows = std::abs(height);
    const bool topDown = height < 0;
    const bool trueColor = bitsPerPixel == kTrueColorBits;
    const int64_t outRowBytes = static_cast<int64_t>(width) * wantedBytesPerPixel;
    const bool rle = compression != kBmpCompressionNone;
    const bool grey = wantedBytesPerPixel == 1;
    const GreyLevels greys((rle || bitsPerPixel == 8) && grey ? colorTable : nullptr);
    DecodedRow row{rowBuffer.data(), width, greys.levels, rle && greys.grey};
    // Plain rows of 4, 8 and 24 bits read as grey skip the row buffer.
    const bool plainGrey = !rle && grey && bitsPerPixel != 1;
    std::optional<NibblePairGreys> pairs;
    if (plainGrey && bitsPerPixel == 4)
        pairs.emplace(colorTable);
    for (int32_t r = 0; r < rows; ++r) {
        uint8_t* out = destination + (topDown ? r : rows - 1 - r) * outRowBytes;
        if (row.endOfBitmap) {
            std::memset(out, 0, static_cast<std::size_t>(outRowBytes));
            continue;
        }
        if (plainGrey) {
            const int32_t rowStatus =
                bitsPerPixel == 4   ? readFourBitGreyRow(reader, *pairs, width, out)
                : bitsPerPixel == 8 ? readEightBitGreyRow(reader, greys, width, out)
                                    : readTrueColorGreyRow(reader, width, out);
            if (rowStatus != kBmpOk)
                return rowStatus;
            continue;
        }
        const int32_t rowStatus = decodeRow(reader, bitsPerPixel, compression, row);
        if (rowStatus != kBmpOk)
            return rowStatus;
        storeRow(row, trueColor, colorTable, wantedBytesPerPixel, out);
    }
    return kBmpOk;
}

namespace {

// The headers of a file and what is wanted of its pixels.
struct ParsedHeaders {
    FileHeader file;
    InfoHeader info;
    int32_t wantedBytes = 0;
};

// Everything of readBMPFromBuffer before the pixel data: the headers, the
// colour table (taken from the heap into `table`) and the image sized.
int32_t readHeaders(const uint8_t* buffer, int32_t length, int32_t colorModel, Image& image,
                    BlockHeap* heap, std::optional<WorkBuffer>& table, ParsedHeaders& headers) {
    if (buffer == nullptr || length < kBmpFileHeaderBytes)
        return refuse(kBmpTooShort,
                      "readBMPFromBuffer: the buffer is too short to contain a BITMAPFILEHEADER\n");
    ByteReader reader(buffer, length);
    FileHeader& file = headers.file;
    InfoHeader& info = headers.info;
    int32_t status = readFileHeader(reader, file);
    if (status == kBmpOk)
        status = readInfoHeader(reader, info);
    if (status != kBmpOk)
        return status;
    table.emplace(heap, kBmpColorTableBytes);
    if (table->data() == nullptr)
        return kBmpNoHeapRoom;
    std::memset(table->data(), 0, kBmpColorTableBytes);
    status = readColorTable(reader, info, table->data());
    if (status != kBmpOk)
        return status;
    if (reader.offset() != file.dataOffset)
        return refuse(kBmpBadHeader,
                      "readBMPFromBuffer: After reading all the header and color table data, the "
                      "read position of %d does not line up with the bfOffBits field of %d\n",
                      static_cast<int>(reader.offset()), static_cast<int>(file.dataOffset));
    headers.wantedBytes = wantedBytesFor(colorModel);
    if (headers.wantedBytes == 0)
        return refuse(kBmpBadColorModel, "readBMPFromBuffer: unsupported desired color model: %d\n",
                      colorModel);
    return prepareImage(image, info, headers.wantedBytes);
}

// The lines of a file that gave fewer bytes than it holds.
int32_t refuseShortRead(FILE* file, int64_t expected, int64_t got) {
    std::printf("readBMPFileIntoBuffer: error while reading BMP file into buffer.\n");
    std::printf("    Expected a read length of %d, got %d\n", static_cast<int>(expected),
                static_cast<int>(got));
    std::printf("feof == %d\n", std::feof(file));
    std::printf("ferror == %d\n", std::ferror(file));
    return kBmpReadFailed;
}

// The headers and colour tables read here end within this many bytes (14 +
// 124 + 1024), so the start of a file parses as the whole file would.
constexpr int64_t kHeaderPrefixBytes = 2048;

// Reads exactly count bytes at the offset; the count read.
int64_t readAt(int fd, uint8_t* out, int64_t count, int64_t offset) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, out + done, static_cast<size_t>(count - done), offset + done);
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

// Reads the pieces in turn from the offset, whole; the bytes read.
int64_t readPieces(int fd, std::vector<iovec>& pieces, int64_t offset) {
    int64_t done = 0;
    for (size_t first = 0; first < pieces.size();) {
        const int count = static_cast<int>(std::min<size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t n = preadv(fd, pieces.data() + first, count, offset + done);
        if (n <= 0)
            break;
        done += n;
        // Past the pieces read whole, then into the one read in part.
        for (size_t left = static_cast<size_t>(n); left > 0 && first < pieces.size();) {
            const size_t take = std::min(left, pieces[first].iov_len);
            pieces[first].iov_base = static_cast<uint8_t*>(pieces[first].iov_base) + take;
            pieces[first].iov_len -= take;
            left -= take;
            if (pieces[first].iov_len == 0)
                ++first;
        }
    }
    return done;
}

// An uncompressed 8-bit file read as grey, whose rows are all in the file:
// each of the image's first `rowsWanted` rows read from the file straight
// into its place (the row padding into the row buffer), then mapped through
// the colour table unless that is a grey ramp. The other rows are left as
// they were.
int32_t readEightBitRowsInPlace(FILE* file, const ParsedHeaders& headers, const uint8_t* colorTable,
                                int32_t rowsWanted, uint8_t* destination, BlockHeap* heap) {
    const int32_t status =
        checkDataParameters(headers.info.bitsPerPixel, headers.wantedBytes,
                            headers.info.compression, headers.info.width, headers.info.height);
    if (status != kBmpOk)
        return status;
    WorkBuffer rowBuffer(heap, kBmpRowBufferBytes);
    if (rowBuffer.data() == nullptr)
        return kBmpNoHeapRoom;
    const int32_t rows = std::abs(headers.info.height);
    const int32_t read = std::clamp(rowsWanted, 0, rows);
    const bool topDown = headers.info.height < 0;
    const size_t width = static_cast<size_t>(headers.info.width);
    const size_t padding = static_cast<size_t>(paddedRowBytes(headers.info.width)) - width;
    // The image's first rows are the file's last ones unless it stores them
    // top first.
    const int32_t firstFileRow = topDown ? 0 : rows - read;
    std::vector<iovec> pieces;
    pieces.reserve(static_cast<size_t>(read) * 2);
    for (int32_t r = firstFileRow; r < firstFileRow + read; ++r) {
        const int32_t y = topDown ? r : rows - 1 - r;
        pieces.push_back({destination + static_cast<size_t>(y) * width, width});
        if (padding != 0)
            pieces.push_back({rowBuffer.data(), padding});
    }
    const int64_t rowBytes = static_cast<int64_t>(width + padding);
    const int64_t expected = read * rowBytes;
    const int64_t got =
        readPieces(fileno(file), pieces, headers.file.dataOffset + firstFileRow * rowBytes);
    if (got != expected)
        return refuseShortRead(file, expected, got);
    const GreyLevels greys(colorTable);
    if (!greys.identity) {
        const uint8_t* levels = greys.levels;
        const int64_t pixels = static_cast<int64_t>(read) * headers.info.width;
        for (int64_t i = 0; i < pixels; ++i)
            destination[i] = levels[destination[i]];
    }
    return kBmpOk;
}

bool rowsReadInPlace(const ParsedHeaders& headers, int64_t fileLength) {
    const int64_t rows = std::abs(static_cast<int64_t>(headers.info.height));
    return headers.info.bitsPerPixel == 8 && headers.info.compression == kBmpCompressionNone &&
           headers.wantedBytes == 1 &&
           fileLength - headers.file.dataOffset >= rows * paddedRowBytes(headers.info.width);
}

// What readInPlace answers for a file to be read whole instead.
constexpr int32_t kReadWhole = -1;

// The headers parsed from the start of the file; an uncompressed 8-bit
// file read as grey then has its rows read in place.
int32_t readInPlace(FILE* file, int64_t fileLength, int32_t colorModel, int32_t rowsWanted,
                    Image& image, uint8_t* destination, BlockHeap* heap, bool& fileRead) {
    uint8_t prefix[kHeaderPrefixBytes];
    if (fileLength <= kHeaderPrefixBytes || fileLength > INT32_MAX ||
        readAt(fileno(file), prefix, kHeaderPrefixBytes, 0) != kHeaderPrefixBytes)
        return kReadWhole;
    std::optional<WorkBuffer> colorTable;
    ParsedHeaders headers;
    const int32_t status =
        readHeaders(prefix, kHeaderPrefixBytes, colorModel, image, heap, colorTable, headers);
    if (status != kBmpOk) {
        fileRead = true;
        return status;
    }
    if (!rowsReadInPlace(headers, fileLength))
        return kReadWhole;
    const int32_t read =
        readEightBitRowsInPlace(file, headers, colorTable->data(), rowsWanted, destination, heap);
    fileRead = read != kBmpReadFailed;
    return read;
}

} // namespace

int32_t readBMPFromBuffer(const uint8_t* buffer, int32_t length, int32_t colorModel, Image& image,
                          uint8_t* destination, BlockHeap* heap) {
    std::optional<WorkBuffer> colorTable;
    ParsedHeaders headers;
    const int32_t status =
        readHeaders(buffer, length, colorModel, image, heap, colorTable, headers);
    if (status != kBmpOk)
        return status;
    return readBMPDataFromBuffer(buffer, length, static_cast<int32_t>(headers.file.dataOffset),
                                 headers.info.bitsPerPixel, headers.wantedBytes, colorTable->data(),
                                 headers.info.compression, headers.info.width, headers.info.height,
                                 destination, heap);
}

int32_t readBMPFromFile(FILE* file, int32_t colorModel, int32_t rowsWanted, Image& image,
                        uint8_t* destination, BlockHeap* heap, bool& fileRead) {
    fileRead = false;
    struct stat info {};
    const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (regular) {
        const int32_t status = readInPlace(file, info.st_size, colorModel, rowsWanted, image,
                                           destination, heap, fileRead);
        if (status != kReadWhole)
            return status;
    }
    uint8_t* buffer = nullptr;
    int32_t length = 0;
    const int32_t status = readBMPFileIntoBuffer(file, &buffer, &length, heap);
    if (status != kBmpOk)
        return status;
    fileRead = true;
    const int32_t decoded = readBMPFromBuffer(buffer, length, colorModel, image, destination, heap);
    giveBackWorkBuffer(heap, buffer);
    return decoded;
}

int32_t readBMPFileIntoBuffer(FILE* file, uint8_t** buffer, int32_t* length, BlockHeap* heap) {
    *buffer = nullptr;
    *length = 0;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return refuse(kBmpReadFailed,
                      "readBMPFileIntoBuffer: error while seeking to end of file\n");
    const long fileLength = std::ftell(file);
    if (fileLength < 0)
        return refuse(kBmpReadFailed, "readBMPFileIntoBuffer: error getting file length\n");
    std::rewind(file);
    if (fileLength > INT32_MAX)
        return kBmpNoHeapRoom;
    // At least one byte, so an empty file reads as too short rather than as
    // a full heap.
    uint8_t* data = takeWorkBuffer(heap, fileLength > 0 ? fileLength : 1);
    if (data == nullptr)
        return kBmpNoHeapRoom;
    const std::size_t got = std::fread(data, 1, static_cast<std::size_t>(fileLength), file);
    if (got != static_cast<std::size_t>(fileLength)) {
        giveBackWorkBuffer(heap, data);
        return refuseShortRead(file, fileLength, static_cast<int64_t>(got));
    }
    *buffer = data;
    *length = static_cast<int32_t>(fileLength);
    return kBmpOk;
}

namespace {

struct HeaderLayout {
    int32_t bits;
    int32_t tableEntries;
    int32_t bytesPerPixel;
    int32_t headerBytes() const {
        return kBmpFileHeaderBytes + kBmpInfoHeaderBytes + tableEntries * kColorEntryBytes;
    }
};

constexpr HeaderLayout kGrayLayout{8, kBmpColorTableEntries, 1};
constexpr HeaderLayout kColorLayout{kTrueColorBits, 0, kTrueColorBytes};

void writeHeaderFields(const HeaderLayout& layout, int32_t width, int32_t height, uint8_t* buffer) {
    const int64_t rowBytes = paddedRowBytes(static_cast<int64_t>(width) * layout.bytesPerPixel);
    const int64_t fileSize = rowBytes * height + layout.headerBytes();
    // The caller has checked that the buffer holds the header.
    ByteWriter out(buffer);
    out.writeU16(kBmpType);
    out.writeU32(static_cast<uint32_t>(fileSize));
    out.writeU16(0);
    out.writeU16(0);
    out.writeU32(static_cast<uint32_t>(layout.headerBytes()));
    out.writeU32(kBmpInfoHeaderBytes);
    out.writeU32(static_cast<uint32_t>(width));
    out.writeU32(static_cast<uint32_t>(height));
    out.writeU16(1);
    out.writeU16(static_cast<uint16_t>(layout.bits));
    for (int32_t i = 0; i < 6; ++i)
        out.writeU32(0); // compression, image size, resolutions, colour counts
    for (int32_t i = 0; i < layout.tableEntries; ++i) {
        const uint8_t grey = static_cast<uint8_t>(i);
        out.writeU8(grey);
        out.writeU8(grey);
        out.writeU8(grey);
        out.writeU8(0);
    }
}

} // namespace

bool isWritableBMPSize(int32_t width, int32_t height) {
    return width >= 1 && height >= 1;
}

int32_t writeBMPHeaderToBuffer(int32_t width, int32_t height, int32_t colorMode, uint8_t* buffer,
                               int32_t bufferBytes) {
    if (colorMode != kBmpColorGray && colorMode != kBmpColorColor)
        return refuse(kBmpBadColorModel, "writeBMPHeaderToBuffer: unsupported BMPColorMode: %d\n",
                      colorMode);
    const HeaderLayout& layout = colorMode == kBmpColorGray ? kGrayLayout : kColorLayout;
    if (bufferBytes < layout.headerBytes())
        return refuse(kBmpTooShort,
                      "writeBMPHeaderToBuffer: buffer is %d bytes, which is too small for the %d "
                      "byte BMP header\n",
                      bufferBytes, layout.headerBytes());
    if (!isWritableBMPSize(width, height))
        return refuse(kBmpBadHeader,
                      "writeBMPHeaderToBuffer: image size of %d x %d cannot be written\n", width,
                      height);
    writeHeaderFields(layout, width, height, buffer);
    return kBmpOk;
}

namespace {

int32_t writeHeader(const GrayImage& image, FILE* file, BlockHeap* heap) {
    WorkBuffer header(heap, kBmpGrayHeaderBytes);
    if (header.data() == nullptr)
        return kBmpNoHeapRoom;
    const int32_t status = writeBMPHeaderToBuffer(image.width, image.height, kBmpColorGray,
                                                  header.data(), kBmpGrayHeaderBytes);
    if (status != kBmpOk)
        return status;
    if (std::fwrite(header.data(), 1, kBmpGrayHeaderBytes, file) != kBmpGrayHeaderBytes)
        return refuse(kBmpWriteFailed, "writeBMPToFile: error while writing header to file\n");
    return kBmpOk;
}

} // namespace

int32_t writeBMPToFile(const GrayImage& image, FILE* file, BlockHeap* heap) {
    const int32_t status = writeHeader(image, file, heap);
    if (status != kBmpOk)
        return status;
    static const uint8_t kPadding[kRowAlignment] = {};
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t padding = static_cast<std::size_t>(paddedRowBytes(image.width)) - width;
    for (int32_t y = image.height - 1; y >= 0; --y) {
        if (std::fwrite(image.row(y), 1, width, file) != width)
            return refuse(kBmpWriteFailed, "writeBMPToFile: error while writing data to file\n");
        if (std::fwrite(kPadding, 1, padding, file) != padding)
            return refuse(kBmpWriteFailed,
                          "writeBMPToFile: error while writing data padding to file\n");
    }
    return kBmpOk;
}

} // namespace VC
