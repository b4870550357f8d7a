/*
 * Keeps one pointer to the registered home screen, which it does not own; GetMenuHost ends the
 * program when it is null, RegisteredMenuHost returns the null.
 */
#include "shell/menu/MenuHost.h"

#include <cstdio>
#include <cstdlib>

namespace {

MenuHost* gHost = nullptr;

} // namespace

void SetMenuHost(MenuHost* host) {
    gHost = host;
}

MenuHost& GetMenuHost() {
    if (gHost == nullptr) {
        std::fprintf(stderr, "The menu asked for the home screen before it was built.\n");
        std::abort();
    }
    return *gHost;
}

MenuHost* RegisteredMenuHost() {
    return gHost;
}
