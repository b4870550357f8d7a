#pragma once

#include <cstdint>

// The messages of every XML reader of the engine, on the standard output,
// each ending with a line break. The message is a printf format with its
// arguments; the tool forms name the tool type in their prefix. The failures
// answer false, so a reader returns what it prints.
namespace Insp {

bool xmlLoadFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool xmlLoadToolFailure(int32_t toolType, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void xmlLoadWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void xmlLoadToolWarning(int32_t toolType, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace Insp
