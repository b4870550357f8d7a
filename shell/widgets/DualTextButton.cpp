/*
 * Draws a picture button in its released or pressed state, with its own centred caption and a
 * DualTextBox child on top. The text setters pass straight to that box, while the button's own
 * DataSet text is the caption that Draw centres. The extended class differs only in its
 * constructors, which size the button from its picture where no rectangle is to be kept and then
 * set the title's style. The two factories at the end return new buttons that they add to no
 * parent.
 */
#include "shell/widgets/DualTextButton.h"

#include "platform/peg/PegScreen.h"
#include "shell/widgets/DualTextBox.h"

namespace {

constexpr uint16_t kCentredTitle = 0x80;

// Takes 5 off the left and right and 2 off the top and bottom: (0, 0, 99, 29) becomes (5, 2, 94,
// 27).
PegRect insetRect(const PegRect& r) {
    return PegRect(r.left + kDualTextInsetX, r.top + kDualTextInsetY, r.right - kDualTextInsetX,
                   r.bottom - kDualTextInsetY);
}

// (0, 0) to (width, height): the size the sized forms are given.
PegRect sizeRect(int32_t width, int32_t height) {
    return PegRect(0, 0, width, height);
}

// Copies no pixels: the record points into the caller's array, which has to stay valid for as long
// as the record is drawn from.
PegBitmap rawPicture(const uint16_t* pixels, int32_t width, int32_t height) {
    PegBitmap b;
    b.width = uint16_t(width);
    b.height = uint16_t(height);
    // The kit's records point at writable pixels; these are only drawn.
    b.pixels = reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(pixels));
    return b;
}

} // namespace

DualTextButton::DualTextButton(const PegRect& rect, uint16_t id, const PegBitmap* released,
                               const PegBitmap* pressed, uint16_t leftSid, uint16_t rightSid,
                               uint16_t style)
    : PegBitmapButton(rect, released, id, style, pressed),
      mBox(new DualTextBox(insetRect(rect), leftSid, rightSid)) {
    init();
}

// Here the text box gets the button's full rectangle, without the inset of the id form; the first
// Resize brings the inset in.
DualTextButton::DualTextButton(const PegRect& rect, uint16_t id, const PegBitmap* released,
                               const PegBitmap* pressed, const char16_t* left,
                               const char16_t* right, uint16_t style)
    : PegBitmapButton(rect, released, id, style, pressed),
      mBox(new DualTextBox(rect, left, right)) {
    init();
}

// Shared by both constructors. Adding the box as a child is what makes DrawChildren paint it.
void DualTextButton::init() {
    AddStatus(kThingNoFocus);
    SetColor(0);
    Add(mBox);
}

int DualTextButton::Message(const PegMessage& m) {
    // The parent sees the release before the button's own handling does, so code in the parent
    // cannot yet count on what that handling changes.
    if (m.type == kMsgLeftUp && Parent() != nullptr)
        Parent()->Message(m);
    return PegBitmapButton::Message(m);
}

void DualTextButton::Resize(const PegRect& rect) {
    PegBitmapButton::Resize(rect);
    mBox->Resize(insetRect(rect));
}

void DualTextButton::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    PegRect caption = mReal;
    if (IsPressed()) {
        s.Bitmap(PegPoint{mReal.left, mReal.top}, &PressedBitmap());
        // Only the copy used for centring grows, so the picture and the text box keep their
        // places. Two more on the right move the caption 1 pixel right; one more at the bottom
        // moves it 1 pixel down or not at all, depending on rounding.
        caption.right = int16_t(caption.right + 2);
        caption.bottom = int16_t(caption.bottom + 1);
    } else {
        s.Bitmap(PegPoint{mReal.left, mReal.top}, &ReleasedBitmap());
    }
    const PegFont* font = DrawFont();
    // The + 1 counts both edges. From 0 to 99 with a caption 40 wide, x is (99 + 1 - 40) / 2 = 30,
    // or 31 when pressed. A caption wider than the button starts left of it.
    const int32_t x =
        caption.left + (caption.right - caption.left + 1 - TextWidth(DataGet(), font)) / 2;
    const int32_t y = caption.top + (caption.bottom - caption.top + 1 - TextHeight(font)) / 2;
    s.DrawText(PegPoint{int16_t(x), int16_t(y)}, DataGet(), font, TextColor(), Color(), false);
    // The children come last because the picture would otherwise cover their texts.
    DrawChildren();
    EndDraw();
}

void DualTextButton::SetTexts(uint16_t leftSid, uint16_t rightSid) {
    mBox->SetTexts(leftSid, rightSid);
}

void DualTextButton::SetTextStrings(const char16_t* left, const char16_t* right) {
    mBox->SetTextStrings(left, right);
}

void DualTextButton::SetSidAndString(uint16_t leftSid, const char16_t* right) {
    mBox->SetSidAndString(leftSid, right);
}

void DualTextButton::SetLeftStyle(COLORVAL color, const PegFont* font) {
    mBox->SetLeftStyle(color, font);
}

void DualTextButton::SetRightStyle(COLORVAL color, const PegFont* font) {
    mBox->SetRightStyle(color, font);
}

void DualTextButton::SetLeftFlags(uint16_t flags) {
    mBox->SetLeftFlags(flags);
}

DualTextButtonExt::DualTextButtonExt(const PegRect& rect, uint16_t id, const PegBitmap* released,
                                     const PegBitmap* pressed, uint16_t leftSid, uint16_t rightSid,
                                     uint16_t style)
    : DualTextButton(rect, id, released, pressed, leftSid, rightSid, style) {
    SetLeftFlags(kCentredTitle);
}

DualTextButtonExt::DualTextButtonExt(uint16_t id, const PegBitmap* released,
                                     const PegBitmap* pressed, uint16_t leftSid, uint16_t rightSid,
                                     uint16_t style)
    : DualTextButton(PegRect(), id, released, pressed, leftSid, rightSid, style) {
    // The size is known only once the base holds the picture, hence the empty rectangle above and
    // the resize here, which also places the text box.
    Resize(sizeRect(ReleasedBitmap().width, ReleasedBitmap().height));
    SetLeftFlags(kCentredTitle);
}

DualTextButtonExt::DualTextButtonExt(uint16_t id, const uint16_t* releasedPixels,
                                     const uint16_t* pressedPixels, int32_t width, int32_t height,
                                     uint16_t leftSid, uint16_t rightSid, uint16_t style)
    : DualTextButton(PegRect(), id, nullptr, nullptr, leftSid, rightSid, style) {
    // The base starts with null pictures because these records are built only in the body. They
    // are locals, while the pixel arrays remain the caller's.
    const PegBitmap released = rawPicture(releasedPixels, width, height);
    const PegBitmap pressed = rawPicture(pressedPixels, width, height);
    SetReleasedBitmap(&released);
    SetPressedBitmap(&pressed);
    Resize(sizeRect(width, height));
    SetLeftFlags(kCentredTitle);
}

DualTextButtonExt::DualTextButtonExt(const PegRect& rect, uint16_t id, const PegBitmap* released,
                                     const PegBitmap* pressed, const char16_t* left,
                                     const char16_t* right, uint16_t style)
    : DualTextButton(rect, id, released, pressed, left, right, style) {
    // The given rectangle lasts only until here: a 100 x 40 picture leaves the button at (0, 0,
    // 101, 41).
    Resize(sizeRect(ReleasedBitmap().width + 1, ReleasedBitmap().height + 1));
    SetLeftFlags(kCentredTitle);
}

DualTextButton* MakeCornerButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed) {
    // The casts are needed: a plain 0 converts equally well to an id and to a null string pointer,
    // which makes the constructor call ambiguous.
    return new DualTextButton(PegRect(), id, &released, &pressed, uint16_t(0), uint16_t(0),
                              kStyleEnabled);
}

DualTextButton* MakeKeyButton(uint16_t id, const PegBitmap* released, const PegBitmap* pressed,
                              uint16_t style, const char16_t* caption, const PegFont* font,
                              COLORVAL colour) {
    // The released picture must not be null, as its size is read here. A 60 x 40 picture gives (0,
    // 0, 59, 39), both edges counted as in Draw.
    auto* key = new DualTextButton(PegRect(0, 0, released->width - 1, released->height - 1), id,
                                   released, pressed, u"", u"", style);
    key->SetFont(font);
    key->SetTextColors(colour, colour);
    // The caption goes into the button's own text, not the text box, so Draw centres it and shifts
    // it on a press.
    key->DataSet(caption);
    return key;
}
