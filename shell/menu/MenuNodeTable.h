#pragma once

// The node table: every row a menu page can show, with the three functions
// that give its value text, run its action and run when the user leaves
// what the action opened.

#include "platform/peg/PegBitmap.h"

#include <cstdint>

using MenuFunction = void (*)();

struct MenuNode {
    int32_t id;
    uint16_t titleSid; // 0 shows a space
    MenuFunction value;
    MenuFunction action;
    MenuFunction leave;
    uint16_t helpSid;
    int32_t enabled;           // 1 normal, 0 grey and not to be chosen
    const PegBitmap* released; // the row's own pictures, or null
    const PegBitmap* pressed;
};

// Null for an id the table lacks.
const MenuNode* FindMenuNode(int32_t id);
