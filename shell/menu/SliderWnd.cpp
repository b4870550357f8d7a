/*
 * Runs a panel that sets a single value or a low and high pair with a coarse slider, a zoomed
 * slider and two step buttons. SetMode calls Reset and then applies a row of the mode table, so
 * range, step, unit, offset and callback are set after it. Input arrives in Message: slider
 * changes and button clicks lead to UpdateValueText, which rewrites the text and may run
 * changeCallback, while pointer messages are shared out between the slider and the image pane. The
 * shown value is read from the coarse slider.
 */
#include "shell/menu/SliderWnd.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/ZoomSliderCtrl.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr uint16_t kButtonStyle = 32770 | 8;
constexpr int32_t kButtonSize = 25;
constexpr int32_t kButtonSide = 2;
constexpr int32_t kButtonAboveTrack = 7;
// A button covers columns 2 to 26 from the panel's side, so text starting at 29 leaves two free
// columns between them.
constexpr int32_t kValueTextSide = 29;
constexpr int32_t kFullRange = 30000;
constexpr int32_t kKeepWindow = -1;

// What each mode gives the sliders.
struct SliderMode {
    int32_t kind;
    int32_t handleStyle;
    int32_t scale;
    int32_t marksMode;
    bool zoom;
    int32_t zoomWindow; // kKeepWindow: unchanged
};

constexpr SliderMode kPlainMode{kSliderValue, kHandleAlternate, kScaleLinear, kMarksNone, false,
                                kKeepWindow};
constexpr SliderMode kLogValueMode{kSliderValue, kHandleAlternate, kScaleLog, kMarksNone, false,
                                   kKeepWindow};
// The index is the mode number, so the order of rows must match the mode constants in the header:
// row 5, for example, is the grey range of kSliderIntensityRange.
constexpr SliderMode kModes[] = {
    kPlainMode,
    {kSliderRange, kHandleBarOrAlternate, kScaleLog, kMarksTicks, true, kKeepWindow},
    kPlainMode,
    kLogValueMode,
    kPlainMode,
    {kSliderGreyRange, kHandleBarOrAlternate, kScaleLinear, kMarksIntervals, true, 25},
    {kSliderValueMarks, kHandleAlternate, kScaleLinear, kMarksTicks, false, 10},
    kLogValueMode,
    {kSliderValue, kHandleAlternate, kScaleLinear, kMarksNone, false, 36},
    {kSliderRange, kHandleAlternate, kScaleLog, kMarksTicks, true, kKeepWindow},
    {kSliderRange, kHandleAlternate, kScaleLog, kMarksTicks, true, kKeepWindow},
};
constexpr int32_t kModeCount = int32_t(std::size(kModes));
static_assert(kModeCount == 11, "modes 0 to 10");

// Copies each char to one UTF-16 unit, which is right for the ASCII text the time formats produce.
std::u16string widen(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

// A format other than kTimeMilliseconds is read as seconds. In milliseconds 1500 gives "1 sec :
// 500 ms" and 61250 gives "1m : 1s : 250ms"; in seconds 3725 gives "1 h : 2 m : 5 s", from 3725 /
// 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5.
std::u16string FormatSliderTime(int32_t v, int32_t format) {
    char text[48];
    if (format == kTimeMilliseconds) {
        if (v <= 999)
            std::snprintf(text, sizeof text, "%d ms", int(v));
        else if (v > 59999)
            std::snprintf(text, sizeof text, "%dm : %ds : %dms", int(v / 60000),
                          int(v % 60000 / 1000), int(v % 1000));
        else
            std::snprintf(text, sizeof text, "%d sec : %d ms", int(v / 1000), int(v % 1000));
    } else {
        if (v <= 59)
            std::snprintf(text, sizeof text, "%d sec", int(v));
        else if (v > 3599)
            std::snprintf(text, sizeof text, "%d h : %d m : %d s", int(v / 3600),
                          int(v % 3600 / 60), int(v % 60));
        else
            std::snprintf(text, sizeof text, "%d min : %d sec", int(v / 60), int(v % 60));
    }
    return widen(text);
}

SliderWnd::SliderWnd()
    : PegThing(GetSliderWndRect()),
      mZoom(new ZoomSliderCtrl(GetSliderWndRect(), kSliderPanelZoomId, kFullRange, 0,
                               kSliderValue, kHandleAlternate, kScaleLinear)),
      mDecrease(new DualTextButton(PegRect(0, 0, kButtonSize - 1, kButtonSize - 1),
                                   kSliderPanelDecreaseId, &kSliderDecrease,
                                   &kSliderDecreasePressed, uint16_t(0), uint16_t(0),
                                   kButtonStyle)),
      mIncrease(new DualTextButton(PegRect(0, 0, kButtonSize - 1, kButtonSize - 1),
                                   kSliderPanelIncreaseId, &kSliderIncrease,
                                   &kSliderIncreasePressed, uint16_t(0), uint16_t(0),
                                   kButtonStyle)),
      mValueText(new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyCenter, &kLatinFont17)) {
    SetColor(kBlack);
    mValueText->SetColor(kBlack);
    mValueText->SetTextColors(kRed, kRed);
    Add(mZoom);
    Add(mDecrease);
    Add(mIncrease);
    Add(mValueText);
    Reset();
    layout();
}

SliderWnd::~SliderWnd() {
    // While zoomed the buttons and the value text are off the panel.
    for (PegThing* t : {static_cast<PegThing*>(mDecrease), static_cast<PegThing*>(mIncrease),
                        static_cast<PegThing*>(mValueText)}) {
        if (t->Parent() == nullptr)
            delete t;
    }
}

void SliderWnd::Resize() {
    layout();
}

void SliderWnd::layout() {
    SetRect(GetSliderWndRect());
    // The slider goes first, because the buttons are placed above its coarse track. Rect edges are
    // inclusive: a track top of 100 puts the buttons at 69 to 93, which is 25 pixels.
    mZoom->Relayout(mReal);
    const int32_t bottom = mZoom->Coarse()->TrackRect().top - kButtonAboveTrack;
    const int32_t top = bottom - kButtonSize + 1;
    const int32_t left = mReal.left + kButtonSide;
    const int32_t right = mReal.right - kButtonSide;
    mDecrease->Resize(PegRect(left, top, left + kButtonSize - 1, bottom));
    mIncrease->Resize(PegRect(right - kButtonSize + 1, top, right, bottom));
    mValueText->Resize(
        PegRect(mReal.left + kValueTextSide, top, mReal.right - kValueTextSide, bottom));
}

// Puts back the panel's defaults, so a range, step, unit or callback set before Reset or SetMode
// is lost. The mode number and the title are left alone, and the sliders' kind stays until
// applyMode().
void SliderWnd::Reset() {
    AdvSliderCtrl& coarse = *mZoom->Coarse();
    AdvSliderCtrl& zoomed = *mZoom->Zoomed();
    mZoom->SetZoomed(false);
    SetRange(0, kFullRange);
    for (AdvSliderCtrl* s : {&coarse, &zoomed}) {
        s->displayLabels = false;
        s->gap = 10;
        s->value = 1;
    }
    mEnteredValue = 1;
    mZoom->displayOffset = 0;
    SetStep(1);
    mUnitText.clear();
    changeCallback = nullptr;
    reportWhileDragging = false;
    mTimeFormatOn = false;
}

void SliderWnd::SetMode(int32_t mode) {
    Reset();
    mMode = mode;
    applyMode();
}

void SliderWnd::applyMode() {
    // A number outside 0 to 10 gets the plain mode, though Mode() still returns the number as
    // given.
    const SliderMode& m = mMode >= 0 && mMode < kModeCount ? kModes[mMode] : kPlainMode;
    for (AdvSliderCtrl* s : {mZoom->Coarse(), mZoom->Zoomed()}) {
        s->kind = m.kind;
        s->marksMode = m.marksMode;
        s->Reposition(s->Rect()); // a grey range draws its ramp
    }
    mZoom->SetHandleStyle(m.handleStyle);
    mZoom->SetScale(m.scale);
    mZoom->zoomEnabled = m.zoom;
    if (m.zoomWindow != kKeepWindow)
        mZoom->zoomWindow = m.zoomWindow;
}

void SliderWnd::SetRange(int32_t minimum, int32_t maximum) {
    AdvSliderCtrl& coarse = *mZoom->Coarse();
    coarse.SetMinimum(minimum);
    coarse.SetMaximum(maximum);
    mZoom->Zoomed()->extendedMinimum = minimum;
    mZoom->Zoomed()->extendedMaximum = maximum;
}

void SliderWnd::SetStep(int32_t step) {
    mStep = step;
    mZoom->Coarse()->step = step;
    mZoom->Zoomed()->step = step;
}

void SliderWnd::SetValue(uint16_t titleSid, int32_t value) {
    mTitleSid = titleSid;
    mEnteredValue = value;
    // The value comes as shown, and the sliders get it less the display offset: with an offset of
    // 10, a value of 25 is passed as 15 and valueText() adds the 10 again. The offset must
    // therefore be set before this call. changeCallback is not run here.
    mZoom->Coarse()->SetValue(value - mZoom->displayOffset);
    mZoom->Zoomed()->SetValue(value - mZoom->displayOffset);
    mValueText->DataSet((IntToText(value) + mUnitText).c_str());
    mValueText->Redraw();
}

void SliderWnd::SetUnitText(uint16_t sid) {
    // Texts come from every translation: keep to the room the panel has.
    mUnitText = u"  ";
    const char16_t* text = GetTextById(sid);
    if (text != nullptr)
        mUnitText += text;
    if (int32_t(mUnitText.size()) > kUnitTextUnits)
        mUnitText.resize(size_t(kUnitTextUnits));
}

void SliderWnd::SetTimeFormat(int32_t format, bool enabled) {
    mTimeFormat = format;
    mTimeFormatOn = enabled;
}

bool SliderWnd::isRangeMode() const {
    const int32_t kind = mZoom->Coarse()->kind;
    return kind == kSliderRange || kind == kSliderGreyRange;
}

std::u16string SliderWnd::valueText() const {
    const AdvSliderCtrl& c = *mZoom->Coarse();
    const int32_t offset = mZoom->displayOffset;
    // A range takes precedence over the time format: low 20 and high 80 with no offset read "20 -
    // 80" followed by the unit text. A time gets no unit text, since its format names its own
    // units.
    if (isRangeMode())
        return IntToText(c.low + offset) + u" - " + IntToText(c.high + offset) + mUnitText;
    if (mTimeFormatOn)
        return FormatSliderTime(c.value + offset, mTimeFormat);
    return IntToText(c.value + offset) + mUnitText;
}

void SliderWnd::UpdateValueText(bool fromDrag) {
    mValueText->DataSet(valueText().c_str());
    mValueText->Redraw();
    // While a drag goes on, the callback runs only if reportWhileDragging is set; otherwise the
    // release, which comes with fromDrag false, reports the final value.
    if (changeCallback != nullptr && (!fromDrag || reportWhileDragging))
        changeCallback();
    RedrawMainFrame();
}

// ---- messages ----------------------------------------------------------------

bool SliderWnd::onVisibleSlider(PegPoint p) const {
    return mZoom->Coarse()->Rect().Contains(p) ||
           (mZoom->IsZoomed() && mZoom->Zoomed()->Rect().Contains(p));
}

bool SliderWnd::onButton(PegPoint p) const {
    for (const PegThing* b : {static_cast<const PegThing*>(mDecrease), static_cast<const PegThing*>(mIncrease)}) {
        // While zoomed, the buttons are off the panel but still have a rect, so being a child is
        // tested as well.
        if (b->Parent() == this && b->Rect().Contains(p))
            return true;
    }
    return false;
}

int SliderWnd::Message(const PegMessage& m) {
    if (IsPointerMessage(m.type)) {
        pointerMessage(m);
        return 0;
    }
    if (m.type == kMsgZoomToggled && m.source == mZoom) {
        onZoomToggled();
        return 0;
    }
    if (m.type == kMsgShow) {
        restoreOnShow();
        return PegThing::Message(m);
    }
    if (IsControlSignal(m)) {
        const uint16_t id = SignalId(m.type);
        const uint16_t code = SignalCode(m.type);
        if (id == kSliderPanelZoomId && code == kSliderChanged) {
            UpdateValueText(true);
            // Remembered so that the release ending this drag is not passed on to the image pane.
            mJustDragged = true;
        } else if (id == kSliderPanelIncreaseId && code == kSignalClicked) {
            onButtonClicked(1);
        } else if (id == kSliderPanelDecreaseId && code == kSignalClicked) {
            onButtonClicked(-1);
        }
        return 0;
    }
    return PegThing::Message(m);
}

void SliderWnd::pointerMessage(const PegMessage& m) {
    const bool fromZoom = m.source == mZoom;
    const PegPoint p = m.payload.point;
    switch (m.type) {
    case kMsgPointerMove:
        // A message that comes from the zoom slider is not handed back to it.
        if (!fromZoom)
            mZoom->PointerMove(p);
        PassToImagePane(m);
        break;
    case kMsgLeftDown:
        if (!onVisibleSlider(p))
            PassToImagePane(m);
        break;
    case kMsgLeftUp:
        // A button hands its release here before its click, which updates.
        if (!fromZoom && onButton(p))
            break;
        // A release after a drag belongs to the slider even when the pointer has left it; the flag
        // is used up here.
        if (mJustDragged)
            mJustDragged = false;
        else if (!onVisibleSlider(p))
            PassToImagePane(m);
        if (!fromZoom)
            mZoom->PointerUp();
        UpdateValueText(false);
        break;
    default:
        break;
    }
}

void SliderWnd::onButtonClicked(int32_t direction) {
    for (AdvSliderCtrl* s : {mZoom->Coarse(), mZoom->Zoomed()}) {
        if (isRangeMode())
            s->StepRange(mStep, direction > 0 ? kStepActiveUp : kStepActiveDown, false);
    }
    if (!isRangeMode()) {
        // The value is read once and given to both sliders, so they get the same number. It is the
        // slider's own value, without the display offset: 15 with a step of 5 goes down to 10.
        const int32_t v = mZoom->Coarse()->value + direction * mStep;
        mZoom->Coarse()->SetValue(v);
        mZoom->Zoomed()->SetValue(v);
    }
    mZoom->Redraw();
    UpdateValueText(false);
}

// The buttons and the value text make way while zoomed and return afterwards; the destructor
// relies on their parent being null while they are off the panel.
void SliderWnd::onZoomToggled() {
    const bool show = !mZoom->IsZoomed();
    SetChildVisible(this, mDecrease, show);
    SetChildVisible(this, mIncrease, show);
    SetChildVisible(this, mValueText, show);
    Redraw();
}

// Shown again (perhaps on another screen size): the mode is applied anew,
// keeping the range, the handles and what the menu set.
void SliderWnd::restoreOnShow() {
    AdvSliderCtrl& c = *mZoom->Coarse();
    // Read first, because layout() and applyMode() set the sliders up again. applyMode() is used
    // rather than SetMode(), whose Reset() would drop the callback, unit and step.
    const int32_t minimum = c.minimum, maximum = c.maximum, low = c.low, high = c.high;
    layout();
    applyMode();
    SetRange(minimum, maximum);
    for (AdvSliderCtrl* s : {&c, mZoom->Zoomed()}) {
        s->low = low;
        s->high = high;
    }
}

void SliderWnd::Draw() {
    DrawOnBackground(this);
}
