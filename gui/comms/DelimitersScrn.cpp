/*
 * Shows the three delimiter lists of one of two channels and a sample frame built from the current
 * choices. The tables and lists of both channels are created once; Refresh attaches those of the
 * channel given to SetChannel, selects each row's stored token and rebuilds the sample. A new
 * choice reaches Message, which changes only the sample, and SaveChanges writes the settings when
 * the screen is left. A list position ties the parts together: it indexes the combo box and the
 * ids of its ItemList, and mRemembered holds one for each row of the shown channel.
 */
#include "gui/comms/DelimitersScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/SettingScreen.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kDelimitersSid = 547;
constexpr uint16_t kDelimitersHelpSid = 834;
constexpr uint16_t kOutputFormatSid = 1263;
constexpr uint16_t kOutputFormatHelpSid = 941;
constexpr uint16_t kExampleSid = 657;
constexpr uint16_t kNoneId = 1228;
constexpr COLORVAL kExampleBackground = 0x2945;
// The longest sample built here is 20 bytes, an export frame with two-byte delimiters: 2 + 7 + 2 +
// 7 + 2.
constexpr int32_t kExampleCapacity = 50;
constexpr int32_t kGap = 5;
constexpr int32_t kExampleRowHeight = 25;
constexpr int32_t kExamplePromptHeight = 20;
// Event values of a store made on leaving.
constexpr int32_t kStoreEventA = 1;
constexpr int32_t kStoreEventB = 1;

// A delimiter the lists offer: its name's id and its bytes.
struct DelimiterItem {
    int32_t id;
    const char* data;
    int32_t length;
};

// The kNoneId entry has to stay last, because itemOf returns the last entry for an id it does not
// find.
constexpr DelimiterItem kItems[] = {
    {5001, ",", 1},    {5002, ":", 1},      {5003, ";", 1},    {5004, "\r", 1},
    {5005, "\n", 1},   {5006, "\r\n", 2},   {5007, "\n\r", 2}, {5008, " ", 1},
    {5009, "\x03", 1}, {5010, "\x02", 1},   {5011, "\"", 1},   {kNoneId, "", 0},
};

const DelimiterItem& itemOf(int32_t id) {
    for (const DelimiterItem& item : kItems)
        if (item.id == id)
            return item;
    return kItems[std::size(kItems) - 1];
}

// An id's index is also its position in the combo box. Slots past count are zero and are not read.
// Ten is the room here and in the texts of makeList, so the two must grow together.
struct ItemList {
    int32_t ids[10];
    int32_t count;
};

constexpr ItemList kFieldList = {{5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, kNoneId}, 9};
constexpr ItemList kEndOfFrameList = {{5001, 5002, 5003, 5004, 5005, 5006, 5007, 5009}, 8};
constexpr ItemList kStringList = {{5011, kNoneId}, 2};
constexpr ItemList kStartList = {
    {5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5010, kNoneId}, 10};
constexpr ItemList kEndList = {{5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, kNoneId}, 10};

using Getter = int32_t (*)(CommToolToken&);
using Setter = int32_t (*)(CommToolToken, int32_t, int32_t);

struct RowSpec {
    uint16_t labelSid;
    uint16_t listId;
    const ItemList* list;
    Getter get;
    Setter set;
    int32_t listHeight;
    // The item shown when the stored token is not in the list; 0: none.
    int32_t fallbackId;
};

// The first index is a ChannelIndex, the second the table row. UpdateExample picks rows by number
// (command: 0 field, 1 end of frame; export: 0 start, 1 field, 2 end), so reordering them changes
// the sample. The list ids 2004 and 2006 occur in both channels, but showChannel keeps only one
// channel's lists attached.
constexpr RowSpec kRowSpecs[2][DelimitersScrn::kRows] = {
    {{703, 2006, &kFieldList, DevSettingsGetCommandFieldDelim, DevSettingsSetCommandFieldDelim,
      170, 5001},
     {548, 2004, &kEndOfFrameList, DevSettingsGetCommandEOFDelim, DevSettingsSetCommandEOFDelim,
      148, 5006},
     {1564, 2005, &kStringList, DevSettingsGetCommandStringDelim,
      DevSettingsSetCommandStringDelim, 72, 0}},
    {{1552, 2003, &kStartList, DevSettingsGetExportSOFDelim, DevSettingsSetExportSOFDelim, 170,
      0},
     {546, 2006, &kFieldList, DevSettingsGetExportFieldDelim, DevSettingsSetExportFieldDelim, 148,
      0},
     {636, 2004, &kEndList, DevSettingsGetExportEOFDelim, DevSettingsSetExportEOFDelim, 126, 0}},
};

// The token's bytes: its length, at most the token's room; a disabled
// token is empty. The data need not end in a zero.
std::string tokenBytes(const CommToolToken& token) {
    if (token.Enabled == 0)
        return std::string();
    // A negative length gives an empty string and one beyond kTokenBytes is cut, so the read stays
    // inside TokData.
    const int32_t length = std::clamp<int32_t>(token.Length, 0, kTokenBytes);
    return std::string(reinterpret_cast<const char*>(token.TokData), size_t(length));
}

int32_t positionOfId(const ItemList& list, int32_t id) {
    for (int32_t i = 0; i < list.count; ++i)
        if (list.ids[i] == id)
            return i;
    return -1;
}

// Compares length and content, so a stored "\r" finds 5004 and not 5006, whose bytes are "\r\n".
// An empty or disabled token finds the kNoneId entry; kEndOfFrameList has none, so there it gives
// -1.
int32_t positionOfBytes(const ItemList& list, const std::string& bytes) {
    for (int32_t i = 0; i < list.count; ++i) {
        const DelimiterItem& item = itemOf(list.ids[i]);
        if (bytes == std::string(item.data, size_t(item.length)))
            return i;
    }
    return -1;
}

PegComboBox* makeList(const RowSpec& rowSpec) {
    const char16_t* texts[10] = {};
    for (int32_t i = 0; i < rowSpec.list->count; ++i) {
        const char16_t* text = GetTextById(rowSpec.list->ids[i]);
        // A missing text becomes an empty one instead of being skipped, so that positions stay in
        // step with the ids.
        texts[i] = text != nullptr ? text : u"";
    }
    auto* combo = new PegComboBox(PegRect(), rowSpec.listId);
    FillSettingList(*combo, texts, rowSpec.list->count);
    return combo;
}

AdvEditBox* exampleBox() {
    auto* box = new AdvEditBox(PegRect(), kDelimitersDataId, kFrameThin, nullptr, 0,
                               kExampleCapacity, false, false);
    box->SetColor(kExampleBackground);
    box->SetTextColors(kWhite, kWhite);
    // The chosen delimiters can put line feeds into the sample, which is meant to stay on one
    // line.
    box->SetBreakAfterNewline(false);
    return box;
}

// An attached thing is left to its parent; deleting it here as well would free it twice.
void deleteUnattached(PegThing* thing) {
    if (thing->Parent() == nullptr)
        delete thing;
}

} // namespace

DelimitersScrn::DelimitersScrn()
    : mExample(new PegPrompt(PegRect(), LookupSidText(kExampleSid), kDelimitersExampleId)),
      mUpArrow(new PegIcon(PegPoint{0, 0}, &kLogGreenUpArrow)),
      mDownArrow(new PegIcon(PegPoint{0, 0}, &kLogGreenDownArrow)),
      mRequest(exampleBox()),
      mResponse(exampleBox()) {
    SetTitleSid(kDelimitersSid);
    SetHelpTopic(kDelimitersSid, kDelimitersHelpSid);
    mExample->SetFont(&kLatinFont15);
    mExample->SetColor(kBlack);
    mExample->SetTextColors(kYellow, kYellow);
    // Both channels are built before showChannel and LayoutTable run, since those look at the
    // tables of both.
    for (int32_t c = 0; c < kChannelCount; ++c) {
        mTables[c] = new TableWnd(GetWindowBodyRect(), kRows, 2);
        mTables[c]->ClearCells(true);
        for (int32_t r = 0; r < kRows; ++r) {
            mTables[c]->Table()->SetCellClient(r, 0, MakeSettingLabel(kRowSpecs[c][r].labelSid));
            mLists[c][r] = makeList(kRowSpecs[c][r]);
        }
    }
    // The up arrow and the request box are not added here; UpdateExample attaches them when the
    // command channel is shown.
    Add(mExample);
    Add(mDownArrow);
    Add(mResponse);
    showChannel(kCommand);
    RefreshTitle();
    LayoutTable();
    LayoutExample();
}

// The channel that is not shown has no parent, and neither have the up arrow and the request box
// while hidden, so they are deleted here. The prompt, the down arrow and the response box were
// added in the constructor and stay attached.
DelimitersScrn::~DelimitersScrn() {
    for (int32_t c = 0; c < kChannelCount; ++c) {
        for (PegComboBox* list : mLists[c])
            deleteUnattached(list);
        deleteUnattached(mTables[c]);
    }
    deleteUnattached(mUpArrow);
    deleteUnattached(mRequest);
}

void DelimitersScrn::Resize(const PegRect& rect) {
    SettingScrn::Resize(rect);
    LayoutTable();
    LayoutExample();
}

void DelimitersScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

// Goes by mShown, the channel on the screen, which can differ from mChannel between SetChannel and
// the next Refresh.
PegComboBox* DelimitersScrn::List(int32_t row) const {
    return row >= 0 && row < kRows ? mLists[mShown][row] : nullptr;
}

// Channel numbers are not array indexes: channel 2 gives kCommand, which is 0, and channel 0 gives
// kExport, which is 1. Any other number gives -1, and Refresh then leaves the screen as it was.
int32_t DelimitersScrn::shownIndex() const {
    if (mChannel == kDelimitersCommandChannel)
        return kCommand;
    if (mChannel == kDelimitersExportChannel)
        return kExport;
    return -1;
}

// The lists are children of the screen and not of the table, so they are added and removed beside
// it. A call for the channel already attached swaps nothing.
void DelimitersScrn::showChannel(int32_t index) {
    const int32_t other = index == kCommand ? kExport : kCommand;
    CloseDropDowns(this);
    if (mTables[other]->Parent() == this) {
        Remove(mTables[other]);
        for (PegComboBox* list : mLists[other])
            Remove(list);
    }
    if (mTables[index]->Parent() != this) {
        // Behind the rest: on a small screen the "Example" prompt lies over
        // the table window's empty bottom.
        AddToEnd(mTables[index]);
        for (PegComboBox* list : mLists[index])
            Add(list);
    }
    mShown = index;
}

void DelimitersScrn::Refresh() {
    const int32_t index = shownIndex();
    if (index < 0)
        return;
    // This comes first because FillRow, LayoutExample and UpdateExample work on the channel in
    // mShown.
    showChannel(index);
    const bool command = index == kCommand;
    SetTitleSid(command ? kDelimitersSid : kOutputFormatSid);
    SetHelpTopic(command ? kDelimitersSid : kOutputFormatSid,
                 command ? kDelimitersHelpSid : kOutputFormatHelpSid);
    RefreshTitle();
    for (int32_t r = 0; r < kRows; ++r)
        FillRow(r);
    LayoutTable();
    LayoutExample();
    // Runs after the rows are filled, as it reads the selections of the lists.
    UpdateExample();
    CloseDropDowns(this);
}

void DelimitersScrn::FillRow(int32_t row) {
    const RowSpec& rowSpec = kRowSpecs[mShown][row];
    PegComboBox& list = *mLists[mShown][row];
    CommToolToken token;
    rowSpec.get(token);
    int32_t position = positionOfBytes(*rowSpec.list, tokenBytes(token));
    if (mShown == kCommand) {
        // An unlisted field token selects 5001 at position 0, and an unlisted end of frame selects
        // 5006 at position 5. The string row has no fallback, so its position stays -1.
        if (position < 0 && rowSpec.fallbackId != 0)
            position = positionOfId(*rowSpec.list, rowSpec.fallbackId);
        SelectSettingPosition(list, position);
    } else if (position >= 0) {
        // A stored export token that is not listed keeps the list's choice,
        // which leaving the screen then stores.
        SelectSettingPosition(list, position);
    }
    // A fallback is remembered like a stored value, so SaveChanges leaves the setting alone until
    // another entry is picked. An unlisted export token is remembered as -1, which differs from
    // any selected position.
    mRemembered[row] = position;
}

void DelimitersScrn::LayoutTable() {
    const PegRect body = GetWindowBodyRect();
    const PegRect screen = LogicalScreenRect();
    const PegRect rect(body.left, body.top - 10, screen.right - kGap, body.top + 90);
    const int32_t half = rect.Width() / 2;
    // The two columns and the spacing between them fill the table.
    const int32_t column = (rect.Width() - mTables[0]->Table()->CellSpacing()) / 2;
    const int32_t columns[2] = {column, column};
    // The hidden channel is laid out too, so its parts have their places before showChannel
    // attaches them.
    for (int32_t c = 0; c < kChannelCount; ++c) {
        PlaceSettingTable(*mTables[c], rect, SettingTableRowHeight(*mLists[c][0]), columns, 2);
        PegTable& grid = *mTables[c]->Table();
        for (int32_t r = 0; r < kRows; ++r) {
            PegThing* label = grid.GetCellClient(r, 0);
            PegRect labelRect = grid.CellRect(r, 0);
            // The label is 20 pixels narrower than half the table: 130 pixels in a table 300 wide.
            labelRect.right = int16_t(labelRect.left + half - 20 - 1);
            label->Resize(labelRect);
            PlaceSettingList(*mLists[c][r], grid.CellRect(r, 1), column - kGap,
                             kRowSpecs[c][r].listHeight);
        }
    }
}

// Places the rows from the bottom up, each from the top of the one below. With the corner at 200
// the response takes 171 to 195, the request 141 to 165 and the prompt 116 to 135. On the export
// channel there is no request row, and the prompt moves down to 146 to 165.
void DelimitersScrn::LayoutExample() {
    const PegRect left = GetBottomLeftCornerRect();
    const PegRect right = GetBottomRightCornerRect();
    const int32_t dataLeft = left.left + kLogGreenDownArrow.width + kGap;
    auto placeRow = [&](PegIcon* arrow, AdvEditBox* box, int32_t bottom) {
        const int32_t top = bottom - kExampleRowHeight + 1;
        // Centres the arrow in its row: one 15 pixels high takes pixels 5 to 19 of the 25.
        arrow->Resize(PegRect(left.left, top + (kExampleRowHeight - kLogGreenDownArrow.height) / 2,
                              left.left + kLogGreenDownArrow.width - 1,
                              top + (kExampleRowHeight + kLogGreenDownArrow.height) / 2 - 1));
        box->Resize(PegRect(dataLeft, top, right.right, bottom));
        return top;
    };
    int32_t top = placeRow(mDownArrow, mResponse, left.top - kGap);
    if (mShown == kCommand)
        top = placeRow(mUpArrow, mRequest, top - kGap - 1);
    mExample->Resize(PegRect(left.left, top - kGap - kExamplePromptHeight, right.right,
                             top - kGap - 1));
}

void DelimitersScrn::UpdateExample() {
    // Gives the bytes of the list's current choice, stored or not, and an empty string when
    // nothing is selected.
    auto selected = [&](int32_t row) {
        const int32_t position = mLists[mShown][row]->GetSelectedIndex();
        if (position < 0)
            return std::string();
        const DelimiterItem& item = itemOf(kRowSpecs[mShown][row].list->ids[position]);
        return std::string(item.data, size_t(item.length));
    };
    std::string response;
    // With a comma and CR LF chosen, the request ends in CR LF, and the response has the comma
    // between its two data fields and CR LF after them. Row 2 of this channel, the string
    // delimiter, does not appear in the sample.
    if (mShown == kCommand) {
        const std::string request = "get tool result" + selected(1);
        SetChildVisible(this, mUpArrow, true);
        SetChildVisible(this, mRequest, true);
        mRequest->SetByteData(nullptr, reinterpret_cast<const uint8_t*>(request.data()),
                              int32_t(request.size()));
        response = "<data1>" + selected(0) + "<data2>" + selected(1);
    } else {
        SetChildVisible(this, mUpArrow, false);
        SetChildVisible(this, mRequest, false);
        response = selected(0) + "<data1>" + selected(1) + "<data2>" + selected(2);
    }
    mResponse->SetByteData(nullptr, reinterpret_cast<const uint8_t*>(response.data()),
                           int32_t(response.size()));
    mRequest->Redraw();
    mResponse->Redraw();
}

void DelimitersScrn::SaveChanges() {
    for (int32_t r = 0; r < kRows; ++r) {
        const int32_t position = mLists[mShown][r]->GetSelectedIndex();
        // Without a selection there is nothing to store, and the remembered position means the
        // user changed nothing.
        if (position < 0 || position == mRemembered[r])
            continue;
        const RowSpec& rowSpec = kRowSpecs[mShown][r];
        const DelimiterItem& item = itemOf(rowSpec.list->ids[position]);
        CommToolToken token;
        // Both channels store the kNoneId choice with length 0, but only export also clears
        // Enabled. tokenBytes reads either form as empty, so FillRow finds the same entry again.
        token.Enabled = mShown == kExport && item.id == kNoneId ? 0 : 1;
        token.Length = item.length;
        std::memcpy(token.TokData, item.data, size_t(item.length));
        rowSpec.set(token, kStoreEventA, kStoreEventB);
    }
}

int DelimitersScrn::Message(const PegMessage& m) {
    // One branch serves all lists, since the sample is rebuilt whole. Nothing is stored at this
    // point.
    if (IsControlSignal(m) && SignalCode(m.type) == kSignalSelectChanged) {
        UpdateExample();
        return 0;
    }
    return SettingScrn::Message(m);
}
