#pragma once

#include <cstdint>

class Inspection;

// What the barcode setup screens read and change of the Barcode tool, as the
// other tool access functions do (ToolAccess.h), except that a null tool name
// means the inspection's first Barcode tool. The count of codes and the
// compare data belong to the two conditions "The Test Tool" holds for the
// tool: an integer range and a string condition.

constexpr int32_t kCompareDataCapacity = 7168;

// The compare data whole, as the setup screens hold it: one area seen as up
// to kCompareDataCapacity bytes or as as many UTF-16 units (`wide` set), the
// number of bytes or units, and a non-zero mask byte for each position that
// always matches.
struct CompareRecord {
    char16_t units[kCompareDataCapacity];
    uint32_t length;
    uint8_t mask[kCompareDataCapacity];
    uint8_t wide;

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(units); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(units); }
};
static_assert(sizeof(CompareRecord::units) == 2 * kCompareDataCapacity,
              "the bytes and the units share one area");

// Loads the built-in Barcode inspection: 0, or 1 when it did not load.
int32_t BarcodeToolLoadDemoInspection(Inspection* inspection);

bool IsValidPharmacodeScanDir(int32_t direction);
bool IsValidQRCodeType(int32_t type);
bool IsValidQRCodeColor(int32_t color);
bool IsValidBarcodeCount(int32_t count);

// Decoding parameters.
int32_t BarcodeToolGetDataMatrixSpeedMode(int32_t& mode, const char16_t* toolName,
                                          const char16_t* inspectionName);
int32_t BarcodeToolSetDataMatrixSpeedMode(int32_t mode, const char16_t* toolName, int32_t ctxA,
                                          const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetDotPeened(bool& on, const char16_t* toolName, const char16_t* inspectionName);
int32_t BarcodeToolSetDotPeened(bool on, const char16_t* toolName, int32_t ctxA,
                                const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetDataMatrixFilters(int32_t& filters, const char16_t* toolName,
                                        const char16_t* inspectionName);
int32_t BarcodeToolSetDataMatrixFilters(int32_t filters, const char16_t* toolName, int32_t ctxA,
                                        const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetRelaxedQuietZone(bool& on, const char16_t* toolName,
                                       const char16_t* inspectionName);
int32_t BarcodeToolSetRelaxedQuietZone(bool on, const char16_t* toolName, int32_t ctxA,
                                       const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetQRRelaxedQuietZone(bool& on, const char16_t* toolName,
                                         const char16_t* inspectionName);
int32_t BarcodeToolSetQRRelaxedQuietZone(bool on, const char16_t* toolName, int32_t ctxA,
                                         const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetChecksumEnabled(bool& on, const char16_t* toolName,
                                      const char16_t* inspectionName);
int32_t BarcodeToolSetChecksumEnabled(bool on, const char16_t* toolName, int32_t ctxA,
                                      const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetPharmacodeScanDir(int32_t& direction, const char16_t* toolName,
                                        const char16_t* inspectionName);
int32_t BarcodeToolSetPharmacodeScanDir(int32_t direction, const char16_t* toolName, int32_t ctxA,
                                        const char16_t* inspectionName, int32_t ctxB);
// Logs only directions 0 to 3.
int32_t BarcodeToolSetPharmacodeScanDirB(int32_t direction, const char16_t* toolName, int32_t ctxA,
                                         const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetQRCodeType(int32_t& type, const char16_t* toolName,
                                 const char16_t* inspectionName);
int32_t BarcodeToolSetQRCodeType(int32_t type, const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetQRCodeColor(int32_t& color, const char16_t* toolName,
                                  const char16_t* inspectionName);
int32_t BarcodeToolSetQRCodeColor(int32_t color, const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetBarcodeSelectList(int32_t& selection, const char16_t* toolName,
                                        const char16_t* inspectionName);
int32_t BarcodeToolSetBarcodeSelectList(int32_t selection, const char16_t* toolName, int32_t ctxA,
                                        const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetNumBarcodesToLookFor(int32_t& count, const char16_t* toolName,
                                           const char16_t* inspectionName);
// Also the range of the tool's count condition.
int32_t BarcodeToolSetNumBarcodesToLookFor(int32_t count, const char16_t* toolName, int32_t ctxA,
                                           const char16_t* inspectionName, int32_t ctxB);
// Without the lock: the flag, 1 without the tool, 0 without the inspection.
int32_t BarcodeToolGetUnicodeEnable(const char16_t* toolName, const char16_t* inspectionName);
// The stored compare data is widened or narrowed to the new kind.
int32_t BarcodeToolSetUnicodeEnable(int32_t on, const char16_t* toolName, int32_t ctxA,
                                    const char16_t* inspectionName, int32_t ctxB);

// The compare condition.
int32_t BarcodeToolEnableCompare(const char16_t* toolName, int32_t ctxA,
                                 const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolDisableCompare(const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
bool BarcodeToolIsCompareEnabled(const char16_t* toolName, const char16_t* inspectionName);
int32_t BarcodeToolEnableCompareMask(const char16_t* toolName, int32_t ctxA,
                                     const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolDisableCompareMask(const char16_t* toolName, int32_t ctxA,
                                      const char16_t* inspectionName, int32_t ctxB);
bool BarcodeToolIsCompareMaskEnabled(const char16_t* toolName, const char16_t* inspectionName);
int32_t BarcodeToolGetCompareDataLength(int32_t& length, const char16_t* toolName,
                                        const char16_t* inspectionName);
// The data's bytes (two a unit for UTF-16 data) when they fit the buffer.
int32_t BarcodeToolGetCompareData(uint8_t* buffer, bool& unicode, int32_t bufferBytes,
                                  int32_t& length, const char16_t* toolName,
                                  const char16_t* inspectionName);
// From `text` when given, else from `bytes`; a new length clears the mask
// and turns it off.
int32_t BarcodeToolSetCompareData(const char16_t* text, const uint8_t* bytes, int32_t length,
                                  const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
// One byte a position when the data fits the buffer: `masked` where the
// position always matches, else `unmasked`.
int32_t BarcodeToolGetCompareMask(uint8_t* buffer, int32_t bufferBytes, int32_t& length,
                                  uint8_t masked, uint8_t unmasked, const char16_t* toolName,
                                  const char16_t* inspectionName);
// Every position whose byte is `masked` always matches; the mask is turned on.
int32_t BarcodeToolSetCompareMask(const uint8_t* bytes, int32_t length, uint8_t masked,
                                  const char16_t* toolName, int32_t ctxA,
                                  const char16_t* inspectionName, int32_t ctxB);
int32_t BarcodeToolGetCompareRecord(CompareRecord& record, const char16_t* toolName,
                                    const char16_t* inspectionName);
int32_t BarcodeToolSetCompareRecord(const CompareRecord& record, const char16_t* toolName,
                                    int32_t ctxA, const char16_t* inspectionName, int32_t ctxB);

// Text ids of one Data Matrix filter bit and of one symbology bit; 1208 for
// anything else.
uint16_t DataMatrixFilterTextId(int32_t filter);
uint16_t SymbologyTextId(int32_t symbology);
