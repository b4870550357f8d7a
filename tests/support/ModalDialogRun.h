#pragma once

// Runs a dialog of the dialog library in a test: the user's steps run inside
// its modal loop once it shows, after the toolkit settled it.

#include "platform/mfc/CDialog.h"

#include <gtk/gtk.h>

#include <functional>

// Ends the dialog with `closeWith` after the steps, unless that is 0 (the
// steps end it). The dialog's result, or 0 when it never showed.
inline int RunModalDialog(CDialog& dialog, void (*settle)(), const std::function<void()>& steps,
                          int closeWith) {
    struct Run {
        CDialog* dialog;
        void (*settle)();
        const std::function<void()>* steps;
        int closeWith;
        bool ran;
    } run{&dialog, settle, &steps, closeWith, false};
    const guint source = g_idle_add(
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Run*>(data);
            r->ran = true;
            r->settle();
            (*r->steps)();
            if (r->closeWith != 0)
                r->dialog->EndDialog(r->closeWith);
            return G_SOURCE_REMOVE;
        },
        &run);
    const int result = dialog.DoModal();
    if (!run.ran)
        g_source_remove(source);
    return run.ran ? result : 0;
}
