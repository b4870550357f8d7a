#pragma once

#include <cstdint>

// The home screen's message box, as the data store asks for it: a title and
// a text by string id. The home screen installs the function that shows it;
// until then (and in tests) the request goes to whatever was installed, or
// nowhere.
using HomeMessageBoxFunction = void (*)(uint16_t titleSid, uint16_t textSid);
void SetHomeMessageBox(HomeMessageBoxFunction show);
HomeMessageBoxFunction GetHomeMessageBox();
void ShowHomeMessageBox(uint16_t titleSid, uint16_t textSid);
