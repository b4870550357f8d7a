#pragma once

// The Saved Patterns screen: the ten pattern locations of the Sort tool as
// thumbnails, to browse and start teaching a new pattern, or to choose the
// location a taught pattern is stored in.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;
class SortPatternEditScrn;
class StoredPatterns;

// Control ids of the screen.
constexpr uint16_t kPatternsTitleId = 2001;
constexpr uint16_t kPatternsNameId = 2002;
constexpr uint16_t kPatternsRenameId = 2003;
constexpr uint16_t kPatternsNameEditorId = 2004;
constexpr uint16_t kPatternsHelpId = 2005;
constexpr uint16_t kPatternsBackId = 2006;
constexpr uint16_t kPatternsHomeId = 2007;
constexpr uint16_t kPatternsActionId = 2009;
constexpr uint16_t kPatternsFirstThumbId = 2010;
constexpr uint16_t kPatternsFirstNumberId = 2020;
constexpr int32_t kThumbnailSize = 44;
constexpr COLORVAL kPatternFrameColor = 0x07E0;

class StoredPatternsScrn : public PegWindow {
public:
    StoredPatternsScrn();
    ~StoredPatternsScrn() override;

    int Message(const PegMessage& message) override;
    void Draw() override;

    // The home screen's pattern state and the pattern editor.
    void Attach(StoredPatterns* patterns, SortPatternEditScrn* editor);
    void Relayout(const PegRect& rect);
    // 2 browses (1, the menu's, does the same), 3 stores the taught
    // pattern; the caller puts the screen on.
    void Open(int32_t mode);
    void RefreshThumbnails(int32_t mode, int32_t location);
    // Frames the chosen location, or takes the frame away.
    void SelectPattern(bool highlight);
    // For a new running inspection: its slot, and no highlight.
    void ResetForInspection();
    void OnLocation(int32_t location);

    const uint16_t* Thumbnail(int32_t location) const { return thumbs[location - 1]; }
    DualTextButton* ActionButton() const { return mAction; }
    PegPrompt* NameLine() const { return mName; }
    PegPrompt* Instruction() const { return mInstruction; }

    // Set by Add Pattern until the taught pattern is stored or dropped.
    bool teachStarted = false;

private:
    void onAction();
    void openNameEditor();
    void commitName();
    void leave(bool home);
    // A location's own picture: its stored pattern's preview, else empty.
    void drawStored(int32_t location);
    void drawTaught(int32_t location);
    void showNameLine(const char16_t* name);
    void setAction(uint16_t sid, bool enabled);
    void drawFrame(int32_t location, bool shown);
    PegRect frameRect(int32_t location) const;
    int32_t chosen() const;

    StoredPatterns* state = nullptr;
    SortPatternEditScrn* editor = nullptr;
    int32_t preparedSlot = -1;
    bool highlight = false;
    uint16_t thumbs[10][kThumbnailSize * kThumbnailSize] = {};
    PegPrompt* mTitle;
    PegPrompt* mInstruction;
    PegPrompt* mName;
    DualTextButton* mRename;
    DualTextButton* mHelp;
    DualTextButton* mHome;
    DualTextButton* mBack;
    DualTextButton* mAction;
    PegPrompt* mNumbers[10];
    DualTextButton* mThumbs[10];
};
