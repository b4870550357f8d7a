#pragma once

// Numbers of the wizard's resources, commands and controls.

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDS_ABOUTBOX = 101;
constexpr unsigned IDD_FIRMWAREWIZARD_DIALOG = 102;
constexpr unsigned IDB_LOGO = 129;
constexpr unsigned IDB_BUTTON = 134;
constexpr unsigned IDB_BUTTON_GLOW = 135;
constexpr unsigned IDR_MAINFRAME = 136;
constexpr unsigned IDB_WIDE_BUTTON = 138;
constexpr unsigned IDB_WIDE_BUTTON_GLOW = 139;
constexpr unsigned IDB_WIDE_BUTTON_DARK = 140;

// The About item of the system menu; commands 16 to 31 open the box.
constexpr unsigned IDM_ABOUTBOX = 0x0010;
constexpr unsigned IDM_ABOUTBOX_LAST = 0x001F;

constexpr int IDC_LOGO = 1000;
constexpr int IDC_LEGAL_NOTICE = 1001;
constexpr int IDC_HELP = 1002;
constexpr int IDC_EXIT = 1003;
constexpr int IDC_FIRMWARE_GROUP = 1004;
constexpr int IDC_DRIVE_LIST = 1006;
constexpr int IDC_COPY = 1007;
constexpr int IDC_REFRESH = 1009;
constexpr int IDC_SELECT_DRIVE = 1016;
constexpr int IDC_INSTRUCTIONS = 1017;
constexpr int IDC_NEXT = 1018;
constexpr int IDC_COPY_ANOTHER = 1020;
constexpr int IDC_CONTINUE = 1021;
