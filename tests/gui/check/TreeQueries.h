#pragma once

// What a user sees of the toolkit's tree: the part of a thing left in view,
// which things are push buttons, which are screens.

#include "gui/system/LogViewerWnd.h"
#include "platform/peg/PegButton.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegWindow.h"
#include "shell/screen/Layout.h"

// The part of a thing a user can see: inside the screen and every parent.
inline PegRect VisiblePart(const PegThing& thing) {
    PegRect r = thing.Rect() & LogicalScreenRect();
    for (const PegThing* t = thing.Parent(); t != nullptr && !r.IsEmpty(); t = t->Parent())
        r = r & t->Rect();
    return r;
}

inline PegPoint CentreOf(const PegRect& r) {
    return PegPoint{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
}

inline bool IsPushButton(const PegThing& thing) {
    return dynamic_cast<const PegButton*>(&thing) != nullptr &&
           dynamic_cast<const PegCheckBox*>(&thing) == nullptr &&
           dynamic_cast<const PegRadioButton*>(&thing) == nullptr;
}

// A screen, window or pane rather than a control that comes and goes with
// a layout state. The log viewer is one even without logs, when it holds
// nothing and draws its notice itself.
inline bool IsScreen(const PegThing& thing) {
    if (IsPushButton(thing))
        return false;
    return dynamic_cast<const PegWindow*>(&thing) != nullptr || thing.First() != nullptr ||
           dynamic_cast<const LogViewerWnd*>(&thing) != nullptr;
}
