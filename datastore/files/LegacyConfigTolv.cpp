/*
 * Brings a first-generation general-inspection record over into the live device settings and the
 * stored inspections. ImportLegacyTolvConfig drives it: it saves the present state in
 * ConversionUndo, runs the settings converter, then the inspections converter, and puts the saved
 * state back unless both answer 0. Each converter checks the record first and then reads fields at
 * fixed offsets. The inspections converter finds the Area, Blemish and Match inspections by their
 * tools and fills each in place. Settings and inspection list are shared live state, so the undo
 * copy has to be taken before the first write.
 */
#include "datastore/files/LegacyConfigTolv.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformBasics.h"
#include "datastore/system/SystemData.h"
#include "inspection/AreaTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "inspection/Tool.h"
#include "vision/paths/GenericPath.h"
#include "vision/paths/LinearPath.h"
#include "vision/pattern/FeatureFindTarget.h"
#include "vision/regions/MaskedGenericShape.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint64_t kVersionOffset = 4;
constexpr uint32_t kRecordVersion = 1;

// Settings taken as they stand.
struct SettingsField {
    uint64_t offset;
    int32_t DeviceSettings::*field;
};
constexpr SettingsField kSettingsFields[] = {
    {160, &DeviceSettings::TriggerMode},
    {164, &DeviceSettings::InternalTriggerPeriod},
    {188, &DeviceSettings::InputPolarity},
    {208, &DeviceSettings::FailHoldTime},
    {212, &DeviceSettings::InspLogMode},
    {216, &DeviceSettings::DisplayTimeout},
    {220, &DeviceSettings::ActivePullup},
    {224, &DeviceSettings::LanguageIndex},
    {240, &DeviceSettings::Output1Mode},
    {244, &DeviceSettings::Output1Function},
    {248, &DeviceSettings::Output1Width},
    {252, &DeviceSettings::Output2Mode},
    {256, &DeviceSettings::Output2Function},
    {260, &DeviceSettings::Output2Width},
    {272, &DeviceSettings::OptimizeDisplayResponse},
};
constexpr uint64_t kInternalStrobeOffset = 168;
constexpr uint64_t kExternalStrobeOffset = 170;
constexpr uint64_t kGainOffset = 176;
constexpr uint64_t kExposureOffset = 180;
constexpr uint64_t kImagerWindowOffset = 192;
// The old imager's window starts 28 columns further left.
constexpr int32_t kImagerWindowShift = 28;
constexpr int32_t kMaxGain = 100;
constexpr uint64_t kLocatingOffset = 264;

// A Locate tool's block: present flag, path, relocation, sensitivity, anchor.
struct LocateBlock {
    uint64_t present, path, relocation, sensitivity, anchor;
    float anchorTurn;
};
constexpr float kPi = 3.14159265359f;
// The old first Locate measured its angle from the other side.
constexpr LocateBlock kFirstLocate = {1024, 1028, 1064, 1080, 1084, kPi};
// Laid out like the first block, 124 bytes further on: 1148 - 1024 = 124, and the same for the
// other four offsets.
constexpr LocateBlock kSecondLocate = {1148, 1152, 1188, 1204, 1208, 0.0f};
constexpr float kPathSamplesPerPixel = 1.0f;

// A region: shape number, then centre x, y, two sizes and the angle.
constexpr uint64_t kAreaStartupOffset = 1272;
constexpr uint64_t kAreaRegionOffset = 1276;
constexpr uint64_t kAreaIntensityOffset = 1476;
constexpr uint64_t kAreaBlobAreaOffset = 1484;
constexpr uint64_t kAreaCountOffset = 1492;
constexpr uint64_t kMatchStartupOffset = 1540;
constexpr uint64_t kMatchRegionOffset = 1584;
constexpr uint64_t kMatchQualityOffset = 1784;
constexpr uint64_t kMatchRotationOffset = 1788;
constexpr uint64_t kMatchCountOffset = 1800;
constexpr uint64_t kMatchTimeoutOffset = 1808;
constexpr uint64_t kBlemishStartupOffset = 17128;
constexpr uint64_t kBlemishRegionOffset = 17132;
constexpr uint64_t kBlemishEdgeLengthOffset = 17332;
constexpr uint64_t kBlemishSensitivityOffset = 17340;
// The upper limit of this range, at 17348, is the record's last field; it ends at 17352, which is
// kLegacyTolvRecordBytes.
constexpr uint64_t kBlemishCountOffset = 17344;

// The trained pattern, offsets from its start.
constexpr uint64_t kPatternOffset = 1848;
constexpr uint64_t kPatternDecimation = 4;
constexpr uint64_t kPatternCenter = 8;
constexpr uint64_t kPatternCenterBase = 16;
constexpr uint64_t kPatternEdgeCount = 24;
constexpr uint64_t kPatternStages = 28;
constexpr uint64_t kPatternSymmetryCount = 44;
constexpr uint64_t kPatternEdges = 80;
constexpr uint64_t kEdgePointBytes = 6;
constexpr uint64_t kPatternSymmetries = 12080;
constexpr uint64_t kSymmetryBytes = 32;
// What the record has room for; a larger count from the file reads no further.
constexpr uint32_t kRecordEdgePoints = (kPatternSymmetries - kPatternEdges) / kEdgePointBytes;
// The room ends where the Blemish block starts: (17128 - 1848 - 12080) / 32 = 100 rows. The edge
// points have (12080 - 80) / 6 = 2000.
constexpr uint32_t kRecordSymmetries =
    (kBlemishStartupOffset - kPatternOffset - kPatternSymmetries) / kSymmetryBytes;
static_assert(kRecordEdgePoints == 2000 && kRecordSymmetries == 100, "pattern record layout");
// Both exceed what a record can supply, 2000 edge points and 100 symmetries, so the loops in
// ImportLegacyMatchPattern stay within the target's capacity.
constexpr int32_t kTargetEdgeCapacity = 3000;
constexpr int32_t kTargetSymmetryCapacity = 800;

constexpr const char16_t* kAreaToolName = u"Area";
constexpr const char16_t* kBlemishToolName = u"Blemish";
constexpr const char16_t* kMatchToolName = u"Match";

int32_t signedWord(const LegacyTolvRecord& record, uint64_t offset) {
    return int32_t(record.Word(offset));
}

void fillRegion(const LegacyTolvRecord& record, uint64_t offset, VC::MaskedGenericShape& shape) {
    VC::RoiShapeFromParameters(shape, signedWord(record, offset), record.Float(offset + 4),
                               record.Float(offset + 8), record.Float(offset + 12),
                               record.Float(offset + 16), record.Float(offset + 20));
}

// The inspection of the list that holds the named tool of the kind.
Inspection* findByTool(const InspectionList& list, const char16_t* toolName, int32_t type) {
    for (int32_t slot = 1; slot <= kMaxStoredInspections; ++slot) {
        Inspection* inspection = list.FindBySlot(slot);
        if (inspection != nullptr && inspection->findToolByNameAndType(toolName, type) != nullptr)
            return inspection;
    }
    return nullptr;
}

// Holds an inspection's name for the access functions that take one. Used as a temporary, its text
// lasts until the end of the full call expression, so the pointer must not be kept beyond that.
struct InspectionName {
    explicit InspectionName(const Inspection& inspection) {
        int32_t capacity = kInspNameUnits;
        if (inspection.getName(text, capacity) != kInspOk)
            text[0] = 0;
    }
    char16_t text[kInspNameUnits] = {};
};

// Gain and exposure go in without the access functions, so they are held
// to what the sensor can take here.
void setCapture(const LegacyTolvRecord& record, Inspection& inspection) {
    // Compared unsigned, so a word with its top bit set is capped as well: 250 and 0xFFFFFFFF both
    // give 100, 40 stays 40.
    inspection.Gain = int32_t(std::min<uint32_t>(record.Word(kGainOffset), kMaxGain));
    // Widened to 64 bits before clamping; read as int32_t, a word from 0x80000000 up would turn
    // negative and end at the minimum instead of the maximum.
    const int64_t exposure = record.Word(kExposureOffset);
    inspection.Exposure =
        int32_t(std::clamp<int64_t>(exposure, GetMinExposureUs(), GetMaxExposureUs()));
}

// Moves the first and third coordinates by 28 and leaves the other two, so the window keeps its
// size: 0 and 100 become 28 and 128.
VC::IntBox imagerWindow(const LegacyTolvRecord& record) {
    const auto at = [&](uint64_t i) { return signedWord(record, kImagerWindowOffset + 4 * i); };
    return VC::IntBox(at(0) + kImagerWindowShift, at(1), at(2) + kImagerWindowShift, at(3));
}

void setStartup(const LegacyTolvRecord& record, uint64_t offset, const Inspection& inspection) {
    if (record.Word(offset) != 0)
        DevSettingsSetStartupInspection(inspection.InspNum, 0, 0);
}

// The steps every converted inspection ends with.
void finishInspection(const LegacyTolvRecord& record, Inspection& inspection,
                      uint64_t startupOffset) {
    setCapture(record, inspection);
    InspSetImagerWindow(imagerWindow(record), 0, InspectionName(inspection).text, 0);
    setStartup(record, startupOffset, inspection);
}

// Copies a lower and an upper limit into the integer-range condition that the Test tool holds for
// this tool. Answers 21001 and changes nothing when there is no condition or it is of another
// type.
int32_t setCountRange(const LegacyTolvRecord& record, uint64_t offset, const Insp::Tool& tool,
                      Insp::TestTool& testTool) {
    Insp::TestCondition* condition = testTool.getCondition(&tool);
    // The type is tested before the cast below, since a static_cast to IntegerRangeCondition does
    // no check of its own.
    if (condition == nullptr || condition->getConditionType() != Insp::kIntegerRangeCondition)
        return kLegacyImportNoData;
    auto& range = static_cast<Insp::IntegerRangeCondition&>(*condition);
    range.setMinValue(signedWord(record, offset));
    range.setMaxValue(signedWord(record, offset + 4));
    return kLegacyImportOk;
}

Insp::TestTool* theTestTool(const Inspection& inspection) {
    return static_cast<Insp::TestTool*>(
        inspection.findToolByNameAndType(kTheTestToolName, Insp::kTestTool));
}

int32_t importLocateTool(const LegacyTolvRecord& record, const LocateBlock& block,
                         Insp::LocateTool& tool) {
    const uint64_t p = block.path;
    // Five consecutive floats, for the first Locate at 1028 to 1047, make up the path; the
    // sampling steps are not taken from the record but fixed at 1.
    const VC::LinearPath path(VC::FloatPoint(record.Float(p), record.Float(p + 4)),
                              VC::FloatPoint(record.Float(p + 8), record.Float(p + 12)),
                              record.Float(p + 16), kPathSamplesPerPixel, kPathSamplesPerPixel);
    tool.setPath(VC::GenericPath(path));
    VC::Anchor anchor;
    anchor.location = VC::FloatPoint(record.Float(block.anchor), record.Float(block.anchor + 4));
    // The first Locate gets half a turn added: a stored 0.5 becomes 3.64159, while the second
    // keeps 0.5. The sum is not brought back into one turn.
    anchor.angle = record.Float(block.anchor + 8) + block.anchorTurn;
    tool.setReferenceAnchor(anchor);
    tool.setRelocationType(signedWord(record, block.relocation));
    tool.setEdgeSensitivity(signedWord(record, block.sensitivity));
    return kLegacyImportOk;
}

// The Area and the Blemish inspection: the tool, its count range, the
// Locate tools, then what every inspection gets.
template <class T>
int32_t countingInspection(const LegacyTolvRecord& record, Inspection& inspection,
                           const char16_t* toolName, int32_t type,
                           int32_t (*importTool)(const LegacyTolvRecord&, T&),
                           int32_t (*importCondition)(const LegacyTolvRecord&, const T&,
                                                      Insp::TestTool&),
                           uint64_t startupOffset) {
    auto* tool = static_cast<T*>(inspection.findToolByNameAndType(toolName, type));
    if (tool == nullptr)
        return kLegacyImportRefused;
    importTool(record, *tool);
    // Without a Test tool the count range is left out and the conversion goes on; only a missing
    // counting tool is refused.
    if (Insp::TestTool* testTool = theTestTool(inspection))
        importCondition(record, *tool, *testTool);
    ImportLegacyLocateTools(record, inspection);
    finishInspection(record, inspection, startupOffset);
    return kLegacyImportOk;
}

// Like countingInspection but without Locate tools, and with two answers: the return value says
// whether the tool was there, matchResult what its import gave.
int32_t matchInspection(const LegacyTolvRecord& record, Inspection& inspection,
                        int32_t& matchResult) {
    auto* tool = static_cast<Insp::MatchTool*>(
        inspection.findToolByNameAndType(kMatchToolName, Insp::kMatchTool));
    if (tool == nullptr)
        return kLegacyImportRefused;
    matchResult = ImportLegacyMatchTool(record, *tool, InspectionName(inspection).text);
    finishInspection(record, inspection, kMatchStartupOffset);
    return kLegacyImportOk;
}

// What a failed conversion puts back: the live settings and the three
// inspections it may have changed, or an empty list it filled.
class ConversionUndo {
public:
    // Must run before the first change. False means some copy failed, and then nothing may be
    // converted, as it could not be put back.
    bool Take() {
        if (DevSettingsCopyOut(*settings) != kDevSettingsOk)
            return false;
        InspectionList& list = GetInspectionList();
        listWasEmpty = list.Count() == 0;
        // Only a list of three is converted into.
        if (list.Count() != 3)
            return true;
        // A list of three fills kept exactly. The slots in use need not be adjacent, so all are
        // looked at.
        for (int32_t slot = 1; slot <= kMaxStoredInspections; ++slot) {
            Inspection* inspection = list.FindBySlot(slot);
            if (inspection == nullptr)
                continue;
            auto copy = std::make_unique<Inspection>(GetInspectionHeapSize());
            if (copy->copyFrom(*inspection, kCopyEverything) != kInspOk)
                return false;
            // The live pointer goes with the copy so that Restore writes back to the same object;
            // it must stay in the list until then.
            kept[count++] = {inspection, std::move(copy)};
        }
        return true;
    }

    // Call only after Take has answered true. For a list of neither none nor three, count is 0 and
    // just the settings go back; the converter refuses such a list before changing it.
    void Restore() {
        DevSettingsCopyIn(*settings);
        if (listWasEmpty) {
            GetInspectionList().Clear();
            return;
        }
        for (int32_t i = 0; i < count; ++i)
            kept[i].live->copyFrom(*kept[i].copy, kCopyEverything);
    }

private:
    struct Kept {
        Inspection* live = nullptr;
        std::unique_ptr<Inspection> copy;
    };
    std::unique_ptr<DeviceSettings> settings = std::make_unique<DeviceSettings>();
    bool listWasEmpty = false;
    Kept kept[3];
    int32_t count = 0;
};

} // namespace

// An empty file is told apart from a short one: 21001 against 21000. The least length is 3072 +
// 17352 = 20424 bytes, after which each fixed offset used here lies within the file.
int32_t LegacyTolvRecord::Check() const {
    if (file.Length() == 0)
        return kLegacyImportNoData;
    if (file.Length() < kLegacyRecordStart + kLegacyTolvRecordBytes ||
        Word(kVersionOffset) != kRecordVersion)
        return kLegacyImportRefused;
    return kLegacyImportOk;
}

// Copies the bits with memcpy rather than casting a pointer, which would break the aliasing rule;
// 0x3F800000 gives 1.0. Word's 0 outside the file becomes 0.0.
float LegacyTolvRecord::Float(uint64_t offset) const {
    const uint32_t bits = Word(offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Builds a complete new DeviceSettings and hands it over in one call, so a field not filled here
// gets the value of a fresh object, not the one now live.
int32_t ImportLegacySensorSettings(const LegacyTolvRecord& record) {
    if (const int32_t usable = record.Check(); usable != kLegacyImportOk)
        return usable;
    auto settings = std::make_unique<DeviceSettings>();
    ReadLegacySensorName(record.file, u"UPGRADED TOLV", *settings);
    for (const SettingsField& f : kSettingsFields)
        (*settings).*f.field = signedWord(record, f.offset);
    // Keeps bits 0 and 1, so the mode is 0 to 3: a half word of 0x0105 gives 1.
    settings->InternalStrobeMode = record.HalfWord(kInternalStrobeOffset) & 3;
    settings->ExternalStrobeMode = record.HalfWord(kExternalStrobeOffset) & 3;
    return DevSettingsCopyIn(*settings) == kDevSettingsOk ? kLegacyImportOk
                                                         : kLegacyImportRefused;
}

// Works on a list of exactly three, making the defaults first if it is empty. A refusal partway
// leaves the inspections already converted as they are; ImportLegacyTolvConfig puts them back.
int32_t ImportLegacyInspections(const LegacyTolvRecord& record) {
    if (const int32_t usable = record.Check(); usable != kLegacyImportOk)
        return usable;
    InspectionList& list = GetInspectionList();
    if (list.Count() == 0 && list.CreateDefaults() != kInspAccessOk)
        return kLegacyImportRefused;
    if (list.Count() != 3)
        return kLegacyImportRefused;
    // Found by the tool each holds: the defaults of an empty list are named
    // "Area Inspection" and so on, a converted sensor's "Area".
    Inspection* area = findByTool(list, kAreaToolName, Insp::kAreaTool);
    Inspection* blemish = findByTool(list, kBlemishToolName, Insp::kBlemishTool);
    Inspection* match = findByTool(list, kMatchToolName, Insp::kMatchTool);
    // One inspection holding two of the tools would be found twice and then converted over itself,
    // so the three must differ.
    if (area == nullptr || blemish == nullptr || match == nullptr || area == blemish ||
        area == match || blemish == match)
        return kLegacyImportRefused;
    int32_t matchResult = kLegacyImportRefused;
    // The chain stops at the first refusal, so Blemish and Match are not touched when Area fails.
    if (countingInspection<Insp::AreaTool>(record, *area, kAreaToolName, Insp::kAreaTool,
                                           ImportLegacyAreaTool, ImportLegacyAreaCondition,
                                           kAreaStartupOffset) != kLegacyImportOk ||
        countingInspection<Insp::BlemishTool>(record, *blemish, kBlemishToolName,
                                              Insp::kBlemishTool, ImportLegacyBlemishTool,
                                              ImportLegacyBlemishCondition,
                                              kBlemishStartupOffset) != kLegacyImportOk ||
        matchInspection(record, *match, matchResult) != kLegacyImportOk)
        return kLegacyImportRefused;
    return matchResult;
}

int32_t ImportLegacyAreaTool(const LegacyTolvRecord& record, Insp::AreaTool& tool) {
    VC::MaskedGenericShape region;
    fillRegion(record, kAreaRegionOffset, region);
    tool.setROI(region);
    // The two limits lie four bytes apart, but one byte of each is read, so they are 0 to 255.
    tool.setIntensityRange(record.Byte(kAreaIntensityOffset), record.Byte(kAreaIntensityOffset + 4));
    tool.setBlobAreaRange(record.Word(kAreaBlobAreaOffset), record.Word(kAreaBlobAreaOffset + 4));
    return kLegacyImportOk;
}

int32_t ImportLegacyBlemishTool(const LegacyTolvRecord& record, Insp::BlemishTool& tool) {
    VC::MaskedGenericShape region;
    fillRegion(record, kBlemishRegionOffset, region);
    tool.setROI(region);
    tool.setEdgeLengthRange(record.Word(kBlemishEdgeLengthOffset),
                            record.Word(kBlemishEdgeLengthOffset + 4));
    tool.setEdgeSensitivity(signedWord(record, kBlemishSensitivityOffset));
    return kLegacyImportOk;
}

int32_t ImportLegacyMatchTool(const LegacyTolvRecord& record, Insp::MatchTool& tool,
                              const char16_t* inspectionName) {
    VC::MaskedGenericShape region;
    fillRegion(record, kMatchRegionOffset, region);
    tool.setPatternROI(region);
    tool.setMatchQualityThreshold(signedWord(record, kMatchQualityOffset));
    // On the inspection being converted, which need not be the running one.
    MatchToolSetCountRange(signedWord(record, kMatchCountOffset),
                           signedWord(record, kMatchCountOffset + 4), kMatchToolName, 0,
                           inspectionName, 0);
    const float low = record.Float(kMatchRotationOffset);
    const float high = record.Float(kMatchRotationOffset + 4);
    // The tool takes one half-width in place of two limits: -15 to 15 gives 15.
    tool.setRotationRangeDegrees((high - low) / 2);
    tool.setTimeout(record.Float(kMatchTimeoutOffset));
    VC::FeatureFindTarget target(nullptr, kTargetEdgeCapacity, kTargetSymmetryCapacity);
    const int32_t result = ImportLegacyMatchPattern(record, target);
    if (result == kLegacyImportOk)
        tool.setTarget(target);
    return result;
}

// Fills the target from the pattern block at 1848; offsets passed to the two lambdas count from
// the start of that block. Points and symmetries are appended, so the target should arrive with
// both lists empty.
int32_t ImportLegacyMatchPattern(const LegacyTolvRecord& record, VC::FeatureFindTarget& target) {
    const auto word = [&](uint64_t offset) { return record.Word(kPatternOffset + offset); };
    // Takes the low 16 bits of a whole word, with sign: 0xFFFFFFFE gives -2.
    const auto half = [&](uint64_t offset) { return int16_t(word(offset)); };
    target.valid = word(0) != 0 ? 1 : 0;
    // The stored decimation is one less than the level: 0 gives 1, 2 gives 3.
    target.level = int32_t(word(kPatternDecimation) + 1);
    target.center = VC::ShortPoint(half(kPatternCenter), half(kPatternCenter + 4));
    target.centerBaseLevel = VC::ShortPoint(half(kPatternCenterBase), half(kPatternCenterBase + 4));
    int32_t* const stages[] = {&target.firstAnchor, &target.firstPrimary, &target.firstSecondary,
                               &target.firstTertiary};
    for (uint64_t i = 0; i < 4; ++i)
        *stages[i] = int32_t(word(kPatternStages + 4 * i));

    // Held to the rows the record has room for: a count of 5000 reads 2000, a count of 0 reads
    // none. Being unsigned, the count cannot be negative.
    const uint32_t edges = std::min(word(kPatternEdgeCount), kRecordEdgePoints);
    for (uint32_t i = 0; i < edges; ++i) {
        const uint64_t at = kPatternOffset + kPatternEdges + kEdgePointBytes * i;
        target.edges.append(VC::GradientPoint(int16_t(record.HalfWord(at)),
                                              int16_t(record.HalfWord(at + 2)),
                                              record.HalfWord(at + 4)));
    }
    // Without the limit of 100 a large count would read on into the Blemish block at 17128.
    const uint32_t symmetries = std::min(word(kPatternSymmetryCount), kRecordSymmetries);
    for (uint32_t i = 0; i < symmetries; ++i) {
        const uint64_t at = kPatternOffset + kPatternSymmetries + kSymmetryBytes * i;
        VC::FeatureFindMatch match;
        match.position = VC::FloatPoint(record.Float(at), record.Float(at + 4));
        match.angle = record.Float(at + 8);
        match.quality = signedWord(record, at + 12);
        target.symmetries.append(match);
    }
    return kLegacyImportOk;
}

int32_t ImportLegacyAreaCondition(const LegacyTolvRecord& record, const Insp::AreaTool& tool,
                                  Insp::TestTool& testTool) {
    return setCountRange(record, kAreaCountOffset, tool, testTool);
}

int32_t ImportLegacyBlemishCondition(const LegacyTolvRecord& record,
                                     const Insp::BlemishTool& tool, Insp::TestTool& testTool) {
    return setCountRange(record, kBlemishCountOffset, tool, testTool);
}

int32_t ImportLegacyLocateTools(const LegacyTolvRecord& record, Inspection& inspection) {
    const InspectionName name(inspection);
    if (record.Word(kLocatingOffset) == 0) {
        InspSetLocateMode(0, false, 0, name.text, 0);
        return kLegacyImportOk;
    }
    const bool first = record.Word(kFirstLocate.present) != 0;
    const bool second = record.Word(kSecondLocate.present) != 0;
    const int32_t count = int32_t(first) + int32_t(second);
    // Locating is on but neither block is in use: the mode stays as the inspection had it.
    if (count == 0)
        return kLegacyImportOk;
    InspSetLocateMode(count, false, 0, name.text, 0);
    const auto locate = [&](int32_t n) {
        return static_cast<Insp::LocateTool*>(inspection.findNthToolOfType(n, Insp::kLocateTool));
    };
    if (first) {
        Insp::LocateTool* tool = locate(0);
        if (tool == nullptr)
            return 1;
        ImportLegacyFirstLocateTool(record, *tool);
    }
    if (second) {
        Insp::LocateTool* tool = locate(1);
        if (tool == nullptr)
            return 1;
        ImportLegacySecondLocateTool(record, *tool);
    }
    return kLegacyImportOk;
}

int32_t ImportLegacyFirstLocateTool(const LegacyTolvRecord& record, Insp::LocateTool& tool) {
    return importLocateTool(record, kFirstLocate, tool);
}

int32_t ImportLegacySecondLocateTool(const LegacyTolvRecord& record, Insp::LocateTool& tool) {
    return importLocateTool(record, kSecondLocate, tool);
}

// Both converters run even if the first fails, so the caller gets a result for each. One failure
// is enough to undo both.
void ImportLegacyTolvConfig(const LegacyConfigReader& reader, int32_t& settingsResult,
                            int32_t& inspectionsResult) {
    // Holds a reference to the reader, so the reader has to outlive it.
    const LegacyTolvRecord record(reader);
    ConversionUndo undo;
    // Without a complete saved state nothing is converted; both results are 21000.
    if (!undo.Take()) {
        settingsResult = inspectionsResult = kLegacyImportRefused;
        return;
    }
    // The settings come first: they are handed over as a whole, and the inspections may then
    // choose the startup inspection through DevSettingsSetStartupInspection.
    settingsResult = ImportLegacySensorSettings(record);
    inspectionsResult = ImportLegacyInspections(record);
    if (settingsResult != kLegacyImportOk || inspectionsResult != kLegacyImportOk)
        undo.Restore();
}
