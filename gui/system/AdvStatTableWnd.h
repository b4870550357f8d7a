#pragma once

// A statistics table as the pages place it: the window the body
// (AdvStatTableInternal) is seen through, with a vertical bar while the body
// is taller. The window follows the body when it moves itself.

#include "gui/system/AdvStatTableInternal.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvStatTableWnd : public PegWindow {
public:
    AdvStatTableWnd(const PegRect& rect, uint16_t id, uint16_t style);
    ~AdvStatTableWnd() override;

    int Message(const PegMessage& message) override;
    // The body keeps its scroll position and takes the new width.
    void Relayout(const PegRect& rect);

    AdvStatTableInternal* Body() const { return mBody; }
    // The bar to where the body stands.
    void FollowBody();

protected:
    int32_t ContentHeight() const override;
    void ShiftContent(int32_t dx, int32_t dy) override;

private:
    AdvStatTableInternal* mBody; // a child for the window's life
    bool mFollowing = false;
};
