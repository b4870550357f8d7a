#include "platform/peg/PegTextBox.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegScrollBar.h"

#include <algorithm>

namespace {

constexpr int32_t kTextMargin = 2; // pixels left free at each side of a line

bool isBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}

// The ideographs, kana and Hangul syllables, from the CJK radicals on.
bool writtenWithoutBlanks(char16_t c) {
    return c >= 0x2E80;
}

} // namespace

PegTextBox::PegTextBox(const PegRect& rect, uint16_t id, uint16_t style, const char16_t* text,
                       int32_t length, const PegFont* font)
    : PegWindow(rect, id, style), PegTextThing(text, font) {
    AddStatus(kThingClickThrough);
    ReserveText(length);
    Rewrap();
}

void PegTextBox::DataSet(const char16_t* text) {
    PegTextThing::DataSet(text);
    Rewrap();
    SetScroll(0, 0);
}

void PegTextBox::Resize(const PegRect& rect) {
    PegWindow::Resize(rect);
    Rewrap();
}

void PegTextBox::FontChanged() {
    Rewrap();
    Invalidate();
}

int32_t PegTextBox::LineHeight() const {
    return std::max(1, TextHeight(DrawFont()));
}

int32_t PegTextBox::ContentHeight() const {
    return LineCount() * LineHeight();
}

int32_t PegTextBox::TopLine() const {
    return ScrollTop() / LineHeight();
}

void PegTextBox::SetTopLine(int32_t line) {
    ScrollTo(0, line * LineHeight());
}

int32_t PegTextBox::LineTop(int32_t line) const {
    return mClient.top - ScrollTop() + line * LineHeight();
}

std::u16string PegTextBox::LineText(int32_t line) const {
    if (line < 0 || line >= LineCount() || size_t(mLines[size_t(line)].start) > Text().size())
        return std::u16string();
    return Text().substr(size_t(mLines[size_t(line)].start), size_t(mLines[size_t(line)].count));
}

int32_t PegTextBox::LineOf(int32_t position) const {
    int32_t line = 0;
    while (line + 1 < LineCount() && mLines[size_t(line + 1)].start <= position)
        ++line;
    return line;
}

void PegTextBox::Rewrap() {
    // The bar takes room, so the width is known only once the bars settled:
    // wrap without a bar, check, and wrap again when a bar came or went.
    for (int32_t pass = 0; pass < 2; ++pass) {
        const int32_t width = mClient.Width() - 2 * kTextMargin;
        mLines.clear();
        const std::u16string& t = Text();
        const int32_t n = int32_t(t.size());
        int32_t start = 0;
        for (int32_t i = 0; i <= n; ++i) {
            if (i < n && !isBreak(t[size_t(i)]))
                continue;
            if (mOneLine) {
                mLines.push_back(Line{0, fitCount(0, i, width)});
                break;
            }
            wrapParagraph(start, i, width);
            if (i + 1 < n && t[size_t(i)] == u'\r' && t[size_t(i + 1)] == u'\n')
                ++i;
            start = i + 1;
        }
        const PegRect before = mClient;
        CheckScrollBars();
        if (mClient == before)
            break;
    }
    if (VerticalBar() != nullptr)
        VerticalBar()->SetStep(LineHeight());
}

void PegTextBox::KeepOneLine() {
    mOneLine = true;
    Rewrap();
}

// How many of the units start .. end - 1 fit the width whole.
int32_t PegTextBox::fitCount(int32_t start, int32_t end, int32_t width) const {
    const char16_t* t = DataGet();
    const PegFont* font = DrawFont();
    int32_t used = 0;
    int32_t fit = start;
    for (; fit < end; ++fit) {
        used += TextWidth(t + fit, font, 1);
        if (used > width)
            break;
    }
    return fit - start;
}

// Lines of the units start .. end - 1 (one paragraph) that fit the width;
// a blank where a line breaks is not shown.
void PegTextBox::wrapParagraph(int32_t start, int32_t end, int32_t width) {
    const char16_t* t = DataGet();
    int32_t lineStart = start;
    while (true) {
        // A line holds at least one unit, however narrow the box.
        const int32_t fit = lineStart + std::max(1, fitCount(lineStart, end, width));
        if (fit >= end) {
            mLines.push_back(Line{lineStart, end - lineStart});
            return;
        }
        // The last blank of the line, or the blank that did not fit, ends
        // it; so does the place beside a character of a script written
        // without blanks, which keeps a Latin word among them whole.
        int32_t end = fit;
        while (end > lineStart && t[end] != u' ' && !writtenWithoutBlanks(t[end - 1]) &&
               !writtenWithoutBlanks(t[end]))
            --end;
        if (end == lineStart) {
            mLines.push_back(Line{lineStart, fit - lineStart});
            lineStart = fit;
        } else {
            mLines.push_back(Line{lineStart, end - lineStart});
            lineStart = t[end] == u' ' ? end + 1 : end;
        }
    }
}

void PegTextBox::Draw() {
    BeginDraw();
    DrawFace();
    const PegRect before = Screen()->ClipView(mClient);
    DrawLines();
    Screen()->RestoreView(before);
    DrawContent();
    EndDraw();
}

void PegTextBox::DrawLines() {
    PegScreen& s = *Screen();
    const PegFont* font = DrawFont();
    const int32_t height = LineHeight();
    const int32_t first = std::max(0, (s.View().top - LineTop(0)) / height);
    for (int32_t i = first; i < LineCount(); ++i) {
        const int32_t top = LineTop(i);
        if (top > s.View().bottom)
            break;
        const std::u16string text = LineText(i);
        const PegRect box(mClient.left + kTextMargin, top, mClient.right - kTextMargin,
                          top + height - 1);
        PegPoint at = TextPosition(box, text.c_str(), font, Style());
        at.y = int16_t(top);
        s.DrawText(at, text.c_str(), font, TextColor(), 0, false);
    }
}
