/*
 * Provides a tool whose answers are plain public fields, so a test can steer the engine without
 * any image processing. installProbeMakers registers a maker for each replaced kind, the engine
 * then creates ProbeTool objects through the factory, and asProbe gives the test access to the
 * fields. A test sets the status, results, counts and codes before a run and afterwards reads what
 * the probe recorded, such as the number of runs and the relocation flag it saw.
 */
#pragma once

// A stand-in tool for the engine tests: it reports whatever kind it is made
// as, and its run sets the status and results the test chose.

#include "inspection/SpatialTool.h"
#include "inspection/ToolFactory.h"
#include "inspection/ToolStatistics.h"
#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"

#include <string>
#include <vector>

namespace probe {

// A code holds its text as bytes, as 16-bit units or as both; where units are present, they decide
// the reported length.
struct Code {
    int32_t type = 0;
    std::vector<uint8_t> bytes;
    std::u16string units;
};

class ProbeTool : public Insp::SpatialTool {
public:
    ProbeTool(const char16_t* toolName, BlockHeap* toolHeap, int32_t kind)
        : SpatialTool(toolName, toolHeap), type(kind) {}

    int32_t getToolType() const override { return type; }
    int32_t validateParameters() override {
        return invalid ? Insp::kToolInvalidParameters : SpatialTool::validateParameters();
    }
    int32_t run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) override {
        // The chosen results are copied in at each run, so values changed between runs take effect
        // at the next one. The images and the inspection are not looked at.
        ++runs;
        myResultStatus = statusToSet;
        myResultTransform = transformToSet;
        myResultAnchor = anchorToSet;
        relocationSeen = context.relocationFlag;
        // The pointer is dropped, so these 64 bytes can be reclaimed only by whoever manages the
        // second heap as a whole.
        if (leaveScratch)
            context.secondHeap->malloc(64);
        return myResultStatus;
    }

    int32_t getTestedCount() const override {
        return type == Insp::kBarcodeTool ? static_cast<int32_t>(codes.size()) : count;
    }
    bool hasPatternInSlot(int32_t slot) const override { return slotMatches[slot] >= 0; }
    int32_t getSlotMatchCount(int32_t slot) const override { return slotMatches[slot]; }
    bool getDecodedCode(int32_t index, Insp::DecodedCode& code) const override {
        if (index < 0 || index >= static_cast<int32_t>(codes.size()))
            return false;
        // The pointers handed out lead into codes, so they hold only until that entry or the
        // vector is changed. An empty text is given as a null pointer.
        const Code& c = codes[index];
        code.type = c.type;
        code.bytes = c.bytes.empty() ? nullptr : c.bytes.data();
        code.units = c.units.empty() ? nullptr : c.units.data();
        code.length = static_cast<int32_t>(c.units.empty() ? c.bytes.size() : c.units.size());
        return true;
    }
    bool splitsPharmacode() const override { return pharmacodeSplit; }
    int32_t setResultData(int32_t index, const uint8_t* bytes, const char16_t* units,
                          int32_t length) override {
        // The index must name an existing entry. The length is in bytes for both forms: 6 bytes of
        // units are stored as 3 units, and getDecodedCode then reports a length of 3. The form not
        // passed keeps its content.
        Code& c = codes[index];
        if (units != nullptr)
            c.units.assign(units, units + length / 2);
        else
            c.bytes.assign(bytes, bytes + length);
        return 0;
    }
    float getToolTimeout() const override { return timeout; }
    void setToolTimeout(float ms) override { timeout = ms; }
    void resetStatistics() override { statistics.reset(); }
    void updateStatistics(bool passed) override {
        statistics.update(passed, myResultExecutionTimeMS);
    }
    void copyStatistics(const Insp::Tool& source) override {
        // The source must itself be a ProbeTool, since the cast is not checked.
        statistics = static_cast<const ProbeTool&>(source).statistics;
    }
    int32_t changeLevel(int32_t level) override {
        ++levelChanges;
        return SpatialTool::changeLevel(level);
    }

    int32_t type;
    int32_t statusToSet = Insp::kToolOk;
    VC::Transform transformToSet;
    VC::Anchor anchorToSet;
    int32_t relocationSeen = -1;
    bool invalid = false;
    bool leaveScratch = false;
    bool pharmacodeSplit = false;
    int32_t count = 0;
    // Indexed directly by slot, 0 to 10. -1 means no pattern, while 0 means a pattern that found
    // no match.
    int32_t slotMatches[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<Code> codes;
    float timeout = 0.0f;
    int32_t runs = 0;
    int32_t levelChanges = 0;
    Insp::ToolStatistics statistics;
};

// Kind is a template argument so that each maker takes just a name and a heap and still knows
// which kind to report.
template <int32_t Kind> Insp::Tool* makeProbe(const char16_t* name, BlockHeap* heap) {
    return new (heap) ProbeTool(name, heap, Kind);
}

// Every kind but the Test tool is made as a probe.
inline void installProbeMakers() {
    Insp::setToolMaker(Insp::kAreaTool, makeProbe<Insp::kAreaTool>);
    Insp::setToolMaker(Insp::kLocateTool, makeProbe<Insp::kLocateTool>);
    Insp::setToolMaker(Insp::kMatchTool, makeProbe<Insp::kMatchTool>);
    Insp::setToolMaker(Insp::kAutoExposureTool, makeProbe<Insp::kAutoExposureTool>);
    Insp::setToolMaker(Insp::kBlemishTool, makeProbe<Insp::kBlemishTool>);
    Insp::setToolMaker(Insp::kBarcodeTool, makeProbe<Insp::kBarcodeTool>);
    Insp::setToolMaker(Insp::kSortTool, makeProbe<Insp::kSortTool>);
}

// Valid only for tools created by the probe makers, so not for a Test tool.
inline ProbeTool* asProbe(Insp::Tool* tool) {
    return static_cast<ProbeTool*>(tool);
}

} // namespace probe
