#include "gui/home/HomeScreen.h"

#include "datastore/HomeMessageBox.h"
#include "datastore/InspBuf.h"
#include "datastore/PlatformHooks.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/ConfigChangedMark.h"
#include "shell/HomeLinks.h"
#include "shell/Layout.h"
#include "shell/MainFrame.h"
#include "shell/R8ModalMessageBox.h"

#include <cstdio>
#include <string>

namespace {

HomeScreen* gHomeScreen = nullptr;

constexpr COLORVAL kHomeBackground = 0x0000;
constexpr COLORVAL kStatusText = 0xFFFF;
constexpr int32_t kStatusHeight = 24;
constexpr int32_t kLastLayoutState = 18;
constexpr int32_t kUnknownLayoutState = 1001;
constexpr int32_t kHomeLayout = 1;

std::u16string widen(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string outcomeText(const Inspection& inspection) {
    char line[64] = {};
    std::snprintf(line, sizeof line, "%s   Frame %d", OutcomeText(inspection.InspectionOutcome),
                  inspection.InspFrameNumber);
    return widen(line);
}

PegRect imagePaneRect(const PegRect& home) {
    const int32_t left = home.left + (home.Width() - kImagePaneWidth) / 2;
    const int32_t top = home.top + kStatusHeight + 4;
    return PegRect(left, top, left + kImagePaneWidth - 1, top + kImagePaneHeight - 1);
}

void showHomeMessageBox(uint16_t titleSid, uint16_t textSid) {
    if (gHomeScreen != nullptr && gHomeScreen->messageBox != nullptr)
        gHomeScreen->messageBox->ShowSid(titleSid, textSid, gHomeScreen->Parent(), kBoxOk);
}

HomeLinks homeLinks() {
    HomeLinks links;
    links.returnHome = [] {
        if (gHomeScreen != nullptr)
            gHomeScreen->ReturnHome();
    };
    links.goBack = [] {
        if (gHomeScreen != nullptr)
            gHomeScreen->GoBack();
    };
    links.redrawMainFrame = [] {
        if (GetMainFrame() != nullptr)
            GetMainFrame()->Redraw();
    };
    links.imagePane = []() -> PegThing* {
        return gHomeScreen != nullptr ? &gHomeScreen->Overlay() : nullptr;
    };
    return links;
}

} // namespace

HomeScreen::HomeScreen(int32_t left, int32_t top)
    : HomeScreenBase(
          PegRect(left, top, left + LogicalScreenWidth() - 1, top + LogicalScreenHeight() - 1)) {
    SetColor(kHomeBackground);
    status = new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyLeft, &kLatinFont17);
    status->SetColor(kHomeBackground);
    status->SetTextColors(kStatusText, kStatusText);
    toolLabel = new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyRight, &kLatinFont17);
    toolLabel->SetColor(kHomeBackground);
    toolLabel->SetTextColors(kStatusText, kStatusText);
    imageView = new ImageAnnotation(PegRect());
    overlay = new DeviceOverlayCtrl();
    Add(status);
    Add(toolLabel);
    Add(imageView);
    Add(overlay);
    messageBox = new R8ModalMessageBox(LogicalScreenRect());
    RelayoutScreens(mReal);
    overlay->LoadImagerWindow();
    gHomeScreen = this;
    SetHomeLinks(homeLinks());
    SetHomeMessageBox(showHomeMessageBox);
    menus = new HomeMenus(*this);
}

HomeScreen::~HomeScreen() {
    delete menus;
    SetHomeMessageBox(nullptr);
    SetHomeLinks(HomeLinks());
    if (messageBox->Parent() != nullptr)
        messageBox->Parent()->Remove(messageBox);
    delete messageBox;
    if (gHomeScreen == this)
        gHomeScreen = nullptr;
}

HomeScreenBase* HomeScreen::Create(int32_t left, int32_t top) {
    return new HomeScreen(left, top);
}

HomeScreen* GetHomeScreen() {
    return gHomeScreen;
}

void HomeScreen::RelayoutScreens(const PegRect& rect) {
    Resize(rect);
    status->Resize(PegRect(rect.left + 4, rect.top, rect.left + rect.Width() / 2,
                           rect.top + kStatusHeight - 1));
    toolLabel->Resize(PegRect(rect.left + rect.Width() / 2 + 1, rect.top, rect.right - 4,
                              rect.top + kStatusHeight - 1));
    const PegRect pane = imagePaneRect(rect);
    imageView->Resize(pane);
    overlay->Resize(pane);
    messageBox->Resize(LogicalScreenRect());
    if (menus != nullptr)
        menus->Relayout();
}

void HomeScreen::UpdateOverlaysFromResults(InspBuf& buffer) {
    SetToolLabel(u"");
    status->DataSet(outcomeText(buffer.inspection).c_str());
}

int32_t HomeScreen::SetLayoutState(int32_t state, int32_t option) {
    if (state < kHomeLayout || state > kLastLayoutState)
        return kUnknownLayoutState;
    layoutState = state;
    return 0;
}

void HomeScreen::SetToolLabel(const char16_t* name) {
    toolLabel->DataSet(name != nullptr ? name : u"");
}

const std::u16string& HomeScreen::StatusText() const {
    return status->Text();
}

const std::u16string& HomeScreen::ToolLabel() const {
    return toolLabel->Text();
}

void HomeScreen::SetLogViewMode(bool on, bool skipMainFrame) {
    if (!skipMainFrame && GetMainFrame() != nullptr)
        GetMainFrame()->SetLogViewMode(on);
    logView = on;
}

void HomeScreen::saveMarkedChange() {
    if (ConfigChangedMark == 0)
        return;
    SaveSystemConfig();
    ConfigChangedMark = 0;
}

void HomeScreen::GoBack() {
    if (logView) {
        SetLogViewMode(false, false);
        return;
    }
    const bool home = menus->GoBack();
    saveMarkedChange();
    if (home)
        SetLayoutState(kHomeLayout, 0);
}

void HomeScreen::ReturnHome() {
    menus->ReturnHome();
    saveMarkedChange();
    SetLayoutState(kHomeLayout, 0);
    if (GetMainFrame() != nullptr)
        GetMainFrame()->Redraw();
}
