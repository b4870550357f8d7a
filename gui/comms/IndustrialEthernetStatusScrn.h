#pragma once

// The details of an open industrial Ethernet connection: its type and
// addresses, and for an EtherNet/IP connection with I/O its two assemblies,
// in one of four layouts. The connection list page is built at start but
// never shown once the screen is open: the detail page of the first
// connection always is.

#include "gui/comms/ConnectionTable.h"
#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <string>

class AdvListViewActionCtrl;
class DualTextButton;
class PegPrompt;
class TableWnd;

enum ConnectionLayout : int32_t {
    kLayoutModbus = 0,
    kLayoutEtherNetIpIo = 1,
    kLayoutExplicit = 2, // EtherNet/IP without I/O, PCCC
    kLayoutProfinet = 3,
};

class IndustrialEthernetStatusScrn : public PegWindow {
public:
    IndustrialEthernetStatusScrn();
    ~IndustrialEthernetStatusScrn() override;

    int Message(const PegMessage& message) override;
    void ShowPage(int32_t page);
    void Relayout(const PegRect& rect);

    int32_t Layout() const { return mLayout; }
    int32_t ConnectionCount() const { return mCount; }
    TableWnd* Details() const { return mTable; }
    // The label and the value of a row shown now, empty beyond them.
    std::u16string RowLabel(int32_t row) const;
    std::u16string RowValue(int32_t row) const;
    int32_t RowsShown() const;

private:
    void loadConnections();
    void fillDetails(const ConnectionRecord& record);
    void buildRows(int32_t layout);
    void buildList();
    void layoutTable();
    void onBack();
    void onHome();

    ConnectionRecord mConnections[kConnectionRecords];
    int32_t mCount = 0;
    int32_t mShown = -1;
    int32_t mPage = 0;
    int32_t mLayout = kLayoutEtherNetIpIo;
    bool mShowDetails = false;
    // The value of each of the twelve rows, whichever are shown.
    std::u16string mValues[12];

    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mHome;
    DualTextButton* mBack;
    DualTextButton* mRefresh;
    TableWnd* mTable;
    AdvListViewActionCtrl* mList;
};
