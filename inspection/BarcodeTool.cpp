/*
 * Keeps the settings of the code-reading tool and the codes it has read, in two lists of owned
 * pointers: good reads and failed reads. New codes enter through addBarcode(), which works out the
 * form of the raw data, and addCode(), which allocates, stores and counts them; copyResults() goes
 * straight to addCode(). Slots below a list's count are in use, and clearing, copying and
 * destruction empty both lists through deleteCodes(). sortByPosition(), isAlreadyRead() and
 * changeLevel() work on the corners kept with the codes, which are rescaled when the level
 * changes.
 */
#include "inspection/BarcodeTool.h"

#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "inspection/ProductDefaults.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace Insp {

namespace {

constexpr int32_t kLowestDMFilters = 1;
constexpr int32_t kHighestDMFilters = 63;
// Bytes of UTF-16 data from a document or a copy: two for each of the
// units a code may hold.
constexpr int32_t kMaxBarcodeDataBytes = 2 * kMaxBarcodeDataLength;

// The order in which the diagnostic print names the selected symbologies.
constexpr int32_t kPrintedSelection[] = {kBarcodeDataMatrix,
                                         kBarcodeCode128,
                                         kBarcodeCode39,
                                         kBarcodeCodabar,
                                         kBarcodeInterleaved2of5,
                                         kBarcodeEan13,
                                         kBarcodeEan8,
                                         kBarcodeUpcE,
                                         kBarcodePostnet,
                                         kBarcodePharmacode,
                                         kBarcodeIntelligentMail,
                                         kBarcodeAllLinear,
                                         kBarcodeQrCode};

const char* yesNo(bool on) {
    return on ? "true" : "false";
}

// The direction, speed and read status texts end in a newline themselves, so the formats that
// print them have none.
const char* scanDirectionText(int32_t direction) {
    switch (direction) {
    case kScanLeftToRight:
        return "left to right\n";
    case kScanTopToBottom:
        return "top to bottom\n";
    case kScanRightToLeft:
        return "right to left\n";
    case kScanBottomToTop:
        return "bottom to top\n";
    default:
        return " <unknown>\n";
    }
}

const char* speedModeText(int32_t mode) {
    switch (mode) {
    case kDMSpeedRobust:
        return "robust\n";
    case kDMSpeedFast:
        return "fast\n";
    case kDMSpeedEql:
        return "eql\n";
    default:
        return " <unknown>\n";
    }
}

const char* readStatusText(int32_t status) {
    switch (status) {
    case kBarcodeRead:
        return "read\n";
    case kBarcodeNoRead:
        return "no read\n";
    default:
        return " <unknown>\n";
    }
}

bool isValidSelection(int32_t selection) {
    // The cast to unsigned keeps the mask arithmetic free of sign effects. One bit outside the
    // known selection fails the whole value; 0 passes, so an empty selection is valid.
    return (static_cast<uint32_t>(selection) & ~kBarcodeSelectionBits) == 0;
}

// Answers 0 and stores the value when it is valid, else 10005.
int32_t setChecked(int32_t& field, int32_t value, bool valid) {
    // A refused value leaves the field as it was.
    if (!valid)
        return kToolInvalidParameters;
    field = value;
    return kToolOk;
}

// Corners of the same place, strictly within a pixel in x and in y.
bool sameCorners(const CodeRegion& a, const CodeRegion& b) {
    // Written as a negated less-than, so a NaN coordinate counts as different. An x of 10.0
    // matches 10.9 but not 11.0.
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        if (!(std::fabs(a.corners[i].x - b.corners[i].x) < 1.0f &&
              std::fabs(a.corners[i].y - b.corners[i].y) < 1.0f))
            return false;
    return true;
}

// Comparing unit by unit lets a code kept as bytes match the same text kept as UTF-16.
bool sameData(const CodeData& a, const CodeData& b) {
    if (a.count != b.count)
        return false;
    for (int32_t i = 0; i < a.count; ++i)
        if (a.unit(i) != b.unit(i))
            return false;
    return true;
}

bool isBefore(const Barcode& a, const Barcode& b) {
    const VC::FloatPoint& p = a.myRegion.corners[CodeRegion::kLowerLeft];
    const VC::FloatPoint& q = b.myRegion.corners[CodeRegion::kLowerLeft];
    // Top to bottom first, then left to right. The y values must be exactly equal for x to count:
    // (50, 10.0) comes before (5, 10.5).
    return p.y < q.y || (p.y == q.y && p.x < q.x);
}

void printCodeData(const Barcode& code) {
    if (code.myData == nullptr) {
        std::printf("<null>");
        return;
    }
    for (int32_t i = 0; i < code.myDataLength; ++i) {
        const uint8_t c = code.myData[i];
        // Bytes outside printable ASCII are shown as decimal numbers, so a byte of 29 prints as
        // (\29).
        if (c >= 32 && c <= 126)
            std::printf("%c", c);
        else
            std::printf("(\\%d)", c);
    }
}

} // namespace

BarcodeTool::BarcodeTool(const char16_t* toolName, BlockHeap* toolHeap)
    : SpatialTool(toolName, toolHeap) {
    // In a constructor these virtual calls reach this class's own versions. clearResults() deletes
    // whatever the code slots hold, so the slots must be null before it runs.
    setDefaultParameters();
    clearResults();
    resetStatistics();
}

BarcodeTool::~BarcodeTool() {
    deleteCodes();
}

bool BarcodeTool::isValidDMFilters(int32_t filters) {
    return filters >= kLowestDMFilters && filters <= kHighestDMFilters;
}

bool BarcodeTool::isValidDMSpeedMode(int32_t mode) {
    return mode >= kDMSpeedRobust && mode <= kDMSpeedEql;
}

bool BarcodeTool::isValidPharmacodeScanDir(int32_t direction) {
    // The upper end is a mode and not a direction: splitsPharmacode() looks for it.
    return direction >= kScanLeftToRight && direction <= kScanSplitAtSpaces;
}

bool BarcodeTool::isValidNumBarcodesToLookFor(int32_t count) {
    return GetBarcodeDefaults().codesToFind.contains(count);
}

bool BarcodeTool::isValidQRCodeType(int32_t type) {
    return type >= kQRAndMicroQR && type <= kMicroQROnly;
}

bool BarcodeTool::isValidQRCodeColor(int32_t color) {
    return color >= kQRNormal && color <= kQRBoth;
}

int32_t BarcodeTool::validateParameters() {
    const int32_t status = SpatialTool::validateParameters();
    if (status != kToolOk)
        return status;
    // setDMFilters() and setBarcodeSelectList() store what they are given, so a bad value in those
    // two is caught here and not in the setter.
    const bool valid = isValidDMSpeedMode(myParamDMSpeedMode) &&
                       isValidDMFilters(myParamDMFilters) &&
                       isValidPharmacodeScanDir(myParamPharmacodeScanDir) &&
                       isValidSelection(myParamBarcodeSelectList) &&
                       isValidNumBarcodesToLookFor(myParamNumBarcodesToLookFor);
    return valid ? kToolOk : kToolInvalidParameters;
}

void BarcodeTool::setDefaultParameters() {
    SpatialTool::setDefaultParameters();
    const BarcodeDefaults& d = GetBarcodeDefaults();
    myParamDMSpeedMode = d.dmSpeedMode;
    myParamDMFilters = d.dmFilters;
    myParamDotPeened = d.dotPeened;
    myParamRelaxedQuietZone = d.relaxedQuietZone;
    myParamChecksumEnabled = d.checksumEnabled;
    myParamPharmacodeScanDir = d.pharmacodeScanDirection;
    myParamBarcodeSelectList = static_cast<int32_t>(d.symbologySelection);
    myParamNumBarcodesToLookFor = d.codesToFind.value;
    myParamUnicodeEnable = d.unicodeEnable;
    myParamQRCodeType = d.qrCodeType;
    myParamQRRelaxedQuietZone = d.qrRelaxedQuietZone;
    myParamQRCodeColor = d.qrCodeColor;
}

void BarcodeTool::clearResults() {
    SpatialTool::clearResults();
    myResultReadStatus = kBarcodeNoRead;
    myResultDmDecoderTimedOut = false;
    myResultTlDecoderTimedOut = false;
    // Frees the codes and their data, so pointers handed out by getDecodedCode() must not be used
    // after this.
    deleteCodes();
}

void BarcodeTool::deleteCodes() {
    // Goes over the whole array and not just up to the count. The loop variable is a reference to
    // the slot, so the null is written into the array and a second call deletes nothing twice.
    for (Barcode*& code : myResultBarcodes) {
        delete code;
        code = nullptr;
    }
    for (BadBarcode*& bad : myResultBadBarcodes) {
        delete bad;
        bad = nullptr;
    }
    myResultBarcodeCount = 0;
    myResultBadBarcodeCount = 0;
}

// Setters.

int32_t BarcodeTool::setDMSpeedMode(int32_t mode) {
    return setChecked(myParamDMSpeedMode, mode, isValidDMSpeedMode(mode));
}

int32_t BarcodeTool::setDMFilters(int32_t filters) {
    // Not checked here: 64 is accepted and then refused by validateParameters().
    myParamDMFilters = filters;
    return kToolOk;
}

int32_t BarcodeTool::setDotPeened(bool on) {
    myParamDotPeened = on;
    return kToolOk;
}

int32_t BarcodeTool::setRelaxedQuietZone(bool on) {
    myParamRelaxedQuietZone = on;
    return kToolOk;
}

int32_t BarcodeTool::setChecksumEnabled(bool on) {
    myParamChecksumEnabled = on;
    return kToolOk;
}

int32_t BarcodeTool::setPharmacodeScanDir(int32_t direction) {
    return setChecked(myParamPharmacodeScanDir, direction, isValidPharmacodeScanDir(direction));
}

int32_t BarcodeTool::setBarcodeSelectList(int32_t selection) {
    // Also stored unchecked; bits outside the known selection are refused by validateParameters().
    myParamBarcodeSelectList = selection;
    return kToolOk;
}

int32_t BarcodeTool::setNumBarcodesToLookFor(int32_t count) {
    return setChecked(myParamNumBarcodesToLookFor, count, isValidNumBarcodesToLookFor(count));
}

int32_t BarcodeTool::setUnicodeEnable(int32_t on) {
    // The argument is a number, so 2 can be refused instead of turning into true.
    if (on != 0 && on != 1)
        return kToolInvalidParameters;
    myParamUnicodeEnable = on == 1;
    return kToolOk;
}

int32_t BarcodeTool::setQRCodeType(int32_t type) {
    return setChecked(myParamQRCodeType, type, isValidQRCodeType(type));
}

int32_t BarcodeTool::setQRRelaxedQuietZone(bool on) {
    myParamQRRelaxedQuietZone = on;
    return kToolOk;
}

int32_t BarcodeTool::setQRCodeColor(int32_t color) {
    return setChecked(myParamQRCodeColor, color, isValidQRCodeColor(color));
}

// Results.

int32_t BarcodeTool::addBarcode(int32_t type, const void* data, int32_t length,
                                const CodeRegion& region, bool decoderOutput) {
    // The length counts bytes, except for QR codes from a decoder, where it counts UTF-16 units.
    // Data that did not come from a decoder are read as byte pairs when Unicode is on and as plain
    // bytes when it is off.
    CodeData view;
    view.data = data;
    view.count = length;
    int32_t limit = kMaxBarcodeDataLength;
    if (decoderOutput && type == kBarcodeQrCode) {
        view.form = CodeData::kUnits;
    } else if (!decoderOutput && myParamUnicodeEnable) {
        view.form = CodeData::kUnitPairs;
        // An odd last byte is dropped: 7 bytes give 3 units. The limit moves to bytes as well,
        // since it is compared with the length and not with the unit count.
        view.count = length / 2;
        limit = kMaxBarcodeDataBytes;
    }
    // A single byte of UTF-16 data holds no unit: empty as well.
    const bool usable = data != nullptr && view.count >= 1 && length <= limit;
    // The Unicode setting decides the kept form whatever the incoming one: plain bytes are widened
    // when it is on, and QR units are cut to their low bytes when it is off.
    const int32_t status = addCode(type, view, usable, myParamUnicodeEnable, region);
    // A decoded code that cannot be kept is still counted as a failed read.
    if (status == kToolBadBarcodeData && decoderOutput)
        addBadBarcode(kBadReadUnknown, region);
    return status;
}

int32_t BarcodeTool::addCode(int32_t type, const CodeData& data, bool dataUsable, bool wide,
                             const CodeRegion& region) {
    // The count grows at the very end, so a failure leaves it unchanged and the slot free for the
    // next code. A full list answers the same status as a failed allocation, but does not set
    // resultAllocationFailed.
    if (myResultBarcodeCount >= kMaxBarcodes) {
        std::printf("ERROR: can't add barcode.  Array is full\n");
        return kToolOutOfMemory;
    }
    if (type < kFirstBarcodeType || type > kLastBarcodeType)
        return kToolBadBarcodeType;
    Barcode*& place = myResultBarcodes[myResultBarcodeCount];
    // Deleting null does nothing, which is the usual case for a free slot; a code still left in it
    // would leak once the pointer is replaced.
    delete place;
    place = new (heap) Barcode(heap);
    if (place == nullptr) {
        std::printf("ERROR: unable to allocate Barcode.  Inspection Heap is full\n");
        resultAllocationFailed = 1;
        return kToolOutOfMemory;
    }
    place->myType = type;
    place->myRegion = region;
    // Bad data are answered after the full-list, type and allocation checks, so those failures win
    // when several apply, and addBarcode() then records no failed read.
    const int32_t status = dataUsable ? place->storeData(data, wide) : kToolBadBarcodeData;
    if (status != kToolOk) {
        if (status == kToolOutOfMemory)
            resultAllocationFailed = 1;
        // Takes the half-built code out again, so that a code without data does not stay in the
        // slot.
        delete place;
        place = nullptr;
        return status;
    }
    ++myResultBarcodeCount;
    return kToolOk;
}

int32_t BarcodeTool::addBadBarcode(int32_t reason) {
    // A default region is marked invalid, so changeLevel() leaves its corners alone.
    return addBadBarcode(reason, CodeRegion());
}

int32_t BarcodeTool::addBadBarcode(int32_t reason, const CodeRegion& region) {
    // Failed reads have a list and count of their own, so a full list of good codes does not stop
    // them from being recorded.
    if (myResultBadBarcodeCount >= kMaxBarcodes) {
        std::printf("ERROR: can't add bad barcode.  Array is full\n");
        return kToolOutOfMemory;
    }
    BadBarcode*& place = myResultBadBarcodes[myResultBadBarcodeCount];
    delete place;
    place = new (heap) BadBarcode();
    if (place == nullptr) {
        std::printf("ERROR: unable to allocate BadBarcode.  Inspection Heap is full\n");
        resultAllocationFailed = 1;
        return kToolOutOfMemory;
    }
    place->myReason = reason;
    place->myRegion = region;
    ++myResultBadBarcodeCount;
    return kToolOk;
}

int32_t BarcodeTool::setResultData(int32_t index, const uint8_t* bytes, const char16_t* units,
                                   int32_t length) {
    // The bounds check keeps the null test inside the array; a slot without a code has nothing to
    // replace.
    if (index < 0 || index >= kMaxBarcodes || myResultBarcodes[index] == nullptr)
        return kToolInvalidParameters;
    CodeData view;
    view.form = units != nullptr ? CodeData::kUnits : CodeData::kBytes;
    view.data = units != nullptr ? static_cast<const void*>(units) : bytes;
    // The length is in bytes for both forms: 10 bytes of UTF-16 give 5 units, and the limit
    // doubles to match.
    view.count = units != nullptr ? length / 2 : length;
    const int32_t limit = units != nullptr ? kMaxBarcodeDataBytes : kMaxBarcodeDataLength;
    if (view.data == nullptr || view.count < 1 || length > limit)
        return kToolBadBarcodeData;
    // The code may change its form here: the current Unicode setting decides, not the form it had.
    return myResultBarcodes[index]->storeData(view, myParamUnicodeEnable);
}

bool BarcodeTool::getDecodedCode(int32_t index, DecodedCode& code) const {
    if (index < 0 || index >= myResultBarcodeCount || myResultBarcodes[index] == nullptr)
        return false;
    const Barcode& b = *myResultBarcodes[index];
    code.type = b.myType;
    // Both pointers are borrowed and at most one is set. The length counts units when the wide one
    // is set and bytes otherwise, and the pointers go stale when the code is deleted or gets new
    // data.
    code.bytes = b.myData;
    code.units = b.myWideData;
    code.length = b.myDataLength;
    return true;
}

bool BarcodeTool::splitsPharmacode() const {
    return (myParamBarcodeSelectList & kBarcodePharmacode) != 0 &&
           myParamPharmacodeScanDir == kScanSplitAtSpaces;
}

bool BarcodeTool::isAlreadyRead(const DataMatrixDecodeResult& result) const {
    DecoderCorner corners[CodeRegion::kCornerCount];
    for (int32_t i = 0; i < CodeRegion::kCornerCount; ++i)
        corners[i] = DecoderCorner{result.corners[i].row, result.corners[i].column};
    // Mapped to the region's corner order, so that index i means the same corner in both regions.
    const CodeRegion region = regionFromDecoderCorners(corners);
    CodeData text;
    text.data = result.text;
    text.count = result.text != nullptr ? result.textLength : 0;
    // Both text and place must match: the same text at another place is a second code and not a
    // repeat.
    for (int32_t i = 0; i < myResultBarcodeCount; ++i) {
        const Barcode* code = myResultBarcodes[i];
        if (code != nullptr && code->myType == kBarcodeDataMatrix && sameData(code->data(), text) &&
            sameCorners(code->myRegion, region))
            return true;
    }
    return false;
}

void BarcodeTool::sortByPosition() {
    // Selection sort in place, which swaps pointers and needs no memory. With 0 or 1 codes the
    // condition i + 1 < count fails at once.
    for (int32_t i = 0; i + 1 < myResultBarcodeCount; ++i) {
        int32_t first = i;
        for (int32_t j = i + 1; j < myResultBarcodeCount; ++j)
            if (isBefore(*myResultBarcodes[j], *myResultBarcodes[first]))
                first = j;
        std::swap(myResultBarcodes[i], myResultBarcodes[first]);
    }
}

int32_t BarcodeTool::changeLevel(int32_t level) {
    if (level == myParamLevel)
        return kToolOk;
    const int32_t old = myParamLevel;
    const int32_t status = setLevel(level);
    // If the level is refused, the corners stay unscaled and still fit the old level.
    if (status != kToolOk)
        return status;
    // One level up halves the coordinates, so the factor is 2 to the power old - level: from level
    // 0 to 2 it is 0.25 and an x of 400 becomes 100; from 2 back to 0 it is 4.
    const float factor = std::ldexp(1.0f, old - level);
    for (int32_t i = 0; i < myResultBarcodeCount; ++i)
        if (myResultBarcodes[i]->myRegion.valid)
            myResultBarcodes[i]->myRegion.scale(factor);
    for (int32_t i = 0; i < myResultBadBarcodeCount; ++i)
        if (myResultBadBarcodes[i]->myRegion.valid)
            myResultBadBarcodes[i]->myRegion.scale(factor);
    return kToolOk;
}

// Statistics.

void BarcodeTool::resetStatistics() {
    statistics.reset();
    countTracker.reset();
}

void BarcodeTool::updateStatistics(bool passed) {
    // The count is tracked for failed runs as well; the verdict goes to the other statistics
    // alone.
    countTracker.update(myResultBarcodeCount);
    statistics.update(passed, myResultExecutionTimeMS);
}

void BarcodeTool::copyStatistics(const Tool& source) {
    if (source.getToolType() != kBarcodeTool)
        return;
    const auto& s = static_cast<const BarcodeTool&>(source);
    statistics = s.statistics;
    countTracker = s.countTracker;
}

// Copying and comparison.

int32_t BarcodeTool::copyParameters(const Tool& source, Inspection& target) {
    const int32_t status = SpatialTool::copyParameters(source, target);
    // With a source of another kind the base class's part is all that is copied, and its status is
    // the answer.
    if (status != kToolOk || source.getToolType() != kBarcodeTool)
        return status;
    const auto& s = static_cast<const BarcodeTool&>(source);
    myParamDMSpeedMode = s.myParamDMSpeedMode;
    myParamDMFilters = s.myParamDMFilters;
    myParamDotPeened = s.myParamDotPeened;
    myParamRelaxedQuietZone = s.myParamRelaxedQuietZone;
    myParamChecksumEnabled = s.myParamChecksumEnabled;
    myParamPharmacodeScanDir = s.myParamPharmacodeScanDir;
    myParamBarcodeSelectList = s.myParamBarcodeSelectList;
    myParamNumBarcodesToLookFor = s.myParamNumBarcodesToLookFor;
    myParamUnicodeEnable = s.myParamUnicodeEnable;
    myParamQRCodeType = s.myParamQRCodeType;
    myParamQRRelaxedQuietZone = s.myParamQRRelaxedQuietZone;
    myParamQRCodeColor = s.myParamQRCodeColor;
    // Copying the parameters brings the source's statistics along, so the counts held here are
    // replaced.
    copyStatistics(s);
    return kToolOk;
}

// The codes are added again, each in the form the source keeps it; the
// first add that fails is answered after the others were tried.
int32_t BarcodeTool::copyResults(const Tool& source) {
    SpatialTool::copyResults(source);
    if (source.getToolType() != kBarcodeTool)
        return kToolOk;
    const auto& s = static_cast<const BarcodeTool&>(source);
    myResultReadStatus = s.myResultReadStatus;
    myResultDmDecoderTimedOut = s.myResultDmDecoderTimedOut;
    myResultTlDecoderTimedOut = s.myResultTlDecoderTimedOut;
    // A setting, but copied with the results: setResultData() uses it to choose the form in which
    // a code is stored.
    myParamUnicodeEnable = s.myParamUnicodeEnable;
    // The source must be another tool, because its codes are read after the ones here are deleted.
    deleteCodes();
    int32_t failed = kToolOk;
    auto note = [&failed](int32_t status) {
        // Keeps the first failure: kToolOk, kToolBadBarcodeData and kToolOutOfMemory in turn leave
        // kToolBadBarcodeData.
        if (failed == kToolOk)
            failed = status;
    };
    for (int32_t i = 0; i < s.myResultBarcodeCount; ++i) {
        const Barcode& code = *s.myResultBarcodes[i];
        const CodeData data = code.data();
        // The copy takes the form of its source code and not the one the setting asks for. A code
        // that cannot be added takes no slot, so the following codes move up one place.
        note(addCode(code.myType, data,
                     data.data != nullptr && data.count >= 1 && data.count <= kMaxBarcodeDataLength,
                     code.myWideData != nullptr, code.myRegion));
    }
    for (int32_t i = 0; i < s.myResultBadBarcodeCount; ++i)
        note(addBadBarcode(s.myResultBadBarcodes[i]->myReason, s.myResultBadBarcodes[i]->myRegion));
    return failed;
}

bool BarcodeTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                       bool compareResults) const {
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults) ||
        other.getToolType() != kBarcodeTool)
        return false;
    const auto& o = static_cast<const BarcodeTool&>(other);
    // The chain stops at the first difference, so at most one message is printed for the
    // parameters in it.
    if (compareParameters &&
        (printDifference(myParamDMSpeedMode != o.myParamDMSpeedMode,
                         "BARCODE TOOL COMPARISON: myParamDMSpeedMode not equal\n") ||
         printDifference(myParamDMFilters != o.myParamDMFilters,
                         "BARCODE TOOL COMPARISON: myParamDMFilters not equal\n") ||
         printDifference(myParamDotPeened != o.myParamDotPeened,
                         "BARCODE TOOL COMPARISON: myParamDotPeened not equal\n") ||
         printDifference(myParamRelaxedQuietZone != o.myParamRelaxedQuietZone,
                         "BARCODE TOOL COMPARISON: myParamRelaxedQuietZone not equal\n") ||
         printDifference(myParamChecksumEnabled != o.myParamChecksumEnabled,
                         "BARCODE TOOL COMPARISON: myParamChecksumEnabled not equal\n") ||
         printDifference(myParamPharmacodeScanDir != o.myParamPharmacodeScanDir,
                         "BARCODE TOOL COMPARISON: myParamPharmacodeScanDir not equal\n") ||
         printDifference(myParamBarcodeSelectList != o.myParamBarcodeSelectList,
                         "BARCODE TOOL COMPARISON: myParamBarcodeSelectList not equal\n") ||
         printDifference(myParamNumBarcodesToLookFor != o.myParamNumBarcodesToLookFor,
                         "BARCODE TOOL COMPARISON: myParamNumBarcodesToLookFor not equal\n")))
        return false;
    if (!compareResults)
        return true;
    if (printDifference(myResultReadStatus != o.myResultReadStatus,
                        "BARCODE TOOL COMPARISON: myResultReadStatus not equal\n") ||
        printDifference(myResultDmDecoderTimedOut != o.myResultDmDecoderTimedOut,
                        "BARCODE TOOL COMPARISON: myResultDmDecoderTimedOut not equal\n") ||
        printDifference(myResultTlDecoderTimedOut != o.myResultTlDecoderTimedOut,
                        "BARCODE TOOL COMPARISON: myResultTlDecoderTimedOut not equal\n") ||
        printDifference(myResultBarcodeCount != o.myResultBarcodeCount,
                        "BARCODE TOOL COMPARISON: myResultBarcodeCount not equal\n"))
        return false;
    // The counts are equal by now, so one index fits both lists. Codes are compared slot by slot:
    // the same codes in another order count as different.
    for (int32_t i = 0; i < myResultBarcodeCount; ++i) {
        const Barcode* a = myResultBarcodes[i];
        const Barcode* b = o.myResultBarcodes[i];
        if ((a == nullptr) != (b == nullptr)) {
            std::printf(
                "BARCODE TOOL COMPARISON: Barcode %d is NULL in one set but not the other\n", i);
            return false;
        }
        // The test above has shown that both are null or neither is, so b can be used when a is
        // not null.
        if (a != nullptr && !a->isEqual(*b))
            return false;
    }
    if (printDifference(myResultBadBarcodeCount != o.myResultBadBarcodeCount,
                        "BARCODE TOOL COMPARISON: myResultBadBarcodeCount not equal\n"))
        return false;
    for (int32_t i = 0; i < myResultBadBarcodeCount; ++i) {
        const BadBarcode* a = myResultBadBarcodes[i];
        const BadBarcode* b = o.myResultBadBarcodes[i];
        if ((a == nullptr) != (b == nullptr)) {
            std::printf(
                "BARCODE TOOL COMPARISON: BadBarcode %d is NULL in one set but not the other\n", i);
            return false;
        }
        if (a != nullptr && !a->isEqual(*b))
            return false;
    }
    return true;
}

// Diagnostic print.

void BarcodeTool::printParameters() const {
    SpatialTool::printParameters();
    std::printf("    number to look for: %d\n", myParamNumBarcodesToLookFor);
    std::printf("    types to look for: ");
    // Empty before the first name; afterwards a line break and spaces that set the next name under
    // the first.
    const char* separator = "";
    for (int32_t type : kPrintedSelection)
        if ((myParamBarcodeSelectList & type) != 0) {
            std::printf("%s%s", separator, barcodeTypeName(type));
            separator = "\n                       ";
        }
    std::printf("\n");
    std::printf("    linear relaxed quietzone: %s\n", yesNo(myParamRelaxedQuietZone));
    std::printf("    linear checksum enabled: %s\n", yesNo(myParamChecksumEnabled));
    std::printf("    linear pharmacode scan: %s", scanDirectionText(myParamPharmacodeScanDir));
    std::printf("    data matrix dot peened: %s\n", yesNo(myParamDotPeened));
    std::printf("    data matrix speed mode: %s", speedModeText(myParamDMSpeedMode));
}

void BarcodeTool::printResults() const {
    SpatialTool::printResults();
    std::printf("    read status: %s", readStatusText(myResultReadStatus));
    std::printf("    data matrix timed out: %s\n", yesNo(myResultDmDecoderTimedOut));
    std::printf("    linear timed out: %s\n", yesNo(myResultTlDecoderTimedOut));
    if (myResultBarcodeCount == 0) {
        std::printf("    codes read: <none>\n");
    } else {
        std::printf("    codes read:\n");
        for (int32_t i = 0; i < myResultBarcodeCount; ++i) {
            // No null check is needed, because addCode() counts a code after it has been stored,
            // so the slots below the count are filled.
            const Barcode& code = *myResultBarcodes[i];
            std::printf("        type: %s, %d bytes, '", barcodeTypeName(code.myType),
                        code.myDataLength);
            printCodeData(code);
            std::printf("'\n");
        }
    }
    if (myResultBadBarcodeCount == 0) {
        std::printf("    bad codes: <none>\n");
        return;
    }
    std::printf("    bad codes:\n");
    // The reason is printed as text; the position of a failed read is left out.
    for (int32_t i = 0; i < myResultBadBarcodeCount; ++i)
        std::printf("        %s\n", badReadReasonText(myResultBadBarcodes[i]->myReason));
}

} // namespace Insp
