// A window showing each widget of the toolkit and the program's row
// button, for the checks under a real X server (tests/xvfb). It prints
// where it put what the script looks at, and what the user's clicks and
// keys did.

#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegEditBox.h"
#include "platform/peg/PegGroup.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegList.h"
#include "platform/peg/PegMenu.h"
#include "platform/peg/PegMenuButton.h"
#include "platform/peg/PegProgressBar.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextButton.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "tests/demo/DemoFrame.h"

#include <cstdio>
#include <string>

namespace {

// Places sample widgets at fixed coordinates, prints where the prompt's text and one list entry
// lie, and reports the signals that come back. The constructor builds everything and ends with
// report, which needs the filled list. Afterwards Message hands each signal to tell, which has its
// own wording for the list and the edit box. Only the widgets that are read again later are kept
// in members.
constexpr COLORVAL kBackground = 0x18C3;
constexpr COLORVAL kYellow = 0xFFE0;
constexpr uint16_t kOkId = 4;
constexpr uint16_t kListId = 7;
constexpr uint16_t kEditId = 8;

const PegRect kOkRect(5, 5, 99, 39);
// Used both to place the prompt and to work out in report where its text falls, so the two stay in
// step.
const PegRect kPromptRect(110, 5, 209, 29);
const PegRect kListRect(240, 40, 330, 120);
const PegRect kEditRect(5, 170, 150, 192);

// Cuts each UTF-16 unit down to one char, which leaves ASCII such as "edit" unchanged; units above
// 0xFF lose their high byte.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class WidgetFrame : public DemoFrame {
public:
    explicit WidgetFrame(const PegRect& rect) : DemoFrame(rect) {
        SetColor(kBackground);
        // A plain 0 could also be read as a null pointer, and this class takes texts in the same
        // places, as the row button further down shows. The casts make both arguments 16-bit
        // numbers.
        Add(new DualTextButton(kOkRect, kOkId, &kStandardButton, &kStandardButtonPressed,
                               uint16_t(1250), uint16_t(0), kStyleEnabled));
        mPrompt = new PegPrompt(kPromptRect, u"HHHH", 0, kFrameNone | kJustifyLeft, &kLatinFont17);
        mPrompt->SetColor(0x0000);
        mPrompt->SetTextColors(kYellow, kYellow);
        Add(mPrompt);
        Add(new PegTextButton(PegRect(215, 5, 299, 29), u"Text"));
        Add(new PegIcon(PegPoint{310, 2}, &kHelpButton));
        auto* check = new PegCheckBox(PegRect(5, 45, 100, 62), u"Check");
        Add(check);
        check->SetChecked(true);
        auto* group = new PegGroup(PegRect(105, 40, 230, 100), u"Group");
        auto* radio = new PegRadioButton(PegRect(112, 58, 220, 75), u"One");
        group->Add(radio);
        group->Add(new PegRadioButton(PegRect(112, 78, 220, 95), u"Two"));
        Add(group);
        radio->SetChecked(true);

        mList = new PegVertList(kListRect, kListId, kFrameThin);
        mList->SetScrollMode(130);
        const char16_t* names[] = {u"Alpha", u"Beta", u"Gamma", u"Delta", u"Epsilon", u"Zeta"};
        // The count must match the names array. Indexes run from 0 to 5 but the numbers given to
        // the prompts from 1 to 6, so Alpha gets 1 and Zeta 6.
        for (int32_t i = 0; i < 6; ++i) {
            auto* p = new PegPrompt(PegRect(0, 0, 73, 19), names[i], uint16_t(i + 1));
            mList->Add(p);
        }
        // The same number is passed to Item in report; change both together.
        mList->SetSelected(1);
        Add(mList);

        auto* combo = new PegComboBox(PegRect(340, 40, 395, 140), 9);
        combo->AddItem(new PegPrompt(PegRect(0, 0, 40, 17), u"Red", 1));
        combo->AddItem(new PegPrompt(PegRect(0, 0, 40, 17), u"Blue", 2));
        combo->SetSelected(0);
        Add(combo);

        auto* text = new PegTextBox(PegRect(5, 105, 150, 162), 0, kFrameThin,
                                    u"A text box wraps its lines at the blanks.\nAnd breaks.");
        Add(text);
        mEdit = new PegEditBox(kEditRect, kEditId, kFrameThin, u"edit", 20);
        Add(mEdit);

        // The table starts with both corners at one point and its cells with empty rectangles. The
        // sizes are given as spacing, column widths and row heights, so Layout is called after
        // them and after the cells are filled.
        auto* table = new PegTable(PegRect(160, 130, 160, 130), 2, 2);
        table->SetCellSpacing(2);
        for (int32_t i = 0; i < 2; ++i) {
            table->SetColumnWidth(i, 36);
            table->SetRowHeight(i, 18);
        }
        table->SetCellClient(0, 0, new PegPrompt(PegRect(), u"a1"));
        table->SetCellClient(1, 1, new PegPrompt(PegRect(), u"b2"));
        table->Layout();
        Add(table);

        Add(new PegProgressBar(PegRect(5, 200, 150, 214), 0, 0, 100, 60));

        auto* menu = new PegMenu(this);
        menu->AddButton(new PegMenuButton(u"Low", 11));
        menu->AddButton(new PegMenuButton(u"High", 12));
        menu->MoveTo(PegPoint{250, 150});
        Add(menu);

        Add(new DualTextButton(PegRect(200, 255, 387, 289), 13, &kRowButton, &kRowButtonPressed,
                               u"Title", u"Value", kStyleEnabled));
        report();
    }

    // A signal ends here with 0 and does not reach PegWindow. A resize does both: the frame first
    // takes the whole screen's rectangle, then the message goes on to the base class.
    int Message(const PegMessage& m) override {
        if (IsSignal(m.type)) {
            tell(SignalId(m.type), SignalCode(m.type), m.datum);
            return 0;
        }
        if (m.type == kMsgResize)
            Resize(Screen()->ScreenRect());
        return PegWindow::Message(m);
    }

private:
    // Where the script looks.
    void report() {
        const PegFont* font = mPrompt->DrawFont();
        // Centres the text vertically in the prompt: were the prompt 25 high and the text 17, it
        // would start at 5 + 8 / 2 = 9. An odd remainder is rounded down.
        const int32_t top = kPromptRect.top + (kPromptRect.Height() - TextHeight(font)) / 2;
        // The measured string must be the one the prompt was built with. The text's left edge is
        // taken as one pixel inside the prompt, 111 here.
        std::printf("prompt text %d %d %d %d\n", int(kPromptRect.left + 1), int(top),
                    int(TextWidth(u"HHHH", font)), int(font->ascent));
        const PegRect chosen = mList->Item(1)->Rect();
        std::printf("list entry %d %d %d %d\n", int(chosen.left), int(chosen.top),
                    int(chosen.right), int(chosen.bottom));
        std::fflush(stdout);
    }

    // Any signal from the list prints its datum, whatever the code. The edit box prints its whole
    // current text, but only on a text change; its other signals fall through to the general line.
    void tell(uint16_t id, uint16_t code, uint16_t datum) {
        if (id == kListId)
            std::printf("list chose %d\n", int(datum));
        else if (id == kEditId && code == kSignalTextChanged)
            std::printf("edit %s\n", narrow(mEdit->Text()).c_str());
        else
            std::printf("signal %d %d\n", int(id), int(code));
        std::fflush(stdout);
    }

    PegPrompt* mPrompt;
    PegVertList* mList;
    PegEditBox* mEdit;
};

} // namespace

int main() {
    return RunDemo<WidgetFrame>();
}
