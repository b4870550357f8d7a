#pragma once

#include <string>
#include <vector>

// The firmware image: where it is searched, the version its name gives,
// and its copy into the sensor's firmware folder on a drive. No window
// system, so all of it runs headless.

// The folder is followed by "/*.BIN" in a 511-character pattern.
constexpr size_t kMaxSearchFolderLength = 505;

// The images the last search found, in the order it uses them.
extern std::vector<std::string> FirmwareFileList;

// The folder of the running program, without a slash at its end; false
// (folder untouched) when the program's path cannot be read.
bool GetProgramFolder(std::string& folder);

// The command line when it is not empty, else the program's folder; false
// when neither gives a folder.
bool GetSearchFolder(const std::string& commandLine, std::string& folder);

// The first image of the search folder, "" when there is none.
std::string FindFirmwareFile(const std::string& commandLine);

std::string GetFirmwareVersionText(const std::string& name);

// A name taken from a listing stays one component of a path.
bool IsPlainFileName(const std::string& name);

// The firmware folder under a drive's root, made where missing; "" when it
// cannot be made.
std::string MakeFirmwareFolder(const std::string& driveRoot);

// Puts the image into the firmware folder: written aside, its size
// checked, then renamed over any earlier image, which stays when anything
// fails. True when the new image is in place.
bool CopyFirmwareImage(const std::string& sourceFolder, const std::string& name,
                       const std::string& firmwareFolder);
