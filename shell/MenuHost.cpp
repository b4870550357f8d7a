/*
 * Keeps the menu's host pointer non-null, with a do-nothing host as fallback.
 */
#include "shell/MenuHost.h"

namespace {

MenuHost gNoHost;
MenuHost* gHost = &gNoHost;

} // namespace

bool ConfigChangedMark = false;

void SetMenuHost(MenuHost* host) {
    gHost = host != nullptr ? host : &gNoHost;
}

MenuHost& GetMenuHost() {
    return *gHost;
}
