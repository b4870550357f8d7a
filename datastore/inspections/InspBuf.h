#pragma once

#include "datastore/settings/DeviceSettings.h"
#include "inspection/Inspection.h"
#include "vision/images/Album.h"
#include "vision/images/Image.h"

#include <cstdint>
#include <vector>

constexpr int32_t kBufferTimings = 5;
constexpr int32_t kBufferCounters = 5;
// The counter the main frame counts its runs in.
constexpr int32_t kFrameCounter = 2;

// What every inspection buffer holds: the run's timings and counters, a copy
// of the inspection and of the device settings it ran with.
class ParentBuf {
public:
    ParentBuf();
    virtual ~ParentBuf() = default;
    ParentBuf(const ParentBuf&) = delete;
    ParentBuf& operator=(const ParentBuf&) = delete;

    // Modes as Inspection::copyFrom. The inspection's copy code: on any
    // other code than 0 the inspection is only partly copied and nothing
    // after it is, so the caller must not run it.
    int32_t CloneFrom(const ParentBuf& source, int32_t mode);
    // Timings unset, counters 0.
    void ResetTimes();

    float timings[kBufferTimings];
    uint32_t furtherWord = 0; // not copied
    int32_t counters[kBufferCounters];
    Inspection inspection;
    DeviceSettings settings;
};

class InspLogBuf;

// The working set of one run: the image set beside the copies, and the two
// flags and the run state the home screen reads (the emulator leaves them 0).
class InspBuf : public ParentBuf {
public:
    InspBuf();

    void Reinit();
    // The ParentBuf part, then the image set: the first failed copy's code.
    int32_t CloneFrom(const InspBuf& source, int32_t mode);
    // Ready to run the log buffer's image: its copies, and its image as the
    // grey level of the inspection's CapLevel over the inspection's field of
    // view. 0, or the code of the step that failed.
    int32_t PrepareFromCapture(const InspLogBuf& log);

    uint8_t firstFlag = 0;
    uint8_t secondFlag = 0;
    int32_t counter = 0;
    VC::Album album;
    int32_t runState = 0;
    // The remote-teach result the home screen shows: whether there is one,
    // and its status (0 success).
    uint8_t remoteTeachDone = 0;
    int32_t remoteTeachStatus = 0;

private:
    void emptyAlbum();

    // The pixels of every pyramid level, each level sized for the full
    // sensor at its scale.
    std::vector<uint8_t> levelPixels;
};

// An inspection log in memory: the copies and the logged grey image.
class InspLogBuf : public ParentBuf {
public:
    InspLogBuf();

    int32_t Assign(const InspLogBuf& other, int32_t mode);
    // The image is the buffer's grey level at its album's level.
    int32_t AssignFromInspBuf(const InspBuf& buffer);

    VC::GrayImage image;

private:
    std::vector<uint8_t> pixels;
};

// Result codes of a finished run for the statistics and result screens.
constexpr int32_t kResultPassed = 0;
constexpr int32_t kResultFailed = 1;
constexpr int32_t kResultTooFewCodes = 3;
constexpr int32_t kResultDataNotEqual = 5;
constexpr int32_t kResultRunState2 = 6;

int32_t GetInspBufResultCode(const InspBuf& buffer);

// The program's one current buffer, made on first use.
InspBuf& GetCurrentInspBuf();
