#pragma once

#include <cstdint>

namespace Insp {
class BarcodeTool;
}

// A "CONFIG.CFG" of the first sensor generation (kind 0x0002): behind the
// 3072-byte header one fixed little-endian record of the old sensor's
// settings and its single barcode inspection, at absolute offsets.

constexpr int32_t kLegacyImportOk = 0;
constexpr int32_t kLegacyImportRefused = 21000;
constexpr int32_t kLegacyImportNoData = 21001;
// Every field lies below this offset; a shorter file is refused.
constexpr uint64_t kLegacyConfigMinBytes = 23656;

class DeviceSettings;

class LegacyConfigReader {
public:
    // The bytes stay the caller's and must outlive the reader.
    LegacyConfigReader(const uint8_t* bytes, uint64_t length);

    // Into the live settings, and the running inspection's imager window and
    // time-out; the live settings are unchanged on failure.
    int32_t ImportLegacySensorSettings() const;
    // Into the Barcode tool "Marq" of the one stored inspection.
    int32_t ImportLegacyBarcodeTool() const;
    int32_t ImportLegacyBarcodeParameters(Insp::BarcodeTool& tool) const;
    // The barcode edition's inspection converter.
    int32_t ImportLegacyInspections() const;

    // Fields at absolute offsets; 0 unless the whole field lies in the file.
    uint32_t Word(uint64_t offset) const;
    uint16_t HalfWord(uint64_t offset) const;
    uint8_t Byte(uint64_t offset) const;
    uint64_t Length() const { return length; }
    // 0 when usable, else the converters' answer.
    int32_t Check() const;

private:
    const uint8_t* bytes;
    uint64_t length;
};

// The sensor name of both editions' records, read within its 144 bytes;
// `unnamed` for a record that names none.
void ReadLegacySensorName(const LegacyConfigReader& reader, const char16_t* unnamed,
                          DeviceSettings& settings);
