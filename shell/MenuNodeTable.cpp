#include "shell/MenuNodeTable.h"

#include "shell/ImagerNodes.h"
#include "shell/MenuNodeKinds.h"
#include "shell/MenuPageTable.h"

namespace {

const MenuNode kNodes[] = {
    // The Imager page and its Strobe page.
    {28, 47, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
    {29, 675, ExposureValue, ExposureAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {30, 774, GainValue, GainAction, LeaveSliderNode, 0, 1, nullptr, nullptr},
    {31, 1628, TriggerValue, TriggerAction, nullptr, 0, 1, nullptr, nullptr},
    {32, 718, nullptr, FocusViewAction, FocusViewLeave, 0, 1, nullptr, nullptr},
    {53, 1563, nullptr, ShowPageNode<kStrobePage>, nullptr, 0, 1, nullptr, nullptr},
    {33, 721, FovValue, ModifyFovAction, FovDone, 0, 1, nullptr, nullptr},
    {34, 1379, ResolutionValue, ResolutionAction, nullptr, 0, 1, nullptr, nullptr},
    {110, 1102, InternalStrobeValue, InternalStrobeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {111, 680, ExternalStrobeValue, ExternalStrobeAction, LeaveRadioNode, 0, 1, nullptr, nullptr},
    {115, 1176, nullptr, MaximizeFovAction, FovDone, 0, 1, nullptr, nullptr},
    {116, 1196, nullptr, ModifyFovAction, FovDone, 0, 1, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr},
};

} // namespace

const MenuNode* FindMenuNode(int32_t id) {
    for (const MenuNode* n = kNodes; n->id != 0; ++n)
        if (n->id == id)
            return n;
    return nullptr;
}
