#pragma once

// The body of a statistics table: as tall as its visible rows, moved up and
// down inside its window (AdvStatTableWnd). The root's children are the
// sections, a section's children its rows; a press on a section toggles it
// on release, the arrow of an action row runs the row's action, and a press
// that moves more than 5 pixels becomes a drag.

#include "platform/peg/PegFont.h"
#include "platform/peg/PegThing.h"
#include "shell/menu/StatRowNode.h"

#include <cstdint>

// Sent by the body to its window (datum the window's id) after it moved.
constexpr uint16_t kMsgStatTableMoved = 16167;

// A press that moves further than this from where it went down is a drag.
constexpr int32_t kStatTouchSlop = 5;

constexpr int32_t kStatIconSize = 14;
constexpr int32_t kStatArrowWidth = 20;
constexpr int32_t kStatArrowHeight = 19;

class AdvStatTableInternal : public PegThing {
public:
    AdvStatTableInternal(const PegRect& rect, uint16_t id);
    ~AdvStatTableInternal() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    // The root lives as long as the page that gives it.
    void SetRows(StatRowNode* root);
    StatRowNode* Root() const { return mRoot; }
    void DetachRoot() { mRoot = nullptr; }
    // Places every visible row from the body's top down and fits the body's
    // height to them.
    void Layout();
    void SetFont(const PegFont* font) { mFont = font; }
    const PegFont* Font() const { return mFont; }
    // The part of the window the body is seen through.
    void SetViewport(int32_t top, int32_t bottom);

    int32_t RowHeight() const;
    static PegRect LeftCell(const StatRowNode& row);
    static PegRect RightCell(const StatRowNode& row);
    static PegRect ExpanderRect(const StatRowNode& row);
    static PegRect ArrowButtonRect(const StatRowNode& row);

private:
    void onDown(PegPoint p);
    void onMove(PegPoint p);
    void onUp();
    bool dropPendingPress();
    void dragBy(int32_t dy);
    void bringIntoView(const StatRowNode& section);
    void tellWindow(uint16_t type);
    void redraw();
    StatRowNode* pendingActionRow() const;

    void drawSection(const StatRowNode& section);
    void drawRows(const StatRowNode& section);
    void drawIcons(const StatRowNode& section);
    void drawBar(const PegRect& bar, COLORVAL inside);
    void drawCells(const StatRowNode& row);
    void drawCounts(const StatRowNode& section);
    void drawNameAndValue(const StatRowNode& row, const PegFont* font, COLORVAL name,
                          COLORVAL value);
    void drawTitle(const StatRowNode& row, COLORVAL color);
    PegPoint nameAt(const StatRowNode& row, const PegFont* font) const;
    PegPoint titleAt(const StatRowNode& row, const PegFont* font) const;
    int32_t textTop(const StatRowNode& row, const PegFont* font) const;

    StatRowNode* mRoot = nullptr;
    const PegFont* mFont;
    int32_t mViewTop;
    int32_t mViewBottom;
    bool mPressed = false;
    PegPoint mPressPoint;
    PegPoint mAnchor{-1, -1};
    int32_t mPendingSection = -1;
    int32_t mPendingActionSection = -1;
    int32_t mPendingActionRow = -1;
};
