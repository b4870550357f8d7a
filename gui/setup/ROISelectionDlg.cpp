/*
 * Lists the overlay items under a touch and hands the chosen one to the overlay control for
 * editing. FillChoices must be called before each showing: it stores the overlay control, forgets
 * the last choice and puts one prompt per item in the list. A selection signal from the list only
 * records the index; the release of the pointer closes the dialog and passes that index on. The
 * prompts are made once in the constructor and reused, so each is owned either by the list or,
 * while off it, by the dialog.
 */
#include "gui/setup/ROISelectionDlg.h"

#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/PegVertListExt.h"

#include <algorithm>

namespace {

constexpr uint16_t kSelectRoiSid = 1392;
constexpr uint16_t kEdge1Sid = 612;
constexpr uint16_t kEdge2Sid = 613;

// Dark grey-green: red 5, green 10, blue 5.
constexpr COLORVAL kEntryColour = (5 << 11) | (10 << 5) | 5;
constexpr int32_t kEntryHeight = 20;
constexpr int32_t kListHeight = 64;
constexpr int32_t kFrameInset = 10;
constexpr int32_t kTextTop = 10;
constexpr int32_t kTextBottom = 33;

const PegBitmap& frameBitmap() {
    return kMenuPanel;
}

} // namespace

// The mask test comes first, so a mask of a Locate tool is named as a mask and not as an edge.
// Mask numbers are shown from one: index 0 of a tool "A" gives "Mask1 (A)". An overlay kind two
// above kOverlaySortRegion adds " (#2)" to the tool's name, while kOverlaySortRegion itself adds
// nothing.
std::u16string RoiChoiceText(const OverlayItem& item) {
    if (item.maskIndex != kOverlayOwnRegion) {
        std::u16string text = u"Mask" + IntToText(item.maskIndex + 1);
        return text + u" (" + item.toolName + u")";
    }
    if (std::u16string(item.toolName) == kTheLocate1ToolName)
        return LookupSidText(kEdge1Sid);
    if (std::u16string(item.toolName) == kTheLocate2ToolName)
        return LookupSidText(kEdge2Sid);
    std::u16string text = item.toolName;
    if (item.overlayKind > kOverlaySortRegion)
        text += u" (#" + IntToText(item.overlayKind - kOverlaySortRegion) + u")";
    return text;
}

ROISelectionDlg::ROISelectionDlg()
    : PegThing(LogicalScreenRect()), mFrame(new PegIcon(PegPoint{0, 0}, &frameBitmap())),
      mText(new PegTextBox(PegRect(), kRoiChoiceTextId, kFrameNone | kJustifyLeft,
                           LookupSidText(kSelectRoiSid), 0, &kLatinFont15)),
      mList(new PegVertListExt(PegRect(), kRoiChoiceListId)) {
    AddStatus(kThingNoFocus);
    mText->SetColor(kBlack);
    mText->SetTextColors(kYellow, kYellow);
    // All entries are made up front with empty text and id 0; FillChoices gives them their text,
    // font and id.
    for (PegPrompt*& entry : mItems) {
        entry = new PegPrompt(PegRect(0, 0, frameBitmap().width - 1, kEntryHeight - 1), u"", 0,
                              kFrameNone | kJustifyLeft, &kLatinFont17);
        entry->SetColor(kEntryColour);
        entry->SetTextColors(kWhite, kWhite);
    }
    Add(mFrame);
    Add(mText);
    Add(mList);
    Relayout(LogicalScreenRect());
}

ROISelectionDlg::~ROISelectionDlg() {
    // The entries off the list are still ours.
    for (PegPrompt* entry : mItems)
        if (entry->Parent() == nullptr)
            delete entry;
}

void ROISelectionDlg::Relayout(const PegRect& rect) {
    Resize(rect);
    const PegBitmap& bitmap = frameBitmap();
    // The panel is centred in the given rectangle. With a width of 320 and a bitmap 200 wide, the
    // left edge lies 60 in and the inclusive right edge at 259.
    const int32_t left = rect.left + (rect.Width() - bitmap.width) / 2;
    const int32_t top = rect.top + (rect.Height() - bitmap.height) / 2;
    const PegRect frame(left, top, left + bitmap.width - 1, top + bitmap.height - 1);
    mFrame->Resize(frame);
    const PegRect text(frame.left + kFrameInset, frame.top + kTextTop, frame.right - kFrameInset,
                       frame.top + kTextBottom);
    mText->Resize(text);
    mList->Resize(PegRect(text.left, text.bottom + 1, text.right, text.bottom + kListHeight));
}

void ROISelectionDlg::FillChoices(DeviceOverlayCtrlBase* overlay) {
    mOverlay = overlay;
    // Reset with each filling, so an index from an earlier touch cannot be applied to the new
    // items. Until an entry is selected, -1 is what a release passes on.
    chosen = -1;
    // Takes the entries of the last filling off the list before the same prompts are added again.
    mList->RemoveAllItems();
    if (overlay == nullptr)
        return;
    // There are only as many prompts as the capacity, so further items under the touch get no
    // entry.
    const int32_t count = std::min(overlay->PickCount(), kRoiChoiceCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = overlay->PickAt(i);
        // An item that cannot be copied is passed over; its prompt stays off the list and remains
        // the dialog's to delete.
        OverlayItem item;
        if (!overlay->CopyItem(index, item))
            continue;
        const std::u16string text = RoiChoiceText(item);
        PegPrompt* entry = mItems[i];
        entry->DataSet(text.c_str());
        entry->SetFont(FontForText(text.c_str(), &kLatinFont17));
        // The id carries the item's index in the overlay's list and not its row here: item 5 gets
        // id 205, from which Message gets 5 back.
        entry->SetId(uint16_t(kRoiChoiceFirstId + index));
        mList->Add(entry);
    }
}

// A release on the scroll bar strip keeps the dialog open, so the list can be scrolled. With the
// list's right edge at 250, the strip is x 235 to 250. Any other release closes the dialog, even
// one outside the list.
void ROISelectionDlg::onRelease(const PegMessage& m) {
    const PegRect list = mList->Rect();
    const PegPoint p = m.payload.point;
    if (list.Contains(p) && p.x > list.right - kRoiChoiceScrollStrip)
        return;
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (mOverlay == nullptr)
        return;
    // The item is selected first, because ApplyEditedRoi is given no index of its own. Removing
    // the dialog from its parent only detached it, so its members are still valid here.
    mOverlay->SelectItem(chosen);
    mOverlay->ApplyEditedRoi();
}

int ROISelectionDlg::Message(const PegMessage& m) {
    if (IsControlSignal(m) && m.type == SignalType(kRoiChoiceListId, kSignalSelectChanged)) {
        chosen = int32_t(m.datum) - kRoiChoiceFirstId;
        return 0;
    }
    switch (m.type) {
    case kMsgLeftUp:
        onRelease(m);
        return 0;
    case kMsgLeftDown:
        // Editing under way is ended when the pointer goes down, before a new item can be chosen
        // by the release.
        if (mOverlay != nullptr)
            mOverlay->EndEdit();
        return PegThing::Message(m);
    default:
        return PegThing::Message(m);
    }
}
