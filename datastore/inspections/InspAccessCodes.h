#pragma once

#include <cstdint>

// The results of the inspection access functions and of the stored
// inspections (InspectionList), and the slots the inspections are stored in.

enum InspAccessResult : int32_t {
    kInspAccessOk = 0,
    kInspAccessRefused = 1,     // also: not found
    kInspAccessBadArgument = 2, // also: name in use, not in the list
    kInspAccessInvalidValue = 3,
    kInspAccessNoFreeMask = 4,    // also: no working inspection
    kInspAccessNoInspection = 10, // also: no running inspection for a null name
    kInspAccessListFull = 11,
    // any other result is the settings lock's refusal
};

constexpr int32_t kFirstSlot = 1;
constexpr int32_t kLastSlot = 30;
