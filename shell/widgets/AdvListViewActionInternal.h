#pragma once

// The body of the action list view: up to 128 rows of a title and a value
// text, laid out 26 pixels apart, scrolled by dragging with the finger.
// Touching a row reports it or opens it; an open row shows the panel of
// its actions under it (two a line) or, in row-button mode, four picture
// buttons in the row and a handle at its end. In tick mode the first
// action ticks or unticks the open row, once a callback agrees.
//
// It tells the screen (its frame's parent), with the open row's index in
// the datum:
//   kMsgRowChosen + 16 x id: a row chosen (payload the row), or the open
//     row closed by touching it (payload -1);
//   kMsgRowAction + 16 x id: an action released on its button (payload the
//     action; the datum is the row it belonged to);
//   kMsgRowButton + 16 x id: a row button released on it (payload 1 to 4).
// It tells its frame kMsgListDragged while dragged and ListScrolledType(id)
// after it scrolled a row into view, so the frame brings its bar up to date.

#include "platform/peg/PegScaledBitmap.h"
#include "platform/peg/PegThing.h"

#include <cstdint>
#include <functional>
#include <memory>

constexpr int32_t kListMaxRows = 128;
constexpr int32_t kListMaxActions = 16;
// Units of each text, the terminator included.
constexpr int32_t kListTitleUnits = 64;
constexpr int32_t kListValueTextUnits = 16;
constexpr int32_t kListActionLabelUnits = 32;
constexpr int32_t kListTickedTextUnits = 16;

constexpr uint16_t kMsgListDragged = 16151;
constexpr uint16_t ListScrolledType(uint16_t controlId) {
    return uint16_t(151 + 16u * controlId);
}

// A drag further than this from where the finger went down is no touch.
constexpr int32_t kListTouchSlop = 5;
constexpr int32_t kListRowHeight = 26;
constexpr int32_t kListActionHeight = 20;

class AdvListViewActionInternal : public PegThing {
public:
    // Whether the row of this value may be ticked, given how many rows
    // would then be ticked.
    using TickCallback = std::function<bool(int32_t value, int32_t tickedCount)>;

    AdvListViewActionInternal(const PegRect& rect, uint16_t id);

    int Message(const PegMessage& message) override;
    void Draw() override;
    // Places the list: new pictures for its width, the new home.
    void Resize(const PegRect& rect) override;
    // A drag or a scroll: the rows go along, the home stays.
    void MoveBy(int32_t dx, int32_t dy) override;

    // Appends a row (not ticked) when at least one text is given and the
    // list has room; the texts are cut to their fields. False when nothing
    // was added. The pending touch is dropped either way.
    bool AddRow(const char16_t* title, const char16_t* valueText, int32_t value, bool opensActions);
    // False, changing nothing, when the panel is full.
    bool AddAction(const char16_t* label);
    // Sets whichever of the two texts is given.
    void SetTickedTexts(const char16_t* valueText, const char16_t* actionLabel);
    // Ignored for a row outside the list.
    void SetRowText(int32_t row, const char16_t* text);
    void SetRowValueText(int32_t row, const char16_t* text);
    void ClearRowValueTexts();
    // -1 outside the list.
    int32_t GetRowValue(int32_t row) const;
    // The first row with the value, -1 if none.
    int32_t FindRowByValue(int32_t value) const;
    // -1 while tick mode is off.
    int32_t CountChecked() const;
    // The value of the n-th ticked row in row order; -1 while tick mode is
    // off or without such a row.
    int32_t GetCheckedValue(int32_t n) const;
    void OpenRow(int32_t row);
    // Brings the row into the frame's view; ignored outside the list.
    void ScrollToRow(int32_t row);
    // Swap the title and value text with the neighbour's; the value and the
    // flags stay with the place, the open row follows its texts.
    void MoveRowUp(int32_t row);
    void MoveRowDown(int32_t row);
    // No rows, actions or ticked texts, tick mode off, no callback.
    void Clear();

    void SetNumbered(bool numbered) { mNumbered = numbered; }
    void SetTickMode(bool on) { mTickMode = on; }
    void SetTickCallback(TickCallback callback) { mTickCallback = std::move(callback); }
    void SetRowButtonMode(bool on) { mRowButtonMode = on; }
    void SetShowRowButtons(bool show) { mShowRowButtons = show; }

    int32_t RowCount() const { return mRowCount; }
    int32_t RowCapacity() const { return mRowCapacity; }
    int32_t ActionCount() const { return mActionCount; }
    int32_t OpenRowIndex() const { return mOpenRow; }
    bool IsRowTicked(int32_t row) const;
    const char16_t* RowTitle(int32_t row) const;
    const char16_t* RowValueText(int32_t row) const;
    const char16_t* ActionLabel(int32_t action) const;
    PegRect RowRect(int32_t row) const;
    PegRect ActionRect(int32_t action) const;
    // Button 1 to 4 of a row, right to left, and the handle at its end.
    PegRect RowButtonRect(int32_t row, int32_t button) const;
    PegRect HandleRect(int32_t row) const;
    int32_t HomeTop() const { return mHomeTop; }
    int32_t HomeBottom() const { return mHomeBottom; }

private:
    struct Row {
        char16_t title[kListTitleUnits];
        char16_t valueText[kListValueTextUnits];
        int32_t value;
        PegRect rect;
        bool ticked;
        bool opensActions;
    };
    struct Action {
        char16_t label[kListActionLabelUnits];
        PegRect rect;
        bool pressed;
    };

    bool inList(int32_t row) const { return row >= 0 && row < mRowCount; }
    void layout();
    int32_t panelLines() const;
    int32_t drawShift() const;
    const PegBitmap* handlePicture(int32_t row) const;
    int32_t rowAt(PegPoint p) const;
    int32_t actionAt(PegPoint p) const;
    int32_t rowButtonAt(PegPoint p) const;
    bool onHandle(int32_t row, PegPoint p) const;

    void onDown(PegPoint p);
    void onDrag(PegPoint p);
    void onUp(PegPoint p);
    void onRowButtonModeUp(int32_t row, PegPoint p);
    void onTouchUp(int32_t row);
    void onPanelUp(PegPoint p);
    void useAction(int32_t action);
    void dropTouch();
    void dragBy(int32_t dy);

    void open(int32_t row);
    void close();
    void moveRow(int32_t from, int32_t to);
    void scrollIntoView(int32_t row);
    void signal(uint16_t base, uint16_t datum, int32_t payload);
    void tellFrame(uint16_t type);
    void redraw();

    void drawRow(int32_t row, int32_t shift);
    void drawRowText(int32_t row, int32_t shift);
    void drawValueText(int32_t row, int32_t shift);
    void drawPanel(int32_t shift);

    std::unique_ptr<Row[]> mRows;
    int32_t mRowCapacity = 0;
    int32_t mRowCount = 0;
    Action mActions[kListMaxActions] = {};
    int32_t mActionCount = 0;

    int32_t mOpenRow = -1;
    int32_t mPendingRow = -1;
    int32_t mPressedAction = -1;
    int32_t mHandleRow = -1;
    int32_t mPressedRowButton = -1;

    bool mNumbered = true;
    bool mTickMode = false;
    TickCallback mTickCallback;
    char16_t mTickedValueText[kListTickedTextUnits] = {};
    char16_t mTickedActionLabel[kListTickedTextUnits] = {};
    bool mRowButtonMode = false;
    bool mShowRowButtons = false;

    int32_t mHomeTop = 0;
    int32_t mHomeBottom = 0;
    bool mButtonDown = false;
    PegPoint mDownPoint;
    PegPoint mLastDragPoint;
    int32_t mMovesSinceDown = 0;

    PegScaledBitmap mRowPicture;
    PegScaledBitmap mPressedRowPicture;
    PegScaledBitmap mActionPicture;
    PegScaledBitmap mPressedActionPicture;
};
