/*
 * Declares the dialog that takes the user through the values of WizardStep. Overrides of CDialog's
 * virtual functions receive set-up, commands, system commands and colour requests, while the
 * handlers without parameters cover single actions. Control, font and brush objects are members,
 * so they last as long as the dialog does.
 */
#pragma once

#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"
#include "wizard/CaptionBitmapButton.h"
#include "wizard/DriveRows.h"
#include "wizard/WizardTexts.h"

#include <string>
#include <vector>

// The wizard's one dialog: it shows the image found, lets the user choose
// a USB flash drive and copies the image onto it, in steps.
class CFirmwareWizardDlg : public CDialog {
public:
    CFirmwareWizardDlg();

    void SetWizardStep(WizardStep step);
    void ShowDriveSelection(bool show);
    bool FillDriveList();

private:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, UINT code) override;
    // Windows uses the low four bits of a system command itself, so ids 0x10 to 0x1F count as one
    // command once those bits are masked off.
    void OnSysCommand(UINT id, long param) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor) override;

    void OnExit();
    void OnHelp();
    void OnOpenHelpPdf();
    void OnCopyFirmware();
    void OnDriveSelChange();
    void OnRefreshDrives();
    void OnNextBack();
    void OnCopyAnother();
    void OnContinue();

    void setUpButtons();
    void setUpFonts();
    std::string versionText() const;
    std::string selectedRowText() const;

    CEdit m_instructions;
    CButton m_firmwareGroup;
    CStatic m_selectDrive;
    CComboBox m_driveList;
    CCaptionBitmapButton m_refresh;
    CCaptionBitmapButton m_copy;
    CCaptionBitmapButton m_continue;
    CCaptionBitmapButton m_copyAnother;
    CCaptionBitmapButton m_exit;
    CCaptionBitmapButton m_help;
    CCaptionBitmapButton m_next;
    CCaptionBitmapButton m_logo;
    CStatic m_legalNotice;

    // A brush returned from OnCtlColor is painted with after the call, so it must outlive the
    // handler.
    CBrush m_blackBrush;
    CFont m_font10;
    CFont m_font8;
    CFont m_font13;
    HCURSOR m_savedCursor = nullptr;
    CBitmap m_icon;

    std::string commandLine;
    std::vector<DriveRow> driveRows;
};
