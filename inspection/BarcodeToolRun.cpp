/*
 * Reads the bar codes and matrix codes in one gray image by running a linear, a Data Matrix and a
 * QR decoder over it until the wanted number of codes is found or time runs out. BarcodeTool::run
 * prepares the image and hands it to a short-lived BarcodeReading, which orders the selected
 * kinds, calls one decoder after another and stores codes and failed reads back in the tool. Two
 * things carry over from run to run: the kinds decoded last, kept in the run context, and the
 * memory of Data Matrix filters and QR polarity kept here. Both only change what is tried first.
 * All decoder calls share one table of row pointers, so they have to run one at a time.
 */
#include "inspection/BarcodeToolRun.h"

#include "decode/linear/LinearDecoderApi.h"
#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "decode/matrix/qr/QrDecoderInterface.h"
#include "inspection/BarcodeTool.h"
#include "inspection/Inspection.h"
#include "vision/VisionRunContext.h"
#include "vision/images/Album.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace Insp {

namespace {

// The decoders are made for images of the sensor's width on both sides.
constexpr int32_t kDecoderImageSide = 752;
// With this little time left no decoder is started: the decoders take a
// limit of 0 or 1 ms as none at all.
constexpr float kLeastDecoderTimeMs = 10.0f;
// The longest image the decoders read; the sensor's rows fit many times.
constexpr int32_t kRowTableRows = 4000;

// Filter numbers, which are also bit positions in myParamDMFilters: filter 5 is tried only when
// bit 5, value 32, is set. Each number stands here once, and promoteDMFilter only reorders the
// entries, so the table keeps holding each filter once.
constexpr int32_t kStartFilterOrder[kDMFilterCount] = {0, 5, 4, 3, 1, 2};
// The rounds a filter's score counts.
constexpr uint32_t kScoredRounds = 0x3FF;

// Kinds tried after the ones decoded last.
constexpr int32_t kFixedKindOrder[] = {
    kBarcodeDataMatrix, kBarcodeAllLinear, kBarcodeIntelligentMail, kBarcodeCode128,
    kBarcodeCode39,     kBarcodeCodabar,   kBarcodeInterleaved2of5, kBarcodeEan13,
    kBarcodeEan8,       kBarcodeUpcE,      kBarcodePostnet,         kBarcodePharmacode,
    kBarcodeQrCode};

constexpr int32_t kPostnetNumber = 8;
constexpr int32_t kIntelligentMailNumber = 9;

// A kind of code and the linear decoder's symbology number for it.
struct LinearKind {
    int32_t type;
    int32_t number;
};

// Searched both ways: callLinear goes from kind to number, takeLinearResults from number back to
// kind. Kinds and numbers must therefore both stay unique. The all-linear search has no entry, and
// callLinear handles it apart.
constexpr LinearKind kLinearKinds[] = {{kBarcodeCode128, 1},
                                       {kBarcodeCode39, 2},
                                       {kBarcodeCodabar, 3},
                                       {kBarcodeInterleaved2of5, 4},
                                       {kBarcodeEan13, 5},
                                       {kBarcodeEan8, 6},
                                       {kBarcodeUpcE, 7},
                                       {kBarcodePostnet, kPostnetNumber},
                                       {kBarcodeIntelligentMail, kIntelligentMailNumber},
                                       {kBarcodePharmacode, 10}};
// The decoder's number for every width-modulated symbology at once.
constexpr int32_t kAllLinearNumber = -1;

// Linear decoder settings the tool never changes.
constexpr int32_t kLinearGradingOn = 1;
constexpr int32_t kLinearQuietZone = 10;
constexpr int32_t kLinearRelaxedQuietZone = 2;
constexpr int32_t kLinearSpareElements = 0;
constexpr int32_t kLinearIntelligentMailDepth = 2;
constexpr int32_t kLinearOrientation = 2;
constexpr int32_t kLinearScanLineStep = 8;
constexpr int32_t kLinearWholeImage = -1;

// Linear result statuses and the failed read each gives.
constexpr int32_t kLinearRead = 0;
struct LinearFailure {
    int32_t status;
    int32_t reason;
};
// A status that is neither kLinearRead nor listed here leaves no trace in the tool's results.
constexpr LinearFailure kLinearFailures[] = {
    {6, kBadReadLinearChecksum}, {7, kBadReadLinearNotConfirmed}, {8, kBadReadLinearNoQuietZone}};

// Data Matrix settings the tool never changes.
constexpr int32_t kDMBothPolarities = 3;
constexpr int32_t kDMBothOrientations = 3;
constexpr int32_t kDMAllGrades = 0x7FFF;
constexpr int32_t kDMReadStandard = 0;
constexpr int32_t kDMReadDotPeened = 1;
constexpr int32_t kDMSpeedFullResolution = 0;
constexpr int32_t kDMSpeedHalfResolution = 1;
constexpr int32_t kDMSpeedRetryNearMisses = 4;
// The least grid a failed Data Matrix read keeps its place for.
constexpr int16_t kDMLeastGridForRegion = 8;

// The QR decoder's own symbol kinds.
constexpr int32_t kQrSymbolsQrOnly = 0;
constexpr int32_t kQrSymbolsMicroOnly = 1;
constexpr int32_t kQrSymbolsBoth = 2;

// Used both for the initial value of gMemory and for a reset, so both start from the same filter
// order.
BarcodeRunMemory startingMemory() {
    BarcodeRunMemory memory;
    for (int32_t i = 0; i < kDMFilterCount; ++i)
        memory.filters[i].filter = kStartFilterOrder[i];
    return memory;
}

// Refilled by rowsOf for each decode call. The pointers of one call are gone once the next call
// fills the table, and entries past the current image's rows may still point into an earlier
// image.
const uint8_t* gRowTable[kRowTableRows];
BarcodeRunMemory gMemory = startingMemory();

// An empty range gives false, because find then returns the end pointer at once. readCodes relies
// on this when no all-linear search was selected.
bool contains(const int32_t* kinds, int32_t count, int32_t kind) {
    return std::find(kinds, kinds + count, kind) != kinds + count;
}

// A test on the range of the kinds' values, so it depends on their order: a new kind whose value
// falls between these two would be remembered as the all-linear search.
bool isSingleLinear(int32_t type) {
    return type >= kBarcodeCode128 && type <= kBarcodeUpcE;
}

// The linear and Data Matrix decoders give (row, column) pairs, upper left,
// lower left, lower right, upper right.
// The postal decoders go round from the first bar's foot instead: lower
// left, upper left, upper right, lower right.
void linearCornersOf(const LinearDecodeResult& result, int16_t (&corners)[8]) {
    // Indexed by the wanted corner, giving the place in the postal order. The wanted lower right
    // is corner 2, which the postal decoders give as their fourth, so it is taken from
    // result.corners[6] and [7].
    constexpr int32_t kPostalFrom[CodeRegion::kCornerCount] = {1, 0, 3, 2};
    const bool postal =
        result.symbology == kPostnetNumber || result.symbology == kIntelligentMailNumber;
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i) {
        const int32_t from = postal ? kPostalFrom[i] : i;
        corners[2 * i] = result.corners[2 * from];
        corners[2 * i + 1] = result.corners[2 * from + 1];
    }
}

CodeRegion regionFromLinearCorners(const int16_t (&corners)[8]) {
    DecoderCorner c[CodeRegion::kCornerCount];
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        c[i] = DecoderCorner{static_cast<float>(corners[2 * i]),
                             static_cast<float>(corners[2 * i + 1])};
    return regionFromDecoderCorners(c);
}

// The QR decoder goes round from the upper right: upper right, upper left,
// lower left, lower right.
CodeRegion regionFromQrCorners(const float (&corners)[4][2]) {
    // Turns the QR order into the one the other decoders use. The wanted upper left is the QR
    // decoder's second corner, index 1, and the wanted upper right its first, index 0.
    constexpr int32_t kFrom[CodeRegion::kCornerCount] = {1, 2, 3, 0};
    DecoderCorner c[CodeRegion::kCornerCount];
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        c[i] = DecoderCorner{corners[kFrom[i]][0], corners[kFrom[i]][1]};
    return regionFromDecoderCorners(c);
}

CodeRegion regionFromDMCorners(const DataMatrixCorner (&corners)[4]) {
    DecoderCorner c[CodeRegion::kCornerCount];
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        c[i] = DecoderCorner{corners[i].row, corners[i].column};
    return regionFromDecoderCorners(c);
}

// A failed linear read keeps its place only when its corners lie inside
// the image: upper left and upper right below the top, the left corners
// right of the left border, the lower and right ones within the image.
bool linearCornersInside(const int16_t (&c)[8], int32_t width, int32_t height) {
    const int32_t ulRow = c[0], ulColumn = c[1], llRow = c[2], llColumn = c[3];
    const int32_t lrRow = c[4], lrColumn = c[5], urRow = c[6], urColumn = c[7];
    return ulColumn > 0 && ulRow > 0 && urColumn <= width - 1 && urRow > 0 && llColumn > 0 &&
           llRow <= height - 1 && lrColumn <= width - 1 && lrRow <= height - 1;
}

// The pixels through a local pointer: a byte store may alias the image
// record, which would reload its pointer on every pixel.
void invertPixels(VC::GrayImage& image) {
    uint8_t* const pixels = image.pixels;
    const int64_t count = image.pixelCount();
    for (int64_t i = 0; i < count; ++i)
        pixels[i] = static_cast<uint8_t>(~pixels[i]);
}

// One reading of the tool's image: the decoder calls of one run.
class BarcodeReading {
public:
    // Keeps references only, so the tool, image, inspection and context must outlive the reading.
    BarcodeReading(BarcodeTool& barcodeTool, VC::GrayImage& grayImage, const Inspection& insp,
                   VC::VisionRunContext& runContext)
        : tool(barcodeTool), image(grayImage), inspection(insp), context(runContext) {}
    ~BarcodeReading() { linearDecoderDestroy(&linearEngine); }
    // The reading owns its linear engine and destroys it at the end, so a copy would destroy the
    // same engine a second time.
    BarcodeReading(const BarcodeReading&) = delete;
    BarcodeReading& operator=(const BarcodeReading&) = delete;

    void readCodes();

private:
    int32_t readKind(int32_t kind, int32_t wanted);
    int32_t readDataMatrix(int32_t wanted);
    int32_t readQrCodes(int32_t wanted);
    int32_t callLinear(int32_t kind, int32_t wanted);
    int32_t takeLinearResults(LinearDecoderHandle* handle);
    int32_t callQr(int32_t wanted, bool inverted);
    int32_t takeQrResults(QrDecoderHandle* handle);
    int32_t filterRound(int32_t readMode, int32_t wanted, bool skipRead);
    int32_t callDataMatrix(int32_t readMode, int32_t wanted, bool skipRead, int32_t filter,
                           int32_t roundCodes, int32_t roundBadCodes);
    void takeDMResults(const DecodeResultsHeader& header,
                       const DataMatrixDecodeResult* const* results, bool skipRead);

    // Asked anew at each decoder configuration, so a later decoder gets only what the earlier ones
    // left. The fraction is cut off: 37.9 ms becomes 37.
    int32_t timeLimitMs() const { return static_cast<int32_t>(inspection.getTimeLeft()); }
    bool timeIsUp() const { return inspection.getTimeLeft() <= kLeastDecoderTimeMs; }
    // Unlike the time-out flags set elsewhere, this also sets the tool's status at once. readCodes
    // then ends in a no-read even if a kind tried afterwards completes the count.
    void noteDMTimeOut() {
        tool.myResultDmDecoderTimedOut = true;
        tool.myResultStatus = kToolTimedOut;
    }
    // Counts codes of all kinds together, so a code of one kind lowers what the following kinds
    // are asked for.
    int32_t missing() const { return tool.myParamNumBarcodesToLookFor - tool.myResultBarcodeCount; }
    // The rows of the pixels, in the program's one table.
    const uint8_t* const* rowsOf(const uint8_t* pixels);
    // A higher image is read only down to the table's size. Every decode call must pass this count
    // and not image.height, since rowsOf fills no more entries than this.
    int32_t rows() const { return std::min(image.height, kRowTableRows); }

    BarcodeTool& tool;
    VC::GrayImage& image;
    const Inspection& inspection;
    VC::VisionRunContext& context;
    // One linear engine for every linear kind of the reading: after the
    // first decode it is told the image is the same, so a kind the
    // all-linear search covered goes again only over the lines where that
    // search read a run.
    LinearDecoderHandle* linearEngine = nullptr;
    // Set after the first linear decode and never cleared, which holds because one reading has one
    // image and callQr restores the pixels it inverts.
    bool linearImageDecoded = false;
    // Pharmacode is read after all linear: that search notes its runs.
    bool pharmacodeAfterAllLinear = false;
};

const uint8_t* const* BarcodeReading::rowsOf(const uint8_t* pixels) {
    // The row number is widened before the multiplication so that the offset is computed in
    // size_t. With a width of 752, row 2 starts at byte 1504.
    for (int32_t r = 0; r < rows(); ++r)
        gRowTable[r] = pixels + static_cast<size_t>(r) * image.width;
    return gRowTable;
}

// Expects myResultStatus to be kToolOk on entry, because it writes the status only on a failure or
// a time-out. It tries the kinds in order, asking each for what is still missing, and then derives
// the read status from the whole.
void BarcodeReading::readCodes() {
    int32_t kinds[kMaxBarcodeKinds];
    const int32_t count =
        orderBarcodeKinds(context.decodedSymbologies, tool.myParamBarcodeSelectList, kinds);
    // Looks for Pharmacode only from the all-linear entry onward. If Pharmacode comes first, as it
    // may when it was decoded in the last run, the flag stays false. Without an all-linear entry
    // the range is empty and the flag is false as well.
    const int32_t* const allLinear = std::find(kinds, kinds + count, kBarcodeAllLinear);
    pharmacodeAfterAllLinear =
        contains(allLinear, static_cast<int32_t>(kinds + count - allLinear), kBarcodePharmacode);
    for (int32_t i = 0; i < count && missing() > 0; ++i) {
        // A failing kind does not end the loop: the other kinds still get their turn. The status
        // is kept, though, so one failed decoder makes the result a no-read, and of several
        // failures the last one is reported.
        const int32_t answer = readKind(kinds[i], missing());
        if (answer != kToolOk)
            tool.myResultStatus = answer;
    }
    if (tool.myResultStatus != kToolOk) {
        tool.myResultReadStatus = kBarcodeNoRead;
    } else if (missing() == 0) {
        // With all wanted codes found, the failed reads collected on the way no longer matter. The
        // codes themselves stay, as their count is passed unchanged.
        tool.dropResultsFrom(tool.myResultBarcodeCount, 0);
        tool.myResultReadStatus = kBarcodeRead;
    } else {
        tool.myResultReadStatus = kBarcodeNoRead;
        // A decoder's time-out counts only when codes are missing. If a linear decoder ran out of
        // time but a later kind found the rest, the branch above has already reported a good read.
        if (tool.myResultDmDecoderTimedOut || tool.myResultTlDecoderTimedOut)
            tool.myResultStatus = kToolTimedOut;
    }
}

int32_t BarcodeReading::readKind(int32_t kind, int32_t wanted) {
    if (kind == kBarcodeDataMatrix)
        return readDataMatrix(wanted);
    if (kind == kBarcodeQrCode)
        return readQrCodes(wanted);
    return callLinear(kind, wanted);
}

// Dot-peened marks first; a standard round then looks for what is still
// missing and leaves out what the first round read.
int32_t BarcodeReading::readDataMatrix(int32_t wanted) {
    if (!tool.myParamDotPeened)
        return filterRound(kDMReadStandard, wanted, false);
    const int32_t answer = filterRound(kDMReadDotPeened, wanted, false);
    if (answer != kToolOk || missing() <= 0)
        return answer;
    if (timeIsUp()) {
        noteDMTimeOut();
        return kToolOk;
    }
    return filterRound(kDMReadStandard, missing(), true);
}

int32_t BarcodeReading::readQrCodes(int32_t wanted) {
    if (tool.myParamQRCodeColor == kQRNormal)
        return callQr(wanted, false);
    if (tool.myParamQRCodeColor == kQRInverted)
        return callQr(wanted, true);
    // With neither colour fixed, the polarity that worked last goes first and the other one is
    // tried only if codes are still missing.
    BarcodeRunMemory& memory = barcodeRunMemory();
    const int32_t answer = callQr(wanted, memory.qrInverted);
    if (answer != kToolOk || missing() <= 0)
        return answer;
    // The remembered polarity flips only if the first call left the tool without a code and the
    // second found one. The count covers all kinds, so a code read earlier by another decoder also
    // keeps the memory as it is.
    const bool noneBefore = tool.myResultBarcodeCount == 0;
    const int32_t second = callQr(wanted, !memory.qrInverted);
    if (noneBefore && tool.myResultBarcodeCount > 0)
        memory.qrInverted = !memory.qrInverted;
    return second;
}

int32_t BarcodeReading::callLinear(int32_t kind, int32_t wanted) {
    const auto* entry = std::find_if(std::begin(kLinearKinds), std::end(kLinearKinds),
                                     [kind](const LinearKind& k) { return k.type == kind; });
    // A kind without a number ends here, before any engine is created. Only the all-linear search
    // may go on without a table entry.
    if (entry == std::end(kLinearKinds) && kind != kBarcodeAllLinear)
        return kToolLinearDecoderNotCreated;
    if (timeIsUp()) {
        tool.myResultTlDecoderTimedOut = true;
        return kToolOk;
    }
    // Created by the first linear kind and kept for the next ones; only the handle is made and
    // destroyed with each call. If creation fails the pointer stays null and the next linear kind
    // tries again.
    if (linearEngine == nullptr)
        linearEngine = linearDecoderCreate(kDecoderImageSide, kDecoderImageSide);
    if (linearEngine == nullptr)
        return kToolLinearDecoderNotCreated;
    const int32_t check = tool.myParamChecksumEnabled ? 1 : 0;
    LinearDecoderHandle* handle = linearDecoderConfigure(
        linearEngine, wanted, entry != std::end(kLinearKinds) ? entry->number : kAllLinearNumber,
        timeLimitMs(), kLinearGradingOn, check, check,
        tool.myParamRelaxedQuietZone ? kLinearRelaxedQuietZone : kLinearQuietZone,
        kLinearSpareElements, kLinearIntelligentMailDepth, tool.myParamPharmacodeScanDir,
        kLinearOrientation, kLinearScanLineStep, kLinearWholeImage, kLinearWholeImage,
        kLinearWholeImage, kLinearWholeImage);
    int32_t status = kToolLinearDecoderNotConfigured;
    if (handle != nullptr) {
        // Has to be set before the decode, since it concerns what that search notes. It is 1 only
        // for the all-linear search itself, and 0 for every single kind.
        linearDecoderExpectPharmacode(handle, kind == kBarcodeAllLinear && pharmacodeAfterAllLinear ? 1 : 0);
        if (linearImageDecoded)
            linearDecoderDecodeSameImage(handle, rows(), image.width, rowsOf(image.pixels));
        else
            linearDecoderDecode(handle, rows(), image.width, rowsOf(image.pixels));
        linearImageDecoded = true;
        status = takeLinearResults(handle);
        linearDecoderDestroyHandle(&handle);
    }
    return status;
}

// Goes through the results while the handle still exists; callLinear destroys it right afterwards.
// A decode that did not end normally gives no codes but also no error, so the following kinds are
// still tried.
int32_t BarcodeReading::takeLinearResults(LinearDecoderHandle* handle) {
    const DecodeResultsHeader* header = linearDecoderGetResultsHeader(handle);
    if (header == nullptr)
        return kToolLinearDecoderNoHeader;
    if (header->flag == kDecodeTimedOut)
        tool.myResultTlDecoderTimedOut = true;
    if (header->flag != kDecodeEnded)
        return kToolOk;
    for (int32_t i = 0; i < header->count; ++i) {
        const LinearDecodeResult* result = linearDecoderGetResult(handle, i);
        if (result == nullptr)
            return kToolLinearDecoderNoResult;
        int16_t corners[8];
        linearCornersOf(*result, corners);
        if (result->status == kLinearRead) {
            // The all-linear search reports the symbology it found, so its codes are stored under
            // their own kind: number 5 becomes kBarcodeEan13. A number missing from the table is
            // passed over.
            const auto* kind = std::find_if(
                std::begin(kLinearKinds), std::end(kLinearKinds),
                [result](const LinearKind& k) { return k.number == result->symbology; });
            if (kind != std::end(kLinearKinds))
                tool.addBarcode(kind->type, result->text, result->textLength,
                                regionFromLinearCorners(corners), true);
            continue;
        }
        for (const LinearFailure& failure : kLinearFailures)
            if (failure.status == result->status) {
                // A failed read is recorded either way; corners outside the image only cost it its
                // region.
                if (linearCornersInside(corners, image.width, image.height))
                    tool.addBadBarcode(failure.reason, regionFromLinearCorners(corners));
                else
                    tool.addBadBarcode(failure.reason);
            }
    }
    return kToolOk;
}

// The decoder reads dark symbols on light ground; a light symbol is read in
// the image inverted for the call and restored after it.
int32_t BarcodeReading::callQr(int32_t wanted, bool inverted) {
    if (timeIsUp()) {
        tool.myResultTlDecoderTimedOut = true;
        return kToolOk;
    }
    QrDecoder* engine = qrDecoderCreate(kDecoderImageSide, kDecoderImageSide);
    if (engine == nullptr)
        return kToolQRDecoderNotCreated;
    QrDecoderConfig config;
    config.maxCodes = wanted;
    config.polarityMode = 1;
    config.reserved2 = 1;
    config.reserved3 = 0;
    config.gradingMask = 0;
    config.reserved5 = 0;
    config.timeLimitMs = timeLimitMs();
    config.prefilter = 0;
    config.symbolKinds = tool.myParamQRCodeType == kQROnly        ? kQrSymbolsQrOnly
                         : tool.myParamQRCodeType == kMicroQROnly ? kQrSymbolsMicroOnly
                                                                  : kQrSymbolsBoth;
    config.relaxedQuietZone = tool.myParamQRRelaxedQuietZone ? 1 : 0;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    int32_t status = kToolQRDecoderNotConfigured;
    if (handle != nullptr) {
        // The tool's own image is changed here, so nothing may leave the function between the two
        // inversions. It is restored before the results are taken and is unchanged again for the
        // decoders that follow.
        if (inverted)
            invertPixels(image);
        qrDecoderDecode(handle, rows(), image.width, rowsOf(image.pixels));
        if (inverted)
            invertPixels(image);
        status = takeQrResults(handle);
        // The handle goes before the engine it was configured from, and only after takeQrResults
        // has copied out what it needs.
        qrDecoderDestroyHandle(&handle);
    }
    qrDecoderDestroy(&engine);
    return status;
}

int32_t BarcodeReading::takeQrResults(QrDecoderHandle* handle) {
    const DecodeResultsHeader* header = qrDecoderGetResultsHeader(handle);
    if (header == nullptr)
        return kToolQRDecoderNoHeader;
    if (header->flag == kDecodeTimedOut)
        tool.myResultTlDecoderTimedOut = true;
    if (header->flag != kDecodeEnded)
        return kToolOk;
    if (header->status == kQrStatusDecoded) {
        for (int32_t i = 0; i < header->count; ++i) {
            const QrDecodeResult* result = qrDecoderGetResult(handle, i);
            if (result == nullptr)
                return kToolQRDecoderNoResult;
            tool.addBarcode(kBarcodeQrCode, result->text, result->textLength,
                            regionFromQrCorners(result->corners), true);
        }
        return kToolOk;
    }
    // Every symbol seen but not read is a failed read, whatever kept it
    // from being read (also structured append, ECI and unknown modes).
    const bool symbolSeen =
        header->status != kQrStatusNotStarted && header->status != kQrStatusNothingFound;
    // A failed symbol is noted only while the tool has no code at all, of whatever kind.
    if (!symbolSeen || tool.myResultBarcodeCount > 0)
        return kToolOk;
    if (header->count <= 0) {
        tool.addBadBarcode(kBadReadUndecodable);
        return kToolOk;
    }
    const QrDecodeResult* result = qrDecoderGetResult(handle, 0);
    if (result == nullptr)
        return kToolQRDecoderNoResult;
    tool.addBadBarcode(kBadReadUndecodable, regionFromQrCorners(result->corners));
    return kToolOk;
}

// Tries the enabled filters in the order of the remembered table until one gives enough codes.
// Each filter is asked for the full number, not for the rest, because callDataMatrix keeps the
// best filter's result as a whole instead of adding the results up.
int32_t BarcodeReading::filterRound(int32_t readMode, int32_t wanted, bool skipRead) {
    // The counts at the start of the round mark what belongs to others: results below them are not
    // dropped when a filter beats an earlier one.
    const int32_t roundCodes = tool.myResultBarcodeCount;
    const int32_t roundBadCodes = tool.myResultBadBarcodeCount;
    // An unusable selection is replaced in the tool's own parameter by 1, which enables filter 0
    // alone.
    if (!BarcodeTool::isValidDMFilters(tool.myParamDMFilters))
        tool.myParamDMFilters = 1;
    if (timeIsUp()) {
        noteDMTimeOut();
        return kToolOk;
    }
    DMFilterEntry(&table)[kDMFilterCount] = barcodeRunMemory().filters;
    int32_t working = -1;
    for (int32_t i = 0; i < kDMFilterCount; ++i) {
        const int32_t filter = table[i].filter;
        if ((tool.myParamDMFilters & (1 << filter)) == 0)
            continue;
        const int32_t before = tool.myResultBarcodeCount;
        const int32_t answer =
            callDataMatrix(readMode, wanted, skipRead, filter, roundCodes, roundBadCodes);
        if (answer != kToolOk)
            return answer;
        // Holds the table position, not the filter number, of the last filter that raised the
        // count. If position 0 reads one code and position 2 reads two, working ends as 2.
        if (tool.myResultBarcodeCount > before)
            working = i;
        if (tool.myResultBarcodeCount - roundCodes >= wanted)
            break;
        if (timeIsUp()) {
            noteDMTimeOut();
            break;
        }
    }
    // Runs after the loop so that the table is not reordered while it is walked. Position 0 is
    // already first, so its success changes nothing and is not entered in the histories either; -1
    // means no filter helped.
    if (working > 0)
        promoteDMFilter(table, working);
    return kToolOk;
}

// Runs one filter and lets its result replace the round's earlier one only if it is larger. With
// one code from the first filter, a second filter giving two has that one deleted and its own two
// stored; a third also giving two changes nothing.
int32_t BarcodeReading::callDataMatrix(int32_t readMode, int32_t wanted, bool skipRead,
                                       int32_t filter, int32_t roundCodes, int32_t roundBadCodes) {
    const uint32_t bytes = static_cast<uint32_t>(image.pixelCount());
    // Every filter gets a fresh copy, so each starts from the same pixels whatever the decoder did
    // to the rows before. From here on there is no return until the copy is freed at the end, and
    // a new exit must free it too.
    auto* copy = static_cast<uint8_t*>(context.secondHeap->malloc(bytes));
    if (copy == nullptr)
        return kToolOutOfMemory;
    std::memcpy(copy, image.pixels, bytes);
    DataMatrixDecoder* engine = dataMatrixDecoderCreate(kDecoderImageSide, kDecoderImageSide);
    int32_t status = kToolDMDecoderNotCreated;
    if (engine != nullptr) {
        const int32_t speed = tool.myParamDMSpeedMode == kDMSpeedFast  ? kDMSpeedHalfResolution
                              : tool.myParamDMSpeedMode == kDMSpeedEql ? kDMSpeedRetryNearMisses
                                                                       : kDMSpeedFullResolution;
        DataMatrixDecoderHandle* handle =
            dataMatrixDecoderConfigure(engine, wanted, kDMBothPolarities, kDMBothOrientations,
                                       speed, kDMAllGrades, readMode, timeLimitMs(), filter);
        status = kToolDMDecoderNotConfigured;
        if (handle != nullptr) {
            dataMatrixDecoderDecode(handle, rows(), image.width, rowsOf(copy));
            const DecodeResultsHeader* header = dataMatrixDecoderGetResultsHeader(handle);
            status = header != nullptr ? kToolOk : kToolDMDecoderNoHeader;
            const DataMatrixDecodeResult* results[kDataMatrixMaxCodes] = {};
            const int32_t count =
                header != nullptr ? std::min(header->count, kDataMatrixMaxCodes) : 0;
            // All results are fetched before the tool's are touched. If one is missing the call
            // fails and the codes of an earlier filter are still in place.
            for (int32_t i = 0; i < count && status == kToolOk; ++i) {
                results[i] = dataMatrixDecoderGetResult(handle, i);
                if (results[i] == nullptr)
                    status = kToolDMDecoderNoResult;
            }
            if (status == kToolOk) {
                if (header->flag == kDecodeTimedOut)
                    tool.myResultDmDecoderTimedOut = true;
                // A decode with a count of 0 never gets past this test, so it neither drops
                // anything nor records a failed read.
                if (count > tool.myResultBarcodeCount - roundCodes) {
                    tool.dropResultsFrom(roundCodes, roundBadCodes);
                    takeDMResults(*header, results, skipRead);
                }
            }
            dataMatrixDecoderDestroyHandle(&handle);
        }
        dataMatrixDecoderDestroy(&engine);
    }
    context.secondHeap->free(copy);
    return status;
}

void BarcodeReading::takeDMResults(const DecodeResultsHeader& header,
                                   const DataMatrixDecodeResult* const* results, bool skipRead) {
    const int32_t count = std::min(header.count, kDataMatrixMaxCodes);
    if (header.flag != kDecodeEnded || header.status != kDataMatrixDecoded) {
        // A time-out says nothing about the symbol, so it gives no failed read. With dot-peened
        // marks selected, neither of the two rounds records one.
        if (header.flag == kDecodeTimedOut || tool.myParamDotPeened)
            return;
        // Here 0 stands for a status that is not worth a failed read.
        const int32_t reason = header.status == kDataMatrixNotAnEcc200Grid
                                   ? kBadReadQuietZoneOrTiming
                               : header.status == kDataMatrixNotCorrected ? kBadReadUndecodable
                                                                          : 0;
        if (reason == 0)
            return;
        const DataMatrixDecodeResult* first = results[0];
        if (count >= 1 && first->rows >= kDMLeastGridForRegion &&
            first->columns >= kDMLeastGridForRegion)
            tool.addBadBarcode(reason, regionFromDMCorners(first->corners));
        else
            tool.addBadBarcode(reason);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const DataMatrixDecodeResult& result = *results[i];
        // Needed in the standard round after a dot-peened one, which sees the same symbols again
        // and would otherwise store them twice.
        if (skipRead && tool.isAlreadyRead(result))
            continue;
        if (tool.addBarcode(kBarcodeDataMatrix, result.text, result.textLength,
                            regionFromDMCorners(result.corners), true) != kToolOk)
            return;
    }
}

} // namespace

BarcodeRunMemory& barcodeRunMemory() {
    return gMemory;
}

void resetBarcodeRunMemory() {
    gMemory = startingMemory();
}

// Earlier decoded kinds come first, then the fixed order fills up the rest; kinds not selected,
// repeated or beyond the array's size are left out. With QR decoded twice last time, and Data
// Matrix and QR selected, the result is QR, Data Matrix and a count of 2.
int32_t orderBarcodeKinds(const HeapArray<int32_t>& decoded, int32_t selection,
                          int32_t (&kinds)[kMaxBarcodeKinds]) {
    int32_t count = 0;
    auto take = [&](int32_t kind) {
        if ((selection & kind) != 0 && !contains(kinds, count, kind) && count < kMaxBarcodeKinds)
            kinds[count++] = kind;
    };
    for (int32_t i = 0; i < decoded.count; ++i)
        take(decoded[i]);
    for (int32_t kind : kFixedKindOrder)
        take(kind);
    return count;
}

void promoteDMFilter(DMFilterEntry (&table)[kDMFilterCount], int32_t working) {
    for (int32_t i = 0; i < kDMFilterCount; ++i) {
        DMFilterEntry& entry = table[i];
        // The newest round enters at the lowest bit and older ones move up. A filter that worked
        // two rounds ago and not since goes from 1 to 2 to 4. The score counts the set bits among
        // the lowest ten, so older successes stop counting.
        entry.history = entry.history * 2 + (i == working ? 1 : 0);
        entry.score = static_cast<uint16_t>(std::bitset<32>(entry.history & kScoredRounds).count());
    }
    std::stable_sort(std::begin(table), std::end(table),
                     [](const DMFilterEntry& a, const DMFilterEntry& b) {
                         // More successes go first. At equal scores the smaller history wins,
                         // which favours the more recent success: 1 (just now) goes before 2 (one
                         // round earlier). Full ties keep their order, so from a fresh table a
                         // success of filter 4 gives 4, 0, 5, 3, 1, 2.
                         return a.score != b.score ? a.score > b.score : a.history < b.history;
                     });
}

// Shortens both lists from the end to the given lengths, deleting the objects the tool owns and
// clearing their slots. A list already that short is left alone, so passing the current count
// keeps it whole.
void BarcodeTool::dropResultsFrom(int32_t codeCount, int32_t badCodeCount) {
    while (myResultBarcodeCount > codeCount) {
        --myResultBarcodeCount;
        delete myResultBarcodes[myResultBarcodeCount];
        myResultBarcodes[myResultBarcodeCount] = nullptr;
    }
    while (myResultBadBarcodeCount > badCodeCount) {
        --myResultBadBarcodeCount;
        delete myResultBadBarcodes[myResultBadBarcodeCount];
        myResultBadBarcodes[myResultBadBarcodeCount] = nullptr;
    }
}

// Linear codes read by the all-linear search are remembered as that search,
// so the next run starts with it rather than with one symbology.
void BarcodeTool::recordDecodedSymbologies(VC::VisionRunContext& context) const {
    HeapArray<int32_t>& decoded = context.decodedSymbologies;
    decoded.count = 0;
    const bool allLinear = (myParamBarcodeSelectList & kBarcodeAllLinear) != 0;
    // Stops when the list is full. Two codes of one kind give two equal entries, which
    // orderBarcodeKinds later reduces to one.
    for (int32_t i = 0; i < myResultBarcodeCount && !decoded.isFull(); ++i) {
        const int32_t type = myResultBarcodes[i]->myType;
        decoded.append(allLinear && isSingleLinear(type) ? kBarcodeAllLinear : type);
    }
}

int32_t BarcodeTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    const double start = inspection.getTotalInspectionTime();
    myResultStatus = prepareGrayLevel(images);
    if (myResultStatus != kToolOk)
        return myResultStatus;
    // The reading is a temporary that ends with this statement, so its linear engine is gone
    // before the results are sorted.
    BarcodeReading(*this, images.gray.levels[myParamLevel], inspection, context).readCodes();
    if (myResultStatus == kToolOk) {
        sortByPosition();
        // Only a complete read renews the list of decoded kinds. After a no-read the next run
        // still starts with the kinds of the last good one.
        if (myResultReadStatus == kBarcodeRead)
            recordDecodedSymbologies(context);
    }
    myResultExecutionTimeMS = static_cast<float>(inspection.getTotalInspectionTime() - start);
    return myResultStatus;
}

} // namespace Insp
