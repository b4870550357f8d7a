#pragma once

// The full-screen editor of the Barcode tool's compare data: the home
// screen's shared data edit box, the on-screen keyboard with four pages
// (letters, digits and signs, symbols, hexadecimal entry), cursor keys and
// a status line with the cursor position and the data length.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvEditBox;
class DualTextButton;
class KeyboardCtrl;
class PegPrompt;

constexpr uint16_t kEditorPositionId = 2003;
constexpr uint16_t kEditorLengthId = 2004;
constexpr uint16_t kEditorEditId = 2002;
constexpr uint16_t kEditorHelpId = 2007;
constexpr uint16_t kEditorCloseId = 2008;
constexpr uint16_t kEditorLeftId = 2009;
constexpr uint16_t kEditorRightId = 2010;
constexpr uint16_t kEditorPageId = 2011;
constexpr uint16_t kEditorKeyboardId = 2014;
constexpr uint16_t kEditorCaseId = 2015;

// What the editor asks of the compare-data screens, which stand above this
// layer; they hand these over when they are built (nothing happens without).
struct CompareDataLinks {
    // Puts the compare data into the box (hexadecimal or text).
    void (*showInEdit)(AdvEditBox& box) = nullptr;
    // Reads the box back into the compare data.
    void (*readFromEdit)(AdvEditBox& box, int32_t mode) = nullptr;
    // Clears the compare-data screens' external-change flag.
    void (*clearExternalChange)() = nullptr;
};
void SetCompareDataLinks(const CompareDataLinks& links);

class EditorScrn : public PegWindow {
public:
    EditorScrn();
    ~EditorScrn() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    void AttachEditBox(AdvEditBox* box);

    AdvEditBox* EditBox() const { return mBox; }
    KeyboardCtrl* Keyboard() const { return mKeyboard; }
    PegPrompt* PositionPrompt() const { return mPosition; }
    PegPrompt* LengthPrompt() const { return mLength; }
    DualTextButton* PageButton() const { return mPage; }
    DualTextButton* CaseButton() const { return mCase; }
    int32_t KeyboardPage() const { return mKeyboardPage; }
    bool Modified() const { return mModified; }

    // A window told when the editor closes, or none.
    PegThing* notifyTarget = nullptr;

private:
    void layout();
    PegRect editRect() const;
    void onClose();
    void onNextPage();
    void onBackspace();
    void updatePrompts();

    DualTextButton* mHelp;
    DualTextButton* mClose;
    PegPrompt* mPosition;
    PegPrompt* mLength;
    KeyboardCtrl* mKeyboard;
    DualTextButton* mLeft;
    DualTextButton* mRight;
    DualTextButton* mPage;
    DualTextButton* mCase;
    AdvEditBox* mBox = nullptr;
    int32_t mKeyboardPage = 0;
    bool mModified = false;
};
