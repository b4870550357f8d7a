#pragma once

// The controls the wizard's dialogs bind: push and owner-drawn bitmap
// buttons, a drop-down list, a read-only edit box and static texts.

#include "platform/mfc/CWnd.h"

#include <string>
#include <vector>

class CButton : public CWnd {};

// Up to four faces: normal, selected, focus, disabled; the normal one is
// needed. The face is drawn over the whole button.
class CBitmapButton : public CButton {
public:
    bool LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

class CComboBox : public CWnd {
public:
    // A sorted box puts the row in name order, case aside; answers its index.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // Selects the row without a selection-changed notification.
    int SetCurSel(int index);
    void GetLBText(int index, std::string& text) const;
};

class CEdit : public CWnd {};

class CStatic : public CWnd {};
