#pragma once

#include <cstdint>

class Inspection;

// The tool the user works on, shared by the screens: its name as the user
// chose it, its type id (0 none) and the mask index of the selected overlay
// item (-1 the tool's own region; other callers pass -1).
struct SelectedToolRef {
    static constexpr int32_t kNameUnits = 32; // 31 units and the terminator

    // Takes the named tool of the inspection (null: the running one) with its
    // type; the names of the Locate tools' edges stand for those tools. An
    // empty or too long name, or a tool the inspection lacks, empties it.
    static void Set(SelectedToolRef& record, const char16_t* name, int32_t extraId,
                    const Inspection* inspection);

    char16_t name[kNameUnits] = {};
    int32_t type = 0;
    int32_t extraId = -1;
};

// The program's one record.
SelectedToolRef& GetSelectedToolRef();
