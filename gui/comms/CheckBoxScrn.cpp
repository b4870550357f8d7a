/*
 * A settings screen with one check box whose title, label and help topic the caller can replace.
 * SetChecked stores the state given by the program, and Message compares the user's choice with it
 * to decide whether the configuration counts as changed. Home, help and back clicks are handled
 * here, and other messages go to OneCheckBoxWnd.
 */
#include "gui/comms/CheckBoxScrn.h"

#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kAdvancedSid = 22;
constexpr uint16_t kAdvancedHelpSid = 786;
constexpr uint16_t kOptimizeDisplaySid = 598;

} // namespace

CheckBoxScrn::CheckBoxScrn()
    : OneCheckBoxWnd(kAdvancedSid, kOptimizeDisplaySid), mHelpTitleSid(kAdvancedSid),
      mHelpBodySid(kAdvancedHelpSid) {}

CheckBoxScrn::~CheckBoxScrn() = default;

// A null text is shown as an empty title.
void CheckBoxScrn::SetTitle(const char16_t* text) {
    Title()->DataSet(text != nullptr ? text : u"");
    Title()->Redraw();
}

void CheckBoxScrn::SetHelpTopic(uint16_t titleSid, uint16_t bodySid) {
    mHelpTitleSid = titleSid;
    mHelpBodySid = bodySid;
}

void CheckBoxScrn::SetCheckBoxText(const char16_t* text) {
    CheckBox()->DataSet(text != nullptr ? text : u"");
    layout();
}

// Also sets the state that later user changes are measured against.
void CheckBoxScrn::SetChecked(bool checked) {
    mSetState = checked;
    CheckBox()->SetChecked(checked);
}

bool CheckBoxScrn::IsChecked() const {
    return CheckBox()->IsChecked();
}

int CheckBoxScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return OneCheckBoxWnd::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    if (id == kOneCheckBoxId && (code == kSignalChecked || code == kSignalUnchecked)) {
        // The mark is only ever set here: ticking a box that was set clear marks a change, and
        // clearing it again leaves the mark at 1.
        if (IsChecked() != mSetState)
            ConfigChangedMark = 1;
        return 0;
    }
    if (code != kSignalClicked)
        return OneCheckBoxWnd::Message(m);
    switch (id) {
    case kOneCheckHomeId:
        takeOff(false);
        if (GetHomeLinks().returnHome != nullptr)
            GetHomeLinks().returnHome();
        return 0;
    case kOneCheckHelpId:
        showHelp(mHelpTitleSid, mHelpBodySid);
        return 0;
    case kOneCheckBackId:
        takeOff(true);
        GoBackHome();
        return 0;
    default:
        return OneCheckBoxWnd::Message(m);
    }
}
