/*
 * Shows one connection as a two-column table of labels and values. loadConnections copies the used
 * records of the connection table into mConnections; ShowPage then passes the first of them to
 * fillDetails, which picks a layout from the record's kind and the current mode. The table is
 * rebuilt only when that layout changes, and the values are then written into its second column. A
 * list of the same records is filled by buildList, and a row chosen in it selects the record by
 * its index in mConnections.
 */
#include "gui/comms/IndustrialEthernetStatusScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvListViewActionCtrl.h"
#include "shell/widgets/AdvSignals.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kListId = 2002;
constexpr uint16_t kHelpId = 2003;
constexpr uint16_t kBackId = 2004;
constexpr uint16_t kHomeId = 2005;
constexpr uint16_t kRefreshId = 2006;

constexpr uint16_t kSidTitle = 1042;
constexpr uint16_t kSidStatus = 1553;
constexpr uint16_t kSidHelpText = 885;
constexpr uint16_t kSidRefresh = 1353;

const PegFont* const kCellFont = &kLatinFont15;

constexpr int32_t kTableInset = 5;
// Taken off each column, so that the two together stay 30 pixels narrower than the table.
constexpr int32_t kColumnCut = 15;

// The values index kRowLabels and mValues and are the entries of kLayoutRows. A new row needs a
// label at the same position and a larger mValues, whose size of 12 is written out in the header.
enum DetailRow : int32_t {
    kRowType,
    kRowAddress,
    kRowSession,
    kRowT2oAddress,
    kRowT2oRpi,
    kRowT2oInstance,
    kRowT2oSize,
    kRowO2tRpi,
    kRowO2tInstance,
    kRowO2tSize,
    kRowPlcName,
    kRowMac,
    kDetailRows,
};

const char16_t* const kRowLabels[kDetailRows] = {
    u"Connect Type",    u"IP Address",      u"Session ID",
    u"T2O IP Address",  u"T2O RPI (ms)",    u"T2O Instance ID",
    u"T2O Assembly Size (Regs)", u"O2T RPI (ms)", u"O2T Instance ID",
    u"O2T Assembly Size (Regs)", u"PLC Name",     u"MAC Address",
};

// Only the first count entries are meant. The rest are 0, which is also kRowType, so a loop must
// stop at count.
struct LayoutRows {
    int32_t count;
    int32_t rows[10];
};

// Indexed by ConnectionLayout, so the order must follow that enum. The second layout's 0 to 9 run
// from kRowType to kRowO2tSize and fill the array completely.
const LayoutRows kLayoutRows[] = {
    {2, {kRowType, kRowAddress}},
    {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {3, {kRowType, kRowAddress, kRowSession}},
    {4, {kRowType, kRowPlcName, kRowSession, kRowMac}},
};

PegPrompt* cellPrompt(const char16_t* text) {
    auto* p = new PegPrompt(PegRect(), text, 0, kFrameNone | kJustifyLeft, kCellFont);
    p->SetColor(kBlack);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

// Here which is 0 for the connection's own address and 1 for its T2O address. An address that
// cannot be formatted gives an empty text.
std::u16string addressText(const ConnectionRecord& r, int32_t which) {
    char text[kAddressTextSize];
    return ConnectionTable::FormatAddress(r, text, sizeof text, which) ? WidenText(text)
                                                                       : std::u16string();
}

std::u16string macText(const uint8_t (&m)[6]) {
    // Six pairs of hex digits, five colons and the terminator make 12 + 5 + 1 = 18 bytes.
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3],
                  m[4], m[5]);
    return WidenText(text);
}

// The field holds a terminator only when the name is shorter than it, so
// the name is never longer than the field.
std::u16string plcNameText(const char (&field)[kPlcNameBytes]) {
    return WidenText(std::string(field, strnlen(field, kPlcNameBytes)));
}

// EIP and PCCC connections share one record kind, so the mode setting tells them apart. Any kind
// other than Modbus and EtherNet/IP is named PROFINET.
const char16_t* kindName(int32_t kind, int32_t mode) {
    if (kind == kConnectionModbus)
        return u"Modbus";
    if (kind == kConnectionEtherNetIp)
        return mode == kIndustrialEthEtherNetIp ? u"EIP" : u"PCCC";
    return u"PROFINET";
}

} // namespace

IndustrialEthernetStatusScrn::IndustrialEthernetStatusScrn()
    : PegWindow(LogicalScreenRect()), mTitle(MakeTitlePrompt(kTitleId, SidTextOrEmpty(kSidTitle))),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mHome(MakeCornerButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mRefresh(new DualTextButtonExt(kRefreshId, &kStandardButton, &kStandardButtonPressed,
                                     kSidRefresh, uint16_t(0), kStyleEnabled)),
      mTable(new TableWnd(GetContentRect(), 1, 2)), mList(new AdvListViewActionCtrl(
                                                        GetContentRect(), kListId)) {
    SetColor(kBlack);
    mTable->SetColor(kBlack);
    Add(mTitle);
    Add(mHelp);
    Add(mHome);
    Add(mBack);
    // Replaces the single row the table was created with by the ten of the default layout, so that
    // Relayout below has rows to size. The table itself is not added to the window here; ShowPage
    // brings it in.
    buildRows(mLayout);
    buildList();
    Add(mList);
    Add(mRefresh);
    Relayout(LogicalScreenRect());
    // ShowPage does no more than note the page number until this is set.
    mShowDetails = true;
}

// These three can be without a parent, as the table is until ShowPage first runs, and would then
// not go with the window's children. Those still attached are left to the window, since deleting
// them here too would free them twice.
IndustrialEthernetStatusScrn::~IndustrialEthernetStatusScrn() {
    for (PegThing* t : {static_cast<PegThing*>(mTable), static_cast<PegThing*>(mList),
                        static_cast<PegThing*>(mRefresh)})
        if (t->Parent() == nullptr)
            delete t;
}

// Closes the gaps between used records: with only records 1 and 3 in use they land at 0 and 1, and
// mCount is 2. The selection falls back to the first record, or to -1 when there is none.
void IndustrialEthernetStatusScrn::loadConnections() {
    mCount = 0;
    for (int32_t i = 0; i < kConnectionRecords; ++i) {
        ConnectionRecord r;
        if (ConnectionTable::GetByIndex(i, r) && r.kind != kConnectionFree)
            mConnections[mCount++] = r;
    }
    mShown = mCount > 0 ? 0 : -1;
}

void IndustrialEthernetStatusScrn::ShowPage(int32_t page) {
    mPage = page;
    if (!mShowDetails)
        return;
    loadConnections();
    // Without a connection a default record is shown, so that the values of an earlier connection
    // do not stay on the screen.
    fillDetails(mShown >= 0 ? mConnections[mShown] : ConnectionRecord());
    SetChildVisible(this, mTable, true);
    SetChildVisible(this, mList, false);
    SetChildVisible(this, mRefresh, false);
    Invalidate();
}

void IndustrialEthernetStatusScrn::fillDetails(const ConnectionRecord& r) {
    const int32_t mode = DevSettingsGetIndustrialEthMode();
    // Starts from the layout on show, so a record that fits none of the cases below keeps the
    // present rows under the type UNKNOWN.
    int32_t layout = mLayout;
    const char16_t* type = u"UNKNOWN";
    if (r.kind == kConnectionModbus) {
        type = u"Modbus";
        layout = kLayoutModbus;
    } else if (r.kind == kConnectionEtherNetIp && mode == kIndustrialEthEtherNetIp) {
        type = u"EIP";
        const bool io = (r.t2oAddress[0] | r.t2oAddress[1] | r.t2oAddress[2] | r.t2oAddress[3]) != 0;
        layout = io ? kLayoutEtherNetIpIo : kLayoutExplicit;
    } else if (r.kind == kConnectionEtherNetIp && mode == kIndustrialEthPccc) {
        type = u"PCCC";
        layout = kLayoutExplicit;
    } else if (r.kind == kConnectionEtherNetIp) {
        // An EtherNet/IP record met while the mode is neither EtherNet/IP nor PCCC gets a blank
        // type.
        type = u"";
        layout = kLayoutEtherNetIpIo;
    } else if (mode == kIndustrialEthProfinet) {
        type = u"PROFINET";
        layout = kLayoutProfinet;
    }
    // All twelve values are refreshed whatever the layout, so the rows can be picked from them
    // afterwards.
    mValues[kRowType] = type;
    mValues[kRowAddress] = addressText(r, 0);
    mValues[kRowSession] = IntToText(r.sessionId);
    mValues[kRowT2oAddress] = addressText(r, 1);
    mValues[kRowT2oRpi] = IntToText(r.t2oRpi);
    mValues[kRowT2oInstance] = IntToText(r.t2oInstanceId);
    mValues[kRowT2oSize] = IntToText(r.t2oAssemblySize);
    mValues[kRowO2tRpi] = IntToText(r.o2tRpi);
    mValues[kRowO2tInstance] = IntToText(r.o2tInstanceId);
    mValues[kRowO2tSize] = IntToText(r.o2tAssemblySize);
    mValues[kRowPlcName] = plcNameText(r.plcName);
    mValues[kRowMac] = macText(r.macAddress);
    // Only a changed layout needs new cells. Row count and column shares may then differ, so the
    // table is laid out again as well.
    if (layout != mLayout) {
        buildRows(layout);
        layoutTable();
    }
    // Read after buildRows, which updates mLayout; taken earlier it could describe the rows of the
    // old layout.
    const LayoutRows& rows = kLayoutRows[mLayout];
    for (int32_t i = 0; i < rows.count; ++i) {
        // The cast holds because buildRows puts a PegPrompt into both cells of every row.
        auto* value = static_cast<PegPrompt*>(mTable->Table()->GetCellClient(i, 1));
        value->DataSet(mValues[rows.rows[i]].c_str());
        value->Invalidate();
    }
}

void IndustrialEthernetStatusScrn::buildRows(int32_t layout) {
    mLayout = layout;
    const LayoutRows& rows = kLayoutRows[layout];
    mTable->ClearCells(true);
    PegTable* table = mTable->Table();
    table->SetGridSize(rows.count, 2);
    for (int32_t i = 0; i < rows.count; ++i) {
        table->SetCellClient(i, 0, cellPrompt(kRowLabels[rows.rows[i]]));
        // A blank prompt rather than an empty cell, because fillDetails writes into it without a
        // null check.
        table->SetCellClient(i, 1, cellPrompt(u" "));
    }
}

void IndustrialEthernetStatusScrn::buildList() {
    mList->Clear();
    const int32_t mode = DevSettingsGetIndustrialEthMode();
    // Also resets mShown, so a refresh forgets which connection was chosen.
    loadConnections();
    for (int32_t i = 0; i < mCount; ++i) {
        const ConnectionRecord& r = mConnections[i];
        // The row is given i, the index into mConnections that Message expects back when a row is
        // chosen.
        mList->List()->AddRow(addressText(r, 0).c_str(), kindName(r.kind, mode), i, false);
    }
}

void IndustrialEthernetStatusScrn::layoutTable() {
    PegRect area = GetContentRect();
    area.left = int16_t(area.left + kTableInset);
    area.right = int16_t(area.right - kTableInset);
    mTable->Resize(area);
    PegTable* table = mTable->Table();
    const int32_t width = area.Width();
    // With a width of 300 the usual split gives 300 * 60 / 100 - 15 = 165 pixels for labels and
    // 105 for values. PROFINET splits evenly, 135 each.
    const int32_t valuePercent = mLayout == kLayoutProfinet ? 50 : 40;
    table->SetColumnWidth(0, width * (100 - valuePercent) / 100 - kColumnCut);
    table->SetColumnWidth(1, width * valuePercent / 100 - kColumnCut);
    const int32_t rowHeight = TextHeight(kCellFont) + 2;
    for (int32_t row = 0; row < table->Rows(); ++row)
        table->SetRowHeight(row, rowHeight);
    table->Layout();
}

// Places the table, the list and the refresh button whether or not they are on show, so that
// ShowPage need only switch them. The corner buttons are nudged 2 or 3 pixels outwards.
void IndustrialEthernetStatusScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleRect());
    PegRect help = GetTopRightCornerRect();
    help.Shift(3, -3);
    mHelp->Resize(help);
    PegRect home = GetTopLeftCornerRect();
    home.Shift(-3, -3);
    mHome->Resize(home);
    PegRect back = GetBottomLeftCornerRect();
    back.Shift(-2, 2);
    mBack->Resize(back);
    mRefresh->Resize(GetBottomRightButtonRect());
    mList->Resize(GetContentRect());
    layoutTable();
}

std::u16string IndustrialEthernetStatusScrn::RowLabel(int32_t row) const {
    auto* p = static_cast<PegPrompt*>(mTable->Table()->GetCellClient(row, 0));
    return p != nullptr ? p->Text() : std::u16string();
}

std::u16string IndustrialEthernetStatusScrn::RowValue(int32_t row) const {
    auto* p = static_cast<PegPrompt*>(mTable->Table()->GetCellClient(row, 1));
    return p != nullptr ? p->Text() : std::u16string();
}

int32_t IndustrialEthernetStatusScrn::RowsShown() const {
    return mTable->Table()->Rows();
}

void IndustrialEthernetStatusScrn::onBack() {
    // After a row was chosen, the first Back returns to page 0, which reloads the records and
    // shows the first one; the next Back leaves the screen.
    if (mPage == 1) {
        ShowPage(0);
        return;
    }
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GoBackHome();
}

// Leaves at once from either page. The screen is taken off before the home link runs, and the link
// may be unset.
void IndustrialEthernetStatusScrn::onHome() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (GetHomeLinks().returnHome != nullptr)
        GetHomeLinks().returnHome();
}

int IndustrialEthernetStatusScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kHelpId, kSignalClicked):
        ShowHelpTopic(kSidStatus, kSidHelpText);
        return 0;
    case SignalType(kHomeId, kSignalClicked):
        onHome();
        return 0;
    case SignalType(kBackId, kSignalClicked):
        onBack();
        return 0;
    case SignalType(kRefreshId, kSignalClicked):
        buildList();
        return 0;
    // The list's message type is offset by 16 times its id, here 16 * 2002 = 32032, which tells it
    // from the same message of another control.
    case uint16_t(kMsgRowChosen + 16 * kListId):
        // ShowPage can reload mConnections without refilling the list, so a row number may lie
        // beyond mCount; such a row is ignored.
        if (m.payload.value >= 0 && m.payload.value < mCount) {
            mShown = m.payload.value;
            fillDetails(mConnections[mShown]);
            mPage = 1;
        }
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
