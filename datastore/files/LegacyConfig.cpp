/*
 * Carries the settings of an older configuration file, read at fixed byte offsets, into the
 * current device settings, inspection and barcode tool. ImportLegacySensorSettings fills a
 * separate DeviceSettings, copies it in as a whole and then sets the window and time-out on the
 * running inspection. ImportLegacyBarcodeTool finds the one tool that can receive the barcode
 * block and passes it to ImportLegacyBarcodeParameters. Both begin with Check, and both work on
 * the shared inspection list, creating its defaults when it is empty.
 */
#include "datastore/files/LegacyConfig.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SystemData.h"
#include "inspection/BarcodeTool.h"
#include "inspection/Tool.h"
#include "vision/base/ByteReader.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint64_t kRecordVersionOffset = 3076;
constexpr uint32_t kRecordVersion = 1;
constexpr uint64_t kNameFormOffset = 3084;
constexpr uint64_t kNameOffset = 3088;
// The name field ends where the display response begins.
constexpr uint64_t kNameEnd = 3232;
constexpr uint32_t kNameNone = 0, kNameNarrow = 1, kNameWide = 2;

// Settings fields taken as they stand.
struct SettingsField {
    // Pairs a file offset with the member it fills, so one loop copies the plain 32-bit fields. A
    // field that needs masking or conversion does not belong in the table.
    uint64_t offset;
    int32_t DeviceSettings::*field;
};
constexpr SettingsField kSettingsFields[] = {
    {3232, &DeviceSettings::OptimizeDisplayResponse},
    {3280, &DeviceSettings::FailHoldTime},
    {3284, &DeviceSettings::InspLogMode},
    {3288, &DeviceSettings::DisplayTimeout},
    {3292, &DeviceSettings::ActivePullup},
    {3296, &DeviceSettings::LanguageIndex},
    {3328, &DeviceSettings::Output1Mode},
    {3332, &DeviceSettings::Output1Function},
    {3336, &DeviceSettings::Output1Width},
    {3344, &DeviceSettings::Output2Mode},
    {3348, &DeviceSettings::Output2Function},
    {3352, &DeviceSettings::Output2Width},
    {3360, &DeviceSettings::TriggerMode},
    {3364, &DeviceSettings::SameCodeTimeout},
};
// The same pairing for the serial port's settings, which are nested inside DeviceSettings and so
// need their own member pointer type.
struct UartField {
    uint64_t offset;
    int32_t UartSettings::*field;
};
constexpr UartField kUartFields[] = {
    {3312, &UartSettings::BaudRate},
    {3316, &UartSettings::DataBits},
    {3320, &UartSettings::StopBits},
    {3324, &UartSettings::DataParity},
};
constexpr uint64_t kInternalStrobeOffset = 3240;
constexpr uint64_t kExternalStrobeOffset = 3242;
constexpr uint64_t kImagerWindowOffset = 3264;
constexpr uint64_t kTimeoutOffset = 3372;
// For the entry at 3696 the enabled word is at 3696, the length at 3700 and the bytes start at
// 3712.
struct DelimiterField {
    uint64_t offset; // enabled, then length, then the bytes 16 further on
    CommToolToken CommandChannel::*token;
};
constexpr DelimiterField kDelimiters[] = {
    {3696, &CommandChannel::FieldDelim},
    {3984, &CommandChannel::StringDelim},
    {4128, &CommandChannel::EOFDelim},
};
constexpr uint64_t kDelimiterBytesAfter = 16;

// The barcode block.
constexpr uint64_t kDMSpeedModeOffset = 8080;
constexpr uint64_t kDotPeenedOffset = 8084;
constexpr uint64_t kDMFiltersOffset = 8088;
constexpr uint64_t kRelaxedQuietZoneOffset = 8212;
constexpr uint64_t kCheckDigitOffset = 8213;
constexpr uint64_t kPharmacodeScanDirOffset = 8216;
constexpr uint64_t kSymbologyOffset = 8344;
constexpr uint64_t kCodeCountOffset = 8352;
constexpr uint64_t kQRCodeTypeOffset = 8356;
constexpr uint64_t kQRCodeColorOffset = 8360;
constexpr uint64_t kQRRelaxedQuietZoneOffset = 8364;
constexpr uint64_t kPassConditionOffset = 8376;
constexpr uint64_t kUnicodeOffset = 8380;
constexpr uint64_t kCompareLengthOffset = 8396;
constexpr uint64_t kCompareEnabledOffset = 8400;
constexpr uint64_t kMaskLengthOffset = 8412;
constexpr uint64_t kCompareDataOffset = 8424;
constexpr uint64_t kCompareMaskOffset = 22760;
// The largest compare data exactly fills the space before the mask: 8424 + 14336 = 22760.
constexpr uint32_t kMaxCompareBytes = 14336;
// Counted in mask bits, not bytes: 7168 bits take 896 bytes in the file.
constexpr uint32_t kMaxMaskLength = 7168;
constexpr uint32_t kPassOnDataCompare = 0;
constexpr uint32_t kPassOnCodeCount = 1;

// The import accepts only a barcode tool of this name, in the inspection at the slot below.
constexpr const char16_t* kLegacyToolName = u"Marq";
constexpr int32_t kLegacySlot = 1;

} // namespace

void ReadLegacySensorName(const LegacyConfigReader& reader, const char16_t* unnamed,
                          DeviceSettings& settings) {
    // Cleared first because the loops below copy characters without writing a terminator.
    char16_t name[kSensorNameUnits] = {};
    const uint32_t form = reader.Word(kNameFormOffset);
    if (form == kNameNone) {
        for (int32_t i = 0; unnamed[i] != 0 && i < kSensorNameLength; ++i)
            name[i] = unnamed[i];
    } else if (form == kNameNarrow) {
        for (uint64_t i = 0; kNameOffset + i < kNameEnd && reader.Byte(kNameOffset + i) != 0; ++i)
            name[i] = reader.Byte(kNameOffset + i);
    } else if (form == kNameWide) {
        for (uint64_t i = 0;
             kNameOffset + 2 * i < kNameEnd && reader.HalfWord(kNameOffset + 2 * i) != 0; ++i)
            name[i] = reader.HalfWord(kNameOffset + 2 * i);
    } else {
        std::memcpy(name, u"???", sizeof u"???");
    }
    settings.SetSensorName(name);
}

namespace {

// False for a length the token cannot hold.
bool readDelimiter(const LegacyConfigReader& reader, uint64_t offset, CommToolToken& token) {
    // The length is checked before the token is touched, so a refused delimiter leaves it as it
    // was.
    const uint32_t length = reader.Word(offset + 4);
    if (length > uint32_t(kTokenBytes))
        return false;
    token.Enabled = int32_t(reader.Word(offset));
    token.Length = int32_t(length);
    token.Rsvd1 = 0;
    token.Rsvd2 = 0;
    // Copies the token's full byte array, not just Length bytes, so what follows the delimiter
    // also comes from the file.
    for (int32_t i = 0; i < kTokenBytes; ++i)
        token.TokData[i] = reader.Byte(offset + kDelimiterBytesAfter + uint64_t(i));
    return true;
}

// Acts on the running inspection, not on a DeviceSettings, so the caller makes sure that the list
// is not empty first. The window is four consecutive words, and the time-out is a whole number
// converted to float.
void setRunningInspectionFields(const LegacyConfigReader& reader) {
    const VC::IntBox window(int32_t(reader.Word(kImagerWindowOffset)),
                            int32_t(reader.Word(kImagerWindowOffset + 4)),
                            int32_t(reader.Word(kImagerWindowOffset + 8)),
                            int32_t(reader.Word(kImagerWindowOffset + 12)));
    InspSetImagerWindow(window, 0, nullptr, 0);
    InspSetTimeout(float(reader.Word(kTimeoutOffset)), 0, nullptr, 0);
}

void setCompareMask(const LegacyConfigReader& reader, uint32_t maskLength, CompareRecord& record) {
    // The file packs eight mask entries into a byte, lowest bit first, and the record takes one
    // entry each, 0 or 1. Entry 10 comes from byte 22761, bit 2. The caller must have limited
    // maskLength already.
    for (uint32_t i = 0; i < maskLength; ++i)
        record.mask[i] = (reader.Byte(kCompareMaskOffset + i / 8) >> (i % 8)) & 1;
}

} // namespace

// Keeps the pointer without copying the bytes, so the file's buffer must outlive the reader. A
// null pointer forces the length to 0.
LegacyConfigReader::LegacyConfigReader(const uint8_t* fileBytes, uint64_t fileLength)
    : bytes(fileBytes), length(fileBytes != nullptr ? fileLength : 0) {}

uint8_t LegacyConfigReader::Byte(uint64_t offset) const {
    return VC::ByteReader::byteAt(bytes, length, offset);
}

uint16_t LegacyConfigReader::HalfWord(uint64_t offset) const {
    return VC::ByteReader::halfWordAt(bytes, length, offset);
}

uint32_t LegacyConfigReader::Word(uint64_t offset) const {
    return VC::ByteReader::wordAt(bytes, length, offset);
}

// Tells an absent file from one that is too short or of another record version. The length is
// tested first, so the version word is looked at only in a file of the minimum size.
int32_t LegacyConfigReader::Check() const {
    if (bytes == nullptr || length == 0)
        return kLegacyImportNoData;
    if (length < kLegacyConfigMinBytes || Word(kRecordVersionOffset) != kRecordVersion)
        return kLegacyImportRefused;
    return kLegacyImportOk;
}

int32_t LegacyConfigReader::ImportLegacySensorSettings() const {
    if (const int32_t usable = Check(); usable != kLegacyImportOk)
        return usable;
    // Filled apart from the live settings: a delimiter that is too long ends the import before
    // anything has been copied in. Members that no step here sets keep their values from
    // construction.
    auto settings = std::make_unique<DeviceSettings>();
    ReadLegacySensorName(*this, u"UPGRADED MARQ", *settings);
    for (const SettingsField& f : kSettingsFields)
        (*settings).*f.field = int32_t(Word(f.offset));
    for (const UartField& f : kUartFields)
        settings->UartSettings.*f.field = int32_t(Word(f.offset));
    // The word at 3240 also spans the external mode's half word at 3242; the masks keep two bits
    // of each, so both modes lie between 0 and 3.
    settings->InternalStrobeMode = int32_t(Word(kInternalStrobeOffset) & 3);
    settings->ExternalStrobeMode = int32_t(HalfWord(kExternalStrobeOffset) & 3);
    for (const DelimiterField& d : kDelimiters)
        if (!readDelimiter(*this, d.offset, settings->CommandChannel.*d.token))
            return kLegacyImportRefused;
    if (DevSettingsCopyIn(*settings) != 0)
        return kLegacyImportRefused;
    // The window and time-out belong to the running inspection, which the
    // defaults give an empty list.
    InspectionList& list = GetInspectionList();
    if (list.Count() == 0)
        list.CreateDefaults();
    // Comes last, once the settings have been accepted and the list has had its defaults created
    // if it was empty.
    setRunningInspectionFields(*this);
    return kLegacyImportOk;
}

int32_t LegacyConfigReader::ImportLegacyBarcodeTool() const {
    if (const int32_t usable = Check(); usable != kLegacyImportOk)
        return usable;
    InspectionList& list = GetInspectionList();
    // Only an empty list is given defaults. A list that already has entries is used as it stands
    // and must pass the test below: exactly one inspection, in slot 1.
    if (list.Count() == 0 && list.CreateDefaults() != kInspAccessOk)
        return kLegacyImportRefused;
    Inspection* inspection = list.FindBySlot(kLegacySlot);
    if (list.Count() != 1 || inspection == nullptr)
        return kLegacyImportRefused;
    // The search by type is what makes the static_cast below valid, so the two must name the same
    // kind of tool.
    Insp::Tool* tool = inspection->findToolByNameAndType(kLegacyToolName, Insp::kBarcodeTool);
    if (tool == nullptr)
        return kLegacyImportRefused;
    return ImportLegacyBarcodeParameters(static_cast<Insp::BarcodeTool&>(*tool));
}

// Does not call Check itself; ImportLegacyBarcodeTool does so first. The setters called on the
// tool take effect at once, so a refusal further down does not mean that the tool is unchanged.
int32_t LegacyConfigReader::ImportLegacyBarcodeParameters(Insp::BarcodeTool& tool) const {
    tool.setDMSpeedMode(int32_t(Word(kDMSpeedModeOffset)));
    tool.setDotPeened(Byte(kDotPeenedOffset) != 0);
    const int32_t filters = int32_t(Word(kDMFiltersOffset));
    // A stored filter value of 0 is replaced by 1; other values pass unchanged.
    tool.setDMFilters(filters == 0 ? 1 : filters);
    tool.setRelaxedQuietZone(Byte(kRelaxedQuietZoneOffset) != 0);
    tool.setChecksumEnabled(Byte(kCheckDigitOffset) != 0);
    tool.setPharmacodeScanDir(int32_t(Word(kPharmacodeScanDirOffset)));
    tool.setQRCodeType(int32_t(Word(kQRCodeTypeOffset)));
    tool.setQRCodeColor(int32_t(Word(kQRCodeColorOffset)));
    tool.setQRRelaxedQuietZone(Byte(kQRRelaxedQuietZoneOffset) != 0);
    // Besides switching the tool, this flag decides below whether the compare data is read as half
    // words or as bytes.
    const bool unicode = Word(kUnicodeOffset) != 0;
    tool.setUnicodeEnable(unicode ? 1 : 0);
    BarcodeToolSetBarcodeSelectList(int32_t(Word(kSymbologyOffset)), nullptr, 0, nullptr, 0);
    BarcodeToolSetNumBarcodesToLookFor(int32_t(Word(kCodeCountOffset)), nullptr, 0, nullptr, 0);
    // A value other than these two leaves the comparison as it was.
    const uint32_t pass = Word(kPassConditionOffset);
    if (pass == kPassOnDataCompare)
        BarcodeToolEnableCompare(nullptr, 0, nullptr, 0);
    else if (pass == kPassOnCodeCount)
        BarcodeToolDisableCompare(nullptr, 0, nullptr, 0);

    const uint32_t dataBytes = Word(kCompareLengthOffset);
    const uint32_t maskLength = Word(kMaskLengthOffset);
    // These limits bound the loops that write into the record, so they must be tested before it is
    // filled.
    if (dataBytes > kMaxCompareBytes || maskLength > kMaxMaskLength)
        return kLegacyImportRefused;
    auto record = std::make_unique<CompareRecord>();
    *record = {};
    record->wide = unicode ? 1 : 0;
    // The file counts bytes, while a wide record counts 16-bit units: 10 bytes give 5 units, and
    // so do 11, the odd byte being dropped.
    record->length = unicode ? dataBytes / 2 : dataBytes;
    for (uint32_t i = 0; i < record->length; ++i) {
        if (unicode)
            record->units[i] = HalfWord(kCompareDataOffset + 2 * uint64_t(i));
        else
            record->bytes()[i] = Byte(kCompareDataOffset + uint64_t(i));
    }
    // Entries from maskLength on keep the zero they were given when the record was cleared.
    setCompareMask(*this, maskLength, *record);
    if (BarcodeToolSetCompareRecord(*record, nullptr, 0, nullptr, 0) != 0)
        return kLegacyImportRefused;
    // The record setter turns the mask on; the file says whether it stays.
    if (Word(kCompareEnabledOffset) == 0)
        BarcodeToolDisableCompareMask(nullptr, 0, nullptr, 0);
    return kLegacyImportOk;
}

// The barcode tool is all that is imported here; the sensor settings need their own call.
int32_t LegacyConfigReader::ImportLegacyInspections() const {
    return ImportLegacyBarcodeTool();
}
