#include "platform/mfc/CWinApp.h"

#include "platform/mfc/CDialog.h"

#include <cstdio>
#include <gtk/gtk.h>

namespace {

CWinApp* gApp = nullptr;

} // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    gApp = this;
}

CWinApp::~CWinApp() {
    if (gApp == this)
        gApp = nullptr;
}

CWinApp* AfxGetApp() {
    return gApp;
}

std::string AfxCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    return line;
}

// GTK is opened without the arguments, so none of them is taken away from
// the program's command line. A program whose InitInstance answers true
// would run a message loop of its own; a dialog program runs its dialog
// inside InitInstance.
int AfxWinMain(int argc, char** argv) {
    if (gApp == nullptr)
        return 1;
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "%s: cannot open the display\n", gApp->m_pszAppName.c_str());
        return 1;
    }
    gApp->m_lpCmdLine = AfxCommandLine(argc, argv);
    gApp->InitInstance();
    return gApp->ExitInstance();
}

int AfxMessageBox(const std::string& text, UINT) {
    GtkWindow* parent = CDialog::ActiveWindow();
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                            GTK_BUTTONS_OK, "%s", text.c_str());
    const std::string caption = gApp != nullptr ? gApp->m_pszAppName : std::string();
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    if (parent == nullptr)
        gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return IDOK;
}
