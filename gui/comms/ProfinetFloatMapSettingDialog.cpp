/*
 * Lets the user choose one setting for one submodule and shows at once what that setting costs.
 * SetUp fills the texts and lists for an item, then SelectValue and SelectSize preselect entries.
 * Both end in UpdateCost, which turns the selection into a byte count, colours the texts and
 * attaches the controls that depend on the choice. Relayout has to follow SetUp, because the list
 * heights come from the number of entries. Nothing is stored here: the owner reads Item, Value,
 * SizeValue and Fits when the close or Custom Data message reaches it.
 */
#include "gui/comms/ProfinetFloatMapSettingDialog.h"

#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

const PegFont* const kTextFont = &kLatinFont15;

constexpr uint16_t kSidDisabled = 590;
constexpr uint16_t kSidEnabled = 628;
constexpr uint16_t kSidStringSize = 1562;
constexpr uint16_t kSidBarcode1Output = 54;
constexpr uint16_t kSidBarcode1String = 55;
constexpr uint16_t kSidMultipleOutput = 1209;
constexpr uint16_t kSidDefaultMapSize = 539;
constexpr uint16_t kSidCustomMapSize = 506;

// Offsets inside the body.
constexpr int32_t kTitleTop = 13;
constexpr int32_t kCloseTop = 14;
constexpr int32_t kCloseInset = 13;
constexpr int32_t kGap = 7;
constexpr int32_t kCentreGap = 5;
constexpr int32_t kListInset = 15;
constexpr int32_t kSecondListDrop = 32;
constexpr int32_t kFreeBottom = 13;
constexpr int32_t kCustomDataRise = 20;
constexpr int32_t kTitleHeight = 20;
constexpr int32_t kEntryHeight = 21;

// Bytes added to the chosen size of the Sensor Output item. On the Tolv edition the default map's
// value 200 gives 200 + 4 = 204, the figure shown in that entry's label.
constexpr int32_t kTolvSensorOutputBase = 4;
constexpr int32_t kMarqSensorOutputBase = 16;

struct ItemSetUp {
    int32_t item;
    const char16_t* title;
    const char16_t* titleOtherLine; // models outside the barcode line
    uint16_t nameSid;
    uint16_t directionSid;
    int32_t base;
};

// One row for each item that SetUp accepts; base is the fixed part of the cost in bytes. The rows
// with direction text 491 are the same three items that the screen's inputDirection counts against
// the input space, so the two have to be changed together.
const ItemSetUp kItems[] = {
    {kProfinetInspectionResult, u"Slot 1: SubSlot 1", u"Slot 1: SubSlot 1", 1065, 491, 30},
    {kProfinetDeviceControl, u"Slot 1: SubSlot 2", u"Slot 1: SubSlot 2", 578, 492, 6},
    {kProfinetMarqControl, u"Slot 3: SubSlot 1", u"Slot 3: SubSlot 1", 69, 492, 8},
    {kProfinetCommandRequest, u"Slot 4: SubSlot 1", u"Slot 3: SubSlot 1", 131, 493, 18},
    {kProfinetCommandResponse, u"Slot 4: SubSlot 2", u"Slot 3: SubSlot 2", 132, 491, 18},
    {kProfinetSensorOutput, u"Slot 2: SubSlot 1", u"Slot 2: SubSlot 1", 1452, 491,
     kMarqSensorOutputBase},
};

// Sizes in bytes that double as entry ids, so a new size must not equal one of the special choice
// values 1, 2, 200 and 408.
const std::initializer_list<int32_t> kDataSizes = {16, 32, 64, 128, 256, 512};
const std::initializer_list<int32_t> kStringSizes = {32, 64, 128};

std::u16string text(uint16_t sid) {
    return SidTextOrEmpty(sid);
}

std::u16string sized(uint16_t sid, int32_t bytes) {
    return text(sid) + u": " + IntToText(bytes) + u" bytes";
}

// The part of the text between its parentheses, the whole text without them.
std::u16string directionText(uint16_t sid) {
    const std::u16string t = text(sid);
    const size_t open = t.find(u'(');
    // The search starts at the opening bracket, so a closing one further left cannot produce a
    // negative length. For "A (BC)" open is 2 and close is 5, and the cut takes 5 - 2 - 1 = 2
    // characters from index 3, which is "BC".
    const size_t close = t.find(u')', open == std::u16string::npos ? 0 : open);
    if (open == std::u16string::npos || close == std::u16string::npos)
        return t;
    return t.substr(open + 1, close - open - 1);
}

void addEntry(PegComboBox* list, int32_t value, const std::u16string& label) {
    // The entry's id carries the value, and selectedValue reads it back. Rects include their last
    // row, so a bottom of kEntryHeight - 1 makes the entry 21 pixels high, the figure Relayout
    // multiplies by the entry count.
    auto* p = new PegPrompt(PegRect(0, 0, 10, kEntryHeight - 1), label.c_str(), uint16_t(value),
                            kFrameNone | kJustifyLeft, kTextFont);
    p->SetColor(kBlack);
    p->SetTextColors(kWhite, kWhite);
    list->AddItem(p);
}

PegPrompt* makeText(uint16_t justify, COLORVAL colour) {
    auto* p = new PegPrompt(PegRect(), u" ", 0, uint16_t(kFrameNone | justify), kTextFont);
    p->SetColor(kBlack);
    p->SetTextColors(colour, colour);
    p->AddStatus(kThingClickThrough);
    return p;
}

// 0 means that nothing is selected. No entry may use 0 as its value, which is why the 0-byte
// string is listed under kChoiceEnabled.
int32_t selectedValue(const PegComboBox* list) {
    const PegThing* selected = list->GetSelected();
    return selected != nullptr ? selected->Id() : 0;
}

// The fallback is a position in the list, not a value, and is held to the last entry. On an empty
// list the position passed on is -1.
void selectById(PegComboBox* list, int32_t value, int32_t fallback) {
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (list->Item(i)->Id() == value) {
            list->SetSelected(i);
            return;
        }
    }
    list->SetSelected(std::min(fallback, list->Count() - 1));
}

void setColour(PegPrompt* p, COLORVAL colour) {
    p->SetTextColors(colour, colour);
    p->Invalidate();
}

// The argument right is the last pixel column, not a width; height is a number of rows, hence the
// - 1.
void placeWidth(PegThing* t, int32_t left, int32_t top, int32_t right, int32_t height) {
    t->Resize(PegRect(left, top, right, top + height - 1));
}

} // namespace

// mSizes and mCustomData are created but not added. showVariableControls attaches and detaches
// them as the choice changes, so either may be without a parent at any time.
ProfinetFloatMapSettingDialog::ProfinetFloatMapSettingDialog(const PegRect& rect, uint16_t id)
    : PegThing(rect, id), mBody(new PegIcon(PegPoint{0, 0}, &kModuleDialogBody)),
      mTitle(MakeTitlePrompt(0, u" ")),
      mClose(MakeCornerButton(kModuleDialogCloseId, kCloseButton, kCloseButtonPressed)),
      mDirection(makeText(kJustifyRight, kWhite)), mCostText(makeText(kJustifyLeft, kYellow)),
      mName(makeText(kJustifyCenter, kWhite)),
      mChoices(new PegComboBox(PegRect(), kModuleChoiceListId)),
      mSizes(new PegComboBox(PegRect(), kModuleSizeListId)),
      mFreeText(makeText(kJustifyCenter, kYellow)),
      mCustomData(new DualTextButtonExt(PegRect(), kModuleCustomDataId, &kStandardButton,
                                        &kStandardButtonPressed, u"Custom Data", u"",
                                        kStyleEnabled)) {
    AddStatus(kThingEnabled);
    SetColor(kBlack);
    mTitle->AddStatus(kThingClickThrough);
    // The body first, so everything else lies on it.
    for (PegThing* t : std::initializer_list<PegThing*>{mBody, mTitle, mClose, mDirection,
                                                        mCostText, mName, mFreeText, mChoices})
        Add(t);
    Relayout();
}

ProfinetFloatMapSettingDialog::~ProfinetFloatMapSettingDialog() {
    // A detached control has no parent to delete it, so it is deleted here. An attached one is
    // left to its parent, since deleting it in both places would free it twice.
    for (PegThing* t : {static_cast<PegThing*>(mSizes), static_cast<PegThing*>(mCustomData)})
        if (t->Parent() == nullptr)
            delete t;
}

PegRect ProfinetFloatMapSettingDialog::BodyRect() const {
    return mBody->Rect();
}

// Both lookups come before the first assignment, so a refused item leaves the dialog as it was.
// After a success the cost and its texts are still those of the previous item until the caller
// selects an entry.
bool ProfinetFloatMapSettingDialog::SetUp(int32_t item, int32_t available) {
    if (GetProfinetModuleTable().FindItem(item) == nullptr)
        return false;
    const ItemSetUp* setUp = nullptr;
    for (const ItemSetUp& s : kItems)
        if (s.item == item)
            setUp = &s;
    if (setUp == nullptr)
        return false;
    mItem = item;
    mAvailable = available;
    mBase = item == kProfinetSensorOutput && IsTolvEdition() ? kTolvSensorOutputBase
                                                              : setUp->base;
    mTitle->DataSet(IsMarqProductLine() ? setUp->title : setUp->titleOtherLine);
    mName->DataSet(SidTextOrEmpty(setUp->nameSid));
    mDirection->DataSet(directionText(setUp->directionSid).c_str());
    mChoices->RemoveAllItems();
    mSizes->RemoveAllItems();
    addChoices(item);
    return true;
}

// The order of the entries matters, because callers pass positions as fallbacks: position 0 is
// Disabled for items that can be unplugged, and position 1 is the 0-byte string for the two
// command items. Inspection Result has no Disabled entry, so Enabled is its only choice and
// fallback 0 lands on it.
void ProfinetFloatMapSettingDialog::addChoices(int32_t item) {
    if (item != kProfinetInspectionResult)
        addEntry(mChoices, kChoiceDisabled, text(kSidDisabled));
    switch (item) {
    case kProfinetInspectionResult:
    case kProfinetDeviceControl:
        addEntry(mChoices, kChoiceEnabled, text(kSidEnabled));
        break;
    case kProfinetMarqControl:
        for (int32_t size : kDataSizes)
            addEntry(mChoices, size, sized(kSidStringSize, size));
        break;
    case kProfinetCommandRequest:
    case kProfinetCommandResponse:
        addEntry(mChoices, kChoiceEnabled, sized(kSidStringSize, 0));
        for (int32_t size : kStringSizes)
            addEntry(mChoices, size, sized(kSidStringSize, size));
        break;
    case kProfinetSensorOutput:
        if (IsTolvEdition()) {
            addEntry(mChoices, kChoiceDefaultMap, sized(kSidDefaultMapSize, 204));
            // These labels show the size without the 4 bytes that UpdateCost adds, so the 64 entry
            // costs 68.
            for (int32_t size : kDataSizes)
                addEntry(mChoices, size, sized(kSidCustomMapSize, size));
        } else {
            addEntry(mChoices, kChoiceEnabled, text(kSidBarcode1Output));
            addEntry(mChoices, kChoiceMultiple, text(kSidMultipleOutput));
            // Only this case fills the second list, which gives the size for kChoiceEnabled. For
            // other items it stays empty and SizeValue returns 0.
            for (int32_t size : kDataSizes)
                addEntry(mSizes, size, sized(kSidBarcode1String, size));
        }
        break;
    default:
        break;
    }
}

void ProfinetFloatMapSettingDialog::SelectValue(int32_t value, int32_t fallback) {
    selectById(mChoices, value, fallback);
    UpdateCost();
}

void ProfinetFloatMapSettingDialog::SelectSize(int32_t size) {
    selectById(mSizes, size, 0);
    UpdateCost();
}

int32_t ProfinetFloatMapSettingDialog::Value() const {
    return selectedValue(mChoices);
}

int32_t ProfinetFloatMapSettingDialog::SizeValue() const {
    return selectedValue(mSizes);
}

// Has to run after each change of selection or size. No selection and Disabled both cost 0. With a
// base of 18, a command item costs 18 for the 0-byte string and 64 + 18 = 82 for a 64-byte one;
// the default case always adds the size, so 128 bytes with base 8 cost 136.
void ProfinetFloatMapSettingDialog::UpdateCost() {
    const int32_t v = Value();
    int32_t cost = 0;
    if (v != 0 && v != kChoiceDisabled) {
        switch (mItem) {
        case kProfinetInspectionResult:
        case kProfinetDeviceControl:
            cost = mBase;
            break;
        case kProfinetCommandRequest:
        case kProfinetCommandResponse:
            cost = v == kChoiceEnabled ? mBase : v + mBase;
            break;
        // On the Tolv edition the entry's value is itself the size, so 512 costs 516. Elsewhere
        // kChoiceMultiple is its own cost, 408 with no base added, and kChoiceEnabled takes its
        // size from the second list, so 64 there costs 64 + 16 = 80.
        case kProfinetSensorOutput:
            if (IsTolvEdition())
                cost = v + kTolvSensorOutputBase;
            else if (v == kChoiceMultiple)
                cost = kChoiceMultiple;
            else if (v == kChoiceEnabled)
                cost = SizeValue() + kMarqSensorOutputBase;
            break;
        default:
            cost = v + mBase;
            break;
        }
    }
    // Stored before the colour is picked, because Fits reads mCost. A cost equal to mAvailable
    // still fits and shows 0 bytes free; a greater one shows a negative number in red.
    mCost = cost;
    const COLORVAL colour = Fits() ? kYellow : kRed;
    mCostText->DataSet((u"Cost: " + IntToText(mCost) + u" bytes").c_str());
    mFreeText->DataSet((u"Free Space: " + IntToText(mAvailable - mCost) + u" bytes").c_str());
    setColour(mCostText, colour);
    setColour(mFreeText, colour);
    showVariableControls();
}

void ProfinetFloatMapSettingDialog::showVariableControls() {
    const bool sensorOutput = mItem == kProfinetSensorOutput;
    const int32_t v = Value();
    SetChildVisible(this, mSizes, sensorOutput && !IsTolvEdition() && v == kChoiceEnabled);
    // The lower limit keeps out 0 and Disabled. The default map's 200 lies between 16 and 512, so
    // it has to be excluded by name.
    SetChildVisible(this, mCustomData,
                    sensorOutput && IsTolvEdition() && v >= 16 && v <= 512 &&
                        v != kChoiceDefaultMap);
}

void ProfinetFloatMapSettingDialog::Relayout() {
    // The dialog needs its new rect before this call, since every position is derived from mReal.
    const PegRect screen = mReal;
    const PegBitmap& b = kModuleDialogBody;
    // The + 1 turns inclusive edges into a width. On a screen from 0 to 639 with a body 400 wide,
    // left is (0 + 639 + 1 - 400) / 2 = 120 and right is 519.
    const int32_t left = (screen.left + screen.right + 1 - b.width) / 2;
    const int32_t top = (screen.top + screen.bottom + 1 - b.height) / 2;
    const int32_t right = left + b.width - 1;
    const int32_t bottom = top + b.height - 1;
    const int32_t centre = (left + right + 1) / 2;
    mBody->Resize(PegRect(left, top, right, bottom));
    const int32_t closeLeft = right - kCloseInset - kCloseButton.width + 1;
    mClose->Resize(PegRect(closeLeft, top + kCloseTop, right - kCloseInset,
                           top + kCloseTop + kCloseButton.height - 1));
    placeWidth(mTitle, left + kListInset, top + kTitleTop, closeLeft - kCentreGap, kTitleHeight);
    const int32_t line = TextHeight(kTextFont) + 2;
    const int32_t costTop = top + kTitleTop + kTitleHeight + kGap;
    placeWidth(mDirection, left + kListInset, costTop, centre - kCentreGap - 1, line);
    placeWidth(mCostText, centre + kCentreGap, costTop, right - kListInset, line);
    const int32_t nameTop = costTop + line + kGap;
    placeWidth(mName, left + kListInset, nameTop, right - kListInset, line);
    const int32_t listTop = nameTop + line + kGap;
    const int32_t listLeft = left + kListInset;
    const int32_t listRight = right - kListInset;
    // Gives a list the height of its closed box plus all its entries, cut off at the body's bottom
    // edge. Five entries take 5 x 21 = 105 pixels on top of the box height.
    auto roomFor = [&](PegComboBox* list, int32_t listTopY) {
        const int32_t entries = list->BoxHeight() + list->Count() * kEntryHeight;
        const int32_t height = std::min(entries, bottom - listTopY);
        list->Resize(PegRect(listLeft, listTopY, listRight, listTopY + height - 1));
    };
    roomFor(mChoices, listTop);
    roomFor(mSizes, listTop + kSecondListDrop);
    const int32_t freeBottom = bottom - kFreeBottom;
    placeWidth(mFreeText, left + kListInset, freeBottom - line + 1, right - kListInset, line);
    // Measured upwards from the free-space text, so 20 rows stay clear between button and text
    // whatever the font height.
    const int32_t customBottom = freeBottom - line - kCustomDataRise;
    const int32_t customLeft = centre - kStandardButton.width / 2;
    mCustomData->Resize(PegRect(customLeft, customBottom - kStandardButton.height + 1,
                                customLeft + kStandardButton.width - 1, customBottom));
    Invalidate();
}

// The close is queued and the parent removes the dialog when it handles the message. Id 2005 gives
// the type 16 x 2005 + 16616 = 48696. Without a parent or a queue the press has no effect.
void ProfinetFloatMapSettingDialog::reportClose() {
    if (Parent() == nullptr || MessageQueue() == nullptr)
        return;
    PegMessage closed(ModuleDialogClosedType(Id()), uint16_t(mItem), Parent());
    closed.source = this;
    MessageQueue()->Push(closed);
}

int ProfinetFloatMapSettingDialog::Message(const PegMessage& m) {
    switch (m.type) {
    // The owner gives the dialog the whole screen as its rect, so presses beside the body arrive
    // here as well. One inside the body is consumed without any effect.
    case kMsgLeftDown:
        if (!BodyRect().Contains(m.payload.point))
            reportClose();
        return 0;
    case SignalType(kModuleDialogCloseId, kSignalClicked):
        reportClose();
        return 0;
    // A new choice can attach or detach the size list or the Custom Data button through
    // UpdateCost, so the layout is renewed as well. A new size changes only the cost.
    case SignalType(kModuleChoiceListId, kSignalSelectChanged):
        UpdateCost();
        Relayout();
        return 0;
    case SignalType(kModuleSizeListId, kSignalSelectChanged):
        UpdateCost();
        return 0;
    case SignalType(kModuleCustomDataId, kSignalClicked):
        // The screen applies the choice and opens the custom map editor.
        return Parent() != nullptr ? Parent()->Message(m) : 0;
    default:
        return PegThing::Message(m);
    }
}
