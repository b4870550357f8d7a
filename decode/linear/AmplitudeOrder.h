#pragma once

#include <cstdint>

// The edges left out of the ordered list ranked by ascending amplitude, the
// order of equal amplitudes kept, a digit at a time: a line of noise leaves
// hundreds of them at each extraction, and a comparison sort's branches on
// random amplitudes mispredict.
//
// Sorts the `count` pairs (edges[i], amplitudes[i]), amplitudes not negative,
// in place; `spareEdges` and `spareAmplitudes` hold `count` entries each.
void sortByAmplitudeKeepingTies(int32_t* edges, int32_t* amplitudes, int32_t count, int32_t* spareEdges,
                                int32_t* spareAmplitudes);
