/*
 * Builds the yellow title prompt and gives the setup screens short ways to the home links and to
 * the one shared message box. Without a registered link or a box, the calls do nothing.
 */
#include "gui/setup/StoredInspectionScreens.h"

#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/menu/MenuHost.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

namespace {

constexpr uint16_t kNamingConflictSid = 1213;
constexpr uint16_t kNameInUseSid = 1062;

} // namespace

PegPrompt* MakeSetupTitle(uint16_t id, const char16_t* text) {
    auto* title = new PegPrompt(PegRect(), text, id, kFrameNone | kJustifyCenter, &kLatinFont17);
    title->SetColor(kSetupYellow);
    title->SetTextColors(kSetupBlack, kSetupBlack);
    return title;
}

void ShowHomeHelp() {
    if (GetHomeLinks().showHelp != nullptr)
        GetHomeLinks().showHelp();
}

void GoHome() {
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

// Returns without waiting for the answer; the target is passed both as the window and as the
// receiver of the callback.
void ShowSetupBox(PegThing* target, uint16_t titleSid, uint16_t textSid) {
    if (R8ModalMessageBox* box = GetMenuHost().MessageBox())
        box->ShowSidWithCallback(titleSid, textSid, target, target, nullptr, kBoxOk);
}

// Execute runs the box modally, so the caller continues only after it is closed. Use ShowSetupBox
// where the caller must not wait.
void RunSetupBox(PegThing* parent, uint16_t titleSid, uint16_t textSid) {
    if (R8ModalMessageBox* box = GetMenuHost().MessageBox()) {
        box->ShowSid(titleSid, textSid, parent, kBoxOk);
        box->Execute();
    }
}

void RunSetupTextBox(PegThing* parent, const char16_t* title, const char16_t* text) {
    if (R8ModalMessageBox* box = GetMenuHost().MessageBox()) {
        box->ShowText(title, text, parent, kBoxOk);
        box->Execute();
    }
}

void ShowNamingConflict(PegThing* target) {
    ShowSetupBox(target, kNamingConflictSid, kNameInUseSid);
}

void RunNamingConflict(PegThing* parent) {
    RunSetupBox(parent, kNamingConflictSid, kNameInUseSid);
}
