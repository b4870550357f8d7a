// Makes a new working folder for a general-inspection program, as a user
// would set one up on the sensor: InspLog holds the edition's built-in demo
// images, CONFIG.CFG the built-in Match, Blemish, Area and Sort demos as
// stored inspections, with the Match pattern and the Sort patterns taught on
// those images. The program starts on the Match inspection in slot 1.
//
//     make_tolv_demo_folder <empty folder> <program file name>
//
// The program's file name chooses the board, as it does for the program.

#include "datastore/demo/DemoMgr.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/MatchTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SortTool.h"
#include "shell/frame/MainFrame.h"
#include "vision/VisionRunContext.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Album.h"
#include "vision/images/ImageFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kLevels = 3;
constexpr int32_t kTaughtMatchImage = 0;
// The disc and the square are taught; the triangle stays unknown, so its
// images fail the Sort inspection.
constexpr struct {
    int32_t slot;
    int32_t image;
    const char16_t* name;
} kSortPatterns[] = {{1, 9, u"Disc"}, {2, 10, u"Square"}};

// Slot order as the sensor lists them; the first is the one it starts on.
constexpr struct {
    int32_t demo;
    int32_t slot;
} kStored[] = {{kMatchDemo, 1}, {kBlemishDemo, 2}, {kAreaDemo, 3}, {kSortDemo, 4}};

int fail(const char* what) {
    std::fprintf(stderr, "make_tolv_demo_folder: %s\n", what);
    return 1;
}

std::string imageName(int32_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "demo%02d.bmp", index);
    return name;
}

bool writeImages() {
    if (mkdir("InspLog", 0755) != 0)
        return false;
    for (int32_t i = 0; i < kTolvDemoImageCount; ++i) {
        std::ofstream out("InspLog/" + imageName(i), std::ios::binary);
        out.write(reinterpret_cast<const char*>(kTolvDemoImages[i].bytes),
                  kTolvDemoImages[i].length);
        if (!out)
            return false;
    }
    return true;
}

// The album of a half-resolution run, its images held here.
class Camera {
public:
    Camera() {
        for (int32_t n = 0; n < kLevels; ++n) {
            const size_t pixels = size_t(VC::kSensorWidth >> n) * size_t(VC::kSensorHeight >> n);
            gray[n].assign(pixels, 0);
            edges[n].assign(pixels, 0);
            album.gray.levels[n].attachBuffer(gray[n].data(), VC::kSensorWidth >> n,
                                              VC::kSensorHeight >> n, int32_t(pixels));
            album.gradient.levels[n].attachBuffer(edges[n].data(), VC::kSensorWidth >> n,
                                                  VC::kSensorHeight >> n, int32_t(pixels));
        }
    }

    // The demo image in the inspection's imager window, as the camera
    // places a half-size image.
    bool show(int32_t index, const Inspection& inspection) {
        const std::string path = "InspLog/" + imageName(index);
        const std::u16string widePath(path.begin(), path.end());
        VC::GrayImage bitmap(VC::kSensorWidth, VC::kSensorHeight);
        if (VC::readImageFromFile(bitmap, widePath.c_str(), nullptr, VC::kImageKindUnknown) !=
            VC::kBmpOk)
            return false;
        album.gray.invalidateLevels();
        album.gradient.invalidateLevels();
        if (album.configure(1, inspection.FOV) != VC::kPyramidOk)
            return false;
        const VC::IntBox all(0, 0, bitmap.width - 1, bitmap.height - 1);
        album.gray.levels[0].fill(255);
        album.gray.levels[1].fill(255);
        album.gray.levels[1].copyRegion(all, all, bitmap);
        album.gray.setLevelValid(1, true);
        return true;
    }

    VC::Album album;

private:
    std::vector<uint8_t> gray[kLevels];
    std::vector<uint16_t> edges[kLevels];
};

class Teacher {
public:
    bool teachMatch(Inspection& inspection) {
        auto* match = static_cast<Insp::MatchTool*>(firstToolOf(inspection, Insp::kMatchTool));
        return match != nullptr && camera.show(kTaughtMatchImage, inspection) &&
               match->runTeach(camera.album, inspection, context) == Insp::kToolOk;
    }

    bool teachSort(Inspection& inspection) {
        auto* sort = static_cast<Insp::SortTool*>(firstToolOf(inspection, Insp::kSortTool));
        if (sort == nullptr)
            return false;
        const Insp::SortPattern* region = sort->getPattern(1);
        if (region == nullptr)
            return false;
        Insp::SortPattern pattern(nullptr);
        pattern.assign(*region);
        for (const auto& p : kSortPatterns) {
            pattern.setName(p.name);
            if (!camera.show(p.image, inspection) ||
                sort->setPattern(Insp::kWorkingSlot, pattern) != Insp::kToolOk ||
                sort->runTeach(camera.album, inspection, context) != Insp::kToolOk ||
                sort->commitPattern(p.slot) != Insp::kToolOk)
                return false;
        }
        return true;
    }

private:
    static Insp::Tool* firstToolOf(Inspection& inspection, int32_t type) {
        for (Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next)
            if (tool->getToolType() == type)
                return tool;
        return nullptr;
    }

    // The heaps of the program's teach runs.
    OwnedBlockHeap small{kFirstHeapBytes};
    OwnedBlockHeap large{kFirstWorkHeapBytes};
    VC::VisionRunContext context{&small.heap, &large.heap, 1};
    Camera camera;
};

// The demo as its document has it: the demo manager hands it out on the
// full frame, the stored inspection keeps the edition's imager window.
bool storeDemo(int32_t demo, int32_t slot, Teacher& teacher) {
    InspectionNode* node = InspectionNode::Init(GetInspectionHeapSize());
    if (node == nullptr)
        return false;
    bool stored = GetDemoMgr().getInspection(demo, *node);
    if (stored) {
        const bool full = node->Resolution == kFullResolution;
        node->CapLevel = full ? 0 : 1;
        MakeDefaultImagerWindow(node->FOV, full);
        node->InspNum = slot;
        if (demo == kMatchDemo)
            stored = teacher.teachMatch(*node);
        else if (demo == kSortDemo)
            stored = teacher.teachSort(*node);
    }
    if (stored && GetInspectionList().Append(node) == 0)
        return true;
    delete node;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail("usage: make_tolv_demo_folder <empty folder> <program file name>");
    if (chdir(argv[1]) != 0)
        return fail("no such folder");
    SetEdition(Edition::Tolv);
    SetProgramFileName(argv[2]);
    if (LoadSystemConfigAtStart() != kConfigMissing)
        return fail("the folder holds a configuration already");
    if (!SetDeviceModel(int32_t(DefaultModelFromFileName())))
        return fail("no model for that program");
    if (!writeImages())
        return fail("cannot write the images into InspLog");
    auto teacher = std::make_unique<Teacher>();
    GetInspectionList().Clear();
    for (const auto& s : kStored)
        if (!storeDemo(s.demo, s.slot, *teacher))
            return fail("a demo inspection did not load or teach");
    if (GetInspectionList().SelectRunningBySlot(kStored[0].slot) != 0 ||
        !WriteSystemConfigFile(true))
        return fail("cannot write CONFIG.CFG");
    return 0;
}
