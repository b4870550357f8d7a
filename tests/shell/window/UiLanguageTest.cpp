/*
 * Checks what a change of the user interface language sets off: the messages queued for the
 * presentation manager and the font a text thing ends up with. The hooks work through the queue
 * and manager registered with PegThing, so the fixture registers its own before installing them.
 */
#include "shell/window/UiLanguage.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegTextThing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct UiLanguageTest : ::testing::Test {
    PegMessageQueue queue;
    PegPresentationManager presentation{PegRect(0, 0, 399, 299)};

    void SetUp() override {
        PegThing::SetMessageQueue(&queue);
        PegThing::SetPresentation(&presentation);
        InstallUiLanguageHooks();
    }
    void TearDown() override {
        // The language outlives the fixture, so English is put back for the next test. This may
        // queue messages again, so it comes before the queue is emptied and while both pointers
        // are still set.
        SetUiLanguage(kLanguageEnglish);
        PegMessage m;
        while (!queue.IsEmpty() && queue.Pop(m)) {
        }
        // The queue and manager are members of the fixture and die with it.
        PegThing::SetPresentation(nullptr);
        PegThing::SetMessageQueue(nullptr);
    }
};

TEST_F(UiLanguageTest, LanguageChangeQueuesRefreshThenRedrawToThePresentation) {
    SetUiLanguage(kLanguageJapanese);
    std::vector<PegMessage> queued;
    PegMessage m;
    while (!queue.IsEmpty() && queue.Pop(m))
        queued.push_back(m);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].type, kMsgLanguageChanged);
    EXPECT_EQ(queued[1].type, kMsgDraw);
    EXPECT_EQ(queued[0].target, &presentation);
}

TEST_F(UiLanguageTest, TextThingsTakeTheirFontByTheCurrentLanguage) {
    const PegFont* given = &kLatinFont12;
    const PegFont* alternate = &kLatinFont18;
    struct Case {
        int32_t language;
        const PegFont* expected;
        const char* what;
    } cases[] = {
        {kLanguageEnglish, given, "English takes the given font"},
        {kLanguageKorean, alternate, "a wide-font language takes the alternate font"},
        {kLanguageGerman, &kLatinFont15, "another language takes the fixed font"},
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language);
        PegTextThing thing;
        thing.SetAlternateFont(alternate);
        thing.SetFont(given);
        EXPECT_EQ(thing.GetFont(), c.expected) << c.what;
    }
}

} // namespace
