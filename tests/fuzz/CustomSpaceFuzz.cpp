// The custom map's tool counts and fields, the industrial Ethernet formats
// and the PROFINET module size reach the customizable register space
// unchecked from the configuration, and the tools' results from a run or a
// loaded log. Whatever they hold, the space must stay within its 512
// registers, the lines within the text's size and terminated, and the
// returned length must cover the lines kept.
#include "datastore/fieldbus/IEPublishCustomizableSpace.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/system/SystemData.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "vision/base/ByteReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kMapTextBytes = 20480;
constexpr uint32_t kMaxSlotMatches = 100000;

void check(bool holds) {
    if (!holds)
        std::abort();
}

int32_t readOr(VC::ByteReader& in, int32_t otherwise) {
    int32_t value = otherwise;
    in.readI32(value);
    return value;
}

// One tool of each kind but two Match tools, with names of 31 and 25 units.
struct Run {
    ParentBuf buffer;
    Insp::AreaTool* area = nullptr;
    Insp::BlemishTool* blemish = nullptr;
    Insp::MatchTool* match = nullptr;
    Insp::SortTool* sort = nullptr;

    Run() {
        Insp::Tool* made[5] = {};
        const struct {
            int32_t type;
            const char16_t* name;
        } tools[] = {{Insp::kAreaTool, u"AreaAreaAreaAreaAreaAreaAreaAr"},
                     {Insp::kBlemishTool, u"Blemish"},
                     {Insp::kMatchTool, u"MatchMatchMatchMatchMatch"},
                     {Insp::kMatchTool, u"M2"},
                     {Insp::kSortTool, u"S"}};
        for (int32_t i = 0; i < 5; ++i)
            check(buffer.inspection.createToolAtTail(tools[i].type, tools[i].name, &made[i]) ==
                  kInspOk);
        area = static_cast<Insp::AreaTool*>(made[0]);
        blemish = static_cast<Insp::BlemishTool*>(made[1]);
        match = static_cast<Insp::MatchTool*>(made[2]);
        sort = static_cast<Insp::SortTool*>(made[4]);
        check(area->myResultBlobs.reset(4) && match->myResultMatches.reset(4));
    }

    void readResults(VC::ByteReader& in) {
        area->myResultBlobs.count = 0;
        for (int32_t i = 0; i < 4; ++i) {
            VC::BlobRecord blob;
            blob.area = readOr(in, i);
            area->myResultBlobs.append(blob);
        }
        area->myResultBlobCount = readOr(in, 0);
        area->myResultIndexOfSmallestBlob = readOr(in, -1);
        area->myResultIndexOfLargestBlob = readOr(in, -1);
        blemish->myResultPixelCount = readOr(in, 0);
        blemish->myResultSmallestValidSegment = readOr(in, 0);
        blemish->myResultLargestValidSegment = readOr(in, 0);
        match->myResultMatches.count = 0;
        for (int32_t i = 0; i < 4; ++i) {
            VC::FeatureFindMatch found;
            found.quality = readOr(in, 0);
            match->myResultMatches.append(found);
        }
        match->myResultMatchCount = readOr(in, 0);
        // A run keeps far fewer matches a slot than their sum could overflow.
        for (int32_t slot = 0; slot < Insp::kSortSlots; ++slot) {
            sort->slotMatchCount[slot] = static_cast<int32_t>(
                static_cast<uint32_t>(readOr(in, 0)) % kMaxSlotMatches);
            sort->slotMinQuality[slot] = readOr(in, -1);
            sort->slotMaxQuality[slot] = readOr(in, -1);
        }
    }
};

Run& run() {
    static Run* theRun = new Run();
    return *theRun;
}

void readSettings(VC::ByteReader& in, DeviceSettings& settings) {
    IndustrialEthSettings& ie = settings.IndustrialEthSettings;
    ie.IndustrialEthMode = readOr(in, kIndustrialEthModbus);
    ie.IndustrialEthMap = readOr(in, 1);
    ie.IndustrialEth32BitFormat = readOr(in, 0);
    ie.IndustrialEthStringFormat = readOr(in, 1);
    ie.IndustrialEthStringByteLength = readOr(in, 0);
    ProfinetModuleMapSettings& modules = settings.ProfinetModuleMapSettings;
    uint8_t enabled = 1;
    in.readU8(enabled);
    modules.Profinet_SenOut_Enabled = enabled;
    modules.Profinet_SenOut_ModuleSize = readOr(in, 64);
    // The record holds only bytes and 32-bit counts, so any bytes make one.
    in.copyAndAdvance(&settings.CustomIEMap, sizeof(CustomIEMap));
}

void checkLines(const std::vector<char>& text, const char* before, int32_t returned) {
    const size_t held = strnlen(text.data(), text.size());
    check(held < text.size());
    const size_t kept = held - std::strlen(before);
    check(std::strncmp(text.data(), before, std::strlen(before)) == 0);
    check(returned >= 0 && static_cast<size_t>(returned) >= kept);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    SetEdition(Edition::Marq);
    GetDeviceModelInfo().SetFields(2, 0, 1, 1, 1, 1, 0, 2);
    GetSystemData();
    run();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VC::ByteReader in(data, static_cast<int64_t>(size));
    uint8_t productLine = 1;
    in.readU8(productLine);
    GetDeviceModelInfo().SetFields(2, 0, productLine & 3u, 1, 1, 1, 0, 2);
    const int32_t textSize = 1 + static_cast<int32_t>(
                                     static_cast<uint32_t>(readOr(in, kMapTextBytes)) %
                                     kMapTextBytes);
    Run& r = run();
    readSettings(in, r.buffer.settings);
    r.readResults(in);

    IEPublishCustomizableSpace space;
    space.Update(&r.buffer);
    check(space.GetRegisterCount() >= 0 && space.GetRegisterCount() <= kCustomSpaceCapacity);

    // Exactly the size given, so a write past it is seen.
    const char* before = textSize > 6 ? "HEAD\n" : "";
    std::vector<char> text(static_cast<size_t>(textSize), 'x');
    std::memcpy(text.data(), before, std::strlen(before) + 1);
    checkLines(text, before, space.UpdateCustomMap(&r.buffer, text.data(), textSize));

    GetDeviceSettings().CopyFrom(r.buffer.settings);
    std::vector<char> liveText(static_cast<size_t>(textSize), '\0');
    checkLines(liveText, "", space.UpdateCustomMap(nullptr, liveText.data(), textSize));
    for (int32_t reg = -2; reg < kCustomSpaceCapacity + 60; ++reg)
        check(space.GetRegister(reg) >= -1 && space.GetRegister(reg) <= 0xFFFF);
    space.PrintRegisters();
    return 0;
}
