#include "gui/check/CheckedHome.h"

#include "gui/check/TreeQueries.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "platform/host/HostFiles.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/window/UiLanguage.h"
#include "support/StoredInspections.h"

#include <algorithm>
#include <unistd.h>

namespace {

// The one home screen under test, whose queue pumps through it.
CheckedHome* gPumped = nullptr;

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
           (c.edition == Edition::Marq ? " barcode edition" : " general edition");
}

CheckedHome::CheckedHome(const GuiConfig& config)
    : screen(PegRect(0, 0, config.width - 1, config.height - 1)), queue(pumpWhileWaiting) {
    gPumped = this;
    start = HostCurrentFolder();
    folder = HostMakePrivateFolder("quelo-gui-check-");
    if (folder.empty() || chdir(folder.c_str()) != 0)
        return;
    const PegRect rect(0, 0, config.width - 1, config.height - 1);
    pm = new PegPresentationManager(rect);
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
    GetDeviceSettings().SetDefaults();
    DevSettingsSetLanguageIndex(config.language, 0, 0);
    SetUiLanguage(config.language);
    ConfigChangedMark = 0;
    home = new HomeScreen(0, 0);
    pm->Add(home);
    Pump();
    // The window is then dragged to its size, as the main frame re-lays.
    SetLogicalScreenSize(config.width, config.height);
    UpdateScreenRect();
    home->RelayoutScreens(LogicalScreenRect());
    home->ReturnHome();
    Pump();
    for (const PegThing* layer : {static_cast<PegThing*>(pm), static_cast<PegThing*>(home)})
        for (const PegThing* c = layer->First(); c != nullptr; c = c->Next())
            homeLayers.insert(c);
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
    // The home screen takes its screens off wherever they stand (Help may
    // be up over it) before what holds them goes.
    if (home != nullptr)
        delete pm->Remove(home);
    delete pm;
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
}

void CheckedHome::MoveTo(PegPoint p) {
    pointer(kMsgPointerMove, p);
}

void CheckedHome::Tick() {
    queue.Tick();
    Pump();
}

void CheckedHome::PressKey(uint16_t code) {
    pm->Dispatch(PegMessage(kMsgKey, code));
    Pump();
}

void CheckedHome::RedrawAll() {
    screen.Clear();
    screen.cuts.clear();
    screen.Invalidate(pm->Rect());
    pm->Draw();
}
