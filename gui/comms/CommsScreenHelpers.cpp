/*
 * Gives the communication screens null-tolerant lookups, a row rectangle and the deletion of parts
 * that have no parent.
 */
#include "gui/comms/CommsScreenHelpers.h"

#include "datastore/texts/SidTexts.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"

R8ModalMessageBox* HomeMessageBox() {
    const MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
    return home != nullptr ? home->messageBox : nullptr;
}

PegRect EditorRowRect(int32_t offset) {
    PegRect row = GetTitleRect();
    row.Shift(0, offset);
    // Only the top moves again: a title from 5 to 30 with offset 40 gives a row from 60 to 70.
    row.top = int16_t(row.top + 15);
    return row;
}

const char16_t* SidTextOrEmpty(uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    return text != nullptr ? text : u"";
}

void DeleteIfDetached(PegThing* thing) {
    if (thing != nullptr && thing->Parent() == nullptr)
        delete thing;
}
