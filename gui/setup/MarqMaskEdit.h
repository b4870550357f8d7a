#pragma once

// The mask editor of the compare data, opened from the compare data
// screen: it takes the shared editor, marks the positions left out of the
// compare, stores them when it closes (without the changed mark) and tells
// its owner "done" directly.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvEditBox;
class DualTextButton;
class PegPrompt;

constexpr uint16_t kMaskEditorBoxId = 2002;
constexpr uint16_t kMaskEditorHelpId = 2005;
constexpr uint16_t kMaskEditorBackId = 2006;
constexpr uint16_t kMaskEditorLeftId = 2007;
constexpr uint16_t kMaskEditorRightId = 2008;
constexpr uint16_t kMaskEditorMaskId = 2009;

class MarqMaskEdit : public PegWindow {
public:
    MarqMaskEdit();
    ~MarqMaskEdit() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    void Relayout(const PegRect& rect);
    void AttachEditBox(AdvEditBox* box);
    void DetachEditBox();
    void UpdateTexts();
    void UpdateMaskButton();

    DualTextButton* MaskButton() const { return mMask; }
    PegPrompt* PositionPrompt() const { return mPosition; }
    PegPrompt* LengthPrompt() const { return mLength; }

    // The window told "done" (with this editor's id).
    PegThing* owner = nullptr;

private:
    void onMask();
    void onBack();
    PegRect editRect() const;

    bool mEdited = false;
    AdvEditBox* mBox = nullptr;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mPosition;
    PegPrompt* mLength;
    DualTextButton* mLeft;
    DualTextButton* mRight;
    DualTextButton* mMask;
};

// The Position and Length prompts of the editor's cursor and data; "None"
// before there is an editor.
void ShowEditorPlace(const AdvEditBox* box, PegPrompt* position, PegPrompt* length);
