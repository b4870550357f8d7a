/*
 * Lets the user choose barcode types by showing a stored bit mask as check boxes and radio
 * buttons. The constructor builds and places the controls, and LoadSettings must then fill them
 * from the stored mask. Control signals go from Message through onControl to one of two toggle
 * methods, which read the mask afresh, work out the new one and store it, or put the control back
 * if nothing would be left. Changes the program makes to a control go through setQuietly, so that
 * they do not come back as user toggles.
 */
#include "gui/setup/BarcodeTypeSelScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/SetupScreenParts.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegGroup.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegTable.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/MenuHost.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

namespace {


constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kBarcodeTypeSid = 61;
constexpr uint16_t kHelpBodySid = 793;
constexpr uint16_t kWarningSid = 84;
constexpr uint16_t kAllLinearSid = 83;

const char16_t* const kFirstBarcodeTool = nullptr;
constexpr int32_t kStoreOk = 0;

// A check box and the bit it stands for.
struct TypeBox {
    uint16_t id;
    uint16_t sid;
    // A single bit of the stored mask, so that types can be combined: Data Matrix (1) with QR Code
    // (2048) is stored as 2049.
    int32_t bit;
};
constexpr TypeBox kDataMatrix = {kDataMatrixBoxId, 77, kSelectDataMatrix};
constexpr TypeBox kQRCode = {kQRCodeBoxId, 87, kSelectQRCode};
constexpr TypeBox kAllLinear = {kAllLinearBoxId, kAllLinearSid, kSelectAllLinear};
constexpr TypeBox kPostnet = {kPostnetBoxId, 86, 256};
constexpr TypeBox kImb = {kImbBoxId, 80, 1024};
constexpr TypeBox kPharmacode = {kPharmacodeBoxId, 85, kSelectPharmacode};

// The single linear types in their order on the screen.
constexpr TypeBox kSingleLinear[kSingleLinearTypes] = {
    {kCode128RadioId, 75, kSelectCode128}, // "Code128"
    {2009, 76, 4},                         // "Code39"
    {2010, 74, 8},                         // "CODABAR"
    {2011, 81, 16},                        // "Interleaved 2 of 5"
    {2012, 78, 32},                        // "EAN13"
    {2013, 79, 64},                        // "EAN8"
    {2014, 88, 128},                       // "UPCE"
};

// The parameter buttons: id, table row, the symbology whose screen they open.
struct ParamsButton {
    uint16_t id;
    // Postnet and IMB, in rows 3 and 4, have no entry and so no button.
    int32_t row;
    int32_t symbology;
};
constexpr ParamsButton kParamsButtons[4] = {
    {kDataMatrixParamsId, 0, kSelectDataMatrix},
    {kQRCodeParamsId, 1, kSelectQRCode},
    {kLinearParamsId, 2, kSelectAllLinear},
    {kPharmacodeParamsId, 5, kSelectPharmacode},
};

constexpr int32_t kTableRows = 6;
constexpr int32_t kTableColumns = 2;
constexpr int32_t kLinearRow = 2;
constexpr int32_t kTableTopGap = 5;
constexpr int32_t kTableBottomGap = 8;
constexpr int32_t kParamsColumnWidth = 50;
// The text column is the body's width less this. With the 50 of the button column, 29 pixels stay
// free: a body 320 wide gives columns of 241 and 50.
constexpr int32_t kTextColumnInset = 79;
constexpr int32_t kRowExtra = 5;
constexpr int32_t kRadioIndent = 20;
constexpr int32_t kLinearLines = 1 + kSingleLinearTypes;
constexpr int32_t kWarningGap = 5;
constexpr int32_t kWarningHeight = 35;

// Shared by every instance: the bit of the box and of the radio button last
// handled, whose repeated refusals keep the warning up.
int32_t gLastBoxBit = 0;
int32_t gLastRadioBit = 0;

PegCheckBox* makeBox(const TypeBox& t) {
    auto* box = new PegCheckBox(PegRect(), LookupSidText(t.sid), t.id);
    box->SetTextColors(kWhite, kWhite);
    return box;
}

PegRadioButton* makeRadio(const TypeBox& t) {
    auto* radio = new PegRadioButton(PegRect(), LookupSidText(t.sid), t.id);
    radio->SetTextColors(kWhite, kWhite);
    return radio;
}

// Drops the notices a control queued for what the program set.
void dropNotices(const PegThing* control) {
    if (PegMessageQueue* queue = PegThing::MessageQueue())
        queue->Purge(control);
}

PegRect rowRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    return PegRect(left, top, left + width - 1, top + height - 1);
}

} // namespace

BarcodeTypeSelScrn::BarcodeTypeSelScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kBarcodeTypeSid), kTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHome(MakePictureButton(kBarcodeTypeHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakePictureButton(kBarcodeTypeHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakePictureButton(kBarcodeTypeBackId, kBackButton, kBackButtonPressed)),
      mTable(new TableWnd(GetWindowBodyRect(), kTableRows, kTableColumns)),
      mDataMatrix(makeBox(kDataMatrix)), mQRCode(makeBox(kQRCode)),
      mLinear(new PegGroup(PegRect(), u"")), mAllLinear(makeBox(kAllLinear)),
      mPostnet(makeBox(kPostnet)), mImb(makeBox(kImb)), mPharmacode(makeBox(kPharmacode)),
      mWarning(new PegPrompt(PegRect(), LookupSidText(kWarningSid), 0, kFrameNone | kJustifyCenter,
                             &kLatinFont15)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mWarning->SetColor(kBlack);
    mWarning->SetTextColors(kYellow, kYellow);
    mLinear->SetColor(kBlack);
    mLinear->SetTextColors(kYellow, kYellow);
    mLinear->Add(mAllLinear);
    for (int32_t i = 0; i < kSingleLinearTypes; ++i) {
        mRadios[i] = makeRadio(kSingleLinear[i]);
        mLinear->Add(mRadios[i]);
    }
    for (int32_t i = 0; i < 4; ++i)
        mParams[i] = MakePictureButton(kParamsButtons[i].id, kArrowButton, kArrowButtonPressed);
    // The cells take the controls made above, so this follows the loops. Relayout measures and
    // places them and so comes last.
    fillTable();
    for (PegThing* child : {static_cast<PegThing*>(mTable), static_cast<PegThing*>(mTitle),
                            static_cast<PegThing*>(mHome), static_cast<PegThing*>(mHelp),
                            static_cast<PegThing*>(mBack)})
        Add(child);
    Relayout(LogicalScreenRect());
}

BarcodeTypeSelScrn::~BarcodeTypeSelScrn() {
    // A warning that is not shown has no parent to free it, so it is deleted here. While it is
    // shown it is freed with the window's children, and a delete here would free it twice.
    if (mWarning->Parent() == nullptr)
        delete mWarning;
}

// ---- layout ---------------------------------------------------------------------

void BarcodeTypeSelScrn::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    mTitle->Resize(GetTitleBarRect());
    // The corner places of this screen differ from the others': Help
    // bottom left, Back top right.
    mHome->Resize(GetTopLeftCornerRect());
    mHelp->Resize(GetBottomLeftCornerRect());
    mBack->Resize(GetTopRightCornerRect());
    const int32_t width = LogicalScreenWidth();
    const int32_t height = LogicalScreenHeight();
    mWarning->Resize(PegRect(kCornerButtonSize + kWarningGap, height - kWarningHeight,
                             width - kCornerButtonSize - kWarningGap, height - 1));
    layoutTable();
}

// The table holds the controls in its cells, so that they scroll with it:
// Data Matrix, QR Code, the linear group, Postnet, IMB, Pharmacode, and
// the parameter buttons beside them.
void BarcodeTypeSelScrn::fillTable() {
    mTable->ClearCells(true);
    mTable->SetColor(kBlack);
    mTable->Table()->SetColor(kBlack);
    mTable->SetScrollMode(kScrollAutoVertical);
    // The order must match the row numbers in kParamsButtons and kLinearRow, or a button would
    // stand beside the wrong type.
    PegThing* const rows[kTableRows] = {mDataMatrix, mQRCode, mLinear, mPostnet, mImb, mPharmacode};
    PegTable* grid = mTable->Table();
    for (int32_t r = 0; r < kTableRows; ++r)
        grid->SetCellClient(r, 0, rows[r]);
    for (int32_t i = 0; i < 4; ++i)
        grid->SetCellClient(kParamsButtons[i].row, 1, mParams[i]);
}

// Thirteen lines in all do not fit the window body of a small window: the
// table then scrolls, a line for each tap of its arrows, and keeps its
// scroll through a new layout as far as the new size lets it.
void BarcodeTypeSelScrn::layoutTable() {
    const PegRect body = GetWindowBodyRect();
    const int32_t textWidth = body.Width() - kTextColumnInset;
    // Row heights are multiples of this line. A text height of 15 gives 20, so the linear row is
    // 160 high and the six rows together 260.
    const int32_t line = TextHeight(mDataMatrix->DrawFont()) + kRowExtra;
    PegTable* grid = mTable->Table();
    grid->SetColumnWidth(0, textWidth);
    grid->SetColumnWidth(1, kParamsColumnWidth);
    for (int32_t r = 0; r < kTableRows; ++r)
        grid->SetRowHeight(r, r == kLinearRow ? kLinearLines * line : line);
    mTable->Resize(
        PegRect(body.left, body.top + kTableTopGap, body.right, body.bottom + kTableBottomGap));
    // Read after the resize, as the client area follows the table's size. The grid starts higher
    // by the amount scrolled: a client top of 30 scrolled by 40 puts it at -10. Without this a new
    // layout would lose the scroll.
    const PegRect client = mTable->ClientRect();
    const int32_t top = client.top - mTable->ScrollTop();
    grid->Resize(PegRect(client.left, top, client.left, top));
    grid->Layout();
    // A parameter button takes the first line of its row.
    for (int32_t i = 0; i < 4; ++i) {
        const PegRect cell = grid->CellRect(kParamsButtons[i].row, 1);
        mParams[i]->Resize(rowRect(cell.left, cell.top, kParamsColumnWidth, line));
    }
    const PegRect group = grid->CellRect(kLinearRow, 0);
    mAllLinear->Resize(rowRect(group.left, group.top, textWidth, line));
    for (int32_t i = 0; i < kSingleLinearTypes; ++i)
        mRadios[i]->Resize(rowRect(group.left + kRadioIndent, group.top + (i + 1) * line,
                                   textWidth - kRadioIndent, line));
    mTable->CheckScrollBars();
    if (PegScrollBar* bar = mTable->VerticalBar())
        bar->SetStep(line);
}

// ---- showing the stored selection --------------------------------------------------

int32_t BarcodeTypeSelScrn::readSelection() const {
    int32_t selection = kSelectAllLinear;
    // A failed read counts as "All Linear", whatever the call left in the variable. The toggle
    // methods start from this value too, so ticking Data Matrix after a failure stores 0x10001.
    if (BarcodeToolGetBarcodeSelectList(selection, kFirstBarcodeTool, nullptr) != kStoreOk)
        selection = kSelectAllLinear;
    return selection;
}

// Setting the box can queue a notice that would later arrive as if the user had toggled it, so the
// notice is purged before it is handled.
void BarcodeTypeSelScrn::setQuietly(PegCheckBox* box, bool checked) {
    box->SetChecked(checked);
    dropNotices(box);
}

void BarcodeTypeSelScrn::setQuietly(PegRadioButton* radio, bool checked) {
    radio->SetChecked(checked);
    // Turning one radio button on can turn another of its group off, so the notices of all seven
    // are dropped, not only this one's.
    for (PegRadioButton* r : mRadios)
        dropNotices(r);
}

void BarcodeTypeSelScrn::LoadSettings() {
    const int32_t selection = readSelection();
    setQuietly(mDataMatrix, (selection & kSelectDataMatrix) != 0);
    setQuietly(mQRCode, (selection & kSelectQRCode) != 0);
    setQuietly(mAllLinear, (selection & kSelectAllLinear) != 0);
    // Must come before the loop below, since it clears all seven radio buttons. They are enabled
    // only while the "All Linear" bit is clear.
    SetSingleLinearEnabled((selection & kSelectAllLinear) == 0);
    for (int32_t i = 0; i < kSingleLinearTypes; ++i)
        if ((selection & kSingleLinear[i].bit) != 0)
            setQuietly(mRadios[i], true);
    setQuietly(mPostnet, (selection & kPostnet.bit) != 0);
    setQuietly(mImb, (selection & kImb.bit) != 0);
    setQuietly(mPharmacode, (selection & kPharmacode.bit) != 0);
    // leave stores this value again, but only if the mark cleared below has been set since this
    // load.
    mStored = selection;
    ConfigChangedMark = 0;
    showWarning(false);
}

void BarcodeTypeSelScrn::SetSingleLinearEnabled(bool enabled) {
    for (PegRadioButton* radio : mRadios) {
        setQuietly(radio, false);
        radio->Enable(enabled);
        radio->SetTextColors(enabled ? kWhite : kLightGrey, enabled ? kWhite : kLightGrey);
    }
    mLinear->Redraw();
}

// ---- toggles ------------------------------------------------------------------------

void BarcodeTypeSelScrn::showWarning(bool show) {
    // The parent tells whether the warning is up, so repeated calls add or remove it only once.
    // Taking it off repaints the screen, as something must cover the place it leaves.
    if (show && mWarning->Parent() == nullptr) {
        Add(mWarning);
        mWarning->Redraw();
    } else if (!show && mWarning->Parent() != nullptr) {
        Remove(mWarning);
        Redraw();
    }
}

bool BarcodeTypeSelScrn::WarningShown() const {
    return mWarning->Parent() == this;
}

// A warning belongs to the type that was refused. Handling another type of the same kind takes it
// down, while another try at the same one leaves it up.
void BarcodeTypeSelScrn::forgetOtherBit(int32_t bit, int32_t& lastBit) {
    if (bit == lastBit)
        return;
    showWarning(false);
    lastBit = bit;
}

// Called only with a mask that is not zero, which both toggle methods see to. mStored must follow
// the store, as leave writes it again.
void BarcodeTypeSelScrn::store(int32_t selection) {
    BarcodeToolSetBarcodeSelectList(selection, kFirstBarcodeTool, kEventWhileChanging, nullptr,
                                    kEventSecond);
    mStored = selection;
    ConfigChangedMark = 1;
}

// The box has changed already when this runs, so its state is the wanted one and the stored mask
// the old one. Both no change and a refusal return false, but only a refusal shows the warning.
bool BarcodeTypeSelScrn::OnTypeCheckBox(PegCheckBox* box, int32_t bit) {
    forgetOtherBit(bit, gLastBoxBit);
    const int32_t stored = readSelection();
    int32_t selection = box->IsChecked() ? (stored | bit) : (stored & ~bit);
    // A change of "All Linear" drops the single types. Ticking it with Code128 stored gives
    // 0x10002 and, without the bits of 0xFE, 0x10000.
    if (selection != 0 && bit == kSelectAllLinear)
        selection &= ~kSelectSingleLinear;
    if (selection == stored)
        return false;
    if (selection != 0) {
        store(selection);
        return true;
    }
    if (bit == kSelectAllLinear) {
        // "All Linear" was the last type: Code128 takes its place.
        store(kSelectCode128);
        setQuietly(mRadios[0], true);
        return true;
    }
    // Clearing the only bit left, such as 1 for Data Matrix, gives 0. Nothing was stored, so the
    // box is ticked again to match the stored mask.
    setQuietly(box, !box->IsChecked());
    showWarning(true);
    return false;
}

bool BarcodeTypeSelScrn::OnLinearTypeRadio(PegRadioButton* radio, int32_t bit) {
    forgetOtherBit(bit, gLastRadioBit);
    const int32_t stored = readSelection();
    // The single types exclude each other, so all seven bits go before the new one is added: with
    // Data Matrix and Code128 stored as 3, choosing Code39 leaves 1 and then stores 5.
    const int32_t others = stored & ~kSelectSingleLinear;
    const int32_t selection = radio->IsChecked() ? (others | bit) : others;
    if (selection == stored)
        return false;
    if (selection == 0) {
        setQuietly(radio, !radio->IsChecked());
        showWarning(true);
        return false;
    }
    store(selection);
    return true;
}

// ---- opening and leaving ------------------------------------------------------------

void BarcodeTypeSelScrn::openParams(int32_t symbology, uint16_t titleSid) {
    MenuHost& host = GetMenuHost();
    host.OpenBarcodeParams(symbology, titleSid);
    host.screenOpen = true;
    RedrawMainFrame();
}

void BarcodeTypeSelScrn::OpenLinearParams(uint16_t titleSid) {
    openParams(kSelectAllLinear, titleSid);
}

// The last mask is stored again with the leaving event before the screen comes off its parent.
// After that no member is used: back chooses between GoBackHome and the returnHome hook, which may
// be unset.
void BarcodeTypeSelScrn::leave(bool back) {
    if (ConfigChangedMark != 0)
        BarcodeToolSetBarcodeSelectList(mStored, kFirstBarcodeTool, kEventOnLeave, nullptr,
                                        kEventSecond);
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (back) {
        GoBackHome();
        return;
    }
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

PegCheckBox* BarcodeTypeSelScrn::CheckBox(uint16_t id) const {
    for (PegCheckBox* box : {mDataMatrix, mQRCode, mAllLinear, mPostnet, mImb, mPharmacode})
        if (box->Id() == id)
            return box;
    return nullptr;
}

PegThing* BarcodeTypeSelScrn::Control(uint16_t id) const {
    if (PegCheckBox* box = CheckBox(id))
        return box;
    for (PegRadioButton* radio : mRadios)
        if (radio->Id() == id)
            return radio;
    for (PegThing* c : {static_cast<PegThing*>(mHome), static_cast<PegThing*>(mHelp),
                        static_cast<PegThing*>(mBack), static_cast<PegThing*>(mParams[0]),
                        static_cast<PegThing*>(mParams[1]), static_cast<PegThing*>(mParams[2]),
                        static_cast<PegThing*>(mParams[3])})
        if (c->Id() == id)
            return c;
    return nullptr;
}

bool BarcodeTypeSelScrn::onControl(uint16_t id, uint16_t code, PegThing* source) {
    if (code == kSignalChecked || code == kSignalUnchecked) {
        const TypeBox* const boxes[] = {&kDataMatrix, &kQRCode, &kAllLinear,
                                        &kPostnet,    &kImb,    &kPharmacode};
        for (const TypeBox* t : boxes) {
            if (t->id != id)
                continue;
            // Must run before the toggle: when "All Linear" was the last type, OnTypeCheckBox
            // ticks Code128, and clearing the radio buttons afterwards would untick it while its
            // bit stays stored.
            if (id == kAllLinearBoxId)
                SetSingleLinearEnabled(code == kSignalUnchecked);
            OnTypeCheckBox(static_cast<PegCheckBox*>(source), t->bit);
            return true;
        }
    }
    // Only turning on is handled. The button turned off by it needs no store of its own, as
    // OnLinearTypeRadio replaces all seven bits at once.
    if (code == kSignalRadioOn) {
        for (const TypeBox& t : kSingleLinear)
            if (t.id == id) {
                OnLinearTypeRadio(static_cast<PegRadioButton*>(source), t.bit);
                return true;
            }
    }
    if (code != kSignalClicked)
        return false;
    switch (id) {
    case kBarcodeTypeHomeId:
        leave(false);
        return true;
    case kBarcodeTypeBackId:
        leave(true);
        return true;
    case kBarcodeTypeHelpId:
        ShowSetupHelp(kBarcodeTypeSid, kHelpBodySid);
        return true;
    case kLinearParamsId:
        OpenLinearParams(kAllLinearSid);
        return true;
    default:
        break;
    }
    // The linear button has returned above with its own title, so this loop serves the other
    // three, which pass 0.
    for (const ParamsButton& b : kParamsButtons)
        if (b.id == id) {
            openParams(b.symbology, 0);
            return true;
        }
    return false;
}

int BarcodeTypeSelScrn::Message(const PegMessage& m) {
    if (IsControlSignal(m) && onControl(SignalId(m.type), SignalCode(m.type), m.source))
        return 0;
    return PegWindow::Message(m);
}
