// The firmware wizard searches a folder it is given for images and copies
// the first into the sensor's firmware folder on a drive; both folders hold
// whatever their owner put there. Whatever the names, kinds and bytes, the
// search offers just the readable "*.BIN" files (any case) in case-free name
// order, the copy is the image's bytes under its name, no temporary file is
// left beside it, and nothing outside the drive is touched.
//
// Byte 0 sets up the drive (bits 0-1: none, "TARVEK", "tarvek" as folders
// or "Tarvek" as a file; bits 2-3 the same for "FIRMWARE" inside it; bit 4:
// an earlier image of the same name). Then up to four files of the search
// folder (fuzz::fileRecords), each chosen by its byte: bits 0-1 the stem,
// bits 2-4 one of eight endings, bit 5 a folder, bit 6 a pipe instead.
#include "tests/fuzz/FuzzHarness.h"
#include "wizard/FirmwareCopy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMostFiles = 4;
const char* const kStems[] = {"QMX220", "qmx101", "A", "qmx220"};
const char* const kEndings[] = {".BIN", ".bin", ".Bin", ".BIN.txt", ".txt", "", "BIN", ".BIN "};
const char* const kMakerNames[] = {"", "TARVEK", "tarvek", "Tarvek"};
const char* const kFirmwareNames[] = {"", "FIRMWARE", "firmware", "Firmware"};

bool isImageName(const std::string& name) {
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".bin") == 0;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder or file of the name, as the setting asks.
fs::path makeEntry(const fs::path& parent, const char* name, int kind) {
    if (kind == 0)
        return {};
    std::error_code error;
    if (kind == 3)
        fuzz::writeFile((parent / name).string(), nullptr, 0);
    else
        fs::create_directory(parent / name, error);
    return parent / name;
}

// The search folder's readable images and their bytes.
std::map<std::string, std::string> makeSearchFolder(const fs::path& folder, const uint8_t* data,
                                                    size_t size) {
    std::map<std::string, std::string> images;
    for (const fuzz::FileRecord& file : fuzz::fileRecords(data, size, kMostFiles)) {
        const std::string name = std::string(kStems[file.choice & 3]) + kEndings[file.choice >> 2 & 7];
        const fs::path path = folder / name;
        std::error_code error;
        // A name met again keeps what came first.
        if (fs::exists(fs::symlink_status(path, error)))
            continue;
        if (file.choice & 0x20) {
            fs::create_directory(path, error);
        } else if (file.choice & 0x40) {
            fuzz::check(mkfifo(path.c_str(), 0644) == 0);
        } else {
            fuzz::writeFile(path.string(), file.bytes, file.length);
            if (file.length > 0 && isImageName(name))
                images[name] = std::string(reinterpret_cast<const char*>(file.bytes), file.length);
        }
    }
    return images;
}

bool comesFirst(const std::string& a, const std::string& b) {
    const int order = strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const fs::path search = fuzz::subfolder("search");
    const fs::path drive = fuzz::subfolder("drive");
    for (const fs::path& folder : {search, drive})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
    const uint8_t setup = data[0];
    const std::map<std::string, std::string> images = makeSearchFolder(search, data + 1, size - 1);
    std::vector<std::string> expected;
    for (const auto& image : images)
        expected.push_back(image.first);
    std::sort(expected.begin(), expected.end(), comesFirst);

    const std::string first = FindFirmwareFile(search.string());
    fuzz::check(FirmwareFileList == expected);
    fuzz::check(first == (expected.empty() ? std::string() : expected.front()));
    fuzz::check(GetFirmwareVersionText(first).compare(0, 8, "Version ") == 0);

    const fs::path maker = makeEntry(drive, kMakerNames[setup & 3], setup & 3);
    if ((setup & 3) == 1 || (setup & 3) == 2) {
        const fs::path firmware = makeEntry(maker, kFirmwareNames[setup >> 2 & 3], setup >> 2 & 3);
        if ((setup & 0x10) && !first.empty() && fs::is_directory(firmware))
            fuzz::writeFile((firmware / first).string(), data, 1);
    }
    const std::string made = MakeFirmwareFolder(drive.string());
    fuzz::check(CopyFirmwareImage(search.string(), "../" + first, made) == false);
    if (made.empty())
        return 0;
    const fs::path firmware = made;
    fuzz::check(fs::is_directory(firmware) && firmware.parent_path().parent_path() == drive);
    fuzz::check(strcasecmp(firmware.filename().c_str(), "firmware") == 0);
    fuzz::check(strcasecmp(firmware.parent_path().filename().c_str(), "tarvek") == 0);
    if (first.empty())
        return 0;
    fuzz::check(CopyFirmwareImage(search.string(), first, made));
    fuzz::check(contentsOf(firmware / first) == images.at(first));
    for (const fs::directory_entry& entry : fs::directory_iterator(firmware))
        fuzz::check(entry.path().filename().string()[0] != '.');
    return 0;
}
