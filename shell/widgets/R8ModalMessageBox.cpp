/*
 * Puts the box over a parent and gives its answer back either later, through target or callback,
 * or directly from Execute. Each Show method resets the box, sets the texts and any receivers, and
 * last lets show choose the buttons and add the holder to the parent. Execute is meant to follow
 * such a call, as it only pumps messages until the box holds a result.
 */
#include "shell/widgets/R8ModalMessageBox.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/screen/Layout.h"

// The holder holds its box from the start: a holder shown inside a window
// that is itself shown later gets no show message, and without its box it
// would swallow every tap and draw nothing.
R8ModalMessageBox::R8ModalMessageBox(const PegRect& rect)
    : PegThing(rect), mBox(new R8MessageBox(GetMessageBoxRect())) {
    Add(mBox);
    Center(mBox);
}

int R8ModalMessageBox::Message(const PegMessage& m) {
    if (m.type == kMsgShow) {
        Center(mBox);
        return PegThing::Message(m);
    }
    if (IsPointerMessage(m.type) && m.type <= kMsgLeftUp)
        return 0; // outside the box: nothing happens
    return PegThing::Message(m);
}

void R8ModalMessageBox::Resize(const PegRect& rect) {
    PegThing::Resize(rect);
    mBox->Resize(GetMessageBoxRect());
    Center(mBox);
}

void R8ModalMessageBox::show(PegThing* parent, uint16_t style) {
    mBox->SetButtonStyle(style);
    // Without a parent the box is only prepared and nothing appears.
    if (parent != nullptr)
        parent->Add(this);
}

void R8ModalMessageBox::ShowSid(uint16_t titleSid, uint16_t textSid, PegThing* parent,
                                uint16_t style) {
    // Reset has to come first: it would wipe texts, target and style set before it.
    mBox->Reset();
    mBox->SetTextsBySid(titleSid, textSid);
    show(parent, style);
}

void R8ModalMessageBox::ShowText(const char16_t* title, const char16_t* text, PegThing* parent,
                                 uint16_t style) {
    mBox->Reset();
    mBox->SetTexts(title, text);
    show(parent, style);
}

void R8ModalMessageBox::ShowSidWithCallback(uint16_t titleSid, uint16_t textSid, PegThing* target,
                                            PegThing* parent, R8MessageBox::Callback callback,
                                            uint16_t style) {
    mBox->Reset();
    mBox->SetTextsBySid(titleSid, textSid);
    mBox->SetTarget(target);
    if (callback != nullptr)
        mBox->SetCallback(callback);
    show(parent, style);
}

void R8ModalMessageBox::ShowTextWithCallback(const char16_t* title, const char16_t* text,
                                             PegThing* target, PegThing* parent,
                                             R8MessageBox::Callback callback, uint16_t style) {
    mBox->Reset();
    mBox->SetTexts(title, text);
    mBox->SetTarget(target);
    if (callback != nullptr)
        mBox->SetCallback(callback);
    show(parent, style);
}

void R8ModalMessageBox::Close() {
    // The holder is taken off but not deleted, so it can be shown again; the result is gone after
    // Reset.
    mBox->Reset();
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

int32_t R8ModalMessageBox::Execute() {
    PegMessageQueue* queue = MessageQueue();
    PegPresentationManager* pm = Presentation();
    // A result left from an earlier use would end the loop after the first message.
    mBox->ClearResult();
    mInModalLoop = true;
    PegMessage m;
    while (queue != nullptr && pm != nullptr && queue->Pop(m)) {
        if (m.type == kMsgExit) {
            // Handed back, so the outer loop ends too.
            queue->Push(m);
            break;
        }
        pm->Dispatch(m);
        // Taken before Close, which sets the box's result back to 0. The value 0 can stand for no
        // answer because the results start at 1.
        const int32_t result = mBox->Result();
        if (result != 0) {
            mInModalLoop = false;
            Close();
            return result;
        }
    }
    mInModalLoop = false;
    // Also reached when there is no queue or presentation, or when Pop fails; the holder then
    // stays attached.
    return kExecuteEnded;
}
