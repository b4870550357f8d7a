/*
 * Checks a settings record from construction to storage: its factory defaults, copying, writing as
 * an XML document, and reading back with its refusals and range checks. The defaults depend on a
 * global device model, so the fixture sets one before a test body runs, and a test that needs
 * another calls setModel before it constructs a record. One helper fills a record with values away
 * from the defaults, which makes a field lost in copying, writing or reading show up. Documents
 * are compared as text, searched with XPath, listed by a python script, or edited in one place and
 * read again. After each test the global model is reset and the work heap must be empty.
 */
#include "datastore/settings/DeviceSettings.h"

#include "inspection/DeviceModel.h"
#include "inspection/DocumentText.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SavedInspection.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Far larger than a document needs, so toXml does not fail for lack of room; the test of the
// buffer limit makes its own buffer, sized to the byte.
constexpr uint32_t kDocumentCapacity = 200000;
constexpr uint32_t kWorkHeapBytes = 400000;

// Models by what their channels may use: generation 2, barcode-reading
// line unless said.
enum class Ports { Ethernet, SerialOnly, None };

// Changes the global model, which a DeviceSettings consults when it is constructed or restored, so
// call it first. The fourth argument is the serial port and the fifth Ethernet: Ethernet passes 1
// and 1, SerialOnly 1 and 0, None 0 and 0. An Ethernet model therefore has a serial port too.
void setModel(Ports ports, uint32_t productLine = 2) {
    GetDeviceModelInfo().SetFields(2, 0, productLine, ports == Ports::None ? 0 : 1,
                                   ports == Ports::Ethernet ? 1 : 0, 1, 0, 2);
}

// A field of a record and the value it must hold.
struct FieldValue {
    const char* name;
    // 64 bits hold signed and unsigned 32-bit fields alike, so one table can list -1 beside
    // 0xC0A80001.
    int64_t actual;
    int64_t expected;
};

// Takes the array by reference so that N is deduced and a table can grow without a count to
// maintain. EXPECT rather than ASSERT lets one run report every wrong field by name.
template <size_t N> void expectValues(const FieldValue (&values)[N]) {
    for (const FieldValue& v : values)
        EXPECT_EQ(v.actual, v.expected) << v.name;
}

uint32_t tokenCount(const CommToolToken& t) {
    return static_cast<uint32_t>(t.Length);
}

// Built from pointer and count, not as a C string: a token may contain zero bytes, and a full one
// has no terminator to stop at.
std::string tokenText(const CommToolToken& t) {
    return std::string(reinterpret_cast<const char*>(t.TokData), tokenCount(t));
}

// Every field away from its default, within what a document may hold.
void setEveryField(DeviceSettings& s) {
    // DevConfigVersion is left alone here; a test that cares about it sets it itself. The values
    // must stay among those the reader accepts, because a refused value would be skipped on
    // reading and the round trip would fail.
    s.InputPolarity = 1;
    s.ActivePullup = 0;
    s.Output1Mode = 1;
    s.Output1Function = 4;
    s.Output1Width = 11;
    s.Output1PatternNumber = 2;
    s.Output1PatternSort = 3;
    s.Output1Map = 5;
    s.Output1MapFunction = 1;
    s.Output2Mode = 0;
    s.Output2Function = 8;
    s.Output2Width = 12;
    s.Output2PatternNumber = 3;
    s.Output2PatternSort = 2;
    s.Output2Map = 6;
    s.Output2MapFunction = 1;
    s.Output3Mode = 1;
    s.Output3Function = 16;
    s.Output3Width = 13;
    s.Output3PatternNumber = 4;
    s.Output3PatternSort = 3;
    s.Output3Map = 7;
    s.Output3MapFunction = 0;
    s.OutputNPNPNP = 1;
    s.FailHoldTime = 14;
    s.InspLogMode = 2;
    s.DisplayTimeout = 600;
    s.LanguageIndex = 9;
    s.StartupInspection = 15;
    s.OptimizeDisplayResponse = 2;
    // Filled by position: baud rate, data bits, parity, stop bits.
    s.UartSettings = {9600, 7, 1, 2};
    s.EthernetSettings.IpAddress = 0x0A000005;                          // 10.0.0.5
    s.EthernetSettings.IpMask = static_cast<int32_t>(0xFFFF0000u);      // 255.255.0.0
    s.EthernetSettings.IpGWAddress = static_cast<int32_t>(0xC0A800FEu); // 192.168.0.254
    // By position again: the leading 4 is the mode and the single 0 is the string format, whose
    // default is 1.
    s.IndustrialEthSettings = {4, 1, 1, 1, 0, 1};
    s.ImageExportChannel.ChannelState = 20;
    s.ImageExportChannel.TcpPort = 1234;
    s.ImageExportChannel.ExpImgType = 3;
    s.ImageExportChannel.ExpImgAnnEnabled = 1;
    s.CommandChannel.ChannelState = 10;
    s.CommandChannel.TcpPort = 2345;
    s.CommandChannel.FieldDelim.SetText(";");
    s.CommandChannel.EOFDelim.SetText("\n");
    s.CommandChannel.StringDelim.SetText("'");
    // Assigned after SetText, so nothing that call writes can replace them. The reserved numbers
    // differ from each other, and one is negative, to show a swap or a lost sign.
    s.CommandChannel.StringDelim.Enabled = 0;
    s.CommandChannel.StringDelim.Rsvd1 = 7;
    s.CommandChannel.StringDelim.Rsvd2 = -8;
    s.DataExportChannel.ChannelState = 0;
    // A negative port is deliberate: ports are read without a range check, so the sign has to
    // survive the round trip.
    s.DataExportChannel.TcpPort = -3456;
    s.DataExportChannel.SOFDelim.SetText("<");
    s.DataExportChannel.FieldDelim.SetText("|");
    s.DataExportChannel.EOFDelim.SetText("\x03");
    // Walks the whole struct as bytes from its first flag. This holds only while PassFailEnabled
    // is the first member and the struct consists of one-byte flags; a wider member or padding
    // would break both this loop and the count in the defaults test. Flipping, rather than setting
    // to 1, also moves the flags that are on by default.
    uint8_t* exportFlags = &s.DataToExport.PassFailEnabled;
    for (size_t i = 0; i < sizeof s.DataToExport; ++i)
        exportFlags[i] = exportFlags[i] != 0 ? 0 : 1;
    // This struct mixes flags with tool counts, so the flags are listed by name instead of being
    // walked as bytes. A new flag has to be added to the list by hand. SensorTypeIdEnabled, for
    // one, goes from 1 to 0.
    CustomIEMap& m = s.CustomIEMap;
    for (uint8_t* flag :
         {&m.SensorNameEnabled, &m.SensorTypeIdEnabled, &m.AreaCountEnabled, &m.AreaRangeMinEnabled,
          &m.AreaRangeMaxEnabled, &m.BlemishCountEnabled, &m.BlemishMinEdgeLengthEnabled,
          &m.BlemishMaxEdgeLengthEnabled, &m.MatchCountEnabled, &m.MatchMinPercentEnabled,
          &m.MatchMaxPercentEnabled, &m.SortPatternMapEnabled, &m.SortMinPercentEnabled,
          &m.SortMaxPercentEnabled})
        *flag = *flag != 0 ? 0 : 1;
    // Only some of these are on by default: entry 0 goes from 1 to 0 and entry 10 from 0 to 1.
    for (uint8_t& flag : m.SortPatternCountEnabled)
        flag = flag != 0 ? 0 : 1;
    m.AreaToolCount = 1;
    m.BlemishToolCount = 2;
    m.MatchToolCount = 3;
    m.SortToolCount = 4;
    // The sizes that follow are plain numbers, so here too the flags are named one by one.
    ProfinetModuleMapSettings& p = s.ProfinetModuleMapSettings;
    for (uint8_t* flag :
         {&p.Profinet_InspRst_Enabled, &p.Profinet_DevCtrl_Enabled, &p.Profinet_SenOut_Enabled,
          &p.Profinet_MarqCtrl_Enabled, &p.Profinet_CCReq_Enabled, &p.Profinet_CCResp_Enabled,
          &p.Profinet_MarqMultiEnabled})
        *flag = *flag != 0 ? 0 : 1;
    p.Profinet_MARQCTRL_StringSize = 64;
    p.Profinet_CCReq_StringSize = 48;
    p.Profinet_CCResp_StringSize = 96;
    p.Profinet_SenOut_ModuleSize = 200;
    // The negative value is a legal one: the reader takes -1 but skips 0 and 5.
    s.ExportTimeout = -1;
    s.TriggerMode = 512;
    s.InternalTriggerPeriod = 16;
    s.InternalStrobeMode = 2;
    s.ExternalStrobeMode = 1;
    s.SameCodeTimeout = 3600000;
    // The last two characters take two and three bytes in UTF-8, so the name tests the conversion
    // from UTF-16 in both directions.
    s.SetSensorName(u"Line 4 \u00e9\u20ac");
}

// Holds the work heap and the two helpers that write and read a document. GoogleTest builds a new
// fixture object for each test, so heap and captured text are not shared between tests.
class DeviceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEdition(Edition::Marq);
        setModel(Ports::Ethernet);
        SetProductDefaults();
    }
    // The model is global and would carry over into the next test, so it is put back to a
    // default-built one. The heap check fails if a write or a read, including a refused one, kept
    // a block it took from the work heap.
    void TearDown() override {
        GetDeviceModelInfo() = DeviceModelInfo();
        EXPECT_TRUE(work.heap.checkEmpty());
    }

    // The filler is 'x' and not zero, so a length reported too large leaves visible characters
    // behind the document. When the buffer is too small ToXml sets the length to 0, so the caller
    // then gets an empty string along with the failed expectation.
    std::string toXml(const DeviceSettings& s) {
        std::string text(kDocumentCapacity, 'x');
        uint32_t length = 0;
        EXPECT_TRUE(s.ToXml(&text[0], kDocumentCapacity, &work.heap, length));
        text.resize(length);
        return text;
    }

    // Passes exactly the text's size as capacity, so the string's own terminator is not counted.
    // Standard output is captured around the call and kept in `printed`, where a test can show it
    // with a failure or require it to be empty. GoogleTest allows one capture at a time, so do not
    // call this inside another.
    bool fromXml(DeviceSettings& s, const std::string& text) {
        testing::internal::CaptureStdout();
        const bool read = s.FromXml(text.data(), static_cast<uint32_t>(text.size()), &work.heap);
        printed = testing::internal::GetCapturedStdout();
        return read;
    }

    // The python reader's verdict, and with `values` every value.
    saved::Command pythonCheck(const std::string& text, bool values = false) {
        // Saves the text to a scratch file, runs the script on it and deletes the file before
        // returning, so only the status and the output remain. Output starts with "ok" for a
        // document in order; with values there follows one line per key, such as
        // UartSettings/BaudRate=9600.
        const std::string path = saved::scratchFile("DevConf.xml");
        saved::writeFile(path, text);
        saved::Command c = saved::runCommand(std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR +
                                             "/tests/datastore/settings/devconf_keys.py " + path +
                                             (values ? " --values" : ""));
        std::remove(path.c_str());
        return c;
    }

    OwnedHeap work{kWorkHeapBytes};
    // What the latest fromXml call printed; each call overwrites it.
    std::string printed;
};

// Relies on the Ethernet model from SetUp. DevConfigVersion is 0 here because no document has been
// read, though the writer puts the current version into a document even for such a record.
TEST_F(DeviceSettingsTest, NewRecordHoldsTheFactoryDefaults) {
    const DeviceSettings s;
    const FieldValue values[] = {
        {"InputPolarity", s.InputPolarity, 0},
        {"ActivePullup", s.ActivePullup, 1},
        {"Output1Function", s.Output1Function, 1},
        {"Output2Function", s.Output2Function, 2},
        {"Output3Function", s.Output3Function, 1},
        {"Output1Map", s.Output1Map, 1},
        {"Output2Map", s.Output2Map, 2},
        {"Output3Map", s.Output3Map, 4},
        {"Output3Mode", s.Output3Mode, 0},
        {"Output2Width", s.Output2Width, 50},
        {"Output3PatternNumber", s.Output3PatternNumber, 1},
        {"Output1PatternSort", s.Output1PatternSort, 1},
        {"Output2MapFunction", s.Output2MapFunction, 0},
        {"OutputNPNPNP", s.OutputNPNPNP, 0},
        {"FailHoldTime", s.FailHoldTime, 0},
        {"InspLogMode", s.InspLogMode, 3},
        {"DisplayTimeout", s.DisplayTimeout, 300},
        {"LanguageIndex", s.LanguageIndex, 0},
        {"StartupInspection", s.StartupInspection, 1},
        {"BaudRate", s.UartSettings.BaudRate, 115200},
        {"DataBits", s.UartSettings.DataBits, 8},
        {"DataParity", s.UartSettings.DataParity, 2},
        {"StopBits", s.UartSettings.StopBits, 1},
        {"IpAddress", static_cast<uint32_t>(s.EthernetSettings.IpAddress), 0xC0A80001},
        {"IpMask", static_cast<uint32_t>(s.EthernetSettings.IpMask), 0xFFFFFF00},
        {"IpGWAddress", s.EthernetSettings.IpGWAddress, 0},
        {"IndustrialEthMode", s.IndustrialEthSettings.IndustrialEthMode, 0},
        {"IndustrialEthStringFormat", s.IndustrialEthSettings.IndustrialEthStringFormat, 1},
        {"ExpImgType", s.ImageExportChannel.ExpImgType, 1},
        {"ExpImgAnnEnabled", s.ImageExportChannel.ExpImgAnnEnabled, 0},
        {"ToolResultEnabled", s.DataToExport.ToolResultEnabled, 1},
        {"BarcodeDataEnabled", s.DataToExport.BarcodeDataEnabled, 1},
        {"PassFailEnabled", s.DataToExport.PassFailEnabled, 0},
        {"SensorTypeIdEnabled", s.CustomIEMap.SensorTypeIdEnabled, 1},
        {"SortPatternCountEnabled0", s.CustomIEMap.SortPatternCountEnabled[0], 1},
        {"SortPatternCountEnabled10", s.CustomIEMap.SortPatternCountEnabled[10], 0},
        {"SensorNameEnabled", s.CustomIEMap.SensorNameEnabled, 0},
        {"Profinet_InspRst_Enabled", s.ProfinetModuleMapSettings.Profinet_InspRst_Enabled, 1},
        {"Profinet_SenOut_Enabled", s.ProfinetModuleMapSettings.Profinet_SenOut_Enabled, 0},
        {"Profinet_MARQCTRL_StringSize", s.ProfinetModuleMapSettings.Profinet_MARQCTRL_StringSize,
         16},
        {"Profinet_SenOut_ModuleSize", s.ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize, 32},
        {"ExportTimeout", s.ExportTimeout, 1},
        {"OptimizeDisplayResponse", s.OptimizeDisplayResponse, 1},
        {"InternalTriggerPeriod", s.InternalTriggerPeriod, 200},
        {"InternalStrobeMode", s.InternalStrobeMode, 1},
        {"ExternalStrobeMode", s.ExternalStrobeMode, 0},
        {"SameCodeTimeout", s.SameCodeTimeout, 0},
        {"DevConfigVersion", s.DevConfigVersion, 0},
        {"SensorName", s.SensorName[0], 0},
    };
    expectValues(values);
    // The table names only a few of the export flags. Adding up all of them, each 0 or 1, also
    // catches one that is on by mistake: six are on, and they are the ones that appear as 0 in the
    // python listing after setEveryField has flipped them.
    int32_t exportFlagsOn = 0;
    for (size_t i = 0; i < sizeof s.DataToExport; ++i)
        exportFlagsOn += (&s.DataToExport.PassFailEnabled)[i];
    EXPECT_EQ(exportFlagsOn, 6);
    struct Token {
        // A reference, so the checks look at the record's own token; the record outlives the
        // table.
        const CommToolToken& token;
        const char* text;
    };
    const Token tokens[] = {
        {s.CommandChannel.FieldDelim, ","},    {s.CommandChannel.EOFDelim, "\r\n"},
        {s.CommandChannel.StringDelim, "\""},  {s.DataExportChannel.SOFDelim, ""},
        {s.DataExportChannel.FieldDelim, ","}, {s.DataExportChannel.EOFDelim, "\r\n"}};
    for (const Token& t : tokens) {
        EXPECT_EQ(tokenText(t.token), t.text);
        EXPECT_EQ(t.token.Enabled, 1) << t.text;
        // The byte behind the text must be zero. For the empty start delimiter that is byte 0. The
        // index is valid because these tokens are shorter than their array.
        EXPECT_EQ(t.token.TokData[t.token.Length], 0) << t.text;
    }
}

// Shows which defaults depend on what. Without Ethernet the image and command channels are off
// with port 0, and only data export falls back to the serial port. The trigger mode follows the
// product line and not the ports.
TEST_F(DeviceSettingsTest, ChannelAndTriggerDefaultsFollowTheModel) {
    struct Case {
        const char* what;
        Ports ports;
        uint32_t productLine;
        // The states are 20 for Ethernet, 10 for serial and 0 for off; each is followed by the
        // port of the same channel.
        int32_t image, imagePort, command, commandPort, dataExport, dataExportPort, trigger;
    };
    const Case cases[] = {
        {"Ethernet", Ports::Ethernet, 2, 20, 32200, 20, 32000, 20, 32100, 48},
        {"a serial port and no Ethernet", Ports::SerialOnly, 2, 0, 0, 0, 0, 10, 0, 48},
        {"neither", Ports::None, 2, 0, 0, 0, 0, 0, 0, 48},
        {"outside the barcode-reading line", Ports::Ethernet, 1, 20, 32200, 20, 32000, 20, 32100,
         1},
    };
    for (const Case& c : cases) {
        // The order matters: the record on the next line takes its defaults from the model at
        // construction.
        setModel(c.ports, c.productLine);
        const DeviceSettings s;
        EXPECT_EQ(s.ImageExportChannel.ChannelState, c.image) << c.what;
        EXPECT_EQ(s.ImageExportChannel.TcpPort, c.imagePort) << c.what;
        EXPECT_EQ(s.CommandChannel.ChannelState, c.command) << c.what;
        EXPECT_EQ(s.CommandChannel.TcpPort, c.commandPort) << c.what;
        EXPECT_EQ(s.DataExportChannel.ChannelState, c.dataExport) << c.what;
        EXPECT_EQ(s.DataExportChannel.TcpPort, c.dataExportPort) << c.what;
        EXPECT_EQ(s.TriggerMode, c.trigger) << c.what;
    }
}

// Restoring differs from constructing. A new record on this model has port 0 in its channels, but
// SetDefaults leaves addresses and ports as they were, here 1234 and not 0, while channel states,
// delimiters and the other fields checked go back to their defaults.
TEST_F(DeviceSettingsTest, RestoringDefaultsKeepsTheAddressesAndPortsWithoutEthernet) {
    setModel(Ports::SerialOnly);
    DeviceSettings s;
    setEveryField(s);
    s.SetDefaults();
    EXPECT_EQ(s.EthernetSettings.IpAddress, 0x0A000005);
    EXPECT_EQ(static_cast<uint32_t>(s.EthernetSettings.IpMask), 0xFFFF0000u);
    EXPECT_EQ(static_cast<uint32_t>(s.EthernetSettings.IpGWAddress), 0xC0A800FEu);
    EXPECT_EQ(s.ImageExportChannel.TcpPort, 1234);
    EXPECT_EQ(s.CommandChannel.TcpPort, 2345);
    EXPECT_EQ(s.DataExportChannel.ChannelState, kChannelSerial);
    EXPECT_EQ(s.DataExportChannel.TcpPort, -3456);
    EXPECT_EQ(s.SensorName[0], u'\0');
    EXPECT_EQ(s.SensorName[5], u'\0');
    EXPECT_EQ(s.UartSettings.BaudRate, 115200);
    EXPECT_EQ(tokenText(s.CommandChannel.FieldDelim), ",");
    EXPECT_EQ(s.CommandChannel.StringDelim.Rsvd1, 0);
    EXPECT_EQ(s.ExportTimeout, 1);
}

// Comparing the two documents covers the written fields without listing them, so a field that
// CopyFrom forgets shows as a difference from the default in the copy.
TEST_F(DeviceSettingsTest, CopyTakesEveryField) {
    DeviceSettings source;
    setEveryField(source);
    source.DevConfigVersion = 0x010001;
    DeviceSettings copy;
    copy.CopyFrom(source);
    EXPECT_EQ(toXml(copy), toXml(source));
    // Checked directly because the document cannot show it: the writer puts in 1.0.2 even when the
    // record holds 0.
    EXPECT_EQ(copy.DevConfigVersion, 0x010001u);
    // A channel can also be copied on its own, and its delimiters must come along with their
    // reserved numbers.
    CommandChannel channel;
    channel.CopyFrom(source.CommandChannel);
    EXPECT_EQ(channel.TcpPort, 2345);
    EXPECT_EQ(channel.StringDelim.Rsvd2, -8);
    EXPECT_EQ(tokenText(channel.EOFDelim), "\n");
}

// The 252nd character is the terminating zero, so 300 characters are cut to 251. The shorter name
// set afterwards needs its own terminator, or the rest of the long name would follow it.
TEST_F(DeviceSettingsTest, SensorNameKeepsAtMost251Characters) {
    DeviceSettings s;
    const std::u16string longName(300, u'n');
    s.SetSensorName(longName.c_str());
    EXPECT_EQ(std::u16string(s.SensorName), longName.substr(0, 251));
    s.SetSensorName(u"Short");
    EXPECT_EQ(std::u16string(s.SensorName), u"Short");
}

// Written for each model, the document passes xmllint, python reads every
// key in its order, and XPath finds the values a reader expects (one shell
// for the three, as the programs start slowly under the sanitizers).
TEST_F(DeviceSettingsTest, DocumentOfEveryModelReadsBackWithPublicTools) {
    const std::string settings = "/TarvekVisionSensor/Node[@type=\"DeviceSettings\"]";
    // One concat returns five values on a single line, parted by '|': version, address, mask, the
    // command channel's field delimiter and the data export state. The expression uses only double
    // quotes inside, because the shell command wraps it in single quotes.
    const std::string values =
        "concat(" + settings + "/Obj[@name=\"DevConfigVersion\"]/@val, \"|\", " + settings +
        "/Node[@type=\"EthernetSettings\"]/Obj[@name=\"IpAddress\"]/@val, \"|\", " + settings +
        "/Node[@type=\"EthernetSettings\"]/Obj[@name=\"IpMask\"]/@val, \"|\", "
        "//Node[@type=\"CommandChannel\"]/Node[@type=\"CommToolToken\"][@name=\"FieldDelim\"]"
        "/Obj[@name=\"TokData\"]/@val, \"|\", "
        "//Node[@type=\"DataExportChannel\"]/Obj[@name=\"ChannelState\"]/@val)";
    struct Case {
        Ports ports;
        const char* values;
    };
    const Case cases[] = {{Ports::Ethernet, "1.0.2|-1062731775|-256|2c|20"},
                          {Ports::SerialOnly, "1.0.2|-1062731775|-256|2c|10"},
                          {Ports::None, "1.0.2|-1062731775|-256|2c|0"}};
    for (const Case& c : cases) {
        setModel(c.ports);
        const std::string text = toXml(DeviceSettings());
        // rfind with position 0 tries only the start of the text, so this means "begins with".
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n", 0), 0u);
        const std::string path = saved::scratchFile("DevConf.xml");
        saved::writeFile(path, text);
        // Chained with &&, so a program that fails stops the rest and the output falls short of
        // what is expected. The first xmllint call prints nothing for a well-formed file, which
        // leaves the XPath line and then the script's "ok".
        const saved::Command checks = saved::runCommand(
            "xmllint --noout " + path + " && xmllint --xpath '" + values + "' " + path + " && " +
            QUELO_PYTHON + " " + QUELO_SOURCE_DIR + "/tests/datastore/settings/devconf_keys.py " + path);
        EXPECT_EQ(checks.output, std::string(c.values) + "\nok\n");
        std::remove(path.c_str());
    }
}

// Compares names, order and values with a list written out by hand, so a key that is misspelt or
// two fields that are swapped are caught even if writer and reader agree with each other.
TEST_F(DeviceSettingsTest, EveryFieldIsWrittenUnderItsKey) {
    DeviceSettings s;
    setEveryField(s);
    const saved::Command python = pythonCheck(toXml(s), true);
    // Stops here on failure, as the script's message is more useful than a long difference between
    // two listings.
    ASSERT_EQ(python.status, 0) << python.output;
    // The lines are in document order, which is not the order of assignment in setEveryField:
    // InspLogMode comes before FailHoldTime, for instance. Delimiters are shown as Python bytes,
    // so a line feed appears as a backslash and an n, and the single quote is put in double
    // quotes. The Profinet keys sit under ProfinetModuleMap, a shorter name than the member has.
    EXPECT_EQ(
        python.output,
        "ok\n"
        "DevConfigVersion=1.0.2\n"
        "SensorName=Line 4 \u00e9\u20ac\n"
        "InputPolarity=1\nActivePullup=0\n"
        "Output1Mode=1\nOutput1Function=4\nOutput1Width=11\nOutput1PatternNumber=2\n"
        "Output1PatternSort=3\nOutput1Map=5\nOutput1MapFunction=1\n"
        "Output2Mode=0\nOutput2Function=8\nOutput2Width=12\nOutput2PatternNumber=3\n"
        "Output2PatternSort=2\nOutput2Map=6\nOutput2MapFunction=1\n"
        "Output3Mode=1\nOutput3Function=16\nOutput3Width=13\nOutput3PatternNumber=4\n"
        "Output3PatternSort=3\nOutput3Map=7\nOutput3MapFunction=0\n"
        "OutputNPNPNP=1\nInspLogMode=2\nFailHoldTime=14\nDisplayTimeout=600\n"
        "LanguageIndex=9\nStartupInspection=15\nOptimizeDisplayResponse=2\n"
        "UartSettings/BaudRate=9600\nUartSettings/DataBits=7\nUartSettings/DataParity=1\n"
        "UartSettings/StopBits=2\n"
        "EthernetSettings/IpAddress=167772165\nEthernetSettings/IpMask=-65536\n"
        "EthernetSettings/IpGWAddress=-1062731522\n"
        "IndustrialEthSettings/IndustrialEthMode=4\nIndustrialEthSettings/IndustrialEthMap=1\n"
        "IndustrialEthSettings/IndustrialEth32BitFormat=1\n"
        "IndustrialEthSettings/IndustrialEthStringByteLength=1\n"
        "IndustrialEthSettings/IndustrialEthStringFormat=0\n"
        "IndustrialEthSettings/IndustrialEthEnableDetailedLogging=1\n"
        "ImageExportChannel/ChannelState=20\nImageExportChannel/TcpPort=1234\n"
        "ImageExportChannel/ExpImgType=3\nImageExportChannel/ExpImgAnnEnabled=1\n"
        "CommandChannel/ChannelState=10\nCommandChannel/TcpPort=2345\n"
        "CommandChannel/FieldDelim/Enabled=1\nCommandChannel/FieldDelim/Length=1\n"
        "CommandChannel/FieldDelim/Rsvd1=0\nCommandChannel/FieldDelim/Rsvd2=0\n"
        "CommandChannel/FieldDelim/TokData=b';'\n"
        "CommandChannel/EOFDelim/Enabled=1\nCommandChannel/EOFDelim/Length=1\n"
        "CommandChannel/EOFDelim/Rsvd1=0\nCommandChannel/EOFDelim/Rsvd2=0\n"
        "CommandChannel/EOFDelim/TokData=b'\\n'\n"
        "CommandChannel/StringDelim/Enabled=0\nCommandChannel/StringDelim/Length=1\n"
        "CommandChannel/StringDelim/Rsvd1=7\nCommandChannel/StringDelim/Rsvd2=-8\n"
        "CommandChannel/StringDelim/TokData=b\"'\"\n"
        "DataExportChannel/ChannelState=0\nDataExportChannel/TcpPort=-3456\n"
        "DataExportChannel/SOFDelim/Enabled=1\nDataExportChannel/SOFDelim/Length=1\n"
        "DataExportChannel/SOFDelim/Rsvd1=0\nDataExportChannel/SOFDelim/Rsvd2=0\n"
        "DataExportChannel/SOFDelim/TokData=b'<'\n"
        "DataExportChannel/FieldDelim/Enabled=1\nDataExportChannel/FieldDelim/Length=1\n"
        "DataExportChannel/FieldDelim/Rsvd1=0\nDataExportChannel/FieldDelim/Rsvd2=0\n"
        "DataExportChannel/FieldDelim/TokData=b'|'\n"
        "DataExportChannel/EOFDelim/Enabled=1\nDataExportChannel/EOFDelim/Length=1\n"
        "DataExportChannel/EOFDelim/Rsvd1=0\nDataExportChannel/EOFDelim/Rsvd2=0\n"
        "DataExportChannel/EOFDelim/TokData=b'\\x03'\n"
        "DataToExport/PassFailEnabled=1\nDataToExport/InspNameEnabled=1\n"
        "DataToExport/SensorResultNameEnabled=1\n"
        "DataToExport/SensorResultPassFailEnabled=1\n"
        "DataToExport/SensorResultExecTimeEnabled=1\nDataToExport/AreaCountEnabled=0\n"
        "DataToExport/MatchCountEnabled=0\nDataToExport/BlemishCountEnabled=0\n"
        "DataToExport/SortNamesEnabled=0\nDataToExport/SortNumbersEnabled=1\n"
        "DataToExport/ToolResultEnabled=0\nDataToExport/FrameNumberEnabled=1\n"
        "DataToExport/InspTimeEnabled=1\nDataToExport/AreaRangeEnabled=1\n"
        "DataToExport/BlemishEdgeLenRangeEnabled=1\nDataToExport/MatchPercentEnabled=1\n"
        "DataToExport/SortPercentMatchEnabled=1\nDataToExport/SortCountEnabled=1\n"
        "DataToExport/BarcodeTypeEnabled=1\nDataToExport/BarcodeCountEnabled=1\n"
        "DataToExport/BarcodeDataEnabled=0\nDataToExport/BarcodeDataLengthEnabled=1\n"
        "CustomIEMap/SensorNameEnabled=1\nCustomIEMap/SensorTypeIdEnabled=0\n"
        "CustomIEMap/AreaCountEnabled=0\nCustomIEMap/AreaRangeMinEnabled=1\n"
        "CustomIEMap/AreaRangeMaxEnabled=1\nCustomIEMap/AreaToolCount=1\n"
        "CustomIEMap/BlemishCountEnabled=0\nCustomIEMap/BlemishMinEdgeLengthEnabled=1\n"
        "CustomIEMap/BlemishMaxEdgeLengthEnabled=1\nCustomIEMap/BlemishToolCount=2\n"
        "CustomIEMap/MatchCountEnabled=0\nCustomIEMap/MatchMinPercentEnabled=1\n"
        "CustomIEMap/MatchMaxPercentEnabled=1\nCustomIEMap/MatchToolCount=3\n"
        "CustomIEMap/SortPatternMapEnabled=0\nCustomIEMap/SortMinPercentEnabled=1\n"
        "CustomIEMap/SortMaxPercentEnabled=1\nCustomIEMap/SortToolCount=4\n"
        "CustomIEMap/SortPatternCountEnabled0=0\nCustomIEMap/SortPatternCountEnabled1=1\n"
        "CustomIEMap/SortPatternCountEnabled2=1\nCustomIEMap/SortPatternCountEnabled3=1\n"
        "CustomIEMap/SortPatternCountEnabled4=1\nCustomIEMap/SortPatternCountEnabled5=1\n"
        "CustomIEMap/SortPatternCountEnabled6=1\nCustomIEMap/SortPatternCountEnabled7=1\n"
        "CustomIEMap/SortPatternCountEnabled8=1\nCustomIEMap/SortPatternCountEnabled9=1\n"
        "CustomIEMap/SortPatternCountEnabled10=1\n"
        "ProfinetModuleMap/Profinet_InspRst_Enabled=0\n"
        "ProfinetModuleMap/Profinet_DevCtrl_Enabled=0\n"
        "ProfinetModuleMap/Profinet_MarqCtrl_Enabled=1\n"
        "ProfinetModuleMap/Profinet_CCReq_Enabled=1\n"
        "ProfinetModuleMap/Profinet_CCResp_Enabled=1\n"
        "ProfinetModuleMap/Profinet_SenOut_Enabled=1\n"
        "ProfinetModuleMap/Profinet_MarqMultiEnabled=1\n"
        "ProfinetModuleMap/Profinet_MARQCTRL_StringSize=64\n"
        "ProfinetModuleMap/Profinet_CCReq_StringSize=48\n"
        "ProfinetModuleMap/Profinet_CCResp_StringSize=96\n"
        "ProfinetModuleMap/Profinet_SenOut_ModuleSize=200\n"
        "ExportTimeout=-1\nTriggerMode=512\nInternalTriggerPeriod=16\n"
        "InternalStrobeMode=2\nExternalStrobeMode=1\nSameCodeTimeout=3600000\n");
}

TEST_F(DeviceSettingsTest, WritingThenReadingGivesBackEveryField) {
    DeviceSettings s;
    setEveryField(s);
    const std::string text = toXml(s);
    // Reading happens on a different model on purpose. The new record starts with channels off,
    // ports 0 and trigger mode 1, so a field the reader missed would not match by having the same
    // default.
    setModel(Ports::None, 1);
    DeviceSettings read;
    ASSERT_TRUE(fromXml(read, text)) << printed;
    // Accepting a document in which nothing is skipped must be silent.
    EXPECT_EQ(printed, "");
    EXPECT_EQ(read.DevConfigVersion, kCurrentDevConfigVersion);
    EXPECT_EQ(toXml(read), text);
    EXPECT_EQ(std::u16string(read.SensorName), u"Line 4 \u00e9\u20ac");
    // The string delimiter is one byte long, so byte 1 is its terminator.
    EXPECT_EQ(read.CommandChannel.StringDelim.TokData[1], 0);
}

TEST_F(DeviceSettingsTest, VersionsUpToTheCurrentOneAreRead) {
    struct Case {
        const char* version;
        bool read;
        uint32_t packed;
    };
    const Case cases[] = {
        {"1.0.2", true, 0x010002}, {"1.0.1", true, 0x010001},     {"1.0", true, 0x010000},
        {"0.9.9", true, 0x000909}, {"1.0.3", false, 0x010003},    {"2.0.0", false, 0x020000},
        {"1.1", false, 0x010100},  {"-1.0.0", false, 0xFFFF0000},
    };
    const std::string text = toXml(DeviceSettings());
    for (const Case& c : cases) {
        DeviceSettings s;
        // A marker: the document holds 0, so 1 afterwards means that no settings were taken from
        // it.
        s.InputPolarity = 1;
        const std::string versioned =
            edit::replaced(text, "val=\"1.0.2\"", std::string("val=\"") + c.version + "\"");
        EXPECT_EQ(fromXml(s, versioned), c.read) << c.version;
        // The version is stored even when the document is refused, so a caller can tell which
        // version it met.
        EXPECT_EQ(s.DevConfigVersion, c.packed) << c.version;
        EXPECT_EQ(s.InputPolarity, c.read ? 0 : 1) << c.version;
        EXPECT_EQ(ParseDevConfigVersion(c.version), c.packed) << c.version;
    }
    // Text without a number gives 0, and a fourth part is ignored.
    EXPECT_EQ(ParseDevConfigVersion("abc"), 0u);
    EXPECT_EQ(ParseDevConfigVersion("1.2.3.4"), 0x010203u);
    EXPECT_EQ(GetCurrentDevConfigVersion(), 0x010002u);
}

// Written by tests/fixtures/make_devconf_fixtures.py without the program:
// attributes in another order, upper-case digits, an unknown key, a
// version before the current one; every number not listed there is 1.
TEST_F(DeviceSettingsTest, ReadsADocumentWrittenByAScript) {
    const std::string text =
        saved::readText(std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/devconf/full.xml");
    DeviceSettings s;
    // Everything below depends on this read, so a failure ends the test and shows what the reader
    // printed.
    ASSERT_TRUE(fromXml(s, text)) << printed;
    EXPECT_EQ(s.DevConfigVersion, 0x010001u);
    EXPECT_EQ(std::u16string(s.SensorName), u"Caf\u00e9 \u20ac");
    // Since unlisted numbers are 1 in this document, a field showing 1 was read as such, while
    // DataBits keeps 8 because 1 is not an accepted value. -1408237568 is 0xAC100000, that is
    // 172.16.0.0. DisplayTimeout is at its upper limit.
    const FieldValue values[] = {
        {"InputPolarity", s.InputPolarity, 1},
        {"ActivePullup", s.ActivePullup, 0},
        {"Output2Width", s.Output2Width, 750},
        {"Output3Map", s.Output3Map, 99},
        {"Output2Function", s.Output2Function, 1},
        {"DisplayTimeout", s.DisplayTimeout, 28800},
        {"LanguageIndex", s.LanguageIndex, 7},
        {"StartupInspection", s.StartupInspection, 30},
        {"BaudRate", s.UartSettings.BaudRate, 2400},
        {"DataBits 1 is skipped", s.UartSettings.DataBits, 8},
        {"StopBits", s.UartSettings.StopBits, 1},
        {"IpAddress", s.EthernetSettings.IpAddress, -1408237568},
        {"IpMask", s.EthernetSettings.IpMask, 1},
        {"image ChannelState", s.ImageExportChannel.ChannelState, 10},
        {"command TcpPort", s.CommandChannel.TcpPort, 40000},
        {"ExpImgType", s.ImageExportChannel.ExpImgType, 6},
        {"AreaToolCount", s.CustomIEMap.AreaToolCount, 12},
        {"SortPatternCountEnabled10", s.CustomIEMap.SortPatternCountEnabled[10], 1},
        {"Profinet_SenOut_ModuleSize", s.ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize,
         1024},
        {"BarcodeDataLengthEnabled", s.DataToExport.BarcodeDataLengthEnabled, 1},
        {"ExportTimeout", s.ExportTimeout, -1},
        {"TriggerMode", s.TriggerMode, 256},
        {"InternalTriggerPeriod", s.InternalTriggerPeriod, 10000},
        {"SameCodeTimeout", s.SameCodeTimeout, 3600000},
        {"ExternalStrobeMode", s.ExternalStrobeMode, 1},
    };
    expectValues(values);
    EXPECT_EQ(tokenText(s.CommandChannel.FieldDelim), "\t");
    EXPECT_EQ(s.CommandChannel.FieldDelim.Rsvd1, -2);
    EXPECT_EQ(s.CommandChannel.FieldDelim.Rsvd2, 3);
    EXPECT_EQ(tokenText(s.CommandChannel.StringDelim), "");
    // 128 bytes fill the token completely, so it is compared by count and has no terminator.
    EXPECT_EQ(tokenText(s.DataExportChannel.SOFDelim), std::string(128, '\x02'));
    EXPECT_EQ(tokenText(s.DataExportChannel.EOFDelim), "\r\n");
}

// A value out of range is skipped, and the record keeps what it held.
TEST_F(DeviceSettingsTest, ValuesOutOfRangeAreSkipped) {
    // One edit to a default document: the key, the value it holds there, the value put in its
    // place, how to fetch the field, and what the field must hold after reading.
    struct Case {
        const char* key;
        const char* stored;
        const char* value;
        // Returns int32_t, so one table serves both the numbers and the one-byte flags, which
        // widen.
        std::function<int32_t(const DeviceSettings&)> field;
        int32_t expected;
    };
    const auto baud = [](const DeviceSettings& s) { return s.UartSettings.BaudRate; };
    const auto display = [](const DeviceSettings& s) { return s.DisplayTimeout; };
    const auto trigger = [](const DeviceSettings& s) { return s.TriggerMode; };
    const auto exportTimeout = [](const DeviceSettings& s) { return s.ExportTimeout; };
    const auto state = [](const DeviceSettings& s) { return s.ImageExportChannel.ChannelState; };
    const auto port = [](const DeviceSettings& s) { return s.ImageExportChannel.TcpPort; };
    const auto flag = [](const DeviceSettings& s) { return s.DataToExport.PassFailEnabled; };
    const auto logging = [](const DeviceSettings& s) {
        return s.IndustrialEthSettings.IndustrialEthEnableDetailedLogging;
    };
    const auto function = [](const DeviceSettings& s) { return s.Output1Function; };
    const auto size = [](const DeviceSettings& s) {
        return s.ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize;
    };
    // Expected equal to stored means the value was skipped. The display time-out is accepted from
    // 30 to 28800, both included, so 29 and 28801 leave 300. Not every field is checked that way:
    // port -9 and module size 12345 are taken as they are, and PassFailEnabled turns 7 into 1,
    // while the detailed logging flag skips 2. Trigger mode 48 is accepted although this model's
    // default is 1.
    const Case cases[] = {
        {"BaudRate", "115200", "4800", baud, 115200},
        {"BaudRate", "115200", "230400", baud, 230400},
        {"DisplayTimeout", "300", "29", display, 300},
        {"DisplayTimeout", "300", "30", display, 30},
        {"DisplayTimeout", "300", "28800", display, 28800},
        {"DisplayTimeout", "300", "28801", display, 300},
        {"TriggerMode", "1", "48", trigger, 48},
        {"TriggerMode", "1", "3", trigger, 1},
        {"ExportTimeout", "1", "0", exportTimeout, 1},
        {"ExportTimeout", "1", "5", exportTimeout, 1},
        {"ExportTimeout", "1", "-1", exportTimeout, -1},
        {"ChannelState", "20", "15", state, 20},
        {"TcpPort", "32200", "-9", port, -9},
        {"PassFailEnabled", "0", "7", flag, 1},
        {"IndustrialEthEnableDetailedLogging", "0", "2", logging, 0},
        {"Output1Function", "1", "3", function, 1},
        {"Output1Function", "1", "1024", function, 1024},
        {"Profinet_SenOut_ModuleSize", "32", "12345", size, 12345},
    };
    // A model outside the barcode-reading line: trigger mode 48 is not its own.
    setModel(Ports::Ethernet, 1);
    const std::string text = toXml(DeviceSettings());
    for (const Case& c : cases) {
        // Name, type and old value are matched together, so the number alone cannot match some
        // other key.
        const std::string from = std::string("name=\"") + c.key + "\" type=\"i32\" val=\"";
        const std::string changed =
            edit::replaced(text, from + c.stored + "\"", from + c.value + "\"");
        // Guards against an edit that found nothing, say after a default has changed; the cases
        // expecting the stored value would then pass without testing anything.
        ASSERT_NE(changed, text) << c.key;
        DeviceSettings s;
        ASSERT_TRUE(fromXml(s, changed)) << c.key;
        EXPECT_EQ(c.field(s), c.expected) << c.key << " " << c.value;
    }
    DeviceSettings s;
    // An absent ExportTimeout is set to 1 and does not keep the 7 held before, unlike an
    // out-of-range value, which leaves the field as it was.
    s.ExportTimeout = 7;
    ASSERT_TRUE(fromXml(s, edit::withoutLine(text, "name=\"ExportTimeout\"")));
    EXPECT_EQ(s.ExportTimeout, 1) << "an absent export time-out";
}

TEST_F(DeviceSettingsTest, MissingSubRecordKeepsWhatTheRecordHeld) {
    DeviceSettings written;
    setEveryField(written);
    const std::string text = toXml(written);
    // Cuts out the text from the opening tag to the first closing tag behind it. That is the right
    // one because UartSettings has no nodes nested inside it.
    const size_t begin = text.find("<Node type=\"UartSettings\">");
    const size_t end = text.find("</Node>", begin) + std::strlen("</Node>");
    ASSERT_NE(begin, std::string::npos);
    DeviceSettings s;
    ASSERT_TRUE(fromXml(s, text.substr(0, begin) + text.substr(end)));
    // The document was written with 9600 and 7, so these are the new record's own values; the two
    // checks after them show that the rest was still read.
    EXPECT_EQ(s.UartSettings.BaudRate, 115200);
    EXPECT_EQ(s.UartSettings.DataBits, 8);
    EXPECT_EQ(s.InputPolarity, 1);
    EXPECT_EQ(s.EthernetSettings.IpAddress, 0x0A000005);
}

// A token is its bytes: a full token of 128 bytes has no terminator and
// comes back whole; the document's "Length" does not count.
TEST_F(DeviceSettingsTest, TokensAreCountedBytes) {
    DeviceSettings s;
    const std::string full(kTokenBytes, 'T');
    // 136 characters go in and the first 128 stay.
    s.CommandChannel.FieldDelim.SetText((full + "overflow").c_str());
    EXPECT_EQ(tokenText(s.CommandChannel.FieldDelim), full);
    const std::string text = toXml(s);
    DeviceSettings read;
    ASSERT_TRUE(fromXml(read, text));
    EXPECT_EQ(read.CommandChannel.FieldDelim.Length, kTokenBytes);
    EXPECT_EQ(tokenText(read.CommandChannel.FieldDelim), full);

    struct Case {
        const char* what;
        std::string document;
        int32_t length;
        std::string bytes;
    };
    // TokData is written as hexadecimal, two digits to a byte, so the default comma is 2c.
    const std::string field = "name=\"TokData\" type=\"i8ary\" val=\"";
    const std::string tokenData = field + std::string(2 * kTokenBytes, '0').replace(0, 2, "54");
    const std::string defaults = toXml(DeviceSettings());
    const std::string comma = field + "2c\"";
    // 400 digits are 200 bytes, of which 128 are kept. 41004200 is four bytes, and its expected
    // string is given a count because a C string would end at the first zero. The length follows
    // the bytes even when the document says 99. Missing or unreadable data gives an empty token
    // and does not make the read fail.
    const Case cases[] = {
        {"more bytes than a token holds are cut",
         edit::replaced(defaults, comma, field + std::string(400, 'a') + "\""), kTokenBytes,
         std::string(kTokenBytes, '\xaa')},
        {"bytes with a zero among them", edit::replaced(defaults, comma, field + "41004200\""), 4,
         std::string("A\0B\0", 4)},
        {"the Length value is overruled",
         edit::replaced(defaults, "name=\"Length\" type=\"i32\" val=\"1\"",
                        "name=\"Length\" type=\"i32\" val=\"99\""),
         1, ","},
        {"no TokData", edit::withoutLine(defaults, comma), 0, ""},
        {"TokData that is not hexadecimal", edit::replaced(defaults, comma, field + "zz\""), 0, ""},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.document, defaults) << c.what;
        DeviceSettings t;
        // Neither a default nor an expected value, so a token that the reader left untouched would
        // be noticed.
        t.CommandChannel.FieldDelim.SetText("old");
        ASSERT_TRUE(fromXml(t, c.document)) << c.what;
        EXPECT_EQ(t.CommandChannel.FieldDelim.Length, c.length) << c.what;
        EXPECT_EQ(tokenText(t.CommandChannel.FieldDelim), c.bytes) << c.what;
        // A full token has no byte behind its text to look at: index 128 lies past the array.
        if (c.length < kTokenBytes) {
            EXPECT_EQ(t.CommandChannel.FieldDelim.TokData[c.length], 0) << c.what;
        }
    }
}

// Unlike a value out of range, which is skipped, a fault in the frame of the document refuses it
// as a whole and leaves the settings unchanged.
TEST_F(DeviceSettingsTest, RefusesWhatIsNotADeviceSettingsDocument) {
    const std::string text = toXml(DeviceSettings());
    struct Case {
        const char* what;
        std::string document;
    };
    const Case cases[] = {
        {"text that does not parse", text.substr(0, text.size() / 2)},
        {"another root", edit::replaced(text, "TarvekVisionSensor>", "Other>")},
        {"no platform", edit::withoutLine(text, "name=\"Platform\"")},
        {"no firmware version", edit::withoutLine(text, "name=\"FWVersion\"")},
        {"no settings node", edit::replaced(text, "type=\"DeviceSettings\"", "type=\"Settings\"")},
        {"no version", edit::withoutLine(text, "name=\"DevConfigVersion\"")},
        {"an empty text", ""},
    };
    for (const Case& c : cases) {
        DeviceSettings s;
        // The documents hold 0, the default, so a 4 afterwards shows that nothing was applied
        // before the refusal.
        s.LanguageIndex = 4;
        EXPECT_FALSE(fromXml(s, c.document)) << c.what;
        EXPECT_EQ(s.LanguageIndex, 4) << c.what;
    }
    DeviceSettings s;
    // Null text, a capacity of 0 and a missing heap are each refused with a plain false.
    EXPECT_FALSE(s.FromXml(nullptr, 10, &work.heap));
    EXPECT_FALSE(s.FromXml(text.data(), 0, &work.heap));
    EXPECT_FALSE(s.FromXml(text.data(), static_cast<uint32_t>(text.size()), nullptr));
}

// The buffer holds what was read of the file: the text ends at its first
// zero byte or at the capacity, whichever comes first.
TEST_F(DeviceSettingsTest, ReadsUpToTheCapacityOrTheFirstZeroByte) {
    const std::string text = toXml(DeviceSettings());
    // The capacity includes the 100 zero bytes; if they counted as text, they would follow the
    // closing root tag.
    std::string padded = text + std::string(100, '\0');
    DeviceSettings s;
    EXPECT_TRUE(s.FromXml(padded.data(), static_cast<uint32_t>(padded.size()), &work.heap));
    // A vector has no terminator behind its last element, as a std::string has, so the reader must
    // stop by the capacity alone.
    std::vector<char> exact(text.begin(), text.end());
    EXPECT_TRUE(s.FromXml(exact.data(), static_cast<uint32_t>(exact.size()), &work.heap));
}

TEST_F(DeviceSettingsTest, WritingNeverPassesTheBuffer) {
    DeviceSettings s;
    const std::string text = toXml(s);
    // The 64 extra bytes of '#' stand behind the size given to ToXml, and any change in them is a
    // write past the end.
    std::vector<char> buffer(text.size() + 64, '#');
    // Starts at a value no outcome produces, so the 0 after a failure must come from ToXml.
    uint32_t length = 99;
    // Exactly the text's length, which is one byte too few because the terminating zero needs room
    // as well.
    const uint32_t small = static_cast<uint32_t>(text.size());
    // Keeps whatever the failing write prints out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s.ToXml(buffer.data(), small, &work.heap, length));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(length, 0u);
    for (size_t i = small; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], '#') << i;
    // One byte more is enough, and the length returned does not count the terminator.
    EXPECT_TRUE(s.ToXml(buffer.data(), small + 1, &work.heap, length));
    EXPECT_EQ(length, small);
    // A null buffer, a capacity of 0 and a missing heap must give false, not a crash.
    EXPECT_FALSE(s.ToXml(nullptr, 100, &work.heap, length));
    EXPECT_FALSE(s.ToXml(buffer.data(), 0, &work.heap, length));
    EXPECT_FALSE(s.ToXml(buffer.data(), small + 1, nullptr, length));
}

} // namespace
