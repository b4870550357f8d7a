/*
 * Shows the submodules as a grid of slots and subslots and keeps their enables as pending copies.
 * LoadFromSettings fills the copies and the slot count and then calls layout, which computes the
 * rects that Draw, HitTest and CellRect share. A press is only reported to the parent, which may
 * then call SetEnabled; SaveToSettings later writes the differences to the module table.
 */
#include "gui/comms/ProfinetModuleMap.h"

#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"

#include <algorithm>

namespace {

constexpr COLORVAL kBand = (3 << 11) | (4 << 5) | 3; // red 3, green 4, blue 3
const PegFont* const kLabelFont = &kLatinFont15;

constexpr int32_t kRowLabelWidth = 40;
constexpr int32_t kSlotLabelHeight = 20;
constexpr int32_t kCellSize = 36;
constexpr int32_t kCellPad = 6;
constexpr int32_t kBandInset = 4;

// Items by slot and subslot row.
constexpr int32_t kBarcodeCells[4][kModuleMapRows] = {
    {kProfinetInspectionResult, kProfinetDeviceControl},
    {kProfinetSensorOutput, kProfinetNoItem},
    {kProfinetMarqControl, kProfinetNoItem},
    {kProfinetCommandRequest, kProfinetCommandResponse},
};
constexpr int32_t kOtherCells[3][kModuleMapRows] = {
    {kProfinetInspectionResult, kProfinetDeviceControl},
    {kProfinetSensorOutput, kProfinetNoItem},
    {kProfinetCommandRequest, kProfinetCommandResponse},
};

const char16_t* const kSlotNames[kModuleMapMaxSlots] = {u"S1", u"S2", u"S3", u"S4"};
const char16_t* const kRowNames[kModuleMapRows] = {u"SS1", u"SS2"};

// This order defines the index into mEnabled. The value list in LoadFromSettings and the accessor
// table in SaveToSettings follow the same order, so a change here has to be made in all three.
constexpr int32_t kEnableItems[6] = {kProfinetInspectionResult, kProfinetDeviceControl,
                                     kProfinetMarqControl,      kProfinetCommandRequest,
                                     kProfinetCommandResponse,  kProfinetSensorOutput};

void centredText(PegScreen& s, const PegRect& r, const char16_t* text, COLORVAL colour) {
    const int32_t x = (r.left + r.right + 1 - TextWidth(text, kLabelFont)) / 2;
    const int32_t y = (r.top + r.bottom + 1 - TextHeight(kLabelFont)) / 2;
    s.DrawText(PegPoint{int16_t(x), int16_t(y)}, text, kLabelFont, colour, 0, false);
}

} // namespace

ProfinetModuleMap::ProfinetModuleMap(const PegRect& rect, uint16_t id) : PegThing(rect, id) {
    AddStatus(kThingEnabled);
    LoadFromSettings();
}

// Returns -1 for an item without an enable, kProfinetNoItem included. IsEnabled then answers false
// and SetEnabled leaves the flags alone, so callers may pass empty cells.
int32_t ProfinetModuleMap::enableIndex(int32_t item) const {
    for (int32_t i = 0; i < 6; ++i)
        if (kEnableItems[i] == item)
            return i;
    return -1;
}

// Replaces the pending enables, so changes not yet saved are lost.
void ProfinetModuleMap::LoadFromSettings() {
    const ProfinetModuleTable& t = GetProfinetModuleTable();
    const uint8_t values[6] = {t.GetInspectionResultEnabled(), t.GetDeviceControlEnabled(),
                               t.GetMarqControlEnabled(),      t.GetCommandRequestEnabled(),
                               t.GetCommandResponseEnabled(),  t.GetSensorOutputEnabled()};
    for (int32_t i = 0; i < 6; ++i)
        mEnabled[i] = values[i] != 0;
    // Has to be set before layout, which divides the width by the slot count.
    mSlots = IsMarqProductLine() ? 4 : 3;
    layout();
    Invalidate();
}

bool ProfinetModuleMap::SaveToSettings() {
    ProfinetModuleTable& t = GetProfinetModuleTable();
    using Getter = uint8_t (ProfinetModuleTable::*)() const;
    using Setter = int32_t (ProfinetModuleTable::*)(uint8_t, int32_t, int32_t);
    const struct {
        Getter get;
        Setter set;
    } fields[6] = {
        {&ProfinetModuleTable::GetInspectionResultEnabled,
         &ProfinetModuleTable::SetInspectionResultEnabled},
        {&ProfinetModuleTable::GetDeviceControlEnabled,
         &ProfinetModuleTable::SetDeviceControlEnabled},
        {&ProfinetModuleTable::GetMarqControlEnabled, &ProfinetModuleTable::SetMarqControlEnabled},
        {&ProfinetModuleTable::GetCommandRequestEnabled,
         &ProfinetModuleTable::SetCommandRequestEnabled},
        {&ProfinetModuleTable::GetCommandResponseEnabled,
         &ProfinetModuleTable::SetCommandResponseEnabled},
        {&ProfinetModuleTable::GetSensorOutputEnabled,
         &ProfinetModuleTable::SetSensorOutputEnabled},
    };
    bool stored = false;
    for (int32_t i = 0; i < 6; ++i) {
        const uint8_t value = mEnabled[i] ? 1 : 0;
        // A setter result of 0 counts as stored. A setter that fails does not stop the loop, so
        // the remaining enables are still tried. The arguments 3 and 1 are the same pair that the
        // screen passes as kCtxA and kCtxB.
        if ((t.*fields[i].get)() != value && (t.*fields[i].set)(value, 3, 1) == 0)
            stored = true;
    }
    return stored;
}

int32_t ProfinetModuleMap::ItemAt(int32_t slot, int32_t row) const {
    // The check protects the table lookups below and lets callers pass any slot. The same cell can
    // hold different items: slot 2, row 0 is the Marq control with four slots and the Command
    // Request with three.
    if (slot < 0 || slot >= mSlots || row < 0 || row >= kModuleMapRows)
        return kProfinetNoItem;
    return mSlots == 4 ? kBarcodeCells[slot][row] : kOtherCells[slot][row];
}

bool ProfinetModuleMap::IsEnabled(int32_t item) const {
    const int32_t i = enableIndex(item);
    return i >= 0 && mEnabled[i];
}

void ProfinetModuleMap::SetEnabled(int32_t item, bool enabled) {
    const int32_t i = enableIndex(item);
    if (i >= 0)
        mEnabled[i] = enabled;
    Invalidate();
}

bool ProfinetModuleMap::IsSlotPlugged(int32_t slot) const {
    for (int32_t row = 0; row < kModuleMapRows; ++row)
        if (IsEnabled(ItemAt(slot, row)))
            return true;
    return false;
}

PegRect ProfinetModuleMap::CellRect(int32_t slot, int32_t row) const {
    // Indexes are clamped to the size of the array, not to mSlots, while layout fills only the
    // first mSlots columns.
    return mCells[std::clamp(slot, 0, kModuleMapMaxSlots - 1)][std::clamp(row, 0, 1)];
}

// Only the square cells react, not their padding or the labels. A press on an empty cell gives the
// same result as a miss.
int32_t ProfinetModuleMap::HitTest(PegPoint p) const {
    for (int32_t slot = 0; slot < mSlots; ++slot)
        for (int32_t row = 0; row < kModuleMapRows; ++row)
            if (mCells[slot][row].Contains(p))
                return ItemAt(slot, row);
    return kProfinetNoItem;
}

void ProfinetModuleMap::Resize(const PegRect& rect) {
    // The base class goes first, because layout works from the updated mReal.
    PegThing::Resize(rect);
    layout();
}

void ProfinetModuleMap::layout() {
    const PegRect r = mReal;
    const int32_t left = r.left + kRowLabelWidth;
    // At least one pixel for each column, so the rects stay ordered even for the empty rect the
    // screen first constructs the grid with.
    const int32_t width = std::max(mSlots, r.right + 1 - left);
    const int32_t rowHeight = kCellSize + 2 * kCellPad;
    // Centres the slot labels and both rows as one block. With a rect from 0 to 239 and a row
    // height of 48, top is 120 - 48 + 10 = 82: the labels fill 62 to 81 and the rows 82 to 177,
    // which leaves 62 pixels free above and below.
    const int32_t top = (r.top + r.bottom + 1) / 2 - rowHeight + kSlotLabelHeight / 2;
    for (int32_t row = 0; row < kModuleMapRows; ++row) {
        const int32_t y = top + row * rowHeight;
        mRowLabels[row] = PegRect(r.left, y, left - 1, y + rowHeight - 1);
    }
    for (int32_t slot = 0; slot < mSlots; ++slot) {
        // Multiplying before dividing spreads the remainder over the columns and leaves no gap. A
        // width of 602 in four slots gives columns of 150, 151, 150 and 151 pixels.
        const int32_t x0 = left + width * slot / mSlots;
        const int32_t x1 = left + width * (slot + 1) / mSlots - 1;
        mSlotLabels[slot] = PegRect(x0, top - kSlotLabelHeight, x1, top - 1);
        mColumns[slot] = PegRect(x0 + 2, top, x1 - 2, top + kModuleMapRows * rowHeight - 1);
        const int32_t cx = (x0 + x1 + 1) / 2 - kCellSize / 2;
        for (int32_t row = 0; row < kModuleMapRows; ++row) {
            const int32_t cy = top + row * rowHeight + kCellPad;
            mCells[slot][row] = PegRect(cx, cy, cx + kCellSize - 1, cy + kCellSize - 1);
        }
    }
}

void ProfinetModuleMap::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, Color());
    for (int32_t row = 0; row < kModuleMapRows; ++row) {
        // The band starts as the label's rect and is stretched to the last column in use. It is
        // drawn before the frames and symbols, which would otherwise be painted over.
        PegRect b = mRowLabels[row];
        b.right = mColumns[mSlots - 1].right;
        b.top = int16_t(b.top + kBandInset);
        b.bottom = int16_t(b.bottom - kBandInset);
        s.RectFill(b, kBand);
        centredText(s, mRowLabels[row], kRowNames[row], kWhite);
    }
    for (int32_t slot = 0; slot < mSlots; ++slot) {
        // One enabled submodule is enough to highlight the slot's frame and label; each symbol
        // below shows its own item's state.
        const bool plugged = IsSlotPlugged(slot);
        s.Rectangle(mColumns[slot], plugged ? kYellow : kLightGrey, 1);
        centredText(s, mSlotLabels[slot], kSlotNames[slot], plugged ? kYellow : kWhite);
        for (int32_t row = 0; row < kModuleMapRows; ++row) {
            const int32_t item = ItemAt(slot, row);
            if (item == kProfinetNoItem)
                continue;
            const PegRect& c = mCells[slot][row];
            s.Bitmap(PegPoint{c.left, c.top},
                     IsEnabled(item) ? &kModulePluggedSymbol : &kModuleEmptySymbol);
        }
    }
    EndDraw();
}

int ProfinetModuleMap::Message(const PegMessage& m) {
    if (m.type == kMsgLeftDown) {
        const int32_t item = HitTest(m.payload.point);
        // The item travels in the datum, and the grid changes nothing itself. Id 2006 gives the
        // type 16 x 2006 + 16615 = 48711. The press is consumed even when no cell was hit.
        if (item != kProfinetNoItem && Parent() != nullptr && MessageQueue() != nullptr) {
            PegMessage touched(ModuleMapTouchedType(Id()), uint16_t(item), Parent());
            touched.source = this;
            MessageQueue()->Push(touched);
        }
        return 0;
    }
    return PegThing::Message(m);
}
