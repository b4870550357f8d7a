/*
 * Fills the customizable register space from an inspection run and checks registers, address lines
 * and format flags for each protocol. ConfigureFormat turns the Ethernet settings into byte, word
 * and string order; UpdateCustomMap walks the custom map, writes the tools' results into
 * consecutive registers and appends one text line for each field; Update sizes and clears the
 * space before that. Base, count and format stay in the space between calls, so several tests
 * switch protocols on one object to show that nothing of the previous one remains. Registers are
 * first filled with a marker where a test must tell a written zero from an untouched register.
 */
#include "datastore/fieldbus/IEPublishCustomizableSpace.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/system/SystemData.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBarcodeLine = 2;
constexpr uint32_t kGeneralLine = 1;
// What a register holds that nothing wrote.
constexpr uint16_t kUntouched = 0xEEEE;

// Sets the edition and the global device model; just the product line differs between calls. The
// fixture moves to the general line and its TearDown goes back to the barcode line.
void setProductLine(uint32_t productLine) {
    SetEdition(Edition::Marq);
    GetDeviceModelInfo().SetFields(2, 0, productLine, 1, 1, 1, 0, 2);
}

// Every field of the custom map off and no tools asked for.
void clearMap(CustomIEMap& map) {
    map = CustomIEMap();
}

// getline drops the line ends, so a text that ends in a newline gives no extra empty line and an
// empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test gets its own run and its own space, not the shared instance. The run starts without
// tools, with a cleared map, and with MODBUS and the custom map selected, so a test only switches
// on the fields it needs.
class CustomSpace : public ::testing::Test {
protected:
    void SetUp() override {
        setProductLine(kGeneralLine);
        run = std::make_unique<ParentBuf>();
        clearMap(map());
        ie() = IndustrialEthSettings();
        ie().IndustrialEthMode = kIndustrialEthModbus;
        ie().IndustrialEthMap = 1;
    }
    void TearDown() override {
        // Some tests write to the global settings, so they are reset for whatever test comes next.
        GetDeviceSettings().SetDefaults();
        setProductLine(kBarcodeLine);
    }

    // Both accessors return references into the run, so a change made through them is what the
    // next UpdateCustomMap or Update reads.
    CustomIEMap& map() { return run->settings.CustomIEMap; }
    IndustrialEthSettings& ie() { return run->settings.IndustrialEthSettings; }

    // ToolKind must be the class that belongs to `type`, since the cast is not checked. The tool
    // is added at the tail, so the first tool of a kind becomes sensor (1) of that kind.
    template <class ToolKind> ToolKind& addTool(int32_t type, const char16_t* name) {
        Insp::Tool* tool = nullptr;
        EXPECT_EQ(run->inspection.createToolAtTail(type, name, &tool), kInspOk);
        return *static_cast<ToolKind*>(tool);
    }

    // Every register of the space marked as not written.
    void markAll() {
        // SetRegister16 swaps the bytes under PROFINET, so the marker is swapped beforehand to be
        // stored as kUntouched. Both halves of 0xEEEE are equal, so either order gives the same
        // value. Only registers inside the present base and count are marked, so a change of
        // format or base has to come before this call.
        const bool swap = space->GetSwapBytes();
        for (int32_t r = 0; r < space->GetRegisterCount(); ++r)
            space->SetRegister16(space->GetBaseRegister() + r,
                                 swap ? IEPublishCustomizableSpace::SwapBytes16(kUntouched)
                                      : kUntouched);
    }

    // Kept as int32_t because GetRegister answers -1 outside the space, which a 16-bit value could
    // not tell from 0xFFFF.
    std::vector<int32_t> registersFrom(int32_t first, int32_t n) const {
        std::vector<int32_t> values;
        for (int32_t r = first; r < first + n; ++r)
            values.push_back(space->GetRegister(r));
        return values;
    }

    std::string lines(const ParentBuf* from, int32_t* returned = nullptr) {
        // Zeroed, because UpdateCustomMap appends to the text already in the buffer; without a
        // terminator at the start the lines would not begin at its first character.
        std::vector<char> text(20480, '\0');
        const int32_t n = space->UpdateCustomMap(from, text.data(), 20480);
        if (returned != nullptr)
            *returned = n;
        return text.data();
    }

    std::unique_ptr<ParentBuf> run;
    std::unique_ptr<IEPublishCustomizableSpace> space =
        std::make_unique<IEPublishCustomizableSpace>();
};

TEST(CustomSpaceInstance, IsMadeOnceWithTheDefaultLayout) {
    IEPublishCustomizableSpace* space = IEPublishCustomizableSpace::GetInstance();
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(IEPublishCustomizableSpace::GetInstance(), space);
    EXPECT_EQ(space->GetRegisterCount(), 112);
    // Registers 55 to 55 + 112 - 1 = 166 are in use, which is why 166 is read below as the last
    // one.
    EXPECT_EQ(space->GetBaseRegister(), 55);
    EXPECT_TRUE(space->GetStringHighByteFirst());
    EXPECT_FALSE(space->GetSwapBytes() || space->GetHighWordFirst() ||
                 space->GetLongStringLength());
    EXPECT_EQ(space->GetRegister(55), 0);
    EXPECT_EQ(space->GetRegister(166), 0);
}

TEST_F(CustomSpace, FormatFlagsFollowTheProtocol) {
    // PROFINET and EtherNet/IP fix the four flags whatever the settings say. MODBUS, PCCC and the
    // disabled mode take word order, character order and length size from the settings, where only
    // a 1 switches a flag on; a 2 counts as off. The byte swap belongs to PROFINET alone.
    const struct {
        const char* what;
        int32_t mode, word, text, length;
        bool swap, highWord, highByte, longLength;
    } cases[] = {
        {"PROFINET ignores the formats", 4, 1, 0, 0, true, false, true, true},
        {"EtherNet/IP ignores the formats", 2, 1, 1, 0, false, false, false, true},
        {"MODBUS, all 0", 1, 0, 0, 0, false, false, false, false},
        {"MODBUS, all 1", 1, 1, 1, 1, false, true, true, true},
        {"PCCC, MSW first only", 3, 1, 0, 0, false, true, false, false},
        {"disabled, 4-byte length only", 0, 0, 0, 1, false, false, false, true},
        {"a format of 2 is not 1", 1, 2, 2, 2, false, false, false, false},
    };
    for (const auto& c : cases) {
        DeviceSettings settings;
        settings.IndustrialEthSettings.IndustrialEthMode = c.mode;
        settings.IndustrialEthSettings.IndustrialEth32BitFormat = c.word;
        settings.IndustrialEthSettings.IndustrialEthStringFormat = c.text;
        settings.IndustrialEthSettings.IndustrialEthStringByteLength = c.length;
        space->ConfigureFormat(&settings);
        EXPECT_EQ(space->GetSwapBytes(), c.swap) << c.what;
        EXPECT_EQ(space->GetHighWordFirst(), c.highWord) << c.what;
        EXPECT_EQ(space->GetStringHighByteFirst(), c.highByte) << c.what;
        EXPECT_EQ(space->GetLongStringLength(), c.longLength) << c.what;
        // Null settings must leave the flags as the call before set them.
        space->ConfigureFormat(nullptr);
        EXPECT_EQ(space->GetSwapBytes(), c.swap) << c.what << ": no settings change nothing";
    }
}

TEST_F(CustomSpace, NumbersTheLinesByProtocol) {
    map().AreaToolCount = 1;
    map().SensorNameEnabled = 1;
    map().SensorTypeIdEnabled = 1;
    map().AreaCountEnabled = 1;
    // The same three fields are numbered in three ways. MODBUS and PCCC print the register plus
    // 30001, so 55 becomes 30056; a name takes 1 + 10 registers and ends at 30066. EtherNet/IP
    // prints the register itself and reserves two for the length: 55 to 66. PROFINET prints byte
    // offsets from register 2, so the name's 12 registers are bytes 4 to 27. The last two cases go
    // back and forth, since the base must follow the protocol each time.
    const struct {
        const char* what;
        int32_t mode;
        uint16_t base;
        const char* text;
    } cases[] = {
        {"MODBUS", 1, 55,
         "30056-30066, Area Sensor (1), Name, 1-Word Length + 20-ASCII chars\n"
         "30067, Area Sensor (1), Type ID, 16-bit integer\n"
         "30068-30069, Area Sensor (1), Area Count, 32-bit integer\n"},
        {"PCCC", 3, 55,
         "30056-30066, Area Sensor (1), Name, 1-Word Length + 20-ASCII chars\n"
         "30067, Area Sensor (1), Type ID, 16-bit integer\n"
         "30068-30069, Area Sensor (1), Area Count, 32-bit integer\n"},
        {"EtherNet/IP", 2, 55,
         "55-66, Area Sensor (1), Name, 2-Word Length + 20-ASCII chars\n"
         "67, Area Sensor (1), Type ID, 16-bit integer\n"
         "68-69, Area Sensor (1), Area Count, 32-bit integer\n"},
        {"PROFINET", 4, 2,
         "4-27, Area Sensor (1), Name, 2-Word Length + 20-ASCII chars\n"
         "28-29, Area Sensor (1), Type ID, 16-bit integer\n"
         "30-33, Area Sensor (1), Area Count, 32-bit integer\n"},
        {"MODBUS right after PROFINET", 1, 55,
         "30056-30066, Area Sensor (1), Name, 1-Word Length + 20-ASCII chars\n"
         "30067, Area Sensor (1), Type ID, 16-bit integer\n"
         "30068-30069, Area Sensor (1), Area Count, 32-bit integer\n"},
        {"PROFINET right after MODBUS", 4, 2,
         "4-27, Area Sensor (1), Name, 2-Word Length + 20-ASCII chars\n"
         "28-29, Area Sensor (1), Type ID, 16-bit integer\n"
         "30-33, Area Sensor (1), Area Count, 32-bit integer\n"},
    };
    for (const auto& c : cases) {
        // Only the mode is changed: UpdateCustomMap takes over the format and the base itself. The
        // run has no tools here, yet the lines appear, because they come from the map.
        ie().IndustrialEthMode = c.mode;
        int32_t returned = 0;
        EXPECT_EQ(lines(run.get(), &returned), c.text) << c.what;
        EXPECT_EQ(returned, static_cast<int32_t>(std::strlen(c.text))) << c.what;
        EXPECT_EQ(space->GetBaseRegister(), c.base) << c.what;
    }
}

TEST_F(CustomSpace, EveryFieldHasItsLineInTheTableOrder) {
    CustomIEMap& m = map();
    m.SensorTypeIdEnabled = 1;
    m.AreaCountEnabled = m.AreaRangeMinEnabled = m.AreaRangeMaxEnabled = 1;
    m.BlemishCountEnabled = m.BlemishMinEdgeLengthEnabled = m.BlemishMaxEdgeLengthEnabled = 1;
    m.MatchCountEnabled = m.MatchMinPercentEnabled = m.MatchMaxPercentEnabled = 1;
    m.SortPatternMapEnabled = m.SortMinPercentEnabled = m.SortMaxPercentEnabled = 1;
    // Element 0 is the total and prints as Sort Count; element n prints as Sort Pattern n Count.
    m.SortPatternCountEnabled[0] = m.SortPatternCountEnabled[3] = 1;
    m.SortPatternCountEnabled[10] = 1;
    m.AreaToolCount = m.BlemishToolCount = m.MatchToolCount = m.SortToolCount = 1;
    const std::vector<std::string> expected = {
        "30056, Area Sensor (1), Type ID, 16-bit integer",
        "30057-30058, Area Sensor (1), Area Count, 32-bit integer",
        "30059-30060, Area Sensor (1), Area Range Min, 32-bit integer",
        "30061-30062, Area Sensor (1), Area Range Max, 32-bit integer",
        "30063, Blemish Sensor (1), Type ID, 16-bit integer",
        "30064-30065, Blemish Sensor (1), Blemish Count, 32-bit integer",
        "30066-30067, Blemish Sensor (1), Blemish Edge Length Min, 32-bit integer",
        "30068-30069, Blemish Sensor (1), Blemish Edge Length Max, 32-bit integer",
        "30070, Match Sensor (1), Type ID, 16-bit integer",
        "30071-30072, Match Sensor (1), Match Count, 32-bit integer",
        "30073, Match Sensor (1), Match Min Percent, 16-bit integer",
        "30074, Match Sensor (1), Match Max Percent, 16-bit integer",
        "30075, Sort Sensor (1), Type ID, 16-bit integer",
        "30076, Sort Sensor (1), Sort Pattern Map, 16-bit integer",
        "30077, Sort Sensor (1), Sort Count, 16-bit integer",
        "30078, Sort Sensor (1), Sort Pattern 3 Count, 16-bit integer",
        "30079, Sort Sensor (1), Sort Pattern 10 Count, 16-bit integer",
        "30080, Sort Sensor (1), Sort Min Percent Match, 16-bit integer",
        "30081, Sort Sensor (1), Sort Max Percent Match, 16-bit integer",
    };
    EXPECT_EQ(linesOf(lines(run.get())), expected);

    // The 19 lines keep their order under PROFINET, but as byte offsets. They cover 26 registers,
    // so the last is register 2 + 25 = 27, which is bytes 54 and 55.
    ie().IndustrialEthMode = kIndustrialEthProfinet;
    const std::vector<std::string> bytes = linesOf(lines(run.get()));
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes[0], "4-5, Area Sensor (1), Type ID, 16-bit integer");
    EXPECT_EQ(bytes[18], "54-55, Sort Sensor (1), Sort Max Percent Match, 16-bit integer");
}

TEST_F(CustomSpace, ThirtyTwoBitWordsMatchPythonStructPack) {
    // For 0x12345678 the script gives 0x5678 0x1234 with the low word first, 0x1234 0x5678 with
    // the high word first and 0x3412 0x7856 for PROFINET.
    const uint32_t values[] = {0x12345678u, 0xA1B2C3D4u, 0x000000FFu, 0xFFFF0000u};
    std::string arguments;
    for (uint32_t v : values)
        arguments += " " + std::to_string(v);
    // LSW first: the value little-endian; MSW first: big-endian; PROFINET:
    // the big-endian bytes read as little-endian registers.
    const std::string oracle = RunPython("custom_space_words", R"(
import struct, sys
for v in map(int, sys.argv[1:]):
    lsw = struct.unpack('<HH', struct.pack('<I', v))
    msw = struct.unpack('>HH', struct.pack('>I', v))
    pn = struct.unpack('<HH', struct.pack('>I', v))
    print(*lsw, *msw, *pn)
)",
                                         arguments);
    std::istringstream expected(oracle);
    const int32_t modes[] = {kIndustrialEthModbus, kIndustrialEthModbus, kIndustrialEthProfinet};
    for (uint32_t v : values) {
        // The three formats run in the order in which the script prints its pairs, so one stream
        // can be read straight through. Format 1 is the MODBUS case with the high word first.
        for (int32_t i = 0; i < 3; ++i) {
            DeviceSettings settings;
            settings.IndustrialEthSettings.IndustrialEthMode = modes[i];
            settings.IndustrialEthSettings.IndustrialEth32BitFormat = i == 1 ? 1 : 0;
            space->ConfigureFormat(&settings);
            space->SetRegister32(60, v);
            // No register reads as -2, so a pair left unread cannot match by chance.
            int32_t first = -2, second = -2;
            expected >> first >> second;
            EXPECT_EQ(registersFrom(60, 2), (std::vector<int32_t>{first, second}))
                << std::hex << v << " in format " << i;
        }
    }
    // The newline after the last number keeps the stream good; output that is too short or not
    // numeric leaves it failed.
    EXPECT_TRUE(expected.good()) << oracle;
}

TEST_F(CustomSpace, SixteenBitValuesSwapUnderProfinetOnly) {
    // No format was configured yet, so the value is stored as given.
    space->SetRegister16(55, 0x1234);
    EXPECT_EQ(space->GetRegister(55), 0x1234);
    DeviceSettings profinet;
    profinet.IndustrialEthSettings.IndustrialEthMode = kIndustrialEthProfinet;
    space->ConfigureFormat(&profinet);
    space->SetRegister16(55, 0x1234);
    EXPECT_EQ(space->GetRegister(55), 0x3412);
    EXPECT_EQ(IEPublishCustomizableSpace::SwapBytes32(0x12345678u), 0x78563412u);
}

TEST_F(CustomSpace, NamesPackTwoCharactersARegister) {
    map().AreaToolCount = 1;
    map().SensorNameEnabled = 1;
    const int32_t U = kUntouched;
    // The length register tells the full length even when the text is cut: 25 characters give 25,
    // followed by the first 20 in ten registers. Five characters use three registers, the last
    // half filled with zero, and what lies behind a name stays untouched. U+4E41 keeps only its
    // low byte 0x41, so with Z it packs to 0x415A. EtherNet/IP ignores both string settings: it
    // packs low byte first and skips the second length register without writing it.
    const struct {
        const char* what;
        int32_t mode, textFormat, lengthFormat;
        const char16_t* name;
        std::vector<int32_t> registers; // from 55, the 12 that a name can use
    } cases[] = {
        {"five characters, high byte first", 1, 1, 0, u"ABCDE",
         {5, 0x4142, 0x4344, 0x4500, U, U, U, U, U, U, U, U}},
        {"five characters, low byte first", 1, 0, 0, u"ABCDE",
         {5, 0x4241, 0x4443, 0x0045, U, U, U, U, U, U, U, U}},
        {"25 characters keep 20 and tell 25", 1, 1, 0, u"ABCDEFGHIJKLMNOPQRSTUVWXY",
         {25, 0x4142, 0x4344, 0x4546, 0x4748, 0x494A, 0x4B4C, 0x4D4E, 0x4F50, 0x5152, 0x5354, U}},
        {"4-byte length, LSW first", 1, 1, 1, u"AB", {2, 0, 0x4142, U, U, U, U, U, U, U, U, U}},
        {"4-byte length, MSW first", 3, 1, 1, u"AB", {0, 2, 0x4142, U, U, U, U, U, U, U, U, U}},
        {"EtherNet/IP writes one length register, low byte first", 2, 1, 1, u"ABC",
         {3, U, 0x4241, 0x0043, U, U, U, U, U, U, U, U}},
        {"only the low 8 bits of a character", 1, 1, 0, u"\u4E41Z",
         {2, 0x415A, U, U, U, U, U, U, U, U, U, U}},
    };
    for (const auto& c : cases) {
        // The tool of the case before is removed, so that the new one is the first Area tool and
        // lands at register 55.
        run->inspection.removeAllTools();
        addTool<Insp::AreaTool>(Insp::kAreaTool, c.name);
        ie().IndustrialEthMode = c.mode;
        // The high word comes first in the PCCC case only, which turns the 4-byte length 2 into
        // the registers 0 and 2.
        ie().IndustrialEth32BitFormat = c.mode == kIndustrialEthPccc ? 1 : 0;
        ie().IndustrialEthStringFormat = c.textFormat;
        ie().IndustrialEthStringByteLength = c.lengthFormat;
        space->ConfigureFormat(&run->settings);
        markAll();
        // A null text still writes the registers; only the lines are left out.
        space->UpdateCustomMap(run.get(), nullptr, 0);
        EXPECT_EQ(registersFrom(55, 12), c.registers) << c.what;
    }
}

TEST_F(CustomSpace, ProfinetNamesSwapEveryRegister) {
    map().AreaToolCount = 1;
    map().SensorNameEnabled = 1;
    ie().IndustrialEthMode = kIndustrialEthProfinet;
    addTool<Insp::AreaTool>(Insp::kAreaTool, u"ABC");
    // The update moves the base to 2 by itself, so the registers are read from there. AB packs to
    // 0x4142 and is stored as 0x4241; the length bytes 00 00 00 03 become 0 and 0x0300.
    space->UpdateCustomMap(run.get(), nullptr, 0);
    // Length 3 in PROFINET's 32-bit order, then "AB" and "C\0" high byte
    // first, each register byte-swapped.
    EXPECT_EQ(registersFrom(2, 4), (std::vector<int32_t>{0, 0x0300, 0x4241, 0x0043}));
}

TEST_F(CustomSpace, WritesEachKindsResultsFromTheRun) {
    CustomIEMap& m = map();
    m.SensorTypeIdEnabled = 1;
    m.AreaCountEnabled = m.AreaRangeMinEnabled = m.AreaRangeMaxEnabled = 1;
    m.BlemishCountEnabled = m.BlemishMinEdgeLengthEnabled = m.BlemishMaxEdgeLengthEnabled = 1;
    m.MatchCountEnabled = m.MatchMinPercentEnabled = m.MatchMaxPercentEnabled = 1;
    m.SortPatternMapEnabled = m.SortMinPercentEnabled = m.SortMaxPercentEnabled = 1;
    for (uint8_t& flag : m.SortPatternCountEnabled)
        flag = 1;
    m.AreaToolCount = m.BlemishToolCount = m.MatchToolCount = m.SortToolCount = 1;

    auto& area = addTool<Insp::AreaTool>(Insp::kAreaTool, u"A");
    ASSERT_TRUE(area.myResultBlobs.reset(3));
    // 70000 does not fit in 16 bits, so it checks both words: 70000 & 0xFFFF = 4464 and 70000 >>
    // 16 = 1.
    for (int32_t size : {40, 70000, 9}) {
        VC::BlobRecord blob;
        blob.area = size;
        area.myResultBlobs.append(blob);
    }
    area.myResultBlobCount = 3;
    // The smallest and largest blob are given by index, and the registers must hold the areas
    // found there: blob 2 with 9 and blob 1 with 70000.
    area.myResultIndexOfSmallestBlob = 2;
    area.myResultIndexOfLargestBlob = 1;
    auto& blemish = addTool<Insp::BlemishTool>(Insp::kBlemishTool, u"B");
    blemish.myResultPixelCount = 123;
    blemish.myResultSmallestValidSegment = 4;
    blemish.myResultLargestValidSegment = 77;
    auto& match = addTool<Insp::MatchTool>(Insp::kMatchTool, u"M");
    ASSERT_TRUE(match.myResultMatches.reset(3));
    // The match tool has no stored extremes here; 61 and 97 must be found among its matches, and
    // neither is the first in the list.
    for (int32_t quality : {88, 61, 97}) {
        VC::FeatureFindMatch found;
        found.quality = quality;
        match.myResultMatches.append(found);
    }
    match.myResultMatchCount = 3;
    auto& sort = addTool<Insp::SortTool>(Insp::kSortTool, u"S");
    // Three pattern slots have matches. Slot n sets bit n - 1 of the pattern map: slots 1, 4 and
    // 10 give 0x001 + 0x008 + 0x200 = 0x0209. The count is 2 + 1 + 3 = 6, the minimum 65 comes
    // from slot 10 and the maximum 91 from slot 4.
    sort.slotMatchCount[1] = 2;
    sort.slotMinQuality[1] = 70;
    sort.slotMaxQuality[1] = 80;
    sort.slotMatchCount[4] = 1;
    sort.slotMinQuality[4] = sort.slotMaxQuality[4] = 91;
    sort.slotMatchCount[10] = 3;
    sort.slotMinQuality[10] = 65;
    sort.slotMaxQuality[10] = 75;
    // Working-slot matches are not counted.
    sort.slotMatchCount[0] = 9;

    markAll();
    space->UpdateCustomMap(run.get(), nullptr, 0);
    // Each row starts with the kind's type id; 32-bit fields take two registers with the low word
    // first, percentages and the Sort fields take one. That makes 7 + 7 + 5 + 15 = 34 registers,
    // so the next one, 89, must still hold the marker.
    const std::vector<int32_t> expected = {
        2,  3, 0, 9, 0, 70000 & 0xFFFF, 70000 >> 16, // Area
        3,  123, 0, 4, 0, 77, 0,                     // Blemish
        4,  3, 0, 61, 97,                            // Match
        5,  0x0209, 6, 2, 0, 0, 1, 0, 0, 0, 0, 0, 3, 65, 91, // Sort
    };
    EXPECT_EQ(registersFrom(55, static_cast<int32_t>(expected.size())), expected);
    EXPECT_EQ(space->GetRegister(55 + static_cast<int32_t>(expected.size())), kUntouched);
}

TEST_F(CustomSpace, ToolsWithoutResultsWriteZeros) {
    CustomIEMap& m = map();
    m.AreaRangeMinEnabled = m.AreaRangeMaxEnabled = 1;
    m.MatchMinPercentEnabled = m.MatchMaxPercentEnabled = 1;
    m.SortMinPercentEnabled = m.SortMaxPercentEnabled = 1;
    m.AreaToolCount = m.MatchToolCount = m.SortToolCount = 1;
    addTool<Insp::AreaTool>(Insp::kAreaTool, u"A");
    addTool<Insp::MatchTool>(Insp::kMatchTool, u"M");
    addTool<Insp::SortTool>(Insp::kSortTool, u"S");
    markAll();
    space->UpdateCustomMap(run.get(), nullptr, 0);
    // The Area limits take two registers each, the four percentages one each: eight zeros, then a
    // register that nothing wrote. An empty result thus overwrites an old value instead of leaving
    // it.
    EXPECT_EQ(registersFrom(55, 9), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, kUntouched}));
}

TEST_F(CustomSpace, AMissingToolKeepsItsRegistersAndItsLines) {
    // Two tools are asked for and one exists. The layout follows the map, so the second sensor
    // keeps its three registers and its lines, and the addresses of fields after it do not depend
    // on which tools an inspection has.
    map().MatchToolCount = 2;
    map().SensorTypeIdEnabled = 1;
    map().MatchCountEnabled = 1;
    auto& match = addTool<Insp::MatchTool>(Insp::kMatchTool, u"M");
    match.myResultMatchCount = 7;
    markAll();
    EXPECT_EQ(linesOf(lines(run.get())),
              (std::vector<std::string>{"30056, Match Sensor (1), Type ID, 16-bit integer",
                                        "30057-30058, Match Sensor (1), Match Count, 32-bit integer",
                                        "30059, Match Sensor (2), Type ID, 16-bit integer",
                                        "30060-30061, Match Sensor (2), Match Count, 32-bit integer"}));
    // Type id 4 and the 32-bit count 7 of the tool that exists; the second sensor's three
    // registers are skipped, not zeroed.
    EXPECT_EQ(registersFrom(55, 6),
              (std::vector<int32_t>{4, 7, 0, kUntouched, kUntouched, kUntouched}));
}

TEST_F(CustomSpace, WithoutARunOnlyTheLinesAreMadeFromTheLiveSettings) {
    GetDeviceSettings().CustomIEMap = CustomIEMap();
    // With a null run the map and the format come from the global settings, which the fixture's
    // own run does not touch.
    CustomIEMap& live = GetDeviceSettings().CustomIEMap;
    live.SortToolCount = 1;
    live.SensorTypeIdEnabled = live.SortPatternMapEnabled = live.SortPatternCountEnabled[0] = 1;
    GetDeviceSettings().IndustrialEthSettings.IndustrialEthMode = kIndustrialEthEtherNetIp;
    markAll();
    EXPECT_EQ(linesOf(lines(nullptr)),
              (std::vector<std::string>{"55, Sort Sensor (1), Type ID, 16-bit integer",
                                        "56, Sort Sensor (1), Sort Pattern Map, 16-bit integer",
                                        "57, Sort Sensor (1), Sort Count, 16-bit integer"}));
    EXPECT_EQ(registersFrom(55, 3), (std::vector<int32_t>{kUntouched, kUntouched, kUntouched}));
    // A new space starts with the high byte first, so false can only come from the EtherNet/IP
    // mode set above.
    EXPECT_FALSE(space->GetStringHighByteFirst()) << "the live settings' format";
}

// Fields are switched on and a tool exists, but the tool counts are 0, and the counts alone decide
// how many sensors are published.
TEST_F(CustomSpace, NoToolsAskedForGiveNoLinesAndWriteNothing) {
    map().SensorNameEnabled = map().SensorTypeIdEnabled = 1;
    addTool<Insp::AreaTool>(Insp::kAreaTool, u"A");
    markAll();
    // Text already in the buffer, which must survive when there is no line to append.
    char text[16] = "kept";
    EXPECT_EQ(space->UpdateCustomMap(run.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(space->GetRegister(55), kUntouched);
    EXPECT_EQ(space->UpdateCustomMap(run.get(), nullptr, 100), 0);
}

TEST_F(CustomSpace, ToolCountsStayInTheEditorsRange) {
    map().SensorTypeIdEnabled = 1;
    // A stored count is held between 0 and 5: -1 gives no sensor, 6 and 70000 give five. Four
    // kinds use the same count, so the text has four times as many lines, 20 at most.
    const struct {
        int32_t stored;
        size_t lines;
    } cases[] = {{-1, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}, {70000, 5}, {65535, 5}};
    for (const auto& c : cases) {
        map().AreaToolCount = map().BlemishToolCount = c.stored;
        map().MatchToolCount = map().SortToolCount = c.stored;
        int32_t returned = 0;
        const std::string text = lines(run.get(), &returned);
        EXPECT_EQ(linesOf(text).size(), 4 * c.lines) << c.stored;
        // Equal only because the buffer in lines() has room for the whole text; a cut text would
        // be shorter than the returned length.
        EXPECT_EQ(returned, static_cast<int32_t>(text.size())) << c.stored;
    }
}

TEST_F(CustomSpace, ACutTextKeepsItsStartAndTheFullLengthIsReturned) {
    map().AreaToolCount = 2;
    map().SensorTypeIdEnabled = 1;
    const std::string full = "30056, Area Sensor (1), Type ID, 16-bit integer\n"
                             "30057, Area Sensor (2), Type ID, 16-bit integer\n";
    // `size` covers the whole buffer: text already there, new lines and the terminator. With 20
    // bytes and HEAD plus newline in front, 20 - 5 - 1 = 14 characters fit. The return value stays
    // the full length of the new lines, so a caller can see that the text was cut.
    const struct {
        const char* what;
        const char* before;
        int32_t size;
        std::string kept;
    } cases[] = {
        {"room for all", "", 200, full},
        {"exactly room for all", "", static_cast<int32_t>(full.size()) + 1, full},
        {"one short", "", static_cast<int32_t>(full.size()), full.substr(0, full.size() - 1)},
        {"cut inside the first line", "", 11, full.substr(0, 10)},
        {"room for the terminator only", "", 1, ""},
        {"after what the text holds", "HEAD\n", 20, "HEAD\n" + full.substr(0, 14)},
    };
    for (const auto& c : cases) {
        // Filled with x behind the starting text, so that the byte at index `size` shows whether
        // anything was written past the limit.
        std::vector<char> text(256, 'x');
        std::strcpy(text.data(), c.before);
        EXPECT_EQ(space->UpdateCustomMap(run.get(), text.data(), c.size),
                  static_cast<int32_t>(full.size()))
            << c.what;
        EXPECT_EQ(std::string(text.data()), c.kept) << c.what;
        EXPECT_EQ(text[c.size], 'x') << c.what << ": nothing past the size";
    }
    // With a size of 0 not even a terminator may be written, but the length is still returned.
    std::vector<char> text(8, 'x');
    EXPECT_EQ(space->UpdateCustomMap(run.get(), text.data(), 0), static_cast<int32_t>(full.size()));
    EXPECT_EQ(text, std::vector<char>(8, 'x')) << "a size of 0 writes nothing";
    std::fill(text.begin(), text.end(), 'y');
    // The first four bytes hold no terminator, so the text counts as full: the fourth byte becomes
    // the terminator and no line is added.
    space->UpdateCustomMap(run.get(), text.data(), 4);
    EXPECT_EQ(std::string(text.data()), "yyy") << "a text without a terminator is ended";
}

TEST_F(CustomSpace, RegisterAccessStaysInsideTheSpace) {
    const struct {
        const char* what;
        int32_t r;
        int32_t value;
    } reads[] = {{"below the base", 54, -1}, {"the first", 55, 0xFFFF}, {"the last", 166, 0x1234},
                 {"past the last", 167, -1}, {"far off", -70000, -1}};
    space->SetRegister16(55, 0xFFFF);
    space->SetRegister16(166, 0x1234);
    // Writes just outside the space on either side are ignored; the reads below find the first and
    // last registers unchanged.
    space->SetRegister16(54, 1);
    space->SetRegister16(167, 1);
    for (const auto& c : reads)
        EXPECT_EQ(space->GetRegister(c.r), c.value) << c.what;

    // A 32-bit value needs two registers. At 166 the second would be 167, at 54 the first lies
    // below the base; in both cases nothing is written, not even the half that would fit. At 165
    // the value just fits, with the low word first.
    space->SetRegister32(166, 0x11112222u);
    EXPECT_EQ(space->GetRegister(166), 0x1234) << "a 32-bit value at the last register";
    space->SetRegister32(54, 0x11112222u);
    EXPECT_EQ(space->GetRegister(55), 0xFFFF) << "a 32-bit value half below the space";
    space->SetRegister32(165, 0x11112222u);
    EXPECT_EQ(registersFrom(165, 2), (std::vector<int32_t>{0x2222, 0x1111}));

    // The values 0 and 111 are taken as they are; 112 and the larger ones tried fall back to 55.
    const struct {
        uint16_t asked, base;
    } bases[] = {{112, 55}, {500, 55}, {65535, 55}, {111, 111}, {0, 0}};
    for (const auto& c : bases) {
        space->SetBaseRegister(c.asked);
        EXPECT_EQ(space->GetBaseRegister(), c.base) << c.asked;
    }
}

TEST_F(CustomSpace, ClearZeroesTheRegistersInUse) {
    space->SetRegister16(55, 7);
    space->SetRegister16(166, 7);
    // Clear returns the number of registers it zeroed.
    EXPECT_EQ(space->Clear(), 112);
    EXPECT_EQ(space->GetRegister(55), 0);
    EXPECT_EQ(space->GetRegister(166), 0);
}

TEST_F(CustomSpace, UpdateSizesTheSpaceForTheProtocol) {
    map().SensorTypeIdEnabled = 1;
    map().AreaToolCount = 1;
    addTool<Insp::AreaTool>(Insp::kAreaTool, u"A");
    ProfinetModuleMapSettings& modules = run->settings.ProfinetModuleMapSettings;
    // Outside PROFINET the space has 112 registers from 55, and the map is written only with the
    // custom map on and the general product line. Under PROFINET the base is 2 and the count is
    // half the module size, held between 0 and 512: 64 bytes give 32, 4096 give 512, and a
    // negative size gives 0. In the typeId column 2 means the Area id was written, 0 that the
    // register was only cleared, and -1 that there is none.
    const struct {
        const char* what;
        int32_t mode, customMap;
        uint8_t senOut;
        int32_t moduleSize;
        uint32_t productLine;
        int32_t count;
        uint16_t base;
        int32_t typeId; // the first register's value
    } cases[] = {
        {"MODBUS custom map", 1, 1, 0, 0, kGeneralLine, 112, 55, 2},
        {"MODBUS automatic map", 1, 0, 0, 0, kGeneralLine, 112, 55, 0},
        {"barcode line", 1, 1, 0, 0, kBarcodeLine, 112, 55, 0},
        {"PROFINET 64 bytes", 4, 0, 1, 64, kGeneralLine, 32, 2, 2},
        {"PROFINET 1024 bytes", 4, 0, 1, 1024, kGeneralLine, 512, 2, 2},
        {"PROFINET default map", 4, 0, 1, 200, kGeneralLine, 100, 2, 0},
        {"PROFINET barcode line", 4, 0, 1, 64, kBarcodeLine, 32, 2, 0},
        {"PROFINET module of 4096", 4, 0, 1, 4096, kGeneralLine, 512, 2, 2},
        {"PROFINET module of -6", 4, 0, 1, -6, kGeneralLine, 0, 2, -1},
        {"PROFINET module of INT_MIN", 4, 0, 1, INT32_MIN, kGeneralLine, 0, 2, -1},
        {"PROFINET module of 2", 4, 0, 1, 2, kGeneralLine, 1, 2, 2},
        {"EtherNet/IP after PROFINET", 2, 1, 0, 0, kGeneralLine, 112, 55, 2},
    };
    for (const auto& c : cases) {
        setProductLine(c.productLine);
        ie().IndustrialEthMode = c.mode;
        ie().IndustrialEthMap = c.customMap;
        modules.Profinet_SenOut_Enabled = c.senOut;
        modules.Profinet_SenOut_ModuleSize = c.moduleSize;
        // Marks the space as the case before left it, so the zeros found afterwards come from this
        // update's clearing.
        markAll();
        space->Update(run.get());
        EXPECT_EQ(space->GetRegisterCount(), c.count) << c.what;
        EXPECT_EQ(space->GetBaseRegister(), c.base) << c.what;
        // The id 2 is stored with its bytes swapped under PROFINET, so the table's 2 stands for
        // 0x0200 there.
        const int32_t typeId = c.mode == kIndustrialEthProfinet ? 0x0200 : 2;
        EXPECT_EQ(space->GetRegister(c.base), c.typeId == 2 ? typeId : c.typeId) << c.what;
        // With a single register the next address lies outside the space and reads -1.
        EXPECT_EQ(space->GetRegister(c.base + 1), c.count > 1 ? 0 : -1) << c.what;
        if (c.count == kCustomSpaceCapacity) {
            EXPECT_EQ(space->GetRegister(c.base + 511), 0) << c.what << ": cleared to the end";
        }
    }
}

TEST_F(CustomSpace, UpdateLeavesTheSpaceAloneWhenThereIsNothingToPublish) {
    map().SensorTypeIdEnabled = 1;
    map().AreaToolCount = 1;
    addTool<Insp::AreaTool>(Insp::kAreaTool, u"A");
    // A value that no update would write here, so it shows whether the space was left alone or
    // cleared.
    space->SetRegister16(55, 9);
    space->Update(nullptr);
    EXPECT_EQ(space->GetRegister(55), 9) << "no run";
    ie().IndustrialEthMode = kIndustrialEthDisabled;
    space->Update(run.get());
    EXPECT_EQ(space->GetRegister(55), 9) << "protocol disabled";

    ie().IndustrialEthMode = kIndustrialEthProfinet;
    run->settings.ProfinetModuleMapSettings.Profinet_SenOut_Enabled = 0;
    // Switching the sensor output off is handled differently from the two cases above: the format
    // is applied and the registers are cleared, but count and base keep their old values.
    space->Update(run.get());
    EXPECT_EQ(space->GetRegister(55), 0) << "sensor output off: cleared";
    EXPECT_EQ(space->GetRegisterCount(), 112) << "sensor output off: count kept";
    EXPECT_EQ(space->GetBaseRegister(), 55);
    EXPECT_TRUE(space->GetSwapBytes()) << "the protocol's format";
}

TEST_F(CustomSpace, PrintsTheSpaceInRowsOfTen) {
    ie().IndustrialEthMode = kIndustrialEthProfinet;
    run->settings.ProfinetModuleMapSettings.Profinet_SenOut_Enabled = 1;
    // 24 bytes make 12 registers, 2 to 13, so the print needs one full row and a second with two
    // values.
    run->settings.ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize = 24;
    space->Update(run.get());
    // Swapped when stored, so 0xAB prints as ab00. The number in front of each row counts from the
    // start of the space, not from the base: register 13 is the second value of row 000010. Eight
    // missing values are padded with three blanks each.
    space->SetRegister16(2, 0xAB);
    space->SetRegister16(13, 0xFFFF);
    testing::internal::CaptureStdout();
    space->PrintRegisters();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "IEPublishCustomizableSpace: Custom Space Base Register:2 (decimal)\n"
              "  Register Map: decimal addresses, hexadecimal values:\n"
              "000000: ab00 0000 0000 0000 0000 0000 0000 0000 0000 0000 \n"
              "000010: 0000 ffff " + std::string(8 * 3, ' ') + "\n");
}

TEST(CustomSpaceHelpers, SensorTypeIdsByToolType) {
    // The type numbers are written out, so renumbering the tool kinds would fail here. Types
    // without a sensor id, negative and unknown ones included, give 0.
    const struct {
        int32_t type;
        uint16_t id;
    } cases[] = {{7, 1}, {1, 2}, {5, 3}, {3, 4}, {8, 5}, {2, 0}, {6, 0}, {0, 0}, {-1, 0}, {9, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IEPublishCustomizableSpace::SensorTypeIdOf(c.type), c.id) << c.type;
}

} // namespace
