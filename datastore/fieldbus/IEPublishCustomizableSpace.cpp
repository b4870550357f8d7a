/*
 * Fills a block of 16-bit registers with tool results for an industrial Ethernet protocol, and can
 * describe the same layout as text. Update sets the formats, clears the registers, sets their
 * count and base and, for a custom map, calls UpdateCustomMap. There a CustomSpaceLayout walks the
 * tool kinds, tools and enabled fields once, and each step both adds a text line and writes the
 * value, so the description and the data agree. All writes go through SetRegister16 and
 * SetRegister32, which apply the byte and word order and drop what lies outside the space.
 */
#include "datastore/fieldbus/IEPublishCustomizableSpace.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/system/SystemData.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Modbus input registers are by convention numbered from 30001, so register 0 is shown as 30001.
constexpr int32_t kModbusNumberOffset = 30001;
// The sensor-output module's own map: the space is left cleared.
constexpr int32_t kDefaultSensorOutputModuleSize = 200;
constexpr int32_t kCustomMap = 1;
constexpr int32_t kNameCharacterRegisters = 10;
constexpr int32_t kNameCharacters = 2 * kNameCharacterRegisters;
constexpr int32_t kRegistersPerPrintedRow = 10;

// Changes only the numbers in the text; the registers written are the same.
bool isModbusNumbered(int32_t mode) {
    return mode == kIndustrialEthModbus || mode == kIndustrialEthPccc;
}

// A tool count as the editor offers it; a stored count comes unchecked from
// the configuration.
int32_t toolCountOf(int32_t stored) {
    return std::clamp(stored, 0, kCustomMapMaxTools);
}

// The lines go after what the text already holds, cut at its size and
// always terminated; the count is of the lines' full length.
class MapText {
public:
    // A buffer with no capacity is not written to, but wanted stays true, so the lines are still
    // built and their length counted.
    MapText(char* buffer, int32_t capacity)
        : wanted(buffer != nullptr), text(capacity > 0 ? buffer : nullptr), size(capacity) {
        if (text == nullptr)
            return;
        // Looks at most at size - 1 bytes, so a buffer without a terminator gets one in its last
        // byte.
        used = static_cast<int32_t>(strnlen(text, static_cast<size_t>(size - 1)));
        text[used] = '\0';
    }

    void append(const char* line, int32_t length) {
        total += length;
        if (text == nullptr)
            return;
        // Cannot be negative, since used never passes size - 1. With a size of 100 and 90 used, a
        // line of 30 is cut to 9 characters and the terminator goes to byte 99, while total still
        // grows by 30.
        const int32_t n = std::min(length, size - 1 - used);
        std::memcpy(text + used, line, static_cast<size_t>(n));
        used += n;
        text[used] = '\0';
    }

    bool counting() const { return wanted; }
    int32_t length() const { return total; }

private:
    bool wanted = false;
    char* text = nullptr;
    int32_t size = 0;
    int32_t used = 0;
    int32_t total = 0;
};

// This and the other value functions cast without a check. They rely on kKinds, which pairs each
// field table with the tool type searched for.
uint32_t areaCount(const Insp::Tool& tool, int32_t) {
    return static_cast<uint32_t>(static_cast<const Insp::AreaTool&>(tool).myResultBlobCount);
}

// Answers 0 when there is no blob or the index lies outside the list, so an index that names no
// blob is never followed.
uint32_t areaOfBlob(const Insp::AreaTool& area, int32_t index) {
    if (area.myResultBlobCount <= 0 || index < 0 || index >= area.myResultBlobs.count)
        return 0;
    return static_cast<uint32_t>(area.myResultBlobs[index].area);
}

uint32_t areaMin(const Insp::Tool& tool, int32_t) {
    const auto& area = static_cast<const Insp::AreaTool&>(tool);
    return areaOfBlob(area, area.myResultIndexOfSmallestBlob);
}

uint32_t areaMax(const Insp::Tool& tool, int32_t) {
    const auto& area = static_cast<const Insp::AreaTool&>(tool);
    return areaOfBlob(area, area.myResultIndexOfLargestBlob);
}

const Insp::BlemishTool& blemishOf(const Insp::Tool& tool) {
    return static_cast<const Insp::BlemishTool&>(tool);
}

uint32_t blemishCount(const Insp::Tool& tool, int32_t) {
    return static_cast<uint32_t>(blemishOf(tool).myResultPixelCount);
}

uint32_t blemishMin(const Insp::Tool& tool, int32_t) {
    return static_cast<uint32_t>(blemishOf(tool).myResultSmallestValidSegment);
}

uint32_t blemishMax(const Insp::Tool& tool, int32_t) {
    return static_cast<uint32_t>(blemishOf(tool).myResultLargestValidSegment);
}

const VC::MatchList& matchesOf(const Insp::Tool& tool) {
    return static_cast<const Insp::MatchTool&>(tool).myResultMatches;
}

uint32_t matchCount(const Insp::Tool& tool, int32_t) {
    return static_cast<uint32_t>(static_cast<const Insp::MatchTool&>(tool).myResultMatchCount);
}

uint32_t matchMin(const Insp::Tool& tool, int32_t) {
    const VC::MatchList& matches = matchesOf(tool);
    // An empty list has no quality to report, so 0 is published and the list is not searched.
    return matches.count > 0 ? static_cast<uint32_t>(VC::minQuality(matches, matches.count)) : 0;
}

uint32_t matchMax(const Insp::Tool& tool, int32_t) {
    const VC::MatchList& matches = matchesOf(tool);
    return matches.count > 0 ? static_cast<uint32_t>(VC::maxQuality(matches, matches.count)) : 0;
}

const Insp::SortTool& sortOf(const Insp::Tool& tool) {
    return static_cast<const Insp::SortTool&>(tool);
}

// One bit a stored slot, the first slot in bit 0: matches in the first and the third slot give 5.
// The field has one register, so addField passes on the low 16 bits only.
uint32_t sortPatternMap(const Insp::Tool& tool, int32_t) {
    uint32_t map = 0;
    for (int32_t slot = Insp::kFirstStoredSlot; slot <= Insp::kLastStoredSlot; ++slot)
        if (sortOf(tool).getMatchCount(slot) > 0)
            map |= 1u << (slot - Insp::kFirstStoredSlot);
    return map;
}

uint32_t sortTotal(const Insp::Tool& tool, int32_t) {
    return static_cast<uint32_t>(sortOf(tool).getTotalMatchCount());
}

uint32_t sortSlotCount(const Insp::Tool& tool, int32_t slot) {
    return static_cast<uint32_t>(sortOf(tool).getMatchCount(slot));
}

uint32_t sortMin(const Insp::Tool& tool, int32_t) {
    const Insp::SortTool& sort = sortOf(tool);
    return sort.getTotalMatchCount() > 0 ? static_cast<uint32_t>(sort.getOverallMinQuality()) : 0;
}

uint32_t sortMax(const Insp::Tool& tool, int32_t) {
    const Insp::SortTool& sort = sortOf(tool);
    return sort.getTotalMatchCount() > 0 ? static_cast<uint32_t>(sort.getOverallMaxQuality()) : 0;
}

// A field of a kind. The Sort pattern counts share one row: `slots` rows
// from `slot` on, each enabled by its own SortPatternCountEnabled index.
struct FieldRow {
    const char* label; // a format taking the slot
    int32_t registers; // 1: 16-bit, 2: 32-bit
    // A pointer to member lets the constant tables name a flag without a settings object. Null
    // means the flag is SortPatternCountEnabled at the row's slot.
    uint8_t CustomIEMap::*enable;
    uint32_t (*value)(const Insp::Tool& tool, int32_t slot);
    int32_t slot = 0;
    int32_t slots = 1;
};

// The order of the rows is the order of the registers, here and in the tables below. A row added,
// moved or widened shifts all that follows it, and with it the addresses a reader of the space has
// to use.
const FieldRow kAreaFields[] = {
    {"Area Count", 2, &CustomIEMap::AreaCountEnabled, areaCount},
    {"Area Range Min", 2, &CustomIEMap::AreaRangeMinEnabled, areaMin},
    {"Area Range Max", 2, &CustomIEMap::AreaRangeMaxEnabled, areaMax},
};

const FieldRow kBlemishFields[] = {
    {"Blemish Count", 2, &CustomIEMap::BlemishCountEnabled, blemishCount},
    {"Blemish Edge Length Min", 2, &CustomIEMap::BlemishMinEdgeLengthEnabled, blemishMin},
    {"Blemish Edge Length Max", 2, &CustomIEMap::BlemishMaxEdgeLengthEnabled, blemishMax},
};

const FieldRow kMatchFields[] = {
    {"Match Count", 2, &CustomIEMap::MatchCountEnabled, matchCount},
    {"Match Min Percent", 1, &CustomIEMap::MatchMinPercentEnabled, matchMin},
    {"Match Max Percent", 1, &CustomIEMap::MatchMaxPercentEnabled, matchMax},
};

// "Sort Count" is enabled by index 0 of SortPatternCountEnabled, and each pattern count by the
// index of its own slot.
const FieldRow kSortFields[] = {
    {"Sort Pattern Map", 1, &CustomIEMap::SortPatternMapEnabled, sortPatternMap},
    {"Sort Count", 1, nullptr, sortTotal, 0},
    {"Sort Pattern %d Count", 1, nullptr, sortSlotCount, Insp::kFirstStoredSlot,
     Insp::kLastStoredSlot - Insp::kFirstStoredSlot + 1},
    {"Sort Min Percent Match", 1, &CustomIEMap::SortMinPercentEnabled, sortMin},
    {"Sort Max Percent Match", 1, &CustomIEMap::SortMaxPercentEnabled, sortMax},
};

struct KindRow {
    const char* word;
    // Must be the type that the value functions of fields cast to.
    int32_t toolType;
    int32_t CustomIEMap::*toolCount;
    const FieldRow* fields;
    int32_t fieldCount;
};

// Takes the number of rows from the array itself, so fieldCount cannot fall out of step with the
// table.
template <size_t N>
constexpr KindRow kind(const char* word, int32_t type, int32_t CustomIEMap::*count,
                       const FieldRow (&fields)[N]) {
    return {word, type, count, fields, static_cast<int32_t>(N)};
}

// The kinds lie in the space in this order, so a greater number of Area tools moves all the others
// up.
const KindRow kKinds[] = {
    kind("Area", Insp::kAreaTool, &CustomIEMap::AreaToolCount, kAreaFields),
    kind("Blemish", Insp::kBlemishTool, &CustomIEMap::BlemishToolCount, kBlemishFields),
    kind("Match", Insp::kMatchTool, &CustomIEMap::MatchToolCount, kMatchFields),
    kind("Sort", Insp::kSortTool, &CustomIEMap::SortToolCount, kSortFields),
};

// One walk of the space's layout: the current register, the numbering of
// the protocol and the tool whose registers are written.
class CustomSpaceLayout {
public:
    // Keeps references to the space, the settings and the text, so it must not outlive the call
    // that made it.
    CustomSpaceLayout(IEPublishCustomizableSpace& target, const DeviceSettings& settings,
                      MapText& lines)
        : space(target), map(settings.CustomIEMap),
          mode(settings.IndustrialEthSettings.IndustrialEthMode), text(lines) {
        byteNumbering = mode == kIndustrialEthProfinet;
        offset = isModbusNumbered(mode) ? kModbusNumberOffset : 0;
        r = byteNumbering ? kProfinetSpaceFirstRegister : kCustomSpaceFirstRegister;
    }

    // The start of the space only until addKind is called, which moves r on.
    int32_t firstRegister() const { return r; }

    // Registers are set aside for the configured number of tools, whether or not the inspection
    // has that many. A missing tool still gets its text lines and moves r, so the tools after it
    // keep their addresses.
    void addKind(const KindRow& k, const ParentBuf* run) {
        const int32_t count = toolCountOf(map.*k.toolCount);
        for (int32_t n = 1; n <= count; ++n) {
            kindWord = k.word;
            toolNumber = n;
            // The search counts from 0, the printed tool number from 1. Without a run there is no
            // tool, and only the text is produced.
            tool = run != nullptr ? run->inspection.findNthToolOfType(n - 1, k.toolType) : nullptr;
            if (IEPublishCustomizableSpace::IsFlagSet(map.SensorNameEnabled))
                addName();
            if (IEPublishCustomizableSpace::IsFlagSet(map.SensorTypeIdEnabled))
                addTypeId(k.toolType);
            for (int32_t i = 0; i < k.fieldCount; ++i)
                addFields(k.fields[i]);
        }
    }

private:
    void addName() {
        const int32_t lengthRegisters = space.GetLongStringLength() ? 2 : 1;
        char type[48];
        std::snprintf(type, sizeof type, "%d-Word Length + %d-ASCII chars", lengthRegisters,
                      kNameCharacters);
        addLine(lengthRegisters + kNameCharacterRegisters, "Name", type);
        if (tool != nullptr)
            writeName(lengthRegisters);
        // Moved on only now, because the line and the name both use r as the field's first
        // register.
        r += lengthRegisters + kNameCharacterRegisters;
    }

    void addTypeId(int32_t toolType) {
        addLine(1, "Type ID", nullptr);
        if (tool != nullptr)
            space.SetRegister16(r, IEPublishCustomizableSpace::SensorTypeIdOf(toolType));
        r += 1;
    }

    void addFields(const FieldRow& field) {
        // A plain field has one slot and passes once. For the pattern counts each enabled slot
        // takes the next free register, so a disabled one leaves no gap.
        for (int32_t slot = field.slot; slot < field.slot + field.slots; ++slot) {
            const uint8_t enabled = field.enable != nullptr ? map.*field.enable
                                                            : map.SortPatternCountEnabled[slot];
            if (IEPublishCustomizableSpace::IsFlagSet(enabled))
                addField(field, slot);
        }
    }

    void addField(const FieldRow& field, int32_t slot) {
        char label[32];
        // Labels without a %d ignore the slot; printf allows surplus arguments.
        std::snprintf(label, sizeof label, field.label, slot);
        addLine(field.registers, label, nullptr);
        if (tool != nullptr) {
            const uint32_t v = field.value(*tool, slot);
            if (field.registers == 2)
                space.SetRegister32(r, v);
            else
                space.SetRegister16(r, static_cast<uint16_t>(v));
        }
        r += field.registers;
    }

    // Without a type text, the width's integer type.
    void addLine(int32_t width, const char* label, const char* type) {
        if (!text.counting())
            return;
        char numbers[32];
        // Profinet counts bytes: two registers from r = 10 are bytes 20-23. Under Modbus numbering
        // the same field reads 30011-30012, and otherwise 10-11.
        if (byteNumbering)
            std::snprintf(numbers, sizeof numbers, "%d-%d", 2 * r, 2 * r + 2 * width - 1);
        else if (width == 1)
            std::snprintf(numbers, sizeof numbers, "%d", r + offset);
        else
            std::snprintf(numbers, sizeof numbers, "%d-%d", r + offset, r + offset + width - 1);
        if (type == nullptr)
            type = width == 2 ? "32-bit integer" : "16-bit integer";
        char line[160];
        // The parts at their longest stay below the 160 bytes, so n is the number of characters
        // really in line, as append needs when it copies them.
        const int n = std::snprintf(line, sizeof line, "%s, %s Sensor (%d), %s, %s\n", numbers,
                                    kindWord, toolNumber, label, type);
        text.append(line, n);
    }

    // The length, then two 8-bit characters a register; a name longer than
    // the registers hold is cut there while its length stays whole.
    void writeName(int32_t lengthRegisters) {
        const char16_t* name = tool->name;
        int32_t length = 0;
        while (length < Insp::kToolNameLength && name[length] != u'\0')
            ++length;
        // For EtherNet/IP the length goes into the first register alone, even when two are set
        // aside. The second is not written and keeps the zero from Clear.
        const bool etherNetIp = mode == kIndustrialEthEtherNetIp;
        if (space.GetLongStringLength() && !etherNetIp)
            space.SetRegister32(r, static_cast<uint32_t>(length));
        else
            space.SetRegister16(r, static_cast<uint16_t>(length));
        const bool highFirst = space.GetStringHighByteFirst() && !etherNetIp;
        // Rounded up, so five characters take three registers, the last with a zero for its second
        // half. Registers past the name are not written and keep what Clear left.
        const int32_t used = std::min((length + 1) / 2, kNameCharacterRegisters);
        for (int32_t k = 0; k < used; ++k) {
            const uint16_t first = name[2 * k] & 0xFF;
            const uint16_t second = 2 * k + 1 < length ? name[2 * k + 1] & 0xFF : 0;
            // For "AB" this gives 0x4142 with the high byte first, else 0x4241. Where swapBytes is
            // set, SetRegister16 turns the result round once more.
            const uint16_t packed = highFirst ? (first << 8 | second) : (second << 8 | first);
            space.SetRegister16(r + lengthRegisters + k, packed);
        }
    }

    IEPublishCustomizableSpace& space;
    const CustomIEMap& map;
    const int32_t mode;
    MapText& text;
    bool byteNumbering = false;
    int32_t offset = 0;
    int32_t r = 0;
    // Null while the registers are laid out for a tool that does not exist: then nothing is
    // written.
    const Insp::Tool* tool = nullptr;
    const char* kindWord = "";
    int32_t toolNumber = 0;
};

} // namespace

// Answers null when there is no memory, and the next call tries again. The object is never
// deleted.
IEPublishCustomizableSpace* IEPublishCustomizableSpace::GetInstance() {
    static IEPublishCustomizableSpace* instance = nullptr;
    if (instance == nullptr)
        instance = new (std::nothrow) IEPublishCustomizableSpace();
    return instance;
}

IEPublishCustomizableSpace::IEPublishCustomizableSpace() = default;

// Without a run the device's own settings are used and only the text is made. The answer is the
// full length of the lines, even where the buffer cut them, or 0 without a buffer. Registers are
// neither cleared nor counted here: Update does that first.
int32_t IEPublishCustomizableSpace::UpdateCustomMap(const ParentBuf* run, char* text,
                                                    int32_t textSize) {
    const DeviceSettings* settings = GetSettingsOf(run);
    // Must come before the walk, which asks for the string length format to know how many
    // registers a name takes.
    ConfigureFormat(settings);
    if (settings == nullptr) {
        std::printf("IEPublishCustomizableSpace::UpdateCustomMap: pDeviceSettings is NULL\n");
        return 0;
    }
    MapText lines(text, textSize);
    CustomSpaceLayout layout(*this, *settings, lines);
    // Must be set before the kinds are added, because each register write is placed relative to
    // it.
    baseRegister = static_cast<uint16_t>(layout.firstRegister());
    for (const KindRow& k : kKinds)
        layout.addKind(k, run);
    return lines.counting() ? lines.length() : 0;
}

// Without a run, or with the protocol disabled, the registers keep their last values.
void IEPublishCustomizableSpace::Update(const ParentBuf* run) {
    if (run == nullptr)
        return;
    const DeviceSettings& settings = run->settings;
    const IndustrialEthSettings& ie = settings.IndustrialEthSettings;
    if (ie.IndustrialEthMode == kIndustrialEthDisabled)
        return;
    ConfigureFormat(&settings);
    // Runs with the old count, before setCount, so a space that shrinks leaves no old values
    // beyond its new end to reappear when it grows again.
    Clear();
    if (ie.IndustrialEthMode == kIndustrialEthProfinet) {
        const ProfinetModuleMapSettings& modules = settings.ProfinetModuleMapSettings;
        // A disabled module leaves the space cleared, with its former count and base.
        if (!IsFlagSet(modules.Profinet_SenOut_Enabled))
            return;
        // The module size is in bytes and a register holds two: 128 bytes make 64 registers.
        setCount(modules.Profinet_SenOut_ModuleSize / 2);
        baseRegister = kProfinetSpaceFirstRegister;
        if (IsMarqProductLine() ||
            modules.Profinet_SenOut_ModuleSize == kDefaultSensorOutputModuleSize)
            return;
    } else {
        setCount(kCustomSpaceDefaultCount);
        baseRegister = kCustomSpaceFirstRegister;
        // Without a custom map the space stays cleared at its default size.
        if (IsMarqProductLine() || ie.IndustrialEthMap != kCustomMap)
            return;
    }
    // A null text turns the lines off, so only the register values are produced.
    UpdateCustomMap(run, nullptr, 0);
}

// Two protocols have fixed formats, and the others follow the settings. Null settings leave the
// former formats in force.
void IEPublishCustomizableSpace::ConfigureFormat(const DeviceSettings* settings) {
    if (settings == nullptr)
        return;
    const IndustrialEthSettings& ie = settings->IndustrialEthSettings;
    switch (ie.IndustrialEthMode) {
    case kIndustrialEthProfinet:
        swapBytes = true;
        // Has to be false here: SetRegister32 tests it before swapBytes and would otherwise store
        // the words without swapping their bytes.
        highWordFirst = false;
        stringHighByteFirst = true;
        longStringLength = true;
        break;
    case kIndustrialEthEtherNetIp:
        swapBytes = false;
        highWordFirst = false;
        stringHighByteFirst = false;
        longStringLength = true;
        break;
    default:
        swapBytes = false;
        highWordFirst = ie.IndustrialEth32BitFormat == 1;
        stringHighByteFirst = ie.IndustrialEthStringFormat == 1;
        longStringLength = ie.IndustrialEthStringByteLength == 1;
        break;
    }
}

int32_t IEPublishCustomizableSpace::Clear() {
    std::fill(registers, registers + registerCount, 0);
    return registerCount;
}

// A module size from the configuration may ask for more than the space holds.
void IEPublishCustomizableSpace::setCount(int64_t count) {
    // Clamped while still 64 bits wide, so the narrowing cannot change the value.
    registerCount = static_cast<int32_t>(std::clamp<int64_t>(count, 0, kCustomSpaceCapacity));
}

// All the registers of a value must lie inside. With base 100 and 10 registers, a 32-bit value
// fits at 108 but not at 109, as 9 + 2 is past 10. The index is left alone on failure.
bool IEPublishCustomizableSpace::indexOf(int32_t r, int32_t width, int32_t& index) const {
    const int64_t i = static_cast<int64_t>(r) - baseRegister;
    if (i < 0 || i + width > registerCount)
        return false;
    index = static_cast<int32_t>(i);
    return true;
}

// Answers -1 outside the space, which no 16-bit value can equal. The value comes as it is stored,
// so under Profinet its bytes are still swapped.
int32_t IEPublishCustomizableSpace::GetRegister(int32_t r) const {
    int32_t i = 0;
    return indexOf(r, 1, i) ? registers[i] : -1;
}

void IEPublishCustomizableSpace::SetRegister16(int32_t r, uint16_t v) {
    int32_t i = 0;
    if (indexOf(r, 1, i))
        registers[i] = swapBytes ? SwapBytes16(v) : v;
}

// 0x12345678 is stored as 1234 5678 with the high word first, as 3412 7856 with swapped bytes, and
// otherwise as 5678 1234. A value that would only half fit is not written at all.
void IEPublishCustomizableSpace::SetRegister32(int32_t r, uint32_t v) {
    int32_t i = 0;
    if (!indexOf(r, 2, i))
        return;
    const uint16_t high = static_cast<uint16_t>(v >> 16);
    const uint16_t low = static_cast<uint16_t>(v);
    if (highWordFirst) {
        registers[i] = high;
        registers[i + 1] = low;
    } else if (swapBytes) {
        registers[i] = SwapBytes16(high);
        registers[i + 1] = SwapBytes16(low);
    } else {
        registers[i] = low;
        registers[i + 1] = high;
    }
}

void IEPublishCustomizableSpace::SetBaseRegister(uint16_t r) {
    if (r < registerCount)
        baseRegister = r;
}

void IEPublishCustomizableSpace::PrintRegisters() const {
    std::printf("IEPublishCustomizableSpace: Custom Space Base Register:%d (decimal)\n",
                baseRegister);
    std::printf("  Register Map: decimal addresses, hexadecimal values:\n");
    for (int32_t first = 0; first < registerCount; first += kRegistersPerPrintedRow) {
        // The number at the start of a row is an index into the space; the base register is not
        // added to it.
        std::printf("%06d: ", first);
        for (int32_t i = first; i < first + kRegistersPerPrintedRow; ++i) {
            if (i < registerCount)
                std::printf("%04x ", registers[i]);
            else
                std::printf("   ");
        }
        std::printf("\n");
    }
}

// The pointer leads into the run itself, so it is good only as long as the run is.
const DeviceSettings* IEPublishCustomizableSpace::GetSettingsOf(const ParentBuf* run) {
    return run != nullptr ? &run->settings : &GetDeviceSettings();
}

// These numbers are published in the registers, so they are spelled out here and do not depend on
// the values of the tool constants. An unknown type gives 0.
uint16_t IEPublishCustomizableSpace::SensorTypeIdOf(int32_t toolType) {
    switch (toolType) {
    case Insp::kBarcodeTool:
        return 1;
    case Insp::kAreaTool:
        return 2;
    case Insp::kBlemishTool:
        return 3;
    case Insp::kMatchTool:
        return 4;
    case Insp::kSortTool:
        return 5;
    default:
        return 0;
    }
}

uint16_t IEPublishCustomizableSpace::SwapBytes16(uint16_t v) {
    // The shift is done in int, and the cast drops the bits above 16: 0x1234 becomes 0x3412.
    return static_cast<uint16_t>(v << 8 | v >> 8);
}

// Reverses all four bytes, so 0x12345678 becomes 0x78563412; the order of the words changes too,
// unlike in SetRegister32, which swaps inside each word.
uint32_t IEPublishCustomizableSpace::SwapBytes32(uint32_t v) {
    return (v << 24) | ((v << 8) & 0x00FF0000u) | ((v >> 8) & 0x0000FF00u) | (v >> 24);
}
