#include "datastore/ConfigFile.h"
#include "datastore/DevSettingsAccess.h"
#include "datastore/RecordHeader.h"
#include "datastore/TarArchive.h"
#include "inspection/DeviceModel.h"
#include "inspection/SavedInspection.h"
#include "inspection/Tool.h"
#include "datastore/ConfigFileFixture.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kMarqConfigWord = 0x52380017;
constexpr uint32_t kMarqSlotWord = 0x52380016;


std::string documentOf(const Inspection& inspection) {
    OwnedHeap heap(kConfigWorkHeapBytes);
    return saved::save(inspection, heap.heap, false).xml;
}

std::string checkArguments(const std::string& file, uint32_t kind, uint32_t product,
                           uint32_t slotKind) {
    char text[96];
    std::snprintf(text, sizeof text, " 0x%x %u 0x%x", kind, product, slotKind);
    return file + text;
}

class ConfigFileRoundTrip : public ConfigFileTest {
protected:
    // Three barcode inspections in slots 1, 4 and 30 and a sensor name.
    void storeConfiguration() {
        InspectionList& list = GetInspectionList();
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 1, u"Marq", false, 0));
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 4, u"Line four", false, 0));
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 30, u"Last slot", false, 0));
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Packer 7", 0, 0));
        for (int32_t slot : {1, 4, 30})
            documents.push_back(documentOf(*list.FindBySlot(slot)));
    }

    std::vector<std::string> documents;
};

TEST_F(ConfigFileRoundTrip, SeveralInspectionsComeBackAsTheyWereStored) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));

    GetInspectionList().Clear();
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Other", 0, 0));
    ASSERT_EQ(kConfigLoaded, LoadSystemConfig());

    InspectionList& list = GetInspectionList();
    ASSERT_EQ(3, list.Count());
    int32_t place = 0;
    for (int32_t slot : {1, 4, 30}) {
        const Inspection* inspection = list.FindBySlot(slot);
        ASSERT_NE(nullptr, inspection) << slot;
        EXPECT_EQ(documents[place++], documentOf(*inspection)) << slot;
    }
    char16_t name[kSensorNameUnits];
    ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
    EXPECT_EQ("Packer 7", narrow(name));
    // Nothing of the temporary folder is left behind.
    char folder[512];
    ASSERT_EQ(0, GetTempConfigFolder(folder, sizeof folder));
    EXPECT_EQ(std::vector<std::string>{}, HostListFiles(folder, "*"));
    DeleteTempConfigFolder();
}

TEST_F(ConfigFileRoundTrip, AnIndependentReaderAcceptsTheWrittenFile) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const std::string report =
        python("config_check", kConfigCheckScript,
               checkArguments(drive + "/CONFIG.CFG", kMarqConfigWord, 3, kMarqSlotWord));
    char model[16];
    std::snprintf(model, sizeof model, "%x", GetModelCode());
    EXPECT_EQ(std::string("ok ") + model +
                  " Packer 7\nDevConf.xml\nInsp0001.bin\nInsp0004.bin\nInsp0030.bin\n",
              report);
}

} // namespace
