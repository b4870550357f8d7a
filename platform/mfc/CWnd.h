#pragma once

// A window of the dialog library: the dialog itself or one of its
// controls. The object is bound to the control the dialog made from its
// template (DDX_Control); unbound, every operation does nothing.

#include "platform/mfc/GdiObjects.h"

#include <string>

class CDialog;
struct AfxControl;

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    int GetDlgCtrlID() const;
    bool ShowWindow(int show);
    bool EnableWindow(bool enable = true);
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void SetFont(CFont* font);
    void Invalidate();
    // Sends the pointer to this window until ReleaseCapture.
    void SetCapture();

    // Binding, done by the dialog.
    void Attach(AfxControl* control);
    void Detach();
    AfxControl* Control() const { return boundControl; }

    // An owner-drawn control draws itself; others leave it to the toolkit.
    virtual void DrawItem(LPDRAWITEMSTRUCT item) {}

private:
    AfxControl* boundControl = nullptr;
};

void ReleaseCapture();

using HCURSOR = struct _GdkCursor*;

// The pointer shape over the active dialog: GetCursor answers the one set
// (null for the default arrow), SetCursor sets one and answers the one
// before; LoadWaitCursor gives the busy shape.
HCURSOR GetCursor();
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadWaitCursor();
