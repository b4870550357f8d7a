#pragma once

// The home screen as a user meets it, headless: a private folder with
// stored inspections of an edition, the texts of one language, started at
// 400 x 300 and then re-laid for the window size asked, over a drawing
// surface that notes every cut text.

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
};

// "German 320x240 barcode edition"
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
    // Draws everything again from a clean record.
    void RedrawAll();
    // The screens standing over the bare home screen, top first.
    std::vector<PegThing*> ScreensOverHome();

    // What a user does while a nested modal loop (a message box's) waits
    // for input: the handler is called each time the loop finds the queue
    // empty. When it does nothing (answers false), or there is none, the
    // loop ends as when the program is closed.
    void WhileWaiting(std::function<bool()> handler) { waiting = std::move(handler); }

private:
    void pointer(uint16_t type, PegPoint p);
    static void pumpWhileWaiting();

    std::function<bool()> waiting;
    std::vector<std::u16string> tools;
    std::vector<std::u16string> areaTools;
    // What stands on the presentation manager and the home screen at start.
    std::set<const PegThing*> homeLayers;
    std::string start;
    std::string folder;
    TextCutScreen screen;
    PegMessageQueue queue;
    PegPresentationManager* pm = nullptr;
    HomeScreen* home = nullptr;
};
