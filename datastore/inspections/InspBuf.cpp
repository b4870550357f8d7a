/*
 * Builds, resets and copies the buffers an inspection run works on, and turns a finished run into
 * a result code. The shared part (timings, counters, inspection, settings) is copied first by
 * ParentBuf::CloneFrom, and the derived buffers add their images only when that succeeded. A
 * logged run travels from an InspBuf into an InspLogBuf by AssignFromInspBuf and back by
 * PrepareFromCapture, which makes the image ready to run again. Image objects do not own their
 * pixels here: they point into a vector of the same buffer, attached once in the constructor.
 */
#include "datastore/inspections/InspBuf.h"

#include "inspection/ProductDefaults.h"
#include "inspection/TestTool.h"
#include "inspection/Tool.h"

#include <cstdio>

namespace {

constexpr float kUnsetTiming = -1.0f;
constexpr int32_t kImageCopyFailed = VC::kPyramidCopyFailed;

// Every level starts on a 16-byte boundary: a 16-bit level after an
// odd-sized 8-bit one would otherwise be misaligned.
constexpr int64_t kLevelAlignment = 16;

// Bytes to reserve for level n: each level halves the width and height of the one before. A level
// without bytes per pixel gives 0.
int64_t levelBytes(const VC::Image& level, int32_t n) {
    const int64_t bytes = static_cast<int64_t>(VC::kSensorWidth >> n) * (VC::kSensorHeight >> n) *
                          level.bytesPerPixel;
    // Rounds up to the next multiple of 16: 188 bytes become (188 + 15) / 16 = 12 blocks, so 192,
    // while 192 stays 192.
    return (bytes + kLevelAlignment - 1) / kLevelAlignment * kLevelAlignment;
}

// Writes status only on failure, so the caller must set it beforehand.
void copyImage(VC::GrayImage& target, const VC::GrayImage& source, int32_t& status) {
    if (!target.copyFrom(source))
        status = kImageCopyFailed;
}

} // namespace

ParentBuf::ParentBuf() : inspection(GetInspectionHeapSize()) {
    ResetTimes();
}

void ParentBuf::ResetTimes() {
    for (float& t : timings)
        t = kUnsetTiming;
    for (int32_t& c : counters)
        c = 0;
}

// Timings and counters are taken over before the step that can fail, so after a failure they are
// already the source's while the settings are still the old ones.
int32_t ParentBuf::CloneFrom(const ParentBuf& source, int32_t mode) {
    for (int32_t i = 0; i < kBufferTimings; ++i)
        timings[i] = source.timings[i];
    for (int32_t i = 0; i < kBufferCounters; ++i)
        counters[i] = source.counters[i];
    const int32_t status = inspection.copyFrom(source.inspection, mode);
    if (status != kInspOk) {
        std::printf("Error %d while cloning inspection within a ParentBuf\n", status);
        return status;
    }
    settings.CopyFrom(source.settings);
    return kInspOk;
}

// Works in two passes over the same pyramids in the same order: the first adds up the sizes, the
// second hands out consecutive pieces. Both must use levelBytes, or the pieces would overrun the
// storage.
InspBuf::InspBuf() {
    VC::ImagePyramid* const pyramids[] = {&album.gray, &album.rgb, &album.bayer, &album.gradient};
    int64_t total = 0;
    for (VC::ImagePyramid* pyramid : pyramids)
        for (int32_t n = 0; n < VC::kPyramidLevels; ++n)
            total += levelBytes(pyramid->levelImage(n), n);
    // Sized once, before any level is attached: a later resize could move the pixels and leave the
    // levels pointing at freed memory.
    levelPixels.resize(static_cast<size_t>(total));
    int64_t offset = 0;
    for (VC::ImagePyramid* pyramid : pyramids)
        for (int32_t n = 0; n < VC::kPyramidLevels; ++n) {
            VC::Image& level = pyramid->levelImage(n);
            const int64_t bytes = levelBytes(level, n);
            if (bytes == 0)
                continue;
            level.attachBuffer(levelPixels.data() + offset, VC::kSensorWidth >> n,
                               VC::kSensorHeight >> n, -1);
            offset += bytes;
        }
}

void InspBuf::emptyAlbum() {
    album.gray.invalidateLevels();
    album.rgb.invalidateLevels();
    album.bayer.invalidateLevels();
    album.gradient.invalidateLevels();
}

// Brings the buffer back to its state before a run without giving up memory: the levels are only
// marked invalid and stay attached to their pixels.
void InspBuf::Reinit() {
    ResetTimes();
    inspection.clear();
    settings.CopyFrom(DeviceSettings());
    emptyAlbum();
    firstFlag = 0;
    secondFlag = 0;
    counter = 0;
    runState = 0;
    remoteTeachDone = 0;
    remoteTeachStatus = 0;
}

// If the album copy fails, the ParentBuf part is already the source's, but the flags, counter and
// run state are still the old ones.
int32_t InspBuf::CloneFrom(const InspBuf& source, int32_t mode) {
    const int32_t status = ParentBuf::CloneFrom(source, mode);
    if (status != kInspOk)
        return status;
    const int copied = album.copyFrom(source.album);
    if (copied != VC::kPyramidOk) {
        std::printf("Error %d while cloning album within an InspBuf\n", copied);
        return copied;
    }
    firstFlag = source.firstFlag;
    secondFlag = source.secondFlag;
    counter = source.counter;
    runState = source.runState;
    remoteTeachDone = source.remoteTeachDone;
    remoteTeachStatus = source.remoteTeachStatus;
    return kInspOk;
}

// The clone must come first, because the level, field of view, gain and exposure are read from the
// copied inspection. The album is then configured before its level size is compared with the
// image.
int32_t InspBuf::PrepareFromCapture(const InspLogBuf& log) {
    const int32_t cloned = ParentBuf::CloneFrom(log, kCopyEverything);
    if (cloned != kInspOk)
        return cloned;
    emptyAlbum();
    const int32_t level = inspection.CapLevel;
    int status = album.configure(level, inspection.FOV);
    if (status == VC::kPyramidOk)
        status = album.setGain(inspection.Gain);
    if (status == VC::kPyramidOk)
        status = album.setExposure(inspection.Exposure);
    if (status != VC::kPyramidOk)
        return status;
    // The image must have the size of the field of view at that level.
    const int32_t width = album.gray.levels[level].width;
    const int32_t height = album.gray.levels[level].height;
    // The order matters: the size is checked before the pixels are copied, and the level is marked
    // valid only once it holds them.
    if (log.image.width != width || log.image.height != height ||
        !album.gray.levels[level].copyFrom(log.image) || !album.gray.setLevelValid(level, true))
        return kImageCopyFailed;
    secondFlag = 0;
    counter = 0;
    runState = 0;
    return kInspOk;
}

// The image starts at 0 x 0 over room for one byte per sensor pixel; a later copy gives it its
// size.
InspLogBuf::InspLogBuf() : pixels(static_cast<size_t>(VC::kSensorWidth) * VC::kSensorHeight) {
    image.attachBuffer(pixels.data(), 0, 0, static_cast<int32_t>(pixels.size()));
}

int32_t InspLogBuf::Assign(const InspLogBuf& other, int32_t mode) {
    int32_t status = ParentBuf::CloneFrom(other, mode);
    if (status == kInspOk)
        copyImage(image, other.image, status);
    return status;
}

// When the album's level is not a pyramid level, the previous image stays and the clone's code is
// returned.
int32_t InspLogBuf::AssignFromInspBuf(const InspBuf& buffer) {
    int32_t status = ParentBuf::CloneFrom(buffer, kCopyEverything);
    if (status == kInspOk && VC::isPyramidLevel(buffer.album.level))
        copyImage(image, buffer.album.gray.levels[buffer.album.level], status);
    return status;
}

// The tests run from general to specific: run state 2 wins even over a passed outcome, and a pass
// in any other nonzero run state counts as failed. Only a real failure is traced to the first two
// test conditions on the barcode tool.
int32_t GetInspBufResultCode(const InspBuf& buffer) {
    const Inspection& inspection = buffer.inspection;
    const int32_t outcome = inspection.InspectionOutcome;
    if (buffer.runState == 0 && outcome == kInspPass)
        return kResultPassed;
    if (buffer.runState == 2)
        return kResultRunState2;
    if (outcome != kInspFail)
        return kResultFailed;
    const Insp::TestTool* testTool = inspection.getTestTool(kTheTestToolName);
    const Insp::Tool* barcode = inspection.findToolByType(Insp::kBarcodeTool);
    if (testTool == nullptr || barcode == nullptr)
        return kResultFailed;
    const Insp::TestCondition* first = testTool->getCondition(barcode);
    const Insp::TestCondition* second = testTool->findNextConditionBySource(first);
    if (first == nullptr || second == nullptr)
        return kResultFailed;
    // The first of the two conditions with the given type decides; a second one of the same type
    // is not looked at.
    auto failedWith = [&](int32_t type, int32_t reason) {
        for (const Insp::TestCondition* c : {first, second})
            if (c->getConditionType() == type)
                return c->myResultOutcome == Insp::kOutcomeFail &&
                       c->myResultOutcomeReason == reason;
        return false;
    };
    // Asked before the string comparison, so a run that fails both ways answers 3, not 5.
    if (failedWith(Insp::kIntegerRangeCondition, Insp::kReasonTooLow))
        return kResultTooFewCodes;
    if (failedWith(Insp::kStringCondition, Insp::kReasonStringsDiffer))
        return kResultDataNotEqual;
    return kResultFailed;
}

InspBuf& GetCurrentInspBuf() {
    static InspBuf buffer;
    return buffer;
}
