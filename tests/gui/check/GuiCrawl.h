#pragma once

// Visits every screen, window and message box that the home screen and the
// menu pages open, the way a user does: each menu row of each page is
// clicked, then each button of what it opened, down a few levels. Every
// screen met is checked in the tree (ScreenAudit), must have a visible
// control that leaves it, and Help must open over it and close with OK.

#include "gui/check/CheckedHome.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class GuiCrawl {
public:
    // Message boxes that wait in a nested loop are checked and answered
    // while they wait.
    explicit GuiCrawl(CheckedHome& gui);
    ~GuiCrawl();

    void VisitHomeScreen();
    // The home screen while each tool's region is edited, as a tap on the
    // region starts it.
    void VisitRegionEditors(const std::vector<std::u16string>& tools);
    // The inspection-name button as the program starts, before anything
    // was opened: it must open what it opens after Home.
    void VisitStartState();
    // Each region of the running inspection tapped, then its corner dragged.
    void DragRegions();
    // The tool page of each named tool of the running inspection, then
    // every page reached from the main menu.
    void VisitMenuPages(const std::vector<std::u16string>& tools);
    const std::vector<int32_t>& PagesVisited() const { return pagesVisited; }
    // The previews over the picture: the focus view with its line, and a
    // drag of the intensity range of each Area tool named, its slider
    // hidden and brought back by a touch on the picture.
    void VisitPreviews(const std::vector<std::u16string>& areaTools);
    // For each Sort tool of those named, a shape chosen from its ROI Type
    // list: the home screen it leaves to edit the region, with the FOV
    // button up, is visited as a screen of its own.
    void VisitShapeEdits(const std::vector<std::u16string>& tools);

    // One line per problem: "<screen path>: <control>: <problem>".
    const std::vector<std::string>& Problems() const { return problems; }
    int32_t ScreensVisited() const { return visits; }
    // Screens whose buttons could not all be tried: the way to them closed.
    const std::vector<std::string>& Unreached() const { return unreached; }

private:
    // Brings a screen back from the home screen; false when it cannot.
    using Reach = std::function<bool()>;

    void goHome();
    // A page of the page table; the tool page for a tool.
    struct MenuPageVisit {
        int32_t page;
        std::u16string tool;
    };
    bool openPage(const MenuPageVisit& visit);
    // Clicks the page's row of the node; false when it has none.
    bool clickNodeRow(const MenuPageVisit& visit, int32_t nodeId);
    // Scrolls the open page to the row and clicks it.
    bool clickRow(int32_t row);
    void visitFocusView();
    void dragIntensityRange(const std::u16string& tool);
    // Answers the pages its rows open.
    std::vector<int32_t> visitPage(const MenuPageVisit& page);
    // The page the row opens, 0 for none.
    int32_t visitRow(const MenuPageVisit& page, int32_t row);
    // The Sort tool's region selected, ROI Type chosen from its parameter
    // menu and a shape other than the checked one from the list; false when
    // the FOV button is not up after it.
    bool chooseShape(const std::u16string& tool);
    // What is shown and what the window shows. A screen that looks as it
    // did when reached stands as reached: its next button needs no reach.
    struct Look {
        std::set<PegThing*> shown;
        std::vector<uint16_t> picture;
    };
    // Notes how the GUI looks now.
    void note(Look& seen);
    // The GUI looks so now.
    bool looksAs(const Look& seen);
    // reached: the screen stands as reach leaves it. page: a part shown
    // inside the screen before it, which that screen leaves and helps.
    void visit(const std::string& name, PegThing& screen, const Reach& reach, int32_t depth,
               bool reached, bool page = false);
    // waiting: the box waits in a nested loop for its answer.
    void visitBox(const std::string& name, PegThing& box, bool waiting);
    bool answerWaitingBox();
    void checkHelp(const std::string& name, PegThing& screen);
    void audit(const std::string& name, PegThing& screen);
    std::vector<PegThing*> buttonsOf(PegThing& screen);
    std::vector<PegThing*> openedSince(const std::set<PegThing*>& before);
    std::set<PegThing*> shownThings();
    bool click(PegThing& thing);
    void problem(const std::string& name, const std::string& what);

    CheckedHome& gui;
    std::vector<std::string> problems;
    std::set<PegThing*> visitedDeep;
    std::vector<std::string> unreached;
    std::vector<int32_t> pagesVisited;
    // The page openPage() opened last, and how it looked then.
    std::optional<MenuPageVisit> pageOpened;
    Look pageLook;
    int32_t visits = 0;
    std::string current; // the screen being visited
};
