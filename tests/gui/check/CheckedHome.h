#pragma once

// The program as a user meets it, headless: the main frame and its home
// screen started in a private folder whose configuration holds stored
// inspections of an edition, the texts of one language and a trigger mode,
// at 400 x 300 and then dragged to the window size asked, over the
// program's drawing surface (which notes every cut text) and a window that
// keeps what was presented. After every event it hands the toolkit, the
// window must show what a full redraw of the same state from scratch
// draws; each difference is kept with the place, the event and the area.

#include "gui/check/CheckWindow.h"
#include "gui/check/TextCutScreen.h"
#include "gui/home/HomeScreen.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

struct GuiConfig {
    int32_t language;
    int32_t width;
    int32_t height;
    Edition edition;
    // An external trigger mode: no inspection cycle ever redraws.
    bool triggerStopped = false;
};

// "German 320x240 barcode edition, trigger stopped"
std::string ConfigName(const GuiConfig& config);
// A language's name as a test's name takes it: "SimplifiedChinese".
std::string LanguageTestName(int32_t language);

class CheckedHome {
public:
    explicit CheckedHome(const GuiConfig& config);
    ~CheckedHome();
    CheckedHome(const CheckedHome&) = delete;
    CheckedHome& operator=(const CheckedHome&) = delete;

    bool Started() const { return home != nullptr; }
    HomeScreen& Home() { return *home; }
    PegPresentationManager& Presentation() { return *pm; }
    TextCutScreen& Screen() { return screen; }
    // What the window shows.
    const std::vector<uint16_t>& Picture() const { return window.picture; }
    // The tools of the running inspection, by name.
    const std::vector<std::u16string>& Tools() const { return tools; }
    const std::vector<std::u16string>& AreaTools() const { return areaTools; }

    // Hands every queued message to the presentation manager.
    void Pump();
    void PressAt(PegPoint p);
    void ReleaseAt(PegPoint p);
    void ClickAt(PegPoint p);
    void MoveTo(PegPoint p);
    // One 50 ms tick of the toolkit's timers.
    void Tick();
    void PressKey(uint16_t code);
    // Draws everything again from scratch, over a wiped frame buffer, and
    // presents it.
    void RedrawAll();
    // The same, noting the texts it cuts (Screen().cuts).
    void RedrawNotingCuts();
    // Where the events that follow are made, for the differences found.
    void SetPlace(const std::string& name) { place = name; }
    // "<place>: after <event>: n pixels differ from a full redraw in ...",
    // one a difference.
    const std::vector<std::string>& Differences() const { return differences; }
    // The screens standing over the bare home screen, top first.
    std::vector<PegThing*> ScreensOverHome();

    // What a user does while a nested modal loop (a message box's) waits
    // for input: the handler is called each time the loop finds the queue
    // empty. When it does nothing (answers false), or there is none, the
    // loop ends as when the program is closed.
    void WhileWaiting(std::function<bool()> handler) { waiting = std::move(handler); }

private:
    void pointer(uint16_t type, PegPoint p);
    // The window against a full redraw, after the event.
    void compare(const std::string& event);
    static void pumpWhileWaiting();

    std::function<bool()> waiting;
    std::vector<std::u16string> tools;
    std::vector<std::u16string> areaTools;
    // What stands on the presentation manager and the home screen at start.
    std::set<const PegThing*> homeLayers;
    std::string start;
    std::string folder;
    std::string place = "Start";
    std::vector<std::string> differences;
    std::vector<uint16_t> shown; // the window before the redraw
    bool triggerStopped;
    CheckWindow window;
    TextCutScreen screen;
    PegMessageQueue queue;
    PegPresentationManager* pm = nullptr;
    HomeScreen* home = nullptr;
};
