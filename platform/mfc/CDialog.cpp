/*
 * Runs modal dialogs described by templates as GTK windows. DoModal finds the template, has
 * buildWindow create the window and its controls, lets OnInitDialog fill them, asks for colours
 * and then sits in a nested GTK main loop until EndDialog stops it. GTK signals reach the dialog
 * through the small callbacks at the top, which turn them into OnCommand, OnOK, OnCancel,
 * OnSysCommand or DrawItem calls. The callbacks hold plain pointers to the dialog and its
 * AfxControl records, so the records stay until the window has been destroyed.
 */
#include "platform/mfc/CDialog.h"

#include "platform/mfc/AfxGtk.h"
#include "platform/mfc/CWinApp.h"

namespace {

std::vector<GtkWindow*> gRunning; // the dialogs running, innermost last
// Pixels between an edit's border and its text.
constexpr int kEditMargin = 2;

// Turns '&' mnemonics into GTK's '_' form: "&&" becomes a plain '&', and a real underscore is
// doubled so GTK does not take it for a mnemonic. "A&bout R&&D_1" becomes "A_bout R&D__1".
std::string withMnemonic(const std::string& text) {
    std::string gtkText;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            gtkText += text[++i];
        else if (text[i] == '&')
            gtkText += '_';
        else if (text[i] == '_')
            gtkText += "__";
        else
            gtkText += text[i];
    }
    return gtkText;
}

UINT ctlColorOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Window:
        return CTLCOLOR_DLG;
    case ControlKind::OwnerDrawButton:
    case ControlKind::PushButton:
        return CTLCOLOR_BTN;
    default:
        // Read-only edits and drop-down lists ask as static controls do.
        return CTLCOLOR_STATIC;
    }
}

// The colours a handler chose, as style rules; "" when it chose none.
std::string coloursCss(const CDC& dc, HBRUSH brush) {
    std::string css;
    if (dc.TextColour())
        css += "color: " + AfxCssColour(*dc.TextColour()) + ";";
    // A brush wins over the background colour set on the DC. The theme's background image would be
    // painted over the colour, so it is switched off.
    if (brush != nullptr || dc.BackColour())
        css += "background-color: " + AfxCssColour(brush != nullptr ? brush->Colour()
                                                                   : *dc.BackColour()) +
               "; background-image: none;";
    return css;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer dialog) {
    static_cast<CDialog*>(dialog)->OnCancel();
    // TRUE keeps GTK from destroying the window itself; DoModal does that once its loop has ended.
    return TRUE;
}

// Connected to the window, this sees a key before the focused widget does. Enter therefore means
// OnOK even while another button has the focus, and TRUE stops the key from going further.
gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer dialog) {
    switch (event->keyval) {
    case GDK_KEY_Escape:
        static_cast<CDialog*>(dialog)->OnCancel();
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        static_cast<CDialog*>(dialog)->OnOK();
        return TRUE;
    default:
        return FALSE;
    }
}

gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer dialog) {
    // GDK reports a double click as an extra event of another type, so only the plain press opens
    // the menu.
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY)
        return FALSE;
    static_cast<CDialog*>(dialog)->ShowSystemMenu();
    return TRUE;
}

void onClicked(GtkButton*, gpointer control) {
    const auto* c = static_cast<AfxControl*>(control);
    c->dialog->OnCommand(c->id, BN_CLICKED);
}

void onChanged(GtkComboBox*, gpointer control) {
    const auto* c = static_cast<AfxControl*>(control);
    c->dialog->OnCommand(c->id, CBN_SELCHANGE);
}

// Draws an owner-drawn button through the object bound to it. TRUE suppresses GTK's own button
// drawing, so a button with nothing bound stays blank.
gboolean onDrawItem(GtkWidget* widget, cairo_t* cairo, gpointer control) {
    const auto* c = static_cast<AfxControl*>(control);
    if (c->bound == nullptr)
        return TRUE;
    CDC dc(cairo);
    dc.SelectObject(c->font);
    DRAWITEMSTRUCT item;
    item.CtlID = static_cast<UINT>(c->id);
    item.pDC = &dc;
    // The cairo context has its origin at the widget's corner, so the item's rectangle starts at
    // 0, 0 and not at the button's place in the dialog.
    item.rcItem = {0, 0, gtk_widget_get_allocated_width(widget),
                   gtk_widget_get_allocated_height(widget)};
    const GtkStateFlags state = gtk_widget_get_state_flags(widget);
    // The states combine as bits: a button both pressed and focused gives 0x0001 | 0x0010 =
    // 0x0011.
    item.itemState = ((state & GTK_STATE_FLAG_ACTIVE) != 0 ? ODS_SELECTED : 0) |
                     (gtk_widget_has_focus(widget) ? ODS_FOCUS : 0) |
                     (gtk_widget_is_sensitive(widget) ? 0 : ODS_DISABLED);
    c->bound->DrawItem(&item);
    return TRUE;
}

void onMenuItem(GtkMenuItem* item, gpointer dialog) {
    // ShowSystemMenu stored the command number on the item as pointer-sized data.
    const UINT id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command"));
    static_cast<CDialog*>(dialog)->OnSysCommand(id, 0);
}

} // namespace

// Binds a member object to its control on the first exchange; the null check lets later UpdateData
// calls pass through without attaching again.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.Control() == nullptr)
        control.Attach(pDX->m_pDlgWnd->FindControl(id));
}

bool CMenu::AppendMenu(UINT flags, UINT id, const std::string& text) {
    items.push_back({flags, id, text});
    return true;
}

CDialog::CDialog(UINT id) : templateId(id) {}

CDialog::~CDialog() = default;

GtkWindow* CDialog::ActiveWindow() {
    return gRunning.empty() ? nullptr : gRunning.back();
}

// Searches in template order, so the first control wins when several share an id; null when the
// template has none with it.
AfxControl* CDialog::FindControl(int id) {
    for (const auto& control : controls) {
        if (control->id == id)
            return control.get();
    }
    return nullptr;
}

// The first data exchange, which is where DDX_Control binds the member objects. An override that
// uses those objects needs this to have run first.
bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return true;
}

bool CDialog::OnCommand(int id, UINT code) {
    // The code is checked as well as the id, because the numbers overlap: CBN_SELCHANGE and IDOK
    // are both 1. False tells the caller that nothing was handled here.
    if (code != BN_CLICKED || (id != IDOK && id != IDCANCEL))
        return false;
    if (id == IDOK)
        OnOK();
    else
        OnCancel();
    return true;
}

// The menu belongs to the dialog and is emptied at the end of DoModal, so its items have to be
// added again for each run.
CMenu* CDialog::GetSystemMenu(bool) {
    return &systemMenu;
}

void CDialog::SetIcon(CBitmap* icon, bool) {
    // Works only while DoModal has a window; before and after that the call does nothing.
    if (window == nullptr || icon == nullptr || !icon->IsLoaded())
        return;
    cairo_surface_t* surface = icon->Surface();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0,
                                                    cairo_image_surface_get_width(surface),
                                                    cairo_image_surface_get_height(surface));
    gtk_window_set_icon(GTK_WINDOW(window), pixbuf);
    // The window holds its own reference to the icon, so this one is given back.
    g_object_unref(pixbuf);
}

void CDialog::ShowSystemMenu() {
    if (systemMenu.items.empty())
        return;
    GtkWidget* menu = gtk_menu_new();
    for (const CMenu::Item& entry : systemMenu.items) {
        GtkWidget* item = (entry.flags & MF_SEPARATOR) != 0
                              ? gtk_separator_menu_item_new()
                              : gtk_menu_item_new_with_mnemonic(withMnemonic(entry.text).c_str());
        g_object_set_data(G_OBJECT(item), "command", GUINT_TO_POINTER(entry.id));
        if ((entry.flags & MF_SEPARATOR) == 0)
            g_signal_connect(item, "activate", G_CALLBACK(onMenuItem), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_widget_show_all(menu);
    // Attaching ties the menu's life to the window: it is destroyed along with it.
    gtk_menu_attach_to_widget(GTK_MENU(menu), window, nullptr);
    // With no event given, GTK takes the pointer position from the event being handled, here the
    // button press that led to this call.
    gtk_menu_popup_at_pointer(GTK_MENU(menu), nullptr);
}

// Creates the widgets of one template entry and places them in the fixed container. The outer
// widget gets the position and size, the inner one holds the content; they differ only for the
// read-only edit, whose text view sits in a scrolled window.
void CDialog::addControl(const DialogControl& c) {
    auto control = std::make_unique<AfxControl>();
    control->id = c.id;
    control->kind = c.kind;
    control->dialog = this;
    control->text = c.text;
    GtkWidget* outer = nullptr;
    GtkWidget* inner = nullptr;
    switch (c.kind) {
    case ControlKind::ReadOnlyEdit:
        outer = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(outer), GTK_SHADOW_IN);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(outer), GTK_POLICY_NEVER,
                                       GTK_POLICY_AUTOMATIC);
        inner = gtk_text_view_new();
        gtk_text_view_set_editable(GTK_TEXT_VIEW(inner), FALSE);
        gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(inner), FALSE);
        // A word longer than the line is broken, as the edit breaks it.
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(inner), GTK_WRAP_WORD_CHAR);
        gtk_text_view_set_left_margin(GTK_TEXT_VIEW(inner), kEditMargin);
        gtk_text_view_set_right_margin(GTK_TEXT_VIEW(inner), kEditMargin);
        gtk_text_view_set_top_margin(GTK_TEXT_VIEW(inner), kEditMargin);
        gtk_container_add(GTK_CONTAINER(outer), inner);
        break;
    case ControlKind::GroupBox:
        outer = inner = gtk_frame_new(c.text);
        break;
    case ControlKind::Static:
    case ControlKind::CentredStatic:
        outer = inner = gtk_label_new(c.text);
        gtk_label_set_xalign(GTK_LABEL(inner), c.kind == ControlKind::Static ? 0.0f : 0.5f);
        gtk_label_set_yalign(GTK_LABEL(inner), 0.0f);
        break;
    case ControlKind::DropDownList:
        outer = inner = gtk_combo_box_text_new();
        // The theme's wide padding would leave the rows too little of the box.
        AfxApplyCss(outer, "button { padding-left: 2px; padding-right: 2px; }");
        // Long rows are cut, and ask for no width of their own: the box,
        // and with it the dialog, keeps the template's width.
        for (GList* cell = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(inner)); cell != nullptr;
             cell = g_list_delete_link(cell, cell))
            g_object_set(cell->data, "ellipsize", PANGO_ELLIPSIZE_END, "max-width-chars", 1,
                         nullptr);
        // The signal keeps the record's address. Moving the unique_ptr into the list below leaves
        // the record where it is, so the address stays good.
        control->changedHandler =
            g_signal_connect(inner, "changed", G_CALLBACK(onChanged), control.get());
        break;
    case ControlKind::OwnerDrawButton:
        outer = inner = gtk_button_new();
        AfxApplyCss(outer, "* { min-width: 0; min-height: 0; padding: 0; border-width: 0; }");
        g_signal_connect(inner, "draw", G_CALLBACK(onDrawItem), control.get());
        g_signal_connect(inner, "clicked", G_CALLBACK(onClicked), control.get());
        break;
    case ControlKind::PushButton:
        outer = inner = gtk_button_new_with_label(c.text);
        g_signal_connect(inner, "clicked", G_CALLBACK(onClicked), control.get());
        break;
    case ControlKind::Window:
        return;
    }
    // Template coordinates are dialog units; buildWindow must have set the base units before the
    // first control is added.
    const CRect place = MapDialogRect(units, c.left, c.top, c.width, c.height);
    // A drop-down list's height counts its open list; closed it is one row.
    gtk_widget_set_size_request(outer, place.Width(),
                                c.kind == ControlKind::DropDownList ? -1 : place.Height());
    gtk_fixed_put(GTK_FIXED(fixed), outer, place.left, place.top);
    gtk_widget_show_all(outer);
    control->outer = outer;
    control->inner = inner;
    controls.push_back(std::move(control));
}

// Builds the whole window but leaves it hidden, so DoModal can fill and colour it before it is
// first seen.
void CDialog::buildWindow(const DialogTemplate& t) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    self.kind = ControlKind::Window;
    self.dialog = this;
    self.outer = self.inner = window;
    // The dialog is a control of its own, with the window as its widget. It has to be attached
    // before SetWindowText can reach that widget.
    Attach(&self);
    SetWindowText(t.caption);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    // DoModal adds this window to the running list only after building it, so the innermost entry
    // is still the dialog that opened this one, or null for the first.
    GtkWindow* owner = ActiveWindow();
    if (owner != nullptr) {
        gtk_window_set_transient_for(GTK_WINDOW(window), owner);
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    } else {
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    }
    fixed = gtk_fixed_new();
    const LOGFONT font = AfxDialogFont(t.fontPoints, t.fontFace);
    // The base units come from the dialog's font, so a larger font scales the window and its
    // controls together.
    units = AfxDialogBaseUnits(font);
    const CRect size = MapDialogRect(units, 0, 0, t.width, t.height);
    gtk_widget_set_size_request(fixed, size.Width(), size.Height());
    gtk_container_add(GTK_CONTAINER(window), fixed);
    gtk_widget_show(fixed);
    for (size_t i = 0; i < t.controlCount; ++i)
        addControl(t.controls[i]);
    // Comes after the controls are added, because the style goes to the widgets that are inside
    // the window at this moment.
    AfxApplyCss(window, AfxFontCss(font));
    // A window receives only the event types it asks for; onButtonPress needs the button presses.
    gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(window, "button-press-event", G_CALLBACK(onButtonPress), this);
}

// Each control asks the dialog for its colours once, after its set-up.
void CDialog::applyColours() {
    std::vector<AfxControl*> asking{&self};
    for (const auto& control : controls)
        asking.push_back(control.get());
    for (AfxControl* control : asking) {
        const UINT request = ctlColorOf(control->kind);
        // Buttons keep the toolkit's look or draw themselves.
        if (request == CTLCOLOR_BTN)
            continue;
        // OnCtlColor wants a window object, but many controls, such as plain labels, may have none
        // bound. A temporary one stands in and lets go of the control at the end of the round.
        CWnd unbound;
        CWnd* asker = control->bound != nullptr ? control->bound : &unbound;
        if (asker == &unbound)
            unbound.Attach(control);
        CDC dc;
        // Nothing is drawn on this DC: it only collects the colours the handler sets, which are
        // then read back as style rules.
        const HBRUSH brush = OnCtlColor(&dc, asker, request);
        const std::string css = coloursCss(dc, brush);
        if (!css.empty())
            AfxApplyCss(control->outer, "* {" + css + "}");
        if (control->kind == ControlKind::DropDownList) {
            // The open list is a window of its own.
            CDC listDc;
            CWnd list;
            // The handler runs while the arguments are evaluated, so listDc already holds its
            // colours when coloursCss reads them. The list object has no control attached, so a
            // handler can go only by the request code.
            const std::string listCss = coloursCss(listDc, OnCtlColor(&listDc, &list, CTLCOLOR_LISTBOX));
            if (!listCss.empty()) {
                GtkCssProvider* provider = gtk_css_provider_new();
                const std::string rules = "menu, menu menuitem {" + listCss + "}";
                gtk_css_provider_load_from_data(provider, rules.c_str(), -1, nullptr);
                // The popup lies outside the combo box's widget tree, so its rule is installed for
                // the screen. It selects by the menu node, and so applies to other GTK menus of
                // the process too.
                gtk_style_context_add_provider_for_screen(
                    gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
                g_object_unref(provider);
            }
        }
        unbound.Detach();
    }
}

// Returns the value given to EndDialog, or -1 when there is no application object or no template
// with this id.
int CDialog::DoModal() {
    const DialogTemplate* t =
        AfxGetApp() != nullptr ? AfxGetApp()->FindDialogTemplate(templateId) : nullptr;
    if (t == nullptr)
        return -1;
    // Reset on each run, so the same object can be shown again; IDCANCEL is the result unless
    // EndDialog sets another.
    ended = false;
    result = IDCANCEL;
    buildWindow(*t);
    gRunning.push_back(GTK_WINDOW(window));
    OnInitDialog();
    // OnInitDialog may already have called EndDialog. The window is then not shown and no loop is
    // started, since nothing would be left to stop it.
    if (!ended) {
        applyColours();
        gtk_widget_show(window);
        running = true;
        gtk_main();
        running = false;
    }
    gRunning.pop_back();
    // Bound objects let go while their records still exist. The window goes next, and the records
    // its signal handlers point to are freed only after that.
    for (const auto& control : controls) {
        if (control->bound != nullptr)
            control->bound->Detach();
    }
    Detach();
    gtk_widget_destroy(window);
    window = fixed = nullptr;
    controls.clear();
    systemMenu.items.clear();
    return result;
}

void CDialog::EndDialog(int dialogResult) {
    // Stored before the check, so the last call decides the result: EndDialog(IDOK) followed by
    // EndDialog(IDCANCEL) before the loop returns gives 2.
    result = dialogResult;
    if (ended)
        return;
    ended = true;
    // gtk_main_quit stops the innermost loop. Called during OnInitDialog, when this dialog has no
    // loop yet, it would end the loop of the dialog that opened it.
    if (running)
        gtk_main_quit();
}
