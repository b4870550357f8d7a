/*
 * Lets the user pick the trigger mode and adjust the one number that belongs to it. LoadSettings
 * copies the stored mode into mMode, fills the list on first use and brings slider, description,
 * note and footnote in line with it. Changes go to the settings at once as browsing values through
 * ApplyMode and applyValue; SaveSettings writes them again as committed ones and saves the
 * configuration if something changed. One slider serves two settings, and sliderHoldsHoldTime
 * decides which, so the slider must be loaded again after each change of mMode. Two flags, for
 * value and mode, record what is still to be committed.
 */
#include "gui/system/TriggerModesScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {


constexpr uint16_t kTriggerSid = 1628;
constexpr uint16_t kSelectModeSid = 1644;
constexpr uint16_t kHelpSid = 996;
constexpr uint16_t kBarcodeHelpSid = 997;
constexpr uint16_t kAffectsAllSid = 1598;
constexpr uint16_t kHoldTimeSid = 1399;
constexpr uint16_t kCommandNoteSid = 1632;
constexpr uint16_t kCommandSerialNoteSid = 1631;
constexpr uint16_t kIndustrialEthNoteSid = 1013;

// Ties a list entry to its mode and its two texts. The item id is also the control id of the entry
// in the list, so both lookups below need ids and modes to be unique.
struct ModeRow {
    uint16_t itemId;
    int32_t mode;
    uint16_t listSid;
    uint16_t descriptionSid;
};
// Ordered by item id, not as shown: the lists below choose which entries appear and in what order.
constexpr ModeRow kModes[] = {
    {1, kTriggerExternal, 680, 1638},       {2, kTriggerInternal, 1102, 1643},
    {3, kTriggerFreeRun, 736, 1641},        {4, kTriggerExternalSingle, 1639, 1640},
    {5, kTriggerExternalGated, 1636, 1637}, {6, kTriggerContinuousScan, 1635, 1634},
    {7, kTriggerCommand, 1629, 1630},       {8, kTriggerIndustrialEthOnly, 1011, 1012},
};
constexpr uint16_t kIndustrialEthItem = 8;
constexpr uint16_t kCommandItem = 7;
// The lists before their Ethernet and command items.
constexpr uint16_t kBarcodeItems[] = {6, 4, 5};
constexpr uint16_t kGeneralItems[] = {1, 2, 3};

// Null for a mode without a row; callers treat that as no selection and an empty description.
const ModeRow* rowOfMode(int32_t mode) {
    for (const ModeRow& row : kModes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

// fillModeList uses the result without a check, so each id in the item lists must have a row in
// kModes.
const ModeRow* rowOfItem(uint16_t itemId) {
    for (const ModeRow& row : kModes)
        if (row.itemId == itemId)
            return &row;
    return nullptr;
}

// The internal trigger period in ms, and the same-code hold time as the
// slider holds it: v stands for (v - 1) x 100 ms.
constexpr int32_t kPeriodMinMs = 10;
constexpr int32_t kPeriodMaxMs = 10000;
constexpr int32_t kHoldMin = 1;
// Stands for 36000 x 100 ms, which is 3600 seconds, the value kHoldShownMax puts at the end of the
// scale. The lowest value, 1, stands for 0 ms.
constexpr int32_t kHoldMax = 36001;
constexpr int32_t kHoldShownMax = 3600;
constexpr int32_t kHoldUnitMs = 100;
constexpr int32_t kGeneralStepMs = 10;
constexpr int32_t kBarcodeStepMs = 100;

// Event values of the stores: while the user browses, and as the screen
// closes.
constexpr int32_t kBrowsing = 0;
constexpr int32_t kCommitting = 3;
constexpr int32_t kEventSecond = 1;

constexpr int32_t kGap = 5;
constexpr int32_t kItemHeight = 22;
constexpr int32_t kListExtra = 26;
constexpr int32_t kLabelWidth = 100;
constexpr int32_t kListRightMargin = 30;
constexpr int32_t kButtonMargin = 10;
constexpr int32_t kTextLength = 1000;

PegPrompt* prompt(uint16_t id, const char16_t* text, uint16_t style, const PegFont* font,
                  COLORVAL back, COLORVAL fore) {
    auto* p = new PegPrompt(PegRect(), text, id, style, font);
    p->SetColor(back);
    p->SetTextColors(fore, fore);
    return p;
}

// Made without text or size; the show methods supply the text and layout the rectangle.
PegTextBox* textBox(uint16_t id, COLORVAL colour) {
    auto* box = new PegTextBox(PegRect(), id, kFrameNone | kJustifyLeft, nullptr, kTextLength,
                               &kLatinFont15);
    box->SetColor(kBlack);
    box->SetTextColors(colour, colour);
    return box;
}

// Stops the timer first, so that it starts afresh after a mode or period change. Without a main
// frame this and the two helpers below do nothing.
void restartTriggerTimer() {
    if (MainFrame* frame = GetMainFrame()) {
        frame->StopTriggerTimer();
        frame->StartTriggerTimer();
    }
}

void startTriggerTimer() {
    if (MainFrame* frame = GetMainFrame())
        frame->StartTriggerTimer();
}

void stopTriggerTimer() {
    if (MainFrame* frame = GetMainFrame())
        frame->StopTriggerTimer();
}

} // namespace

// An id that is not in the table falls back to the external trigger.
int32_t TriggerModeOfItem(uint16_t itemId) {
    const ModeRow* row = rowOfItem(itemId);
    return row != nullptr ? row->mode : kTriggerExternal;
}

// Parts that depend on the mode or model are created but not added: SetChildVisible links them
// when needed. The slider starts with the period range, and loadSlider replaces it before use.
TriggerModesScrn::TriggerModesScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(prompt(kTriggerTitleId, LookupSidText(kTriggerSid), kFrameNone | kJustifyCenter,
                    &kLatinFont17, kYellow, kBlack)),
      mHome(MakeCornerButton(kTriggerHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kTriggerHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kTriggerBackId, kBackButton, kBackButtonPressed)),
      mModeLabel(prompt(kTriggerModeLabelId, LookupSidText(kSelectModeSid),
                        kFrameNone | kJustifyLeft, &kLatinFont15, kBlack, kYellow)),
      mModeList(new PegComboBox(PegRect(), kTriggerModeListId)), mDescription(textBox(0, kYellow)),
      mNote(textBox(kTriggerNoteId, kRed)),
      mDecrease(MakeCornerButton(kTriggerDecreaseId, kSliderDecrease, kSliderDecreasePressed)),
      mIncrease(MakeCornerButton(kTriggerIncreaseId, kSliderIncrease, kSliderIncreasePressed)),
      mValueText(prompt(0, u"", kFrameNone | kJustifyCenter, &kLatinFont15, kBlack, kWhite)),
      mSlider(new AdvSliderCtrl(PegRect(), kTriggerSliderId, kPeriodMaxMs, kPeriodMinMs,
                                kSliderValue, kHandleBar, kScaleLinear, false)),
      mFootnote(prompt(kTriggerFootnoteId, u"", kFrameNone | kJustifyLeft, &kLatinFont15, kBlack,
                       kYellow)) {
    SetColor(kBlack);
    mModeLabel->SetAlternateFont(WideFont());
    mModeLabel->SetFont(&kLatinFont15);
    for (PegThing* child :
         {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
          static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
          static_cast<PegThing*>(mModeLabel), static_cast<PegThing*>(mDescription),
          static_cast<PegThing*>(mModeList)})
        Add(child);
    layout();
}

// A part that is linked belongs to its parent and is left alone; deleting it here as well would
// free it twice.
TriggerModesScrn::~TriggerModesScrn() {
    // Parts shown only in some modes or on some models.
    for (PegThing* part : {static_cast<PegThing*>(mNote), static_cast<PegThing*>(mDecrease),
                           static_cast<PegThing*>(mIncrease), static_cast<PegThing*>(mValueText),
                           static_cast<PegThing*>(mSlider), static_cast<PegThing*>(mFootnote)})
        if (part->Parent() == nullptr)
            delete part;
}

void TriggerModesScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

// Positions all parts, hidden ones included, so that they are in place when shown. It runs again
// after the list is filled, because the height of the list depends on its count.
void TriggerModesScrn::layout() {
    const PegRect topLeft = GetTopLeftCornerRect();
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(topLeft);
    mHelp->Resize(GetTopRightCornerRect());
    const PegRect back = GetBottomLeftCornerRect();
    mBack->Resize(back);

    const int32_t top = topLeft.bottom + kGap;
    mModeLabel->Resize(PegRect(kGap, top, kGap + kLabelWidth - 1, top + kItemHeight - 1));
    // The rectangle of the list includes its opened part: five entries add 5 x 22 + 26 = 136
    // pixels to the closed box.
    const int32_t listHeight = mModeList->Count() * kItemHeight + kListExtra;
    mModeList->Resize(PegRect(kLabelWidth + 2 * kGap, top, LogicalScreenWidth() - kListRightMargin,
                              top + mModeList->BoxHeight() + listHeight - 1));

    const PegRect body = GetWindowBodyRect();
    mDescription->Resize(PegRect(body.left, body.top + 20, body.right, body.bottom - 50));
    // Lies inside the area of the description, which is why refreshControls redraws the two in a
    // fixed order.
    mNote->Resize(PegRect(body.left, body.top + 60, body.right, body.top + 130));

    const int32_t size = kSliderDecrease.height;
    const int32_t rowTop = body.bottom - 45;
    // The last pixel column the row may use, edges included: on a screen 320 wide that is 309.
    const int32_t right = LogicalScreenWidth() - 1 - kButtonMargin;
    mDecrease->Resize(PegRect(kButtonMargin, rowTop, kButtonMargin + kSliderDecrease.width - 1,
                              rowTop + size - 1));
    mIncrease->Resize(PegRect(right - kSliderIncrease.width + 1, rowTop, right, rowTop + size - 1));
    // Fills the space between the two arrows, so both must have their new rectangles by now.
    mValueText->Resize(PegRect(mDecrease->Rect().right + kGap, rowTop,
                               mIncrease->Rect().left - kGap, rowTop + size - 1));
    const int32_t rowBottom = rowTop + size - 1;
    mSlider->Resize(PegRect(kButtonMargin, rowBottom + 5, LogicalScreenWidth() - kButtonMargin,
                            rowBottom + 33));
    mFootnote->Resize(
        PegRect(back.right + kGap, back.top, GetBottomRightCornerRect().left - kGap, back.bottom));
}

// The list is made once: the edition and the model are set at start-up.
void TriggerModesScrn::fillModeList() {
    const bool barcodeList = !IsTolvEdition();
    // The step goes with the kind of list: 100 ms with the barcode list, 10 ms with the general
    // one.
    mArrowStepMs = barcodeList ? kBarcodeStepMs : kGeneralStepMs;
    const auto addItem = [this](uint16_t itemId) {
        const ModeRow* row = rowOfItem(itemId);
        auto* item = new PegPrompt(PegRect(0, 0, 100, kItemHeight - 1), LookupSidText(row->listSid),
                                   itemId, kFrameNone | kJustifyLeft, &kLatinFont15);
        item->SetColor(kBlack);
        item->SetTextColors(kWhite, kWhite);
        mModeList->AddItem(item);
    };
    if (barcodeList)
        std::for_each(std::begin(kBarcodeItems), std::end(kBarcodeItems), addItem);
    else
        std::for_each(std::begin(kGeneralItems), std::end(kGeneralItems), addItem);
    // Industrial Ethernet comes before command. A barcode list on a model with Ethernet holds the
    // items 6, 4, 5, 8, 7; a general list with just a serial port holds 1, 2, 3, 7.
    if (HasEthernet())
        addItem(kIndustrialEthItem);
    if (HasSerialPort() || HasEthernet())
        addItem(kCommandItem);
    // The constructor laid the screen out with an empty list; the drop-down needs its real height
    // now.
    layout();
}

// A stored mode the list does not offer leaves no entry selected.
void TriggerModesScrn::selectMode() {
    // Goes from mode to item id to list position, since positions differ between models. With the
    // items 6, 4, 5, 8, 7 the command mode has id 7 and position 4.
    const ModeRow* row = rowOfMode(mMode);
    int32_t index = -1;
    for (int32_t i = 0; row != nullptr && i < mModeList->Count(); ++i)
        if (mModeList->Item(i)->Id() == row->itemId)
            index = i;
    mModeList->SetSelected(index);
}

// The order matters. The mode is read first because all later steps use it, the list must exist
// before an entry is selected, and the slider must be loaded before refreshControls, which writes
// its value back to the settings. Passing false for reset keeps changes that are still to be
// committed.
void TriggerModesScrn::LoadSettings(bool reset) {
    CloseDropDowns(this);
    DevSettingsGetTriggerMode(mMode);
    showFootnote();
    if (mModeList->Count() == 0)
        fillModeList();
    selectMode();
    loadSlider();
    refreshControls();
    showDescription();
    if (reset) {
        mValueChanged = false;
        mModeChanged = false;
    }
    Invalidate();
    Redraw();
}

// The slider holds the trigger period in the internal mode; in every other
// mode the same-code hold time, except on a general model, where it keeps
// the period outside the continuous scan. A value committed on closing
// then always goes back to the setting it was read from.
bool TriggerModesScrn::sliderHoldsHoldTime() const {
    if (mMode == kTriggerInternal)
        return false;
    return mMode == kTriggerContinuousScan || IsMarqProductLine();
}

void TriggerModesScrn::loadSlider() {
    if (sliderHoldsHoldTime()) {
        int32_t timeout = 0;
        DevSettingsGetSameCodeTimeout(timeout);
        // The range is changed before the value because the two settings use different ones; a
        // hold time may be far above the highest period.
        mSlider->SetMinimum(kHoldMin);
        mSlider->SetMaximum(kHoldMax);
        mSlider->displayLabels = true;
        // The scale is labelled in seconds, 0 to 3600, and not with the raw slider values.
        mSlider->displayLow = 0;
        mSlider->displayHigh = kHoldShownMax;
        // The inverse of the conversion in applyValue: 5000 ms gives 51, and 51 gives 5000 ms
        // again. The division drops anything below 100 ms.
        mSlider->SetValue(timeout / kHoldUnitMs + 1);
    } else {
        int32_t period = 0;
        DevSettingsGetInternalTriggerPeriod(period); // 200 when the stored one is invalid
        mSlider->SetMinimum(kPeriodMinMs);
        mSlider->SetMaximum(kPeriodMaxMs);
        mSlider->displayLabels = false;
        mSlider->SetValue(period);
    }
}

void TriggerModesScrn::refreshControls() {
    SetChildVisible(this, mNote, false);
    // The slider is loaded in every mode, but its row is shown in these two alone. Showing it also
    // stores the value as a browsing one and starts the trigger timer, through applyValue.
    const bool valueShown = mMode == kTriggerInternal || mMode == kTriggerContinuousScan;
    if (valueShown)
        applyValue(false);
    for (PegThing* part : {static_cast<PegThing*>(mDecrease), static_cast<PegThing*>(mIncrease),
                           static_cast<PegThing*>(mValueText), static_cast<PegThing*>(mSlider)})
        SetChildVisible(this, part, valueShown);

    uint16_t noteSid = 0;
    // The command mode needs its channel switched on. The text depends on the ports: one for
    // Ethernet with serial, another for serial alone, and none for Ethernet alone.
    if (mMode == kTriggerCommand && DevSettingsGetChannelState(kCommandChannel) == kChannelOff) {
        if (HasEthernet() && HasSerialPort())
            noteSid = kCommandNoteSid;
        else if (HasSerialPort())
            noteSid = kCommandSerialNoteSid;
    } else if (mMode == kTriggerIndustrialEthOnly && !DevSettingsIsIndustrialEthEnabled()) {
        noteSid = kIndustrialEthNoteSid;
    }
    if (noteSid != 0) {
        mNote->DataSet(LookupSidText(noteSid));
        SetChildVisible(this, mNote, true);
    }
    // The description is drawn before the note because their areas overlap; the other way round it
    // would paint over the note.
    mDescription->Redraw();
    if (mNote->Parent() != nullptr)
        mNote->Redraw();
}

void TriggerModesScrn::showDescription() {
    const ModeRow* row = rowOfMode(mMode);
    mDescription->DataSet(row != nullptr ? LookupSidText(row->descriptionSid) : u"");
}

// The first group of models has its footnote in every mode, the second in the continuous scan
// alone, and the rest have none. Because of the second case this must run again whenever mMode
// changes.
void TriggerModesScrn::showFootnote() {
    if (IsListedModelOrSecondGeneration()) {
        mFootnote->DataSet(LookupSidText(kAffectsAllSid));
        mFootnote->SetTextColors(kYellow, kYellow);
        SetChildVisible(this, mFootnote, true);
    } else if (IsFirstGeneration() && IsMarqProductLine()) {
        mFootnote->DataSet(LookupSidText(kHoldTimeSid));
        mFootnote->SetTextColors(kWhite, kWhite);
        SetChildVisible(this, mFootnote, mMode == kTriggerContinuousScan);
    } else {
        SetChildVisible(this, mFootnote, false);
    }
}

void TriggerModesScrn::showValueText(bool holdTime) {
    char text[32];
    // Slider units are tenths of a second counted from 1, so 51 shows as 5.0 sec and 36001 as
    // 3600.0 sec. A period is shown as it is, such as 200 ms.
    if (holdTime)
        std::snprintf(text, sizeof text, "%0.1f sec", (mSlider->value - 1) / 10.0);
    else
        std::snprintf(text, sizeof text, "%d ms", mSlider->value);
    mValueText->DataSet(WidenText(text).c_str());
    mValueText->Redraw();
}

// Writes the slider to the setting it was loaded from, then updates the text and starts the
// trigger timer. The slider must have been loaded for the current mMode, or a hold time could be
// stored as a period. The flag changes just the event value passed along, not the number stored.
void TriggerModesScrn::applyValue(bool committing) {
    const int32_t ctxA = committing ? kCommitting : kBrowsing;
    const bool holdTime = sliderHoldsHoldTime();
    if (holdTime)
        DevSettingsSetSameCodeTimeout((mSlider->value - 1) * kHoldUnitMs, ctxA, kEventSecond);
    else
        DevSettingsSetInternalTriggerPeriod(mSlider->value, ctxA, kEventSecond);
    showValueText(holdTime);
    mSlider->Redraw();
    startTriggerTimer();
}

// The arrows are visible in the internal and continuous scan modes alone, so the second branch
// deals with the hold time.
void TriggerModesScrn::step(int32_t direction) {
    int32_t v = mSlider->value;
    if (mMode == kTriggerInternal)
        v = std::clamp(v + direction * mArrowStepMs, kPeriodMinMs, kPeriodMaxMs);
    else
        v = (kHoldUnitMs * v + direction * mArrowStepMs - kHoldUnitMs) / kHoldUnitMs + 1;
    mSlider->SetValue(v);
    applyValue(false);
    mSlider->NotifyReleased();
    // Tells SaveSettings to write the value again as a committed one.
    mValueChanged = true;
}

// Serves both a choice in the list and the final commit. The mode is stored and read back, and
// everything after that follows the mode read back, not the item passed in. If the two differ,
// selectMode moves the list back to the stored entry.
void TriggerModesScrn::ApplyMode(uint16_t itemId, bool committing) {
    const int32_t ctxA = committing ? kCommitting : kBrowsing;
    DevSettingsSetTriggerMode(TriggerModeOfItem(itemId), ctxA, kEventSecond);
    // A refused mode stays as stored.
    DevSettingsGetTriggerMode(mMode);
    switch (mMode) {
    case kTriggerInternal:
        // The slider still holds what was loaded for the previous mode, as loadSlider runs further
        // down. It must therefore be a period already, which sliderHoldsHoldTime ensures on a
        // general model outside the continuous scan.
        DevSettingsSetInternalTriggerPeriod(mSlider->value, ctxA, kEventSecond);
        restartTriggerTimer();
        break;
    case kTriggerFreeRun:
        startTriggerTimer();
        break;
    case kTriggerContinuousScan:
        DevSettingsSetSameCodeTimeout((mSlider->value - 1) * kHoldUnitMs, ctxA, kEventSecond);
        restartTriggerTimer();
        break;
    // The remaining modes do not run on the trigger timer, so a timer left from the previous mode
    // is stopped.
    default:
        stopTriggerTimer();
        break;
    }
    showDescription();
    showFootnote();
    selectMode();
    // Must come before refreshControls, which would otherwise store the old slider value under the
    // new mode.
    loadSlider();
    refreshControls();
    mModeChanged = true;
    Invalidate();
    Redraw();
}

// Commits and closes. The value goes first, while the slider still matches mMode, because
// ApplyMode loads the slider again. If the slider went from 51 to 52, browsing has already stored
// 5100 ms; the same number is now stored with the committing event value and the configuration is
// saved.
void TriggerModesScrn::SaveSettings() {
    CloseDropDowns(this);
    if (mValueChanged)
        applyValue(true);
    if (mModeChanged) {
        // Without a selected entry there is no mode to commit, and the stored one stays.
        if (PegThing* selected = mModeList->GetSelected())
            ApplyMode(selected->Id(), true);
    }
    // The flags are not cleared here; LoadSettings does that when called with reset.
    if (mValueChanged || mModeChanged)
        SaveSystemConfig();
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

// The note asks for a channel the mode needs: its settings screen opens,
// and its Back brings this screen back.
void TriggerModesScrn::openNoteSettings() {
    if (PegThing* selected = mModeList->GetSelected())
        ApplyMode(selected->Id(), true);
    // Read after ApplyMode, which may have replaced mMode with the stored mode, so the screen
    // opened fits the mode in force.
    const int32_t mode = mMode;
    CloseDropDowns(this);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    MenuHost& host = GetMenuHost();
    if (mode == kTriggerCommand)
        host.OpenChannelConnectFromTrigger();
    else if (mode == kTriggerIndustrialEthOnly)
        host.OpenIndustrialEthConnectFromTrigger();
    host.Redraw();
}

// The topic is set before the help is shown, so that it opens on the right text. Either link may
// be unset and is then skipped.
void TriggerModesScrn::onHelp() {
    const HomeLinks& links = GetHomeLinks();
    if (links.helpWindow != nullptr)
        links.helpWindow->SetTopic(kTriggerSid, IsMarqProductLine() ? kBarcodeHelpSid : kHelpSid);
    if (links.showHelp != nullptr)
        links.showHelp();
}

int TriggerModesScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kTriggerHomeId, kSignalClicked):
        // Saving comes before leaving, for Home as for Back, so neither button discards a change.
        SaveSettings();
        if (GetHomeLinks().returnHome != nullptr)
            GetHomeLinks().returnHome();
        return 0;
    case SignalType(kTriggerHelpId, kSignalClicked):
        onHelp();
        return 0;
    case SignalType(kTriggerBackId, kSignalClicked):
        SaveSettings();
        GoBackHome();
        return 0;
    case SignalType(kTriggerDecreaseId, kSignalClicked):
        step(-1);
        return 0;
    case SignalType(kTriggerIncreaseId, kSignalClicked):
        step(1);
        return 0;
    case SignalType(kTriggerSliderId, kSliderChanged):
        mValueChanged = true;
        applyValue(false);
        return 0;
    case SignalType(kTriggerModeListId, kSignalSelectChanged):
        mModeChanged = true;
        // The message carries the id of the chosen item, not its position in the list.
        ApplyMode(m.datum, false);
        return 0;
    case kMsgLeftDown:
        // The note is a plain text box, so a press on it is found by its position. A hidden note
        // keeps its rectangle, hence the test of its parent first. Presses elsewhere end here too
        // and are not passed on.
        if (mNote->Parent() == this && mNote->Rect().Contains(m.payload.point))
            openNoteSettings();
        return 0;
    case kMsgBoxResult:
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
