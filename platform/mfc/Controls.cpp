/*
 * Draws bitmap buttons and runs drop-down lists. A button loads its faces once and picks one by
 * item state at each draw. A list keeps its rows twice, in the control's rows and in the GTK combo
 * box; adding and clearing change both, so that an index means the same row in either.
 */
#include "platform/mfc/Controls.h"

#include "platform/mfc/AfxGtk.h"
#include "platform/mfc/CDialog.h"

#include <strings.h>

bool CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    // Only the normal face decides the answer; an optional face that fails to load is passed over
    // by DrawItem.
    const bool loaded = m_bitmap.LoadBitmap(normal);
    if (selected != 0)
        m_bitmapSel.LoadBitmap(selected);
    if (focus != 0)
        m_bitmapFocus.LoadBitmap(focus);
    if (disabled != 0)
        m_bitmapDisabled.LoadBitmap(disabled);
    return loaded;
}

// The first state that has a loaded face wins: a button both selected and focused, with no
// selected face, gets the focus face.
void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
    const CBitmap* face = &m_bitmap;
    if ((item->itemState & ODS_SELECTED) != 0 && m_bitmapSel.IsLoaded())
        face = &m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) != 0 && m_bitmapFocus.IsLoaded())
        face = &m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) != 0 && m_bitmapDisabled.IsLoaded())
        face = &m_bitmapDisabled;
    item->pDC->StretchBlt(item->rcItem, *face);
}

namespace {

// The list's own changes send no selection-changed notification.
template <typename Change>
void quietly(AfxControl* control, Change change) {
    GtkWidget* combo = control->inner;
    // The handler id must belong to this same widget, and each block needs its unblock or later
    // selections by the user would go unnoticed.
    g_signal_handler_block(combo, control->changedHandler);
    change(GTK_COMBO_BOX_TEXT(combo));
    g_signal_handler_unblock(combo, control->changedHandler);
}

} // namespace

int CComboBox::AddString(const std::string& text) {
    AfxControl* control = Control();
    if (control == nullptr)
        return CB_ERR;
    size_t at = 0;
    // Stops at the first greater row, so equal names keep their order of arrival: "beta" added to
    // "Alpha", "Beta", "Gamma" lands at 2.
    while (at < control->rows.size() && strcasecmp(control->rows[at].c_str(), text.c_str()) <= 0)
        ++at;
    control->rows.insert(control->rows.begin() + static_cast<long>(at), text);
    quietly(control, [&](GtkComboBoxText* combo) {
        gtk_combo_box_text_insert_text(combo, static_cast<int>(at), text.c_str());
    });
    return static_cast<int>(at);
}

void CComboBox::ResetContent() {
    if (AfxControl* control = Control()) {
        control->rows.clear();
        quietly(control, [](GtkComboBoxText* combo) { gtk_combo_box_text_remove_all(combo); });
    }
}

int CComboBox::GetCount() const {
    return Control() != nullptr ? static_cast<int>(Control()->rows.size()) : 0;
}

int CComboBox::GetCurSel() const {
    if (Control() == nullptr)
        return CB_ERR;
    const int active = gtk_combo_box_get_active(GTK_COMBO_BOX(Control()->inner));
    return active < 0 ? CB_ERR : active;
}

int CComboBox::SetCurSel(int index) {
    AfxControl* control = Control();
    if (control == nullptr)
        return CB_ERR;
    // An index out of range, such as -1, clears the selection and answers CB_ERR.
    const bool inRange = index >= 0 && index < GetCount();
    quietly(control, [&](GtkComboBoxText* combo) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(combo), inRange ? index : -1);
    });
    return inRange ? index : CB_ERR;
}

void CComboBox::GetLBText(int index, std::string& text) const {
    // Otherwise the caller's text is left as it was.
    if (Control() != nullptr && index >= 0 && index < GetCount())
        text = Control()->rows[static_cast<size_t>(index)];
}
