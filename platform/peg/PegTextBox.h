#pragma once

// A text of many lines: broken at line feeds, carriage returns (a CR LF
// pair is one break) and, where a line is wider than the box, at the last
// blank that fits (a word wider than the box at a character). With a
// vertical scroll mode the lines scroll through a bar. A box kept to one line
// cuts its text after the last whole character that fits. The length
// argument only sizes the text's storage: a longer text is kept whole.

#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegWindow.h"

#include <string>
#include <vector>

class PegTextBox : public PegWindow, public PegTextThing {
public:
    PegTextBox(const PegRect& rect, uint16_t id = 0, uint16_t style = kFrameNone | kJustifyLeft,
               const char16_t* text = nullptr, int32_t length = 0, const PegFont* font = nullptr);

    void DataSet(const char16_t* text) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;

    int32_t LineCount() const { return int32_t(mLines.size()); }
    // The text of a line as shown (without its break).
    std::u16string LineText(int32_t line) const;
    int32_t LineHeight() const;
    // The first line shown.
    int32_t TopLine() const;
    void SetTopLine(int32_t line);

protected:
    // Where each line starts in the text and how many units it shows.
    struct Line {
        int32_t start;
        int32_t count;
    };
    const std::vector<Line>& Lines() const { return mLines; }
    // The line holding a position of the text.
    int32_t LineOf(int32_t position) const;
    // Breaks the text into lines for the client width, then checks the bars.
    void Rewrap();
    int32_t ContentHeight() const override;
    void FontChanged() override;
    // The top of a line on the screen.
    int32_t LineTop(int32_t line) const;
    // Draws the lines; a box that marks a cursor or a selection adds to it.
    virtual void DrawLines();
    // From now on the box shows one line: the text up to its first break,
    // as many whole characters as fit the width.
    void KeepOneLine();

private:
    int32_t fitCount(int32_t start, int32_t end, int32_t width) const;
    void wrapParagraph(int32_t start, int32_t end, int32_t width);

    std::vector<Line> mLines;
    bool mOneLine = false;
};
