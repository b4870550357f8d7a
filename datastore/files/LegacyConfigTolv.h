#pragma once

#include "datastore/files/LegacyConfig.h"

#include <cstdint>

class Inspection;
namespace Insp {
class AreaTool;
class BlemishTool;
class LocateTool;
class MatchTool;
class TestTool;
} // namespace Insp
namespace VC {
class FeatureFindTarget;
}

// The general-inspection edition's first-generation record: behind the
// 3072-byte header the old sensor's settings and its Area, Blemish and
// Match inspections, offsets counted from the record's start.
constexpr uint64_t kLegacyRecordStart = 3072;
constexpr uint64_t kLegacyTolvRecordBytes = 17352;

class LegacyTolvRecord {
public:
    explicit LegacyTolvRecord(const LegacyConfigReader& reader) : file(reader) {}

    // 0 when usable; 21001 without data; 21000 for a record too short for its
    // fields or of another version.
    int32_t Check() const;
    uint32_t Word(uint64_t offset) const { return file.Word(kLegacyRecordStart + offset); }
    uint16_t HalfWord(uint64_t offset) const {
        return file.HalfWord(kLegacyRecordStart + offset);
    }
    uint8_t Byte(uint64_t offset) const { return file.Byte(kLegacyRecordStart + offset); }
    float Float(uint64_t offset) const;

    const LegacyConfigReader& file;
};

// Into the live settings: 0, 21001, or 21000 (record refused, or the new
// settings refused).
int32_t ImportLegacySensorSettings(const LegacyTolvRecord& record);
// Into the Area, Blemish and Match inspections of the list (made from the
// defaults when it is empty): the Match tool's result, 21001, or 21000.
int32_t ImportLegacyInspections(const LegacyTolvRecord& record);

int32_t ImportLegacyAreaTool(const LegacyTolvRecord& record, Insp::AreaTool& tool);
int32_t ImportLegacyBlemishTool(const LegacyTolvRecord& record, Insp::BlemishTool& tool);
// The pattern import's result.
int32_t ImportLegacyMatchTool(const LegacyTolvRecord& record, Insp::MatchTool& tool,
                              const char16_t* inspectionName);
// 0, or 21001 when the Test tool has no condition on the tool.
int32_t ImportLegacyAreaCondition(const LegacyTolvRecord& record, const Insp::AreaTool& tool,
                                  Insp::TestTool& testTool);
int32_t ImportLegacyBlemishCondition(const LegacyTolvRecord& record,
                                     const Insp::BlemishTool& tool, Insp::TestTool& testTool);
// 0, or 1 when a Locate tool to be filled is missing.
int32_t ImportLegacyLocateTools(const LegacyTolvRecord& record, Inspection& inspection);
int32_t ImportLegacyFirstLocateTool(const LegacyTolvRecord& record, Insp::LocateTool& tool);
int32_t ImportLegacySecondLocateTool(const LegacyTolvRecord& record, Insp::LocateTool& tool);
int32_t ImportLegacyMatchPattern(const LegacyTolvRecord& record, VC::FeatureFindTarget& target);

// Both converters, committed together: when either fails, the settings and
// the inspections are put back as they were before. Their results come out.
void ImportLegacyTolvConfig(const LegacyConfigReader& reader, int32_t& settingsResult,
                            int32_t& inspectionsResult);
