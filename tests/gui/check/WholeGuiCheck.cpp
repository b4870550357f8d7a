// Every screen the home screen and the menus open, in every language, at
// the start size, the smallest and a large window: each fits the screen and
// its parent, keeps its texts inside their boxes, can be left, and shows
// Help that OK closes. One test per language and size; each runs both
// editions.

#include "gui/check/CheckedHome.h"
#include "gui/check/GuiCrawl.h"

#include "datastore/texts/SidTexts.h"

#include <gtest/gtest.h>

#include <regex>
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

// Findings that are being mended on other branches: each line matches the
// problems of one finding. Empty this list as they are merged.
struct ExpectedFailure {
    const char* finding;
    const char* pattern; // a regular expression over the problem line
};
const ExpectedFailure kExpectedFailures[] = {
    {"placeholder", "^$"},
};

bool expected(const std::string& problem) {
    for (const ExpectedFailure& e : kExpectedFailures)
        if (std::regex_search(problem, std::regex(e.pattern)))
            return true;
    return false;
}

class WholeGui : public ::testing::TestWithParam<Case> {};

TEST_P(WholeGui, EveryScreenFitsReadsAndCanBeLeft) {
    for (Edition edition : {Edition::Marq, Edition::Tolv}) {
        const GuiConfig config{GetParam().language, GetParam().size.width,
                               GetParam().size.height, edition};
        const std::string where = ConfigName(config);
        CheckedHome gui(config);
        ASSERT_TRUE(gui.Started()) << where;
        GuiCrawl crawl(gui);
        crawl.VisitHomeScreen();
        crawl.VisitMenuPages();
        EXPECT_GT(crawl.ScreensVisited(), 40) << where;
        int32_t known = 0;
        for (const std::string& problem : crawl.Problems()) {
            if (expected(problem))
                ++known;
            else
                ADD_FAILURE() << "[" << where << "] " << problem;
        }
        std::printf("[%s] %d screens visited, %d known problems\n", where.c_str(),
                    crawl.ScreensVisited(), known);
        for (const std::string& u : crawl.Unreached())
            std::printf("[%s] not every button tried: %s\n", where.c_str(), u.c_str());
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const names[kLanguageCount] = {
        "English", "German",  "French",  "Japanese",           "Spanish", "SimplifiedChinese",
        "Portuguese", "Italian", "TraditionalChinese", "Korean", "Russian"};
    return std::string(names[info.param.language]) + "_" + std::to_string(info.param.size.width) +
           "x" + std::to_string(info.param.size.height);
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeGui, ::testing::ValuesIn(allCases()), caseName);

} // namespace
