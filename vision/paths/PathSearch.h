#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/Heapable.h"
#include "vision/geometry/Point.h"
#include "vision/paths/GenericPath.h"

#include <cstdint>

class BlockHeap;

namespace VC {

class GrayImage;

// Statuses of findPathTransitions.
constexpr int32_t kPathSearchDone = 0; // with or without a transition
constexpr int32_t kPathSearchOutsideImage = 2;
constexpr int32_t kPathSearchBadRequest = 3; // a mode other than 1, or a path it cannot sample
constexpr int32_t kPathSearchNoMemory = 4;
constexpr int32_t kPathSearchBadThresholdMethod = 5;
constexpr int32_t kPathSearchNotRun = 6;

// The one mode: a straight edge across a linear path.
constexpr int32_t kPathSearchLinearMode = 1;
constexpr int32_t kThresholdMethodGradient = 2;

constexpr int32_t kPolarityRising = 0; // dark to bright along the path
constexpr int32_t kPolarityFalling = 1;
constexpr int32_t kPolarityEither = 2;

// Transitions a row may hold, and the results.
constexpr int32_t kTransitionCapacity = 100;

// Filled by the caller.
struct PathSearchSettings : public Heapable {
    int32_t mode = 0;
    GenericPath path;
    int32_t thresholdMethod = 0;
    int32_t threshold = 0; // grey levels
    int32_t polarity = kPolarityEither;
    int32_t smoothingWidth = 0; // samples
    float minimumLength = 0.0f; // pixels
};

// An edge crossing the path: in path coordinates (x along in samples, y
// across in rows) and in the image.
struct Transition : public Heapable {
    // The eight location, length and angle numbers equal; the polarity is
    // not compared.
    bool isEqual(const Transition& other) const;

    FloatPoint locationInPath;
    float lengthInPath = 0.0f;
    float angleInPath = 0.0f;
    FloatPoint locationInImage;
    float lengthInImage = 0.0f;
    float angleInImage = 0.0f;
    int32_t polarity = kPolarityEither;
};

struct LocateResults : public Heapable {
    LocateResults() = default;
    LocateResults(const LocateResults&) = delete;
    LocateResults& operator=(const LocateResults&) = delete;

    // Takes room for kTransitionCapacity transitions on the heap.
    void init(BlockHeap* heap);
    void release();

    int32_t status = kPathSearchNotRun;
    ::HeapArray<Transition> transitions{0, nullptr};
};

// The search takes all its memory from the second heap and returns it.
struct PathSearchWorkArea {
    BlockHeap* firstHeap = nullptr;
    BlockHeap* secondHeap = nullptr;
};

// Finds the straight edge that crosses the settings' linear path in the image:
// one transition a row of the band, a line fitted through them, and where it
// crosses the band's centre line. Sets results.status.
void findPathTransitions(PathSearchWorkArea& workArea, const GrayImage& image,
                         const PathSearchSettings& settings, LocateResults& results);

} // namespace VC
