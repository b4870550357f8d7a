// The barcode-reader edition: the emulator runs in its working folder, which
// stands for the sensor's drive (CONFIG.CFG, the InspLog image folder).

#include "gui/home/HomeScreen.h"
#include "inspection/DeviceModel.h"
#include "platform/host/SdlHost.h"
#include "shell/EmulatorWinMain.h"
#include "shell/MainFrame.h"

#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    SetEdition(Edition::Marq);
    SetHomeScreenFactory(HomeScreen::Create);
    SdlHost host;
    return EmulatorWinMain(host, commandLine.c_str(), CreateMainFrame);
}
