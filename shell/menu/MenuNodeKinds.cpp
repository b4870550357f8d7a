/*
 * Opens, follows and closes the slider and radio panels that menu nodes describe by tables of
 * settings and access functions. Opening reads the stored value, fills the panel and installs a
 * change callback; the callback stores or notes each new choice and sets ConfigChangedMark;
 * leaving stores once more if the mark is set and takes the panel off. These steps share
 * gState.lastValue and the pointer to the opened node, so an open must come before its changes and
 * its leave.
 */
#include "shell/menu/MenuNodeKinds.h"

#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/menu/MenuCtrl.h"
#include "shell/menu/MultipleRadioButtons.h"
#include "shell/menu/SliderWnd.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ZoomSliderCtrl.h"

namespace {

constexpr uint16_t kDemoModeSid = 1233; // "This feature is not available in Demo Mode."
constexpr uint16_t kOkButton = 1;

MenuActionState gState;
// Both point at the caller's node and stay set after the panel is left, so a node must outlive
// every callback and leave that may still use it.
const SliderNode* gSlider = nullptr;
const RadioNode* gRadio = nullptr;

// Both families of access functions answer 0 for a store made.
constexpr int32_t kStoreOk = 0;

void refreshMenu() {
    if (MenuCtrl* menu = GetMenuHost().Menu())
        menu->RefreshValues();
}

// A store the access function refuses leaves the state as it was, so the
// row reads back what is stored.
bool store(SettingSetter set, int32_t value, int32_t eventA) {
    return set(value, eventA, kEventSecond) == kStoreOk;
}

// ---- slider ----------------------------------------------------------------

int32_t panelValue(const SliderWnd& panel) {
    // The slider's own position is shifted by displayOffset: position 5 with offset 10 gives 15,
    // and that sum is what gets stored.
    return panel.ZoomSlider()->Coarse()->value + panel.ZoomSlider()->displayOffset;
}

void sliderChanged() {
    SliderWnd* panel = GetMenuHost().SliderPanel();
    if (gSlider == nullptr || panel == nullptr)
        return;
    const int32_t value = panelValue(*panel);
    // An unchanged value is not stored again. After a refused store lastValue keeps the last
    // accepted value, so neither the mark nor the one-shot run follows, and the same value is
    // tried again at the next callback.
    if (value == gState.lastValue || !store(gSlider->set, value, kEventWhileChanging))
        return;
    gState.lastValue = value;
    ConfigChangedMark = 1;
    if (gSlider->toolSlider)
        GetMenuHost().RunOneShot();
}

// ---- radio -------------------------------------------------------------------

const RadioOption* optionById(const RadioNode& node, int32_t id) {
    // Looks up by option id, not by the setting it stores; the first match wins and null means no
    // such option.
    for (int32_t i = 0; i < node.count; ++i)
        if (node.options[i].id == id)
            return &node.options[i];
    return nullptr;
}

void radioChanged() {
    MultipleRadioButtons* pane = GetMenuHost().OptionPane();
    if (gRadio == nullptr || pane == nullptr)
        return;
    const int32_t id = pane->GetSelectedId();
    const RadioOption* option = optionById(*gRadio, id);
    // With storeOnChange off, the choice is only noted here as lastValue and the mark, and
    // LeaveRadioNode does the storing.
    if (id == gState.lastValue || option == nullptr ||
        (gRadio->storeOnChange && !store(gRadio->set, option->setting, gRadio->changeEvent)))
        return;
    gState.lastValue = id;
    ConfigChangedMark = 1;
}

void closeDemoBox(const PegMessage&) {
    GetMenuHost().CloseMessageBox();
    GoBackHome();
}

} // namespace

MenuActionState& GetMenuActionState() {
    return gState;
}

void OpenSliderNode(const SliderNode& node, uint16_t titleSid) {
    MenuHost& host = GetMenuHost();
    SliderWnd* panel = host.SliderPanel();
    int32_t current = 0;
    if (panel == nullptr)
        return;
    // A getter hands back a value its setter takes even when it reports
    // the stored one invalid.
    node.get(current);
    gSlider = &node;
    gState.lastValue = current;
    panel->SetMode(node.mode);
    panel->SetRange(node.minimum, node.maximum);
    if (node.logRange != 0)
        panel->ZoomSlider()->SetLogRange(node.logRange);
    panel->SetStep(node.step);
    panel->changeCallback = sliderChanged;
    panel->reportWhileDragging = node.reportWhileDragging;
    panel->SetValue(titleSid, current);
    if (node.unitSid != 0)
        panel->SetUnitText(node.unitSid);
    if (node.timeFormat != 0)
        panel->SetTimeFormat(node.timeFormat, true);
    panel->UpdateValueText(false);
    host.AddPanel(panel);
    host.SetLayoutState(kLayoutNodePanel, 0);
    host.SetOverlayActive(true);
    if (node.toolSlider) {
        host.SetOverlayVisibility(1);
        host.UpdateOverlaysFromResults();
        host.ShowActiveFrame(0);
    }
    ConfigChangedMark = 0;
}

void LeaveSliderNode() {
    MenuHost& host = GetMenuHost();
    // Passes the last accepted value to the setter again, now with the leave event; with no
    // accepted change there is no store. It comes before refreshMenu so the rows read the final
    // value.
    if (gSlider != nullptr && ConfigChangedMark != 0)
        store(gSlider->set, gState.lastValue, kEventOnLeave);
    host.RemovePanel(host.SliderPanel());
    refreshMenu();
    if (gSlider != nullptr && gSlider->toolSlider)
        host.SetOverlayVisibility(0);
}

void OpenRadioNode(const RadioNode& node, uint16_t footnoteSid) {
    MenuHost& host = GetMenuHost();
    MultipleRadioButtons* pane = host.OptionPane();
    int32_t current = 0;
    if (pane == nullptr)
        return;
    node.get(current);
    gRadio = &node;
    pane->Clear();
    pane->SetTitleSid(node.titleSid);
    gState.lastValue = 0;
    for (int32_t i = 0; i < node.count; ++i) {
        // The getter yields a setting, while the pane and lastValue work with ids. With options
        // (id 7, setting 0) and (id 8, setting 1), a stored 1 checks the second and makes
        // lastValue 8; without a match nothing is checked and lastValue stays 0.
        const bool checked = node.options[i].setting == current;
        pane->AddOption(node.options[i].id, node.options[i].sid, checked);
        if (checked)
            gState.lastValue = node.options[i].id;
    }
    if (footnoteSid != 0)
        pane->SetFootnote(LookupSidText(footnoteSid));
    pane->changeCallback = radioChanged;
    host.AddPanel(pane);
    if (node.takesFocus && PegThing::Presentation() != nullptr)
        PegThing::Presentation()->SetInputFocus(pane);
    host.screenOpen = true;
    host.Redraw();
    // Cleared last, so that only a choice made after opening leads to a store on leaving.
    ConfigChangedMark = 0;
}

void LeaveRadioNode() {
    MenuHost& host = GetMenuHost();
    const RadioOption* option = gRadio != nullptr ? optionById(*gRadio, gState.lastValue) : nullptr;
    if (option != nullptr && ConfigChangedMark != 0)
        store(gRadio->set, option->setting, gRadio->leaveEvent);
    host.RemovePanel(host.OptionPane());
    if (gRadio == nullptr || gRadio->refreshOnLeave)
        refreshMenu();
}

void ScreenOpened() {
    GetMenuHost().screenOpen = true;
    GetMenuHost().Redraw();
}

bool NotAvailableInDemo(uint16_t titleSid) {
    if (!IsDemoModeOn())
        return false;
    MenuHost& host = GetMenuHost();
    host.returnHomeRequest = false;
    host.ShowMessageBox(titleSid, nullptr, kDemoModeSid, kOkButton, closeDemoBox);
    RedrawMainFrame();
    // With the mark cleared, a slider or radio leave function that still runs stores nothing.
    ConfigChangedMark = 0;
    return true;
}
