#pragma once

// The holder of the GUI's one message box: a thing over the whole logical
// screen that swallows the pointer wherever the box is not, so the box is
// modal for the user while the program runs on. The answer comes back
// through the box (message 16395, the callback); Execute instead runs a
// nested loop of the toolkit until a button is pressed and returns the
// result (-22 when the program is told to end meanwhile).

#include "platform/peg/PegThing.h"
#include "shell/widgets/R8MessageBox.h"

#include <cstdint>

constexpr int32_t kExecuteEnded = -22;

class R8ModalMessageBox : public PegThing {
public:
    explicit R8ModalMessageBox(const PegRect& rect);

    int Message(const PegMessage& message) override;
    // The holder covers the rectangle, the box is centred in it again.
    void Resize(const PegRect& rect) override;

    void ShowSid(uint16_t titleSid, uint16_t textSid, PegThing* parent, uint16_t style);
    void ShowText(const char16_t* title, const char16_t* text, PegThing* parent, uint16_t style);
    void ShowSidWithCallback(uint16_t titleSid, uint16_t textSid, PegThing* target,
                             PegThing* parent, R8MessageBox::Callback callback, uint16_t style);
    void ShowTextWithCallback(const char16_t* title, const char16_t* text, PegThing* target,
                              PegThing* parent, R8MessageBox::Callback callback, uint16_t style);
    void Close();
    int32_t Execute();
    bool InModalLoop() const { return mInModalLoop; }

    void SetButtonStyle(uint16_t style) { mBox->SetButtonStyle(style); }
    void SetTextsBySid(uint16_t titleSid, uint16_t textSid) {
        mBox->SetTextsBySid(titleSid, textSid);
    }
    void SetTexts(const char16_t* title, const char16_t* text) { mBox->SetTexts(title, text); }
    void OnButton(uint16_t id) { mBox->OnButton(id); }
    void SendResult() { mBox->SendResult(); }
    void RelayoutText() { mBox->RelayoutText(); }
    void Reset() { mBox->Reset(); }
    R8MessageBox* Box() const { return mBox; }

private:
    void show(PegThing* parent, uint16_t style);

    R8MessageBox* mBox;
    bool mInModalLoop = false;
};
