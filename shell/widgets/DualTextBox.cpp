/*
 * Lays a title and a value over whatever is drawn beneath them, each in a one-line text child that
 * paints no background. Both constructors create, colour and place the two texts, and add them
 * unless the value string is null. Setters change a text, colour, font or style and end in
 * drawAtOnce, which redraws the parent where there is one. The box keeps both fonts as members and
 * gives the texts their addresses, so a new font is assigned into the member.
 */
#include "shell/widgets/DualTextBox.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextBox.h"

#include <cstdlib>

namespace {

constexpr int32_t kTextLength = 1000;
constexpr COLORVAL kBoxColor = 0xFFFF;
constexpr COLORVAL kSidTitleColor = 0xFFE0;
constexpr COLORVAL kSidValueColor = 0xFFFF;
constexpr COLORVAL kStringTitleColor = 0xFFFF;
constexpr COLORVAL kStringValueColor = 0x05E0;
constexpr uint16_t kTitleWithValueStyle = 0x2441;
constexpr uint16_t kTitleAloneStyle = 0x6481;
constexpr uint16_t kValueStyle = 0x6421;
constexpr int32_t kConstructionInset = 3;
constexpr int32_t kTitleRaise = 2;

// A title or value lies over the button's picture: it has no face of its
// own, whatever its style word says. It is one line, as high as the button
// allows: a text too wide is cut, not wrapped onto a line the button cuts
// in half.
class DualText : public PegTextBox {
public:
    DualText(uint16_t style, const char16_t* text, const PegFont* font)
        : PegTextBox(PegRect(), 0, style, text, kTextLength, font) {
        KeepOneLine();
    }

    void Draw() override {
        BeginDraw();
        DrawLines();
        EndDraw();
    }
};

const char16_t* sidText(uint16_t sid) {
    // Id 0 gives two blanks and an id without a text gives an empty string, so the result is never
    // null. The setters test for 0 before calling, since there 0 means keep the text.
    if (sid == 0)
        return u"  ";
    const char16_t* text = LookupSidText(sid);
    return text != nullptr ? text : u"";
}

// The height a text takes in the font (every text of a font is as high as
// its cells, "Agh7" among them).
int32_t textHeight(const PegFont& font) {
    return TextHeight(&font);
}

} // namespace

// The language picks the value's font once, at construction; afterwards only SetRightStyle with a
// font replaces it.
DualTextBox::DualTextBox(const PegRect& rect, uint16_t leftSid, uint16_t rightSid)
    : PegThing(rect), mLeftFont(kLatinFont17),
      mRightFont(LanguageNeedsWideFont() ? kLatinFont17 : kLatinFont12) {
    mLeftText = new DualText(mBaseStyle | kJustifyLeft, sidText(leftSid), &mLeftFont);
    mRightText = new DualText(mBaseStyle | kJustifyRight, sidText(rightSid), &mRightFont);
    build(kSidTitleColor, kSidValueColor);
    placeTexts(Insets{kConstructionInset, kConstructionInset, 0});
    Add(mRightText);
}

DualTextBox::DualTextBox(const PegRect& rect, const char16_t* left, const char16_t* right)
    : PegThing(rect), mLeftFont(kLatinFont17),
      mRightFont(LanguageNeedsWideFont() ? kLatinFont17 : kLatinFont12) {
    mLeftText =
        new DualText(right != nullptr ? kTitleWithValueStyle : kTitleAloneStyle, left, &mLeftFont);
    // The value's text is made even for a null string and merely not added, so the setters and
    // RightText() have an object to work on.
    mRightText = new DualText(kValueStyle, right, &mRightFont);
    build(kStringTitleColor, kStringValueColor);
    placeTexts(Insets{kConstructionInset, 0, kConstructionInset});
    if (right != nullptr)
        Add(mRightText);
}

void DualTextBox::build(COLORVAL leftColor, COLORVAL rightColor) {
    SetColor(kBoxColor);
    AddStatus(kThingClickThrough);
    mLeftText->SetTextColors(leftColor, leftColor);
    mRightText->SetTextColors(rightColor, rightColor);
    Add(mLeftText);
}

DualTextBox::~DualTextBox() {
    if (mRightText->Parent() != this)
        delete mRightText; // taken out of the box, still ours
}

// The parent link is the only record of whether the value is shown. The destructor and
// SetTextStrings both go by it.
bool DualTextBox::ShowsValue() const {
    return mRightText->Parent() == this;
}

PegRect DualTextBox::leftRect(int32_t inset) const {
    const int32_t height = mReal.bottom - mReal.top;
    // In a box 40 high with text 20 high the title starts (40 - 20) / 2 - 2 = 8 below the top. Its
    // rectangle runs to the box's right edge, so it overlaps the value's column.
    const int32_t top = mReal.top + (height - textHeight(mLeftFont)) / 2 - kTitleRaise;
    return PegRect(mReal.left + inset, top, mReal.right, mReal.bottom);
}

PegRect DualTextBox::rightRect(int32_t leftInset, int32_t rightInset) const {
    const int32_t width = std::abs(mReal.right - mReal.left);
    const int32_t height = mReal.bottom - mReal.top;
    // 0.6 of the width, truncated, in whole numbers.
    const int32_t left = mReal.left + leftInset + width * 6 / 10;
    // For a width of 151 and no left inset the value starts 151 * 6 / 10 = 90 from the left.
    // Unlike the title it is centred without the raise.
    const int32_t top = mReal.top + (height - textHeight(mRightFont)) / 2;
    return PegRect(left, top, mReal.right - rightInset, mReal.bottom);
}

void DualTextBox::placeTexts(const Insets& insets) {
    mLeftRect = leftRect(insets.titleLeft);
    mRightRect = rightRect(insets.valueLeft, insets.valueRight);
    mLeftText->Resize(mLeftRect);
    mRightText->Resize(mRightRect);
}

int DualTextBox::Message(const PegMessage& m) {
    if (m.type == kMsgLeftUp && Parent() != nullptr)
        Parent()->Message(m);
    return PegThing::Message(m);
}

void DualTextBox::Resize(const PegRect& rect) {
    // The base must take the new rectangle first, because placeTexts works from mReal.
    PegThing::Resize(rect);
    placeTexts(Insets{0, 0, mValueStyled ? kConstructionInset : 0});
    // The value's right inset serves one resize: the next one puts the value flush with the right
    // edge, unless SetRightStyle ran again.
    mValueStyled = false;
}

void DualTextBox::drawAtOnce() {
    // The texts have no face: what lies under them is drawn first.
    if (Parent() != nullptr)
        Parent()->Redraw();
    else
        Redraw();
}

void DualTextBox::SetTexts(uint16_t leftSid, uint16_t rightSid) {
    if (leftSid != 0)
        mLeftText->DataSet(sidText(leftSid));
    if (rightSid != 0)
        mRightText->DataSet(sidText(rightSid));
    drawAtOnce();
}

void DualTextBox::SetTextStrings(const char16_t* left, const char16_t* right) {
    mLeftText->DataSet(left);
    if (right != nullptr) {
        mRightText->DataSet(right);
        if (!ShowsValue())
            Add(mRightText);
    } else if (ShowsValue()) {
        // The removed text stays allocated, so a later string can fill it and add it again. The
        // ShowsValue tests keep repeated calls from adding or removing it twice.
        Remove(mRightText);
    }
    drawAtOnce();
}

void DualTextBox::SetSidAndString(uint16_t leftSid, const char16_t* right) {
    if (leftSid != 0)
        mLeftText->DataSet(sidText(leftSid));
    mRightText->DataSet(right);
    drawAtOnce();
}

void DualTextBox::SetLeftStyle(COLORVAL color, const PegFont* font) {
    mLeftText->SetTextColors(color, color);
    if (font != nullptr)
        mLeftFont = *font;
    // The place is worked out again because the title is centred by its font's height, which may
    // just have changed.
    mLeftRect = leftRect(kConstructionInset);
    mLeftText->Resize(mLeftRect);
    drawAtOnce();
}

void DualTextBox::SetRightStyle(COLORVAL color, const PegFont* font) {
    mRightText->SetTextColors(color, color);
    if (font != nullptr)
        mRightFont = *font;
    mRightRect = rightRect(0, kConstructionInset);
    mValueStyled = true;
    mRightText->Resize(mRightText->Rect()); // the new font, at the old place
    drawAtOnce();
}

void DualTextBox::SetLeftFlags(uint16_t flags) {
    // The flags replace the title's earlier style, including the left justification from
    // construction. Flag 0x80, for example, gives 0x80 | 0x6401 = 0x6481, the same word as
    // kTitleAloneStyle.
    mLeftText->SetStyle(uint16_t(flags | mBaseStyle));
    drawAtOnce();
}

void DualTextBox::SetTextColor(COLORVAL color) {
    mLeftText->SetTextColors(color, color);
    mRightText->SetTextColors(color, color);
    Invalidate();
    drawAtOnce();
}
