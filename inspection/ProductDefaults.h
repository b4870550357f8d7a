/*
 * Declares the default records, the ranges they are made of and the product queries. A range
 * carries a default beside its limits, so code that takes the default and code that checks a new
 * value read the same record. The getters return references to shared, writable records: assigning
 * through one changes what later readers get. SetProductDefaults relies on this to replace the
 * values in place.
 */
#pragma once

#include "vision/geometry/IntBox.h"
#include "vision/geometry/Point.h"
#include "vision/images/Album.h"
#include "vision/paths/LinearPath.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdint>

// The product's image geometry, modes and fixed texts.
constexpr int32_t kPyramidLevelLimit = 2;
constexpr uint32_t kMarqInspectionHeapBytes = 0xC000;      // 48 KB
constexpr uint32_t kDefaultInspectionHeapBytes = 0x200000; // 2 MB
// GetMaxDisplayTimeout picks between these two by whether the display is embedded.
constexpr int32_t kEmbeddedMaxDisplayTimeout = 600;
constexpr int32_t kRemoteMaxDisplayTimeout = 28800;
constexpr int32_t kMarqDefaultTriggerMode = 48;
constexpr int32_t kDefaultTriggerMode = 1;
constexpr int32_t kDefaultInternalStrobeMode = 1;

int32_t GetSensorWidth();
int32_t GetSensorHeight();
int32_t GetImageWidth(bool fullResolution);
int32_t GetImageHeight(bool fullResolution);
int32_t GetPyramidLevelLimit();
bool NeedsGradientBuffers();
int32_t GetMaxDisplayTimeout();
int32_t GetDefaultTriggerMode();
uint32_t GetInspectionHeapSize();
int32_t GetDefaultInternalStrobeMode();
const char* GetPlatformName();
const char* GetFirmwareVersion();

// A number's default with the limits the setters and validation check.
template <class T> struct DefaultRange {
    // Nothing ties the value to the limits; whoever fills the range must keep it inside them.
    T value;
    T minimum;
    T maximum;
    // Both limits belong to the range: with 1 to 100, 1 and 100 pass and 0 and 101 do not. A float
    // NaN fails both comparisons and is refused.
    bool contains(T x) const { return x >= minimum && x <= maximum; }
};

// An unsigned count of pixels against signed limits.
inline bool containsCount(const DefaultRange<int32_t>& range, uint32_t count) {
    // Both sides are compared as 64-bit signed numbers. A count of 3000000000 would turn negative
    // as int32_t and pass under the maximum; a minimum of -1 compared as unsigned would become
    // 4294967295 and refuse small counts.
    return static_cast<int64_t>(count) >= range.minimum &&
           static_cast<int64_t>(count) <= range.maximum;
}

// The records new inspections and tools take their parameters from. They
// hold static values until SetProductDefaults puts in the product's own.
struct AreaDefaults {
    VC::MaskedGenericShape region;
    DefaultRange<int32_t> minIntensity;
    DefaultRange<int32_t> maxIntensity;
    // The two area ranges are independent: contains checks one value against its own limits and
    // does not see whether the minimum exceeds the maximum.
    DefaultRange<int32_t> minBlobArea;
    DefaultRange<int32_t> maxBlobArea;
};

// A plain aggregate without initializers, so it must be created with braces for unset fields to be
// zero.
struct BarcodeDefaults {
    int32_t dmSpeedMode;
    int32_t dmFilters;
    bool dotPeened;
    bool relaxedQuietZone;
    bool checksumEnabled;
    bool unicodeEnable;
    bool qrRelaxedQuietZone;
    int32_t pharmacodeScanDirection;
    uint32_t symbologySelection;
    int32_t qrCodeType;
    int32_t qrCodeColor;
    DefaultRange<int32_t> codesToFind;
    DefaultRange<float> timeoutMs;
};

struct BlemishDefaults {
    VC::MaskedGenericShape region;
    DefaultRange<int32_t> minEdgeLength;
    DefaultRange<int32_t> maxEdgeLength;
    DefaultRange<int32_t> sensitivity;
};

struct MatchDefaults {
    VC::MaskedGenericShape patternRegion;
    DefaultRange<int32_t> qualityThreshold; // percent
    DefaultRange<float> rotationRangeDegrees;
    DefaultRange<float> timeoutMs;
};

struct SortDefaults {
    DefaultRange<int32_t> qualityThreshold;
    DefaultRange<float> rotationRangeDegrees;
    DefaultRange<float> timeoutMs;
};

struct LocateDefaults {
    VC::LinearPath path;
    DefaultRange<int32_t> sensitivity;
};

struct InspectionDefaults {
    // The record does not own its texts; they must outlive it, as string literals do.
    const char* platform;
    const char* firmwareVersion;
    DefaultRange<int32_t> number;
    DefaultRange<int32_t> gain;
    DefaultRange<int32_t> exposure;
    DefaultRange<int32_t> capLevel;
    VC::IntBox fov;
    VC::IntPoint baseResolution;
    DefaultRange<float> timeoutMs;
};

AreaDefaults& GetAreaDefaults();
BarcodeDefaults& GetBarcodeDefaults();
BlemishDefaults& GetBlemishDefaults();
LocateDefaults& GetLocateDefaults();
MatchDefaults& GetMatchDefaults();
SortDefaults& GetSortDefaults();
InspectionDefaults& GetInspectionDefaults();

// Puts the product's values into every record; run once at start.
void SetProductDefaults();
