/*
 * The base class paints the bitmap first, so the caption lands on top; an empty caption leaves the
 * bare face.
 */
#include "wizard/CaptionBitmapButton.h"

void CCaptionBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CBitmapButton::DrawItem(item);
    if (caption.empty())
        return;
    CDC* dc = item->pDC;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor((item->itemState & ODS_DISABLED) != 0 ? kDisabledCaptionGrey : kWizardYellow);
    dc->DrawText(caption, item->rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
