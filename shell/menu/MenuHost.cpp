#include "shell/menu/MenuHost.h"

namespace {

MenuHost gNoHost;
MenuHost* gHost = &gNoHost;

} // namespace

void SetMenuHost(MenuHost* host) {
    gHost = host != nullptr ? host : &gNoHost;
}

MenuHost& GetMenuHost() {
    return *gHost;
}
