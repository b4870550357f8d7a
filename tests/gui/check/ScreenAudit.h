#pragma once

// The checks of one shown screen in the toolkit's tree: every visible thing
// inside the logical screen and inside its parent (or reachable by its
// parent's scroll bar), siblings apart unless laid over each other on
// purpose, every text inside its box and drawn with a glyph for each of its
// characters. Each problem is one line naming the control.

#include "gui/check/TextCutScreen.h"
#include "platform/peg/PegThing.h"

#include <string>
#include <vector>

void AuditScreen(const PegThing& screen, const std::vector<CutText>& cuts,
                 std::vector<std::string>& problems);

// The texts the picture's overlay draws (its messages) that a control laid
// over the overlay hides, the zoom buttons or the status bar.
void AuditOverlayTexts(const PegThing& screen, const std::vector<ShownText>& shown,
                       std::vector<std::string>& problems);

// Whether a thing is the screen or lies in it.
bool IsWithin(const PegThing* thing, const PegThing& screen);
