/*
 * Leads the user through an introduction, four corner points and a closing page, all in one window
 * whose children are shown or hidden per page. Begin sets up the introduction, onStart moves to
 * the first point, nextStep advances with each point taken, and finish leaves for the home screen.
 * The page is known from step, which counts the points taken, and from a flag for the whole
 * program that says whether points are being collected. Call Begin before each showing, because it
 * resets both and undoes what an earlier run left behind.
 */
#include "gui/system/TouchScrnCal.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegTextBox.h"
#include "platform/peg/PegTextButton.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <string>

namespace {

constexpr uint16_t kInstructionsId = 0;
constexpr uint16_t kStartId = 1;
constexpr uint16_t kCancelId = 3;
constexpr uint16_t kTargetId = 4;
constexpr uint16_t kDoneId = 5;

constexpr uint16_t kIntroSid = 1622;
constexpr uint16_t kTapDotSid = 1623;
constexpr uint16_t kStartSid = 1546;
constexpr uint16_t kCancelSid = 107;
constexpr uint16_t kDoneSid = 610;

constexpr uint16_t kInstructionsStyle = 0x2481;
constexpr uint16_t kTargetStyle = 0xA081;
constexpr COLORVAL kInstructionsColour = 23;
constexpr COLORVAL kTargetRed = 0xB800;

constexpr int32_t kOuterInsetX = 5;
constexpr int32_t kOuterTop = 35;
constexpr int32_t kOuterBottom = 45;
constexpr int32_t kInnerInset = 55;

// Kept outside the class so that IsTouchCalibrating can answer without a window. onStart sets it;
// Begin, the last point and finish clear it.
bool gCalibrating = false;

DualTextButton* calButton(uint16_t id, uint16_t sid) {
    return new DualTextButtonExt(PegRect(), id, &kStandardButton, &kStandardButtonPressed, sid, 0,
                                 kStyleEnabled);
}

// Counts from 1: point 2 gives "STEP 2", an empty line and the tap instruction.
std::u16string stepText(int32_t point) {
    return u"STEP " + IntToText(point) + u"\r\n\r\n" + SidString(kTapDotSid);
}

} // namespace

bool IsTouchCalibrating() {
    return gCalibrating;
}

// The children are created here but not added; Begin links those of the first page through
// SetChildVisible. The rectangles of the points are worked out once, from the window's rectangle
// at this time.
TouchScrnCal::TouchScrnCal()
    : PegWindow(LogicalScreenRect(), 0, kFrameThin),
      instructions(new PegTextBox(PegRect(), kInstructionsId, kInstructionsStyle,
                                  LookupSidText(kIntroSid), 0, &kLatinFont17)),
      startButton(calButton(kStartId, kStartSid)), cancelButton(calButton(kCancelId, kCancelSid)),
      doneButton(calButton(kDoneId, kDoneSid)),
      target(new PegTextButton(PegRect(), u"O", kTargetId, kTargetStyle)),
      marker(new PegIcon(PegRect(), &kCalibrationMarker)) {
    SetColor(kWhite);
    instructions->SetColor(kWhite);
    instructions->SetTextColors(kInstructionsColour, kInstructionsColour);
    target->SetColor(kTargetRed);
    target->SetTextColors(kWhite, kWhite);
    startButton->Resize(GetBottomLeftButtonRect());
    cancelButton->Resize(GetBottomRightButtonRect());
    doneButton->Resize(GetBottomCenterButtonRect());
    computePoints();
}

// A page keeps some children hidden; they are still this window's, and a
// shown child unlinks itself.
TouchScrnCal::~TouchScrnCal() {
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (PegThing* child :
         {static_cast<PegThing*>(instructions), static_cast<PegThing*>(marker),
          static_cast<PegThing*>(target), static_cast<PegThing*>(startButton),
          static_cast<PegThing*>(cancelButton), static_cast<PegThing*>(doneButton)})
        delete child;
}

// The corners run clockwise from the top left, and showStep relies on that order. Each target is
// 16 pixels square, centred in a marker of 32: in the top left corner 18 to 33 inside 10 to 41,
// which leaves 8 pixels on each side. On a window from 0 to 319 the right-hand targets span 286 to
// 301.
void TouchScrnCal::computePoints() {
    const PegRect r = mReal;
    points = {{
        {PegRect(r.left + 18, r.top + 18, r.left + 33, r.top + 33),
         PegRect(r.left + 10, r.top + 10, r.left + 41, r.top + 41)},
        {PegRect(r.right - 33, r.top + 18, r.right - 18, r.top + 33),
         PegRect(r.right - 41, r.top + 10, r.right - 10, r.top + 41)},
        {PegRect(r.right - 33, r.bottom - 33, r.right - 18, r.bottom - 18),
         PegRect(r.right - 41, r.bottom - 41, r.right - 10, r.bottom - 10)},
        {PegRect(r.left + 18, r.bottom - 33, r.left + 33, r.bottom - 18),
         PegRect(r.left + 10, r.bottom - 41, r.left + 41, r.bottom - 10)},
    }};
}

// Takes the point number from 1 to kCalibrationPoints and uses it less one as the index; 0 would
// wrap to a huge index.
void TouchScrnCal::showStep(int32_t point) {
    instructions->DataSet(stepText(point).c_str());
    target->Resize(points[size_t(point - 1)].target);
    marker->Resize(points[size_t(point - 1)].marker);
}

void TouchScrnCal::Begin() {
    const PegRect r = mReal;
    instructions->DataSet(LookupSidText(kIntroSid));
    // onStart shrinks the instructions, so their full size must be restored for a second run.
    instructions->Resize(PegRect(r.left + kOuterInsetX, r.top + kOuterTop, r.right - kOuterInsetX,
                                 r.bottom - kOuterBottom));
    cancelButton->Resize(GetBottomRightButtonRect());
    target->Resize(points[0].target);
    marker->Resize(points[0].marker);
    SetChildVisible(this, instructions, true);
    SetChildVisible(this, startButton, true);
    SetChildVisible(this, cancelButton, true);
    // The visibility of all six children is set here, so it does not matter on which page the last
    // run ended.
    SetChildVisible(this, doneButton, false);
    SetChildVisible(this, target, false);
    SetChildVisible(this, marker, false);
    step = 0;
    gCalibrating = false;
}

void TouchScrnCal::onStart() {
    const PegRect r = mReal;
    SetChildVisible(this, startButton, false);
    SetChildVisible(this, cancelButton, false);
    // The text says step 1 while the step member stays 0, since no point has been taken yet.
    showStep(1);
    // An inset of 55 keeps the text clear of the markers, which reach 41 pixels in from the edges.
    instructions->Resize(PegRect(r.left + kInnerInset, r.top + kInnerInset, r.right - kInnerInset,
                                 r.bottom - kInnerInset));
    // The marker lies under the target, so the tap reaches the target.
    SetChildVisible(this, marker, true);
    SetChildVisible(this, target, true);
    gCalibrating = true;
    Invalidate();
    RedrawMainFrame();
}

// A point reported after the last one changes nothing.
void TouchScrnCal::nextStep() {
    if (step >= kCalibrationPoints)
        return;
    // Holds the number of points taken before this one. The first tap has 0 and shows point 2, the
    // third has 2 and shows point 4, and the fourth has 3 and brings up the Done button, with step
    // left at 4.
    const int32_t taken = step++;
    if (taken < kCalibrationPoints - 1) {
        showStep(taken + 2);
    } else {
        SetChildVisible(this, cancelButton, false);
        SetChildVisible(this, target, false);
        SetChildVisible(this, marker, false);
        // Cleared as soon as the last point is taken, not when Done is pressed.
        gCalibrating = false;
        SetChildVisible(this, doneButton, true);
    }
    Invalidate();
    RedrawMainFrame();
}

// Cancel and Done both end here. The window takes itself off its parent before home is shown;
// children still visible are put right by the next Begin.
void TouchScrnCal::finish() {
    SetChildVisible(this, instructions, false);
    SetChildVisible(this, startButton, false);
    SetChildVisible(this, cancelButton, false);
    SetChildVisible(this, target, false);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    gCalibrating = false;
    GoBackHome();
}

int TouchScrnCal::Message(const PegMessage& m) {
    // A point from the driver and a click on the target take the same path, so either one moves on
    // by one step.
    if (m.type == kMsgCalibrationPoint || m.type == SignalType(kTargetId, kSignalClicked)) {
        nextStep();
        return 0;
    }
    if (m.type == SignalType(kStartId, kSignalClicked)) {
        onStart();
        return 0;
    }
    if (m.type == SignalType(kCancelId, kSignalClicked) ||
        m.type == SignalType(kDoneId, kSignalClicked)) {
        finish();
        return 0;
    }
    return PegWindow::Message(m);
}
