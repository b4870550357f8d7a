/*
 * Builds the label that begins a problem line. Describe takes the class from ClassName, the text
 * from ThingText and the corners from RectText, and joins them with the id. Nothing is kept
 * between calls.
 */
#pragma once

// How the check names a thing in a failure: its class, its id and its text.

#include "platform/host/HostText.h"
#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegThing.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "platform/peg/PegTextBox.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

inline std::string ClassName(const PegThing& thing) {
    int status = 0;
    // The demangler allocates its buffer with malloc, so free has to release it; when demangling
    // fails the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(thing).name(), nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && name != nullptr ? name.get() : typeid(thing).name();
    // Classes local to a source file carry their namespace.
    const size_t anonymous = n.rfind("::");
    return anonymous == std::string::npos ? n : n.substr(anonymous + 2);
}

// A button's texts come out as "left | right", the right one only while the box shows its value
// and that text is not empty. A thing that is neither kind of text holder gives "".
inline std::string ThingText(const PegThing& thing) {
    if (const auto* button = dynamic_cast<const DualTextButton*>(&thing)) {
        const DualTextBox* box = button->TextBox();
        std::string text = Utf16ToUtf8(box->LeftText()->Text());
        if (box->ShowsValue() && !box->RightText()->Text().empty())
            text += " | " + Utf16ToUtf8(box->RightText()->Text());
        // A button with nothing but blanks falls through to the plain text cast.
        if (text.find_first_not_of(' ') != std::string::npos)
            return text;
    }
    if (const auto* text = dynamic_cast<const PegTextThing*>(&thing))
        return Utf16ToUtf8(text->Text());
    return "";
}

inline std::string RectText(const PegRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// "DualTextButton id 4 "OK" (152,255)-(247,290)"
inline std::string Describe(const PegThing& thing) {
    std::string d = ClassName(thing) + " id " + std::to_string(thing.Id());
    const std::string text = ThingText(thing);
    if (text.find_first_not_of(' ') != std::string::npos)
        d += " \"" + text.substr(0, 60) + "\"";
    return d + " " + RectText(thing.Rect());
}
