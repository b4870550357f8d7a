// Every screen the home screen and the menus open, in every language, at
// the start size, the smallest and a large window: each fits the screen and
// its parent, keeps its texts inside their boxes, can be left, and shows
// Help that OK closes. One test per language and size; each runs both
// editions.

#include "gui/check/CheckedHome.h"
#include "gui/check/GuiCrawl.h"

#include "datastore/texts/SidTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct WindowSize {
    int32_t width;
    int32_t height;
};

// The start size, the smallest window and a large one.
constexpr WindowSize kSizes[] = {{400, 300}, {320, 240}, {800, 600}};

struct Case {
    int32_t language;
    WindowSize size;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (int32_t language = 0; language < kLanguageCount; ++language)
        for (const WindowSize& size : kSizes)
            cases.push_back(Case{language, size});
    return cases;
}

// Findings that a layout's own numbers cause, kept as laid out because what
// is cut can be read another way: each line matches the problems of one
// finding. A line that no longer matches anything is reported at the end of
// the run.
struct ExpectedFailure {
    const char* finding;
    const char* pattern; // a regular expression over the problem line
};
const ExpectedFailure kExpectedFailures[] = {
    // The layout's own numbers, kept: at 320 x 240 the connection choice
    // (x 90 to the port button's margin) cannot show "Ethernet [ IP Port #
    // 32000 ]" whole in any language. The combo box cuts its text at its
    // arrow button (the ink measured here is the uncut text's); the port
    // shows whole in the port editor.
    {"at 320 x 240 the connection choice's text is cut by the screen's fixed margins",
     R"(ChannelConnectScrn: PegComboBox id 1 .*(is cut to|runs past its box))"},
    // The layout's own numbers, kept: at 320 x 240 the status bar's tool
    // button (188 wide, centred on the screen) begins at x 66, inside the
    // status icon's place (x 38 to 71), which tool mode leaves shown; the
    // icon's picture keeps to x 38 to 64.
    {"at 320 x 240 the status bar's tool button overlaps the status icon in tool mode",
     R"(DualTextButtonExt id 1 .*\(66,5\)-\(253,37\): overlaps its sibling PegIcon id 2 \(38,5\)-\(71,37\))"},
    // The layout's own numbers, kept: the Teach Pattern button of the
    // region editor and of the shape edit lies on the bottom-right button
    // place (95 pixels, its text box 85 between the insets) and its title is
    // of the 17-pixel font, where the English "Teach Pattern" needs 105.
    {"in English the region editor's Teach Pattern button cuts its title",
     R"(: DualText id 0 "Teach Pattern" .*is cut to)"},
};

// The expected failure a problem belongs to, or null.
const ExpectedFailure* expected(const std::string& problem) {
    for (const ExpectedFailure& e : kExpectedFailures)
        if (std::regex_search(problem, std::regex(e.pattern)))
            return &e;
    return nullptr;
}

class WholeGui : public ::testing::TestWithParam<Case> {};

TEST_P(WholeGui, EveryScreenFitsReadsAndCanBeLeft) {
    for (Edition edition : {Edition::Marq, Edition::Tolv})
    for (bool triggerStopped : {false, true}) {
        const GuiConfig config{GetParam().language, GetParam().size.width,
                               GetParam().size.height, edition, triggerStopped};
        const std::string where = ConfigName(config);
        CheckedHome gui(config);
        ASSERT_TRUE(gui.Started()) << where;
        GuiCrawl crawl(gui);
        crawl.VisitStartState();
        // The region editors and the shape edits first: a row of the menus
        // chooses another inspection to run.
        crawl.VisitRegionEditors(gui.Tools());
        crawl.VisitShapeEdits(gui.Tools());
        crawl.VisitPreviews(gui.AreaTools());
        crawl.VisitMenuPages(gui.Tools());
        crawl.VisitHomeScreen();
        crawl.DragRegions();
        EXPECT_GT(crawl.ScreensVisited(), 40) << where;
        int32_t known = 0;
        std::set<const ExpectedFailure*> seen;
        std::vector<std::string> problems = crawl.Problems();
        problems.insert(problems.end(), gui.Differences().begin(), gui.Differences().end());
        for (const std::string& problem : problems) {
            const ExpectedFailure* e = expected(problem);
            if (e != nullptr) {
                ++known;
                seen.insert(e);
                if (std::getenv("QUELO_GUI_CHECK_SHOW_KNOWN") != nullptr)
                    std::printf("[%s] known (%s): %s\n", where.c_str(), e->finding,
                                problem.c_str());
            } else {
                ADD_FAILURE() << "[" << where << "] " << problem;
            }
        }
        for (const ExpectedFailure& e : kExpectedFailures)
            if (seen.count(&e) == 0)
                std::printf("[%s] expected failure not seen: %s\n", where.c_str(), e.finding);
        std::printf("[%s] %d screens visited, %d known problems\n", where.c_str(),
                    crawl.ScreensVisited(), known);
        for (const std::string& u : crawl.Unreached())
            std::printf("[%s] not every button tried: %s\n", where.c_str(), u.c_str());
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return LanguageTestName(info.param.language) + "_" + std::to_string(info.param.size.width) +
           "x" + std::to_string(info.param.size.height);
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGui, ::testing::ValuesIn(allCases()), caseName);

} // namespace
