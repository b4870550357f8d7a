#pragma once

// The delimiters of the command channel (field delimiter, end of frame,
// string delimiter) or of the data export channel (start string,
// delimiter, end string), chosen from lists, with an example frame built
// from them. Leaving the screen stores the rows the user changed; the
// values reach CONFIG.CFG with its next save.

#include "gui/comms/SettingScreen.h"

#include <cstdint>

class AdvEditBox;
class PegComboBox;
class PegIcon;
class PegPrompt;
class TableWnd;

constexpr int32_t kDelimitersExportChannel = 0;
constexpr int32_t kDelimitersCommandChannel = 2;
constexpr uint16_t kDelimitersExampleId = 2011;
constexpr uint16_t kDelimitersDataId = 2012;

class DelimitersScrn : public SettingScrn {
public:
    static constexpr int32_t kRows = 3;

    DelimitersScrn();
    ~DelimitersScrn() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;
    void Relayout(const PegRect& rect);

    // The channel the next refresh shows: 2 command, 0 data export.
    void SetChannel(int32_t channel) { mChannel = channel; }
    void Refresh();
    // Selects the stored delimiter of the row and remembers its position.
    void FillRow(int32_t row);
    void SaveChanges();
    void UpdateExample();
    void LayoutTable();
    void LayoutExample();

    // The row's list of the shown channel.
    PegComboBox* List(int32_t row) const;
    int32_t RememberedPosition(int32_t row) const { return mRemembered[row]; }
    AdvEditBox* RequestBox() const { return mRequest; }
    AdvEditBox* ResponseBox() const { return mResponse; }
    PegIcon* UpArrow() const { return mUpArrow; }

protected:
    void StoreOnLeaving() override { SaveChanges(); }

private:
    enum ChannelIndex { kCommand, kExport, kChannelCount };

    int32_t shownIndex() const;
    void showChannel(int32_t index);

    int32_t mChannel = kDelimitersCommandChannel;
    int32_t mShown = kCommand;
    int32_t mRemembered[kRows] = {-1, -1, -1};
    TableWnd* mTables[kChannelCount];
    PegComboBox* mLists[kChannelCount][kRows];
    PegPrompt* mExample;
    PegIcon* mUpArrow;
    PegIcon* mDownArrow;
    AdvEditBox* mRequest;
    AdvEditBox* mResponse;
};
