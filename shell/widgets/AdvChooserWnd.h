#pragma once

// The chooser: a scrolling list of one-line entries of which the user picks
// one; the picked entry opens a detail line under it, with a text (what a
// backup holds, say) and a button beside it. AdvChooserWnd is the scrolling
// frame a screen creates; AdvChooserInternal, its body, holds the entries,
// draws them itself and tells the screen (the frame's parent):
//   kMsgRowChosen + 16 x id: the selection changed (also to -1);
//   kMsgRowAction + 16 x id: the detail button was clicked;
// both with the control id as datum and the body as source.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class PegTextBox;
class PegTextButton;
struct PegFont;

constexpr int32_t kChooserMaxEntries = 100;
constexpr int32_t kChooserTextLimit = 1000; // units of an entry's or the detail's text
constexpr uint16_t kChooserButtonId = 1;
constexpr uint16_t kChooserDetailId = 2;
constexpr uint16_t kChooserFirstEntryId = 3;
constexpr uint16_t kChooserButtonSid = 1159; // "Load"

class AdvChooserInternal : public PegWindow {
public:
    AdvChooserInternal(const PegRect& rect, uint16_t id);
    ~AdvChooserInternal() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    // False, changing nothing, when the list is full; a longer text is cut
    // to kChooserTextLimit units.
    bool AddItem(const char16_t* text);
    void RemoveAll();
    void SetDetailText(const char16_t* text);
    void SetDetailColor(COLORVAL color);
    void SetButtonText(const char16_t* text);
    void SetItemFont(const PegFont* font);
    void SetDetailFont(const PegFont* font);
    void SetButtonFont(const PegFont* font);
    // Lays the entries out and lets the frame check its scroll bar.
    void Relayout();

    int32_t Selection() const { return mSelected; }
    int32_t EntryCount() const { return int32_t(mEntries.size()); }
    PegTextBox* Entry(int32_t index) const;
    PegTextBox* DetailBox() const { return mDetail.get(); }
    PegTextButton* DetailButton() const { return mButton; }

private:
    void layout();
    // Draws the chooser again with what holds it.
    void refresh();
    int32_t entryAt(PegPoint p) const;
    void choose(int32_t index);
    void signal(uint16_t base) const;

    // The entries and the detail box hold texts and places; the body draws
    // them, they are never its children.
    std::vector<std::unique_ptr<PegTextBox>> mEntries;
    int32_t mSelected = -1;
    const PegFont* mItemFont;
    std::unique_ptr<PegTextBox> mDetail;
    PegTextButton* mButton; // a child while an entry is chosen
};

class AdvChooserWnd : public PegWindow {
public:
    AdvChooserWnd(const PegRect& rect, uint16_t id, uint16_t frameStyle);

    int Message(const PegMessage& message) override;

    bool AddItem(const char16_t* text);
    // The selected index; -1 for none.
    int32_t GetSelection() const;
    void SetDetailText(const char16_t* text);
    // The detail text in green when good, else in red.
    void SetDetail(const char16_t* text, bool good);
    void SetButtonText(const char16_t* text);
    void SetItemFont(const PegFont* font);
    void SetDetailFont(const PegFont* font);
    void SetButtonFont(const PegFont* font);
    void RemoveAll();
    void Relayout();

    AdvChooserInternal* Body() const { return mBody; }

private:
    AdvChooserInternal* mBody; // a child for the frame's life
};
