#pragma once

// A modal dialog made from a template, over the dialog that runs when it
// starts: the window and its controls are
// placed in dialog units, bound to members through data exchange, and
// their commands reach OnCommand, which a dialog maps to its handlers
// (AfxDispatchCommand over a table). The system menu's items are offered
// as the dialog's context menu (right button), GTK windows having no
// system menu of their own.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/DialogUnits.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

enum class ControlKind {
    Window,
    ReadOnlyEdit,  // multi-line, bordered, scrolling down
    GroupBox,
    Static,
    CentredStatic,
    DropDownList,  // sorted
    OwnerDrawButton,
    PushButton,
};

struct DialogControl {
    int id;
    ControlKind kind;
    const char* text;
    int left, top, width, height; // dialog units
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    int width, height; // dialog units
    int fontPoints;
    const char* fontFace;
    const DialogControl* controls;
    size_t controlCount;
};

// A control the dialog made; lives while the dialog runs.
struct AfxControl {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    CDialog* dialog = nullptr;
    CWnd* bound = nullptr;
    GtkWidget* outer = nullptr; // placed in the dialog
    GtkWidget* inner = nullptr; // carries the text
    std::string text;
    std::vector<std::string> rows; // of a list
    unsigned long changedHandler = 0;
    CFont* font = nullptr;
};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

class CMenu {
public:
    bool AppendMenu(UINT flags, UINT id = 0, const std::string& text = std::string());

    struct Item {
        UINT flags;
        UINT id;
        std::string text;
    };
    std::vector<Item> items;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId);
    ~CDialog() override;

    // Runs the dialog until EndDialog; answers its result, -1 when the
    // template is missing.
    int DoModal();
    void EndDialog(int result);
    bool UpdateData(bool saveAndValidate = true);
    CMenu* GetSystemMenu(bool revert);
    void SetIcon(CBitmap* icon, bool bigIcon);
    AfxControl* FindControl(int id);

    // The window of the dialog that runs now, for boxes shown over it.
    static GtkWindow* ActiveWindow();

    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // A command of a control; true when handled.
    virtual bool OnCommand(int id, UINT code);
    virtual void OnSysCommand(UINT id, long param) {}
    // Colours of a control or the dialog; null keeps the toolkit's.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor) { return nullptr; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // Signal handlers' way in.
    void ShowSystemMenu();

private:
    void buildWindow(const DialogTemplate& dialogTemplate);
    void addControl(const DialogControl& control);
    void applyColours();

    UINT templateId;
    DialogBaseUnits units;
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    std::vector<std::unique_ptr<AfxControl>> controls;
    AfxControl self;
    CMenu systemMenu;
    int result = 0;
    bool ended = false;
    bool running = false;
};

// Calls the handler of the table's entry for the command; false when none.
template <typename Dialog>
struct CommandEntry {
    UINT code;
    int id;
    void (Dialog::*handler)();
};

template <typename Dialog, size_t N>
bool AfxDispatchCommand(Dialog* dialog, const CommandEntry<Dialog> (&map)[N], int id, UINT code) {
    for (const CommandEntry<Dialog>& entry : map) {
        if (entry.id == id && entry.code == code) {
            (dialog->*entry.handler)();
            return true;
        }
    }
    return false;
}
