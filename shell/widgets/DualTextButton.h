#pragma once

// The button of every menu row and most screens: a borderless picture
// button (released and pressed pictures) carrying a DualTextBox, the
// title on the left and the value on the right. A pointer release goes to
// the parent first, then to the button's own handling (which posts the
// click).
//
// DualTextButtonExt is the same button with its title centred.

#include "platform/peg/PegBitmapButton.h"

#include <cstdint>

class DualTextBox;

// How far the text box lies inside the button.
constexpr int32_t kDualTextInsetX = 5;
constexpr int32_t kDualTextInsetY = 2;

class DualTextButton : public PegBitmapButton {
public:
    DualTextButton(const PegRect& rect, uint16_t id, const PegBitmap* released,
                   const PegBitmap* pressed, uint16_t leftSid, uint16_t rightSid, uint16_t style);
    DualTextButton(const PegRect& rect, uint16_t id, const PegBitmap* released,
                   const PegBitmap* pressed, const char16_t* left, const char16_t* right,
                   uint16_t style);

    int Message(const PegMessage& message) override;
    void Draw() override;
    // The text box follows, inset by 5 and 2 pixels.
    void Resize(const PegRect& rect) override;

    void SetTexts(uint16_t leftSid, uint16_t rightSid);
    void SetTextStrings(const char16_t* left, const char16_t* right);
    void SetSidAndString(uint16_t leftSid, const char16_t* right);
    void SetLeftStyle(COLORVAL color, const PegFont* font);
    void SetRightStyle(COLORVAL color, const PegFont* font);
    void SetLeftFlags(uint16_t flags);

    DualTextBox* TextBox() const { return mBox; }

private:
    void init();

    DualTextBox* mBox;
};

class DualTextButtonExt : public DualTextButton {
public:
    DualTextButtonExt(const PegRect& rect, uint16_t id, const PegBitmap* released,
                      const PegBitmap* pressed, uint16_t leftSid, uint16_t rightSid,
                      uint16_t style);
    // As big as the released picture.
    DualTextButtonExt(uint16_t id, const PegBitmap* released, const PegBitmap* pressed,
                      uint16_t leftSid, uint16_t rightSid, uint16_t style);
    // Pictures of width x height RGB565 pixels, which stay the caller's.
    DualTextButtonExt(uint16_t id, const uint16_t* releasedPixels, const uint16_t* pressedPixels,
                      int32_t width, int32_t height, uint16_t leftSid, uint16_t rightSid,
                      uint16_t style);
    DualTextButtonExt(const PegRect& rect, uint16_t id, const PegBitmap* released,
                      const PegBitmap* pressed, const char16_t* left, const char16_t* right,
                      uint16_t style);
};

// A corner button: pictures only, placed by its screen.
DualTextButton* MakeCornerButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed);

// A key of the on-screen keyboards and pads: a button as big as its
// released picture with one caption centred on it.
DualTextButton* MakeKeyButton(uint16_t id, const PegBitmap* released, const PegBitmap* pressed,
                              uint16_t style, const char16_t* caption, const PegFont* font,
                              COLORVAL colour);
