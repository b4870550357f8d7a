#pragma once

#include <cstddef>
#include <cstdint>

// Tables of the texts that coded values print as: tool statuses, failure
// reasons, symbologies.
namespace Insp {

struct CodeText {
    int32_t code;
    const char* text;
};

// The text of the first entry with the code; `fallback` when there is none.
template <std::size_t N>
const char* textOfCode(const CodeText (&table)[N], int32_t code, const char* fallback) {
    for (const CodeText& entry : table)
        if (entry.code == code)
            return entry.text;
    return fallback;
}

} // namespace Insp
