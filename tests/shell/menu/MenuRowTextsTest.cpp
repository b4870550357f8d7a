#include "shell/menu/MenuCtrl.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/MenuPageTable.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "support/FakeMenuHost.h"
#include "support/StoredInspections.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

constexpr int32_t kLastPageId = 99;
constexpr int32_t kTextMargin = 2; // a text box leaves it free at each side

// Values that no wording of the language fits into the value's place in the
// wide font: they are cut, as every row text too wide is.
const std::set<std::pair<int32_t, uint16_t>> kCutValues = {
    {kLanguageRussian, 1633}, // "Continuous"
    {kLanguageRussian, 649},  // "Ethernet I/O"
    {kLanguageJapanese, 649},
};

int32_t shownWidth(const PegTextBox* t) {
    return TextWidth(t->LineText(0).c_str(), t->DrawFont());
}

bool blank(const std::u16string& text) {
    return text.find_first_not_of(u' ') == std::u16string::npos;
}

struct MenuRows : ::testing::Test {
    MenuRows() {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
        emptyInspectionList(kBarcodeProductLine);
        storeInspection(u"Menu", 1);
        host.menu = menu;
        host.slider = slider;
        HomeLinks links;
        links.helpWindow = help;
        SetHomeLinks(links);
    }
    ~MenuRows() override {
        SetUiLanguage(kLanguageEnglish);
        SetHomeLinks(HomeLinks());
        for (PegThing* t : std::vector<PegThing*>{menu, slider, help})
            if (t->Parent() == nullptr)
                delete t;
    }

    ToolkitHarness kit;
    FakeMenuHost host;
    MenuCtrl* menu = new MenuCtrl;
    SliderWnd* slider = new SliderWnd;
    HelpWnd* help = new HelpWnd(PegRect(0, 0, 399, 299));
};

// Every page of the menu in every language, with the values of a new sensor:
// each row's title and value show whole on one line, and the title ends
// before the value begins.
TEST_F(MenuRows, TitlesAndValuesShowWholeAndApartInEveryLanguage) {
    int32_t rows = 0;
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SetUiLanguage(language);
        for (int32_t page = 1; page <= kLastPageId; ++page) {
            if (FindMenuPage(page) == nullptr)
                continue;
            MainMenu::ResetPageStack();
            host.ShowMenuPage(page, kPageDeeper);
            for (int32_t r = 0; r < menu->RowCount(); ++r) {
                ++rows;
                const DualTextBox* box = menu->RowButton(r)->TextBox();
                const PegTextBox* title = box->LeftText();
                const PegTextBox* value = box->RightText();
                const std::string where = "language " + std::to_string(language) + ", page " +
                                          std::to_string(page) + ", row " + std::to_string(r);
                EXPECT_EQ(title->LineText(0), title->Text()) << where << ": the title is cut";
                if (!box->ShowsValue() || blank(value->Text()))
                    continue;
                const bool cut = value->LineText(0) != value->Text();
                bool known = false;
                for (const auto& [lang, sid] : kCutValues)
                    known = known || (lang == language && value->Text() == LookupSidText(sid));
                EXPECT_EQ(cut, known) << where << ": the value is " << (cut ? "" : "not ") << "cut";
                const int32_t titleEnd = title->Rect().left + kTextMargin + shownWidth(title);
                const int32_t valueStart = value->Rect().right - kTextMargin - shownWidth(value);
                EXPECT_LT(titleEnd, valueStart) << where << ": the title runs into the value";
            }
        }
    }
    EXPECT_GT(rows, 11 * 100);
}

} // namespace
