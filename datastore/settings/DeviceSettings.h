#pragma once

#include <cstdint>

class BlockHeap;
class TiXmlElement;

// The sensor's configuration apart from its stored inspections, as "DevConf.xml"
// holds it. Numbers are signed 32-bit, flags bytes of 0 or 1; the field names
// are the document's keys. Screens change it only through the access
// functions, which check every value against the model.

// Packed document versions: major << 16 | minor << 8 | patch.
constexpr uint32_t kCurrentDevConfigVersion = 0x010002; // 1.0.2
uint32_t GetCurrentDevConfigVersion();
// "%d.%d.%d"; a missing part counts as 0.
uint32_t ParseDevConfigVersion(const char* text);

constexpr int32_t kSensorNameUnits = 252; // 251 characters and the terminator
constexpr int32_t kSensorNameLength = kSensorNameUnits - 1;
constexpr int32_t kTokenBytes = 128;

// Channel states.
constexpr int32_t kChannelOff = 0;
constexpr int32_t kChannelSerial = 10;
constexpr int32_t kChannelEthernet = 20;

// A delimiter or token of a channel: counted bytes, followed by a zero byte
// only when they leave room for one.
struct CommToolToken {
    void SetDefaults();
    // Enabled, with the text's bytes (at most 128).
    void SetText(const char* text);
    void CopyFrom(const CommToolToken& source);
    bool WriteXml(TiXmlElement* parent, const char* name) const;
    void ReadXml(const TiXmlElement* parent, const char* name);

    int32_t Enabled = 0;
    int32_t Length = 0;
    int32_t Rsvd1 = 0;
    int32_t Rsvd2 = 0;
    uint8_t TokData[kTokenBytes] = {};
};

struct UartSettings {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    int32_t BaudRate = 0;
    int32_t DataBits = 0;
    int32_t DataParity = 0;
    int32_t StopBits = 0;
};

// IPv4 addresses, the first octet in the most significant byte. Restoring
// the factory defaults leaves them as they are.
struct EthernetSettings {
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    int32_t IpAddress = static_cast<int32_t>(0xC0A80001u); // 192.168.0.1
    int32_t IpMask = static_cast<int32_t>(0xFFFFFF00u);    // 255.255.255.0
    int32_t IpGWAddress = 0;
};

// Industrial Ethernet protocols (`IndustrialEthMode`).
constexpr int32_t kIndustrialEthDisabled = 0;
constexpr int32_t kIndustrialEthModbus = 1;
constexpr int32_t kIndustrialEthEtherNetIp = 2;
constexpr int32_t kIndustrialEthPccc = 3;
constexpr int32_t kIndustrialEthProfinet = 4;

struct IndustrialEthSettings {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    int32_t IndustrialEthMode = kIndustrialEthDisabled;
    int32_t IndustrialEthMap = 0;
    int32_t IndustrialEth32BitFormat = 0;
    int32_t IndustrialEthStringByteLength = 0;
    int32_t IndustrialEthStringFormat = 0;
    uint8_t IndustrialEthEnableDetailedLogging = 0;
};

// The head of the three channel records.
struct ChannelSettings {
    int32_t ChannelState = kChannelOff;
    int32_t TcpPort = 0;
};

struct ImageExportChannel : ChannelSettings {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    int32_t ExpImgType = 0; // 1 bitmap, 3 JPEG
    uint8_t ExpImgAnnEnabled = 0;
};

struct CommandChannel : ChannelSettings {
    void SetDefaults();
    void CopyFrom(const CommandChannel& source);
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    CommToolToken FieldDelim;
    CommToolToken EOFDelim;
    CommToolToken StringDelim;
};

struct DataExportChannel : ChannelSettings {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    CommToolToken SOFDelim;
    CommToolToken FieldDelim;
    CommToolToken EOFDelim;
};

// What the data export sends.
struct DataToExport {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    uint8_t PassFailEnabled = 0;
    uint8_t InspNameEnabled = 0;
    uint8_t ToolResultEnabled = 0;
    uint8_t SensorResultNameEnabled = 0;
    uint8_t SensorResultPassFailEnabled = 0;
    uint8_t SensorResultExecTimeEnabled = 0;
    uint8_t FrameNumberEnabled = 0;
    uint8_t InspTimeEnabled = 0;
    uint8_t AreaRangeEnabled = 0;
    uint8_t BlemishEdgeLenRangeEnabled = 0;
    uint8_t MatchPercentEnabled = 0;
    uint8_t SortPercentMatchEnabled = 0;
    uint8_t SortCountEnabled = 0;
    uint8_t AreaCountEnabled = 0;
    uint8_t MatchCountEnabled = 0;
    uint8_t BlemishCountEnabled = 0;
    uint8_t SortNamesEnabled = 0;
    uint8_t SortNumbersEnabled = 0;
    uint8_t BarcodeTypeEnabled = 0;
    uint8_t BarcodeCountEnabled = 0;
    uint8_t BarcodeDataEnabled = 0;
    uint8_t BarcodeDataLengthEnabled = 0;
};

constexpr int32_t kSortPatternCountFlags = 11; // the Sort count, then patterns 1 to 10

// Which values the custom industrial Ethernet map holds, and for how many
// tools of each kind.
struct CustomIEMap {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    uint8_t SensorNameEnabled = 0;
    uint8_t SensorTypeIdEnabled = 0;
    uint8_t AreaCountEnabled = 0;
    uint8_t AreaRangeMinEnabled = 0;
    uint8_t AreaRangeMaxEnabled = 0;
    int32_t AreaToolCount = 0;
    uint8_t BlemishCountEnabled = 0;
    uint8_t BlemishMinEdgeLengthEnabled = 0;
    uint8_t BlemishMaxEdgeLengthEnabled = 0;
    int32_t BlemishToolCount = 0;
    uint8_t MatchCountEnabled = 0;
    uint8_t MatchMinPercentEnabled = 0;
    uint8_t MatchMaxPercentEnabled = 0;
    int32_t MatchToolCount = 0;
    uint8_t SortPatternMapEnabled = 0;
    uint8_t SortMinPercentEnabled = 0;
    uint8_t SortMaxPercentEnabled = 0;
    uint8_t SortPatternCountEnabled[kSortPatternCountFlags] = {};
    int32_t SortToolCount = 0;
};

// The PROFINET module map (document node "ProfinetModuleMap").
struct ProfinetModuleMapSettings {
    void SetDefaults();
    bool WriteXml(TiXmlElement* parent) const;
    void ReadXml(const TiXmlElement* parent);

    uint8_t Profinet_InspRst_Enabled = 0;
    uint8_t Profinet_DevCtrl_Enabled = 0;
    uint8_t Profinet_SenOut_Enabled = 0;
    uint8_t Profinet_MarqCtrl_Enabled = 0;
    uint8_t Profinet_CCReq_Enabled = 0;
    uint8_t Profinet_CCResp_Enabled = 0;
    uint8_t Profinet_MarqMultiEnabled = 0;
    int32_t Profinet_MARQCTRL_StringSize = 0;
    int32_t Profinet_CCReq_StringSize = 0;
    int32_t Profinet_CCResp_StringSize = 0;
    int32_t Profinet_SenOut_ModuleSize = 0;
};

class DeviceSettings {
public:
    // Every factory default; the channel and trigger defaults follow the
    // emulated model.
    DeviceSettings();

    // The factory defaults again, except the Ethernet addresses; a channel
    // of a model without Ethernet keeps its TCP port.
    void SetDefaults();
    void CopyFrom(const DeviceSettings& source);
    // At most 251 characters.
    void SetSensorName(const char16_t* name);

    // Prints "DevConf.xml" into the buffer, the document's nodes taken from
    // the ordinary allocator and its texts from the heap; `length` without
    // the terminator. False without a buffer or a heap, or when the document
    // does not fit whole (nothing is then written past the buffer).
    bool ToXml(char* buffer, uint32_t capacity, BlockHeap* heap, uint32_t& length) const;
    // Reads a document of up to `capacity` bytes (up to its first zero byte).
    // False without a buffer or a heap, for a text that does not parse, a
    // document not of this kind, or a newer version; values out of range
    // are skipped and keep what the record held.
    bool FromXml(const char* buffer, uint32_t capacity, BlockHeap* heap);

    int32_t InputPolarity = 0;
    int32_t ActivePullup = 0;
    int32_t Output1Mode = 0;
    int32_t Output1Function = 0;
    int32_t Output1Width = 0;
    int32_t Output1PatternNumber = 0;
    int32_t Output1PatternSort = 0;
    int32_t Output1Map = 0;
    int32_t Output1MapFunction = 0;
    int32_t Output2Mode = 0;
    int32_t Output2Function = 0;
    int32_t Output2Width = 0;
    int32_t Output2PatternNumber = 0;
    int32_t Output2PatternSort = 0;
    int32_t Output2Map = 0;
    int32_t Output2MapFunction = 0;
    int32_t Output3Mode = 0;
    int32_t Output3Function = 0;
    int32_t Output3Width = 0;
    int32_t Output3PatternNumber = 0;
    int32_t Output3PatternSort = 0;
    int32_t Output3Map = 0;
    int32_t Output3MapFunction = 0;
    int32_t OutputNPNPNP = 0;
    int32_t FailHoldTime = 0;
    int32_t InspLogMode = 0;
    int32_t DisplayTimeout = 0;
    int32_t LanguageIndex = 0;
    int32_t StartupInspection = 0;
    // The sub-records carry their types' names.
    ::UartSettings UartSettings;
    ::EthernetSettings EthernetSettings;
    ::IndustrialEthSettings IndustrialEthSettings;
    ::ImageExportChannel ImageExportChannel;
    ::CommandChannel CommandChannel;
    ::DataExportChannel DataExportChannel;
    ::DataToExport DataToExport;
    ::CustomIEMap CustomIEMap;
    ::ProfinetModuleMapSettings ProfinetModuleMapSettings;
    int32_t ExportTimeout = 0; // -1 hold Ready, 1 do not
    int32_t OptimizeDisplayResponse = 0;
    int32_t TriggerMode = 0;
    int32_t InternalTriggerPeriod = 0;
    int32_t InternalStrobeMode = 0;
    int32_t ExternalStrobeMode = 0;
    int32_t SameCodeTimeout = 0;
    uint32_t DevConfigVersion = 0; // of the document last read
    char16_t SensorName[kSensorNameUnits] = {};

private:
    bool WriteSettingsNode(TiXmlElement* root) const;
    void ReadSettingsNode(const TiXmlElement* node);
};
