/*
 * Fills the settings record and its sub-records with factory defaults, and holds the bounded
 * copies of tokens and names and the parser of packed versions. Building a DeviceSettings runs its
 * SetDefaults, which calls that of the sub-records in turn. The channel, trigger and strobe
 * defaults ask the model and product functions, so these must already give the right answers when
 * a record is built.
 */
#include "datastore/settings/DeviceSettings.h"

#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kVersionParts = 3;
constexpr int32_t kVersionPartShifts[kVersionParts] = {16, 8, 0};

constexpr int32_t kImageExportPort = 32200;
constexpr int32_t kCommandPort = 32000;
constexpr int32_t kDataExportPort = 32100;

// Ethernet when the model has it; otherwise the state given, and the port
// stays as it was.
void setChannelDefaults(ChannelSettings& channel, int32_t ethernetPort, int32_t otherwise) {
    if (HasEthernet()) {
        channel.ChannelState = kChannelEthernet;
        channel.TcpPort = ethernetPort;
    } else {
        channel.ChannelState = otherwise;
    }
}

// Where long has 64 bits, a plain cast would cut off the high bits; 5000000000 becomes INT_MAX
// here instead.
int32_t clampedPart(long value) {
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int32_t>(value);
}

} // namespace

uint32_t GetCurrentDevConfigVersion() {
    return kCurrentDevConfigVersion;
}

uint32_t ParseDevConfigVersion(const char* text) {
    uint32_t version = 0;
    const char* part = text;
    for (int32_t i = 0; part != nullptr && i < kVersionParts; ++i) {
        char* end = nullptr;
        const long value = std::strtol(part, &end, 10);
        // No digits were found. The parts read so far stand, so "1.x" gives 0x010000.
        if (end == part)
            break;
        version |= static_cast<uint32_t>(clampedPart(value)) << kVersionPartShifts[i];
        // Only a dot leads on to another part. "1.0.2" gives 1 << 16 | 0 << 8 | 2 = 0x010002,
        // while "1.2-5" ends after the 2 as 0x010200.
        part = *end == '.' ? end + 1 : nullptr;
    }
    return version;
}

// Tokens.

void CommToolToken::SetDefaults() {
    *this = CommToolToken();
}

void CommToolToken::SetText(const char* text) {
    // Clearing first leaves zeros behind a shorter text. A null text gives an enabled token of
    // length 0.
    SetDefaults();
    Enabled = 1;
    if (text == nullptr)
        return;
    // A text of 128 bytes or more fills TokData with no zero byte after it, so readers must go by
    // Length.
    Length = static_cast<int32_t>(strnlen(text, kTokenBytes));
    std::memcpy(TokData, text, static_cast<size_t>(Length));
}

void CommToolToken::CopyFrom(const CommToolToken& source) {
    *this = source;
}

// Sub-records.

void UartSettings::SetDefaults() {
    BaudRate = 115200;
    DataBits = 8;
    DataParity = 2;
    StopBits = 1;
}

// A sub-record built on its own has string format 0; it becomes 1 only through this call.
void IndustrialEthSettings::SetDefaults() {
    IndustrialEthMode = 0;
    IndustrialEthMap = 0;
    IndustrialEth32BitFormat = 0;
    IndustrialEthStringByteLength = 0;
    IndustrialEthStringFormat = 1;
    IndustrialEthEnableDetailedLogging = 0;
}

void ImageExportChannel::SetDefaults() {
    setChannelDefaults(*this, kImageExportPort, kChannelOff);
    ExpImgType = 1;
    ExpImgAnnEnabled = 0;
}

void CommandChannel::SetDefaults() {
    setChannelDefaults(*this, kCommandPort, kChannelOff);
    FieldDelim.SetText(",");
    EOFDelim.SetText("\r\n");
    StringDelim.SetText("\"");
}

void CommandChannel::CopyFrom(const CommandChannel& source) {
    *this = source;
}

void DataExportChannel::SetDefaults() {
    // Without Ethernet the export falls back to the serial port if the model has one, and is off
    // otherwise.
    setChannelDefaults(*this, kDataExportPort, HasSerialPort() ? kChannelSerial : kChannelOff);
    SOFDelim.SetText("");
    FieldDelim.SetText(",");
    EOFDelim.SetText("\r\n");
}

void DataToExport::SetDefaults() {
    *this = DataToExport();
    ToolResultEnabled = 1;
    AreaCountEnabled = 1;
    MatchCountEnabled = 1;
    BlemishCountEnabled = 1;
    SortNamesEnabled = 1;
    BarcodeDataEnabled = 1;
}

void CustomIEMap::SetDefaults() {
    *this = CustomIEMap();
    SensorTypeIdEnabled = 1;
    AreaCountEnabled = 1;
    BlemishCountEnabled = 1;
    MatchCountEnabled = 1;
    SortPatternMapEnabled = 1;
    SortPatternCountEnabled[0] = 1;
}

void ProfinetModuleMapSettings::SetDefaults() {
    *this = ProfinetModuleMapSettings();
    Profinet_InspRst_Enabled = 1;
    Profinet_DevCtrl_Enabled = 1;
    Profinet_MARQCTRL_StringSize = 16;
    Profinet_CCReq_StringSize = 32;
    Profinet_CCResp_StringSize = 32;
    Profinet_SenOut_ModuleSize = 32;
}

// The record.

DeviceSettings::DeviceSettings() {
    SetDefaults();
}

// DevConfigVersion also keeps its value, since it describes the last document read and is not a
// setting.
void DeviceSettings::SetDefaults() {
    InputPolarity = 0;
    ActivePullup = 1;
    Output1Mode = Output2Mode = Output3Mode = 0;
    Output1Function = 1;
    Output2Function = 2;
    Output3Function = 1;
    Output1Width = Output2Width = Output3Width = 50;
    Output1PatternNumber = Output2PatternNumber = Output3PatternNumber = 1;
    Output1PatternSort = Output2PatternSort = Output3PatternSort = 1;
    // Each output starts with a different single bit in its map.
    Output1Map = 1;
    Output2Map = 2;
    Output3Map = 4;
    Output1MapFunction = Output2MapFunction = Output3MapFunction = 0;
    OutputNPNPNP = 0;
    FailHoldTime = 0;
    InspLogMode = 3;
    DisplayTimeout = 300;
    LanguageIndex = 0;
    StartupInspection = 1;
    UartSettings.SetDefaults();
    IndustrialEthSettings.SetDefaults();
    ImageExportChannel.SetDefaults();
    CommandChannel.SetDefaults();
    DataExportChannel.SetDefaults();
    DataToExport.SetDefaults();
    CustomIEMap.SetDefaults();
    ProfinetModuleMapSettings.SetDefaults();
    ExportTimeout = 1;
    OptimizeDisplayResponse = 1;
    // The trigger getters fall back on these same values, including the period of 200, so a
    // changed default has to be changed there too.
    TriggerMode = GetDefaultTriggerMode();
    InternalTriggerPeriod = 200;
    InternalStrobeMode = GetDefaultInternalStrobeMode();
    ExternalStrobeMode = 0;
    SameCodeTimeout = 0;
    std::memset(SensorName, 0, sizeof SensorName);
}

void DeviceSettings::CopyFrom(const DeviceSettings& source) {
    *this = source;
    // A source name that fills all 252 units would otherwise be copied without an end.
    SensorName[kSensorNameLength] = u'\0';
}

void DeviceSettings::SetSensorName(const char16_t* name) {
    int32_t length = 0;
    if (name != nullptr)
        for (; length < kSensorNameLength && name[length] != u'\0'; ++length)
            SensorName[length] = name[length];
    // Units behind the terminator keep their old contents, so names must be compared as strings
    // and not as whole arrays. A null name gives an empty one.
    SensorName[length] = u'\0';
}
