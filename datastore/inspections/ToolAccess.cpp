/*
 * Adds Area, Blemish, Match, Sort and Barcode tools with their starting settings, and loads the
 * demo inspections of the first four kinds. Each Add function gives addTool a word for the name, a
 * condition type and two callbacks, one that sets up the tool and one that fills in its condition.
 * addTool keeps the order: name, tool, set-up, condition, source tool, wiring. A failure after the
 * tool's creation takes it out again. Timeouts, levels and some ranges follow the inspection's
 * resolution.
 */
#include "datastore/inspections/ToolAccess.h"

#include "datastore/demo/DemoMgr.h"
#include "datastore/inspections/InspAccessStore.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BarcodeType.h"
#include "inspection/BlemishTool.h"
#include "inspection/DeviceModel.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "vision/base/WideString.h"

#include <cstdio>

using namespace inspaccess;

namespace {

constexpr int32_t kAddToolError = 5;

constexpr int32_t kHalfLevel = 1;
constexpr int32_t kFullLevel = 0;
constexpr float kHalfTimeoutMs = 2000.0f;
constexpr float kFullTimeoutMs = 3000.0f;
constexpr int32_t kPercentMatch = 60;
constexpr float kRotationRangeDegrees = 45.0f;
constexpr int32_t kBlemishSensitivity = 60;
constexpr uint32_t kMinBlobArea = 20;
constexpr uint32_t kMaxBlobArea = 33000;
constexpr uint8_t kMaxIntensity = 127;
constexpr uint32_t kMinEdgeLength = 20;
constexpr uint32_t kMaxEdgeLength = 33000;
constexpr int32_t kBlemishCountHalf = 33000;
constexpr int32_t kBlemishCountFull = 132000;
constexpr char16_t kFirstPatternName[] = u"Pattern_1";
// Data Matrix, QR Code and all linear symbologies.
constexpr int32_t kNewBarcodeSelection =
    Insp::kBarcodeDataMatrix | Insp::kBarcodeQrCode | Insp::kBarcodeAllLinear;

bool isFull(const Inspection& inspection) {
    return inspection.Resolution == kFullResolution;
}

// The kind's word and the first number from 1 that no tool of the
// inspection is named by; with wordAlone (Barcode tools, and the other
// kinds but Sort on a first-generation model) the word alone while no tool
// has it.
void makeToolName(const Inspection& inspection, const char16_t* word, bool wordAlone,
                  char16_t (&name)[Insp::kToolNameUnits]) {
    name[0] = u'\0';
    wideStrCat(name, word);
    if (wordAlone && inspection.findToolByName(name) == nullptr)
        return;
    const int32_t wordLength = wideStrLen(word);
    // The digits overwrite those of the last try right after the word, so with Sort1 and Sort3
    // present the new name is Sort2. A gap left by a deleted tool is filled first. The word and
    // its digits must fit in kToolNameUnits.
    for (int32_t n = 1;; ++n) {
        // Room for the longest int32_t: a sign, ten digits and the terminator.
        char digits[12];
        std::snprintf(digits, sizeof digits, "%d", n);
        wideStrFromAscii(name + wordLength, digits);
        if (inspection.findToolByName(name) == nullptr)
            return;
    }
}

// The Locate tool the new Area and Blemish tools follow.
Insp::Tool* lastLocateTool(const Inspection& inspection) {
    // The second Locate tool wins over the first. With neither present the result is null, and the
    // callers pass that on to setAnchorTool.
    Insp::Tool* second = inspection.findToolByNameAndType(kTheLocate2ToolName, Insp::kLocateTool);
    return second != nullptr
               ? second
               : inspection.findToolByNameAndType(kTheLocate1ToolName, Insp::kLocateTool);
}

// Starts at the half level whatever the resolution, then moves up with changeLevel for a full
// inspection. A failed setLevel is returned at once and no move is tried.
int32_t atLevel(Insp::SpatialTool& tool, const Inspection& inspection) {
    const int32_t status = tool.setLevel(kHalfLevel);
    return status != Insp::kToolOk || !isFull(inspection) ? status : tool.changeLevel(kFullLevel);
}

// The tool's region: the default rectangle relative to the window.
VC::MaskedGenericShape defaultRegion() {
    VC::MaskedGenericShape region;
    // Uses the full-resolution default for every inspection; the tools that take this region set
    // it before they call atLevel.
    AreaToolApplyRoi(region.primary, true);
    return region;
}

// The cast is unchecked, so the condition must have been created as kIntegerRangeCondition, as it
// is for the Add functions that get here.
void setIntegerRange(Insp::TestCondition& condition, int32_t minimum, int32_t maximum) {
    auto& range = static_cast<Insp::IntegerRangeCondition&>(condition);
    range.setMinValue(minimum);
    range.setMaxValue(maximum);
}

bool countOfOne(Inspection&, Insp::TestCondition& condition) {
    setIntegerRange(condition, 1, 1);
    return true;
}

// Creates the tool before "The Test Tool", sets it up and gives it a
// condition at the head of the Test tool's list, which wire(inspection,
// condition) fills in. setUp(inspection, tool) and wire answer whether they
// succeeded; after any failure the new tool is taken away again with its
// conditions.
template <class ToolKind, class SetUp, class Wire>
int32_t addTool(Inspection* inspection, int32_t type, const char16_t* word, int32_t conditionType,
                SetUp setUp, Wire wire) {
    if (inspection == nullptr)
        return kInspAccessBadArgument;
    Insp::Tool* found = nullptr;
    if (FindTestTool(inspection, found) != kInspAccessOk)
        return kInspAccessRefused;
    auto* testTool = static_cast<Insp::TestTool*>(found);
    // On a first-generation model the first Area tool is "Area" and the next "Area1"; on other
    // models the first is already "Area1". A Barcode tool starts with the bare word on each model,
    // a Sort tool on none.
    const bool wordAlone =
        type == Insp::kBarcodeTool || (IsFirstGeneration() && type != Insp::kSortTool);
    char16_t name[Insp::kToolNameUnits];
    makeToolName(*inspection, word, wordAlone, name);
    Insp::Tool* created = nullptr;
    if (inspection->createToolBefore(testTool, type, name, &created) != kInspOk)
        return refuse(kInspAccessBadArgument, kAddToolError);
    auto& tool = static_cast<ToolKind&>(*created);
    Insp::TestCondition* condition = nullptr;
    // The set-up runs first and a failure there skips the creation of the condition, so deleting
    // the tool is all the undoing needed here.
    if (!setUp(*inspection, tool) ||
        testTool->createConditionAtHead(conditionType, &condition) != Insp::kToolOk) {
        inspection->deleteTool(created);
        return refuse(kInspAccessRefused, kAddToolError);
    }
    // Must precede wire: the Barcode tool's wiring copies the source tool from this condition to
    // its second one.
    condition->setSourceTool(created);
    if (!wire(*inspection, *condition)) {
        // The conditions go before the tool, so that none is left referring to a deleted tool.
        inspection->removeTestConditionsForTool(created);
        inspection->deleteTool(created);
        return refuse(kInspAccessRefused, kAddToolError);
    }
    return kInspAccessOk;
}

// Shared by the Match and Sort tools. A full-resolution search gets 3000 ms and a smaller one 2000
// ms.
bool setUpSearch(Insp::FeatureFindTool& tool, const Inspection& inspection) {
    return tool.setTimeout(isFull(inspection) ? kFullTimeoutMs : kHalfTimeoutMs) == 0 &&
           tool.setMatchQualityThreshold(kPercentMatch) == 0 &&
           tool.setRotationRangeDegrees(kRotationRangeDegrees) == 0;
}

} // namespace

int32_t AddAreaTool(Inspection* inspection) {
    return addTool<Insp::AreaTool>(
        inspection, Insp::kAreaTool, u"Area", Insp::kIntegerRangeCondition,
        [](Inspection& in, Insp::AreaTool& tool) {
            // The setters answer 0 on success, and the first other answer ends the chain, so
            // addTool removes the tool instead of leaving it half set up.
            return tool.setROI(defaultRegion()) == 0 &&
                   tool.setBlobAreaRange(kMinBlobArea, kMaxBlobArea) == 0 &&
                   tool.setIntensityRange(0, kMaxIntensity) == 0 && atLevel(tool, in) == 0 &&
                   tool.setAnchorTool(lastLocateTool(in)) == 0;
        },
        countOfOne);
}

int32_t AddBlemishTool(Inspection* inspection) {
    return addTool<Insp::BlemishTool>(
        inspection, Insp::kBlemishTool, u"Blemish", Insp::kIntegerRangeCondition,
        [](Inspection& in, Insp::BlemishTool& tool) {
            return tool.setROI(defaultRegion()) == 0 &&
                   tool.setEdgeSensitivity(kBlemishSensitivity) == 0 &&
                   tool.setEdgeLengthRange(kMinEdgeLength, kMaxEdgeLength) == 0 &&
                   atLevel(tool, in) == 0 && tool.setAnchorTool(lastLocateTool(in)) == 0;
        },
        [](Inspection& in, Insp::TestCondition& condition) {
            // The range starts at 0, so finding nothing lies within it. The upper limit at full
            // resolution is four times the other.
            setIntegerRange(condition, 0, isFull(in) ? kBlemishCountFull : kBlemishCountHalf);
            return true;
        });
}

int32_t AddMatchTool(Inspection* inspection) {
    return addTool<Insp::MatchTool>(
        inspection, Insp::kMatchTool, u"Match", Insp::kIntegerRangeCondition,
        [](Inspection& in, Insp::MatchTool& tool) {
            // No anchor tool is set here, unlike for Area and Blemish tools.
            return tool.setPatternROI(defaultRegion()) == 0 && setUpSearch(tool, in) &&
                   atLevel(tool, in) == 0;
        },
        countOfOne);
}

int32_t AddSortTool(Inspection* inspection) {
    return addTool<Insp::SortTool>(
        inspection, Insp::kSortTool, u"Sort", Insp::kSortToolCondition,
        [](Inspection& in, Insp::SortTool& tool) {
            // The level first: moving it drops stored patterns.
            if (tool.setLevel(isFull(in) ? kFullLevel : kHalfLevel) != 0 || !setUpSearch(tool, in))
                return false;
            // The pattern uses the tool's own heap, and its region follows the inspection's
            // resolution, unlike defaultRegion. It gets its name and region before it goes into
            // the first stored slot.
            Insp::SortPattern pattern(tool.heap);
            SortToolApplyRoi(pattern.region.primary, isFull(in));
            return pattern.setName(kFirstPatternName) == 0 &&
                   tool.setPattern(Insp::kFirstStoredSlot, pattern) == 0;
        },
        [](Inspection&, Insp::TestCondition& condition) {
            static_cast<Insp::SortToolCondition&>(condition).setMode(Insp::kSortOr);
            return true;
        });
}

// The count of codes wanted (1 to 1) and, ahead of it, the compare string,
// off and empty until the user sets it.
int32_t AddBarcodeTool(Inspection* inspection) {
    return addTool<Insp::BarcodeTool>(
        inspection, Insp::kBarcodeTool, u"Marq", Insp::kIntegerRangeCondition,
        [](Inspection& in, Insp::BarcodeTool& tool) {
            // The reverse of atLevel: the tool starts at the full level and moves down to half
            // when the inspection is not full.
            return tool.setNumBarcodesToLookFor(1) == 0 &&
                   tool.setBarcodeSelectList(kNewBarcodeSelection) == 0 &&
                   tool.setUnicodeEnable(0) == 0 && tool.setLevel(kFullLevel) == 0 &&
                   (isFull(in) || tool.changeLevel(kHalfLevel) == 0);
        },
        [](Inspection& in, Insp::TestCondition& count) {
            setIntegerRange(count, 1, 1);
            Insp::TestCondition* created = nullptr;
            // Looked up again because wire is given only the inspection and the count condition.
            auto* testTool = static_cast<Insp::TestTool*>(in.getTestTool(kTheTestToolName));
            if (testTool == nullptr ||
                testTool->createConditionAtHead(Insp::kStringCondition, &created) != Insp::kToolOk)
                return false;
            auto& compare = static_cast<Insp::StringCondition&>(*created);
            // Both conditions thus belong to the new Barcode tool; addTool has already set the
            // source on the count.
            compare.setSourceTool(count.myParamSourceTool);
            compare.setEnabled(false);
            compare.setArrayIndex(0);
            // Gives the call a real address to point at; with length 0 the byte is not part of the
            // compare string.
            const uint8_t none = 0;
            compare.setTargetData(nullptr, &none, 0);
            compare.setMaskEnabled(false);
            compare.clearMask();
            return true;
        });
}

// Like the three loaders below, this adds only the id of its demo; the pointer, null included, and
// the returned status pass through unchanged.
int32_t AreaToolLoadDemoInspection(Inspection* inspection) {
    return LoadDemoInspection(kAreaDemo, inspection);
}

int32_t MatchToolLoadDemoInspection(Inspection* inspection) {
    return LoadDemoInspection(kMatchDemo, inspection);
}

int32_t BlemishToolLoadDemoInspection(Inspection* inspection) {
    return LoadDemoInspection(kBlemishDemo, inspection);
}

int32_t SortToolLoadDemoInspection(Inspection* inspection) {
    return LoadDemoInspection(kSortDemo, inspection);
}
