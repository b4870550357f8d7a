// "DevConf.xml": the device settings as the configuration file and the
// inspection logs carry them. Every value is written as an "i32"; on reading
// a value is taken only when its key is there and it is valid, so an older
// or damaged document leaves the rest of the record as it was.
#include "datastore/settings/DeviceSettings.h"

#include "inspection/ProductDefaults.h"
#include "inspection/XmlDocument.h"
#include "inspection/XmlValues.h"

#include <cstdio>
#include <cstring>

using Insp::addXMLInt;
using Insp::addXMLNode;
using Insp::findXMLNode;
using Insp::readXMLInt;

namespace {

constexpr char kDocumentName[] = "devsettings.xml";
// The refusal text in FromXml spells this name out again, so the two have to change together.
constexpr char kRootElement[] = "TarvekVisionSensor";
constexpr char kSettingsNode[] = "DeviceSettings";
constexpr char kVersionKey[] = "DevConfigVersion";
constexpr char kTokenNode[] = "CommToolToken";
constexpr char kTokenDataKey[] = "TokData";
constexpr char kSortPatternCountKey[] = "SortPatternCountEnabled";
// "Platform", "FWVersion" and the version are read as up to 99 characters.
constexpr int32_t kTextBytes = 100;
// Room for the key of a sort pattern count and its index.
constexpr int32_t kIndexedKeyBytes = 40;

using Validity = bool (*)(int32_t);

// Both bounds are included. Being template arguments, they leave a plain function of one value,
// which is what a Validity pointer can hold; a lambda that captured its bounds could not be stored
// there.
template <int32_t Low, int32_t High> bool within(int32_t value) {
    return value >= Low && value <= High;
}

template <size_t N> bool isOneOf(const int32_t (&choices)[N], int32_t value) {
    for (int32_t choice : choices)
        if (choice == value)
            return true;
    return false;
}

bool isOutputFunction(int32_t value) {
    // Each function is a single bit, from 1 << 0 to 1 << 10. A combination such as 3 is refused,
    // so an output has one function at a time.
    static constexpr int32_t kFunctions[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
    return isOneOf(kFunctions, value);
}

bool isBaudRate(int32_t value) {
    static constexpr int32_t kRates[] = {1200,  2400,  9600,   19200, 28800,
                                         38400, 57600, 115200, 230400};
    return isOneOf(kRates, value);
}

// Every mode of every model: the model's own set is checked where the
// setting is read for use.
bool isTriggerMode(int32_t value) {
    // This is the union of the two mode lists in DevSettingsTriggerAccess.cpp. A mode added only
    // there could be set and saved, but reading the document back would skip it and keep the
    // record's earlier mode.
    static constexpr int32_t kModes[] = {0, 1, 2, 16, 32, 48, 256, 512};
    return isOneOf(kModes, value);
}

bool isChannelState(int32_t value) {
    static constexpr int32_t kStates[] = {kChannelOff, kChannelSerial, kChannelEthernet};
    return isOneOf(kStates, value);
}

// One value of a record: a number or a flag (stored as 1 for any value but
// 0), taken only when `valid` accepts it (null: any value).
template <class Record> struct Field {
    const char* key;
    // Exactly one of number and flag is set and the other is null. Writing and reading both test
    // number to decide which member to use, so a row with neither would go through a null member
    // pointer.
    int32_t Record::*number;
    uint8_t Record::*flag;
    Validity valid;
};

template <class Record>
constexpr Field<Record> number(const char* key, int32_t Record::*member, Validity valid = nullptr) {
    return {key, member, nullptr, valid};
}

// The validator sees the document's raw value, before readFields turns it into 0 or 1.
template <class Record>
constexpr Field<Record> flag(const char* key, uint8_t Record::*member, Validity valid = nullptr) {
    return {key, nullptr, member, valid};
}

// The table's order is the order of the values in the document. The first value that cannot be
// added ends the loop with the node partly filled; the false result travels up to ToXml, which
// then does not print the document.
template <class Record, size_t N>
bool writeFields(TiXmlElement* node, const Record& record, const Field<Record> (&fields)[N]) {
    for (const Field<Record>& f : fields) {
        const int32_t value = f.number != nullptr ? record.*f.number : record.*f.flag;
        if (addXMLInt(node, f.key, value) == nullptr)
            return false;
    }
    return true;
}

template <class Record, size_t N>
void readFields(const TiXmlElement* node, Record& record, const Field<Record> (&fields)[N]) {
    for (const Field<Record>& f : fields) {
        int32_t value = 0;
        // A missing key and a refused value are treated alike: the member is not touched and the
        // loop goes on with the next row. An "Output1Width" of 5 fails within<10, 10000>, so a
        // record fresh from its defaults keeps 50 while its other values are still read.
        if (!readXMLInt(node, f.key, value) || (f.valid != nullptr && !f.valid(value)))
            continue;
        if (f.number != nullptr)
            record.*f.number = value;
        else
            record.*f.flag = value != 0 ? 1 : 0;
    }
}

// A sub-record's node, of its own name, holding the fields.
template <class Record, size_t N>
TiXmlElement* writeRecord(TiXmlElement* parent, const char* type, const Record& record,
                          const Field<Record> (&fields)[N]) {
    // The node is returned, and not just a success flag, so that a caller can add more to it: the
    // channels add their tokens or image fields, the custom map its numbered flags. Null stands
    // for a failed node as well as for a failed field.
    TiXmlElement* node = addXMLNode(parent, type);
    return node != nullptr && writeFields(node, record, fields) ? node : nullptr;
}

// A missing node leaves the whole sub-record as it was.
template <class Record, size_t N>
const TiXmlElement* readRecord(const TiXmlElement* parent, const char* type, Record& record,
                               const Field<Record> (&fields)[N]) {
    // A node that is found is returned even when some of its values were skipped, so null means
    // only that the sub-record is missing. Callers with more to read from the same node rely on
    // this.
    const TiXmlElement* node = findXMLNode(parent, type);
    if (node != nullptr)
        readFields(node, record, fields);
    return node;
}

using DS = DeviceSettings;

// The values before the sub-records, after "SensorName".
const Field<DS> kHeadFields[] = {
    number("InputPolarity", &DS::InputPolarity, within<0, 1>),
    number("ActivePullup", &DS::ActivePullup, within<0, 1>),
    number("Output1Mode", &DS::Output1Mode, within<0, 1>),
    number("Output1Function", &DS::Output1Function, isOutputFunction),
    number("Output1Width", &DS::Output1Width, within<10, 10000>),
    number("Output1PatternNumber", &DS::Output1PatternNumber, within<1, 10>),
    number("Output1PatternSort", &DS::Output1PatternSort, within<1, 3>),
    number("Output1Map", &DS::Output1Map, within<0, 127>),
    number("Output1MapFunction", &DS::Output1MapFunction, within<0, 1>),
    number("Output2Mode", &DS::Output2Mode, within<0, 1>),
    number("Output2Function", &DS::Output2Function, isOutputFunction),
    number("Output2Width", &DS::Output2Width, within<10, 10000>),
    number("Output2PatternNumber", &DS::Output2PatternNumber, within<1, 10>),
    number("Output2PatternSort", &DS::Output2PatternSort, within<1, 3>),
    number("Output2Map", &DS::Output2Map, within<0, 127>),
    number("Output2MapFunction", &DS::Output2MapFunction, within<0, 1>),
    number("Output3Mode", &DS::Output3Mode, within<0, 1>),
    number("Output3Function", &DS::Output3Function, isOutputFunction),
    number("Output3Width", &DS::Output3Width, within<10, 10000>),
    number("Output3PatternNumber", &DS::Output3PatternNumber, within<1, 10>),
    number("Output3PatternSort", &DS::Output3PatternSort, within<1, 3>),
    number("Output3Map", &DS::Output3Map, within<0, 127>),
    number("Output3MapFunction", &DS::Output3MapFunction, within<0, 1>),
    number("OutputNPNPNP", &DS::OutputNPNPNP, within<0, 1>),
    number("InspLogMode", &DS::InspLogMode, within<0, 3>),
    number("FailHoldTime", &DS::FailHoldTime, within<0, 3600>),
    number("DisplayTimeout", &DS::DisplayTimeout, within<30, 28800>),
    number("LanguageIndex", &DS::LanguageIndex, within<0, 10>),
    number("StartupInspection", &DS::StartupInspection, within<1, 30>),
    number("OptimizeDisplayResponse", &DS::OptimizeDisplayResponse, within<1, 2>),
};

// The values after the sub-records. The export time-out is forced to one of
// its two values after reading.
const Field<DS> kTailFields[] = {
    number("ExportTimeout", &DS::ExportTimeout),
    number("TriggerMode", &DS::TriggerMode, isTriggerMode),
    number("InternalTriggerPeriod", &DS::InternalTriggerPeriod, within<10, 10000>),
    number("InternalStrobeMode", &DS::InternalStrobeMode, within<0, 2>),
    number("ExternalStrobeMode", &DS::ExternalStrobeMode, within<0, 2>),
    number("SameCodeTimeout", &DS::SameCodeTimeout, within<0, 3600000>),
};

const Field<UartSettings> kUartFields[] = {
    number("BaudRate", &UartSettings::BaudRate, isBaudRate),
    number("DataBits", &UartSettings::DataBits, within<7, 8>),
    number("DataParity", &UartSettings::DataParity, within<0, 2>),
    number("StopBits", &UartSettings::StopBits, within<1, 2>),
};

const Field<EthernetSettings> kEthernetFields[] = {
    number("IpAddress", &EthernetSettings::IpAddress),
    number("IpMask", &EthernetSettings::IpMask),
    number("IpGWAddress", &EthernetSettings::IpGWAddress),
};

using IE = IndustrialEthSettings;
// The logging flag is the one flag in these tables with a validator. A document value of 2 leaves
// it as it was, where the other flags would become 1.
const Field<IE> kIndustrialEthFields[] = {
    number("IndustrialEthMode", &IE::IndustrialEthMode, within<0, 4>),
    number("IndustrialEthMap", &IE::IndustrialEthMap, within<0, 1>),
    number("IndustrialEth32BitFormat", &IE::IndustrialEth32BitFormat, within<0, 1>),
    number("IndustrialEthStringByteLength", &IE::IndustrialEthStringByteLength, within<0, 1>),
    number("IndustrialEthStringFormat", &IE::IndustrialEthStringFormat, within<0, 1>),
    flag("IndustrialEthEnableDetailedLogging", &IE::IndustrialEthEnableDetailedLogging,
         within<0, 1>),
};

// Every channel begins so; any port is taken.
const Field<ChannelSettings> kChannelHeadFields[] = {
    number("ChannelState", &ChannelSettings::ChannelState, isChannelState),
    number("TcpPort", &ChannelSettings::TcpPort),
};

// A channel's token and its name in the document.
template <class Channel> struct TokenField {
    const char* name;
    // The member pointer lets one writer and one reader serve both channels with tokens, although
    // their tokens differ: the command channel has a StringDelim and the data export a SOFDelim.
    CommToolToken Channel::*token;
};

const TokenField<CommandChannel> kCommandTokens[] = {
    {"FieldDelim", &CommandChannel::FieldDelim},
    {"EOFDelim", &CommandChannel::EOFDelim},
    {"StringDelim", &CommandChannel::StringDelim},
};

const TokenField<DataExportChannel> kDataExportTokens[] = {
    {"SOFDelim", &DataExportChannel::SOFDelim},
    {"FieldDelim", &DataExportChannel::FieldDelim},
    {"EOFDelim", &DataExportChannel::EOFDelim},
};

// The channel's head, then its tokens.
template <class Channel, size_t N>
bool writeTokenChannel(TiXmlElement* parent, const char* type, const Channel& channel,
                       const TokenField<Channel> (&tokens)[N]) {
    // The record type has to be named here. The channel is a derived type while the table is one
    // of ChannelSettings fields, so the compiler would deduce two different types and reject the
    // call. Once named, the channel converts to its base.
    TiXmlElement* node = writeRecord<ChannelSettings>(parent, type, channel, kChannelHeadFields);
    // If the head failed, the node is null and the first test stops the loop before a token is
    // written into it. A failed token likewise fails the whole channel.
    for (const TokenField<Channel>& t : tokens)
        if (node == nullptr || !(channel.*t.token).WriteXml(node, t.name))
            return false;
    return node != nullptr;
}

template <class Channel, size_t N>
void readTokenChannel(const TiXmlElement* parent, const char* type, Channel& channel,
                      const TokenField<Channel> (&tokens)[N]) {
    const TiXmlElement* node =
        readRecord<ChannelSettings>(parent, type, channel, kChannelHeadFields);
    // A document without this channel leaves its tokens alone too, not only its state and port.
    if (node == nullptr)
        return;
    for (const TokenField<Channel>& t : tokens)
        (channel.*t.token).ReadXml(node, t.name);
}

const Field<ImageExportChannel> kImageExportFields[] = {
    number("ExpImgType", &ImageExportChannel::ExpImgType, within<0, 6>),
    flag("ExpImgAnnEnabled", &ImageExportChannel::ExpImgAnnEnabled),
};

// In the document's order, which is not the record's.
using DX = DataToExport;
// Reading looks each value up by its key, so the order of the rows matters only for the document
// that is written.
const Field<DX> kDataToExportFields[] = {
    flag("PassFailEnabled", &DX::PassFailEnabled),
    flag("InspNameEnabled", &DX::InspNameEnabled),
    flag("SensorResultNameEnabled", &DX::SensorResultNameEnabled),
    flag("SensorResultPassFailEnabled", &DX::SensorResultPassFailEnabled),
    flag("SensorResultExecTimeEnabled", &DX::SensorResultExecTimeEnabled),
    flag("AreaCountEnabled", &DX::AreaCountEnabled),
    flag("MatchCountEnabled", &DX::MatchCountEnabled),
    flag("BlemishCountEnabled", &DX::BlemishCountEnabled),
    flag("SortNamesEnabled", &DX::SortNamesEnabled),
    flag("SortNumbersEnabled", &DX::SortNumbersEnabled),
    flag("ToolResultEnabled", &DX::ToolResultEnabled),
    flag("FrameNumberEnabled", &DX::FrameNumberEnabled),
    flag("InspTimeEnabled", &DX::InspTimeEnabled),
    flag("AreaRangeEnabled", &DX::AreaRangeEnabled),
    flag("BlemishEdgeLenRangeEnabled", &DX::BlemishEdgeLenRangeEnabled),
    flag("MatchPercentEnabled", &DX::MatchPercentEnabled),
    flag("SortPercentMatchEnabled", &DX::SortPercentMatchEnabled),
    flag("SortCountEnabled", &DX::SortCountEnabled),
    flag("BarcodeTypeEnabled", &DX::BarcodeTypeEnabled),
    flag("BarcodeCountEnabled", &DX::BarcodeCountEnabled),
    flag("BarcodeDataEnabled", &DX::BarcodeDataEnabled),
    flag("BarcodeDataLengthEnabled", &DX::BarcodeDataLengthEnabled),
};

// The eleven sort pattern count flags follow these; the tool counts are
// taken as they stand.
using CM = CustomIEMap;
// A member pointer cannot point at one element of an array member, so the sort pattern count flags
// cannot be rows here. CustomIEMap::WriteXml and ReadXml handle them in loops of their own, with
// numbered keys.
const Field<CM> kCustomIEMapFields[] = {
    flag("SensorNameEnabled", &CM::SensorNameEnabled),
    flag("SensorTypeIdEnabled", &CM::SensorTypeIdEnabled),
    flag("AreaCountEnabled", &CM::AreaCountEnabled),
    flag("AreaRangeMinEnabled", &CM::AreaRangeMinEnabled),
    flag("AreaRangeMaxEnabled", &CM::AreaRangeMaxEnabled),
    number("AreaToolCount", &CM::AreaToolCount),
    flag("BlemishCountEnabled", &CM::BlemishCountEnabled),
    flag("BlemishMinEdgeLengthEnabled", &CM::BlemishMinEdgeLengthEnabled),
    flag("BlemishMaxEdgeLengthEnabled", &CM::BlemishMaxEdgeLengthEnabled),
    number("BlemishToolCount", &CM::BlemishToolCount),
    flag("MatchCountEnabled", &CM::MatchCountEnabled),
    flag("MatchMinPercentEnabled", &CM::MatchMinPercentEnabled),
    flag("MatchMaxPercentEnabled", &CM::MatchMaxPercentEnabled),
    number("MatchToolCount", &CM::MatchToolCount),
    flag("SortPatternMapEnabled", &CM::SortPatternMapEnabled),
    flag("SortMinPercentEnabled", &CM::SortMinPercentEnabled),
    flag("SortMaxPercentEnabled", &CM::SortMaxPercentEnabled),
    number("SortToolCount", &CM::SortToolCount),
};

using PM = ProfinetModuleMapSettings;
const Field<PM> kProfinetFields[] = {
    flag("Profinet_InspRst_Enabled", &PM::Profinet_InspRst_Enabled),
    flag("Profinet_DevCtrl_Enabled", &PM::Profinet_DevCtrl_Enabled),
    flag("Profinet_MarqCtrl_Enabled", &PM::Profinet_MarqCtrl_Enabled),
    flag("Profinet_CCReq_Enabled", &PM::Profinet_CCReq_Enabled),
    flag("Profinet_CCResp_Enabled", &PM::Profinet_CCResp_Enabled),
    flag("Profinet_SenOut_Enabled", &PM::Profinet_SenOut_Enabled),
    flag("Profinet_MarqMultiEnabled", &PM::Profinet_MarqMultiEnabled),
    number("Profinet_MARQCTRL_StringSize", &PM::Profinet_MARQCTRL_StringSize),
    number("Profinet_CCReq_StringSize", &PM::Profinet_CCReq_StringSize),
    number("Profinet_CCResp_StringSize", &PM::Profinet_CCResp_StringSize),
    number("Profinet_SenOut_ModuleSize", &PM::Profinet_SenOut_ModuleSize),
};

// Index 0 gives "SortPatternCountEnabled0" and index 10 "SortPatternCountEnabled10", which takes
// 25 characters and the terminator of the 40 bytes. The key is passed as a reference to an array
// so that sizeof yields the whole buffer and not the size of a pointer.
void sortPatternCountKey(int32_t index, char (&key)[kIndexedKeyBytes]) {
    std::snprintf(key, sizeof key, "%s%d", kSortPatternCountKey, index);
}

// It always returns false, so FromXml can print the reason and fail in a single statement.
bool refuse(const char* why) {
    std::printf("DeviceSettings::FromXml: %s\n", why);
    return false;
}

} // namespace

// Tokens: counted bytes, written and read as exactly `Length` bytes.

bool CommToolToken::WriteXml(TiXmlElement* parent, const char* name) const {
    // Every token uses the same node type; the name passed with it, such as "EOFDelim", tells the
    // tokens of one channel apart. ReadXml has to look them up by the same pair.
    TiXmlElement* node = addXMLNode(parent, kTokenNode, name);
    // TokData has 128 bytes, and a length outside 0 to 128 would make the byte array call read
    // beyond it. A Length of 200 is cut to 128 here, and -1 becomes 0.
    const int32_t length = Length < 0 ? 0 : Length > kTokenBytes ? kTokenBytes : Length;
    return node != nullptr && addXMLInt(node, "Enabled", Enabled) != nullptr &&
           addXMLInt(node, "Length", Length) != nullptr &&
           addXMLInt(node, "Rsvd1", Rsvd1) != nullptr &&
           addXMLInt(node, "Rsvd2", Rsvd2) != nullptr &&
           Insp::addXMLByteArray(node, kTokenDataKey, TokData, length) != nullptr;
}

// The bytes read set the length, whatever the document's "Length" says; a
// token of all 128 bytes is kept whole.
void CommToolToken::ReadXml(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* node = findXMLNode(parent, kTokenNode, name);
    if (node == nullptr)
        return;
    int32_t enabled = 0;
    if (readXMLInt(node, "Enabled", enabled))
        Enabled = enabled != 0 ? 1 : 0;
    readXMLInt(node, "Rsvd1", Rsvd1);
    readXMLInt(node, "Rsvd2", Rsvd2);
    uint8_t bytes[kTokenBytes + 1] = {};
    int32_t count = 0;
    // When the bytes cannot be read, the token ends up empty with Length 0. This differs from the
    // numbers of a record, which keep their earlier value.
    if (!Insp::readXMLByteArray(node, kTokenDataKey, bytes, sizeof bytes, count))
        count = 0;
    // Without the clearing, a shorter token would leave the end of the old one behind it. Reading
    // "," over "\r\n" gives one byte followed by 127 zeros.
    std::memset(TokData, 0, sizeof TokData);
    std::memcpy(TokData, bytes, static_cast<size_t>(count));
    Length = count;
}

// Writing and reading share one table here and in the sub-records below, so a new plain value
// needs only a member and a row, and the two directions cannot drift apart.
bool UartSettings::WriteXml(TiXmlElement* parent) const {
    return writeRecord(parent, "UartSettings", *this, kUartFields) != nullptr;
}

void UartSettings::ReadXml(const TiXmlElement* parent) {
    readRecord(parent, "UartSettings", *this, kUartFields);
}

bool EthernetSettings::WriteXml(TiXmlElement* parent) const {
    return writeRecord(parent, "EthernetSettings", *this, kEthernetFields) != nullptr;
}

void EthernetSettings::ReadXml(const TiXmlElement* parent) {
    readRecord(parent, "EthernetSettings", *this, kEthernetFields);
}

bool IndustrialEthSettings::WriteXml(TiXmlElement* parent) const {
    return writeRecord(parent, "IndustrialEthSettings", *this, kIndustrialEthFields) != nullptr;
}

void IndustrialEthSettings::ReadXml(const TiXmlElement* parent) {
    readRecord(parent, "IndustrialEthSettings", *this, kIndustrialEthFields);
}

bool ImageExportChannel::WriteXml(TiXmlElement* parent) const {
    // The state and port come first, and the image fields then go into the same node. Two calls
    // are needed because the two tables belong to different record types.
    TiXmlElement* node =
        writeRecord<ChannelSettings>(parent, "ImageExportChannel", *this, kChannelHeadFields);
    return node != nullptr && writeFields(node, *this, kImageExportFields);
}

void ImageExportChannel::ReadXml(const TiXmlElement* parent) {
    const TiXmlElement* node =
        readRecord<ChannelSettings>(parent, "ImageExportChannel", *this, kChannelHeadFields);
    if (node != nullptr)
        readFields(node, *this, kImageExportFields);
}

bool CommandChannel::WriteXml(TiXmlElement* parent) const {
    return writeTokenChannel(parent, "CommandChannel", *this, kCommandTokens);
}

void CommandChannel::ReadXml(const TiXmlElement* parent) {
    readTokenChannel(parent, "CommandChannel", *this, kCommandTokens);
}

bool DataExportChannel::WriteXml(TiXmlElement* parent) const {
    return writeTokenChannel(parent, "DataExportChannel", *this, kDataExportTokens);
}

void DataExportChannel::ReadXml(const TiXmlElement* parent) {
    readTokenChannel(parent, "DataExportChannel", *this, kDataExportTokens);
}

bool DataToExport::WriteXml(TiXmlElement* parent) const {
    return writeRecord(parent, "DataToExport", *this, kDataToExportFields) != nullptr;
}

void DataToExport::ReadXml(const TiXmlElement* parent) {
    readRecord(parent, "DataToExport", *this, kDataToExportFields);
}

bool CustomIEMap::WriteXml(TiXmlElement* parent) const {
    // A failed node ends the loop before its first pass, and the last line then reports the
    // failure.
    TiXmlElement* node = writeRecord(parent, "CustomIEMap", *this, kCustomIEMapFields);
    for (int32_t i = 0; node != nullptr && i < kSortPatternCountFlags; ++i) {
        char key[kIndexedKeyBytes];
        sortPatternCountKey(i, key);
        if (addXMLInt(node, key, SortPatternCountEnabled[i]) == nullptr)
            return false;
    }
    return node != nullptr;
}

void CustomIEMap::ReadXml(const TiXmlElement* parent) {
    const TiXmlElement* node = readRecord(parent, "CustomIEMap", *this, kCustomIEMapFields);
    for (int32_t i = 0; node != nullptr && i < kSortPatternCountFlags; ++i) {
        char key[kIndexedKeyBytes];
        sortPatternCountKey(i, key);
        int32_t value = 0;
        // Each flag is looked up on its own, so a document with only some of the numbered keys
        // changes just those flags. Any value but 0 is stored as 1.
        if (readXMLInt(node, key, value))
            SortPatternCountEnabled[i] = value != 0 ? 1 : 0;
    }
}

bool ProfinetModuleMapSettings::WriteXml(TiXmlElement* parent) const {
    // The node's name is shorter than the type's, unlike those of the other sub-records. ReadXml
    // must use the same short name, or the module map would be skipped without a message.
    return writeRecord(parent, "ProfinetModuleMap", *this, kProfinetFields) != nullptr;
}

void ProfinetModuleMapSettings::ReadXml(const TiXmlElement* parent) {
    readRecord(parent, "ProfinetModuleMap", *this, kProfinetFields);
}

// The record.

bool DeviceSettings::ToXml(char* buffer, uint32_t capacity, BlockHeap* heap,
                           uint32_t& length) const {
    // Cleared before the first check, so a call that fails before printing reports a length of 0.
    length = 0;
    if (buffer == nullptr || capacity == 0 || heap == nullptr)
        return false;
    // The session is declared before the document on purpose: locals are destroyed in reverse
    // order, so the document goes first and the session outlives it. The same order is kept in
    // FromXml.
    Insp::XmlSession session(heap, false);
    Insp::XmlDocument document(kDocumentName);
    TiXmlElement* root = document.create(kRootElement, false);
    // The chain stops at the first failure, and printing comes last. A document that could not be
    // built in full therefore never reaches the buffer.
    return Insp::addXMLString(root, "Platform", GetPlatformName()) != nullptr &&
           Insp::addXMLString(root, "FWVersion", GetFirmwareVersion()) != nullptr &&
           WriteSettingsNode(root) && document.print(buffer, capacity, length);
}

// The version written is always the current one.
bool DeviceSettings::WriteSettingsNode(TiXmlElement* root) const {
    TiXmlElement* node = addXMLNode(root, kSettingsNode);
    char version[kTextBytes];
    // The shifts bind tighter than the masks, so 0x010002 splits into 1, 0 and 2 and prints as
    // "1.0.2". ParseDevConfigVersion packs that text back into the same number.
    std::snprintf(version, sizeof version, "%u.%u.%u", kCurrentDevConfigVersion >> 16 & 0xFF,
                  kCurrentDevConfigVersion >> 8 & 0xFF, kCurrentDevConfigVersion & 0xFF);
    // Only 251 units are copied into a zeroed array of 252, so the name written has an end even if
    // the record's own does not. The method is const and could not put a terminator into the
    // record itself.
    char16_t name[kSensorNameUnits] = {};
    std::memcpy(name, SensorName, sizeof(char16_t) * kSensorNameLength);
    // The calls run in the document's order: version and name, head fields, sub-records, tail
    // fields. A new sub-record needs a call here and one in ReadSettingsNode.
    return Insp::addXMLString(node, kVersionKey, version) != nullptr &&
           Insp::addXMLWideString(node, "SensorName", name) != nullptr &&
           writeFields(node, *this, kHeadFields) && UartSettings.WriteXml(node) &&
           EthernetSettings.WriteXml(node) && IndustrialEthSettings.WriteXml(node) &&
           ImageExportChannel.WriteXml(node) && CommandChannel.WriteXml(node) &&
           DataExportChannel.WriteXml(node) && DataToExport.WriteXml(node) &&
           CustomIEMap.WriteXml(node) && ProfinetModuleMapSettings.WriteXml(node) &&
           writeFields(node, *this, kTailFields);
}

bool DeviceSettings::FromXml(const char* buffer, uint32_t capacity, BlockHeap* heap) {
    if (buffer == nullptr || capacity == 0 || heap == nullptr)
        return false;
    Insp::XmlSession session(heap, false);
    Insp::XmlDocument document(kDocumentName);
    // The text may fill the buffer without a zero byte, so the search for its end stops at the
    // capacity.
    if (!document.parse(buffer, static_cast<uint32_t>(strnlen(buffer, capacity))))
        return false;
    const TiXmlElement* root = document.root(kRootElement);
    if (root == nullptr)
        return refuse("the document's root is not TarvekVisionSensor");
    char text[kTextBytes];
    // Both texts only have to be present. Their contents are not compared with this device, and
    // the buffer is used again for the version.
    if (!Insp::readXMLString(root, "Platform", text, sizeof text) ||
        !Insp::readXMLString(root, "FWVersion", text, sizeof text))
        return refuse("Platform or FWVersion is missing");
    const TiXmlElement* node = findXMLNode(root, kSettingsNode);
    if (node == nullptr)
        return refuse("DeviceSettings is missing");
    if (!Insp::readXMLString(node, kVersionKey, text, sizeof text))
        return refuse("DevConfigVersion is missing");
    DevConfigVersion = ParseDevConfigVersion(text);
    // Packed versions compare like plain numbers: 1.0.3 is 0x010003 and is refused against
    // 0x010002, while 0.9.9 is 0x000909 and is read. DevConfigVersion has already taken the
    // document's number at this point and keeps it after a refusal.
    if (DevConfigVersion > kCurrentDevConfigVersion)
        return refuse("the document is of a newer version");
    // Every check that can refuse the document comes before this call, so a refused document
    // changes none of the settings. From here on a bad value is only skipped and the read still
    // succeeds.
    ReadSettingsNode(node);
    return true;
}

// The values are laid over what the record already holds. A caller who wants factory values
// wherever the document is silent must start from a newly built record.
void DeviceSettings::ReadSettingsNode(const TiXmlElement* node) {
    Insp::readXMLWideString(node, "SensorName", SensorName, kSensorNameUnits);
    readFields(node, *this, kHeadFields);
    UartSettings.ReadXml(node);
    EthernetSettings.ReadXml(node);
    IndustrialEthSettings.ReadXml(node);
    ImageExportChannel.ReadXml(node);
    CommandChannel.ReadXml(node);
    DataExportChannel.ReadXml(node);
    DataToExport.ReadXml(node);
    CustomIEMap.ReadXml(node);
    ProfinetModuleMapSettings.ReadXml(node);
    readFields(node, *this, kTailFields);
    // Only -1 survives; a 0 or a 7 becomes 1. The test looks at the record and not at the
    // document, so it also corrects a value held from before when the key is missing.
    if (ExportTimeout != -1)
        ExportTimeout = 1;
}
