/*
 * Checks how a Tolv record in an old CONFIG.CFG is turned into device settings and three
 * inspections, for area, blemish and match. A Python script writes the file with the changes a
 * case asks for; LoadSystemConfig converts it whole, or a LegacyTolvRecord over the bytes is given
 * to one import function. The results sit in the global settings, inspection list and header
 * template, which the fixture's helpers look up by name. Tables therefore empty the list before a
 * case that fills it. Further tests save the result and read it back, see that a failed conversion
 * changes nothing, and feed in counts and values that are out of range.
 */
#include "datastore/files/LegacyConfigTolv.h"

#include "datastore/files/ConfigFile.h"
#include "datastore/files/ConfigFileFixture.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/TestTool.h"
#include "support/LegacyConfigScript.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Collects the texts of the status hook, one per line. The hook's lambda captures nothing, so the
// string cannot be a member of the fixture.
std::string gStatus;

// The record starts after the 3072-byte header and ends at byte 20424. A file of 20423 bytes is
// one short and must be refused.
constexpr uint64_t kRecordEnd = 3072 + 17352;

class LegacyConfigTolvTest : public ConfigFileTest {
protected:
    // The program's name and the empty Tolv list are set after the base class has done its part,
    // so nothing set there can replace them.
    void SetUp() override {
        ConfigFileTest::SetUp();
        SetProgramFileName("/opt/quelo/Quelo_Tolv_Emulator");
        emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
        gStatus.clear();
        SetConfigStatusHook([](const char* text) { gStatus += std::string(text) + "\n"; });
    }

    // The fixture with the changes, as CONFIG.CFG; its bytes.
    Bytes make(const std::string& changes = std::string()) {
        // An empty result means that the script failed. Callers assert on it, since CONFIG.CFG
        // could otherwise be the file of an earlier case.
        if (python("legacy_tolv", kLegacyTolvConfigScript, "CONFIG.CFG " + changes) != "ok\n")
            return {};
        return readFile("CONFIG.CFG");
    }

    // FindByName returns 0 on success and hands the inspection back through its first argument;
    // any other result gives null here.
    static Inspection* inspection(const char16_t* name) {
        Inspection* found = nullptr;
        return GetInspectionList().FindByName(found, name) == 0 ? found : nullptr;
    }

    // T and type have to name the same tool class: the lookup checks the type number, but nothing
    // checks T against it. A missing inspection or tool gives null.
    template <class T> static T* tool(const char16_t* inspectionName, const char16_t* name,
                                      int32_t type) {
        Inspection* i = inspection(inspectionName);
        return i != nullptr ? static_cast<T*>(i->findToolByNameAndType(name, type)) : nullptr;
    }

    // The count range "The Test Tool" holds for the named tool.
    static std::vector<int32_t> countRange(const char16_t* inspectionName, const char16_t* name) {
        Inspection* i = inspection(inspectionName);
        if (i == nullptr)
            return {};
        // The Test tool keeps its conditions by source tool, so both tools must be found before
        // getCondition can be asked. Anything missing gives an empty vector, which fails the
        // caller's comparison without a null being followed.
        auto* test = static_cast<Insp::TestTool*>(
            i->findToolByNameAndType(u"The Test Tool", Insp::kTestTool));
        Insp::Tool* source = i->findToolByName(name);
        if (test == nullptr || source == nullptr || test->getCondition(source) == nullptr)
            return {};
        // The cast holds for the tools asked about here, Area, Blemish and Match, whose condition
        // is a range of counts.
        auto* range = static_cast<Insp::IntegerRangeCondition*>(test->getCondition(source));
        return {range->myParamMinValue, range->myParamMaxValue};
    }

    // Gives x and y of the first corner, then of the second; a failed lookup gives an empty
    // vector, which equals no expected window.
    static std::vector<int32_t> window(const char16_t* name) {
        VC::IntBox box;
        if (InspGetImagerWindow(box, name, true) != 0)
            return {};
        return {box.p0.x, box.p0.y, box.p1.x, box.p1.y};
    }
};

// Reads four bytes as a little-endian word: 12 00 38 52 gives 0x52380012. Each byte is widened to
// unsigned before its shift, so a top byte of 0x80 or more is no trouble. The caller sees to it
// that offset + 3 is inside the data.
uint32_t word(const uint8_t* bytes, uint32_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

TEST_F(LegacyConfigTolvTest, ARecordConvertsIntoTheSettingsAndTheThreeDefaultInspections) {
    const Bytes file = make();
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(kConfigConverted, LoadSystemConfig());
    EXPECT_EQ("", gStatus);

    const DeviceSettings& s = GetDeviceSettings();
    EXPECT_EQ("TOLV 3", narrow(s.SensorName));
    // Converted value first, expected value second. A failure gives the row counted from 0, so row
    // 1 is the internal trigger period.
    const int32_t settings[][2] = {
        {s.TriggerMode, 1},     {s.InternalTriggerPeriod, 200}, {s.InternalStrobeMode, 2},
        {s.ExternalStrobeMode, 1}, {s.InputPolarity, 1},        {s.FailHoldTime, 250},
        {s.InspLogMode, 2},     {s.DisplayTimeout, 30},         {s.ActivePullup, 1},
        {s.LanguageIndex, 3},   {s.Output1Mode, 1},             {s.Output1Function, 2},
        {s.Output1Width, 50},   {s.Output2Mode, 2},             {s.Output2Function, 3},
        {s.Output2Width, 60},   {s.OptimizeDisplayResponse, 1},
    };
    for (size_t i = 0; i < std::size(settings); ++i)
        EXPECT_EQ(settings[i][1], settings[i][0]) << "row " << i;

    // The defaults of an empty list, found by their tools.
    ASSERT_EQ(3, GetInspectionList().Count());
    // The three inspections share the same gain, exposure and window. The columns 38 and 328 are
    // the old 10 and 300 plus 28, while the rows 20 and 200 stay.
    for (const char16_t* name : {u"Area Inspection", u"Blemish Inspection", u"Match Inspection"}) {
        SCOPED_TRACE(narrow(name));
        ASSERT_NE(nullptr, inspection(name));
        EXPECT_EQ(40, inspection(name)->Gain);
        EXPECT_EQ(5000, inspection(name)->Exposure);
        // The old window, 28 columns further right.
        EXPECT_EQ((std::vector<int32_t>{38, 20, 328, 200}), window(name));
    }

    auto* area = tool<Insp::AreaTool>(u"Area Inspection", u"Area", Insp::kAreaTool);
    ASSERT_NE(nullptr, area);
    // Asserted first, because getCircle has a meaning only while the region holds a circle.
    ASSERT_EQ(VC::kShapeTypeCircle, area->myParamROI.primary.getTypeId());
    EXPECT_EQ(30.0f, area->myParamROI.primary.getCircle().radius); // the smaller size
    EXPECT_EQ(10, area->myParamMinIntensity);
    EXPECT_EQ(200, area->myParamMaxIntensity);
    EXPECT_EQ(5u, area->myParamMinBlobArea);
    EXPECT_EQ(5000u, area->myParamMaxBlobArea);
    EXPECT_EQ((std::vector<int32_t>{1, 3}), countRange(u"Area Inspection", u"Area"));

    // Two Locate tools: the first one's angle turned by pi, the second's kept.
    Inspection* areaInspection = inspection(u"Area Inspection");
    // With a count of 2 asserted, both lookups by position find a tool and can be used without a
    // null check.
    ASSERT_EQ(2, areaInspection->getLocateToolCount());
    auto* first =
        static_cast<Insp::LocateTool*>(areaInspection->findNthToolOfType(0, Insp::kLocateTool));
    auto* second =
        static_cast<Insp::LocateTool*>(areaInspection->findNthToolOfType(1, Insp::kLocateTool));
    // Compared with a float tolerance because pi has no exact float form. The plain numbers around
    // it are exact in float and can be compared directly.
    EXPECT_FLOAT_EQ(float(M_PI), first->getReferenceAnchor().angle);
    EXPECT_EQ(150.0f, first->getReferenceAnchor().location.x);
    EXPECT_EQ(0.0f, second->getReferenceAnchor().angle);
    EXPECT_EQ(70.0f, second->getReferenceAnchor().location.y);
    EXPECT_EQ(1, first->myParamRelocationType);
    EXPECT_EQ(2, second->myParamRelocationType);
    EXPECT_EQ(30, first->myParamEdgeSensitivity);
    // A level path 200 long, from x 100 to x 300 at y 150, with a span of 20.
    const VC::LinearPath path = second->myParamPath.getLinearPath();
    EXPECT_EQ((std::vector<float>{100, 150, 300, 150, 20}),
              (std::vector<float>{path.startPoint.x, path.startPoint.y, path.endPoint.x,
                                  path.endPoint.y, path.getSpan()}));
    // Locate tools go to the Area and Blemish inspections; the Match inspection gets none.
    EXPECT_EQ(2, inspection(u"Blemish Inspection")->getLocateToolCount());
    EXPECT_EQ(0, inspection(u"Match Inspection")->getLocateToolCount());

    auto* blemish = tool<Insp::BlemishTool>(u"Blemish Inspection", u"Blemish", Insp::kBlemishTool);
    ASSERT_NE(nullptr, blemish);
    ASSERT_EQ(VC::kShapeTypeEllipse, blemish->myParamROI.primary.getTypeId());
    EXPECT_EQ(60.0f, blemish->myParamROI.primary.getEllipse().width);
    EXPECT_EQ(10u, blemish->myParamMinEdgeLength);
    EXPECT_EQ(100u, blemish->myParamMaxEdgeLength);
    EXPECT_EQ(25, blemish->myParamEdgeSensitivity);
    EXPECT_EQ((std::vector<int32_t>{0, 2}), countRange(u"Blemish Inspection", u"Blemish"));

    auto* match = tool<Insp::MatchTool>(u"Match Inspection", u"Match", Insp::kMatchTool);
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(VC::kShapeTypeRectangle, match->myParamPatternROI.primary.getTypeId());
    EXPECT_EQ(70, match->myParamMatchQualityThreshold);
    // The tool has one number for its range, and the record two limits: (50 - 10) / 2 = 20.
    EXPECT_EQ(20.0f, match->myParamRotationRangeDegrees); // half of 10 .. 50
    EXPECT_EQ(250.0f, match->myParamTimeout);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), countRange(u"Match Inspection", u"Match"));
    const VC::FeatureFindTarget& target = match->myParamTarget;
    EXPECT_TRUE(target.isUsable());
    EXPECT_EQ(2, target.level); // one more than the record's decimation
    // 0x10028 without its upper half is 0x28, which is 40.
    EXPECT_EQ(40, target.center.x); // the low 16 bits of 0x10028
    EXPECT_EQ(60, target.centerBaseLevel.y);
    // The count is asserted because the lines after it index into the edges; the symmetries are
    // treated the same way.
    ASSERT_EQ(4, target.edges.count);
    EXPECT_EQ(3, target.edges[2].x);
    EXPECT_EQ(-3, target.edges[2].y);
    EXPECT_EQ(0x300, target.edges[2].edge);
    ASSERT_EQ(1, target.symmetries.count);
    EXPECT_EQ(180.0f, target.symmetries[0].angle);
    EXPECT_EQ(90, target.symmetries[0].quality);
    EXPECT_EQ(-1, target.symmetries[0].extraEdgeStart);

    // The startup inspection is stored as the inspection's own number, so it is compared with
    // InspNum and not with a place in the list.
    EXPECT_EQ(inspection(u"Match Inspection")->InspNum, s.StartupInspection);

    // The header of the next save: the current form of the general-inspection line.
    const ConfigHeaderTemplate& header = GetConfigHeaderTemplate();
    EXPECT_EQ(0x52380012u, word(header.bytes, 0));
    EXPECT_EQ(2u, word(header.bytes, 548));
    EXPECT_EQ(2u, header.subVersion);
}

// After the save: the file read by python (tarfile, struct, the check value)
// and xmllint, its values from the documents; kept aside first; read back.
TEST_F(LegacyConfigTolvTest, TheConvertedConfigurationIsSavedKeptAsideAndReadBack) {
    // Kept to compare with CONFIG.CFG.bak, which must hold the old file byte for byte after the
    // save.
    const Bytes legacy = make();
    ASSERT_EQ(kConfigConverted, LoadSystemConfig());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(WriteSystemConfigFile(false));
    // The save also has to print the name of the copy it kept, so here the captured output is
    // looked at and not dropped.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("CONFIG.CFG.bak"));
    EXPECT_EQ(legacy, readFile("CONFIG.CFG.bak"));
    char model[16];
    std::snprintf(model, sizeof model, "%x", GetModelCode());
    EXPECT_EQ(std::string("ok ") + model +
                  " TOLV 3\nDevConf.xml\nInsp0001.bin\nInsp0002.bin\nInsp0003.bin\n",
              python("config_check", kConfigCheckScript,
                     drive + "/CONFIG.CFG 0x52380012 2 0x52380015"));
    // The script skips the 3072-byte header and opens the rest as a tar archive. In an inspection
    // file, bytes 16 to 19 are the big-endian length of the document that starts at byte 28. Names
    // are stored as hex digits of big-endian UTF-16, numbers as plain text. The five lines are
    // sensor name, trigger mode, and the name, gain and rotation range of the first inspection,
    // which is the Match one.
    EXPECT_EQ("TOLV 3\n1\nMatch Inspection\n40\n20\n",
              python("values", R"PY(
import io, subprocess, sys, tarfile, tempfile, os
d = open(sys.argv[1], 'rb').read()
t = tarfile.open(fileobj=io.BytesIO(d[3072:]), ignore_zeros=True)
out = tempfile.mkdtemp()
def xpath(data, expression):
    p = os.path.join(out, 'doc.xml'); open(p, 'wb').write(data)
    return subprocess.run(['xmllint', '--xpath', expression, p], capture_output=True,
                          text=True).stdout.strip()
value = lambda data, path: xpath(data, 'string(%s/@val)' % path)
text = lambda data, path: bytes.fromhex(value(data, path)).decode('utf-16-be')
conf = t.extractfile('DevConf.xml').read()
print(text(conf, '//Obj[@name="SensorName"]'))
print(value(conf, '//Obj[@name="TriggerMode"]'))
slot = t.extractfile('Insp0001.bin').read()
length = int.from_bytes(slot[16:20], 'big')
doc = slot[28:28 + length]
print(text(doc, '//Obj[@name="InspName"]'))
print(value(doc, '//Node[@type="CaptureSpec"]/Obj[@name="Gain"]'))
print(value(doc, '//Obj[@name="RotationRangeDegrees"]'))
)PY",
                     drive + "/CONFIG.CFG"));

    // Read back as a current configuration of this edition.
    GetInspectionList().Clear();
    // With the list cleared and the defaults restored, the name and the rotation range below can
    // come only from the saved file.
    GetDeviceSettings().SetDefaults();
    // Loaded, not converted: the file on disk is of the current kind by now.
    ASSERT_EQ(kConfigLoaded, LoadSystemConfig());
    EXPECT_EQ("TOLV 3", narrow(GetDeviceSettings().SensorName));
    auto* match = tool<Insp::MatchTool>(u"Match Inspection", u"Match", Insp::kMatchTool);
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(20.0f, match->myParamRotationRangeDegrees);
}

TEST_F(LegacyConfigTolvTest, SensorNameKinds) {
    // Word 12 picks the kind of name; 0 gives a fixed name and the unknown 7 gives question marks.
    // A null name marks the unterminated cases, whose expected text comes from full.
    const struct {
        std::string changes;
        const char* name;
    } cases[] = {
        {"w12=0", "UPGRADED TOLV"},
        {"w12=7", "???"},
        {"narrow=AB", "AB"},
        {"wide=Wide", "Wide"},
        // Unterminated: read within the field's 144 bytes.
        {"narrow=" + std::string(150, 'N'), nullptr},
        {"wide=" + std::string(80, 'W'), nullptr},
    };
    // What 144 bytes have room for: 144 narrow characters, or 72 wide ones at two bytes each. The
    // cases ask for 150 and 80.
    const std::string full[] = {std::string(144, 'N'), std::string(72, 'W')};
    int unterminated = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        const Bytes file = make(c.changes);
        ASSERT_FALSE(file.empty());
        const LegacyConfigReader reader(file.data(), file.size());
        ASSERT_EQ(kLegacyImportOk, ImportLegacySensorSettings(LegacyTolvRecord(reader)));
        // The index moves on only for cases without a name, so full must list its texts in the
        // order of those cases.
        EXPECT_EQ(c.name != nullptr ? c.name : full[unterminated++],
                  narrow(GetDeviceSettings().SensorName));
    }
}

// Failures leave the settings and the list as they were, and the file is
// kept before the first save over it.
TEST_F(LegacyConfigTolvTest, AFailedConversionChangesNothing) {
    // The first two cases fail as a whole and report both halves. In the third the record is good
    // and just the list is unfit, so there is one line.
    const struct {
        const char* what;
        std::string changes;
        bool twoInspections;
        const char* status;
    } cases[] = {
        {"one byte short", "cut=" + std::to_string(kRecordEnd - 1), false,
         "Error in Trelka CONFIG.CFG settings\nError Trelka CONFIG.CFG inspection\n"},
        {"version 2", "w4=2", false,
         "Error in Trelka CONFIG.CFG settings\nError Trelka CONFIG.CFG inspection\n"},
        {"a list of two", "", true, "Error Trelka CONFIG.CFG inspection\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
        GetDeviceSettings().SetDefaults();
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Kept", 0, 0));
        // Two inspections are neither an empty list nor a full set of three, and the import
        // refuses them.
        if (c.twoInspections) {
            ASSERT_EQ(0, GetInspectionList().Add(Insp::kAreaTool, 1, u"Area", false, 0));
            ASSERT_EQ(0, GetInspectionList().Add(Insp::kMatchTool, 2, u"Match", false, 0));
        }
        const int32_t before = GetInspectionList().Count();
        // A file kept before is never replaced: each case keeps its own.
        std::remove("CONFIG.CFG.bak");
        gStatus.clear();
        const Bytes file = make(c.changes);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(kConfigRefused, LoadSystemConfig());
        EXPECT_EQ(c.status, gStatus);
        // Must hold in the third case too, where no error is reported for the settings: a refusal
        // of the inspections holds back the settings as well.
        EXPECT_EQ("Kept", narrow(GetDeviceSettings().SensorName));
        EXPECT_EQ(before, GetInspectionList().Count());
        if (c.twoInspections) {
            auto* area = tool<Insp::AreaTool>(u"Area", u"Area", Insp::kAreaTool);
            ASSERT_NE(nullptr, area);
            // 5000 is the blob area the record would bring, as the first test shows, so any other
            // value means the tool was not touched.
            EXPECT_NE(5000u, area->myParamMaxBlobArea);
        }
        testing::internal::CaptureStdout();
        EXPECT_TRUE(WriteSystemConfigFile(false));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(file, readFile("CONFIG.CFG.bak"));
        // The low byte of 0x52380012, the kind written for this line. Using at() turns an empty
        // file into a reported failure instead of a read past the end.
        EXPECT_EQ(0x12, readFile("CONFIG.CFG").at(0));
    }
}

// A stored list of three under other names: each found by its tool, the
// Match count range set on the Match inspection though another one runs.
TEST_F(LegacyConfigTolvTest, AStoredListConvertsByToolWhateverRuns) {
    InspectionList& list = GetInspectionList();
    // The numbers 4, 5 and 6 differ from the places 1, 2 and 3 in the list, and the names say
    // nothing of the tools, so neither can stand in for a search by tool.
    ASSERT_EQ(0, list.Add(Insp::kMatchTool, 4, u"Bottles", false, 0));
    ASSERT_EQ(0, list.Add(Insp::kBlemishTool, 5, u"Scratches", false, 0));
    ASSERT_EQ(0, list.Add(Insp::kAreaTool, 6, u"Labels", false, 0));
    ASSERT_EQ(0, list.SelectRunningByName(u"Labels"));
    ASSERT_FALSE(make("w1272=1 w1540=0").empty());
    ASSERT_EQ(kConfigConverted, LoadSystemConfig());
    EXPECT_EQ((std::vector<int32_t>{1, 2}), countRange(u"Bottles", u"Match"));
    EXPECT_EQ((std::vector<int32_t>{1, 3}), countRange(u"Labels", u"Area"));
    EXPECT_EQ((std::vector<int32_t>{0, 2}), countRange(u"Scratches", u"Blemish"));
    // The number Labels was added under, not its place in the list, which is third.
    EXPECT_EQ(6, GetDeviceSettings().StartupInspection);
}

// The converted header takes the current form of the model's own line.
TEST_F(LegacyConfigTolvTest, TheHeaderKindFollowsTheModelsLine) {
    // The kind and the product number go together: 0x52380012 with 2, and 0x52380017 with 3. They
    // depend on the model in the file, while the list is set up for Tolv in both cases.
    const struct {
        const char* model;
        uint32_t kind, product;
    } cases[] = {{"model=1", 0x52380012u, 2u}, {"model=256", 0x52380017u, 3u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
        // One inspection for each tool kind is stored beforehand, so the conversion works on these
        // and not on the defaults of an empty list.
        ASSERT_TRUE(storeInspections({{1, u"Area", {{Insp::kAreaTool, u"Area"},
                                                   {Insp::kTestTool, u"The Test Tool"}}},
                                      {2, u"Blemish", {{Insp::kBlemishTool, u"Blemish"}}},
                                      {3, u"Match", {{Insp::kMatchTool, u"Match"}}}}));
        ASSERT_FALSE(make(c.model).empty());
        ASSERT_EQ(kConfigConverted, LoadSystemConfig());
        const ConfigHeaderTemplate& header = GetConfigHeaderTemplate();
        EXPECT_EQ(c.kind, word(header.bytes, 0));
        EXPECT_EQ(c.product, word(header.bytes, 548));
    }
}

TEST_F(LegacyConfigTolvTest, LocateToolsFollowTheRecordsFlags) {
    // Words 1024 and 1148 each switch one of the two Locate tools, and a 0 in word 264 drops both
    // whatever those say. With the first one alone, its angle of 1 is turned by pi; the second one
    // alone keeps its 0.
    const struct {
        const char* changes;
        int32_t locateTools;
        float firstAngle;
    } cases[] = {
        {"w264=0", 0, 0.0f},
        {"w1024=0 w1148=0", 0, 0.0f},
        // Only the second: one Locate tool, as it was created.
        {"w1024=0", 1, 0.0f},
        {"w1148=0 f1092=1", 1, 1.0f + float(M_PI)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
        ASSERT_FALSE(make(c.changes).empty());
        ASSERT_EQ(kConfigConverted, LoadSystemConfig());
        Inspection* area = inspection(u"Area Inspection");
        ASSERT_NE(nullptr, area);
        ASSERT_EQ(c.locateTools, area->getLocateToolCount());
        // Without a Locate tool there is no anchor to compare.
        if (c.locateTools == 0)
            continue;
        auto* locate = static_cast<Insp::LocateTool*>(area->findNthToolOfType(0, Insp::kLocateTool));
        EXPECT_FLOAT_EQ(c.firstAngle, locate->getReferenceAnchor().angle);
        // Exactly one of the two must be true. An anchor at x 150 marks the record's first tool,
        // whose expected angle is never 0 here; an expected angle of 0 means that the second tool
        // is the one left.
        EXPECT_NE(150.0f == locate->getReferenceAnchor().location.x, c.firstAngle == 0.0f);
    }
}

// Outside values held to what the record and the sensor have room for.
TEST_F(LegacyConfigTolvTest, CraftedCountsAndCaptureValuesStayInBounds) {
    // A gain of 500 is held to 100 and an exposure of 0 raised to 117. 0xFFFFFFFF ends at the
    // upper limit 1048533, so it counts as a large number and not as -1. Oversized counts in words
    // 1872 and 1892 stop at 2000 edges and 100 symmetries; the first two rows keep the fixture's 4
    // and 1.
    const struct {
        const char* changes;
        int32_t gain, exposure, edges, symmetries;
    } cases[] = {
        {"w176=500 w180=0", 100, 117, 4, 1},
        {"w180=0xFFFFFFFF", 40, 1048533, 4, 1},
        {"w1872=65535 w1892=5000", 40, 5000, 2000, 100},
        {"w1872=0xFFFFFFFF w1892=0xFFFFFFFF w1880=0x7FFFFFFF", 40, 5000, 2000, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        emptyInspectionList(kOtherProductLine, Edition::Tolv, 1);
        const Bytes file = make(c.changes);
        ASSERT_FALSE(file.empty());
        const LegacyConfigReader reader(file.data(), file.size());
        const LegacyTolvRecord record(reader);
        ASSERT_EQ(kLegacyImportOk, ImportLegacyInspections(record));
        Inspection* match = inspection(u"Match Inspection");
        EXPECT_EQ(c.gain, match->Gain);
        EXPECT_EQ(c.exposure, match->Exposure);
        // Made with 3000 and 800, both above the expected 2000 and 100, so the limits seen are
        // those of the import and not of this target.
        VC::FeatureFindTarget target(nullptr, 3000, 800);
        ASSERT_EQ(kLegacyImportOk, ImportLegacyMatchPattern(record, target));
        EXPECT_EQ(c.edges, target.edges.count);
        EXPECT_EQ(c.symmetries, target.symmetries.count);
    }
}

TEST_F(LegacyConfigTolvTest, ConvertersWithoutDataOrWithAShortRecord) {
    // A reader over nothing gives kLegacyImportNoData, while a file one byte short gives
    // kLegacyImportRefused. Callers can tell the two apart.
    const LegacyConfigReader none(nullptr, 0);
    EXPECT_EQ(kLegacyImportNoData, ImportLegacySensorSettings(LegacyTolvRecord(none)));
    EXPECT_EQ(kLegacyImportNoData, ImportLegacyInspections(LegacyTolvRecord(none)));
    const Bytes file = make("cut=" + std::to_string(kRecordEnd - 1));
    const LegacyConfigReader shortFile(file.data(), file.size());
    EXPECT_EQ(kLegacyImportRefused, ImportLegacySensorSettings(LegacyTolvRecord(shortFile)));
    EXPECT_EQ(kLegacyImportRefused, ImportLegacyInspections(LegacyTolvRecord(shortFile)));
    // None of the four calls left an inspection behind, not even the default ones.
    EXPECT_EQ(0, GetInspectionList().Count());
}

TEST(RoiShapeFromParametersTest, GivesTheShapeOfItsNumberOrNone) {
    VC::MaskedGenericShape shape;
    // Shape number 4 is a circle; of the sizes 40 and 30 the smaller becomes the radius.
    ASSERT_EQ(0, VC::RoiShapeFromParameters(shape, 4, 10, 20, 40, 30, 0));
    EXPECT_EQ(30.0f, shape.primary.getCircle().radius);
    // Gives the shape a mask first, so that the last check shows the mask being removed. The
    // unknown number 7 must not leave the earlier circle in place either.
    shape.SetDefaultMaskBaseOnROI(0, 3);
    EXPECT_EQ(VC::kRoiUnknownKind, VC::RoiShapeFromParameters(shape, 7, 10, 20, 40, 30, 0));
    EXPECT_EQ(VC::kShapeTypeNil, shape.primary.getTypeId());
    EXPECT_FALSE(shape.hasMasks());
}

} // namespace
