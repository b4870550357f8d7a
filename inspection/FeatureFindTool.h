#pragma once

#include "inspection/ProductDefaults.h"
#include "inspection/SpatialTool.h"
#include "vision/base/LimitFlags.h"
#include "vision/pattern/FeatureFindMatch.h"

namespace VC {
class FeatureFindBladeParameters;
class FeatureFindTarget;
} // namespace VC

namespace Insp {

// Statuses of the pattern tools.
constexpr int32_t kToolNoSymmetries = 20400;
constexpr int32_t kToolExtraEdgeSearchFailed = 20401;
// What copying answers when the copy's storage cannot be had.
constexpr int32_t kToolCopyOutOfMemory = 20006;

// The tool status of a pattern training or search status.
int32_t featureFindToolStatus(int32_t finderStatus);

// The defaults and limits of the three search numbers of a pattern tool.
struct SearchDefaults {
    DefaultRange<int32_t> qualityThreshold; // percent
    DefaultRange<float> rotationRangeDegrees;
    DefaultRange<float> timeoutMs;
};

// Base of the Match and Sort tools, which teach patterns and find them: the
// teach switch and the search numbers they share, with their setters, checks,
// document keys and print lines.
class FeatureFindTool : public SpatialTool {
public:
    FeatureFindTool(const char16_t* toolName, BlockHeap* toolHeap);

    bool isFeatureFindTool() const override { return true; }
    float getToolTimeout() const override { return myParamTimeout; }
    void setToolTimeout(float ms) override { myParamTimeout = ms; }

    // A run that trains the pattern instead of searching for it.
    virtual int32_t runTeach(VC::Album& images, Inspection& inspection,
                             VC::VisionRunContext& context);

    int32_t setMatchQualityThreshold(int32_t percent);
    int32_t setRotationRangeDegrees(float degrees);
    // Any value; the product's limits are for the setup screens.
    int32_t setTimeout(float ms);

    uint8_t teachFlag = 0;
    int32_t myParamMatchQualityThreshold = 0;
    float myParamRotationRangeDegrees = 0.0f;
    float myParamTimeout = 0.0f;

protected:
    virtual SearchDefaults searchDefaults() const = 0;

    void setDefaultSearchNumbers();
    bool searchNumbersValid() const;
    void copySearchNumbers(const FeatureFindTool& source);
    // Prints the first of the three that differs, after `prefix`.
    bool searchNumbersDiffer(const FeatureFindTool& other, const char* prefix) const;
    // The threshold and rotation lines.
    void printSearchNumbers() const;
    void printTimeout() const;
    // Threshold, whole-degree rotation and time-out keys.
    bool saveSearchNumbers(TiXmlElement* node) const;
    bool loadSearchNumbers(const TiXmlElement* node);

    // The settings every search of the tool shares: the whole grey image of
    // `level` as the search region, the tool's numbers and the fixed choices.
    void fillSearchParameters(const VC::Album& images, int32_t level,
                              VC::FeatureFindBladeParameters& parameters) const;
    // The lists the measure filled raise the tool's result flags.
    void takeLimitFlags(const VC::LimitFlags& limits);
    // Sets the level for changeLevel; `factor` is 2^(old - new), what the
    // tool's geometry is scaled by, and 1 when the level stays.
    int32_t moveToLevel(int32_t level, float& factor);
};

// The target's print line after "target: ".
void printTarget(const VC::FeatureFindTarget& target);
// "<none>" or the matches, each line after the first indented; `ownLines`
// starts the first on a line of its own too.
void printMatchList(const char* label, const VC::MatchList& matches, int32_t indent, bool ownLines);

} // namespace Insp
