#include "gui/check/CheckedHome.h"

#include "gui/check/ThingNames.h"
#include "gui/check/TreeQueries.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "shell/frame/MainFrame.h"
#include "datastore/texts/SidTexts.h"
#include "platform/host/HostFiles.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/window/UiLanguage.h"
#include "support/StoredInspections.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

// The one home screen under test, whose queue pumps through it.
CheckedHome* gPumped = nullptr;

// Trigger modes: an internal trigger, and an outside signal for each image.
constexpr int32_t kInternalTrigger = 1;
constexpr int32_t kExternalSingleTrigger = 16;
// Magenta, which nothing of the program paints.
constexpr COLORVAL kWipeColor = 0xF81F;

const char* const kLanguageNames[kLanguageCount] = {
    "English", "German",  "French",  "Japanese",           "Spanish", "Simplified Chinese",
    "Portuguese", "Italian", "Traditional Chinese", "Korean",  "Russian"};

// What each edition's folder holds: inspections whose tools bring every
// tool page and the Motion rows.
bool storeEdition(Edition edition) {
    using namespace Insp;
    if (edition == Edition::Marq) {
        emptyInspectionList(kBarcodeProductLine, Edition::Marq);
        return storeInspections({{1, u"Codes", {{kBarcodeTool, u"Code 1"}}},
                                 {2, u"Labels", {{kBarcodeTool, u"Label"}}}});
    }
    emptyInspectionList(kOtherProductLine, Edition::Tolv);
    return storeInspections({{1,
                              u"Parts",
                              {{kAreaTool, u"Area 1"},
                               {kMatchTool, u"Match 1"},
                               {kBlemishTool, u"Blemish 1"},
                               {kSortTool, u"Sort 1"}}},
                             {2, u"Located", {{kLocateTool, u"Locate 1"}, {kAreaTool, u"Area 2"}}}});
}

} // namespace

std::string LanguageTestName(int32_t language) {
    std::string name = kLanguageNames[language];
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

std::string ConfigName(const GuiConfig& c) {
    return std::string(kLanguageNames[c.language]) + " " + std::to_string(c.width) + "x" +
           std::to_string(c.height) +
           (c.edition == Edition::Marq ? " barcode edition" : " general edition") +
           (c.triggerStopped ? ", trigger stopped" : ", trigger running");
}

CheckedHome::CheckedHome(const GuiConfig& config)
    : triggerStopped(config.triggerStopped), window(config.width, config.height),
      screen(window, PegRect(0, 0, kStartScreenWidth - 1, kStartScreenHeight - 1)),
      queue(pumpWhileWaiting) {
    gPumped = this;
    start = HostCurrentFolder();
    // As long a path as a user's image folder may have: the home screen
    // shows it when the folder holds no image.
    folder = HostMakePrivateFolder("quelo-gui-check-a-folder-of-parts-");
    if (folder.empty() || chdir(folder.c_str()) != 0)
        return;
    pm = new PegPresentationManager(screen.ScreenRect());
    PegThing::SetScreen(&screen);
    PegThing::SetMessageQueue(&queue);
    PegThing::SetPresentation(pm);
    InstallUiLanguageHooks();

    SetLogicalScreenSize(kStartScreenWidth, kStartScreenHeight);
    UpdateScreenRect();
    if (!storeEdition(config.edition))
        return;
    if (config.edition == Edition::Marq)
        tools = {u"Code 1"};
    else
        tools = {u"Area 1", u"Match 1", u"Blemish 1", u"Sort 1"};
    if (config.edition != Edition::Marq)
        areaTools = {u"Area 1"};
    // The configuration the program starts from: the language, and the
    // trigger waiting for an outside signal or running a cycle each tick.
    GetDeviceSettings().SetDefaults();
    DevSettingsSetLanguageIndex(config.language, 0, 0);
    DevSettingsSetTriggerMode(config.triggerStopped ? kExternalSingleTrigger : kInternalTrigger,
                              0, 0);
    DevSettingsSetInternalTriggerPeriod(kTickMs, 0, 0);
    if (!WriteSystemConfigFile(true))
        return;
    GetInspectionList().Clear();
    ConfigChangedMark = 0;
    SetHomeScreenFactory(HomeScreen::Create);
    screen.Invalidate(screen.ScreenRect());
    CreateMainFrame(*pm);
    screen.Invalidate(pm->Rect());
    pm->Draw();
    if (GetMainFrame() == nullptr)
        return;
    home = dynamic_cast<HomeScreen*>(GetMainFrame()->GetHomeScreen());
    if (home == nullptr)
        return;
    Pump();
    // The window is then dragged to its size.
    if (config.width != kStartScreenWidth || config.height != kStartScreenHeight)
        screen.Resize(config.width, config.height);
    Pump();
    for (const PegThing* layer : {static_cast<PegThing*>(pm), static_cast<PegThing*>(home)})
        for (const PegThing* c = layer->First(); c != nullptr; c = c->Next())
            homeLayers.insert(c);
    compare("the start");
}

std::vector<PegThing*> CheckedHome::ScreensOverHome() {
    std::vector<PegThing*> over;
    for (PegThing* layer : {static_cast<PegThing*>(pm), static_cast<PegThing*>(home)})
        for (PegThing* c = layer->First(); c != nullptr; c = c->Next())
            if (c != home && homeLayers.count(c) == 0 && IsScreen(*c))
                over.push_back(c);
    return over;
}

CheckedHome::~CheckedHome() {
    // The main frame takes the home screen, and it its screens, off
    // wherever they stand (Help may be up over it) before what holds them
    // goes.
    if (MainFrame* frame = GetMainFrame())
        delete pm->Remove(frame);
    delete pm;
    SetHomeScreenFactory(nullptr);
    PegThing::SetPresentation(nullptr);
    PegThing::SetMessageQueue(nullptr);
    PegThing::SetScreen(nullptr);
    GetInspectionList().Clear();
    SetUiLanguage(0);
    SetLogicalScreenSize(kStartScreenWidth, kStartScreenHeight);
    UpdateScreenRect();
    gPumped = nullptr;
    if (!folder.empty()) {
        if (chdir(start.c_str()) != 0)
            return;
        HostRemoveFolder(folder);
    }
}

void CheckedHome::pumpWhileWaiting() {
    CheckedHome* gui = gPumped;
    if (gui == nullptr)
        return;
    const bool acted = gui->waiting && gui->waiting();
    // The loop looks at its box after each message: one that moves nothing.
    if (gui->queue.IsEmpty())
        gui->queue.Push(acted ? PegMessage(kMsgPointerMove) : PegMessage(kMsgExit));
}

void CheckedHome::Pump() {
    PegMessage m;
    while (!queue.IsEmpty() && queue.Pop(m))
        pm->Dispatch(m);
}

void CheckedHome::pointer(uint16_t type, PegPoint p) {
    PegMessage m(type);
    m.payload.point = p;
    pm->Dispatch(m);
    Pump();
    static const char* const kNames[] = {"move to", "press at", "release at"};
    compare(std::string(kNames[type - kMsgPointerMove]) + " (" + std::to_string(p.x) + ", " +
            std::to_string(p.y) + ")");
}

void CheckedHome::PressAt(PegPoint p) {
    pointer(kMsgLeftDown, p);
}

void CheckedHome::ReleaseAt(PegPoint p) {
    pointer(kMsgLeftUp, p);
}

void CheckedHome::ClickAt(PegPoint p) {
    PressAt(p);
    ReleaseAt(p);
    // A user's taps are a tick apart at least: a running trigger runs its
    // cycle in between.
    if (!triggerStopped)
        Tick();
}

void CheckedHome::MoveTo(PegPoint p) {
    pointer(kMsgPointerMove, p);
}

void CheckedHome::Tick() {
    queue.Tick();
    Pump();
    compare("a tick");
}

void CheckedHome::PressKey(uint16_t code) {
    pm->Dispatch(PegMessage(kMsgKey, code));
    Pump();
    compare("key " + std::to_string(code));
}

void CheckedHome::RedrawNotingCuts() {
    screen.notingCuts = true;
    RedrawAll();
    screen.notingCuts = false;
}

void CheckedHome::RedrawAll() {
    screen.cuts.clear();
    screen.shown.clear();
    screen.Invalidate(pm->Rect());
    pm->BeginDraw();
    // What no thing paints shows as this colour.
    screen.RectFill(pm->Rect(), kWipeColor);
    pm->Draw();
    pm->EndDraw();
}

void CheckedHome::compare(const std::string& event) {
    if (pm == nullptr)
        return;
    // The full redraw presents the whole window: it fills the picture it is
    // given, and what the user saw is kept aside, uncopied.
    std::swap(shown, window.picture);
    window.picture.resize(shown.size());
    const int32_t width = window.pictureWidth;
    RedrawAll();
    const std::vector<uint16_t>& redrawn = window.picture;
    if (redrawn.size() != shown.size()) {
        differences.push_back(place + ": after " + event + ": the window was never presented whole");
        return;
    }
    if (std::memcmp(shown.data(), redrawn.data(), shown.size() * sizeof(uint16_t)) == 0)
        return;
    int32_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
    int32_t count = 0;
    const uint16_t* a = shown.data();
    const uint16_t* b = redrawn.data();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (a[i] == b[i])
            continue;
        ++count;
        const int32_t x = int32_t(i % size_t(width));
        const int32_t y = int32_t(i / size_t(width));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const PegRect area(left, top, right, bottom);
    const PegThing* over = pm->ThingAt(CentreOf(area));
    differences.push_back(place + ": after " + event + ": " + std::to_string(count) +
                          " pixels differ from a full redraw in (" + std::to_string(area.left) +
                          ", " + std::to_string(area.top) + ")-(" + std::to_string(area.right) +
                          ", " + std::to_string(area.bottom) + ")" +
                          (over != nullptr ? " over " + Describe(*over) : ""));
}
