#pragma once

// Every screen the home screen makes is kept for the program's life and
// used without a check, so one that cannot be made ends the start-up.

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
