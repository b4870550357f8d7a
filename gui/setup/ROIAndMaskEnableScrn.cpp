/*
 * Loads the selected tool's region shape and mask flag into a combo box and a check box, and
 * writes back only what differs when the user leaves by Home or Back. LoadSettings has to run
 * first: it stores the tool type, which later picks between the Area and Blemish access functions,
 * and the loaded values that ApplyChanges compares with. A shape change goes through the home
 * screen's overlay control, while a mask change goes to the overlay item and directly to the tool.
 * Either change ends with a single run requested from the menu host.
 */
#include "gui/setup/ROIAndMaskEnableScrn.h"

#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SetupScreenParts.h"
#include "inspection/Tool.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/HomeScreenBase.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "vision/regions/MaskedGenericShape.h"

namespace {

constexpr uint16_t kRoiAndMaskSid = 1389;
constexpr uint16_t kRoiAndMaskHelpSid = 956;
constexpr uint16_t kEnableMaskSid = 633;
constexpr uint16_t kInsertMaskSid = 634;
constexpr uint16_t kRectangleSid = 1396;
constexpr uint16_t kEllipseSid = 1395;
constexpr uint16_t kCircleSid = 1394;

constexpr int32_t kLabelHeight = 20;
constexpr int32_t kDropDownRoom = 200;
constexpr int32_t kCheckHeight = 20;

struct ShapeChoice {
    uint16_t sid;
    int32_t choice;
};
// The order here is the order in the drop-down and differs from the order of the ids: the ellipse
// is at position 1 with id 3, the circle at position 2 with id 2. Code that selects an entry must
// therefore compare ids and not use the choice as a position.
constexpr ShapeChoice kShapeChoices[] = {
    {kRectangleSid, kRoiChoiceRectangle},
    {kEllipseSid, kRoiChoiceEllipse},
    {kCircleSid, kRoiChoiceCircle},
};

// The overlay control belongs to the home screen, so there is none while the main frame or its
// home screen is absent. Callers must test the result for null.
DeviceOverlayCtrlBase* overlay() {
    MainFrame* frame = GetMainFrame();
    HomeScreenBase* home = frame != nullptr ? frame->GetHomeScreen() : nullptr;
    return home != nullptr ? &home->OverlayCtrl() : nullptr;
}

// Read afresh on each call, whereas the tool type is kept from LoadSettings. The selection must
// stay on the same tool between loading and applying, or the name and the type would belong to
// different tools.
const char16_t* toolName() {
    return GetSelectedToolRef().name;
}

} // namespace

ROIAndMaskEnableScrn::ROIAndMaskEnableScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kRoiAndMaskSid), kRoiMaskTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHome(MakeCornerButton(kRoiMaskHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakeCornerButton(kRoiMaskHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kRoiMaskBackId, kBackButton, kBackButtonPressed)),
      mLabel(new PegPrompt(PegRect(), LookupSidText(kRoiAndMaskSid), kRoiMaskLabelId,
                           kFrameNone | kJustifyLeft, &kLatinFont15)),
      mShape(new PegComboBox(PegRect(), kRoiMaskShapeId)),
      mMask(new PegCheckBox(PegRect(), LookupSidText(kEnableMaskSid), kRoiMaskEnableId,
                            kStyleEnabled, &kLatinFont15)),
      mNote(new PegTextBox(PegRect(), kRoiMaskNoteId, kFrameNone | kJustifyLeft,
                           LookupSidText(kInsertMaskSid), 0, &kLatinFont15)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mLabel->SetColor(kBlack);
    mLabel->SetTextColors(kYellow, kYellow);
    mMask->SetTextColors(kYellow, kYellow);
    mNote->SetColor(kBlack);
    mNote->SetTextColors(kYellow, kYellow);
    for (const ShapeChoice& c : kShapeChoices)
        mShape->AddItem(new PegPrompt(PegRect(0, 0, 100, 19), LookupSidText(c.sid),
                                      uint16_t(c.choice), kFrameNone | kJustifyLeft,
                                      &kLatinFont15));
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBack);
    Add(mLabel);
    Add(mMask);
    Add(mNote);
    Add(mShape);
    Relayout(LogicalScreenRect());
}

ROIAndMaskEnableScrn::~ROIAndMaskEnableScrn() = default;

void ROIAndMaskEnableScrn::Relayout(const PegRect& rect) {
    // The list is closed before anything moves, so the new layout starts from a closed box.
    if (mShape->IsOpen())
        mShape->Close();
    Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    mHome->Resize(MovedRect(topLeft, -3, -3));
    mHelp->Resize(MovedRect(topRight, 3, -3));
    mBack->Resize(MovedRect(GetBottomLeftCornerRect(), -2, 2));
    mTitle->Resize(
        PegRect(topLeft.right + 1, topLeft.top + 2, topRight.left - 1, topLeft.bottom - 2));
    const PegRect body = GetContentRect();
    const int32_t labelTop = topLeft.bottom + 10;
    mLabel->Resize(PegRect(body.left, labelTop, body.right, labelTop + kLabelHeight - 1));
    const int32_t boxTop = labelTop + kLabelHeight + 2;
    // The combo box's rectangle covers the closed box and 200 rows below it for the open list, so
    // it overlaps the check box and the note. Edges are inclusive, hence the -1.
    mShape->Resize(PegRect(body.left, boxTop, body.right,
                           boxTop + mShape->BoxHeight() + kDropDownRoom - 1));
    // Measured from the closed box's height and not from the combo's rectangle, which would push
    // the check box 200 rows further down.
    const int32_t checkTop = boxTop + mShape->BoxHeight() + 5;
    mMask->Resize(PegRect(body.left, checkTop, body.right, checkTop + kCheckHeight - 1));
    mNote->Resize(PegRect(body.left, checkTop + kCheckHeight + 5, body.right,
                          MovedRect(GetBottomLeftCornerRect(), -2, 2).top - 2));
    // Off and on again, so that the combo box is drawn above the others.
    Remove(mShape);
    Add(mShape);
}

void ROIAndMaskEnableScrn::LoadSettings() {
    // Kept for applyMaskFlag, which must write through the same kind of access function as the one
    // read from here.
    toolType = GetSelectedToolRef().type;
    VC::MaskedGenericShape region;
    bool enabled = false;
    if (toolType == Insp::kBlemishTool) {
        BlemishToolGetRoi(region, toolName(), nullptr);
        BlemishToolGetMaskEnabled(enabled, toolName(), nullptr);
    } else {
        AreaToolGetRoi(region, toolName(), nullptr);
        AreaToolGetMaskEnabled(enabled, toolName(), nullptr);
    }
    // A region of any type other than circle or ellipse is shown as a rectangle. As that also
    // becomes the loaded shape, leaving the screen without a new choice does not rewrite such a
    // region.
    switch (region.primary.getTypeId()) {
    case VC::kShapeTypeCircle:
        loadedShape = kRoiChoiceCircle;
        break;
    case VC::kShapeTypeEllipse:
        loadedShape = kRoiChoiceEllipse;
        break;
    default:
        loadedShape = kRoiChoiceRectangle;
        break;
    }
    for (int32_t i = 0; i < mShape->Count(); ++i)
        if (mShape->Item(i)->Id() == loadedShape)
            mShape->SetSelected(i);
    // The flag is stored next to the check box's state, so that ApplyChanges can tell a real
    // change from a box switched on and off again.
    loadedMask = enabled ? 1 : 0;
    mMask->SetChecked(enabled);
}

// With nothing selected in the box the loaded shape is returned, so ApplyChanges sees no
// difference and leaves the region alone.
int32_t ROIAndMaskEnableScrn::selectedShape() const {
    const PegThing* item = mShape->GetSelected();
    return item != nullptr ? item->Id() : loadedShape;
}

// Shape and mask flag are tested separately, the shape first; if both differ, each requests its
// own run. The loaded values are not brought up to date here, so a second call without
// LoadSettings would apply the same differences again.
void ROIAndMaskEnableScrn::ApplyChanges() {
    const int32_t shape = selectedShape();
    if (shape != loadedShape)
        applyShape(shape);
    if (mMask->IsChecked() != (loadedMask != 0))
        applyMaskFlag(mMask->IsChecked());
}

// The shape reaches the tool only through the overlay control, so without one nothing is changed
// and no run is requested. The overlay's item is read into a local, altered and handed back;
// SetShapeKindByName follows even when no such item was found.
void ROIAndMaskEnableScrn::applyShape(int32_t shape) {
    DeviceOverlayCtrlBase* items = overlay();
    if (items == nullptr)
        return;
    OverlayItem item;
    if (items->FindItemByName(toolName(), kOverlayOwnRegion, item)) {
        item.shapeKind = shape;
        items->UpdateItemByName(toolName(), kOverlayOwnRegion, item);
    }
    items->SetShapeKindByName(toolName(), shape, true);
    items->Redraw();
    GetMenuHost().RunOneShot();
}

// Unlike the shape, the mask flag is stored in the tool even without an overlay control; just the
// item update and the rebuild are left out then.
void ROIAndMaskEnableScrn::applyMaskFlag(bool enabled) {
    DeviceOverlayCtrlBase* items = overlay();
    OverlayItem item;
    if (items != nullptr && items->FindItemByName(toolName(), kOverlayOwnRegion, item)) {
        item.masksEnabled = enabled ? 1 : 0;
        items->UpdateItemByName(toolName(), kOverlayOwnRegion, item);
    }
    if (toolType == Insp::kBlemishTool)
        BlemishToolSetMaskEnabled(enabled, toolName(), 1, nullptr, 1);
    else
        AreaToolSetMaskEnabled(enabled, toolName(), 1, nullptr, 1);
    // Rebuilt after the tool has the new flag, so that the items are made from the stored state.
    if (items != nullptr)
        items->BuildItems(nullptr);
    GetMenuHost().RunOneShot();
}

int ROIAndMaskEnableScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type), code = SignalCode(m.type);
    // Nothing changes until the screen is left.
    if ((id == kRoiMaskShapeId && code == kSignalSelectChanged) ||
        (id == kRoiMaskEnableId && (code == kSignalChecked || code == kSignalUnchecked)))
        return 0;
    // Clicks are the only other signals handled here; the rest goes to the base window.
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kRoiMaskHomeId:
        // The changes are applied before the screen is left, while the controls still hold the
        // user's choices.
        ApplyChanges();
        ReturnHomeScreen();
        return 0;
    case kRoiMaskHelpId:
        ShowSetupHelp(kRoiAndMaskSid, kRoiAndMaskHelpSid);
        return 0;
    case kRoiMaskBackId:
        ApplyChanges();
        GoBackHome();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
