/*
 * Shows one setting's options in the host's pull-up list and applies a choice as soon as it is
 * made. OpenPullUpNode fills the list, notes the present value in the shared menu action state and
 * installs pullUpChanged, which hands a new choice to the node's apply function. LeavePullUpNode
 * applies the last accepted value once more if ConfigChangedMark is set, then empties the list.
 * The node is kept by address, so it must outlive the open list.
 */
#include "shell/menu/PullUpListNode.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/PullUpComboBox.h"

namespace {

constexpr uint16_t kOptionStyle = 0xA082;
constexpr int32_t kOptionHeight = 22;

const PullUpNode* gNode = nullptr;

void pullUpChanged() {
    PullUpComboBox* box = GetMenuHost().PullUpList();
    const PegThing* chosen = box != nullptr ? box->GetSelected() : nullptr;
    if (gNode == nullptr || chosen == nullptr)
        return;
    MenuActionState& state = GetMenuActionState();
    const int32_t id = chosen->Id();
    // With lastValue 2, choosing 5 calls apply; if that accepts, lastValue becomes 5 and choosing
    // 5 again does nothing.
    if (id == state.lastValue || !gNode->apply(id, kEventWhileChanging))
        return;
    state.lastValue = id;
    ConfigChangedMark = 1;
}

} // namespace

void OpenPullUpNode(const PullUpNode& node) {
    MenuHost& host = GetMenuHost();
    PullUpComboBox* box = host.PullUpList();
    if (box == nullptr)
        return;
    box->RemoveAllItems();
    // Disconnected while the list is filled, so SetSelected below cannot be taken for a user's
    // choice.
    host.pullUpChanged = nullptr;
    gNode = &node;
    const int32_t current = node.current();
    const PegRect room = GetBottomRowsRect(node.count);
    for (int32_t i = 0; i < node.count; ++i) {
        const PullUpOption& option = node.options[i];
        box->AddItem(new PegPrompt(PegRect(0, 0, room.Width() - 1, kOptionHeight - 1),
                                   LookupSidText(option.sid), option.id, kOptionStyle,
                                   &kLatinFont15));
        if (option.id == current)
            box->SetSelected(i);
    }
    GetMenuActionState().lastValue = current;
    host.pullUpChanged = pullUpChanged;
    box->Resize(room);
    host.SetLayoutState(kLayoutNodePanel, 0);
    host.SetOverlayActive(true);
    host.ShowStatusMessage(node.titleSid);
    host.SetOverlayVisibility(node.overlayVisibility);
    host.AddPanel(box);
    host.ShowActiveFrame(0);
    host.Redraw();
    ConfigChangedMark = 0;
}

void LeavePullUpNode() {
    if (gNode != nullptr && ConfigChangedMark != 0)
        gNode->apply(GetMenuActionState().lastValue, kEventOnLeave);
    ClosePullUpList();
    GetMenuHost().SetOverlayVisibility(0);
}

void ClosePullUpList() {
    MenuHost& host = GetMenuHost();
    host.pullUpChanged = nullptr;
    if (PullUpComboBox* box = host.PullUpList()) {
        box->RemoveAllItems();
        host.RemovePanel(box);
    }
}
