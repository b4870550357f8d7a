/*
 * Reads the modules of a fitted candidate from the image into a grid of bits and decodes that grid
 * into text. extractBits weighs dark against light, may align the modules on the clock tracks,
 * averages nine grey samples per module and compares each inner module with its neighbours.
 * decodeGrid works on the bits this leaves in the engine, so it has to follow a successful
 * extraction; it tries the grid as it stands and transposed, then reports to recordOutcome. The
 * sampling functions at the end address modules as the symbol reads and map them back to the
 * fitted grid.
 */
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include "decode/matrix/datamatrix/DataMatrixDataDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"
#include "decode/matrix/datamatrix/DataMatrixReedSolomon.h"
#include "decode/matrix/datamatrix/DataMatrixResults.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace DataMatrix {

namespace {

constexpr int32_t kLeastGridSide = 8;
constexpr int32_t kHeaviestWeight = 9;
constexpr int32_t kSmallGridRows = 36;
// Both offsets are shares of the spread computed in extractBits. A diagonal sample moves 0.13 on
// both axes, about 0.18 in distance, so the eight outer samples lie nearly on one circle.
constexpr float kDiagonalOffset = 0.13f;
constexpr float kAxialOffset = 0.19f;
// Modules smaller than this many pixels are pushed to black or white when
// they stand out from their neighbours.
constexpr float kSmallModulePixels = 4.0f;
constexpr int32_t kFilterFive = 5;
constexpr int32_t kNormalOnly = 1;
constexpr int32_t kMirroredOnly = 2;
constexpr int32_t kSamplesPerModule = 9;

// One search of an alignment of the modules on the clock tracks.
struct AlignmentSearch {
    int32_t iterations;
    float shiftStep;     // modules a trial shift moves per pattern unit
    float sampleSpread;  // modules between the nine samples per pattern unit
    float keep;          // share of the shift so far carried into the next
    float winnerWeight;  // share of the winning trial added to it
    float bound;         // largest shift, modules
    float growth;        // step factor while no shift wins
    float shrink;        // step factor otherwise
    bool scoresMean;     // the mean of the samples, not their sum, is scored
    bool smooths;        // copy the last row and smooth the shifts
};

// This search starts with coarse trial moves of up to 3 * 0.095 = 0.285 modules and samples close
// to the centre, 3 * 0.04 = 0.12. The filter-five search does the reverse: moves of 0.081 and
// samples about 0.2 away.
constexpr AlignmentSearch kClockTrackAlignment = {8, 0.095f, 0.04f, 0.6f, 1.0f,
                                                  0.3f, 1.1f,  0.7f, false, true};
constexpr AlignmentSearch kFilterFiveAlignment = {7, 0.027f, 0.067f, 1.1f, 0.7f,
                                                  0.45f, 1.3f, 0.8f, true, false};

// The trial shifts and the sample points around a module centre, as
// (v, u) pattern units.
constexpr int8_t kAlignmentPattern[9][2] = {{0, 0},  {0, 3},  {3, 0},  {2, 2},  {2, -2},
                                            {-2, 2}, {0, -3}, {-3, 0}, {-2, -2}};

// An offset in modules, not pixels. shiftedCentre divides v by the rows and u by the columns: a u
// of 0.5 in 10 columns moves the centre by 0.05 of the symbol's width.
struct ModuleShift {
    float v; // modules
    float u;
};

// Per module row and column, the shift that aligns it.
struct GridCorrections {
    ModuleShift rows[kMaxSymbolModules];
    ModuleShift columns[kMaxSymbolModules];
};

struct ThresholdWeights {
    float dark;
    float light;
};

UnitPoint shiftedCentre(const Candidate& candidate, int32_t r, int32_t k, ModuleShift shift) {
    UnitPoint centre = moduleCentre(r, k, candidate.rows, candidate.columns, candidate.uOffset,
                                    candidate.vOffset);
    centre.u += shift.u / candidate.columns;
    centre.v += shift.v / candidate.rows;
    return centre;
}

// The score of a trial shift: how far its nine samples are from modules of
// the symbol's colour.
int32_t alignmentScore(const DataMatrixDecoder& engine, int32_t r, int32_t k, ModuleShift trial,
                       const AlignmentSearch& search) {
    const Candidate& candidate = engine.candidate;
    int32_t sum = 0;
    for (const auto& spot : kAlignmentPattern) {
        const ModuleShift sample = {trial.v + search.sampleSpread * spot[0],
                                    trial.u + search.sampleSpread * spot[1]};
        const UnitPoint at = shiftedCentre(candidate, r, k, sample);
        sum += greyAt(engine, mapToImage(candidate.transform, at.u, at.v));
    }
    // The integer division makes this score coarser: with a polarity of 0, a sum of 8 scores 0
    // here but 8 below, so the mean reaches the perfect score that ends the search sooner.
    if (search.scoresMean)
        return std::abs(sum / kSamplesPerModule - engine.polarity);
    return std::abs(sum - kSamplesPerModule * engine.polarity);
}

float keepWithin(float value, float bound) {
    return std::clamp(value, -bound, bound);
}

// Moves module (r, k), a clock module of the symbol's colour, until its
// samples read that colour best.
ModuleShift alignModule(const DataMatrixDecoder& engine, int32_t r, int32_t k,
                        const AlignmentSearch& search) {
    ModuleShift shift = {0.0f, 0.0f};
    float step = 1.0f;
    for (int32_t iteration = 0; iteration < search.iterations; ++iteration) {
        int32_t bestScore = INT_MAX;
        ModuleShift winner = {0.0f, 0.0f};
        bool zeroWon = false;
        for (const auto& move : kAlignmentPattern) {
            // The pattern is symmetric, so negating v does not change the set of trials, only
            // their order and with it the winner of a tie.
            const ModuleShift offset = {-search.shiftStep * move[0] * step,
                                        search.shiftStep * move[1] * step};
            const ModuleShift trial = {shift.v + offset.v, shift.u + offset.u};
            const int32_t score = alignmentScore(engine, r, k, trial, search);
            // The unmoved centre is tried first and a tie does not replace it, so an evenly
            // coloured area causes no drift.
            if (score < bestScore) {
                bestScore = score;
                winner = offset;
                zeroWon = move[0] == 0 && move[1] == 0;
            }
        }
        // With a keep of 0.6 and a winner weight of 1, a shift of 0.2 and a winning move of 0.1
        // give 0.22; if the centre wins, the shift falls back to 0.12. The bound stops a module
        // from wandering into its neighbour.
        shift.v = keepWithin(search.keep * shift.v + search.winnerWeight * winner.v, search.bound);
        shift.u = keepWithin(search.keep * shift.u + search.winnerWeight * winner.u, search.bound);
        if (bestScore == 0)
            break;
        // The growth factor fades with the iterations. For the clock tracks a step of 1 grows by
        // 1.1 + 1/2 to 1.6, then by 1.1 + 1/3 to about 2.3; from 2 on it shrinks even if the
        // centre wins.
        if (zeroWon && step < 2.0f)
            step *= search.growth + 1.0f / (iteration + 2);
        else
            step *= search.shrink;
    }
    return shift;
}

// Odd lines lie between two aligned ones and take their mean.
void fillOddLines(ModuleShift* shifts, int32_t count, bool copiesLast) {
    for (int32_t i = 1; i + 1 < count; i += 2)
        shifts[i] = {(shifts[i - 1].v + shifts[i + 1].v) / 2, (shifts[i - 1].u + shifts[i + 1].u) / 2};
    if (copiesLast && count % 2 == 0)
        shifts[count - 1] = shifts[count - 2];
}

// Gives the mean of the two largest of the three values: 1, 3, 2 gives 2.5 and 1, 3, 0 gives 2.
// The order of the arguments does not affect the result.
float smoothedValue(float before, float value, float after) {
    const float larger = std::max(before, value);
    const float smaller = std::min(before, value);
    const float other = after <= smaller ? smaller : after;
    return (other + larger) / 2;
}

void smoothLines(ModuleShift* shifts, int32_t count) {
    ModuleShift original[kMaxSymbolModules];
    // Smoothing reads from this copy, so a line is not influenced by a neighbour already smoothed.
    // The first and last lines keep their values.
    std::copy(shifts, shifts + count, original);
    for (int32_t i = 1; i + 1 < count; ++i) {
        shifts[i].v = smoothedValue(original[i - 1].v, original[i].v, original[i + 1].v);
        shifts[i].u = smoothedValue(original[i - 1].u, original[i].u, original[i + 1].u);
    }
}

// Aligns every second clock module of the last column (one per module row)
// and of the last row (one per module column). False on a time-out.
bool computeCorrections(DataMatrixDecoder& engine, const AlignmentSearch& search,
                        GridCorrections& corrections) {
    const int32_t rows = engine.candidate.rows;
    const int32_t columns = engine.candidate.columns;
    // Nine trials of nine samples per iteration, 8 * 81 = 648 for the clock tracks. The full
    // amount is charged even when a search stops early.
    const int32_t workPerModule = search.iterations * kSamplesPerModule * kSamplesPerModule;
    // Colours alternate along a clock track and alignModule scores against the symbol's colour
    // only, hence the step of two.
    for (int32_t r = 0; r < rows; r += 2) {
        corrections.rows[r] = alignModule(engine, r, columns - 1, search);
        if (engine.timer.workCheckpoint(workPerModule, kWorkPerClockRead))
            return false;
    }
    for (int32_t k = 0; k < columns; k += 2) {
        corrections.columns[k] = alignModule(engine, rows - 1, k, search);
        if (engine.timer.workCheckpoint(workPerModule, kWorkPerClockRead))
            return false;
    }
    // The odd lines must be filled before smoothing, which reads both neighbours of a line.
    fillOddLines(corrections.rows, rows, search.smooths);
    fillOddLines(corrections.columns, columns, search.smooths);
    if (search.smooths) {
        smoothLines(corrections.rows, rows);
        smoothLines(corrections.columns, columns);
    }
    return true;
}

// The weights of dark and light from the clock tracks, summing to 2: print
// growth moves the threshold. Small grids favour the background.
ThresholdWeights thresholdWeights(const DataMatrixDecoder& engine) {
    const Candidate& candidate = engine.candidate;
    int32_t dark = candidate.clockDark[0] + candidate.clockDark[1];
    int32_t light = candidate.clockLight[0] + candidate.clockLight[1];
    if (candidate.rows <= kSmallGridRows) {
        // The raise is 3 below 12 rows, 2 from 12, 1 from 24 and 0 at 36. For 10 rows of dark
        // modules with counts of 4 and 4, light becomes 7 and the weights come to about 0.73 and
        // 1.27.
        const int32_t raise = 3 - candidate.rows / 12;
        if (engine.polarity == kDarkModules)
            light += raise;
        else
            dark += raise;
    }
    dark = std::min(dark, kHeaviestWeight);
    light = std::min(light, kHeaviestWeight);
    // The 0.01 prevents a division by zero when no clock counts exist; both weights are then 0.
    const float scale = 2.0f / (dark + light + 0.01f);
    return {dark * scale, light * scale};
}

// The larger module size over the grid's sides, in pixels.
float moduleMargin(const Candidate& candidate) {
    const Point* c = candidate.working;
    const float alongRows = std::max(length(c[0] - c[1]), length(c[2] - c[3])) / candidate.rows;
    const float alongColumns =
        std::max(length(c[2] - c[1]), length(c[0] - c[3])) / candidate.columns;
    return std::max(alongRows, alongColumns);
}

// The mean of nine samples around the module centre; the offsets are in
// pixels before the perspective division.
uint8_t sampleModuleGrey(const DataMatrixDecoder& engine, UnitPoint centre, float axial,
                         float diagonal) {
    // One projection serves all nine samples. Since the offsets are added before the division,
    // they shrink or grow in the image with w, as the module itself does.
    const ProjectedPoint p = project(engine.candidate.transform, centre.u, centre.v);
    const float offsets[kSamplesPerModule][2] = {
        {0, 0},        {-axial, 0},         {axial, 0},          {0, -axial},      {0, axial},
        {-diagonal, -diagonal}, {-diagonal, diagonal}, {diagonal, -diagonal}, {diagonal, diagonal}};
    int32_t sum = 0;
    for (const auto& offset : offsets)
        sum += greyAt(engine, divide({p.row + offset[0], p.column + offset[1], p.w}));
    return static_cast<uint8_t>(sum / kSamplesPerModule);
}

bool sampleGrid(DataMatrixDecoder& engine, float axial, float diagonal,
                const GridCorrections* corrections) {
    const Candidate& candidate = engine.candidate;
    for (int32_t r = 0; r < candidate.rows; ++r) {
        for (int32_t k = 0; k < candidate.columns; ++k) {
            ModuleShift shift = {0.0f, 0.0f};
            // The row's shift was measured on the last column and the column's on the last row;
            // their sum estimates the shift where they cross.
            if (corrections != nullptr)
                shift = {corrections->rows[r].v + corrections->columns[k].v,
                         corrections->rows[r].u + corrections->columns[k].u};
            engine.moduleGrey[r * kGridStride + k] =
                sampleModuleGrey(engine, shiftedCentre(candidate, r, k, shift), axial, diagonal);
        }
        if (engine.timer.workCheckpoint(candidate.columns * kSamplesPerModule, kWorkPerClockRead))
            return false;
    }
    return true;
}

// Each inner module against its four neighbours; a module of the symbol's
// colour gives a 1 bit. Returns the number of 1 bits, -1 on a time-out.
int32_t thresholdGrid(DataMatrixDecoder& engine, ThresholdWeights weights, float moduleSize) {
    const Candidate& candidate = engine.candidate;
    const int32_t rows = candidate.rows;
    const int32_t columns = candidate.columns;
    // Equal weights give 127; weights of 0.73 dark and 1.27 light give about 219, so more modules
    // count as dark. With neighbours averaging 120 the threshold then rises from 124 to 181.
    const int32_t bias = std::min(
        std::max(static_cast<int32_t>((weights.light - weights.dark) * 170 + 127), 1), 254);
    const float darkPull = (weights.dark * moduleSize) * (weights.dark * moduleSize);
    const float lightPull = (weights.light * moduleSize) * (weights.light * moduleSize);
    std::fill(engine.bitGrid, engine.bitGrid + kGridBytes, 0);
    uint8_t* grey = engine.moduleGrey;
    int32_t ones = 0;
    for (int32_t r = 1; r < rows - 1; ++r) {
        // Greys are changed in place, so the neighbours above and to the right are already pulled
        // to black or white while those below and to the left are not. Another scan order could
        // give other bits.
        for (int32_t c = columns - 2; c >= 1; --c) {
            uint8_t& module = grey[r * kGridStride + c];
            const int32_t neighbours = (grey[(r - 1) * kGridStride + c] +
                                        grey[(r + 1) * kGridStride + c] +
                                        grey[r * kGridStride + c - 1] +
                                        grey[r * kGridStride + c + 1]) / 4;
            if (moduleSize < kSmallModulePixels) {
                if (module < neighbours - darkPull)
                    module = 0;
                else if (module > neighbours + lightPull)
                    module = 255;
            }
            const int32_t threshold = (3 * neighbours + 5 * bias) / 8;
            const bool dark = module <= threshold;
            const bool symbolColour = engine.polarity == kDarkModules ? dark : !dark;
            engine.bitGrid[r * kGridStride + c] = symbolColour ? 1 : 0;
            ones += symbolColour ? 1 : 0;
        }
        if (engine.timer.workCheckpoint(columns, kWorkPerClockRead))
            return -1;
    }
    return engine.timer.checkpoint() ? -1 : ones;
}

void transposeGrid(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    // Swapping the full square of the longer side also covers rectangular grids. A second call
    // restores both grids and the sizes.
    const int32_t side = std::max(candidate.rows, candidate.columns);
    for (int32_t r = 0; r < side; ++r) {
        for (int32_t k = r + 1; k < side; ++k) {
            std::swap(engine.bitGrid[r * kGridStride + k], engine.bitGrid[k * kGridStride + r]);
            std::swap(engine.moduleGrey[r * kGridStride + k],
                      engine.moduleGrey[k * kGridStride + r]);
        }
    }
    std::swap(candidate.rows, candidate.columns);
}

// Placement and correction of the bit grid as it stands. False on a time-out.
bool correctGrid(DataMatrixDecoder& engine, int32_t& value) {
    SymbolContext& symbol = *engine.symbol;
    setUpMappingMatrix(symbol, engine.bitGrid, engine.candidate.rows, engine.candidate.columns);
    if (engine.timer.checkpoint())
        return false;
    placeCodewords(symbol);
    if (engine.timer.checkpoint())
        return false;
    value = correctCodewords(symbol);
    return true;
}

} // namespace

bool extractBits(DataMatrixDecoder& engine, int32_t method) {
    const Candidate& candidate = engine.candidate;
    if (candidate.rows < kLeastGridSide || candidate.columns < kLeastGridSide)
        return false;
    const ThresholdWeights weights = thresholdWeights(engine);
    const float moduleSize = (candidate.moduleSize[0] + candidate.moduleSize[1]) / 2;
    // The smaller weight narrows the sampling when one colour prints thin: 10 pixels with weights
    // of 0.73 and 1.27 give a spread of 7.3 and an axial offset of about 1.4.
    const float spread = moduleSize * std::min(weights.dark, weights.light);
    if (engine.timer.checkpoint())
        return false;

    GridCorrections corrections{};
    const GridCorrections* applied = nullptr;
    const float margin = moduleMargin(candidate);
    const bool inside = std::all_of(candidate.working, candidate.working + 4,
                                    [&](Point corner) { return liesInside(engine, corner, margin); });
    if (inside) {
        const bool filterFive = engine.config.imageFilter == kFilterFive;
        if (filterFive || method == kSecondExtraction) {
            if (!computeCorrections(engine, filterFive ? kFilterFiveAlignment : kClockTrackAlignment,
                                    corrections))
                return false;
            applied = &corrections;
        }
    } else if (method == kSecondExtraction) {
        // Alignment is not attempted this close to the image edge, and without it a second
        // extraction would sample the same points as the first.
        return false;
    }
    if (engine.timer.checkpoint())
        return false;

    if (!sampleGrid(engine, kAxialOffset * spread, kDiagonalOffset * spread, applied))
        return false;
    const int32_t ones = thresholdGrid(engine, weights, moduleSize);
    // A time-out gives -1 and fails this test too. A 10 by 10 grid has 64 inner modules and needs
    // at least 11 ones; a 22 by 22 grid has 400 and needs 41.
    const int32_t innerModules = (candidate.rows - 2) * (candidate.columns - 2);
    return ones > candidate.columns && ones * 10 > innerModules;
}

int32_t decodeGrid(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    const int32_t orientation = engine.config.orientationMode;
    candidate.mirrored = false;
    int32_t outcome = kDataMatrixNotAnEcc200Grid;
    int32_t value = kNotDecoded;
    // The shape decides which reading is tried: 8 by 18 only as it stands, 18 by 8 only
    // transposed, a square both ways unless the orientation mode forbids one.
    if (candidate.columns >= candidate.rows && orientation != kMirroredOnly &&
        isEcc200Size(candidate.rows, candidate.columns)) {
        outcome = kDataMatrixNotCorrected;
        if (!correctGrid(engine, value))
            return kNotDecoded;
    }
    // A mirrored symbol is fitted as the transpose of its grid.
    if (value < 0 && candidate.rows >= candidate.columns && orientation != kNormalOnly &&
        isEcc200Size(candidate.columns, candidate.rows)) {
        outcome = kDataMatrixNotCorrected;
        transposeGrid(engine);
        if (!correctGrid(engine, value))
            return kNotDecoded;
        // On success the grids and sizes stay transposed, and mirrored tells later readers so;
        // after a failure they are turned back to the fitted layout.
        candidate.mirrored = value >= 0;
        if (!candidate.mirrored)
            transposeGrid(engine);
    }
    if (engine.timer.checkpoint())
        return kNotDecoded;
    if (value >= 0) {
        const SymbolContext& symbol = *engine.symbol;
        // Corrected codewords can still fail to decode. The outcome then stays
        // kDataMatrixNotCorrected, and the count of repairs is dropped so that callers see no
        // success.
        if (decodeDataCodewords(symbol.codewords, symbol.totalData, engine.symbol->text)) {
            outcome = kDataMatrixDecoded;
        } else {
            value = kNotDecoded;
        }
    }
    recordOutcome(engine, outcome);
    engine.lastDecodeValue = value;
    return value;
}

namespace {

// The grid as the symbol reads: a mirrored grid was transposed, so its rows
// run along the fitted columns.
struct ReadGrid {
    int32_t row;
    int32_t column;
    int32_t rows;
    int32_t columns;
};

ReadGrid readGrid(const Candidate& candidate, int32_t r, int32_t k) {
    // The candidate's sizes are already swapped here, so swapping them again gives the fitted
    // grid. For a mirrored 8 by 18 symbol, module (2, 15) is fitted row 15, column 2 of 18 by 8.
    if (candidate.mirrored)
        return {k, r, candidate.columns, candidate.rows};
    return {r, k, candidate.rows, candidate.columns};
}

} // namespace

Point moduleCentreInImage(const DataMatrixDecoder& engine, int32_t r, int32_t k) {
    const Candidate& candidate = engine.candidate;
    const ReadGrid g = readGrid(candidate, r, k);
    const UnitPoint centre =
        moduleCentre(g.row, g.column, g.rows, g.columns, candidate.uOffset, candidate.vOffset);
    return mapToImage(candidate.transform, centre.u, centre.v);
}

bool sampleModule(const DataMatrixDecoder& engine, int32_t r, int32_t k, int32_t& value) {
    const Candidate& candidate = engine.candidate;
    const ReadGrid g = readGrid(candidate, r, k);
    const UnitPoint centre =
        moduleCentre(g.row, g.column, g.rows, g.columns, candidate.uOffset, candidate.vOffset);
    const Point middle = mapToImage(candidate.transform, centre.u, centre.v);
    const Point corner = mapToImage(candidate.transform, centre.u + 0.5f / g.columns,
                                    centre.v + 0.5f / g.rows);
    // The corner lies half a module away on both axes, so a quarter of that is an eighth of a
    // module. For an upright module of 16 pixels m is (2, 2) and turned is (-2, 2), which puts the
    // four outer samples on the diagonals.
    const Point m = {(corner.row - middle.row) / 4, (corner.column - middle.column) / 4};
    const Point turned = {-m.column, m.row};
    const Point outer[4] = {{middle.row + m.row, middle.column + m.column},
                            {middle.row - m.row, middle.column - m.column},
                            {middle.row + turned.row, middle.column + turned.column},
                            {middle.row - turned.row, middle.column - turned.column}};
    int32_t sum = greyAt(engine, middle);
    for (const Point& point : outer) {
        // One outer sample too near the image edge rejects the module and leaves value unchanged.
        if (!liesInside(engine, point, 1.0f))
            return false;
        sum += greyAt(engine, point);
    }
    value = sum / 5;
    return true;
}

} // namespace DataMatrix
