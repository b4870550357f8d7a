/*
 * Edits the stored set-up of one discrete output at a time. Open reads the settings into the
 * function list, the mode buttons and the width slider, and decides whether the sensor row and the
 * width controls show. Message routes each control's notice to a handler that stores the new value
 * at once and marks it as changed. Leaving stores the marked values again under another event
 * value, saves the configuration and takes the window down. The sensor mask is edited on a map
 * screen laid over this one and comes back through closeMap.
 */
#include "gui/system/OutputSignalScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegGroup.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/SystemNodes.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/OutputTexts.h"
#include "shell/widgets/R8ModalMessageBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr COLORVAL kSelectedGreen = 0x05E0;
constexpr COLORVAL kSensorFrame = 0x8410;

constexpr uint16_t kActiveSid = 8;
constexpr uint16_t kSelectSensorsSid = 1430;
constexpr uint16_t kPulsedSid = 1324;
constexpr uint16_t kLatchedSid = 1149;
constexpr uint16_t kPulseWidthSid = 1325;
constexpr uint16_t kPatternSids[kOutputCount] = {1513, 1514, 1515}; // "Pattern #n"
constexpr uint16_t kSortSensorOnlySid = 1529;
constexpr uint16_t kMapHelpTitleSid = 1267;
constexpr uint16_t kMapHelpTextSid = 944;
// Help texts of outputs 1 to 3: the barcode-reader edition's, the
// general-inspection line's, and its first generation's (none for output 3).
constexpr uint16_t kHelpSids[kOutputCount] = {934, 937, 940};
constexpr uint16_t kSensorModelHelpSids[kOutputCount] = {933, 936, 939};
constexpr uint16_t kFirstGenerationHelpSids[kOutputCount] = {935, 938, 0};

// Mode values as they are stored. Open reads any stored value other than kPulsed as latched.
constexpr int32_t kLatched = 0;
constexpr int32_t kPulsed = 1;
constexpr int32_t kWidthStep = 5;
// Widths are in milliseconds, as showWidth labels them; this and the next value are the limits the
// slider is built with.
constexpr int32_t kMinimumWidth = 10;
constexpr int32_t kMaximumWidth = 10000;
// What a change stores with, and what the store on leaving uses.
constexpr int32_t kChangeEventA = 0;
constexpr int32_t kLeaveEventA = 1;
constexpr int32_t kStoreEventB = 1;

// Which models offer a function.
enum class Offered { Always, BarcodeEdition, SensorModels };

// Ties a list entry to its text, its stored function and the models that offer it. The entry id is
// not what gets stored: kOutputPatternItem is 5, but its function is 16. Both the list and the
// lookup read this table, so a new function needs one row here.
struct OutputFunction {
    uint16_t item;
    uint16_t sid;
    int32_t function;
    Offered offered;
};
// In the order of the list.
constexpr OutputFunction kFunctions[] = {
    {kOutputPassItem, 1064, 1, Offered::Always},
    {kOutputFailItem, 1057, 2, Offered::Always},
    {kOutputReadItem, 1346, 4, Offered::BarcodeEdition},
    {kOutputNoReadItem, 1229, 8, Offered::BarcodeEdition},
    {kOutputMatchItem, 72, 128, Offered::BarcodeEdition},
    {kOutputNoMatchItem, 73, 256, Offered::BarcodeEdition},
    {kOutputSensorPassItem, 1453, 512, Offered::SensorModels},
    {kOutputSensorFailItem, 1443, 1024, Offered::SensorModels},
    {kOutputPatternItem, 1513, 16, Offered::SensorModels},
    {kOutputMissedTriggerItem, 1191, 32, Offered::Always},
    {kOutputSystemErrorItem, 1590, 64, Offered::Always},
};
constexpr int32_t kInspectionPassFunction = 1;

// Filters the table by edition and generation. The barcode edition gets 8 of the 11 entries (4
// general, 4 barcode), a Tolv model with the sensor functions gets 7, and other Tolv models keep
// just the 4 general ones.
bool isOffered(Offered offered) {
    switch (offered) {
    case Offered::BarcodeEdition:
        return !IsTolvEdition();
    case Offered::SensorModels:
        return IsTolvEdition() && IsNotFirstGeneration();
    default:
        return true;
    }
}

// The stored bit of an entry; Inspection Pass for any other.
int32_t functionOfItem(uint16_t item) {
    for (const OutputFunction& f : kFunctions)
        if (f.item == item)
            return f.function;
    return kInspectionPassFunction;
}

bool isSensorItem(uint16_t item) {
    return item == kOutputSensorPassItem || item == kOutputSensorFailItem;
}

// Turns an output number of 1 to 3 into an array index. Numbers outside that range are clamped, so
// 0 gives index 0 and 5 gives index 2, and the text tables are never read past their ends.
int32_t outputIndex(int32_t output) {
    return std::clamp(output, 1, kOutputCount) - 1;
}

// The pattern entry names its own output, so its text is joined here and not taken from the
// table's sid: output 2 joins the texts 1514 and 1529.
std::u16string patternText(int32_t output) {
    return SidString(kPatternSids[outputIndex(output)]) + SidString(kSortSensorOnlySid);
}

constexpr int32_t kGap = 5;
constexpr int32_t kLineHeight = 22;
constexpr int32_t kListItemHeight = 22;
constexpr int32_t kListExtra = 26;
constexpr int32_t kListVisibleItems = 5;
constexpr int32_t kSensorRowDrop = 15;
constexpr int32_t kGroupLeftOfCentre = 120;
constexpr int32_t kGroupRightInset = 4;
constexpr int32_t kGroupDrop = 10;
constexpr int32_t kGroupHeight = 30;
constexpr int32_t kRadioWidth = 120;
constexpr int32_t kRadioInset = 4;
constexpr int32_t kWidthRowInset = 10;
constexpr int32_t kSliderHeight = 26;
constexpr int32_t kFrameGap = 2;

// The prompt starts with an empty rectangle; layout, or fillFunctionList for a list entry, gives
// it its place.
PegPrompt* whitePrompt(uint16_t id, const char16_t* text, uint16_t justify) {
    auto* p = new PegPrompt(PegRect(), text, id, uint16_t(kFrameNone | justify), &kLatinFont15);
    p->SetColor(kBlack);
    p->SetTextColors(kWhite, kWhite);
    return p;
}

// No rectangle is passed. layout reads the button's width and height back from Rect(), so the
// button must have its size before the first layout.
DualTextButton* pictureButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed) {
    return new DualTextButtonExt(id, &released, &pressed, uint16_t(0), uint16_t(0), kStyleEnabled);
}

PegRadioButton* modeButton(uint16_t id, uint16_t sid) {
    auto* b =
        new PegRadioButton(PegRect(), SidString(sid).c_str(), id, kStyleEnabled, &kLatinFont15);
    b->SetColor(kBlack);
    b->SetTextColors(kWhite, kWhite);
    return b;
}

} // namespace

// Creates every control once and keeps it for the life of the window; later calls only fill, move,
// show or hide them.
OutputSignalScrn::OutputSignalScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), u"", kOutputTitleId, kFrameNone | kJustifyCenter,
                           &kLatinFont17)),
      mHome(MakeCornerButton(kOutputHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kOutputHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kOutputBackId, kDoneButton, kDoneButtonPressed)),
      mActive(whitePrompt(kOutputActiveId, SidString(kActiveSid).c_str(), kJustifyLeft)),
      mFunctions(new PegComboBox(PegRect(), kOutputFunctionListId)),
      mSensorLabel(whitePrompt(kOutputSensorsId, (SidString(kSelectSensorsSid) + u":").c_str(),
                               kJustifyLeft)),
      mSensorText(whitePrompt(kOutputSensorsId, u"", kJustifyLeft)),
      mMapButton(pictureButton(kOutputMapButtonId, kCursorRightKey, kCursorRightKeyPressed)),
      mModeGroup(new PegGroup(PegRect(), u"")), mPulsed(modeButton(kOutputPulsedId, kPulsedSid)),
      mLatched(modeButton(kOutputLatchedId, kLatchedSid)),
      mWidthDown(pictureButton(kOutputWidthDownId, kSliderDecrease, kSliderDecreasePressed)),
      mWidthUp(pictureButton(kOutputWidthUpId, kSliderIncrease, kSliderIncreasePressed)),
      mWidthText(whitePrompt(0, u"", kJustifyCenter)),
      mSlider(new AdvSliderCtrl(PegRect(), kOutputWidthSliderId, kMaximumWidth, kMinimumWidth,
                                kSliderValue, kHandleBar, kScaleLog, false)),
      mPulseWidthLabel(
          whitePrompt(kOutputPulseWidthId, SidString(kPulseWidthSid).c_str(), kJustifyCenter)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    // The font is set before layout runs, because layout measures the label's text in the font it
    // is drawn with.
    if (IsWideFontLanguage())
        mActive->SetFont(WideFont());
    mFunctions->SetColor(kBlack);
    mModeGroup->SetColor(kBlack);
    mModeGroup->Add(mPulsed);
    mModeGroup->Add(mLatched);
    // The sensor row and the width controls are left out here. They join the window when
    // showSensorRow or showWidthControls first shows them.
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mActive), static_cast<PegThing*>(mModeGroup),
                            static_cast<PegThing*>(mFunctions)})
        Add(child);
    // The list is filled before layout, which takes the drop-down's height from the number of
    // entries. Output 1 is a stand-by until Open fills the list for the real one.
    fillFunctionList(1);
    layout();
}

// The sensor row and the width controls are this screen's while hidden.
OutputSignalScrn::~OutputSignalScrn() {
    // Parts that are on the window at this point go with it as its children. Deleting those here
    // too would free them twice, hence the test for a parent.
    for (PegThing* part :
         {static_cast<PegThing*>(mSensorLabel), static_cast<PegThing*>(mSensorText),
          static_cast<PegThing*>(mMapButton), static_cast<PegThing*>(mWidthDown),
          static_cast<PegThing*>(mWidthUp), static_cast<PegThing*>(mWidthText),
          static_cast<PegThing*>(mSlider), static_cast<PegThing*>(mPulseWidthLabel)})
        if (part->Parent() == nullptr)
            delete part;
}

void OutputSignalScrn::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    layout();
}

// Places everything from the screen's corner rectangles downwards, each row starting from the
// bottom of the one above. Hidden parts are placed as well, so they are in position whenever they
// are shown. Rectangles include their right and bottom edges, which is why the sums end in - 1.
void OutputSignalScrn::layout() {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const int32_t right = LogicalScreenWidth() - 1;
    mTitle->Resize(GetTitleBarRect());
    mHome->Resize(topLeft);
    mHelp->Resize(topRight);
    mBack->Resize(GetBottomLeftCornerRect());

    const int32_t activeTop = topLeft.bottom + 1 + kGap;
    // Each label as wide as its text in the font it is drawn with: the
    // wide font for a text of the wide font's scripts.
    const int32_t activeRight = topLeft.left + TextWidth(mActive->DataGet(), mActive->DrawFont());
    mActive->Resize(PegRect(topLeft.left, activeTop, activeRight, activeTop + kLineHeight - 1));
    // Up to five entries are visible at once. A list of 4 gets 4 * 22 + 26 = 114 for its open
    // part, and lists of 7 or 8 both get 5 * 22 + 26 = 136.
    const int32_t shown = std::min(mFunctions->Count(), kListVisibleItems);
    const int32_t listHeight = shown * kListItemHeight + kListExtra;
    mFunctions->Resize(PegRect(activeRight + 1 + kGap, activeTop, topRight.right,
                               activeTop + mFunctions->BoxHeight() + listHeight - 1));

    const int32_t rowTop = activeTop + kLineHeight + kSensorRowDrop;
    // The map button may be taller than a text line; the row takes the larger height so that the
    // mode group below clears both.
    const int32_t rowHeight = std::max<int32_t>(kLineHeight, mMapButton->Rect().Height());
    const int32_t rowBottom = rowTop + rowHeight - 1;
    const int32_t labelRight =
        topLeft.left + TextWidth(mSensorLabel->DataGet(), mSensorLabel->DrawFont());
    mSensorLabel->Resize(PegRect(topLeft.left, rowTop, labelRight, rowBottom));
    // Only the button's position is worked out; its width and height are read and written back
    // unchanged, so repeated layouts do not make it grow or shrink.
    const int32_t buttonLeft = topRight.right - mMapButton->Rect().Width() + 1;
    mSensorText->Resize(PegRect(labelRight + 1 + kGap, rowTop, buttonLeft - kGap, rowBottom));
    mMapButton->Resize(
        PegRect(buttonLeft, rowTop, topRight.right, rowTop + mMapButton->Rect().Height() - 1));

    const int32_t groupTop = rowBottom + 1 + kGroupDrop;
    // With a logical width of 320, the group runs from 160 - 120 = 40 to 319 - 4 = 315, the pulsed
    // button from 44 to 163 and the latched one from 164 to 311.
    const int32_t groupLeft = LogicalScreenWidth() / 2 - kGroupLeftOfCentre;
    mModeGroup->Resize(
        PegRect(groupLeft, groupTop, right - kGroupRightInset, groupTop + kGroupHeight - 1));
    const int32_t radioTop = groupTop + kRadioInset + 2;
    const int32_t radioBottom = groupTop + kGroupHeight - 1 - kRadioInset;
    const int32_t pulsedLeft = groupLeft + kRadioInset;
    mPulsed->Resize(PegRect(pulsedLeft, radioTop, pulsedLeft + kRadioWidth - 1, radioBottom));
    mLatched->Resize(PegRect(pulsedLeft + kRadioWidth, radioTop,
                             right - kGroupRightInset - kRadioInset, radioBottom));

    const int32_t stepTop = groupTop + kGroupHeight + kGap;
    // Both step buttons take their size from the decrease button, so the two pictures are expected
    // to be equally large. The width text fills the space between them.
    const int32_t stepWidth = mWidthDown->Rect().Width();
    const int32_t stepBottom = stepTop + mWidthDown->Rect().Height() - 1;
    mWidthDown->Resize(
        PegRect(kWidthRowInset, stepTop, kWidthRowInset + stepWidth - 1, stepBottom));
    mWidthUp->Resize(PegRect(right - kWidthRowInset - stepWidth + 1, stepTop,
                             right - kWidthRowInset, stepBottom));
    mWidthText->Resize(PegRect(kWidthRowInset + stepWidth + kGap, stepTop,
                               right - kWidthRowInset - stepWidth - kGap, stepBottom));
    const int32_t sliderTop = stepBottom + 1 + kGap;
    mSlider->Resize(
        PegRect(kWidthRowInset, sliderTop, right - kWidthRowInset, sliderTop + kSliderHeight - 1));
    const int32_t labelTop = sliderTop + kSliderHeight + kGap;
    mPulseWidthLabel->Resize(
        PegRect(kWidthRowInset, labelTop, right - kWidthRowInset, labelTop + kLineHeight - 1));
}

// Rebuilds the whole list, because the entries depend on the edition and model and the pattern
// text on the output. The selection has to be set again afterwards, as Open does with
// selectFunction.
void OutputSignalScrn::fillFunctionList(int32_t output) {
    mFunctions->RemoveAllItems();
    for (const OutputFunction& f : kFunctions) {
        if (!isOffered(f.offered))
            continue;
        const std::u16string text =
            f.item == kOutputPatternItem ? patternText(output) : SidString(f.sid);
        auto* item = whitePrompt(f.item, text.c_str(), kJustifyLeft);
        item->SetSelectedColor(kSelectedGreen);
        // Edges 0 to 21 make the entry 22 high, the item height layout counts with.
        item->Resize(PegRect(0, 0, 100, kListItemHeight - 1));
        mFunctions->AddItem(item);
    }
}

// An entry this list does not offer selects none: the screen then shows
// nothing rather than what another output chose.
void OutputSignalScrn::selectFunction(int32_t function) {
    // The stored value must equal one entry's function exactly. A value of 0, or a sum such as 3,
    // matches nothing and leaves the position at -1.
    int32_t position = -1;
    for (int32_t i = 0; i < mFunctions->Count(); ++i)
        if (functionOfItem(mFunctions->Item(i)->Id()) == function)
            position = i;
    mFunctions->SetSelected(position);
}

// Loads in a fixed order: the output number and the list first, then the stored values, then the
// parts whose visibility depends on them, and layout last because the number of entries may have
// changed.
void OutputSignalScrn::Open(int32_t output) {
    // A map left up when the home screen took this screen off (a product
    // change) goes as its Home would have taken it.
    if (mMapOpen)
        closeMap();
    CloseDropDowns(this);
    mOutput = output;
    mTitle->DataSet(SidString(OutputNameSid(output)).c_str());
    // The list follows the edition and the model, its pattern entry the
    // output.
    fillFunctionList(output);

    int32_t mode = 0, function = 0, map = 0, mapFunction = 0, number = 0, sort = 0, width = 0;
    DevSettingsGetOutput(output, mode, function, map, mapFunction, number, sort, width);
    selectFunction(function);
    mMask = static_cast<uint32_t>(map);
    showMask();
    // The row follows the entry that really got selected. With none selected the sensor row stays
    // hidden, whatever function is stored.
    const PegThing* selected = mFunctions->GetSelected();
    showSensorRow(selected != nullptr && isSensorItem(selected->Id()));

    // mMode is set before the button is checked, because onModeChosen compares the notice with it.
    // In the other order, loading an output could store a mode.
    mMode = mode == kPulsed ? kPulsed : kLatched;
    (mMode == kPulsed ? mPulsed : mLatched)->SetChecked(true);
    showWidthControls(mMode == kPulsed);
    mSlider->SetValue(width);
    showWidth();

    // Cleared after the controls are loaded, so that a mark made while loading does not count as a
    // user's change when the screen is left.
    mFunctionChanged = mWidthChanged = mModeChanged = false;
    layout();
    Invalidate();
}

// Shows or hides the label, the text and the map button together. Being a child of the window is
// the only record of the state; sensorRowShown reads it back from there.
void OutputSignalScrn::showSensorRow(bool shown) {
    for (PegThing* part : {static_cast<PegThing*>(mSensorLabel),
                           static_cast<PegThing*>(mSensorText), static_cast<PegThing*>(mMapButton)})
        SetChildVisible(this, part, shown);
    Invalidate();
}

void OutputSignalScrn::showMask() {
    std::u16string text;
    FormatOutputSensorMask(mMask, text);
    mSensorText->DataSet(text.c_str());
}

bool OutputSignalScrn::sensorRowShown() const {
    return mSensorText->Parent() == this;
}

// The width has a meaning for pulsed outputs only, so these five parts come and go with the mode.
// The slider keeps its value while hidden.
void OutputSignalScrn::showWidthControls(bool shown) {
    for (PegThing* part : {static_cast<PegThing*>(mWidthDown), static_cast<PegThing*>(mWidthUp),
                           static_cast<PegThing*>(mWidthText), static_cast<PegThing*>(mSlider),
                           static_cast<PegThing*>(mPulseWidthLabel)})
        SetChildVisible(this, part, shown);
    Invalidate();
}

// Takes the figure from the slider and not from the caller, so the text agrees with what
// onWidthChanged stores.
void OutputSignalScrn::showWidth() {
    mWidthText->DataSet((IntToText(mSlider->value) + u" ms").c_str());
    mWidthText->Redraw();
    mSlider->Redraw();
}

// Serves both a fresh choice and the store on leaving; eventA tells the two apart (0 for a change,
// 1 on leaving).
void OutputSignalScrn::applyFunction(uint16_t item, int32_t eventA) {
    showSensorRow(isSensorItem(item));
    // The pattern number goes in before the function, so it is already there when the pattern
    // function is stored. It is the output's own number: choosing the pattern on output 2 stores
    // number 2, then function 16.
    if (item == kOutputPatternItem)
        DevSettingsSetOutputPatternNumber(mOutput, mOutput, eventA, kStoreEventB);
    DevSettingsSetOutputFunction(mOutput, functionOfItem(item), eventA, kStoreEventB);
}

void OutputSignalScrn::onModeChosen(int32_t mode) {
    // Open checks the loaded mode's button, whose notice is no choice.
    if (mode == mMode)
        return;
    mMode = mode;
    DevSettingsSetOutputMode(mOutput, mode, kChangeEventA, kStoreEventB);
    showWidthControls(mode == kPulsed);
    mModeChanged = true;
    Redraw();
}

// Runs after the slider holds its new value, whether a step button or the slider itself changed
// it.
void OutputSignalScrn::onWidthChanged() {
    DevSettingsSetOutputWidth(mOutput, mSlider->value, kChangeEventA, kStoreEventB);
    showWidth();
    mWidthChanged = true;
}

// The drop-down is closed first so that it is not left open under the map. mMapOpen then changes
// what Help, Home and Back do until closeMap clears it.
void OutputSignalScrn::onMapClicked() {
    CloseDropDowns(this);
    GetMenuHost().OpenOutputSignalMap(this, mOutput);
    mMapOpen = true;
}

// Passes in a copy of the current mask and takes it over only if the call reports true; otherwise
// the mask stays as it was. The sensor text is not refreshed here: leave does that when the user
// stays on this screen.
void OutputSignalScrn::closeMap() {
    uint32_t mask = mMask;
    if (GetMenuHost().CloseOutputSignalMap(mask))
        mMask = mask;
    mMapOpen = false;
}

// Picks the topic by what is on top: the map's help while the map is open, otherwise the output's.
// For output 2 that is text 937 on the barcode edition, 938 on a first-generation Tolv model and
// 936 on other Tolv models.
void OutputSignalScrn::onHelpClicked() {
    const int32_t index = outputIndex(mOutput);
    uint16_t title = OutputNameSid(mOutput);
    uint16_t text = kHelpSids[index];
    if (mMapOpen) {
        title = kMapHelpTitleSid;
        text = kMapHelpTextSid;
    } else if (IsTolvEdition()) {
        // A model neither listed nor of the first generation reads as a
        // listed one: both offer the sensor functions.
        text = IsFirstGeneration() ? kFirstGenerationHelpSids[index] : kSensorModelHelpSids[index];
    }
    const HomeLinks& links = GetHomeLinks();
    // The topic is set before the help is shown. Either link may be null, and its step is then
    // skipped.
    if (links.helpWindow != nullptr)
        links.helpWindow->SetTopic(title, text);
    if (links.showHelp != nullptr)
        links.showHelp();
}

// Handles Home (true) and Back (false). With the map open, Back only closes the map and returns to
// this screen, while Home closes both.
void OutputSignalScrn::leave(bool home) {
    if (mMapOpen) {
        closeMap();
        if (!home) {
            showMask();
            Invalidate();
            Redraw();
            return;
        }
    }
    // The second store repeats only what was changed, under the leaving event value. It runs while
    // the window is still up because applyFunction also shows or hides the sensor row.
    if (mFunctionChanged)
        if (const PegThing* selected = mFunctions->GetSelected())
            applyFunction(selected->Id(), kLeaveEventA);
    if (mWidthChanged)
        DevSettingsSetOutputWidth(mOutput, mSlider->value, kLeaveEventA, kStoreEventB);
    if (mModeChanged)
        DevSettingsSetOutputMode(mOutput, mMode, kLeaveEventA, kStoreEventB);
    if (mFunctionChanged || mWidthChanged || mModeChanged)
        SaveSystemConfig();
    // Without this, leaving again with nothing new changed would store and save once more.
    mFunctionChanged = mWidthChanged = mModeChanged = false;
    CloseDropDowns(this);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (home) {
        if (GetHomeLinks().returnHome != nullptr)
            GetHomeLinks().returnHome();
        return;
    }
    const MainFrame* frame = GetMainFrame();
    const HomeScreenBase* homeScreen = frame != nullptr ? frame->GetHomeScreen() : nullptr;
    // The message box is reached through the home screen, not owned by this window. If it is still
    // a child here it is taken off, so that it does not stay attached to a window that has left
    // the screen.
    if (homeScreen != nullptr && homeScreen->messageBox != nullptr &&
        homeScreen->messageBox->Parent() == this)
        Remove(homeScreen->messageBox);
    GoBackHome();
}

// Draws in layers: the window's face, the frame round the sensor row, then the children. The frame
// comes before the children so that it cannot cover them, and is drawn only while the row is
// shown.
void OutputSignalScrn::Draw() {
    BeginDraw();
    DrawFace();
    if (sensorRowShown()) {
        const PegRect button = mMapButton->Rect();
        Screen()->Rectangle(PegRect(mSensorLabel->Rect().left - kFrameGap, button.top - kFrameGap,
                                    button.right + kFrameGap, button.bottom + kFrameGap),
                            kSensorFrame, 1);
    }
    DrawContent();
    EndDraw();
}

// Handles the notices of this screen's controls and returns 0 for them; everything else goes to
// PegWindow.
int OutputSignalScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    switch (m.type) {
    case SignalType(kOutputFunctionListId, kSignalSelectChanged):
        // For this notice the datum is the id of the chosen entry, not its stored function;
        // applyFunction translates it.
        applyFunction(m.datum, kChangeEventA);
        mFunctionChanged = true;
        Redraw();
        return 0;
    case SignalType(kOutputPulsedId, kSignalRadioOn):
        onModeChosen(kPulsed);
        return 0;
    case SignalType(kOutputLatchedId, kSignalRadioOn):
        onModeChosen(kLatched);
        return 0;
    case SignalType(kOutputWidthDownId, kSignalClicked):
        // Steps by 5 ms, so 100 becomes 95. The sum is not limited here: whatever value the slider
        // holds afterwards is shown and stored.
        mSlider->SetValue(mSlider->value - kWidthStep);
        onWidthChanged();
        return 0;
    case SignalType(kOutputWidthUpId, kSignalClicked):
        mSlider->SetValue(mSlider->value + kWidthStep);
        onWidthChanged();
        return 0;
    case SignalType(kOutputWidthSliderId, kSliderChanged):
        onWidthChanged();
        return 0;
    case SignalType(kOutputMapButtonId, kSignalClicked):
        onMapClicked();
        return 0;
    case SignalType(kOutputHelpId, kSignalClicked):
        onHelpClicked();
        return 0;
    case SignalType(kOutputHomeId, kSignalClicked):
        leave(true);
        return 0;
    case SignalType(kOutputBackId, kSignalClicked):
        leave(false);
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
