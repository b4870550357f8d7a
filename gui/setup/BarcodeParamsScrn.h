#pragma once

// The frame the Barcode tool's parameter screens share: the title on the
// yellow bar, Home, Help and Back in their corners, and rows of a yellow
// label beside a drop-down list whose entries stand for stored codes. The
// settings are those of the running inspection's first Barcode tool. A
// choice is stored at once and stored again by the closing steps, which the
// screens end as each one saves: at once, through the changed mark, or not.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <vector>

class DualTextButton;
class PegComboBox;
class PegFont;
class PegPrompt;
class PegTextBox;
class TableWnd;

constexpr uint16_t kParamsTitleId = 2001;
constexpr uint16_t kParamsHomeId = 2002;
constexpr uint16_t kParamsHelpId = 2003;
constexpr uint16_t kParamsBackId = 2004;

// Event values the stores pass on: at the moment of a choice, on closing.
constexpr int32_t kParamsStoreNow = 0;
constexpr int32_t kParamsStoreOnClose = 1;
constexpr int32_t kParamsStoreEvent = 1;

// A list entry: the text shown and the code it stores.
struct ParamEntry {
    uint16_t sid;
    int32_t code;
};

// Entry 1 "Enabled" stores 1, entry 2 "Disabled" 0.
inline constexpr ParamEntry kEnabledDisabled[] = {{628, 1}, {590, 0}};

// One setting shown as a list whose entry n (from 1) is entries[n - 1].
struct ParamList {
    uint16_t listId;
    uint16_t labelId;
    uint16_t labelSid;
    const ParamEntry* entries;
    int32_t count;
    // The entry shown for a stored code no entry has; 0 keeps the selection.
    int32_t unknownEntry;
    int32_t (*get)(int32_t& code);
    int32_t (*set)(int32_t code, int32_t ctxA, int32_t ctxB);
};

// A flag's getter as a getter of code 1 (set) or 0.
int32_t ReadParamFlag(int32_t (*get)(bool&, const char16_t*, const char16_t*), int32_t& code);

// The relaxed quiet zone the linear and Pharmacode screens share.
int32_t GetRelaxedQuietZoneCode(int32_t& code);
int32_t SetRelaxedQuietZoneCode(int32_t code, int32_t ctxA, int32_t ctxB);

// The entry (from 1) showing the stored code.
int32_t EntryOfCode(const ParamList& list, int32_t code);
// The code an entry stores; an entry beyond the list stores the last one's.
int32_t CodeOfEntry(const ParamList& list, int32_t entry);

// How a screen's closing steps end after storing a change again.
enum class ParamsSave { None, Config, ConfigAndMark };

class BarcodeParamsScrn : public PegWindow {
public:
    ~BarcodeParamsScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    PegPrompt* Title() const { return mTitle; }
    PegComboBox* List(int32_t row) const { return mLists[size_t(row)]; }
    DualTextButton* HelpButton() const { return mHelp; }
    bool Changed(int32_t row) const { return mChanged[size_t(row)]; }
    uint16_t TitleSid() const { return mTitleSid; }

protected:
    BarcodeParamsScrn(uint16_t titleSid, uint16_t helpSid, const ParamList* lists,
                      int32_t listCount, int32_t tableRows, ParamsSave save);

    // The body's children to their places; the frame is placed already.
    virtual void layoutBody() = 0;
    // A choice was stored.
    virtual void onChosen(int32_t /*row*/) {}
    virtual void onBack();
    virtual void onHome();
    // Notifications of the screen's own controls; false for none of them.
    virtual bool onControl(const PegMessage& /*message*/) { return false; }

    void setTitleSid(uint16_t sid) { mTitleSid = sid; }
    // The title bar shows the title SID's text.
    void refreshTitle();
    // Selects each list's entry from its stored code and clears the
    // changed flags; a failing getter leaves the list as it was.
    void loadLists();
    // Stores again each value whose flag is set, then saves as the screen
    // does.
    void closingSteps();
    void leave();
    // Takes the screen off and returns the home screen home.
    void leaveHome();

    // The table over rect, every row rowHeight high, the columns as wide as
    // given, each list over its row's second column.
    void placeTable(const PegRect& rect, int32_t rowHeight, int32_t firstColumn,
                    int32_t secondColumn);
    // Text height and 10: the rows of the lists.
    static int32_t ListRowHeight();
    // The table from 5 to 76 below the body's top, the note from 78 to 168
    // below it: the body of the one-dimensional code screens.
    void placeLinearBody(PegTextBox* note);
    static const PegFont* LabelFont();
    TableWnd* table() const { return mTable; }

private:
    void onListChosen(int32_t row, int32_t entry);
    int32_t rowOfList(uint16_t id) const;

    uint16_t mTitleSid;
    uint16_t mHelpSid;
    const ParamList* mParams;
    ParamsSave mSave;
    // One line centred on the bar, as the symbology screen's title.
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    TableWnd* mTable;
    std::vector<PegComboBox*> mLists;
    std::vector<bool> mChanged;
};

// A yellow prompt on black in the label font.
PegPrompt* MakeParamsPrompt(uint16_t id, const char16_t* text, const PegFont* font);
// A yellow note on black, wrapped.
PegTextBox* MakeParamsNote(uint16_t sid);
