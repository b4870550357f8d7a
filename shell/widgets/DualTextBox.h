#pragma once

// The two texts of a row button: a title on the left and a value on the
// right, each in a text box of its own laid over the button's picture.
//
// Built by string ids, the title is yellow and the value white; built by
// strings, the title is white and the value green, and without a value
// string the value's text box is taken out of the box. Every operation
// ends by drawing the box at once.

#include "platform/peg/PegFont.h"
#include "platform/peg/PegThing.h"

#include <cstdint>

class PegTextBox;

constexpr uint16_t kDualTextBaseStyle = 0x6401;

class DualTextBox : public PegThing {
public:
    DualTextBox(const PegRect& rect, uint16_t leftSid, uint16_t rightSid);
    DualTextBox(const PegRect& rect, const char16_t* left, const char16_t* right);
    ~DualTextBox() override;

    int Message(const PegMessage& message) override;
    // Both text rectangles by the resize rule; both text boxes move.
    void Resize(const PegRect& rect) override;

    // A non-zero id replaces that text; 0 keeps it.
    void SetTexts(uint16_t leftSid, uint16_t rightSid);
    // A null right string takes the value away; a string brings it back.
    void SetTextStrings(const char16_t* left, const char16_t* right);
    // A non-zero id replaces the title; the value takes the string, but is
    // not brought back when it was taken away.
    void SetSidAndString(uint16_t leftSid, const char16_t* right);
    // The title's colour and font; the title moves to its new place now.
    void SetLeftStyle(COLORVAL color, const PegFont* font);
    // The value's colour and font; its new place (3 pixels in from the
    // right) is kept and taken at the next resize.
    void SetRightStyle(COLORVAL color, const PegFont* font);
    void SetLeftFlags(uint16_t flags);
    void SetTextColor(COLORVAL color);

    PegTextBox* LeftText() const { return mLeftText; }
    PegTextBox* RightText() const { return mRightText; }
    const PegRect& LeftTextRect() const { return mLeftRect; }
    const PegRect& RightTextRect() const { return mRightRect; }
    uint16_t BaseStyle() const { return mBaseStyle; }
    bool ShowsValue() const;

private:
    // How far in the title and the value start, and where the value ends.
    struct Insets {
        int32_t titleLeft;
        int32_t valueLeft;
        int32_t valueRight;
    };
    void build(COLORVAL leftColor, COLORVAL rightColor);
    PegRect leftRect(int32_t inset) const;
    PegRect rightRect(int32_t leftInset, int32_t rightInset) const;
    void placeTexts(const Insets& insets);
    void drawAtOnce();

    PegFont mLeftFont;
    PegFont mRightFont;
    uint16_t mBaseStyle = kDualTextBaseStyle;
    PegRect mLeftRect;
    PegRect mRightRect;
    bool mValueStyled = false; // the next resize places the value as SetRightStyle did
    PegTextBox* mLeftText = nullptr;
    PegTextBox* mRightText = nullptr;
};
