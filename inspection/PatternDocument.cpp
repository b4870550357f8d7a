/*
 * Turns a trained pattern into its stored form and back: scalar values go under one XML node, the
 * edge and symmetry lists into a binary block. Saving and loading share the key names and item
 * numbers below, and the caller must pass the same tool number, type and pattern number to both,
 * since these form the keys of the binary components. Loading clears the target first, fills it
 * step by step and marks it valid only once everything has been read. A failure on the way goes
 * through one helper that clears the target again, so a half-read pattern does not reach the
 * search.
 */
#include "inspection/PatternDocument.h"

#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/pattern/FeatureFindTarget.h"

#include <cstdint>

namespace Insp {

namespace {

// These names are the stored format: changing one makes documents saved earlier fail to load or
// lose their pattern.
constexpr char kPatternNode[] = "Pattern";
constexpr char kValidKey[] = "isValid";
constexpr char kLevelKey[] = "Decimation";
constexpr char kCenterKey[] = "PatternCenter";
constexpr char kBaseCenterKey[] = "PatternCenterBaseLvl";
constexpr char kFirstAnchorKey[] = "idxFirstAnchor";
constexpr char kPrimaryKey[] = "idxPrimary";
constexpr char kSecondaryKey[] = "idxFirstSecondary";
constexpr char kTertiaryKey[] = "idxFirstTertiary";
constexpr char kPatternIdKey[] = "PatternID";
constexpr uint8_t kEdgesItem = 1;
constexpr uint8_t kSymmetriesItem = 2;

// Tests the full 32-bit value before toShort narrows it. An x of 40000 would otherwise wrap to
// -25536 and look like an ordinary coordinate.
bool fitsShort(const VC::IntPoint& p) {
    return p.x >= INT16_MIN && p.x <= INT16_MAX && p.y >= INT16_MIN && p.y <= INT16_MAX;
}

VC::ShortPoint toShort(const VC::IntPoint& p) {
    return VC::ShortPoint(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
}

// Clears before reporting, because the loader writes straight into the target's fields and lists.
// The result is passed on so that callers can return it directly.
bool refuse(VC::FeatureFindTarget& target, const char* format, const char* what) {
    target.clear();
    return xmlLoadFailure(format, what);
}

} // namespace

bool savePatternNode(TiXmlElement* parent, const VC::FeatureFindTarget& target, BlockOutput& output,
                     int32_t toolNumber, int32_t toolType, int32_t patternNumber) {
    TiXmlElement* node = addXMLNode(parent, kPatternNode);
    // The chain stops at the first write that fails, leaving the keys already added in the tree.
    // An invalid target is written in full too, with isValid 0.
    return addXMLInt(node, kValidKey, target.valid ? 1 : 0) &&
           addXMLInt(node, kLevelKey, target.level) &&
           addXMLIntPoint(node, kCenterKey, target.center.x, target.center.y) &&
           addXMLIntPoint(node, kBaseCenterKey, target.centerBaseLevel.x,
                          target.centerBaseLevel.y) &&
           addXMLInt(node, kFirstAnchorKey, target.firstAnchor) &&
           addXMLInt(node, kPrimaryKey, target.firstPrimary) &&
           addXMLInt(node, kSecondaryKey, target.firstSecondary) &&
           addXMLInt(node, kTertiaryKey, target.firstTertiary) &&
           addXMLInt(node, kPatternIdKey, patternNumber) &&
           writeGradientPointArray(
               output.block, output.capacity, output.length, output.count,
               toolComponentKey(toolNumber, toolType, kEdgesItem, patternNumber), target.edges) &&
           writeMatchArray(output.block, output.capacity, output.length, output.count,
                           toolComponentKey(toolNumber, toolType, kSymmetriesItem, patternNumber),
                           target.symmetries);
}

bool loadPatternNode(const TiXmlElement* parent, const uint8_t* binary, uint32_t binaryLength,
                     int32_t toolNumber, int32_t toolType, int32_t patternNumber,
                     VC::FeatureFindTarget& target) {
    // Cleared before anything is read, so the two early successes below also leave an empty
    // target.
    target.clear();
    const TiXmlElement* node = findXMLNode(parent, kPatternNode);
    if (node == nullptr) {
        xmlLoadWarning("%s is missing.", kPatternNode);
        return true;
    }
    int32_t valid = 0;
    if (!readXMLInt(node, kValidKey, valid))
        return refuse(target, "%s is missing.", kValidKey);
    // An untaught pattern is a success: the other keys and the binary components are not looked
    // at.
    if (valid == 0)
        return true;
    // Read at full width into locals, since the target holds short points and the range check
    // needs the unnarrowed values.
    VC::IntPoint center;
    VC::IntPoint baseCenter;
    if (!readXMLInt(node, kLevelKey, target.level))
        return refuse(target, "%s is missing.", kLevelKey);
    if (!readXMLIntPoint(node, kCenterKey, center))
        return refuse(target, "%s is missing.", kCenterKey);
    if (!readXMLIntPoint(node, kBaseCenterKey, baseCenter))
        return refuse(target, "%s is missing.", kBaseCenterKey);
    // Each entry refers to a field of the target, so the loop reads straight into it and can name
    // the missing key.
    const struct {
        const char* key;
        int32_t& index;
    } indices[] = {{kFirstAnchorKey, target.firstAnchor},
                   {kPrimaryKey, target.firstPrimary},
                   {kSecondaryKey, target.firstSecondary},
                   {kTertiaryKey, target.firstTertiary}};
    for (const auto& entry : indices)
        if (!readXMLInt(node, entry.key, entry.index))
            return refuse(target, "%s is missing.", entry.key);
    if (!readGradientPointArray(binary, binaryLength,
                                toolComponentKey(toolNumber, toolType, kEdgesItem, patternNumber),
                                target.edges))
        return refuse(target, "%s", "Problem reading target edges from binary file.");
    if (!readMatchArray(binary, binaryLength,
                        toolComponentKey(toolNumber, toolType, kSymmetriesItem, patternNumber),
                        target.symmetries))
        return refuse(target, "%s", "Problem reading target symmetries from binary file.");
    // The indices and the level bound the search's loops: a pattern they do
    // not describe is refused, not searched.
    target.valid = 1;
    // Runs after the edges are read, because the stage indices are checked against them.
    if (!fitsShort(center) || !fitsShort(baseCenter) || !target.refuseIfInconsistent())
        return refuse(target, "%s is corrupt.", kPatternNode);
    target.center = toShort(center);
    target.centerBaseLevel = toShort(baseCenter);
    return true;
}

} // namespace Insp
