/*
 * Plain storage for per-bar and quiet-zone measures in fixed arrays, with no default values, so an
 * instance has to be zeroed or filled before it is read.
 */
#pragma once

#include <cstdint>

constexpr int32_t kIntelligentMailBars = 65;
constexpr int32_t kBarStates = 4; // tracker, ascender, descender, full
constexpr int32_t kPostalQuietZones = 4;

// The Intelligent Mail print measures of the last decode, one per engine.
struct PostalGradingRecord {
    int32_t stateCounts[kBarStates];
    float barWidths[kIntelligentMailBars];
    // Between 65 bars in a row there are 64 gaps, hence one entry fewer here and in barPitches.
    float spaceWidths[kIntelligentMailBars - 1];
    float barPitches[kIntelligentMailBars - 1];
    float barLengths[kIntelligentMailBars];
    // Each state has room for all 65 bars, so no split among the states can overflow a row.
    float lengthsByState[kBarStates][kIntelligentMailBars];
    float barAngles[kIntelligentMailBars];
    char stateLetters[kIntelligentMailBars];
    int32_t barCentreX[kIntelligentMailBars];
    int32_t barCentreY[kIntelligentMailBars];
    float barLevels[kIntelligentMailBars];
    float spaceLevels[kIntelligentMailBars + 1];
    float barBackgrounds[kIntelligentMailBars];
    float barContrasts[kIntelligentMailBars];
    float lowerEndOffsets[kIntelligentMailBars];
    int32_t sizePercent[kIntelligentMailBars];
    int32_t notTooSmallGrade[kIntelligentMailBars];
    int32_t notTooLargeGrade[kIntelligentMailBars];
    int32_t quietZoneLines[kPostalQuietZones];
    int32_t quietZoneGrades[kPostalQuietZones];
};
