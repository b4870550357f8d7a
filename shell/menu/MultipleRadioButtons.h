#pragma once

// The pane in which a menu node offers a choice of up to ten options, one
// of them checked: a title, a list of radio buttons, and on request a note
// and a footnote. Switching an option on runs the change callback at once.

#include "shell/menu/MenuPane.h"

#include <cstdint>

class PegPrompt;
class PegRadioButton;
class PegTextBox;
class PegVertList;

constexpr int32_t kMaxRadioOptions = 10;
constexpr uint16_t kRadioNoteSid = 522;

class MultipleRadioButtons : public MenuPane {
public:
    MultipleRadioButtons();
    ~MultipleRadioButtons() override;

    int Message(const PegMessage& message) override;

    void Clear();
    // False, adding nothing, when the pane holds ten options already.
    bool AddOption(uint16_t id, uint16_t sid, bool checked);
    void SetFootnote(const char16_t* text);
    void ShowNote();
    // 0 when no option is selected.
    uint16_t GetSelectedId() const;
    void SelectById(uint16_t id);

    int32_t Count() const { return mCount; }
    PegVertList* List() const { return mList; }
    PegTextBox* Note() const { return mNote; }
    PegPrompt* Footnote() const { return mFootnote; }
    bool NoteShown() const { return mNoteShown; }
    PegRadioButton* Option(int32_t index) const;

    void (*changeCallback)() = nullptr;

private:
    void layout(int32_t count, int32_t gap);

    PegVertList* mList;
    PegTextBox* mNote;
    PegPrompt* mFootnote;
    uint16_t mIds[kMaxRadioOptions] = {};
    uint16_t mSids[kMaxRadioOptions] = {};
    PegRadioButton* mButtons[kMaxRadioOptions] = {};
    int32_t mCount = 0;
    bool mNoteShown = false;
};
