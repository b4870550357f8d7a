// The labels of the add and stored-pattern screens take the room the font
// they are drawn in needs: the English "Inspection Name" is wider than the
// label's 100 pixels, and the wide font (Russian, Japanese, ...) is a pixel
// higher than the small one.

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/AddNewInspectionScrn.h"
#include "gui/setup/AddNewSensorScrn.h"
#include "gui/setup/StoredPatternsScrn.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

const PegThing* child(const PegThing& screen, uint16_t id) {
    for (const PegThing* c = screen.First(); c != nullptr; c = c->Next())
        if (c->Id() == id)
            return c;
    return nullptr;
}

struct SetupLabelsFit : ::testing::Test {
    void SetUp() override {
        SetLogicalScreenSize(400, 300);
        UpdateScreenRect();
    }
    void TearDown() override {
        DevSettingsSetLanguageIndex(kLanguageEnglish, 0, 0);
        SetUiLanguage(kLanguageEnglish);
    }
    void language(int32_t index) {
        ASSERT_EQ(DevSettingsSetLanguageIndex(index, 0, 0), kDevSettingsOk);
        SetUiLanguage(index);
    }
    ToolkitHarness kit;
};

TEST_F(SetupLabelsFit, InspectionNameLabelIsAsWideAsItsTextAndTheNameFieldGivesWay) {
    // Advances in the small font (15 high): "Inspection Name" 110, "Nome
    // ispezione" 105; in the wide font (16 high) "Имя инспекции" 104,
    // "検査名" 42. The label takes 4 more for the prompt's inset and the
    // last glyph's ink, and never less than 100.
    struct Case {
        int32_t language;
        PegRect label;
    } cases[] = {
        {kLanguageEnglish, PegRect(5, 40, 5 + 114 - 1, 40 + 15 + 2 - 1)},
        {kLanguageRussian, PegRect(5, 40, 5 + 108 - 1, 40 + 16 + 2 - 1)},
        {kLanguageItalian, PegRect(5, 40, 5 + 109 - 1, 40 + 15 + 2 - 1)},
        {kLanguageJapanese, PegRect(5, 40, 5 + 100 - 1, 40 + 16 + 2 - 1)}, // "検査名"
    };
    for (const Case& c : cases) {
        language(c.language);
        AddNewInspectionScrn screen;
        const PegThing* label = child(screen, kAddNewLabelId);
        const PegThing* name = child(screen, kAddNewNameId);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(label->Rect(), c.label) << c.language;
        EXPECT_EQ(name->Rect().left, c.label.right + 1 + 10) << c.language;
        EXPECT_EQ(name->Rect().top, c.label.top - 4) << c.language;
        EXPECT_EQ(name->Rect().bottom, c.label.bottom + 4) << c.language;
    }
}

TEST_F(SetupLabelsFit, SensorTypeAndPatternPromptsAreAsHighAsTheirFont) {
    struct Case {
        int32_t language;
        int32_t height; // 15 for the small font, 16 for the wide one
    } cases[] = {
        {kLanguageEnglish, 15},
        {kLanguageGerman, 15},
        {kLanguageRussian, 16},
        {kLanguageJapanese, 16},
    };
    for (const Case& c : cases) {
        language(c.language);
        AddNewSensorScrn sensor;
        const PegThing* label = child(sensor, kAddSensorLabelId);
        ASSERT_NE(label, nullptr);
        // 10 below the top corner buttons (their bottom is 37).
        EXPECT_EQ(label->Rect(), PegRect(5, 47, 395, 47 + c.height - 1)) << c.language;
        StoredPatternsScrn patterns;
        EXPECT_EQ(patterns.Instruction()->Rect().Height(), c.height) << c.language;
    }
}

} // namespace
