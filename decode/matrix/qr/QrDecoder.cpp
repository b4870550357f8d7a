// Set-up of one decode and the search driver: two polarity passes, each a
// QR Code stage over finder triples and a Micro QR stage over single
// finders, and the recording of results.
#include "decode/matrix/qr/QrDecoder.h"

#include "decode/matrix/qr/QrFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr int32_t kPolarityDarkOnLight = 1;
constexpr int32_t kPolarityLightOnDark = 2;
constexpr int32_t kQrCodeOnly = 0;
constexpr int32_t kMicroQrOnly = 1;

} // namespace

void QrDecoder::clearSlot(int32_t index) {
    results[index] = QrDecodeResult{};
    results[index].text = kQrEmptyText;
}

void QrDecoder::clearResults() {
    resultCount = 0;
    textPoolUsed = 0;
    textPoolFull = false;
    clearSlot(0);
}

bool QrDecoder::reserveImageCopy() {
    const int64_t bytes = static_cast<int64_t>(width) * height;
    if (bytes <= imageCopyBytes)
        return true;
    uint8_t* bigger = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
    if (bigger == nullptr)
        return false;
    std::free(imageCopy);
    imageCopy = bigger;
    imageCopyBytes = bytes;
    return true;
}

// Moves the image into the engine's copy, inverted when asked; from then on
// the rows point into the copy.
void QrDecoder::copyImage(bool invert) {
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* target = imageCopy + static_cast<int64_t>(r) * width;
        const uint8_t* source = rows[r];
        for (int32_t c = 0; c < width; ++c)
            target[c] = invert ? static_cast<uint8_t>(255 - source[c]) : source[c];
        rows[r] = target;
    }
}

int32_t QrDecoder::setImage(int32_t imageHeight, int32_t imageWidth,
                            const uint8_t* const* callerRows) {
    timer->start(config.timeLimitMs);
    if (imageHeight <= 0 || imageWidth <= 0 || callerRows == nullptr)
        return kQrImageRefused;
    width = std::min(imageWidth, kQrImageSideLimit);
    height = std::min(imageHeight, kQrImageSideLimit);
    for (int32_t r = 0; r < height; ++r) {
        if (callerRows[r] == nullptr)
            return kQrImageRefused;
        rows[r] = callerRows[r];
    }
    searchBox = {0, 0, imageWidth - 1, imageHeight - 1};
    imageShift = 0;
    const bool prefiltered = config.prefilter == 1 && frontEnd != nullptr;
    if ((config.polarityMode != kPolarityDarkOnLight || prefiltered) && !reserveImageCopy())
        return kQrImageRefused;
    status = kQrStatusNothingFound;
    std::fill(corners, corners + 4, QrPoint{});
    if (prefiltered) {
        copyImage(false);
        if (frontEnd->prefilterImage(*this) == kQrTimedOut)
            return kQrTimedOut;
    }
    return 0;
}

bool QrDecoder::wantsPass(int32_t passNumber) const {
    if (passNumber == 1)
        return config.polarityMode != kPolarityLightOnDark;
    return config.polarityMode != kPolarityDarkOnLight;
}

bool QrDecoder::canRecord() const { return resultCount < config.maxCodes && !textPoolFull; }

// The symbols decoded so far. A failure record holds a slot but is no code:
// it gives way to the first symbol decoded, so the search goes on past it
// (a false triple must not hide a readable symbol after it).
int32_t QrDecoder::decodedCount() const { return status == kQrStatusDecoded ? resultCount : 0; }

bool QrDecoder::wantsMoreSymbols() const { return decodedCount() < config.maxCodes && !textPoolFull; }

void QrDecoder::resetSymbolCounts() {
    work->textLength = 0;
    work->text[0] = 0;
    work->correctedCodewords = -1;
    work->largestBlockCorrections = -1;
    work->blockCapacity = 0;
}

void QrDecoder::resetWorkForPass() {
    resetSymbolCounts();
    microStage = false;
}

int32_t QrDecoder::findSymbols() {
    for (int32_t passNumber = 1; passNumber <= 2; ++passNumber) {
        if (!wantsPass(passNumber))
            continue;
        pass = passNumber;
        if (passNumber == 2)
            copyImage(true);
        const int32_t result = runPass();
        if (result == kQrTimedOut)
            return kQrTimedOut;
        if (result != 0)
            break;
    }
    return timer->checkpoint(7) ? kQrTimedOut : 0;
}

// 0 when the pass ran through; any other value ends the whole search.
int32_t QrDecoder::runPass() {
    if (timer->checkpoint(1))
        return kQrTimedOut;
    resetWorkForPass();
    // Without an image front end no finder pattern is ever seen.
    if (frontEnd == nullptr)
        return kQrStatusNothingFound;
    const int32_t found = frontEnd->findCandidates(*this);
    if (found != 0)
        return found;
    if (config.symbolKinds != kMicroQrOnly && decodeTriples() == kQrTimedOut)
        return kQrTimedOut;
    if (config.symbolKinds != kQrCodeOnly && decodeMicroCandidates() == kQrTimedOut)
        return kQrTimedOut;
    return 0;
}

int32_t QrDecoder::decodeTriples() {
    while (wantsMoreSymbols()) {
        const int32_t next = frontEnd->nextTriple(*this);
        if (next != 0)
            return next == kQrTimedOut ? kQrTimedOut : 0;
        if (timer->checkpoint(6))
            return kQrTimedOut;
        const int32_t result = decodeTriple();
        if (result == kQrTimedOut)
            return kQrTimedOut;
        if (result != 0) {
            if (noteFailure(result) == kQrTimedOut)
                return kQrTimedOut;
            continue;
        }
        if (acceptDecoded() == kQrTimedOut)
            return kQrTimedOut;
        frontEnd->removeTriple(*this);
        if (timer->checkpoint(685))
            return kQrTimedOut;
    }
    return 0;
}

// With the relaxed quiet zone a triple is read from outer points near the
// symbol first. Those lie on the lines of its sides, so the lines across a
// blurred symbol pass close to two of its corners; a symbol that does not
// read so is read again from the standard outer points, as its quiet zone
// may be wide after all. The larger failure code is returned.
int32_t QrDecoder::decodeTriple() {
    if (config.relaxedQuietZone == 0)
        return decodeTripleFor(QrQuietZone::Standard);
    const int32_t narrow = decodeTripleFor(QrQuietZone::Narrow);
    if (narrow <= 0)
        return narrow;
    const int32_t standard = decodeTripleFor(QrQuietZone::Standard);
    return standard <= 0 ? standard : std::max(narrow, standard);
}

// Two attempts: the grid as sampled, then sampled again at the best
// sub-module shift. The larger failure code of the two is returned.
int32_t QrDecoder::decodeTripleFor(QrQuietZone quietZone) {
    const int32_t sampled = frontEnd->sampleTriple(*this, quietZone);
    if (sampled != 0)
        return sampled;
    if (timer->checkpoint(63))
        return kQrTimedOut;
    const int32_t first = decodeSymbolData();
    if (first <= 0)
        return first;
    const int32_t resampled = frontEnd->resampleShifted(*this);
    if (resampled != 0)
        return resampled;
    if (timer->checkpoint(64))
        return kQrTimedOut;
    const int32_t second = decodeSymbolData();
    if (second <= 0)
        return second;
    const int32_t squared = frontEnd->resampleAsParallelogram(*this);
    if (squared != 0)
        return squared == kQrTimedOut ? kQrTimedOut : std::max(first, second);
    if (timer->checkpoint(64))
        return kQrTimedOut;
    const int32_t third = decodeSymbolData();
    return third <= 0 ? third : std::max({first, second, third});
}

int32_t QrDecoder::decodeSymbolData() {
    resetSymbolCounts();
    if (work->version < 1 || work->version > Qr::kMaxVersion)
        return kQrStatusGeometry;
    const int32_t format = readFormat();
    if (format != 0)
        return format;
    unmaskQr();
    if (timer->checkpoint(6325))
        return kQrTimedOut;
    const int32_t corrected = readCodewords();
    if (corrected != 0)
        return corrected;
    if (timer->checkpoint(635))
        return kQrTimedOut;
    return decodeData();
}

int32_t QrDecoder::decodeMicroCandidates() {
    microStage = true;
    const int32_t count = frontEnd->collectSingleFinders(*this);
    for (int32_t i = 0; i < count && wantsMoreSymbols(); ++i) {
        if (timer->checkpoint(504))
            return kQrTimedOut;
        if (decodeMicroCandidate(i) == kQrTimedOut)
            return kQrTimedOut;
    }
    return 0;
}

// A candidate that does not set up, or whose data do not decode, is dropped
// silently; an uncorrectable one may become the failure record.
int32_t QrDecoder::decodeMicroCandidate(int32_t index) {
    const int32_t setUp = frontEnd->setUpMicroQr(*this, index);
    if (setUp != 0)
        return setUp == kQrTimedOut ? kQrTimedOut : 0;
    if (timer->checkpoint(505))
        return kQrTimedOut;
    const int32_t sampled = frontEnd->sampleMicroQr(*this);
    if (sampled != 0)
        return sampled == kQrTimedOut ? kQrTimedOut : 0;
    if (timer->checkpoint(506))
        return kQrTimedOut;
    const int32_t corrected = correctMicroCodewords();
    if (corrected == kQrTimedOut)
        return kQrTimedOut;
    if (corrected != 0)
        return noteFailure(corrected);
    if (decodeData() != 0)
        return 0;
    return acceptDecoded();
}

// The codewords of the grid sampled from the refined corners, or, when
// they do not correct, of the grid sampled from the set-up's corners.
int32_t QrDecoder::correctMicroCodewords() {
    resetSymbolCounts();
    unmaskMicroQr();
    const int32_t corrected = readCodewords();
    if (corrected <= 0)
        return corrected;
    const int32_t resampled = frontEnd->resampleMicroFromSetUp(*this);
    if (resampled != 0)
        return resampled == kQrTimedOut ? kQrTimedOut : corrected;
    resetSymbolCounts();
    unmaskMicroQr();
    const int32_t again = readCodewords();
    return again <= 0 ? again : corrected;
}

// A decoded symbol replaces a failure record.
int32_t QrDecoder::acceptDecoded() {
    if (status != kQrStatusDecoded)
        clearResults();
    status = kQrStatusDecoded;
    return recordResult();
}

// Only the first failure of a decode is recorded, with an empty text.
int32_t QrDecoder::noteFailure(int32_t code) {
    if (resultCount != 0 || code <= status)
        return 0;
    status = code;
    work->textLength = 0;
    work->text[0] = 0;
    return recordResult();
}

int32_t QrDecoder::recordResult() {
    if (!canRecord())
        return 0;
    if (timer->checkpoint(690))
        return kQrTimedOut;
    const QrWorkArea& w = *work;
    // Texts that no longer fit end the recording; what is recorded stays whole.
    if (w.textLength + 1 > kQrTextPoolUnits - textPoolUsed) {
        textPoolFull = true;
        return 0;
    }
    QrDecodeResult& slot = results[resultCount];
    slot.pass = pass;
    // Reported as top-right, top-left, bottom-left, bottom-right, in the
    // caller's image, whatever the prefilter moved.
    const int32_t order[4] = {2, 1, 0, 3};
    for (int32_t i = 0; i < 4; ++i) {
        slot.corners[i][0] = corners[order[i]].y + static_cast<float>(imageShift);
        slot.corners[i][1] = corners[order[i]].x + static_cast<float>(imageShift);
    }
    char16_t* text = textPool + textPoolUsed;
    std::copy(w.text, w.text + w.textLength, text);
    text[w.textLength] = 0;
    textPoolUsed += w.textLength + 1;
    slot.text = text;
    slot.textLength = w.textLength;
    slot.correctedCodewords = w.correctedCodewords;
    slot.symbolSize = w.size;
    slot.version = w.version;
    slot.levelLetter = w.levelLetter;
    slot.mask = w.mask;
    slot.micro = w.micro ? 1 : 0;
    int32_t graded = 0;
    if (config.gradingMask != 0 && frontEnd != nullptr)
        graded = frontEnd->gradeSymbol(*this);
    std::copy(grades, grades + kQrGradeValues, slot.grades);
    ++resultCount;
    if (resultCount < config.maxCodes)
        clearSlot(resultCount);
    if (graded == kQrTimedOut || timer->checkpoint(691))
        return kQrTimedOut;
    return 0;
}
