/*
 * Prints the load messages of the XML readers, each on one line behind a prefix with its severity
 * and, for the tool forms, the tool type. The four variadic functions only open and close the
 * argument list; printMessage does all the printing.
 */
#include "inspection/XmlLoadLog.h"

#include "inspection/Tool.h"

#include <cstdarg>
#include <cstdio>

namespace Insp {

namespace {

// Marks a message without a tool, for which the parentheses are left out.
constexpr int32_t kNoToolType = -1;

// Consumes the argument list, so a caller may only end it afterwards and not read it again.
void printMessage(const char* kind, int32_t toolType, const char* format, va_list arguments) {
    std::printf("XML LOAD %s", kind);
    if (toolType != kNoToolType) {
        std::printf(" (");
        printToolType(toolType);
        std::printf(")");
    }
    std::printf(": ");
    std::vprintf(format, arguments);
    std::printf("\n");
}

} // namespace

bool xmlLoadFailure(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printMessage("FAILURE", kNoToolType, format, arguments);
    va_end(arguments);
    return false;
}

bool xmlLoadToolFailure(int32_t toolType, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printMessage("FAILURE", toolType, format, arguments);
    va_end(arguments);
    return false;
}

void xmlLoadWarning(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printMessage("WARNING", kNoToolType, format, arguments);
    va_end(arguments);
}

void xmlLoadToolWarning(int32_t toolType, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printMessage("WARNING", toolType, format, arguments);
    va_end(arguments);
}

} // namespace Insp
