/*
 * Drives the wizard's single dialog: it sets up the controls, moves between steps and starts the
 * copy. Button and list events enter through OnCommand, whose handlers combine SetWizardStep for
 * the instructions with calls that show, hide or enable controls. The rows behind the drive list
 * are kept in driveRows and matched by their text when copying, so list and rows must be filled
 * together. The command line saved at start-up decides where each later image search looks.
 */
#include "wizard/FirmwareWizardDlg.h"

#include "platform/drives/HostDrives.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Shell.h"
#include "wizard/FirmwareCopy.h"
#include "wizard/FirmwareCopyFlow.h"
#include "wizard/Resource.h"
#include "wizard/WizardAboutDlg.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr char kHelpDocument[] = "Quelo_HowTo_update_Firmware.pdf";
constexpr char kFontFace[] = "aerial";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One row of the table in setUpButtons. The pointer to member names a button without needing a
// dialog object, which lets the table be constexpr.
struct ButtonLook {
    CCaptionBitmapButton CFirmwareWizardDlg::*button;
    UINT normal, selected, focus, disabled;
    const char* caption;
};


// -(points x pixels per inch / 72): a character height in pixels.
void makeFont(CFont& font, int points, int pixelsPerInch) {
    LOGFONT face;
    GetDefaultGuiFont(face);
    face.lfFaceName = kFontFace;
    // Multiplying first keeps the precision: 10 points at 96 pixels per inch give 960 / 72 = 13,
    // so -13, while 96 / 72 taken first would be 1.
    face.lfHeight = -(points * pixelsPerInch / 72);
    font.CreateFontIndirect(face);
}

} // namespace

CFirmwareWizardDlg::CFirmwareWizardDlg() : CDialog(IDD_FIRMWAREWIZARD_DIALOG) {}

// Ties each control id to its member. The set-up in OnInitDialog works on these members, so a new
// control needs its line here before it can be used there.
void CFirmwareWizardDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INSTRUCTIONS, m_instructions);
    DDX_Control(pDX, IDC_FIRMWARE_GROUP, m_firmwareGroup);
    DDX_Control(pDX, IDC_SELECT_DRIVE, m_selectDrive);
    DDX_Control(pDX, IDC_DRIVE_LIST, m_driveList);
    DDX_Control(pDX, IDC_REFRESH, m_refresh);
    DDX_Control(pDX, IDC_COPY, m_copy);
    DDX_Control(pDX, IDC_CONTINUE, m_continue);
    DDX_Control(pDX, IDC_COPY_ANOTHER, m_copyAnother);
    DDX_Control(pDX, IDC_EXIT, m_exit);
    DDX_Control(pDX, IDC_HELP, m_help);
    DDX_Control(pDX, IDC_NEXT, m_next);
    DDX_Control(pDX, IDC_LOGO, m_logo);
    DDX_Control(pDX, IDC_LEGAL_NOTICE, m_legalNotice);
}

bool CFirmwareWizardDlg::OnCommand(int id, UINT code) {
    static constexpr CommandEntry<CFirmwareWizardDlg> kMessageMap[] = {
        {BN_CLICKED, IDC_EXIT, &CFirmwareWizardDlg::OnExit},
        {BN_CLICKED, IDC_HELP, &CFirmwareWizardDlg::OnHelp},
        {BN_CLICKED, IDC_COPY, &CFirmwareWizardDlg::OnCopyFirmware},
        {CBN_SELCHANGE, IDC_DRIVE_LIST, &CFirmwareWizardDlg::OnDriveSelChange},
        {BN_CLICKED, IDC_REFRESH, &CFirmwareWizardDlg::OnRefreshDrives},
        {BN_CLICKED, IDC_NEXT, &CFirmwareWizardDlg::OnNextBack},
        {BN_CLICKED, IDC_COPY_ANOTHER, &CFirmwareWizardDlg::OnCopyAnother},
        {BN_CLICKED, IDC_CONTINUE, &CFirmwareWizardDlg::OnContinue},
    };
    // The base class gets the command only when the table did not handle it.
    return AfxDispatchCommand(this, kMessageMap, id, code) || CDialog::OnCommand(id, code);
}

bool CFirmwareWizardDlg::OnInitDialog() {
    // The base call runs the data exchange that binds the control members, so it has to precede
    // all work on them.
    CDialog::OnInitDialog();
    // Must be stored before the first image search below; versionText and the copy read it later
    // as well.
    commandLine = AfxGetApp()->m_lpCmdLine;

    const std::string about = AfxGetApp()->LoadStringResource(IDS_ABOUTBOX);
    // Without the string resource the system menu simply gets no About entry.
    if (CMenu* menu = GetSystemMenu(false); menu != nullptr && !about.empty()) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }
    m_icon.LoadBitmap(IDR_MAINFRAME);
    SetIcon(&m_icon, true);
    SetIcon(&m_icon, false);
    m_blackBrush.CreateSolidBrush(kBlack);
    setUpButtons();
    setUpFonts();
    FillDriveList();

    const std::string image = FindFirmwareFile(commandLine);
    // With no image there is nothing to install, so the dialog reports the folder searched and
    // closes before any step is shown.
    if (image.empty()) {
        std::string folder;
        GetSearchFolder(commandLine, folder);
        AfxMessageBox(NoFirmwareMessage(folder));
        EndDialog(IDCANCEL);
        return true;
    }
    m_firmwareGroup.SetWindowText("Quelo Firmware " + GetFirmwareVersionText(image));

    // This step sets only the instructions, so the starting visibility of the buttons is arranged
    // here by hand.
    SetWizardStep(kStepIntroduction);
    m_exit.ShowWindow(SW_HIDE);
    m_help.ShowWindow(SW_HIDE);
    m_continue.ShowWindow(SW_SHOW);
    m_copyAnother.ShowWindow(SW_HIDE);
    ShowDriveSelection(false);
    return true;
}

void CFirmwareWizardDlg::setUpButtons() {
    // The bitmaps stand in the order normal, selected, focus, disabled. The logo is a button too:
    // the same bitmap in all four states and an empty caption keep its look constant.
    static constexpr ButtonLook kLooks[] = {
        {&CFirmwareWizardDlg::m_refresh, IDB_BUTTON, IDB_BUTTON_GLOW, IDB_BUTTON, IDB_BUTTON_GLOW,
         "Refresh"},
        {&CFirmwareWizardDlg::m_copy, IDB_WIDE_BUTTON, IDB_WIDE_BUTTON_GLOW, IDB_WIDE_BUTTON,
         IDB_WIDE_BUTTON_DARK, "Copy firmware to USB"},
        {&CFirmwareWizardDlg::m_continue, IDB_WIDE_BUTTON, IDB_WIDE_BUTTON_GLOW, IDB_WIDE_BUTTON,
         IDB_WIDE_BUTTON_DARK, "Continue"},
        {&CFirmwareWizardDlg::m_copyAnother, IDB_WIDE_BUTTON, IDB_WIDE_BUTTON_GLOW,
         IDB_WIDE_BUTTON, IDB_WIDE_BUTTON_DARK, "Copy Another"},
        {&CFirmwareWizardDlg::m_exit, IDB_BUTTON, IDB_BUTTON_GLOW, IDB_BUTTON, IDB_BUTTON_GLOW,
         "Exit"},
        {&CFirmwareWizardDlg::m_help, IDB_BUTTON, IDB_BUTTON_GLOW, IDB_BUTTON, IDB_BUTTON_GLOW,
         "Help"},
        {&CFirmwareWizardDlg::m_next, IDB_BUTTON, IDB_BUTTON_GLOW, IDB_BUTTON, IDB_BUTTON_GLOW,
         "Next"},
        {&CFirmwareWizardDlg::m_logo, IDB_LOGO, IDB_LOGO, IDB_LOGO, IDB_LOGO, ""},
    };
    for (const ButtonLook& look : kLooks) {
        CCaptionBitmapButton& button = this->*look.button;
        button.LoadBitmaps(look.normal, look.selected, look.focus, look.disabled);
        button.SetCaption(look.caption);
    }
}

// The fonts are members because a control goes on using the font it was given; a local one would
// be gone too early.
void CFirmwareWizardDlg::setUpFonts() {
    const int pixelsPerInch = CDC().GetDeviceCaps(LOGPIXELSY);
    makeFont(m_font10, 10, pixelsPerInch);
    makeFont(m_font8, 8, pixelsPerInch);
    makeFont(m_font13, 13, pixelsPerInch);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (CWnd* control : {static_cast<CWnd*>(&m_instructions), static_cast<CWnd*>(&m_selectDrive)})
        control->SetFont(&m_font10);
    m_legalNotice.SetFont(&m_font8);
    for (CWnd* control : {static_cast<CWnd*>(&m_driveList), static_cast<CWnd*>(&m_refresh),
                          static_cast<CWnd*>(&m_copy), static_cast<CWnd*>(&m_continue),
                          static_cast<CWnd*>(&m_copyAnother), static_cast<CWnd*>(&m_exit),
                          static_cast<CWnd*>(&m_help)})
        control->SetFont(&m_font13);
}

// Searches the folder again at each call, so the text follows the files present now and
// FirmwareFileList is rebuilt as a side effect.
std::string CFirmwareWizardDlg::versionText() const {
    return GetFirmwareVersionText(FindFirmwareFile(commandLine));
}

// Returns the string FillDriveList added, which is the key CopyFirmwareToRow looks up; check for
// CB_ERR before relying on it.
std::string CFirmwareWizardDlg::selectedRowText() const {
    std::string text;
    m_driveList.GetLBText(m_driveList.GetCurSel(), text);
    return text;
}

// The copied step also rearranges the buttons, while the introduction and drive steps leave that
// to their callers. The version is looked up only for steps whose text is given one.
void CFirmwareWizardDlg::SetWizardStep(WizardStep step) {
    switch (step) {
    case kStepIntroduction:
        m_instructions.SetWindowText(WizardStepText(step, versionText(), ""));
        break;
    case kStepChooseDrive:
        m_instructions.SetWindowText(WizardStepText(step, "", ""));
        break;
    case kStepCopied:
        ShowDriveSelection(false);
        m_exit.ShowWindow(SW_SHOW);
        m_help.ShowWindow(SW_HIDE);
        m_continue.ShowWindow(SW_HIDE);
        m_copyAnother.ShowWindow(SW_SHOW);
        // The list is hidden by now but keeps its selection, so the drive can still be named.
        m_instructions.SetWindowText(WizardStepText(step, versionText(), selectedRowText()));
        // The caption doubles as state: OnNextBack reads it to decide where to go, so changing
        // this word means changing the comparison there.
        m_next.SetCaption("Next");
        // SetCaption only stores the text; the repaint has to be asked for.
        m_next.Invalidate();
        break;
    case kStepShortInstructions:
        m_instructions.SetWindowText(WizardStepText(step, versionText(), ""));
        m_next.SetCaption("Back");
        m_next.Invalidate();
        break;
    }
    // Next has no step of its own that shows it.
    m_next.ShowWindow(SW_HIDE);
}

// The logo is the counterpart of the drive controls, visible exactly when they are hidden.
void CFirmwareWizardDlg::ShowDriveSelection(bool show) {
    const int state = show ? SW_SHOW : SW_HIDE;
    m_selectDrive.ShowWindow(state);
    m_refresh.ShowWindow(state);
    m_firmwareGroup.ShowWindow(state);
    m_driveList.ShowWindow(state);
    m_copy.ShowWindow(state);
    m_logo.ShowWindow(show ? SW_HIDE : SW_SHOW);
}

// Returns whether a drive was found. It disables Copy when there is none but does not enable it
// again; OnRefreshDrives and OnDriveSelChange do that.
bool CFirmwareWizardDlg::FillDriveList() {
    m_driveList.ResetContent();
    // Read again at each fill: drives come and go between Refreshes.
    const HostDrives host(HostDrives::RootFromEnvironment());
    driveRows = ListDriveRows(host);
    for (const DriveRow& row : driveRows)
        m_driveList.AddString(row.text);
    if (driveRows.empty()) {
        m_copy.EnableWindow(false);
        // The placeholder goes into the list only, and driveRows stays empty.
        m_driveList.AddString(kNoDriveRow);
    }
    m_driveList.SetCurSel(0);
    return !driveRows.empty();
}

HBRUSH CFirmwareWizardDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor) {
    const HBRUSH defaultBrush = CDialog::OnCtlColor(pDC, pWnd, ctlColor);
    const int id = pWnd->GetDlgCtrlID();
    // Tested by id before the switch, because the control type alone would give these two other
    // colours.
    if (id == IDC_LEGAL_NOTICE || id == IDC_DRIVE_LIST) {
        pDC->SetTextColor(kWhite);
        pDC->SetBkColor(kBlack);
        // The brush is a member, so it outlives this call and the painting that follows.
        return &m_blackBrush;
    }
    switch (ctlColor) {
    case CTLCOLOR_STATIC:
        pDC->SetTextColor(kWizardYellow);
        pDC->SetBkColor(kBlack);
        return &m_blackBrush;
    case CTLCOLOR_BTN:
        pDC->SetTextColor(kWizardYellow);
        pDC->SetBkMode(TRANSPARENT);
        return defaultBrush;
    case CTLCOLOR_LISTBOX:
        pDC->SetTextColor(kBlack);
        pDC->SetBkColor(kWhite);
        return defaultBrush;
    default:
        return &m_blackBrush;
    }
}

void CFirmwareWizardDlg::OnSysCommand(UINT id, long param) {
    // A range, since Windows uses the low four bits of a system command id for itself.
    if (id >= IDM_ABOUTBOX && id <= IDM_ABOUTBOX_LAST) {
        CWizardAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, param);
}

void CFirmwareWizardDlg::OnExit() {
    // Ends the process from inside DoModal: InitInstance does not resume, and its local dialog is
    // not destroyed.
    std::exit(0);
}

void CFirmwareWizardDlg::OnHelp() {
    OnOpenHelpPdf();
}

void CFirmwareWizardDlg::OnOpenHelpPdf() {
    std::string folder;
    // The document is looked for beside the program, so a folder given on the command line does
    // not affect it.
    GetProgramFolder(folder);
    const std::string path = folder + "/" + kHelpDocument;
    if (ShellOpenDocument(path) == ShellResult::FileNotFound)
        AfxMessageBox(HelpNotFoundMessage(path));
}

void CFirmwareWizardDlg::OnCopyFirmware() {
    m_savedCursor = GetCursor();
    SetCursor(LoadWaitCursor());
    SetCapture();
    // Stays empty when no row is chosen, which CopyFirmwareToRow reports as NoDriveSelected.
    std::optional<std::string> selected;
    if (m_driveList.GetCurSel() != CB_ERR)
        selected = selectedRowText();
    // The copy runs to its end within this call. The temporary HostDrives lives until the call
    // returns, long enough for the reference passed.
    const CopyOutcome outcome = CopyFirmwareToRow(
        selected, driveRows, HostDrives(HostDrives::RootFromEnvironment()), commandLine);
    // Cursor and mouse capture are given back before a message box can open, since the box needs
    // the mouse.
    SetCursor(m_savedCursor);
    m_savedCursor = nullptr;
    ReleaseCapture();

    if (outcome == CopyOutcome::Copied) {
        SetWizardStep(kStepCopied);
        return;
    }
    AfxMessageBox(CopyOutcomeMessage(outcome, selected.value_or("")));
    // Only a failed copy resets the step and the Copy button; the other outcomes leave the page as
    // it was.
    if (outcome == CopyOutcome::CopyFailed) {
        m_copy.EnableWindow(true);
        SetWizardStep(kStepChooseDrive);
    }
}

void CFirmwareWizardDlg::OnDriveSelChange() {
    SetWizardStep(kStepChooseDrive);
    m_copy.EnableWindow(m_driveList.GetCurSel() != CB_ERR);
}

void CFirmwareWizardDlg::OnRefreshDrives() {
    // When no drive is found the instructions stay unchanged and just the list shows the
    // placeholder.
    if (!FillDriveList()) {
        m_copy.EnableWindow(false);
        return;
    }
    SetWizardStep(kStepChooseDrive);
    m_copy.EnableWindow(true);
}

void CFirmwareWizardDlg::OnNextBack() {
    SetWizardStep(m_next.Caption() == "Next" ? kStepShortInstructions : kStepCopied);
}

// Shows the list as last filled, without a new scan; a drive removed meanwhile is caught when the
// copy checks it again.
void CFirmwareWizardDlg::OnCopyAnother() {
    SetWizardStep(kStepChooseDrive);
    m_exit.ShowWindow(SW_HIDE);
    m_help.ShowWindow(SW_HIDE);
    ShowDriveSelection(true);
    m_copyAnother.ShowWindow(SW_HIDE);
    m_continue.ShowWindow(SW_HIDE);
}

// Continue leads to the same page as Copy Another, so both buttons share one path.
void CFirmwareWizardDlg::OnContinue() {
    OnCopyAnother();
}
