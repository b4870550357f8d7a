/*
 * Turns the stored map settings into the text of the map file and writes it with CR LF line ends.
 * BuildIEMapText checks the size, writes the heading lines and then picks a layout: a short one
 * for PROFINET, or the fixed head, the customizable space and the fixed tail for the other modes.
 * WriteIEMapFile takes the finished text, and both report a status that the caller must check.
 */
#include "gui/comms/IndustrialEthernetMapFile.h"

#include "datastore/fieldbus/IEPublishCustomizableSpace.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "gui/comms/IndustrialEthernetCustomMapCheckLists.h"
#include "inspection/ProductDefaults.h"
#include "platform/host/HostFiles.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int32_t kRegisterOffset = 30001; // MODBUS and PCCC number from here

// A line of the fixed part: its first and last word (equal for one word).
struct FixedLine {
    int32_t first;
    int32_t last;
    const char* label;
};

// Word numbers count from zero and both ends are inclusive. The head ends at 54 and the tail
// starts at 167, which leaves 55 to 166 for the customizable lines between them.
const FixedLine kFixedHead[] = {
    {0, 0, "Coil ACK Bits, 16-bit integer"},
    {1, 1, "Output Coil Bits, 16-bit integer"},
    {2, 3, "Error Code, 32-bit integer"},
    {4, 5, "Inspection Number, 32-bit integer"},
    {6, 7, "Iteration Count, 32-bit integer"},
    {8, 9, "Pass Count, 32-bit integer"},
    {10, 11, "Fail Count, 32-bit integer"},
    {12, 13, "Missed Triggers, 32-bit integer"},
    {14, 15, "Current Inspection Time, Float"},
    {16, 16, "Sensor Specific P/F Coil, 16-bit integer"},
    {17, 29, "reserved"},
    {30, 52, "Inspection Name, 2-Word Length + 40-ASCII chars"},
    {53, 54, "Frame Number, 32-bit integer"},
};

const FixedLine kFixedTail[] = {
    {167, 170, "reserved"},
    {171, 171, "Command Status, 16-bit integer"},
    {172, 172, "Command Response Int16, 16-bit integer"},
    {173, 174, "Command Response Int32, 32-bit integer"},
    {175, 176, "Command Response Float, Float"},
    {177, 178, "Command Response Length, 32-bit integer"},
    {179, 228, "Command Response Data, 100 Byte Array"},
    {229, 239, "reserved"},
};

// Indexed by the protocol mode, so the order must follow the mode values.
const char* const kProtocolNames[] = {"DISABLE", "MODBUS", "EIP", "PCCC", "PROFINET"};

// With offset 30001 the entry {2, 3} becomes "30003-30004, Error Code, 32-bit integer", and a
// single-word entry gets one number.
template <size_t N>
void appendFixed(std::string& text, const FixedLine (&lines)[N], int32_t offset) {
    for (const FixedLine& l : lines) {
        if (l.first == l.last)
            AppendMapLine(text, "%d, %s\n", l.first + offset, l.label);
        else
            AppendMapLine(text, "%d-%d, %s\n", l.first + offset, l.last + offset, l.label);
    }
}

// The customizable space's lines, none when the space cannot be had; false
// when there is no room to build them.
bool appendCustomSpace(std::string& text) {
    IEPublishCustomizableSpace* space = IEPublishCustomizableSpace::GetInstance();
    // A missing space counts as success: the file is still made, just without these lines.
    if (space == nullptr)
        return true;
    std::unique_ptr<char[]> lines(new (std::nothrow) char[kIEMapTextSize]);
    if (lines == nullptr)
        return false;
    // Leaves a valid empty string in case the update writes nothing.
    lines[0] = '\0';
    space->UpdateCustomMap(nullptr, lines.get(), kIEMapTextSize);
    text += lines.get(); // what was written, not the length the lines would take
    return true;
}

} // namespace

void AppendMapLine(std::string& text, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, which can exceed the buffer. A longer line is cut to
    // 1023 characters and loses its line end, and an error adds nothing.
    if (n > 0)
        text.append(line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
}

std::string MapFileSensorName() {
    char16_t name[kSensorNameUnits] = {};
    DevSettingsGetSensorName(name, kSensorNameUnits);
    return IEMapDeviceName(name);
}

// Keeps the name within one CSV column: a comma or anything outside printable ASCII becomes '?',
// so "Line,3" gives "Line?3". A leading =, +, - or @ gets an apostrophe, as spreadsheets would
// take it for a formula. A null name gives an empty string.
std::string IEMapDeviceName(const char16_t* name) {
    std::string out;
    for (const char16_t* c = name; c != nullptr && *c != 0; ++c)
        out += (*c < 0x20 || *c > 0x7E || *c == u',') ? '?' : char(*c);
    if (!out.empty() && (out[0] == '=' || out[0] == '+' || out[0] == '-' || out[0] == '@'))
        out.insert(out.begin(), '\'');
    return out;
}

int32_t CustomMapWordsStored() {
    int32_t words = 0;
    for (int32_t k = 0; k < kCustomMapKinds; ++k)
        words += StoredToolCount(CustomMapKindAt(k)) * StoredWordsPerTool(CustomMapKindAt(k));
    return words;
}

int32_t BuildIEMapText(std::string& text) {
    text.clear();
    // Checked before any text is added, so an overfull map leaves text empty. After kIEMapNoMemory
    // it holds a partial map that must not be used.
    if (CustomMapWordsStored() > DevSettingsGetIndustrialEthMapLimit())
        return kIEMapOverfull;
    const int32_t mode = DevSettingsGetIndustrialEthMode();
    const bool profinet = mode == kIndustrialEthProfinet;
    const std::string name = MapFileSensorName();
    std::printf("Saving Custom IE Map to A:\\TARVEK\\%s\\%s\n", name.c_str(), kIEMapFileName);

    text += "QueloMaxo Industrial Ethernet Custom Map\n";
    AppendMapLine(text, "QueloMaxo firmware version, %s\n", GetFirmwareVersion());
    AppendMapLine(text, "Device Name, %s\n", name.c_str());
    // A mode outside the table prints an empty name instead of reading past its end.
    AppendMapLine(text, "Industrial Ethernet Protocol, %s\n",
            mode >= 0 && mode <= kIndustrialEthProfinet ? kProtocolNames[mode] : "");
    if (!profinet) {
        const uint32_t ip = DevSettingsGetIpAddress();
        AppendMapLine(text, "Device IP address, %u.%u.%u.%u\n", ip >> 24, (ip >> 16) & 0xFF,
                (ip >> 8) & 0xFF, ip & 0xFF);
    }
    text += profinet ? "BYTE #, Data Label, Data Type\n" : "WORD #, Data Label, Data Type\n";
    // PROFINET counts in bytes, so the frame number takes 0-3. This layout has no begin and end
    // markers and no fixed tail.
    if (profinet) {
        text += "0-3, Frame Number, 32-bit integer\n";
        return appendCustomSpace(text) ? kIEMapOk : kIEMapNoMemory;
    }
    // Only MODBUS and PCCC use register numbers; word 30 appears as 30031 there and as 30
    // otherwise.
    const int32_t offset =
        mode == kIndustrialEthModbus || mode == kIndustrialEthPccc ? kRegisterOffset : 0;
    appendFixed(text, kFixedHead, offset);
    text += "<Customizable Space Begin>\n";
    if (!appendCustomSpace(text))
        return kIEMapNoMemory;
    text += "<Customizable Space End>\n";
    appendFixed(text, kFixedTail, offset);
    return kIEMapOk;
}

int32_t WriteIEMapFile(const std::string& folder, const std::string& text) {
    return WriteCrLfTextFile(folder + "/" + kIEMapFileName, text) ? kIEMapOk : kIEMapNotWritten;
}

bool WriteCrLfTextFile(const std::string& path, const std::string& text) {
    // Written as bytes, so the CR of every line end is ours to put in.
    std::string bytes;
    // Reserves for about one line end per 16 characters. This only saves reallocations, and
    // shorter lines still fit because the string grows.
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Input lines must end in a bare '\n', since an existing CR would be doubled.
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return HostReplaceFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
