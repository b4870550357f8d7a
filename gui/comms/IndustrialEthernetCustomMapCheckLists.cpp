/*
 * Lets the user tick which result fields each sensor tool publishes in the custom fieldbus map,
 * and shows what each field costs. Constant tables describe the fields, and bodies build, load,
 * sum and save their boxes by walking them, so table index, box and cost prompt must stay in step.
 * A tick reaches the body's Message, is checked against the map limit using the editor's total,
 * and is then reported to the editor or taken back. Row updates for the general list come in
 * through its window, which passes them to the body. Settings change only in SaveSettings, which
 * writes just the differences.
 */
#include "gui/comms/IndustrialEthernetCustomMapCheckLists.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/IndustrialEthernetCustomMapScrn.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>
#include <string>

namespace {

const PegFont* const kListFont = &kLatinFont15;

constexpr int32_t kRowPitch = 31; // the 25-pixel row picture and 6
constexpr int32_t kRowHeight = 25;
constexpr int32_t kFirstRowGap = 2;
constexpr int32_t kTitleInset = 5;
constexpr int32_t kRightGap = 21;
constexpr int32_t kColumnWidth = 70;
constexpr int32_t kKindBodyTail = 2;
constexpr int32_t kGeneralBodyTail = 5;
constexpr int32_t kArrowSize = 25;

constexpr uint16_t kSidSensor = 1434;
constexpr uint16_t kSidSensors = 1441;
constexpr uint16_t kSidWord = 1703;
constexpr const char16_t* kByteText = u"Byte";

constexpr uint16_t kGeneralBodyId = 1200;
constexpr uint16_t kGeneralHeaderId = 1203;
constexpr uint16_t kSensorsHeaderId = 1204;
constexpr uint16_t kSensorsPromptId = 1205;
// Prompts take 1206 to 1209 and buttons start at 1210, so four kinds fill the gap exactly; a fifth
// would share an id with the first button.
constexpr uint16_t kFirstKindPromptId = 1206;
constexpr uint16_t kFirstKindButtonId = 1210;
constexpr uint16_t kGeneralWindowId = 1005;

// The Sensor Name's cost follows the protocol: words = -1 stands for it.
constexpr int32_t kSensorNameCost = -1;

// Resolves the cost at each call, so a change of protocol is picked up without rebuilding the
// tables.
int32_t fieldWords(const CustomMapField& f) {
    return f.words == kSensorNameCost ? SensorNameWords() : f.words;
}

// Table order is row order. Unset label entries are zero, which ends the label. Bodies keep
// pointers to these entries, so the tables must live as long as the program.
const CustomMapField kGeneralFields[] = {
    {1201,
     {1448},
     0,
     kSensorNameCost,
     DevSettingsGetCustomMapSensorNameEnabled,
     DevSettingsSetCustomMapSensorNameEnabled,
     -1},
    {1202,
     {1460},
     0,
     1,
     DevSettingsGetCustomMapSensorTypeIdEnabled,
     DevSettingsSetCustomMapSensorTypeIdEnabled,
     -1},
};

// With all three ticked, Area adds 6 words per tool.
const CustomMapField kAreaFields[] = {
    {1401,
     {41, 497},
     0,
     2,
     DevSettingsGetCustomMapAreaCountEnabled,
     DevSettingsSetCustomMapAreaCountEnabled,
     -1},
    {1402,
     {1089, 1183},
     0,
     2,
     DevSettingsGetCustomMapAreaRangeMinEnabled,
     DevSettingsSetCustomMapAreaRangeMinEnabled,
     -1},
    {1403,
     {1089, 1177},
     0,
     2,
     DevSettingsGetCustomMapAreaRangeMaxEnabled,
     DevSettingsSetCustomMapAreaRangeMaxEnabled,
     -1},
};

const CustomMapField kBlemishFields[] = {
    {1601,
     {89, 497},
     0,
     2,
     DevSettingsGetCustomMapBlemishCountEnabled,
     DevSettingsSetCustomMapBlemishCountEnabled,
     -1},
    {1602,
     {89, 1183, 614},
     0,
     2,
     DevSettingsGetCustomMapBlemishMinEdgeLengthEnabled,
     DevSettingsSetCustomMapBlemishMinEdgeLengthEnabled,
     -1},
    {1603,
     {89, 1177, 614},
     0,
     2,
     DevSettingsGetCustomMapBlemishMaxEdgeLengthEnabled,
     DevSettingsSetCustomMapBlemishMaxEdgeLengthEnabled,
     -1},
};

// The count takes two words and each percentage one, so the full list adds 4.
const CustomMapField kMatchFields[] = {
    {1801,
     {1174, 497},
     0,
     2,
     DevSettingsGetCustomMapMatchCountEnabled,
     DevSettingsSetCustomMapMatchCountEnabled,
     -1},
    {1802,
     {1174, 1183, 1294},
     0,
     1,
     DevSettingsGetCustomMapMatchMinPercentEnabled,
     DevSettingsSetCustomMapMatchMinPercentEnabled,
     -1},
    {1803,
     {1174, 1177, 1294},
     0,
     1,
     DevSettingsGetCustomMapMatchMaxPercentEnabled,
     DevSettingsSetCustomMapMatchMaxPercentEnabled,
     -1},
};

// One index gives the box id, the number in the label and the setting: index 3 makes box 2009,
// label number 3 and pattern setting 3. The accessors are null, so pattern has to be tested before
// get or set is called.
constexpr CustomMapField sortPattern(int32_t index) {
    return {uint16_t(2006 + index), {1535, 1286, 497}, index, 1, nullptr, nullptr, index};
}

// Rows follow the table, not the ids: boxes 2004 and 2005 come after 2016. The 14 fields cost one
// word each.
const CustomMapField kSortFields[] = {
    {2001,
     {1535, 1286, 1172},
     0,
     1,
     DevSettingsGetCustomMapSortPatternMapEnabled,
     DevSettingsSetCustomMapSortPatternMapEnabled,
     -1},
    sortPattern(0),
    sortPattern(1),
    sortPattern(2),
    sortPattern(3),
    sortPattern(4),
    sortPattern(5),
    sortPattern(6),
    sortPattern(7),
    sortPattern(8),
    sortPattern(9),
    sortPattern(10),
    {2004,
     {1535, 1183, 1294},
     0,
     1,
     DevSettingsGetCustomMapSortMinPercentEnabled,
     DevSettingsSetCustomMapSortMinPercentEnabled,
     -1},
    {2005,
     {1535, 1177, 1294},
     0,
     1,
     DevSettingsGetCustomMapSortMaxPercentEnabled,
     DevSettingsSetCustomMapSortMaxPercentEnabled,
     -1},
};

// Takes the count from the array type, so a plain pointer does not compile and a new table entry
// is counted by itself.
template <size_t N> constexpr int32_t countOf(const CustomMapField (&)[N]) {
    return int32_t(N);
}

// The position is the kind number used by the window classes and the open-kind codes, so the order
// is fixed. titleId + 1 goes to the header and must stay free: Sort uses 2002 and 2003, between
// boxes 2001 and 2004.
const CustomMapKind kKinds[kCustomMapKinds] = {
    {1006, 1400, 1404, 41, kAreaFields, countOf(kAreaFields), DevSettingsGetCustomMapAreaToolCount,
     DevSettingsSetCustomMapAreaToolCount},
    {1007, 1600, 1604, 89, kBlemishFields, countOf(kBlemishFields),
     DevSettingsGetCustomMapBlemishToolCount, DevSettingsSetCustomMapBlemishToolCount},
    {1008, 1800, 1804, 1174, kMatchFields, countOf(kMatchFields),
     DevSettingsGetCustomMapMatchToolCount, DevSettingsSetCustomMapMatchToolCount},
    {1009, 2000, 2002, 1535, kSortFields, countOf(kSortFields),
     DevSettingsGetCustomMapSortToolCount, DevSettingsSetCustomMapSortToolCount},
};

void storeField(const CustomMapField& f, bool on) {
    // Stored on leaving the screen.
    if (f.pattern >= 0)
        DevSettingsSetCustomMapSortPatternEnabled(f.pattern, on ? 1 : 0, 3, 1);
    else
        f.set(on ? 1 : 0, 3, 1);
}

// Stops at the first zero id, so short labels need no count of their own; spaces go only between
// texts.
std::u16string joinSids(const uint16_t* sids, int32_t count) {
    std::u16string text;
    for (int32_t i = 0; i < count && sids[i] != 0; ++i) {
        if (!text.empty())
            text += u' ';
        text += LookupSidText(sids[i]);
    }
    return text;
}

// A numbered pattern puts its number before the last text, as in "A B 3 C". Pattern index 0 has
// number 0 and so gets the plain three-text label.
std::u16string fieldLabel(const CustomMapField& f) {
    if (f.patternNumber == 0)
        return joinSids(f.labelSids, 3);
    return joinSids(f.labelSids, 2) + u' ' + IntToText(f.patternNumber) + u' ' +
           LookupSidText(f.labelSids[2]);
}

// Edges are inclusive: with body.top at 100, row 2 runs from 164 to 188, which is 25 pixels.
PegRect rowRect(const PegRect& body, int32_t row, int32_t left, int32_t right) {
    const int32_t top = body.top + kFirstRowGap + row * kRowPitch;
    return PegRect(left, top, right, top + kRowHeight - 1);
}

// Children a layout left off (the kind rows of the barcode-reader edition)
// are still ours.
void destroyDetached(PegThing* t) {
    // A child with a parent is left to that parent; deleting it here as well would free it twice.
    if (t != nullptr && t->Parent() == nullptr)
        delete t;
}

// With body.right at 400 the cost column starts at 309 and its prompts end at 379.
int32_t columnLeft(const PegRect& body) {
    return body.right - kRightGap - kColumnWidth;
}

} // namespace

const CustomMapKind& CustomMapKindAt(int32_t kind) {
    // An index out of range gives the nearest kind: -1 gives the first, 7 the last.
    return kKinds[std::clamp(kind, 0, kCustomMapKinds - 1)];
}

int32_t SensorNameWords() {
    const int32_t mode = DevSettingsGetIndustrialEthMode();
    // Starts at 0, so unless the call puts 1 here, only the mode can lead to 12 words.
    int32_t length = 0;
    DevSettingsGetIndustrialEthStringByteLength(length);
    const bool twoRegisters =
        mode == kIndustrialEthProfinet || mode == kIndustrialEthEtherNetIp || length == 1;
    return twoRegisters ? 12 : 11;
}

bool StoredFieldEnabled(const CustomMapField& f) {
    // The pattern test comes first because Sort pattern entries have no getter.
    return (f.pattern >= 0 ? DevSettingsGetCustomMapSortPatternEnabled(f.pattern) : f.get()) != 0;
}

// Works from stored settings, so unsaved ticks do not count. Under PROFINET with both general
// fields and all Area fields stored as on, it gives 12 + 1 + 6 = 19.
int32_t StoredWordsPerTool(const CustomMapKind& kind) {
    int32_t words = 0;
    for (const CustomMapField& f : kGeneralFields)
        words += StoredFieldEnabled(f) ? fieldWords(f) : 0;
    for (int32_t i = 0; i < kind.fieldCount; ++i)
        words += StoredFieldEnabled(kind.fields[i]) ? fieldWords(kind.fields[i]) : 0;
    return words;
}

int32_t StoredToolCount(const CustomMapKind& kind) {
    // A negative stored count is offered as 0, and one above the maximum as the maximum.
    return std::clamp(kind.getCount(), 0, kCustomMapMaxTools);
}

// ---- the body ----

IndustrialEthernetMapBaseCheckListInternal::IndustrialEthernetMapBaseCheckListInternal(
    const PegRect& rect, uint16_t id, uint16_t windowId, IndustrialEthernetCustomMapScrn* editor)
    : PegThing(rect, id, kStyleEnabled), mWindowId(windowId), mEditor(editor) {
    SetColor(kBlack);
}

// Covers children that were built but are not attached at this moment; attached ones go with the
// normal teardown.
IndustrialEthernetMapBaseCheckListInternal::~IndustrialEthernetMapBaseCheckListInternal() {
    for (PegCheckBox* b : mBoxes)
        destroyDetached(b);
    for (PegPrompt* p : mCosts)
        destroyDetached(p);
    destroyDetached(mTitle);
    destroyDetached(mHeader);
}

PegCheckBox* IndustrialEthernetMapBaseCheckListInternal::Box(uint16_t id) const {
    for (PegCheckBox* b : mBoxes)
        if (b->Id() == id)
            return b;
    return nullptr;
}

// Cost prompts all carry id 0, so they can be found only by the position they share with their
// box.
PegPrompt* IndustrialEthernetMapBaseCheckListInternal::CostPrompt(uint16_t boxId) const {
    for (size_t i = 0; i < mBoxes.size(); ++i)
        if (mBoxes[i]->Id() == boxId)
            return mCosts[i];
    return nullptr;
}

// Must run before costs are set, since shownCost reads mWords. The header has to exist by then.
void IndustrialEthernetMapBaseCheckListInternal::loadUnits() {
    mWords = DevSettingsGetIndustrialEthMode() != kIndustrialEthProfinet;
    const std::u16string header =
        std::u16string(u"# ") + (mWords ? LookupSidText(kSidWord) : kByteText);
    mHeader->DataSet(header.c_str());
}

// Only the shown text is converted: 12 words read as 24 under PROFINET, while sums and
// notifications stay in words.
void IndustrialEthernetMapBaseCheckListInternal::setCost(PegPrompt* p, int32_t words) {
    p->DataSet(IntToText(shownCost(words)).c_str());
    p->Invalidate();
}

// The three vectors grow together, so one index names a box, its cost and its field. Positions are
// left empty until layoutRows.
void IndustrialEthernetMapBaseCheckListInternal::addField(const CustomMapField& f) {
    auto* box =
        new PegCheckBox(PegRect(), fieldLabel(f).c_str(), f.boxId, kStyleEnabled, kListFont);
    box->SetTextColors(kYellow, kYellow);
    mBoxes.push_back(box);
    mCosts.push_back(MakeListPrompt(0, kJustifyCenter));
    mFields.push_back(&f);
}

// Expects the same table, in the same order, that addField was fed, because entries are matched by
// index. Costs are set again here since both the unit and the Sensor Name cost follow the
// protocol.
void IndustrialEthernetMapBaseCheckListInternal::loadFields(const CustomMapField* fields,
                                                            int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        setCost(mCosts[size_t(i)], fieldWords(fields[i]));
        mBoxes[size_t(i)]->SetChecked(StoredFieldEnabled(fields[i]));
    }
}

bool IndustrialEthernetMapBaseCheckListInternal::saveFields(const CustomMapField* fields,
                                                            int32_t count) {
    bool stored = false;
    for (int32_t i = 0; i < count; ++i) {
        const bool on = mBoxes[size_t(i)]->IsChecked();
        // Untouched fields are not written again, and the result tells the caller whether a
        // setting was written.
        if (on != StoredFieldEnabled(fields[i])) {
            storeField(fields[i], on);
            stored = true;
        }
    }
    return stored;
}

// Sums the boxes as they stand on screen, saved or not; StoredWordsPerTool is the counterpart for
// stored settings.
int32_t IndustrialEthernetMapBaseCheckListInternal::tickedWords(const CustomMapField* fields,
                                                                int32_t count) const {
    int32_t words = 0;
    for (int32_t i = 0; i < count; ++i)
        words += mBoxes[size_t(i)]->IsChecked() ? fieldWords(fields[i]) : 0;
    return words;
}

// Puts title and header in row 0 and boxes from firstBoxRow on, and returns the next free row,
// from which the callers place more rows or work out the final height.
int32_t IndustrialEthernetMapBaseCheckListInternal::layoutRows(const PegRect& rect,
                                                               PegPrompt* title,
                                                               int32_t firstBoxRow) {
    // At the rectangle first, so the final resize moves no child placed below.
    Resize(rect);
    const int32_t column = columnLeft(rect);
    // Boxes are indented beyond the title by a twelfth of the width: a width of 240 gives 5 + 20
    // pixels.
    const int32_t boxLeft = rect.left + kTitleInset + rect.Width() / 12;
    if (title != nullptr) {
        title->Resize(rowRect(rect, 0, rect.left + kTitleInset, column - 1));
        Add(title);
    }
    mHeader->Resize(rowRect(rect, 0, column, rect.right - kRightGap));
    Add(mHeader);
    int32_t row = firstBoxRow;
    for (size_t i = 0; i < mBoxes.size(); ++i, ++row) {
        mBoxes[i]->Resize(rowRect(rect, row, boxLeft, column - 1));
        mCosts[i]->Resize(rowRect(rect, row, column, rect.right - kRightGap));
        Add(mBoxes[i]);
        Add(mCosts[i]);
    }
    return row;
}

// The type carries both window and code: Area's window 1006 with kCheckListChanged gives 128 +
// 16096 + 16390 = 32614. The editor is called directly, so it has handled the report when this
// returns.
void IndustrialEthernetMapBaseCheckListInternal::notify(uint16_t code, int32_t value) {
    if (mEditor == nullptr)
        return;
    PegMessage m(uint16_t(kMsgFirstSignal + 16u * mWindowId + code), Id(), mEditor);
    m.source = this;
    m.payload.value = value;
    mEditor->Message(m);
}

void IndustrialEthernetMapBaseCheckListInternal::onTicked(PegCheckBox* box) {
    const int32_t used = mEditor != nullptr ? mEditor->GetWordsUsed() : 0;
    // A total exactly at the limit is accepted. Without an editor the total counts as 0.
    if (used > DevSettingsGetIndustrialEthMapLimit()) {
        box->SetChecked(false); // its clearing reports the totals without it first
        PegMessage refused(uint16_t(kMsgFirstSignal + 16u * mWindowId + kCheckListRefused), Id());
        refused.payload.value = box->Id();
        refused.target = this;
        refused.source = this;
        // Queued to this body instead of sent at once, so the editor hears of the refusal after
        // the report caused by clearing the box.
        MessageQueue()->Push(refused);
        return;
    }
    notify(kCheckListChanged, GetWordsPerTool());
}

int IndustrialEthernetMapBaseCheckListInternal::Message(const PegMessage& m) {
    // The body's own queued refusal comes back here and goes on to the editor with the refused
    // box's id.
    if (m.source == this && m.type == kMsgFirstSignal + 16u * mWindowId + kCheckListRefused) {
        notify(kCheckListRefused, m.payload.value);
        return 0;
    }
    // Boxes are matched by the sending object. Their other signals also end here and do not reach
    // the base class.
    for (PegCheckBox* box : mBoxes) {
        if (m.source != box)
            continue;
        if (m.type == SignalType(box->Id(), kSignalChecked))
            onTicked(box);
        else if (m.type == SignalType(box->Id(), kSignalUnchecked))
            notify(kCheckListChanged, GetWordsPerTool());
        return 0;
    }
    return PegThing::Message(m);
}

// Draws one frame around each box and its cost. Frames reach one pixel above and below the row,
// which leaves 4 of the 6 pixels between rows free.
void IndustrialEthernetMapBaseCheckListInternal::Draw() {
    BeginDraw();
    DrawOnBackground(this);
    for (PegCheckBox* box : mBoxes) {
        if (box->Parent() != this)
            continue;
        const PegRect& b = box->Rect();
        Screen()->Rectangle(PegRect(b.left - 8, b.top - 1, mReal.right - kRightGap, b.bottom + 1),
                            kGrey, 1);
    }
    EndDraw();
}

// ---- a kind's list ----

IndustrialEthernetCustomMapKindCheckListInternal::IndustrialEthernetCustomMapKindCheckListInternal(
    const PegRect& rect, const CustomMapKind& kind, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetMapBaseCheckListInternal(rect, kind.bodyId, kind.windowId, editor),
      mKind(kind) {
    // Called from this constructor because a virtual call in the base constructor would not reach
    // this class; mKind is already bound here.
    BuildChildren();
}

void IndustrialEthernetCustomMapKindCheckListInternal::BuildChildren() {
    mTitle = MakeListPrompt(mKind.titleId, kJustifyLeft);
    const uint16_t title[] = {mKind.kindSid, kSidSensor};
    mTitle->DataSet((joinSids(title, 2) + u':').c_str());
    mHeader = MakeListPrompt(uint16_t(mKind.titleId + 1), kJustifyRight);
    for (int32_t i = 0; i < mKind.fieldCount; ++i)
        addField(mKind.fields[i]);
    // Comes last, since the layout uses the header and the boxes made above.
    Relayout(mReal);
}

void IndustrialEthernetCustomMapKindCheckListInternal::LoadSettings() {
    loadUnits();
    loadFields(mKind.fields, mKind.fieldCount);
    // Set before the notification, so an editor that asks for the count while handling it gets the
    // loaded one.
    mReservedToolCount = StoredToolCount(mKind);
    notify(kCheckListChanged, GetWordsPerTool());
}

bool IndustrialEthernetCustomMapKindCheckListInternal::SaveSettings() {
    bool stored = saveFields(mKind.fields, mKind.fieldCount);
    // Compares with the raw stored count, while loading clamps it. A stored count out of range is
    // therefore replaced on save even if the user changed nothing.
    if (mReservedToolCount != mKind.getCount()) {
        mKind.setCount(mReservedToolCount, 3, 1);
        stored = true;
    }
    return stored;
}

void IndustrialEthernetCustomMapKindCheckListInternal::Relayout(const PegRect& rect) {
    const int32_t rows = layoutRows(rect, mTitle, 1);
    // Fits the height to the rows. Area has a title row and three fields, so layoutRows returns 4
    // and the bottom is top + 122, with the last row ending at top + 119.
    Resize(PegRect(rect.left, rect.top, rect.right,
                   rect.top + kFirstRowGap + rows * kRowPitch - (kRowPitch - kRowHeight) +
                       kKindBodyTail));
}

// Counts this kind's own fields only; the general fields are counted by the general list.
int32_t IndustrialEthernetCustomMapKindCheckListInternal::GetWordsPerTool() const {
    return tickedWords(mKind.fields, mKind.fieldCount);
}

// ---- the general list ----

IndustrialEthernetMapCheckListInternal::IndustrialEthernetMapCheckListInternal(
    const PegRect& rect, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetMapBaseCheckListInternal(rect, kGeneralBodyId, kGeneralWindowId, editor) {
    BuildChildren();
}

// The kind rows are attached only in one edition, so elsewhere they have no parent and are deleted
// here.
IndustrialEthernetMapCheckListInternal::~IndustrialEthernetMapCheckListInternal() {
    for (int32_t k = 0; k < kCustomMapKinds; ++k) {
        destroyDetached(mKindPrompts[k]);
        destroyDetached(mKindButtons[k]);
        destroyDetached(mKindCosts[k]);
    }
}

void IndustrialEthernetMapCheckListInternal::BuildChildren() {
    mHeader = MakeListPrompt(kGeneralHeaderId, kJustifyRight);
    for (const CustomMapField& f : kGeneralFields)
        addField(f);
    mSensors = MakeListPrompt(kSensorsPromptId, kJustifyLeft);
    mSensors->DataSet(LookupSidText(kSidSensors));
    mSensorsHeader = MakeListPrompt(kSensorsHeaderId, kJustifyRight);
    // The kind rows are made in all editions; Relayout decides whether they are attached.
    for (int32_t k = 0; k < kCustomMapKinds; ++k) {
        mKindPrompts[k] = MakeListPrompt(uint16_t(kFirstKindPromptId + k), kJustifyLeft);
        mKindButtons[k] =
            new DualTextButton(PegRect(), uint16_t(kFirstKindButtonId + k), &kArrowButton,
                               &kArrowButtonPressed, uint16_t(0), uint16_t(0), kStyleEnabled);
        mKindCosts[k] = MakeListPrompt(0, kJustifyCenter);
        // Needs the prompt and cost made just above. Rows show a count and cost of 0 until the
        // editor sends an update.
        updateKindRow(CustomMapKindAt(k).bodyId, 0, 0);
    }
    Relayout(mReal);
}

// Detaches the children and lets Relayout add the same objects back in row order, so Remove must
// not destroy them.
void IndustrialEthernetMapCheckListInternal::addRows() {
    while (First() != nullptr)
        Remove(First());
    Relayout(mReal);
}

void IndustrialEthernetMapCheckListInternal::LoadSettings() {
    loadUnits();
    // Copied after loadUnits, so both headers name the same unit. Kind counts and costs are not
    // loaded here; they come with row updates.
    mSensorsHeader->DataSet(mHeader->DataGet());
    loadFields(kGeneralFields, countOf(kGeneralFields));
    addRows();
}

bool IndustrialEthernetMapCheckListInternal::SaveSettings() {
    return saveFields(kGeneralFields, countOf(kGeneralFields));
}

// The header and two fields take rows 0 to 2 and Sensors row 3. With the four kind rows the total
// is 8 and the bottom is top + 249; without them it is 4 rows and top + 125.
void IndustrialEthernetMapCheckListInternal::Relayout(const PegRect& rect) {
    int32_t rows = layoutRows(rect, nullptr, 1);
    const int32_t column = columnLeft(rect);
    mSensors->Resize(rowRect(rect, rows, rect.left + kTitleInset, column - 1));
    mSensorsHeader->Resize(rowRect(rect, rows, column, rect.right - kRightGap));
    Add(mSensors);
    Add(mSensorsHeader);
    ++rows;
    if (IsTolvEdition()) {
        const int32_t promptLeft = rect.left + kTitleInset + rect.Width() / 12;
        for (int32_t k = 0; k < kCustomMapKinds; ++k, ++rows) {
            // The button sits between name and cost: with the column at 309 the name ends at 278
            // and the button covers 281 to 305.
            const PegRect row = rowRect(rect, rows, promptLeft, column - kArrowSize - 6);
            mKindPrompts[k]->Resize(row);
            mKindButtons[k]->Resize(
                PegRect(column - kArrowSize - 3, row.top, column - 4, row.top + kArrowSize - 1));
            mKindCosts[k]->Resize(rowRect(rect, rows, column, rect.right - kRightGap));
            Add(mKindPrompts[k]);
            Add(mKindButtons[k]);
            Add(mKindCosts[k]);
        }
    }
    Resize(PegRect(rect.left, rect.top, rect.right,
                   rect.top + kFirstRowGap + rows * kRowPitch - (kRowPitch - kRowHeight) +
                       kGeneralBodyTail));
}

int32_t IndustrialEthernetMapCheckListInternal::GetWordsPerTool() const {
    return tickedWords(kGeneralFields, countOf(kGeneralFields));
}

// Finds the row by body id; an id that matches no kind changes nothing. The cost comes in words
// and setCost converts it for display.
void IndustrialEthernetMapCheckListInternal::updateKindRow(uint16_t bodyId, int32_t count,
                                                           int32_t words) {
    for (int32_t k = 0; k < kCustomMapKinds; ++k) {
        if (CustomMapKindAt(k).bodyId != bodyId)
            continue;
        const std::u16string text = std::u16string(LookupSidText(CustomMapKindAt(k).kindSid)) +
                                    u" ( " + IntToText(count) + u" )";
        mKindPrompts[k]->DataSet(text.c_str());
        mKindPrompts[k]->Invalidate();
        setCost(mKindCosts[k], words);
    }
}

int IndustrialEthernetMapCheckListInternal::Message(const PegMessage& m) {
    if (m.type == kMsgKindRowUpdate) {
        // The rectangle is just a carrier for three numbers: 1400, 2 and 6 in left, top and right
        // set the Area row to 2 tools at 6 words each.
        updateKindRow(uint16_t(m.payload.rect.left), m.payload.rect.top, m.payload.rect.right);
        return 0;
    }
    if (m.type == kMsgShow) {
        // Rows are rebuilt each time the list is shown, and the message still goes on to the base
        // class.
        addRows();
        RedrawMainFrame();
        return IndustrialEthernetMapBaseCheckListInternal::Message(m);
    }
    for (int32_t k = 0; k < kCustomMapKinds; ++k) {
        if (m.source == mKindButtons[k] &&
            m.type == SignalType(mKindButtons[k]->Id(), kSignalClicked)) {
            // The code names the kind: the third button, k = 2, sends 16386. Codes up to 16387
            // stay clear of kCheckListChanged at 16390.
            notify(uint16_t(kCheckListOpenKind + k), 0);
            return 0;
        }
    }
    return IndustrialEthernetMapBaseCheckListInternal::Message(m);
}

// ---- the windows ----

IndustrialEthernetCustomMapBaseCheckListWnd::IndustrialEthernetCustomMapBaseCheckListWnd(
    const PegRect& rect, uint16_t id, IndustrialEthernetMapBaseCheckListInternal* body)
    : PegWindow(rect, id, kFrameNone), mBody(body) {
    SetColor(kBlack);
    SetScrollMode(kScrollAutoVertical);
    Add(mBody);
}

void IndustrialEthernetCustomMapBaseCheckListWnd::Relayout(const PegRect& rect) {
    // Scrolling is reset first so the body is placed from the unscrolled origin. The scroll bars
    // are checked last, because the body's height is known only after its own layout.
    SetScroll(0, 0);
    Resize(rect);
    mBody->Relayout(ClientRect());
    CheckScrollBars();
    Invalidate();
}

int IndustrialEthernetCustomMapBaseCheckListWnd::Message(const PegMessage& m) {
    // The body is handed the update directly, and the window's normal handling still follows.
    if (m.type == kMsgKindRowUpdate)
        mBody->Message(m);
    return PegWindow::Message(m);
}

IndustrialEthernetCustomMapCheckListWnd::IndustrialEthernetCustomMapCheckListWnd(
    const PegRect& rect, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetCustomMapBaseCheckListWnd(
          rect, kGeneralWindowId, new IndustrialEthernetMapCheckListInternal(rect, editor)) {}

// The index picks the window id here and the kind table in the body class. Both must name the same
// kind, as the body builds its message types from that table's window id.
IndustrialEthernetCustomMapAreaCheckListWnd::IndustrialEthernetCustomMapAreaCheckListWnd(
    const PegRect& rect, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetCustomMapBaseCheckListWnd(
          rect, CustomMapKindAt(0).windowId,
          new IndustrialEthernetCustomMapAreaCheckListInternal(rect, editor)) {}

IndustrialEthernetCustomMapBlemishCheckListWnd::IndustrialEthernetCustomMapBlemishCheckListWnd(
    const PegRect& rect, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetCustomMapBaseCheckListWnd(
          rect, CustomMapKindAt(1).windowId,
          new IndustrialEthernetCustomMapBlemishCheckListInternal(rect, editor)) {}

IndustrialEthernetCustomMapMatchCheckListWnd::IndustrialEthernetCustomMapMatchCheckListWnd(
    const PegRect& rect, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetCustomMapBaseCheckListWnd(
          rect, CustomMapKindAt(2).windowId,
          new IndustrialEthernetCustomMapMatchCheckListInternal(rect, editor)) {}

// The tallest list: 14 fields and the title make 15 rows, with the bottom at top + 463, so it
// leans most on the window's vertical scrolling.
IndustrialEthernetCustomMapSortCheckListWnd::IndustrialEthernetCustomMapSortCheckListWnd(
    const PegRect& rect, IndustrialEthernetCustomMapScrn* editor)
    : IndustrialEthernetCustomMapBaseCheckListWnd(
          rect, CustomMapKindAt(3).windowId,
          new IndustrialEthernetCustomMapSortCheckListInternal(rect, editor)) {}
