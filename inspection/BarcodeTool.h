#pragma once

#include "inspection/Barcode.h"
#include "inspection/SpatialTool.h"
#include "inspection/ToolStatistics.h"

struct DataMatrixDecodeResult;

namespace Insp {

// Codes and failed reads one tool keeps.
constexpr int32_t kMaxBarcodes = 10;

// Status codes of adding a code.
constexpr int32_t kToolBadBarcodeType = 20814;
constexpr int32_t kToolBadBarcodeData = 20815; // none, empty or too long

// Read status.
constexpr int32_t kBarcodeRead = 0; // exactly the wanted number of codes
constexpr int32_t kBarcodeNoRead = 1;

// Data Matrix speed modes.
constexpr int32_t kDMSpeedRobust = 0;
constexpr int32_t kDMSpeedFast = 1;
constexpr int32_t kDMSpeedEql = 2;

// Pharmacode scan directions; with the last the inspection cuts Pharmacode
// texts at spaces.
constexpr int32_t kScanLeftToRight = 0;
constexpr int32_t kScanTopToBottom = 1;
constexpr int32_t kScanRightToLeft = 2;
constexpr int32_t kScanBottomToTop = 3;
constexpr int32_t kScanSplitAtSpaces = 4;

// QR code kinds looked for.
constexpr int32_t kQRAndMicroQR = 0;
constexpr int32_t kQROnly = 1;
constexpr int32_t kMicroQROnly = 2;

// QR code colours: the image as it is, inverted, or both.
constexpr int32_t kQRNormal = 0;
constexpr int32_t kQRInverted = 1;
constexpr int32_t kQRBoth = 2;

// Reads up to ten codes of the selected symbologies in the image and keeps
// them with the reads that failed.
class BarcodeTool : public SpatialTool {
public:
    BarcodeTool(const char16_t* toolName, BlockHeap* toolHeap);
    ~BarcodeTool() override;

    int32_t getToolType() const override { return kBarcodeTool; }
    int32_t validateParameters() override;
    void setDefaultParameters() override;
    void clearResults() override;
    void printParameters() const override;
    void printResults() const override;
    bool isEqualForRegression(const Tool& other, bool compareParameters,
                              bool compareResults) const override;
    int32_t copyParameters(const Tool& source, Inspection& target) override;
    int32_t copyResults(const Tool& source) override;
    int32_t run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) override;
    bool saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                            uint32_t& binaryLength, uint32_t& componentCount,
                            int32_t toolNumber) const override;
    bool saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                         uint32_t& binaryLength, uint32_t& componentCount,
                         int32_t toolNumber) const override;
    bool loadToolParameters(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                            Inspection& inspection, int32_t toolNumber) override;
    bool loadToolResults(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                         int32_t toolNumber) override;
    // The corners of every valid region follow the level.
    int32_t changeLevel(int32_t level) override;

    int32_t getTestedCount() const override { return myResultBarcodeCount; }
    bool getDecodedCode(int32_t index, DecodedCode& code) const override;
    bool splitsPharmacode() const override;
    int32_t setResultData(int32_t index, const uint8_t* bytes, const char16_t* units,
                          int32_t length) override;
    void resetStatistics() override;
    void updateStatistics(bool passed) override;
    void copyStatistics(const Tool& source) override;

    // 0, or 10005 for a value out of range (the old value stays).
    int32_t setDMSpeedMode(int32_t mode);
    int32_t setDMFilters(int32_t filters);
    int32_t setDotPeened(bool on);
    int32_t setRelaxedQuietZone(bool on);
    int32_t setChecksumEnabled(bool on);
    int32_t setPharmacodeScanDir(int32_t direction);
    int32_t setBarcodeSelectList(int32_t selection);
    int32_t setNumBarcodesToLookFor(int32_t count);
    int32_t setUnicodeEnable(int32_t on);
    int32_t setQRCodeType(int32_t type);
    int32_t setQRRelaxedQuietZone(bool on);
    int32_t setQRCodeColor(int32_t color);
    static bool isValidDMFilters(int32_t filters);
    static bool isValidDMSpeedMode(int32_t mode);
    static bool isValidPharmacodeScanDir(int32_t direction);
    // Within the product's limits.
    static bool isValidNumBarcodesToLookFor(int32_t count);
    static bool isValidQRCodeType(int32_t type);
    static bool isValidQRCodeColor(int32_t color);

    // Appends one code. Output of a decoder (`decoderOutput`) is UTF-16
    // counted in units for a QR Code and bytes for the others; data from a
    // document or a copy are UTF-16 as little-endian byte pairs counted in
    // bytes while Unicode is on, else bytes. The code keeps UTF-16 while
    // Unicode is on, else bytes. 0; 20002 for a full list or heap, 20814 for
    // a type outside 1 to 2048, 20815 for missing, empty or too long data.
    int32_t addBarcode(int32_t type, const void* data, int32_t length, const CodeRegion& region,
                       bool decoderOutput);
    // 0, or 20002 for a full list or heap.
    int32_t addBadBarcode(int32_t reason);
    int32_t addBadBarcode(int32_t reason, const CodeRegion& region);
    // A Data Matrix code of the same data whose corners all lie within a
    // pixel of the result's is already stored.
    bool isAlreadyRead(const DataMatrixDecodeResult& result) const;
    // By the lower-left corner: y, then x.
    void sortByPosition();
    // Deletes the codes and failed reads past these counts.
    void dropResultsFrom(int32_t codeCount, int32_t badCodeCount);

    int32_t myParamDMSpeedMode = kDMSpeedRobust;
    int32_t myParamDMFilters = 1; // bit n enables Data Matrix image filter n
    bool myParamDotPeened = false;
    bool myParamRelaxedQuietZone = false;
    bool myParamChecksumEnabled = false;
    int32_t myParamPharmacodeScanDir = kScanLeftToRight;
    int32_t myParamBarcodeSelectList = 0; // BarcodeType bits
    int32_t myParamNumBarcodesToLookFor = 1;
    bool myParamUnicodeEnable = false;
    int32_t myParamQRCodeType = kQRAndMicroQR;
    bool myParamQRRelaxedQuietZone = true;
    int32_t myParamQRCodeColor = kQRBoth;

    int32_t myResultReadStatus = kBarcodeNoRead;
    Barcode* myResultBarcodes[kMaxBarcodes] = {};
    int32_t myResultBarcodeCount = 0;
    BadBarcode* myResultBadBarcodes[kMaxBarcodes] = {};
    int32_t myResultBadBarcodeCount = 0;
    bool myResultDmDecoderTimedOut = false;
    bool myResultTlDecoderTimedOut = false;

    ToolStatistics statistics;
    IntMinMaxTracker countTracker;

private:
    void recordDecodedSymbologies(VC::VisionRunContext& context) const;
    int32_t addCode(int32_t type, const CodeData& data, bool dataUsable, bool wide,
                    const CodeRegion& region);
    void deleteCodes();
    bool loadCodes(const TiXmlElement* node, const uint8_t* binary, uint32_t binaryLength,
                   int32_t toolNumber);
    bool loadBadCodes(const TiXmlElement* node);
};

} // namespace Insp
