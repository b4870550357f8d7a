#pragma once

// The application object of the dialog library: one per program, made as
// a global; AfxWinMain, called from main, opens the display and runs its
// InitInstance. Resources (dialog templates, strings, bitmaps, the icon)
// are the program's own and answered by its application class.

#include "platform/mfc/AfxTypes.h"

#include <string>

class CWnd;
struct DialogTemplate;

class CWinApp {
public:
    explicit CWinApp(const char* appName);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() { return false; }
    // The program's exit code.
    virtual int ExitInstance() { return 0; }

    virtual const DialogTemplate* FindDialogTemplate(UINT id) const { return nullptr; }
    virtual std::string LoadStringResource(UINT id) const { return std::string(); }
    virtual bool LoadBitmapResource(UINT id, AfxPixels& bitmap) const { return false; }

    // Nothing to switch on here: GTK's controls are always there and
    // always drawn in relief.
    void EnableControlContainer() {}
    void Enable3dControls() {}

    std::string m_pszAppName;
    // The arguments after the program's name, joined by single blanks.
    std::string m_lpCmdLine;
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// Runs the application object; the result is the program's exit code.
int AfxWinMain(int argc, char** argv);

std::string AfxCommandLine(int argc, char** argv);

// A modal box with an OK button over the active dialog, captioned with the
// program's name.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
