// The home screen's help: the topic for what is on the screen when Help
// is pressed.

#include "gui/home/HomeScreen.h"

#include "platform/peg/PegPresentationManager.h"
#include "datastore/inspections/InspAccess.h"
#include "gui/home/ThingPlacement.h"
#include "gui/system/QueloStatPage.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/frame/LayoutStates.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/screen/SharedTextIds.h"
#include "shell/widgets/HelpWnd.h"

namespace {

using HelpTopic = HomeScreen::HelpTopic;

constexpr HelpTopic kLogViewHelp = {1081, 902};
// Statistics pages 3 to 6 of a logged frame on the barcode-reading line.
constexpr HelpTopic kBarcodeLogPageHelp[] = {{1065, 986}, {1050, 985}, {1049, 982}, {1051, 990}};
// Statistics pages 0 to 2 of the live view.
constexpr HelpTopic kBarcodeStatPageHelp[] = {{1066, 988}, {1066, 986}, {1049, 984}};
constexpr HelpTopic kStatPageHelp[] = {{1066, 987}, {1066, 983}, {1049, 984}};
constexpr HelpTopic kRoiEditHelp = {1390, 957};
constexpr HelpTopic kPropertiesHelp = {1320, 950};
constexpr HelpTopic kBarcodeMainMenuHelp = {1170, 925};
constexpr HelpTopic kMainMenuHelp = {1170, 924};
constexpr uint16_t kSidModifyFov = 1196;
constexpr uint16_t kSidFovHelpFull = 871;
constexpr uint16_t kSidFovHelpHalf = 870;

} // namespace

void HomeScreen::setHomeHelp() {
    screens.helpWindow->SetTopic(kHelpTitleSid,
                                 IsMarqProductLine() ? kHomeHelpBarcodeSid : kHomeHelpSid);
}

void HomeScreen::RestoreHelpTopic() {
    if (returnHomeOnBack) {
        setHomeHelp();
        return;
    }
    if (!IsHomeLayoutState(layoutState))
        screens.menuPane->SetHelpTopic();
}

// The topic for what is on the screen; false keeps the one the window holds
// (re-shown from its start when `reshow` is set).
bool HomeScreen::chooseHelpTopic(HelpTopic& topic, bool& reshow) const {
    const bool barcodeLine = IsMarqProductLine();
    const bool statPageShown = screens.queloStatPage->Parent() != nullptr;
    const int32_t kind = screens.queloStatPage->pageKind;
    reshow = false;
    if (logView) {
        if (!statPageShown || !barcodeLine) {
            topic = kLogViewHelp;
            return true;
        }
        if (kind < 3 || kind > 6)
            return false;
        topic = kBarcodeLogPageHelp[kind - 3];
        return true;
    }
    if (layoutState == kRoiEditState && !barcodeLine) {
        topic = kRoiEditHelp;
        return true;
    }
    if (layoutState == kHomeStatisticsState) {
        if (kind < 0 || kind > 2)
            return false;
        topic = barcodeLine ? kBarcodeStatPageHelp[kind] : kStatPageHelp[kind];
        return true;
    }
    if (barcodeLine && MenuPageOpen() && currentMenuPage == kPropertiesPage) {
        topic = kPropertiesHelp;
        return true;
    }
    if (mainMenuOpen) {
        topic = barcodeLine ? kBarcodeMainMenuHelp : kMainMenuHelp;
        return true;
    }
    if (overlay->editMode) {
        topic = {kSidModifyFov, InspIsFullResolution(nullptr) ? kSidFovHelpFull : kSidFovHelpHalf};
        return true;
    }
    reshow = true;
    return false;
}

void HomeScreen::ShowHelp() {
    // An open list stands on the presentation manager, over every window:
    // it would stay over the help and after it.
    if (Presentation() != nullptr)
        CloseDropDowns(Presentation());
    HelpTopic topic{};
    bool reshow = false;
    if (chooseHelpTopic(topic, reshow))
        screens.helpWindow->SetTopic(topic.title, topic.body);
    // On top of everything: a screen opened on the presentation manager
    // stands over the main frame and would hide Help and its OK.
    PegThing* root = Presentation() != nullptr ? Presentation() : Parent();
    putOn(root != nullptr ? root : this, screens.helpWindow);
    if (reshow)
        screens.helpWindow->ShowTopic();
}

void HomeScreen::SetHelpTopic(uint16_t titleSid, uint16_t bodySid) {
    screens.helpWindow->SetTopic(titleSid, bodySid);
}
