/*
 * Drives the address editing screen by clicks and on-screen keys, then compares its four fields,
 * its error text and the caller's number with what is expected. Each test goes through open(),
 * which hands the screen a pointer to the fixture's copy. The screen writes into that copy while
 * the user types, and puts the opening value back when it is left with an address it refuses.
 * Python's ipaddress module supplies the expected packed numbers, so they do not depend on C++
 * code.
 */
#include "gui/comms/IPAdrEditScrn.h"

#include "CommsScreenTesting.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"
#include "support/PythonOracle.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr COLORVAL kRed = 0xF800;
constexpr COLORVAL kBlack = 0x0000;
constexpr COLORVAL kWhite = 0xFFFF;
constexpr COLORVAL kLightGrey = 0xC618;
constexpr uint32_t kOpened = 0xC0A80064u; // 192.168.0.100

std::vector<std::string> octetsOf(const std::string& address) {
    std::vector<std::string> parts;
    std::stringstream in(address);
    for (std::string part; std::getline(in, part, '.');)
        parts.push_back(part);
    return parts;
}

struct AddressEdit : CommsScreenTest {
    void SetUp() override {
        CommsScreenTest::SetUp();
        editor = new IPAdrEditScrn;
    }
    // Leaving by the bottom-left button takes the editor off its parent, and then nobody else
    // deletes it. One that still has a parent is not deleted here, since the parent still refers
    // to it.
    void TearDown() override {
        if (editor->Parent() == nullptr)
            delete editor;
        CommsScreenTest::TearDown();
    }
    // Resets the copy on each call, so table cases that reuse one editor start from the same
    // address. The label and the pointer must be set before Open(), which shows the address they
    // describe.
    void open(uint16_t labelSid) {
        copy = kOpened;
        kit.pm->Add(editor);
        editor->labelSid = labelSid;
        editor->address = &copy;
        editor->Open();
    }
    void emptyField(int32_t i) {
        Click(editor->Octet(i));
        EmptyEntry(editor->Keyboard(), editor->Octet(i));
    }
    // Each field touched, emptied and typed anew.
    void enter(const std::string& address) {
        const std::vector<std::string> parts = octetsOf(address);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(parts.size(), 4u);
        for (int32_t i = 0; i < kOctetFields; ++i) {
            emptyField(i);
            TypeOnKeys(editor->Keyboard(), parts[size_t(i)]);
        }
    }
    // The error text is judged by its parent: it hangs on the editor only while there is an error
    // to show.
    bool errorShown() const { return editor->ErrorText()->Parent() == editor; }

    IPAdrEditScrn* editor = nullptr;
    uint32_t copy = 0;
};

TEST_F(AddressEdit, OpensOnTheAddressMostSignificantOctetFirstWithTheFirstFieldFocused) {
    open(kIpAddressSid);
    EXPECT_EQ(editor->TitleLine()->Text(), u"Ethernet I/O");
    const char16_t* expected[] = {u"192", u"168", u"0", u"100"};
    for (int32_t i = 0; i < kOctetFields; ++i)
        EXPECT_EQ(editor->Octet(i)->Text(), expected[i]);
    EXPECT_EQ(editor->FocusedOctet(), editor->Octet(0));
    EXPECT_EQ(editor->Octet(0)->Color(), kWhite);
    EXPECT_EQ(editor->Octet(1)->Color(), kLightGrey);
    EXPECT_FALSE(errorShown());
}

TEST_F(AddressEdit, EachFieldShowsItsThreeDigitsOnOneLine) {
    open(kIpAddressSid);
    for (int32_t i = 0; i < kOctetFields; ++i) {
        const PegEditBoxEx& field = *editor->Octet(i);
        EXPECT_EQ(field.LineCount(), 1) << "field " << i + 1;
        EXPECT_EQ(field.LineText(0), field.Text()) << "field " << i + 1;
    }
}

TEST_F(AddressEdit, ChecksTheAddressByItsLabelAndPacksItAsPythonDoes) {
    struct Case {
        uint16_t label;
        const char* typed;
        const char16_t* error; // none: accepted
        std::vector<int32_t> redFields;
    } cases[] = {
        {kIpAddressSid, "192.168.1.20", nullptr, {}},
        {kIpAddressSid, "127.0.0.1", u"Error: First octet must not exceed 223.", {0, 1, 2, 3}},
        {kGatewaySid, "127.0.0.1", u"Error: First octet must not exceed 223.", {0, 1, 2, 3}},
        {kSubnetMaskSid, "127.0.0.1", nullptr, {}},
        // Only 127.0.0.0 to 127.0.0.255 is refused.
        {kIpAddressSid, "127.1.2.3", nullptr, {}},
        {kIpAddressSid, "224.0.0.1", u"Error: First octet must not exceed 223.", {0}},
        {kGatewaySid, "223.255.255.254", nullptr, {}},
        {kSubnetMaskSid, "255.255.255.0", nullptr, {}},
        {kIpAddressSid, "10.0.300.1", u"Error: Individual octets must not exceed 255.", {2}},
        {kSubnetMaskSid, "255.999.0.0", u"Error: Individual octets must not exceed 255.", {1}},
    };
    std::string addresses;
    for (const Case& c : cases)
        addresses += std::string(" ") + c.typed;
    const std::string packed = RunPython(folder + "/pack", R"(import ipaddress, sys
for a in sys.argv[1:]:
    try:
        print(int(ipaddress.IPv4Address(a)))
    except ValueError:
        print('invalid')
)",
                                         addresses);
    std::stringstream oracle(packed);
    for (const Case& c : cases) {
        std::string expected;
        ASSERT_TRUE(std::getline(oracle, expected)) << packed;
        open(c.label);
        enter(c.typed);
        EXPECT_EQ(editor->IsValid(), c.error == nullptr) << c.typed;
        EXPECT_EQ(errorShown(), c.error != nullptr) << c.typed;
        if (c.error != nullptr) {
            EXPECT_EQ(editor->ErrorText()->Text(), c.error) << c.typed;
        }
        for (int32_t i = 0; i < kOctetFields; ++i) {
            const bool red =
                std::find(c.redFields.begin(), c.redFields.end(), i) != c.redFields.end();
            EXPECT_EQ(editor->Octet(i)->TextColor(), red ? kRed : kBlack) << c.typed << " " << i;
        }
        if (expected != "invalid") {
            EXPECT_EQ(std::to_string(copy), expected) << "written while typing: " << c.typed;
        }
        // Leaving also detaches the editor, which the next round's open() relies on to add it
        // again.
        Click(editor->BottomLeftButton());
        EXPECT_EQ(editor->Parent(), nullptr);
        if (c.error == nullptr) {
            EXPECT_EQ(std::to_string(copy), expected) << c.typed;
        } else {
            EXPECT_EQ(copy, kOpened) << "the opening value back: " << c.typed;
        }
    }
}

TEST_F(AddressEdit, AnEmptiedFieldShowsZeroOnceAnotherFieldIsSelected) {
    open(kIpAddressSid);
    emptyField(2);
    EXPECT_EQ(editor->Octet(2)->Text(), u"");
    Click(editor->Octet(3));
    EXPECT_EQ(editor->Octet(2)->Text(), u"0");
    EXPECT_EQ(editor->Octet(2)->Color(), kLightGrey);
    EXPECT_EQ(editor->FocusedOctet(), editor->Octet(3));
    // The emptied third octet was 0 before, so the address as a whole is unchanged.
    EXPECT_EQ(copy, 0xC0A80064u);
}

TEST_F(AddressEdit, TheCursorKeysMoveThroughTheFieldsAndWrapAround) {
    open(kIpAddressSid);
    PegThing* right = Child(editor, kAddressRightId);
    PegThing* left = Child(editor, kAddressLeftId);
    Click(editor->Octet(3));
    // A click puts the cursor behind the last digit, here 3 for "100", so a single press of the
    // right key leaves the field.
    ASSERT_EQ(editor->Octet(3)->Cursor(), 3);
    Click(right);
    EXPECT_EQ(editor->FocusedOctet(), editor->Octet(0)) << "from the end of field 4 to field 1";
    EXPECT_EQ(editor->Octet(0)->Cursor(), 3);
    Click(left);
    EXPECT_EQ(editor->FocusedOctet(), editor->Octet(0));
    EXPECT_EQ(editor->Octet(0)->Cursor(), 2);
    Click(left);
    Click(left);
    EXPECT_EQ(editor->FocusedOctet(), editor->Octet(3)) << "from the start of field 1 to field 4";
    emptyField(1);
    Click(right);
    EXPECT_EQ(editor->FocusedOctet(), editor->Octet(1)) << "an empty field keeps the focus";
}

} // namespace
