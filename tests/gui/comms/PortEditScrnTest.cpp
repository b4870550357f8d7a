/*
 * Tests the editor for the TCP port of one channel. Digits go in through the on-screen keyboard,
 * the entry is checked after a key, and Back closes the editor and stores the port if it is valid.
 * The fixture attaches the editor and then sets the channel, which loads the stored port into the
 * entry. Storing changes the settings in memory and writes no configuration file.
 */
#include "gui/comms/PortEditScrn.h"

#include "CommsScreenTesting.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"

#include <string>

namespace {

constexpr COLORVAL kRed = 0xF800;
constexpr COLORVAL kBlack = 0x0000;

struct PortEdit : CommsScreenTest {
    void SetUp() override {
        CommsScreenTest::SetUp();
        editor = new PortEditScrn;
        kit.pm->Add(editor);
        editor->labelSid = 1128;
        // Loads the channel's port, 32100 at the start of a test, into the entry.
        editor->SetChannel(kDataExportChannel);
    }
    // Back takes the editor off its parent, and then it must be deleted here. One that is still
    // attached is left to its parent.
    void TearDown() override {
        if (editor->Parent() == nullptr)
            delete editor;
        CommsScreenTest::TearDown();
    }
    // Narrows the characters one by one, which is right for ASCII digits only.
    void typeOnKeys(const std::u16string& digits) {
        TypeOnKeys(editor->Keyboard(), std::string(digits.begin(), digits.end()));
    }
    void clearEntry() { EmptyEntry(editor->Keyboard(), editor->EditBox()); }
    // The error counts as shown while its prompt is attached to the editor, whatever text the
    // prompt holds.
    bool errorShown() const { return editor->ErrorText()->Parent() == editor; }

    PortEditScrn* editor = nullptr;
};

TEST_F(PortEdit, OpensOnTheChannelsPortWithItsLabelAndNoError) {
    EXPECT_EQ(editor->TitleLine()->Text(), u"Connection");
    EXPECT_EQ(editor->EditBox()->Text(), u"32100");
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(editor->HomeButton()->Parent(), nullptr);
    EXPECT_EQ(editor->HelpButton()->Parent(), nullptr);
    EXPECT_EQ(editor->BottomLeftButton()->Parent(), editor);
}

TEST_F(PortEdit, StoresOnBackOnlyAPortInRangeThatNoOtherChannelUses) {
    struct Case {
        const char16_t* typed;
        // The port expected after Back: a refused entry leaves the 32100 set at the start of the
        // round.
        int32_t stored;
        const char16_t* error;
    } cases[] = {
        {u"1023", 32100, u"Error: Port number must be between 1034 and 65535."},
        {u"1024", 1024, nullptr},
        {u"1033", 1033, nullptr}, // the text names 1034; 1024 is the limit
        {u"65535", 65535, nullptr},
        {u"65536", 32100, u"Error: Port number must be between 1034 and 65535."},
        // Past 32 bits: held at the largest number, never wrapped to 1024.
        {u"4294968320", 32100, u"Error: Port number must be between 1034 and 65535."},
        {u"32000", 32100, u"Error: This port number is already assigned to another channel."},
        {u"32200", 32100, u"Error: This port number is already assigned to another channel."},
        {u"", 32100, u"Error: Port number must be between 1034 and 65535."},
    };
    for (const Case& c : cases) {
        // The round before may have stored its own port and has detached the editor. So the port
        // is put back, the editor is attached again, and SetChannel loads the port anew.
        DevSettingsSetChannelTcpPort(kDataExportChannel, 32100, 0, 0);
        kit.pm->Add(editor);
        editor->SetChannel(kDataExportChannel);
        clearEntry();
        typeOnKeys(c.typed);
        // An invalid entry is kept as typed, neither cut nor corrected; it turns red and shows the
        // error.
        EXPECT_EQ(editor->EditBox()->Text(), c.typed);
        const std::string typed(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed));
        EXPECT_EQ(errorShown(), c.error != nullptr) << typed;
        if (c.error != nullptr) {
            EXPECT_EQ(editor->ErrorText()->Text(), c.error) << typed;
        }
        EXPECT_EQ(editor->EditBox()->TextColor(), c.error != nullptr ? kRed : kBlack);
        // Back closes the editor even with an error showing; the entry is then dropped without a
        // further question.
        Click(editor->BottomLeftButton());
        EXPECT_EQ(editor->Parent(), nullptr);
        EXPECT_EQ(DevSettingsGetChannelTcpPort(kDataExportChannel), c.stored);
    }
    EXPECT_FALSE(ConfigExists()) << "the editor saves no file";
}

// 4294968320 is 2 to the power of 32 plus 1024, so 32-bit arithmetic that wrapped would read it as
// the valid port 1024. The reader stops at 2147483647, the largest int32_t, which the range check
// refuses. An empty entry reads as 0 and is refused too.
TEST_F(PortEdit, ReadsTheEntryWithSaturationAndEmptyAsZero) {
    const struct {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"", 0}, {u"65535", 65535}, {u"4294968320", 2147483647}, {u"999999999999999", 2147483647}};
    for (const auto& c : cases) {
        // Sets the text directly, so the reader is tested apart from the keyboard.
        editor->EditBox()->DataSet(c.text);
        EXPECT_EQ(editor->ReadPort(), c.value);
    }
}

// Backspace makes 32100 into 3210. Two steps left put the cursor after 32, so 5 gives 32510; one
// step right passes the 1, so 7 gives 325170. That is above 65535, hence the error at the end.
TEST_F(PortEdit, TheCursorKeysMoveInTheEntry) {
    Click(editor->Keyboard()->Key(kBackspaceKeyIndex));
    EXPECT_EQ(editor->EditBox()->Text(), u"3210");
    PegThing* left = Child(editor, kPortLeftId);
    Click(left);
    Click(left);
    typeOnKeys(u"5");
    EXPECT_EQ(editor->EditBox()->Text(), u"32510");
    Click(Child(editor, kPortRightId));
    typeOnKeys(u"7");
    EXPECT_EQ(editor->EditBox()->Text(), u"325170");
    EXPECT_TRUE(errorShown()) << "validated on each key";
}

} // namespace
