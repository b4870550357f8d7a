/*
 * Reads grey images from files or memory and writes them to files, as BMP only; other kinds are
 * recognised so that they can be refused with a status of their own. A file call narrows the path
 * for stdio, takes the kind from its argument or, when that is unknown, from the extension, and
 * hands the open file to the BMP routines. Files opened here are closed here, and failures come
 * back as a status besides being printed in most cases.
 */
#include "vision/images/ImageFile.h"

#include "vision/base/WideString.h"

#include <cstdint>
#include <cstdio>

namespace VC {

namespace {

// Equals the longest entry of kExtensionKinds; a longer entry would never match unless this grows
// with it.
constexpr int32_t kLongestExtension = 4;
// Longest path the stdio calls are given, terminator included.
constexpr int32_t kPathBytes = 4096;

struct ExtensionKind {
    const char16_t* extension;
    int32_t kind;
};

constexpr ExtensionKind kExtensionKinds[] = {
    {u"bmp", kImageKindBmp},   {u"BMP", kImageKindBmp},   {u"png", kImageKindPng},
    {u"PNG", kImageKindPng},   {u"jpg", kImageKindJpeg},  {u"JPG", kImageKindJpeg},
    {u"jpeg", kImageKindJpeg}, {u"JPEG", kImageKindJpeg}, {u"gif", kImageKindGif},
    {u"GIF", kImageKindGif},   {u"tif", kImageKindTiff},  {u"TIF", kImageKindTiff},
    {u"tiff", kImageKindTiff}, {u"TIFF", kImageKindTiff},
};

// The narrow form of a path for stdio; false when it does not fit.
bool narrowPath(const char16_t* path, char (&narrow)[kPathBytes]) {
    // Equality is refused as well, since the terminator needs the last byte: 4095 characters fit,
    // 4096 do not.
    if (path == nullptr || wideStrLen(path) >= kPathBytes)
        return false;
    wideStrToAscii(narrow, path);
    return true;
}

// One BMP file decoded as grey into the image's pixels.
int32_t readBMPFileIntoImage(FILE* file, GrayImage& image, BlockHeap* heap, int32_t rows) {
    bool fileRead = false;
    const int32_t status =
        readBMPFromFile(file, kBmpColorGray, rows, image, image.pixels, heap, fileRead);
    if (status != kBmpOk && fileRead)
        std::printf("Error while reading GrayImage from buffer\n");
    return status;
}

int32_t resolveKind(const char16_t* path, int32_t kind) {
    return kind == kImageKindUnknown ? imageKindFromExtension(path) : kind;
}

// Meant for kinds other than kImageKindBmp, so callers test for BMP first; BMP itself would come
// out as kBmpOtherKind.
int32_t statusForKind(int32_t kind) {
    return kind == kImageKindUnknown ? kBmpUnknownKind : kBmpOtherKind;
}

} // namespace

int32_t imageKindFromExtension(const char16_t* path) {
    if (path == nullptr)
        return kImageKindUnknown;
    const int32_t length = wideStrLen(path);
    int32_t dot = length - 1;
    // Finds the last dot: "scan.tiff" has length 9 and dot 4, so the extension length is 4. With
    // no dot, or an empty path, dot ends at -1.
    while (dot >= 0 && path[dot] != u'.')
        --dot;
    const int32_t extensionLength = length - dot - 1;
    // A trailing dot, as in "scan.", leaves an extension length of 0. A dot in a directory name,
    // as in "a.bmp/scan", yields "bmp/scan", which is too long.
    if (dot < 0 || extensionLength == 0 || extensionLength > kLongestExtension)
        return kImageKindUnknown;
    for (const ExtensionKind& entry : kExtensionKinds) {
        if (wideStrCmp(path + dot + 1, entry.extension) == 0)
            return entry.kind;
    }
    return kImageKindUnknown;
}

int32_t readImageFromFile(GrayImage& image, const char16_t* path, BlockHeap* heap, int32_t kind) {
    // Image heights are int32_t, so this row limit is never below the height of an image.
    return readImageTopFromFile(image, path, heap, kind, INT32_MAX);
}

int32_t readImageTopFromFile(GrayImage& image, const char16_t* path, BlockHeap* heap, int32_t kind,
                             int32_t rows) {
    // Zero-filled so that the message below prints an empty name when narrowPath refuses the path
    // and writes nothing.
    char narrow[kPathBytes] = {};
    const bool named = narrowPath(path, narrow);
    FILE* file = named ? std::fopen(narrow, "rb") : nullptr;
    if (file == nullptr) {
        std::printf("readImageFromFile: error while attempting to open file '%s'\n", narrow);
        return kBmpOpenFailed;
    }
    // The kind is settled after opening, so a missing "scan.png" gives kBmpOpenFailed, while an
    // existing one gives kBmpOtherKind.
    const int32_t fileKind = resolveKind(path, kind);
    const int32_t status = fileKind == kImageKindBmp ? readBMPFileIntoImage(file, image, heap, rows)
                                                     : statusForKind(fileKind);
    std::fclose(file);
    if (status != kBmpOk)
        std::printf("readImageFromFile: error (%d) while attempting to read file '%s'\n", status,
                    narrow);
    return status;
}

int32_t writeImageToFile(const GrayImage& image, const char16_t* path, BlockHeap* heap,
                         int32_t kind) {
    char narrow[kPathBytes] = {};
    const bool named = narrowPath(path, narrow);
    // What cannot be written (another kind, an image of no size) is refused
    // before the file is opened, so an existing file of that name is left as
    // it was.
    const int32_t fileKind = resolveKind(path, kind);
    // These checks also come before a refused path is noticed: a null path with an unknown kind
    // returns kBmpUnknownKind, not kBmpOpenFailed.
    int32_t refused = kBmpOk;
    if (fileKind != kImageKindBmp)
        refused = statusForKind(fileKind);
    else if (!isWritableBMPSize(image.width, image.height))
        refused = kBmpBadHeader;
    if (refused != kBmpOk) {
        std::printf("writeImageToFile: error (%d) while attempting to write file '%s'\n", refused,
                    narrow);
        return refused;
    }
    // A path that narrowPath refused is reported from here, as kBmpOpenFailed.
    FILE* file = named ? std::fopen(narrow, "wb") : nullptr;
    if (file == nullptr) {
        std::printf("writeImageToFile: error while attempting to open file '%s'\n", narrow);
        return kBmpOpenFailed;
    }
    int32_t status = writeBMPToFile(image, file, heap);
    // stdio may hold back buffered bytes until fclose, so a full disk can first show here. An
    // earlier error is kept, since it tells more than the failed close.
    if (std::fclose(file) != 0 && status == kBmpOk)
        status = kBmpWriteFailed;
    if (status != kBmpOk)
        std::printf("writeImageToFile: error (%d) while attempting to write file '%s'\n", status,
                    narrow);
    return status;
}

bool isContentRefusal(int32_t status) {
    // Works by exclusion: a status added later counts as a content refusal unless it is listed
    // here. The two kind statuses from statusForKind count as refusals.
    return status != kBmpOk && status != kBmpOpenFailed && status != kBmpReadFailed &&
           status != kBmpNoHeapRoom;
}

int32_t readImageFromBuffer(GrayImage& image, const uint8_t* buffer, int32_t length,
                            BlockHeap* heap, int32_t kind) {
    // There is no path to take an extension from, so kImageKindUnknown is refused with
    // kBmpUnknownKind; the caller must name the kind. This return prints nothing.
    if (kind != kImageKindBmp)
        return statusForKind(kind);
    const int32_t status =
        readBMPFromBuffer(buffer, length, kBmpColorGray, image, image.pixels, heap);
    if (status != kBmpOk)
        std::printf("Error while reading GrayImage from buffer\n");
    return status;
}

} // namespace VC
