// The emulated camera takes its images from the image folder, whose files
// come from anywhere: whatever their names and bytes, the list holds the
// folder's "*.bmp" files and then its "*.log" files, each group in the
// listing's order, the camera takes them in turn and wraps to the first,
// and each file is read or refused with a status, its image never larger
// than the camera's. The log viewer loads the same folder's logs: at most
// as many entries as there are logs, and a message that fits its box.
//
// The input is up to four files (fuzz::fileRecords), each chosen by its
// byte: a stem, one of eight endings, and whether it is a folder instead.
#include "datastore/files/ImageFolder.h"
#include "datastore/files/InspLogFile.h"
#include "inspection/ProductDefaults.h"
#include "tests/fuzz/FuzzHarness.h"
#include "vision/images/BmpFile.h"
#include "vision/images/Image.h"
#include "vision/images/ImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMostFiles = 4;
const char* const kStems[] = {"a", "B", "frame 1", "A"};
const char* const kEndings[] = {".bmp", ".BMP", ".log", ".LOG", ".txt", ".bmp.log", ".Bmp", ""};

bool endsWith(const std::string& name, const char* ending) {
    const size_t length = std::char_traits<char>::length(ending);
    return name.size() >= length &&
           strcasecmp(name.c_str() + name.size() - length, ending) == 0;
}

// The names the folder must list, in the order the camera takes them.
std::vector<std::string> expectedList(const std::set<std::string>& files) {
    std::vector<std::string> bitmaps, logs;
    for (const std::string& name : files) {
        if (endsWith(name, ".bmp"))
            bitmaps.push_back(name);
        else if (endsWith(name, ".log"))
            logs.push_back(name);
    }
    const auto byName = [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    };
    std::stable_sort(bitmaps.begin(), bitmaps.end(), byName);
    std::stable_sort(logs.begin(), logs.end(), byName);
    bitmaps.insert(bitmaps.end(), logs.begin(), logs.end());
    return bitmaps;
}

std::set<std::string> makeFolder(const fs::path& folder, const uint8_t* data, size_t size) {
    std::set<std::string> files;
    for (const fuzz::FileRecord& file : fuzz::fileRecords(data, size, kMostFiles)) {
        const std::string name = std::string(kStems[file.choice & 3]) + kEndings[file.choice >> 2 & 7];
        std::error_code error;
        if (file.choice & 0x20) {
            fs::create_directory(folder / name, error);
        } else if (!fs::is_directory(folder / name, error)) {
            fuzz::writeFile((folder / name).string(), file.bytes, file.length);
            files.insert(name);
        }
    }
    return files;
}

std::string narrow(const char16_t* text) {
    std::string bytes;
    for (; *text != 0; ++text)
        bytes += static_cast<char>(*text);
    return bytes;
}

VC::GrayImage& cameraImage() {
    static VC::GrayImage image(VC::kSensorWidth, VC::kSensorHeight);
    return image;
}

InspLogBuf& cameraLog() {
    static InspLogBuf log;
    return log;
}

void readFile(const char16_t* path) {
    if (IsInspLogFileName(path)) {
        InspLogBuf& log = cameraLog();
        const int32_t loaded = LoadInspLogFile(path, log, false, false);
        fuzz::check(loaded == kInspLogLoaded || loaded == kInspLogUnusable);
        fuzz::check(log.image.width * log.image.height <= VC::kSensorWidth * VC::kSensorHeight);
        fuzz::check(log.inspection.clear() == kInspOk);
        return;
    }
    VC::GrayImage& image = cameraImage();
    const int32_t read = VC::readImageFromFile(image, path, nullptr, VC::kImageKindUnknown);
    fuzz::check(read != VC::kBmpOpenFailed && read != VC::kBmpWriteFailed);
    fuzz::check(image.width * image.height <= VC::kSensorWidth * VC::kSensorHeight);
}

// The viewer's slots, kept from run to run: the logs are loaded over the
// entries left in the first ones, as a new entry (its image and its
// inspection's heap) costs more than reading a log. The last slot starts
// every run empty, so a new entry is made the same way each time.
std::unique_ptr<InspLogEntry>* viewerSlots() {
    static std::unique_ptr<InspLogEntry> slots[kMostFiles];
    for (int32_t i = 0; i + 1 < kMostFiles; ++i)
        if (!slots[i])
            slots[i] = std::make_unique<InspLogEntry>();
    slots[kMostFiles - 1].reset();
    return slots;
}

void viewLogs(const std::vector<std::string>& listed) {
    const auto logs = std::count_if(listed.begin(), listed.end(),
                                    [](const std::string& name) { return endsWith(name, ".log"); });
    std::unique_ptr<InspLogEntry>* entries = viewerSlots();
    char16_t message[kInspLogMessageUnits];
    const int32_t loaded = LoadInspLogEntries(entries, kMostFiles, message, kInspLogMessageUnits);
    fuzz::check(loaded >= 0 && loaded <= logs);
    fuzz::check(std::find(message, message + kInspLogMessageUnits, u'\0') !=
                message + kInspLogMessageUnits);
    for (int32_t i = 0; i < loaded; ++i)
        fuzz::check(entries[i] != nullptr && entries[i]->inspection.clear() == kInspOk);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers' messages would only slow the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    SetProductDefaults();
    cameraImage();
    cameraLog();
    // Both folders are the same one, as at start-up.
    const std::string folder = fuzz::subfolder("InspLog");
    fuzz::check(PathUnits(folder, GetImageFolderPath(), kImageFolderPathUnits));
    fuzz::check(PathUnits(folder, GetInspLogFolderName(), kImageFolderPathUnits));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path folder = narrow(GetImageFolderPath());
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    const std::vector<std::string> expected = expectedList(makeFolder(folder, data, size));

    ImageFolderList list;
    list.Build();
    fuzz::check(list.Count() == static_cast<int32_t>(expected.size()));
    char16_t path[kImageFolderPathUnits];
    char16_t name[kImageFolderPathUnits];
    // Once round the folder and on to the first again.
    for (size_t i = 0; i <= expected.size(); ++i) {
        fuzz::check(list.Next(path, kImageFolderPathUnits) == !expected.empty());
        if (expected.empty())
            break;
        fuzz::check(list.Current(name, kImageFolderPathUnits));
        fuzz::check(narrow(name) == expected[i % expected.size()]);
        fuzz::check(narrow(path) == (folder / expected[i % expected.size()]).string());
        if (i < expected.size())
            readFile(path);
    }
    viewLogs(expected);
    return 0;
}
