#pragma once

// Every screen the home screen makes is kept for the program's life and
// used without a check, so one that cannot be made ends the start-up. A
// screen is shown by adding it to a parent and hidden by taking it off.

#include "platform/peg/PegThing.h"

#include <new>
#include <utility>

// Prints the class on the standard error and ends with exit code 1.
[[noreturn]] void ScreenNotMade(const char* className);

template <class T> T* RequireScreen(T* made, const char* className) {
    if (made == nullptr)
        ScreenNotMade(className);
    return made;
}

template <class T, class... Args> T* MakeScreen(const char* className, Args&&... args) {
    return RequireScreen(new (std::nothrow) T(std::forward<Args>(args)...), className);
}

// Takes the screen off whatever holds it; nothing when none does.
inline void TakeOff(PegThing* thing) {
    if (thing != nullptr && thing->Parent() != nullptr)
        thing->Parent()->Remove(thing);
}

// Adds the screen on top of the parent unless it is there already.
inline void PutOn(PegThing* parent, PegThing* thing) {
    if (thing != nullptr && thing->Parent() != parent)
        parent->Add(thing);
}
