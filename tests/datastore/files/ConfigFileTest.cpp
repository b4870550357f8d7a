#include "datastore/files/ConfigFile.h"
#include "datastore/codec/RecordHeader.h"
#include "datastore/codec/TarArchive.h"
#include "datastore/files/ConfigFileFixture.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "inspection/DeviceModel.h"
#include "inspection/SavedInspection.h"
#include "inspection/Tool.h"
#include "support/LegacyConfigScript.h"
#include "support/OwnedHeap.h"
#include "support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// What the program wrote of the inspections it added loads again without a
// warning: each new inspection's string condition has an empty compare string.
TEST_F(ConfigFileRoundTrip, AddedInspectionsLoadAgainWithoutAWarning) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));
    GetInspectionList().Clear();
    testing::internal::CaptureStdout();
    const int32_t loaded = LoadSystemConfig();
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(kConfigLoaded, loaded);
    EXPECT_EQ(printed.find("XML LOAD"), std::string::npos) << printed;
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

namespace {

// Outside input: each damaged file is refused (or, for a damaged slot file,
// loads without it), nothing lands outside the temporary folder, the file
// stays as it was, and the first save keeps it as CONFIG.CFG.bak before it
// writes a whole new file with a fresh header.
TEST_F(ConfigFileRoundTrip, DamagedFilesAreRefusedKeptAndNeverOverwrittenSilently) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const std::string escape = "../quelo-escaped-" + std::to_string(getpid());
    ASSERT_EQ("15\n", python("config_damage", kConfigDamageScript,
                             drive + "/CONFIG.CFG " + outer + " " + escape));
    const struct {
        const char* file;
        int32_t result;
        int32_t inspections; // after the load; -1 not looked at
    } cases[] = {
        {"tampered", kConfigRefused, -1},     {"short", kConfigRefused, -1},
        {"escape", kConfigRefused, 0},        {"absolute", kConfigRefused, 0},
        {"other_name", kConfigRefused, 0},    {"huge_size", kConfigRefused, 0},
        {"past_end", kConfigRefused, 0},      {"zero_size", kConfigRefused, 0},
        {"mode_644", kConfigRefused, 0},      {"huge_length", kConfigRefused, -1},
        {"log_kind", kConfigRefused, -1},     {"product_2", kConfigRefused, -1},
        {"format_2", kConfigRefused, -1},     {"sub_version_3", kConfigRefused, -1},
        {"bad_slot_key", kConfigLoaded, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GetInspectionList().Clear();
        const Bytes damaged = readFile(outer + "/" + c.file + ".cfg");
        ASSERT_FALSE(damaged.empty());
        ASSERT_TRUE(writeFile("CONFIG.CFG", damaged));
        std::remove("CONFIG.CFG.bak");

        EXPECT_EQ(c.result, LoadSystemConfig());
        if (c.inspections >= 0) {
            EXPECT_EQ(c.inspections, GetInspectionList().Count());
        }
        EXPECT_EQ(damaged, readFile("CONFIG.CFG"));
        EXPECT_FALSE(fileExists(outer + "/quelo-escaped-" + std::to_string(getpid())));
        EXPECT_FALSE(fileExists("/tmp/quelo-escaped-" + std::to_string(getpid())));
        EXPECT_FALSE(fileExists("/tmp/quelo-absolute"));

        testing::internal::CaptureStdout();
        EXPECT_TRUE(WriteSystemConfigFile(false));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, printed.find("CONFIG.CFG.bak")) << printed;
        EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak"));
        const Bytes saved = readFile("CONFIG.CFG");
        ASSERT_GE(saved.size(), 3072u);
        EXPECT_EQ(kMarqConfigWord, uint32_t(saved[0] | saved[1] << 8 | saved[2] << 16 |
                                            uint32_t(saved[3]) << 24));
        EXPECT_EQ(kRecordValid, ValidateRecordHeader(saved.data(), saved.size()));
        // Only the first save after the load keeps a copy.
        ASSERT_TRUE(writeFile("CONFIG.CFG.bak", {1}));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(WriteSystemConfigFile(false));
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ(Bytes{1}, readFile("CONFIG.CFG.bak"));
    }
    // The file saved after a refused load is one any reader takes.
    EXPECT_EQ(0u, python("config_check", kConfigCheckScript,
                         checkArguments(drive + "/CONFIG.CFG", kMarqConfigWord, 3, kMarqSlotWord))
                      .find("ok "));
}

TEST_F(ConfigFileTest, AFileThatLoadedWholeIsSavedWithoutACopy) {
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 2, u"Marq", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ(kConfigLoaded, LoadSystemConfig());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(WriteSystemConfigFile(false));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(fileExists("CONFIG.CFG.bak"));
}

TEST_F(ConfigFileTest, NoFileAnswersMissingAndAFailedWriteKeepsTheOldFile) {
    EXPECT_EQ(kConfigMissing, LoadSystemConfig());
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Marq", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const Bytes before = readFile("CONFIG.CFG");
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
    // No temporary folder fits beside a file this deep, and none can be made
    // in the system's temporary folder: nothing is written.
    std::string deep = drive;
    while (deep.size() < size_t(kTempFolderUnits)) {
        deep += "/" + std::string(100, 'd');
        ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    }
    ASSERT_TRUE(writeFile(deep + "/CONFIG.CFG", before));
    ASSERT_EQ(0, chdir(deep.c_str()));
    {
        SystemTempFolder missing(outer + "/missing");
        EXPECT_FALSE(WriteSystemConfigFile(true));
    }
    EXPECT_EQ(before, readFile("CONFIG.CFG"));
    EXPECT_EQ((std::vector<std::string>{"CONFIG.CFG"}), HostListFiles(deep, "*"));
    EXPECT_EQ(0, chdir(drive.c_str()));
}

} // namespace

namespace {

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

class ConfigFileBuilt : public ConfigFileTest {
protected:
    // A DevConf.xml of the program's own, for files the script builds.
    std::string writeDevConf() {
        if (!WriteSystemConfigFile(true))
            return "";
        const std::string path = outer + "/DevConf.xml";
        const std::string extract = "import io, sys, tarfile\n"
                                    "d = open(sys.argv[1], 'rb').read()[3072:]\n"
                                    "t = tarfile.open(fileobj=io.BytesIO(d), ignore_zeros=True)\n"
                                    "open(sys.argv[2], 'wb').write(t.extractfile('DevConf.xml').read())\n"
                                    "print('ok')\n";
        return python("extract", extract, drive + "/CONFIG.CFG " + path) == "ok\n" ? path : "";
    }

    std::string build(uint32_t kind, uint32_t product, uint32_t model,
                      const std::string& members) {
        return python("build", kConfigBuildScript,
                      "CONFIG.CFG " + hex(kind) + " " + std::to_string(product) + " " +
                          hex(model) + " " + members);
    }

    static std::string v100(const char* key4) {
        return saved::fixturePath("v100_barcode.xml") + "+" +
               saved::fixturePath("v100_barcode.bin") + "+" + key4;
    }
};

// An older inspection in a slot file whose keys end in any byte loads, and
// the load reports the conversion.
TEST_F(ConfigFileBuilt, AnOlderSlotFileLoadsAndCountsAsConverted) {
    const std::string devConf = writeDevConf();
    ASSERT_FALSE(devConf.empty());
    ASSERT_EQ("ok\n", build(kMarqConfigWord, 3, GetModelCode(),
                            "DevConf.xml=" + devConf + " Insp0002.bin=" + v100("0x7F")));
    EXPECT_EQ(kConfigConverted, LoadSystemConfig());
    InspectionList& list = GetInspectionList();
    ASSERT_EQ(1, list.Count());
    const Inspection* inspection = list.FindBySlot(2);
    ASSERT_NE(nullptr, inspection);
    EXPECT_EQ("Marq", narrow(inspection->InspName));
}

// Settings of DevConfigVersion 1.0.1 name the start-up inspection by its
// slot; it becomes the number of the inspection loaded from that slot. From
// 1.0.2 on the settings name the inspection's number already.
TEST_F(ConfigFileBuilt, SettingsOf101NameTheStartUpInspectionBySlot) {
    ASSERT_EQ(0, DevSettingsSetStartupInspection(2, 0, 0));
    const std::string devConf = writeDevConf();
    ASSERT_FALSE(devConf.empty());
    const std::string written(reinterpret_cast<const char*>(readFile(devConf).data()),
                              readFile(devConf).size());
    const std::string version = "name=\"DevConfigVersion\" type=\"str\" val=\"1.0.2\"";
    ASSERT_NE(std::string::npos, written.find(version));
    // The inspection in slot 2 is number 4.
    const std::string inspection = saved::fixturePath("string_condition.xml") + "+" +
                                   saved::fixturePath("string_condition.bin") + "+0";
    const struct {
        const char* version;
        int32_t startup;
    } cases[] = {{"1.0.1", 4}, {"1.0.2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::string text = written;
        text.replace(text.find(version), version.size(),
                     "name=\"DevConfigVersion\" type=\"str\" val=\"" + std::string(c.version) +
                         "\"");
        const std::string edited = outer + "/DevConf-" + c.version + ".xml";
        ASSERT_TRUE(writeFile(edited, Bytes(text.begin(), text.end())));
        ASSERT_EQ("ok\n", build(kMarqConfigWord, 3, GetModelCode(),
                                "DevConf.xml=" + edited + " Insp0002.bin=" + inspection));
        ASSERT_EQ(0, DevSettingsSetStartupInspection(9, 0, 0));
        ASSERT_EQ(kConfigLoaded, LoadSystemConfig());
        ASSERT_NE(nullptr, GetInspectionList().FindBySlot(4));
        int32_t startup = 0;
        ASSERT_EQ(0, DevSettingsGetStartupInspection(startup));
        EXPECT_EQ(c.startup, startup);
    }
}

TEST_F(ConfigFileBuilt, ANameFreeModelWordTakesTheModelFromTheProgramsName) {
    const std::string devConf = writeDevConf();
    ASSERT_FALSE(devConf.empty());
    ASSERT_EQ("ok\n", build(kMarqConfigWord, 3, kNoStoredModelB, "DevConf.xml=" + devConf));
    SetProgramFileName("C:\\Sensors\\Quelo_Maxo_Marq_Emulator.exe");
    GetDeviceModelInfo().SetFromBoardCode(int32_t(kBasicBoardCode));
    ASSERT_EQ(kConfigLoaded, LoadSystemConfig());
    DeviceModelInfo expected;
    ASSERT_TRUE(expected.SetFromBoardCode(0x10107));
    EXPECT_EQ(expected.GetCode(), GetModelCode());
    // The next save stores the model id, not the name-free word.
    ASSERT_TRUE(WriteSystemConfigFile(false));
    const Bytes saved = readFile("CONFIG.CFG");
    ASSERT_GE(saved.size(), 3072u);
    EXPECT_EQ(0x10107u, uint32_t(saved[544] | saved[545] << 8 | saved[546] << 16 |
                                 uint32_t(saved[547]) << 24));
}

TEST_F(ConfigFileBuilt, EachEditionReadsTheFilesItWritesAndRefusesTheOthers) {
    const std::string devConf = writeDevConf();
    ASSERT_FALSE(devConf.empty());
    const struct {
        Edition edition;
        uint32_t kind;
        uint32_t product;
        int32_t result;
    } cases[] = {
        {Edition::Marq, kMarqConfigWord, 3, kConfigLoaded},
        {Edition::Marq, kMarqConfigWord, 2, kConfigRefused},
        {Edition::Marq, 0x52380012, 2, kConfigRefused},
        {Edition::Tolv, 0x52380012, 2, kConfigLoaded},
        {Edition::Tolv, kMarqConfigWord, 3, kConfigRefused},
        // Kinds read without a product code.
        {Edition::Marq, 0x52380014, 9, kConfigLoaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.kind) + " " + std::to_string(c.product));
        SetEdition(c.edition);
        ASSERT_EQ("ok\n", build(c.kind, c.product, GetModelCode(), "DevConf.xml=" + devConf));
        EXPECT_EQ(c.result, LoadSystemConfig());
    }
    // What the general-inspection edition writes.
    SetEdition(Edition::Tolv);
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 3, u"Marq", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    EXPECT_EQ(0u, python("config_check", kConfigCheckScript,
                         checkArguments(drive + "/CONFIG.CFG", 0x52380012, 2, 0x52380015))
                      .find("ok "));
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
}

// What a user meets: a damaged file, one of the other edition, one of a
// model no table holds and one of a model of the other line (with or
// without inspections, current or legacy). The program takes nothing of it
// and runs as on a first start: its own model (the program's name, a basic
// board of the barcode line), that model's default settings and the
// edition's default inspection; its first save keeps the file aside and
// writes one that any reader, and its own next start, accepts.
TEST_F(ConfigFileBuilt, AnUnusableFileStartsOnTheProgramsOwnDefaults) {
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 2, u"Mine", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ("ok\n", python("damage", kConfigDamageKindsScript, drive + "/CONFIG.CFG " + outer));
    SetEdition(Edition::Tolv);
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_TRUE(writeFile(outer + "/general_inspection", readFile("CONFIG.CFG")));
    SetEdition(Edition::Marq);
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_TRUE(writeFile(outer + "/barcode_reader", readFile("CONFIG.CFG")));
    // Each edition's own file kind holding only settings, of a model of the
    // other line: 0x10003 is of the general-inspection line, 0x10103 of the
    // barcode line.
    const std::string devConf = writeDevConf();
    ASSERT_FALSE(devConf.empty());
    ASSERT_EQ("ok\n", build(kMarqConfigWord, 3, 0x10003, "DevConf.xml=" + devConf));
    ASSERT_TRUE(writeFile(outer + "/general_line_settings_only", readFile("CONFIG.CFG")));
    ASSERT_EQ("ok\n", build(0x52380012, 2, 0x10103, "DevConf.xml=" + devConf));
    ASSERT_TRUE(writeFile(outer + "/barcode_line_settings_only", readFile("CONFIG.CFG")));
    // First-generation files of a model of the other line.
    ASSERT_EQ("ok\n", python("legacy", kLegacyConfigScript, outer + "/legacy_general_line w544=1"));
    ASSERT_EQ("ok\n",
              python("legacy_tolv", kLegacyTolvConfigScript, outer + "/legacy_barcode_line model=256"));
    // The editions' defaults on the basic board: the barcode reader triggers
    // continuously and exports on its serial port, with one barcode
    // inspection; the general-inspection program triggers internally, has
    // no serial port on a first-generation board, and stores three
    // inspections of which the Match one runs.
    struct Defaults {
        Edition edition;
        int32_t triggerMode, exportChannel, inspections;
        const char* running;
        uint32_t kind, product, slotKind;
        const char* members;
    };
    const Defaults marq{Edition::Marq, 48, 10, 1, "Marq Inspection", kMarqConfigWord, 3,
                        kMarqSlotWord, "DevConf.xml\nInsp0001.bin\n"};
    const Defaults tolv{Edition::Tolv, 1, 0, 3, "Match Inspection", 0x52380012, 2, 0x52380015,
                        "DevConf.xml\nInsp0001.bin\nInsp0002.bin\nInsp0003.bin\n"};
    struct Case {
        std::string file;
        Defaults e;
        int32_t result;
    };
    std::vector<Case> cases;
    for (const char* form : kRefusedConfigForms)
        cases.push_back({form, marq, kConfigRefused});
    cases.push_back({"general_inspection", marq, kConfigRefused});
    cases.push_back({"barcode_reader", tolv, kConfigRefused});
    // Not supported: the model loads, but the edition has nothing for it.
    cases.push_back({"other_line", marq, kConfigUnreadable});
    cases.push_back({"general_line_settings_only", marq, kConfigUnreadable});
    cases.push_back({"barcode_line_settings_only", tolv, kConfigUnreadable});
    // Its conversion finds no inspection of the edition's to fill.
    cases.push_back({"legacy_general_line", marq, kConfigRefused});
    cases.push_back({"legacy_barcode_line", tolv, kConfigRefused});
    DeviceModelInfo own;
    ASSERT_TRUE(own.SetFromBoardCode(int32_t(kBasicBoardCode)));
    for (const auto& [file, e, result] : cases) {
        SCOPED_TRACE(file);
        SetEdition(e.edition);
        const Bytes damaged = readFile(outer + "/" + file);
        ASSERT_TRUE(writeFile("CONFIG.CFG", damaged));
        std::remove("CONFIG.CFG.bak");
        emptyInspectionList(kBarcodeProductLine, e.edition);
        GetDeviceSettings().TriggerMode = 1;
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Before", 0, 0));

        EXPECT_EQ(result, LoadSystemConfigAtStart());
        EXPECT_EQ(own.GetCode(), GetModelCode());
        EXPECT_EQ(e.triggerMode, GetDeviceSettings().TriggerMode);
        EXPECT_EQ(e.exportChannel, GetDeviceSettings().DataExportChannel.ChannelState);
        EXPECT_EQ("", narrow(GetDeviceSettings().SensorName));
        ASSERT_EQ(e.inspections, GetInspectionList().Count());
        EXPECT_EQ(e.running, narrow(GetInspectionList().GetRunning()->InspName));

        testing::internal::CaptureStdout();
        ASSERT_TRUE(WriteSystemConfigFile(false));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak"));
        char model[16];
        std::snprintf(model, sizeof model, "%x", own.GetCode());
        EXPECT_EQ(std::string("ok ") + model + " \n" + e.members,
                  python("config_check", kConfigCheckScript,
                         checkArguments(drive + "/CONFIG.CFG", e.kind, e.product, e.slotKind)));
        EXPECT_EQ(kConfigLoaded, LoadSystemConfigAtStart());
    }
}

// A file kept aside is the user's: a second refused file never replaces it
// but is kept beside it, and the same bytes refused again are kept once.
TEST_F(ConfigFileTest, ASecondRefusedFileIsKeptBesideTheFirst) {
    const Bytes first(4000, 'x');
    const Bytes second(5000, 'y');
    ASSERT_TRUE(writeFile("CONFIG.CFG.bak", first));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(writeFile("CONFIG.CFG", second));
        EXPECT_EQ(kConfigRefused, LoadSystemConfigAtStart());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(WriteSystemConfigFile(false));
        EXPECT_NE(std::string::npos,
                  testing::internal::GetCapturedStdout().find("kept as CONFIG.CFG.bak2"));
        EXPECT_EQ(first, readFile("CONFIG.CFG.bak"));
        EXPECT_EQ(second, readFile("CONFIG.CFG.bak2"));
        EXPECT_FALSE(fileExists("CONFIG.CFG.bak3"));
    }
}

// A DevConf.xml that is no document inside a whole archive: the settings are
// the model's defaults, the console says which member could not be read,
// and the inspections beside it still load.
TEST_F(ConfigFileBuilt, UnreadableSettingsFallBackToDefaultsAndKeepTheInspections) {
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ("ok\n", python("damage", kConfigDamageKindsScript, drive + "/CONFIG.CFG " + outer));
    ASSERT_EQ("ok\n", build(kMarqConfigWord, 3, kBasicBoardCode,
                            "DevConf.xml=" + outer + "/garbage.xml Insp0002.bin=" + v100("0")));
    GetDeviceSettings().TriggerMode = 1;
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Before", 0, 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(kConfigUnreadable, LoadSystemConfigAtStart());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("DevConf.xml could not be read")) << printed;
    EXPECT_EQ(48, GetDeviceSettings().TriggerMode);
    EXPECT_EQ("", narrow(GetDeviceSettings().SensorName));
    ASSERT_EQ(1, GetInspectionList().Count());
    ASSERT_NE(nullptr, GetInspectionList().FindBySlot(2));
    EXPECT_EQ("Marq", narrow(GetInspectionList().FindBySlot(2)->InspName));
}

TEST_F(ConfigFileTest, DevConfOfTheLimitLoadsAndALongerOneIsRefusedNotCut) {
    ASSERT_TRUE(WriteSystemConfigFile(true));
    // Unpack the program's own file to get its DevConf.xml.
    const Bytes file = readFile("CONFIG.CFG");
    ASSERT_EQ(kTarOk, ExtractTarArchive(file.data() + 3072, file.size() - 3072));
    char folder[512];
    ASSERT_EQ(0, GetTempConfigFolder(folder, sizeof folder));
    const std::string path = std::string(folder) + "/DevConf.xml";
    Bytes document = readFile(path);
    ASSERT_FALSE(document.empty());
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Before", 0, 0));
    // Trailing white space up to exactly the limit: read whole, nothing past it.
    document.resize(kConfigDocumentBytes, ' ');
    ASSERT_TRUE(writeFile(path, document));
    EXPECT_EQ(0, LoadDeviceSettingsFile());
    char16_t name[kSensorNameUnits];
    ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
    EXPECT_EQ("", narrow(name));
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Before", 0, 0));
    document.push_back(' ');
    ASSERT_TRUE(writeFile(path, document));
    EXPECT_EQ(-1, LoadDeviceSettingsFile());
    ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
    EXPECT_EQ("Before", narrow(name));
    ASSERT_TRUE(writeFile(path, {}));
    EXPECT_EQ(-1, LoadDeviceSettingsFile());
    DeleteTempConfigFolder();
}

TEST(ConfigModel, TheProgramsNameChoosesTheBoard) {
    const struct {
        const char* path;
        uint32_t model;
    } cases[] = {
        {"/opt/quelo/Quelo_Maxo_Marq_Emulator", kMaxoModelId},
        {"C:\\Quelo\\Quelo_MAXO_Tolv_Emulator.exe", kMaxoModelId},
        {"maxo", kMaxoModelId},
        {"/opt/quelo/Quelo_Marq_Emulator", kBasicBoardCode},
        {"/opt/maxo/Quelo_Marq_Emulator", kBasicBoardCode}, // only the file's own name counts
        {"Quelo_Marq_Emulator.maxo", kBasicBoardCode},      // nor its extension
        {"Quelo_Max_o", kBasicBoardCode},
    };
    for (const auto& c : cases) {
        SetProgramFileName(c.path);
        EXPECT_EQ(c.model, DefaultModelFromFileName()) << c.path;
    }
    SetProgramFileName(nullptr);
}

TEST_F(ConfigFileTest, EmulatorIniGivesTheModelInHexOrDecimal) {
    const struct {
        const char* text;
        int32_t result;
        uint32_t model;
    } cases[] = {
        {"0X10107", 0, 0x10107},   {"0x10107\r\n", 0, 0x10107}, {"65799", 0, 0x10107},
        {"0x81113001", 0, 0x81113001}, {"Maxo", -1, 0},          {"", -1, 0},
        {"0x", -1, 0},             {"-5", -1, 0},               {"99999999999", -1, 0},
        // One prefix only: the number is the "0" before the second one.
        {"0x0x1", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(writeFile("Emulator.ini", Bytes(c.text, c.text + std::strlen(c.text))));
        uint32_t model = 0;
        EXPECT_EQ(c.result, ReadEmulatorModel(model));
        if (c.result == 0) {
            EXPECT_EQ(c.model, model);
        }
        // Only read, never written.
        EXPECT_EQ(Bytes(c.text, c.text + std::strlen(c.text)), readFile("Emulator.ini"));
    }
    std::remove("Emulator.ini");
    uint32_t model = 0;
    EXPECT_EQ(-3, ReadEmulatorModel(model));
}

} // namespace
