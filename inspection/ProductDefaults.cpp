/*
 * Holds the default parameters for the tools and the inspection, together with queries for image
 * geometry and product-dependent modes. Each record is a static local built on the first call of
 * its getter and handed out by reference. SetProductDefaults assigns new values into those same
 * objects, so a reference obtained earlier sees the change, while values copied out before do not.
 * Most records get the same values both times from one maker function; the locate and inspection
 * records start from static values that differ from the product's.
 */
#include "inspection/ProductDefaults.h"

#include "inspection/DeviceModel.h"
#include "vision/regions/Rectangle.h"

namespace {

constexpr int32_t kFullFrameArea = VC::kSensorWidth * VC::kSensorHeight;
constexpr uint32_t kAllSymbologies = 0x10801; // Data Matrix, QR Code and every linear kind
// Value, minimum, maximum: 2 seconds by default, accepted from 10 ms to 2 minutes.
constexpr DefaultRange<float> kTimeoutMs{2000.0f, 10.0f, 120000.0f};
constexpr DefaultRange<int32_t> kSensitivity{60, 0, 100};
constexpr DefaultRange<int32_t> kQualityThreshold{60, 1, 100};
constexpr DefaultRange<float> kRotationRangeDegrees{45.0f, 0.0f, 180.0f};

VC::MaskedGenericShape defaultRegion() {
    VC::MaskedGenericShape region;
    region.primary.setRectangle(
        VC::Rectangle(VC::FloatPoint(40.0f, 40.0f), VC::FloatPoint(280.0f, 200.0f), 0.0f));
    return region;
}

// The braces fill the record by position, so the entries must keep the order of the fields in the
// header. Each area limit can reach the whole sensor.
AreaDefaults makeAreaDefaults() {
    return {defaultRegion(),
            {0, 0, 255},
            {0, 0, 255},
            {20, 0, kFullFrameArea},
            {33000, 0, kFullFrameArea}};
}

BarcodeDefaults makeBarcodeDefaults() {
    // The empty braces zero the record first; flags not assigned below, such as dotPeened and
    // checksumEnabled, are therefore false.
    BarcodeDefaults d{};
    d.dmSpeedMode = 0;
    d.dmFilters = 1;
    d.qrRelaxedQuietZone = true;
    d.pharmacodeScanDirection = 0;
    d.symbologySelection = kAllSymbologies;
    d.qrCodeType = 0;
    d.qrCodeColor = 2;
    d.codesToFind = {1, 1, 10};
    d.timeoutMs = kTimeoutMs;
    return d;
}

// The upper length limit starts at 1 and the lower one at 0, so a maximum of 0 is refused by
// contains while a minimum of 0 passes.
BlemishDefaults makeBlemishDefaults() {
    return {defaultRegion(), {20, 0, kFullFrameArea}, {33000, 1, kFullFrameArea}, kSensitivity};
}

MatchDefaults makeMatchDefaults() {
    return {defaultRegion(), kQualityThreshold, kRotationRangeDegrees, kTimeoutMs};
}

SortDefaults makeSortDefaults() {
    return {kQualityThreshold, kRotationRangeDegrees, kTimeoutMs};
}

constexpr float kLocatePathSpan = 13.0f;

VC::LinearPath locatePath(float x0, float y0, float x1, float y1) {
    return VC::LinearPath(VC::FloatPoint(x0, y0), VC::FloatPoint(x1, y1), kLocatePathSpan, 1.0f,
                          1.0f);
}

// The path and the sensitivity of 75 hold only until SetProductDefaults puts in another path and
// the shared default of 60.
LocateDefaults staticLocateDefaults() {
    return {locatePath(100.0f, 100.0f, 200.0f, 100.0f), {75, 0, 100}};
}

// The values an inspection takes before the product's are set; the time-out
// has none until then.
InspectionDefaults staticInspectionDefaults() {
    // Filled by position. The last range has 0 as value and as both limits, so until it is
    // replaced contains accepts nothing but 0.
    return {"unspecified",
            "unspecified",
            {0, 0, 30},
            {20, 0, 100},
            {2000, 1, 1000000},
            {1, 0, 1},
            VC::IntBox(28, 0, 347, 239),
            VC::IntPoint(VC::kSensorWidth, VC::kSensorHeight),
            {0.0f, 0.0f, 0.0f}};
}

} // namespace

int32_t GetSensorWidth() {
    return VC::kSensorWidth;
}
int32_t GetSensorHeight() {
    return VC::kSensorHeight;
}
int32_t GetImageWidth(bool fullResolution) {
    // Half resolution halves each side, so the image has a quarter of the pixels; an odd size
    // would round down.
    return fullResolution ? VC::kSensorWidth : VC::kSensorWidth / 2;
}
int32_t GetImageHeight(bool fullResolution) {
    return fullResolution ? VC::kSensorHeight : VC::kSensorHeight / 2;
}
int32_t GetPyramidLevelLimit() {
    return kPyramidLevelLimit;
}
bool NeedsGradientBuffers() {
    return !IsMarqProductLine();
}
int32_t GetMaxDisplayTimeout() {
    return IsEmbeddedDisplay() ? kEmbeddedMaxDisplayTimeout : kRemoteMaxDisplayTimeout;
}
int32_t GetDefaultTriggerMode() {
    return IsMarqProductLine() ? kMarqDefaultTriggerMode : kDefaultTriggerMode;
}
uint32_t GetInspectionHeapSize() {
    return IsMarqProductLine() ? kMarqInspectionHeapBytes : kDefaultInspectionHeapBytes;
}
int32_t GetDefaultInternalStrobeMode() {
    return kDefaultInternalStrobeMode;
}
const char* GetPlatformName() {
    return "Quelo Maxo";
}
const char* GetFirmwareVersion() {
    return "2.2.0";
}

// The static is built once, on the first call. Later calls return the same object with whatever
// has been assigned to it since.
AreaDefaults& GetAreaDefaults() {
    static AreaDefaults record = makeAreaDefaults();
    return record;
}
BarcodeDefaults& GetBarcodeDefaults() {
    static BarcodeDefaults record = makeBarcodeDefaults();
    return record;
}
BlemishDefaults& GetBlemishDefaults() {
    static BlemishDefaults record = makeBlemishDefaults();
    return record;
}
LocateDefaults& GetLocateDefaults() {
    static LocateDefaults record = staticLocateDefaults();
    return record;
}
MatchDefaults& GetMatchDefaults() {
    static MatchDefaults record = makeMatchDefaults();
    return record;
}
SortDefaults& GetSortDefaults() {
    static SortDefaults record = makeSortDefaults();
    return record;
}
InspectionDefaults& GetInspectionDefaults() {
    static InspectionDefaults record = staticInspectionDefaults();
    return record;
}

// Overwrites the records in place and can be repeated with the same outcome. Run it before tools
// copy their defaults, or they keep the static values.
void SetProductDefaults() {
    GetAreaDefaults() = makeAreaDefaults();
    GetBarcodeDefaults() = makeBarcodeDefaults();
    GetBlemishDefaults() = makeBlemishDefaults();

    GetLocateDefaults() = {locatePath(40.0f, 120.0f, 200.0f, 120.0f), kSensitivity};
    GetMatchDefaults() = makeMatchDefaults();
    GetSortDefaults() = makeSortDefaults();

    InspectionDefaults& inspection = GetInspectionDefaults();
    inspection.platform = GetPlatformName();
    inspection.firmwareVersion = GetFirmwareVersion();
    inspection.number = {0, 0, 30};
    inspection.gain = {20, 0, 100};
    inspection.exposure = {2000, 117, 1048533};
    // Equal limits pin the value to 0, where the static record allowed 0 or 1.
    inspection.capLevel = {0, 0, 0};
    // The far corner is the last pixel, not the size, hence the subtraction of 1.
    inspection.fov = VC::IntBox(0, 0, VC::kSensorWidth - 1, VC::kSensorHeight - 1);
    inspection.baseResolution = VC::IntPoint(VC::kSensorWidth, VC::kSensorHeight);
    inspection.timeoutMs = kTimeoutMs;
}
