#pragma once

// The action list view as the screens create it: a window that clips the
// list (AdvListViewActionInternal) and shows a vertical bar when the list
// is taller. The bar and the finger both scroll the list; the window
// follows a drag of the list with its bar.

#include "platform/peg/PegWindow.h"
#include "shell/widgets/AdvListViewActionInternal.h"

#include <cstdint>

class AdvListViewActionCtrl : public PegWindow {
public:
    AdvListViewActionCtrl(const PegRect& rect, uint16_t id);

    int Message(const PegMessage& message) override;
    void Draw() override;
    // The window and the list to the rectangle, the list at its new home.
    void Resize(const PegRect& rect) override;

    void Clear();
    void SetRowText(int32_t row, const char16_t* text);
    void SetRowValueText(int32_t row, const char16_t* text);
    void ClearRowValueTexts();
    int32_t GetRowValue(int32_t row) const;
    int32_t FindRowByValue(int32_t value) const;

    AdvListViewActionInternal* List() const { return mList; }

protected:
    int32_t ContentHeight() const override;
    void ShiftContent(int32_t dx, int32_t dy) override;

private:
    // The bar to where the list stands (it moved itself).
    void followList();

    AdvListViewActionInternal* mList; // a child for the window's life
    bool mFollowing = false;
};
