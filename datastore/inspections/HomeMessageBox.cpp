/*
 * Keeps one function pointer for the whole program and forwards message box requests to it,
 * dropping them while none is installed.
 */
#include "datastore/inspections/HomeMessageBox.h"

namespace {
HomeMessageBoxFunction gShow = nullptr;
}

void SetHomeMessageBox(HomeMessageBoxFunction show) {
    gShow = show;
}

HomeMessageBoxFunction GetHomeMessageBox() {
    return gShow;
}

void ShowHomeMessageBox(uint16_t titleSid, uint16_t textSid) {
    if (gShow != nullptr)
        gShow(titleSid, textSid);
}
