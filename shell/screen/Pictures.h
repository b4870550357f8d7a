#pragma once

// The program's own pictures, RGB565 records drawn at build time by
// shell/screen/pictures/make_pictures.py. Their sizes are the ones the layouts
// are built on (Layout.h); each button comes released and pressed.

#include "platform/peg/PegBitmap.h"

// 95 x 35: the standard button (message boxes, OK).
extern const PegBitmap kStandardButton;
extern const PegBitmap kStandardButtonPressed;
// 188 x 35: the wide button.
extern const PegBitmap kWideButton;
extern const PegBitmap kWideButtonPressed;
// 188 x 35: a menu row, also as the remembered row and as a row that
// cannot be chosen.
extern const PegBitmap kRowButton;
extern const PegBitmap kRowButtonPressed;
extern const PegBitmap kRowButtonHighlighted;
extern const PegBitmap kRowButtonDisabled;

// 32 x 32: the corner buttons.
extern const PegBitmap kHomeButton;
extern const PegBitmap kHomeButtonPressed;
extern const PegBitmap kHelpButton;
extern const PegBitmap kHelpButtonPressed;
extern const PegBitmap kDoneButton;
extern const PegBitmap kDoneButtonPressed;
extern const PegBitmap kCloseButton;
extern const PegBitmap kCloseButtonPressed;
extern const PegBitmap kBackButton;
extern const PegBitmap kBackButtonPressed;
extern const PegBitmap kMenuButton;
extern const PegBitmap kMenuButtonPressed;

// 220 x 195: the panel behind a menu.
extern const PegBitmap kMenuPanel;
// 44 x 44: the main menu's four buttons, without texts.
extern const PegBitmap kInspectionMenuButton;
extern const PegBitmap kInspectionMenuButtonPressed;
extern const PegBitmap kImagerMenuButton;
extern const PegBitmap kImagerMenuButtonPressed;
extern const PegBitmap kLogsMenuButton;
extern const PegBitmap kLogsMenuButtonPressed;
extern const PegBitmap kSystemMenuButton;
extern const PegBitmap kSystemMenuButtonPressed;

// Keys of the on-screen keyboards: 24 x 27 (character and cursor keys),
// 63 x 25 (page), 40 x 25 (case), 50 x 50 (digits), 95 x 25 (Clear).
extern const PegBitmap kKeyboardKey;
extern const PegBitmap kKeyboardKeyPressed;
extern const PegBitmap kCursorLeftKey;
extern const PegBitmap kCursorLeftKeyPressed;
extern const PegBitmap kCursorRightKey;
extern const PegBitmap kCursorRightKeyPressed;
extern const PegBitmap kPageKey;
extern const PegBitmap kPageKeyPressed;
extern const PegBitmap kCaseKey;
extern const PegBitmap kCaseKeyPressed;
extern const PegBitmap kDigitKey;
extern const PegBitmap kDigitKeyPressed;
extern const PegBitmap kClearKey;
extern const PegBitmap kClearKeyPressed;
// 24 x 27: the keyboard's backspace and space keys.
extern const PegBitmap kBackspaceKey;
extern const PegBitmap kBackspaceKeyPressed;
extern const PegBitmap kSpaceKey;
extern const PegBitmap kSpaceKeyPressed;

// 25 x 25: the slider panel's decrease and increase buttons.
extern const PegBitmap kSliderDecrease;
extern const PegBitmap kSliderDecreasePressed;
extern const PegBitmap kSliderIncrease;
extern const PegBitmap kSliderIncreasePressed;

// 47 x 41: the step buttons of the progress window.
extern const PegBitmap kStepDownButton;
extern const PegBitmap kStepDownButtonPressed;
extern const PegBitmap kStepUpButton;
extern const PegBitmap kStepUpButtonPressed;

// The action list view: a row's face 272 x 25 (stretched to the list's
// width), the handle at a row's end 35 x 25 (no row open, this row open)
// and 35 x 26 (another row open), and the four buttons of an open row,
// 35 x 20: delete, rename, move down, move up.
extern const PegBitmap kListRow;
extern const PegBitmap kListRowPressed;
extern const PegBitmap kListHandleClosed;
extern const PegBitmap kListHandleOpen;
extern const PegBitmap kListHandleOther;
extern const PegBitmap kListDeleteButton;
extern const PegBitmap kListDeleteButtonPressed;
extern const PegBitmap kListRenameButton;
extern const PegBitmap kListRenameButtonPressed;
extern const PegBitmap kListDownButton;
extern const PegBitmap kListDownButtonPressed;
extern const PegBitmap kListUpButton;
extern const PegBitmap kListUpButtonPressed;
// 32 x 32: the home screen's display-mode button (annotated image, image
// alone, statistics), Manual Trigger, zoom in and out, and the region
// editing buttons (add mask, delete mask, shape).
extern const PegBitmap kDisplayAnnotatedButton;
extern const PegBitmap kDisplayAnnotatedButtonPressed;
extern const PegBitmap kDisplayPlainButton;
extern const PegBitmap kDisplayPlainButtonPressed;
extern const PegBitmap kDisplayStatisticsButton;
extern const PegBitmap kDisplayStatisticsButtonPressed;
extern const PegBitmap kTriggerButton;
extern const PegBitmap kTriggerButtonPressed;
extern const PegBitmap kZoomInButton;
extern const PegBitmap kZoomInButtonPressed;
extern const PegBitmap kZoomOutButton;
extern const PegBitmap kZoomOutButtonPressed;
extern const PegBitmap kAddMaskButton;
extern const PegBitmap kAddMaskButtonPressed;
extern const PegBitmap kDeleteMaskButton;
extern const PegBitmap kDeleteMaskButtonPressed;
// The shape button shows the selected mask's shape: circle, rectangle,
// ellipse.
extern const PegBitmap kShapeButton;
extern const PegBitmap kShapeButtonPressed;
extern const PegBitmap kShapeRectangleButton;
extern const PegBitmap kShapeRectangleButtonPressed;
extern const PegBitmap kShapeEllipseButton;
extern const PegBitmap kShapeEllipseButtonPressed;

// The status bar: its tool button, 188 x 33, and its 33 x 33 icons: pass,
// the failure of each status type (and of any other), and the busy sensor.
extern const PegBitmap kToolButton;
extern const PegBitmap kToolButtonPressed;
extern const PegBitmap kStatusPassIcon;
extern const PegBitmap kStatusFailIcon;
extern const PegBitmap kStatusType1Icon;
extern const PegBitmap kStatusType2Icon;
extern const PegBitmap kStatusType3Icon;
extern const PegBitmap kStatusType4Icon;
extern const PegBitmap kStatusType5Icon;
extern const PegBitmap kStatusType7Icon;
extern const PegBitmap kSensorBusyIcon;

// The log viewers. 32 x 32: the time-column button, collapsing the column
// (a table with a minus sign) or expanding it (with a plus sign).
extern const PegBitmap kTableCollapseButton;
extern const PegBitmap kTableCollapseButtonPressed;
extern const PegBitmap kTableExpandButton;
extern const PegBitmap kTableExpandButtonPressed;
// The channel log's icons: 18 x 18 arrows (up a request, down a response)
// and hourglass, 16 x 16 balls (channel events).
extern const PegBitmap kLogRedUpArrow;
extern const PegBitmap kLogGreenUpArrow;
extern const PegBitmap kLogYellowUpArrow;
extern const PegBitmap kLogRedDownArrow;
extern const PegBitmap kLogGreenDownArrow;
extern const PegBitmap kLogYellowDownArrow;
extern const PegBitmap kLogLightGreenBall;
extern const PegBitmap kLogDarkGreenBall;
extern const PegBitmap kLogHourglass;
// 20 x 19: a row's detail button; 40 x 32: the detail view's step buttons.
extern const PegBitmap kLogDetailButton;
extern const PegBitmap kLogDetailButtonPressed;
extern const PegBitmap kLogPreviousButton;
extern const PegBitmap kLogPreviousButtonPressed;
extern const PegBitmap kLogNextButton;
extern const PegBitmap kLogNextButtonPressed;

// 25 x 25: the arrow that opens a deeper screen from a row.
extern const PegBitmap kArrowButton;
extern const PegBitmap kArrowButtonPressed;

// The stored-inspection screens: the name editor's pen (25 x 25) and the
// two faces of the list's sort-order button (32 x 32).
extern const PegBitmap kPenButton;
extern const PegBitmap kPenButtonPressed;
extern const PegBitmap kSortByNameButton;
extern const PegBitmap kSortByNameButtonPressed;
extern const PegBitmap kSortBySlotButton;
extern const PegBitmap kSortBySlotButtonPressed;

// The statistics pages: 25 x 25 previous-page arrow (the next page takes
// kArrowButton); the table's 14 x 14 icons (expander, up and down arrow,
// not-equal sign, clock) and the 20 x 19 arrow of its action rows.
extern const PegBitmap kPagePreviousButton;
extern const PegBitmap kPagePreviousButtonPressed;
extern const PegBitmap kStatExpandedIcon;
extern const PegBitmap kStatCollapsedIcon;
extern const PegBitmap kStatTooHighIcon;
extern const PegBitmap kStatTooLowIcon;
extern const PegBitmap kStatNotEqualIcon;
extern const PegBitmap kStatClockIcon;
extern const PegBitmap kStatArrowButton;
extern const PegBitmap kStatArrowButtonPressed;

// The PROFINET module map: an empty subslot and a plugged submodule, 36 x 36,
// and the body of its submodule dialog, 300 x 236.
extern const PegBitmap kModuleEmptySymbol;
extern const PegBitmap kModulePluggedSymbol;
extern const PegBitmap kModuleDialogBody;

// 30 x 30: the touch calibration's marker, a red dot with a white cross.
extern const PegBitmap kCalibrationMarker;

// 32 x 32: the window icons of the four programs.
extern const PegBitmap kMaxoMarqProgramIcon;
extern const PegBitmap kMarqProgramIcon;
extern const PegBitmap kMaxoTolvProgramIcon;
extern const PegBitmap kTolvProgramIcon;

// 25 x 25: the log view's navigation bar's double arrows ("<<", ">>").
extern const PegBitmap kLogNavFastPrevious;
extern const PegBitmap kLogNavFastPreviousPressed;
extern const PegBitmap kLogNavFastNext;
extern const PegBitmap kLogNavFastNextPressed;
