#include "gui/comms/CommsScreenHelpers.h"

#include "datastore/SidTexts.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/DualTextButton.h"
#include "shell/GuiHelpers.h"
#include "shell/KeyboardCtrl.h"
#include "shell/Layout.h"
#include "shell/MainFrame.h"
#include "shell/Pictures.h"

void CloseDropDowns(PegThing* screen) {
    if (screen == nullptr)
        return;
    for (PegThing* child = screen->First(); child != nullptr; child = child->Next()) {
        if (auto* combo = dynamic_cast<PegComboBox*>(child))
            combo->Close();
        else
            CloseDropDowns(child);
    }
}

R8ModalMessageBox* HomeMessageBox() {
    const MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
    return home != nullptr ? home->messageBox : nullptr;
}

PegRect EditorRowRect(int32_t offset) {
    PegRect row = GetTitleRect();
    row.Shift(0, offset);
    row.top = int16_t(row.top + 15);
    return row;
}

namespace {

constexpr COLORVAL kBlack = 0x0000;
constexpr COLORVAL kYellow = 0xFFE0;
constexpr COLORVAL kRed = 0xF800;
constexpr int32_t kErrorLength = 1000;
constexpr int32_t kErrorHeight = 36;
constexpr int32_t kArrowWidth = 24;
constexpr int32_t kArrowHeight = 27;

DualTextButton* cursorKey(uint16_t id, const PegBitmap* released, const PegBitmap* pressed) {
    return MakeKeyButton(id, released, pressed, kStyleEnabled, u"", &kLatinFont17, kYellow);
}

} // namespace

DigitEditorParts AddDigitEditorParts(PegThing* editor, uint16_t keyboardId, uint16_t leftId,
                                     uint16_t rightId) {
    DigitEditorParts parts;
    parts.label = new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyLeft, &kLatinFont17);
    parts.label->SetColor(kBlack);
    parts.label->SetTextColors(kYellow, kYellow);
    parts.keyboard = new KeyboardCtrl(PegRect(), keyboardId, 0);
    parts.keyboard->ShowExtraKey(false);
    parts.keyboard->SetPage(kPageDigitsOnly);
    parts.left = cursorKey(leftId, &kCursorLeftKey, &kCursorLeftKeyPressed);
    parts.right = cursorKey(rightId, &kCursorRightKey, &kCursorRightKeyPressed);
    parts.error = new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, nullptr, kErrorLength,
                                 &kLatinFont15);
    parts.error->SetColor(kBlack);
    parts.error->SetTextColors(kRed, kRed);
    for (PegThing* child : {static_cast<PegThing*>(parts.label),
                            static_cast<PegThing*>(parts.keyboard),
                            static_cast<PegThing*>(parts.left), static_cast<PegThing*>(parts.right)})
        editor->Add(child);
    return parts;
}

void PlaceDigitEditorParts(const DigitEditorParts& parts) {
    const int32_t width = LogicalScreenWidth(), height = LogicalScreenHeight();
    const PegRect row = EditorRowRect(30);
    parts.label->Resize(PegRect(10, row.top, width / 2 - 40, row.bottom));
    const PegRect error(10, row.bottom + 3, width - 10, row.bottom + 3 + kErrorHeight - 1);
    parts.error->Resize(error);
    const PegRect content = GetContentRect();
    parts.keyboard->Resize(PegRect(0, error.bottom + 1, width - 1, content.bottom));
    const int32_t top = content.bottom + (height - 1 - content.bottom - kArrowHeight + 1) / 2;
    const int32_t middle = width / 2;
    parts.left->Resize(PegRect(middle - 53, top, middle - 53 + kArrowWidth - 1,
                               top + kArrowHeight - 1));
    parts.right->Resize(PegRect(middle - 29, top, middle - 29 + kArrowWidth - 1,
                                top + kArrowHeight - 1));
}

void ShowEditorError(PegThing* editor, PegTextBox* error, uint16_t sid) {
    if (sid != 0) {
        const char16_t* text = LookupSidText(sid);
        error->DataSet(text != nullptr ? text : u"");
    }
    SetChildVisible(editor, error, sid != 0);
    if (sid != 0)
        error->Redraw();
}
