/*
 * Ranks candidates that failed to decode by size and, at the end of a search, fits and decodes
 * each again on a contrast-stretched copy of the grey image. offerNearMiss stores corners,
 * polarity and area in a list on the engine, sorted by falling area, and retryNearMisses walks
 * that list. Each retry averages the tile levels under the candidate, refills the copy, points
 * engine.rowPointers at it, stretches the surroundings and hands over to fitAndDecode. Those row
 * pointers are shared engine state, so they go back to the working copy before retryNearMisses
 * returns, on a time-out too.
 */
#include "decode/matrix/datamatrix/DataMatrixNearMisses.h"

#include "decode/matrix/datamatrix/DataMatrixBinarisation.h"
#include "decode/matrix/datamatrix/DataMatrixGridFitting.h"
#include "decode/matrix/datamatrix/DataMatrixPreparation.h"
#include "decode/matrix/datamatrix/DataMatrixSearch.h"

#include <algorithm>
#include <cstring>

namespace DataMatrix {

namespace {

constexpr float kRetryMargin = 8.0f;
constexpr int32_t kRowsPerCopyCheckpoint = 32;
constexpr int32_t kRowsPerStretchCheckpoint = 64;
constexpr float kStretchBand = 0.3f;

// Cross product of the two sides meeting at corner 1, the area of the parallelogram they span.
// With corner 1 at row 10, column 10, corner 0 at column 50 of the same row and corner 2 at row 40
// of the same column it is 40 * 30 - 0 * 0 = 1200. Corners running the other way round give a
// negative value, which sorts behind the positive ones.
int32_t nearMissArea(const Point* c) {
    const int32_t a = static_cast<int32_t>(c[0].column - c[1].column);
    const int32_t b = static_cast<int32_t>(c[2].row - c[1].row);
    const int32_t d = static_cast<int32_t>(c[0].row - c[1].row);
    const int32_t e = static_cast<int32_t>(c[2].column - c[1].column);
    return a * b - d * e;
}

struct PixelBox {
    int32_t top;
    int32_t left;
    int32_t bottom; // inclusive
    int32_t right;
};

PixelBox boxInside(const DataMatrixDecoder& engine, float top, float left, float bottom,
                   float right) {
    const float lowest = kRetryMargin;
    // std::clamp needs an upper bound no lower than its lower one, which a small image would break
    // without std::max. An image of 100 rows allows rows 8 to 91.
    const float lastRow = std::max(static_cast<float>(engine.rows - 1) - kRetryMargin, lowest);
    const float lastColumn = std::max(static_cast<float>(engine.columns - 1) - kRetryMargin, lowest);
    return {static_cast<int32_t>(std::clamp(top, lowest, lastRow)),
            static_cast<int32_t>(std::clamp(left, lowest, lastColumn)),
            static_cast<int32_t>(std::clamp(bottom, lowest, lastRow)),
            static_cast<int32_t>(std::clamp(right, lowest, lastColumn))};
}

PixelBox cornerBox(const DataMatrixDecoder& engine, const Point* c, float grown) {
    float top = c[0].row, bottom = c[0].row, left = c[0].column, right = c[0].column;
    for (int32_t i = 1; i < 4; ++i) {
        top = std::min(top, c[i].row);
        bottom = std::max(bottom, c[i].row);
        left = std::min(left, c[i].column);
        right = std::max(right, c[i].column);
    }
    return boxInside(engine, top - grown, left - grown, bottom + grown, right + grown);
}

struct RetryLevels {
    int32_t dark;
    int32_t light;
};

// The mean kept levels of the tiles wholly inside the box; false when none
// has both, or more than half of all tiles do (no local stretch then).
bool levelsWithin(const DataMatrixDecoder& engine, const PixelBox& box, RetryLevels& levels) {
    const TileGrid& grid = engine.tileGrid;
    int32_t tiles = 0, light = 0, dark = 0;
    for (int32_t r = 0; r < grid.rows; ++r) {
        for (int32_t c = 0; c < grid.columns; ++c) {
            const Tile& tile = grid.tiles[r * grid.columns + c];
            // A tile covers rows r * size to (r + 1) * size - 1; one that straddles the box is
            // left out, as it also covers pixels outside it.
            if (r * grid.size < box.top || (r + 1) * grid.size - 1 > box.bottom ||
                c * grid.size < box.left || (c + 1) * grid.size - 1 > box.right ||
                tile.keptLight == kNoLevel || tile.keptDark == kNoLevel)
                continue;
            ++tiles;
            light += tile.keptLight;
            dark += tile.keptDark;
        }
    }
    // Of 80 tiles 40 still pass, while 41 give 82 > 80 and fail. The test for 0 also guards the
    // divisions below.
    if (tiles == 0 || 2 * tiles > grid.rows * grid.columns)
        return false;
    levels = {dark / tiles, light / tiles};
    return true;
}

// The image the retry stretches, in the working image's coordinates: the
// caller's grey values moved as the filters moved the working image, or on
// the dot-peened path the closed edge image.
const uint8_t* retrySourceRow(const DataMatrixDecoder& engine, int32_t row, int32_t& firstColumn) {
    if (engine.dotPeenedRun) {
        firstColumn = 0;
        return engine.quarterBuffer + static_cast<size_t>(row) * engine.columns;
    }
    const int32_t shift = sharpeningShift(engine) + maximumShift(engine);
    firstColumn = shift;
    // Adding the shift leads back to the caller's pixel; rows it pushes past the end repeat the
    // caller's last row.
    return engine.callerRows[std::min(row + shift, engine.callerRowCount - 1)];
}

// Runs anew for each miss, as the stretch for the previous one wrote into the copy.
bool copyRetrySource(DataMatrixDecoder& engine) {
    for (int32_t r = 0; r < engine.rows; ++r) {
        if (r % kRowsPerCopyCheckpoint == 0 && engine.timer.checkpoint())
            return false;
        int32_t firstColumn = 0;
        const uint8_t* source = retrySourceRow(engine, r, firstColumn);
        uint8_t* copy = engine.retryCopy + static_cast<size_t>(r) * engine.columnLimit;
        // With 100 columns and a shift of 2, 98 bytes come from columns 2 to 99 and the last two
        // repeat column 99.
        const int32_t available = std::max(engine.columns - firstColumn, 0);
        std::memcpy(copy, source + firstColumn, static_cast<size_t>(available));
        std::fill(copy + available, copy + engine.columns, source[engine.columns - 1]);
        engine.rowPointers[r] = copy;
    }
    return true;
}

void useWorkingCopy(DataMatrixDecoder& engine) {
    for (int32_t r = 0; r < engine.rows; ++r)
        engine.rowPointers[r] = engine.workingCopy + static_cast<size_t>(r) * engine.columnLimit;
}

bool stretchContrast(DataMatrixDecoder& engine, const PixelBox& box, const RetryLevels& levels) {
    // Levels 50 and 150 give a mid of 100 and a half width of 100 * 0.3 / 2 = 15.
    const int32_t mid = (levels.dark + levels.light + 1) / 2;
    const int32_t halfWidth = static_cast<int32_t>((levels.light - levels.dark) * kStretchBand / 2);
    const ThresholdCut cut(mid, static_cast<float>(halfWidth));
    for (int32_t r = box.top; r <= box.bottom; ++r) {
        if ((r - box.top) % kRowsPerStretchCheckpoint == 0 && engine.timer.checkpoint())
            return false;
        uint8_t* row = engine.rowPointers[r];
        cut.apply(row + box.left, row + box.right + 1);
    }
    return true;
}

bool wantsMore(const DataMatrixDecoder& engine) {
    return engine.resultsRecorded < engine.config.maxCodes &&
           engine.textBytesUsed < engine.textBufferBytes;
}

// One near miss on its stretched copy. False on a time-out; ends set when
// the search has all it wants.
bool retryOne(DataMatrixDecoder& engine, const NearMiss& miss, bool& ends) {
    if (engine.timer.checkpoint())
        return false;
    Candidate& candidate = engine.candidate;
    candidate.stage = kStageGrid;
    RetryLevels levels{};
    // The levels come from the box of the corners alone, while the stretch below covers 1.5 tiles
    // more on each side. A miss without usable levels is dropped before the cost of a copy, and
    // true lets the next one have its turn.
    if (!levelsWithin(engine, cornerBox(engine, miss.corners, 0), levels))
        return true;
    if (!copyRetrySource(engine))
        return false;
    engine.polarity = miss.polarity;
    engine.polarityComplement = static_cast<uint8_t>(255 - miss.polarity);
    const float grown = 3.0f * engine.tileGrid.size / 2;
    if (!stretchContrast(engine, cornerBox(engine, miss.corners, grown), levels))
        return false;
    std::copy(miss.corners, miss.corners + 4, candidate.working);
    const int32_t value = fitAndDecode(engine);
    // Tested before the value, so that a time-out during the fit is not taken for one more failed
    // decode.
    if (engine.timer.expired)
        return false;
    if (value < 0)
        return true;
    const RecordStep step = recordSearchedSymbol(engine, value);
    ends = step == RecordStep::SearchEnds;
    return step != RecordStep::TimedOut;
}

} // namespace

void offerNearMiss(DataMatrixDecoder& engine) {
    NearMiss miss{};
    std::copy(engine.candidate.working, engine.candidate.working + 4, miss.corners);
    miss.polarity = engine.polarity;
    miss.area = nearMissArea(miss.corners);
    NearMiss* list = engine.nearMisses;
    const int32_t count = engine.nearMissCount;
    // The first smaller entry marks the place, so equal areas keep their order of arrival.
    // Offering 600 to a list of 900, 500, 200 finds place 1.
    const int32_t place = static_cast<int32_t>(
        std::find_if(list, list + count, [&](const NearMiss& m) { return m.area < miss.area; }) -
        list);
    if (place >= kMaxNearMisses)
        return;
    // A full list loses its last and smallest entry: at most kMaxNearMisses - 1 entries stay, so
    // moving them by one ends inside the array.
    const int32_t kept = std::min(count, kMaxNearMisses - 1);
    std::copy_backward(list + place, list + kept, list + kept + 1);
    list[place] = miss;
    engine.nearMissCount = kept + 1;
}

bool retryNearMisses(DataMatrixDecoder& engine) {
    bool ends = false;
    bool inTime = true;
    for (int32_t i = 0; i < engine.nearMissCount && wantsMore(engine) && !ends && inTime; ++i)
        inTime = retryOne(engine, engine.nearMisses[i], ends);
    useWorkingCopy(engine);
    return inTime;
}

} // namespace DataMatrix
