// The emulator's program; one source for the four programs. Each is built
// with its edition (QUELO_EDITION: Marq or Tolv) and its window icon
// (QUELO_ICON), so nothing about the edition is chosen at run time. The
// board follows the program's file name. The emulator runs in its working
// folder, which stands for the sensor's drive (CONFIG.CFG, the InspLog image
// folder).

#include "gui/home/HomeScreen.h"
#include "inspection/DeviceModel.h"
#include "platform/host/SdlHost.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Pictures.h"
#include "shell/window/EmulatorWinMain.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    SetEdition(Edition::QUELO_EDITION);
    SetHomeScreenFactory(HomeScreen::Create);
    SdlHost host;
    host.SetWindowIcon(reinterpret_cast<const uint16_t*>(QUELO_ICON.pixels), QUELO_ICON.width,
                       QUELO_ICON.height);
    return EmulatorWinMain(host, commandLine.c_str(), CreateMainFrame);
}
