#pragma once

#include "decode/matrix/qr/QrDecodeTimer.h"
#include "decode/matrix/qr/QrDecoderInterface.h"
#include "decode/matrix/qr/QrFrontEnd.h"
#include "decode/matrix/qr/QrLineGeometry.h"
#include "decode/matrix/qr/QrWorkArea.h"

#include <cstdint>

class QrFrontEnd;

// Returned by every step as soon as the time limit has passed.
constexpr int32_t kQrTimedOut = -1;
// A Micro QR mode value above 3: dropped like any other data failure.
constexpr int32_t kQrMicroModeUnknown = -5;
// A Micro QR candidate that does not set up, or a front-end step without support.
constexpr int32_t kQrSetUpFailed = 2;
// An image the decode does not take: sizes of 0 or less, null rows, or no
// room for the engine's copy of it.
constexpr int32_t kQrImageRefused = -2;

// The text of records that hold none.
inline constexpr char16_t kQrEmptyText[1] = {0};

constexpr int32_t kQrImageSideLimit = 4000;
constexpr int32_t kQrMaxHandles = 32;
constexpr int32_t kQrTextPoolUnits = 10001;

// The search box, from the image size as passed.
struct QrSearchBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct QrDecoderHandle {
    QrDecoderConfig config;
    DecodeResultsHeader header;
    // Timer statistics of the last completed decode.
    int32_t longestIntervalMs = 0;
    int32_t longestIntervalId = 0;
    int32_t checks = 0;
    // maxCodes records, and one more for answers to indices out of range.
    QrDecodeResult* results = nullptr;
    QrDecoder* engine = nullptr;
};

// The decoder engine: one image, the results of its last decode and the
// handles configured on it.
struct QrDecoder {
    // Set-up and search driver.
    void clearResults();
    int32_t setImage(int32_t imageHeight, int32_t imageWidth, const uint8_t* const* callerRows);
    int32_t findSymbols();
    int32_t recordResult();

    // Function patterns of the work area's version; they set its size.
    void buildTemplate();
    void buildMicroTemplate();

    // Format information. decodeMicroFormat takes the 15 bits read at the
    // Micro QR format positions (bit 14 first read) and sets the symbol.
    int32_t readFormat();
    int32_t decodeMicroFormat(int32_t rawWord);

    // Masking, codewords and data.
    void unmaskQr();
    void unmaskMicroQr();
    int32_t readCodewords();
    int32_t decodeData();
    int32_t decodeSymbolData();

    QrDecodeTimer* timer = nullptr;
    QrWorkArea* work = nullptr;
    // The front end in use: the engine's own image front end unless a
    // caller put another in its place (not owned then).
    QrFrontEnd* frontEnd = nullptr;
    QrFrontEnd* ownFrontEnd = nullptr;

    // The image: the caller's rows, or rows of imageCopy once the image is
    // inverted or filtered, so the caller's pixels are never changed.
    const uint8_t* rows[kQrImageSideLimit] = {};
    int32_t width = 0;
    int32_t height = 0;
    QrSearchBox searchBox;
    uint8_t* imageCopy = nullptr;
    int64_t imageCopyBytes = 0;
    // How far the prefilter moved the image up and left, in pixels.
    int32_t imageShift = 0;

    int32_t pass = 0;
    int32_t status = kQrStatusNotStarted;
    int32_t resultCount = 0;
    bool microStage = false;

    // Corners c0 to c3 of the current symbol: bottom-left, top-left,
    // top-right and bottom-right as it lies upright.
    QrPoint corners[4];

    QrDecodeResult results[kQrMaxCodes];
    int32_t textPoolUsed = 0;
    char16_t textPool[kQrTextPoolUnits] = {};
    float grades[kQrGradeValues] = {};

    QrDecoderConfig config;
    int32_t handleCount = 0;
    QrDecoderHandle* handles[kQrMaxHandles] = {};

private:
    bool wantsPass(int32_t passNumber) const;
    bool canRecord() const;
    int32_t decodedCount() const;
    bool wantsMoreSymbols() const;
    bool reserveImageCopy();
    void copyImage(bool invert);
    void resetWorkForPass();
    int32_t runPass();
    int32_t decodeTriples();
    int32_t decodeTriple();
    int32_t decodeTripleFor(QrQuietZone quietZone);
    int32_t decodeMicroCandidates();
    int32_t decodeMicroCandidate(int32_t index);
    int32_t correctMicroCodewords();
    int32_t acceptDecoded();
    int32_t noteFailure(int32_t code);
    void clearSlot(int32_t index);
    void resetSymbolCounts();

    bool textPoolFull = false;
};
