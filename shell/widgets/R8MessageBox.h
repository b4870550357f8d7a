#pragma once

// The GUI's message box: a title line, a scrolling text and up to three
// buttons (ids 4, 5 and 6: left, centre, right) whose captions and
// results follow a numbered button style. A pressed button sets the result
// and sends it as message 16395 (datum the result, source the box), handed
// straight to the target when there is one; the callback, when one is
// set, is called with the same message whoever the box's holder belongs to.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegTextBox;

constexpr uint16_t kMsgBoxResult = 16395;

// Button styles.
constexpr uint16_t kBoxOk = 1;
constexpr uint16_t kBoxOkCancel = 2;
constexpr uint16_t kBoxApplyCancel = 4;
constexpr uint16_t kBoxContinueCancel = 8;
constexpr uint16_t kBoxRetryCancel = 16;
constexpr uint16_t kBoxYesNoCancel = 32;
constexpr uint16_t kBoxYesNo = 64;
constexpr uint16_t kBoxContinue = 128;
constexpr uint16_t kBoxNextPrevious = 256;
constexpr uint16_t kBoxNext = 512;
constexpr uint16_t kBoxPrevious = 1024;
constexpr uint16_t kBoxReboot = 2048;
constexpr uint16_t kBoxSaveDiscard = 8192;
constexpr uint16_t kBoxSaveAsDiscard = 16384;
constexpr uint16_t kBoxSaveAsDiscardOther = 32768;

// Results.
constexpr int32_t kResultOk = 1;
constexpr int32_t kResultCancel = 2;
constexpr int32_t kResultApply = 3;
constexpr int32_t kResultContinue = 4;
constexpr int32_t kResultRetry = 5;
constexpr int32_t kResultYes = 6;
constexpr int32_t kResultNo = 7;
constexpr int32_t kResultNext = 8;
constexpr int32_t kResultPrevious = 9;
constexpr int32_t kResultReboot = 10;
constexpr int32_t kResultSave = 12;
constexpr int32_t kResultDiscard = 13;
constexpr int32_t kResultSaveAs = 14;
constexpr int32_t kResultDiscardNamed = 15;
constexpr int32_t kResultDiscardOther = 17;

constexpr uint16_t kBoxLeftButtonId = 4;
constexpr uint16_t kBoxCentreButtonId = 5;
constexpr uint16_t kBoxRightButtonId = 6;

class R8MessageBox : public PegWindow {
public:
    using Callback = void (*)(const PegMessage& result);

    explicit R8MessageBox(const PegRect& rect);
    ~R8MessageBox() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;

    // Replaces the buttons by those of the style (none for a style not in
    // the table).
    void SetButtonStyle(uint16_t style);
    void SetTextsBySid(uint16_t titleSid, uint16_t textSid);
    void SetTexts(const char16_t* title, const char16_t* text);
    // No buttons, no title, the text " ", no callback, no target, result 0.
    void Reset();
    // The result of a button by its id alone, then SendResult.
    void OnButton(uint16_t id);
    void SendResult();
    void Relayout(const PegRect& rect);
    // Lays the text box out for the buttons shown.
    void RelayoutText();

    uint16_t ButtonStyle() const { return mStyle; }
    int32_t Result() const { return mResult; }
    void ClearResult() { mResult = 0; }
    void SetCallback(Callback callback) { mCallback = callback; }
    Callback GetCallback() const { return mCallback; }
    void SetTarget(PegThing* target) { mTarget = target; }
    PegThing* Target() const { return mTarget; }
    PegTextBox* TitleBox() const { return mTitle; }
    PegTextBox* TextBox() const { return mText; }
    // Null when the style shows no button there.
    DualTextButton* Button(uint16_t id) const;

    // The result a button id gives in a style (0 when it gives none).
    static int32_t ResultFor(uint16_t style, uint16_t id);

private:
    bool showsButtons() const;

    PegTextBox* mTitle;
    PegTextBox* mText;
    DualTextButton* mButtons[3];
    Callback mCallback = nullptr;
    uint16_t mStyle = 0;
    int32_t mResult = 0;
    PegThing* mTarget = nullptr;
};
