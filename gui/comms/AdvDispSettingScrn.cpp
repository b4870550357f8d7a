/*
 * Ties one check box to the display response mode. LoadSettings reads the mode and remembers it,
 * and Apply stores a mode only if the box no longer matches that memory, so LoadSettings has to
 * run before the user can leave. Home and Back both go through Apply first.
 */
#include "gui/comms/AdvDispSettingScrn.h"

#include "datastore/system/PlatformHooks.h"
#include "platform/peg/PegCheckBox.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kAdvancedSid = 22;
constexpr uint16_t kAdvancedHelpSid = 786;
constexpr uint16_t kOptimizeDisplaySid = 598;
constexpr int32_t kOptimizeOn = 1;
constexpr int32_t kOptimizeOff = 2;

} // namespace

AdvDispSettingScrn::AdvDispSettingScrn() : OneCheckBoxWnd(kAdvancedSid, kOptimizeDisplaySid) {}

AdvDispSettingScrn::~AdvDispSettingScrn() = default;

void AdvDispSettingScrn::LoadSettings() {
    // Every value but 1 counts as off, not just 2, and such a value stays stored as it is while
    // the box is left alone.
    mLoadedState = GetDisplayResponseMode() == kOptimizeOn;
    CheckBox()->SetChecked(mLoadedState);
}

void AdvDispSettingScrn::Apply() {
    const bool checked = CheckBox()->IsChecked();
    if (checked != mLoadedState)
        SetDisplayResponseMode(checked ? kOptimizeOn : kOptimizeOff, 1);
}

int AdvDispSettingScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m) || SignalCode(m.type) != kSignalClicked)
        return OneCheckBoxWnd::Message(m);
    switch (SignalId(m.type)) {
    case kOneCheckHomeId:
        Apply();
        takeOff(false);
        if (GetHomeLinks().returnHome != nullptr)
            GetHomeLinks().returnHome();
        return 0;
    case kOneCheckHelpId:
        showHelp(kAdvancedSid, kAdvancedHelpSid);
        return 0;
    case kOneCheckBackId:
        Apply();
        takeOff(true);
        GoBackHome();
        return 0;
    default:
        return OneCheckBoxWnd::Message(m);
    }
}
