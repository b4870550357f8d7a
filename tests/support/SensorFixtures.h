#pragma once

// For the sensor screens' tests: the tools an inspection holds, and a
// stand-in for the user who answers the modal boxes the screens ask with.

#include "inspection/Inspection.h"
#include "inspection/Tool.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegThing.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/R8ModalMessageBox.h"
#include "support/StoredInspections.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> toolNamesOf(const Inspection& inspection) {
    std::vector<std::string> names;
    for (const Insp::Tool* t = inspection.firstTool; t != nullptr; t = t->next)
        names.push_back(narrow(t->name));
    return names;
}

// Queued before the action that asks: when its turn comes, notes what the
// box shows and queues a click on the button, as the user gives it.
struct BoxAnswer : PegThing {
    struct Shown {
        std::u16string title;
        std::u16string text;
        uint16_t style;
    };

    explicit BoxAnswer(R8ModalMessageBox* holder) : PegThing(PegRect(), 0), box(holder) {}

    // button: the id of the box's button (kBoxLeftButtonId ...).
    void queue(uint16_t button) {
        PegMessage m(kProbe, button, this);
        MessageQueue()->Push(m);
    }
    int Message(const PegMessage& m) override {
        if (m.type != kProbe)
            return PegThing::Message(m);
        if (box->Parent() == nullptr)
            return 0; // nothing asked
        R8MessageBox* b = box->Box();
        shown.push_back({b->TitleBox()->Text(), b->TextBox()->Text(), b->ButtonStyle()});
        if (const PegThing* button = b->Button(m.datum)) {
            const PegRect r = button->Rect();
            for (uint16_t type : {kMsgLeftDown, kMsgLeftUp}) {
                PegMessage click(type);
                click.payload.point =
                    PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
                MessageQueue()->Push(click);
            }
        }
        return 0;
    }

    static constexpr uint16_t kProbe = 9990;
    R8ModalMessageBox* box;
    std::vector<Shown> shown;
};
