#pragma once

// "QueloIEMap.csv": the whole industrial Ethernet register map, its fixed
// part and the customizable space, one line per field, for the PLC
// programmer who addresses the data. Lines end in CR LF on disk.

#include <cstdint>
#include <string>

constexpr const char* kIEMapFileName = "QueloIEMap.csv";
// The text of the largest map the editor can lay out fits with room to spare.
constexpr int32_t kIEMapTextSize = 20480;

enum IEMapStatus : int32_t {
    kIEMapOk = 0,
    kIEMapOverfull = 1,   // the layout takes more words than the space holds
    kIEMapNotWritten = 2, // the file could not be written whole
    kIEMapNoMemory = 3,   // no room for the customizable space's lines
};

// The sensor name as one CSV field: every unit outside 0x20-0x7E and every
// comma becomes '?', and a name a spreadsheet would take for a formula
// (leading '=', '+', '-' or '@') gets a leading apostrophe.
std::string IEMapDeviceName(const char16_t* name);
// Appends the formatted line (at most 1023 bytes) to the text.
void AppendMapLine(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The stored sensor name as that field.
std::string MapFileSensorName();

// The words the stored custom layout takes.
int32_t CustomMapWordsStored();

// The map's lines, each ending in a line feed, from the live settings.
// kIEMapOverfull when the stored layout is larger than the space (possible
// only from an edited CONFIG.CFG): its lines would run into the fixed part.
int32_t BuildIEMapText(std::string& text);

// Writes the text into the folder's map file with CR LF line ends, replacing
// an earlier file whole or not at all.
int32_t WriteIEMapFile(const std::string& folder, const std::string& text);
// The same for any map file; false when the file could not be written whole.
bool WriteCrLfTextFile(const std::string& path, const std::string& text);
