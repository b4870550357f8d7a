/*
 * Draws one logged frame as a piece of film and keeps a scaled copy of its picture. SetImage works
 * out the hole and border sizes from the button's rectangle and then makes the thumbnail, which
 * needs the border height. The grey pixels pass through one 16-bit buffer shared by all the
 * buttons, so afterwards only the scaled copy is kept. Draw relies on those stored sizes, so a
 * resized button needs another SetImage.
 */
#include "gui/system/LogFrameBtn.h"

#include "inspection/DeviceModel.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegScreen.h"
#include "shell/widgets/GuiHelpers.h"
#include "vision/images/DisplayShrink.h"
#include "vision/images/Image.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t kHoles = 8;
constexpr int32_t kPictureInset = 3;
// What the thumbnail leaves free inside the frame line.
constexpr int32_t kThumbnailMargin = 5;
constexpr int64_t kThumbnailAreaLimit = 50000;
constexpr COLORVAL kHoleWhite = 0xFFFF;
constexpr COLORVAL kPassGreen = 0x07E0;
constexpr COLORVAL kFailRed = 0xF800;
constexpr COLORVAL kNumberYellow = 0xFFE0;

// RGB565 of a grey level: red and blue take its top 5 bits, green its top 6.
COLORVAL greyPixel(uint8_t grey) {
    // Grey 200 gives 25, 50 and 25, packed as 0xCE59; 255 gives 0xFFFF.
    return COLORVAL(((grey >> 3) << 11) | ((grey >> 2) << 5) | (grey >> 3));
}

// The 16-bit picture all frames convert into, one at a time; it grows to
// the largest picture seen, whatever the edition and model.
std::vector<COLORVAL>& workBuffer(size_t pixels) {
    // Shared by all buttons and never shrunk, so it may be longer than the picture. Its content
    // holds only until the next conversion, and two conversions must not overlap.
    static std::vector<COLORVAL> buffer;
    if (buffer.size() < pixels)
        buffer.resize(pixels);
    return buffer;
}

} // namespace

LogFrameBtn::LogFrameBtn(const PegRect& rect, bool passed, uint16_t id, uint16_t style)
    : PegButton(rect, id, style), mPassed(passed) {
    computeGeometry();
}

void LogFrameBtn::SetImage(const uint8_t* grey, int32_t width, int32_t height) {
    computeGeometry();
    makeThumbnail(grey, width, height);
}

// With Width() 200 the pitch is 201 / 8 = 25, the side margin 8 and the hole 25 - 16 = 9 wide.
// With Height() 125 the border is 21, its margin 7 and the hole 7 high. On a tiny button a hole
// size can reach zero or less, which drawHoles checks.
void LogFrameBtn::computeGeometry() {
    Geometry& g = mGeometry;
    g.holePitch = (mReal.Width() + 1) / kHoles;
    g.holeSideMargin = std::max(1, g.holePitch / 3);
    g.holeWidth = g.holePitch - 2 * g.holeSideMargin;
    g.borderHeight = (mReal.Height() + 1) / 6;
    g.holeTopMargin = std::max(1, g.borderHeight / 3);
    g.holeHeight = g.borderHeight - 2 * g.holeTopMargin;
}

// Barcode-line models show the picture at 2/5 first (the general-inspection
// edition never does); the thumbnail keeps its last size when the new one
// would be too large.
void LogFrameBtn::makeThumbnail(const uint8_t* grey, int32_t width, int32_t height) {
    // Frames are used again for each load: no picture, no thumbnail.
    mThumbnail.Make(PegBitmap(), 0, 0);
    if (grey == nullptr || width <= 0 || height <= 0)
        return;
    VC::GrayImage picture(const_cast<uint8_t*>(grey), width, height);
    // At 2/5, 640 x 480 becomes 256 x 192. If the shrinking fails, the full picture is used
    // instead.
    const bool shrink = IsMarqProductLine();
    VC::GrayImage shrunk(shrink ? width * 2 / 5 : 0, shrink ? height * 2 / 5 : 0);
    const VC::GrayImage* shown = &picture;
    if (shrink && VC::shrinkImageTwoFifths(picture, shrunk) == VC::kShrinkOk)
        shown = &shrunk;
    const int32_t w = shown->width;
    const int32_t h = shown->height;
    // PegBitmap holds its sizes in 16 bits, so a larger picture would be cut to a wrong size.
    if (w <= 0 || h <= 0 || w > UINT16_MAX || h > UINT16_MAX)
        return;
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<COLORVAL>& buffer = workBuffer(pixels);
    // Reads w * h bytes on from row 0, so the rows must follow each other without gaps.
    std::transform(shown->row(0), shown->row(0) + pixels, buffer.begin(), greyPixel);
    PegBitmap bitmap;
    bitmap.width = uint16_t(w);
    bitmap.height = uint16_t(h);
    bitmap.pixels = reinterpret_cast<uint8_t*>(buffer.data());
    // With Width() 200, Height() 125 and a border of 21 this gives 189 x 72, or 13608 pixels,
    // which is under the limit.
    const int32_t thumbWidth = mReal.Width() - 2 * kPictureInset - kThumbnailMargin;
    const int32_t thumbHeight =
        mReal.Height() - 2 * (kPictureInset + mGeometry.borderHeight) - kThumbnailMargin;
    if (thumbWidth > 0 && thumbHeight > 0 &&
        int64_t{thumbWidth} * thumbHeight < kThumbnailAreaLimit) {
        mThumbWidth = thumbWidth;
        mThumbHeight = thumbHeight;
    }
    // The bitmap only points into the shared buffer, so the copy has to be made now. Without a
    // screen the thumbnail stays empty.
    if (Screen() != nullptr)
        Screen()->ScaledCopy(bitmap, mThumbWidth, mThumbHeight, mThumbnail);
}

PegRect LogFrameBtn::PictureRect() const {
    return PegRect(mReal.left + kPictureInset,
                   mReal.top + mGeometry.borderHeight + kPictureInset,
                   mReal.right - kPictureInset,
                   mReal.bottom - mGeometry.borderHeight - kPictureInset);
}

// Each layer covers the one before: button, holes, frame line, thumbnail, number. The number
// therefore stays readable over holes and picture.
void LogFrameBtn::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    PegButton::Draw();
    drawHoles();
    s.Rectangle(PictureRect(), mPassed ? kPassGreen : kFailRed, 1);
    const PegBitmap* thumbnail = mThumbnail.Get();
    if (thumbnail->pixels != nullptr) {
        const int32_t x = mReal.left + (mReal.Width() - thumbnail->width) / 2;
        const int32_t y = mReal.top + (mReal.Height() - thumbnail->height) / 2;
        s.Bitmap(PegPoint{int16_t(x), int16_t(y)}, thumbnail);
    }
    drawNumber();
    EndDraw();
}

void LogFrameBtn::drawHoles() {
    const Geometry& g = mGeometry;
    if (g.holeWidth <= 0 || g.holeHeight <= 0)
        return;
    const int32_t topRow = mReal.top + g.holeTopMargin;
    // The + 1 makes the lowest hole line fall holeTopMargin above the bottom edge, mirroring the
    // top row, as rectangles include their last line.
    const int32_t bottomRow = mReal.bottom - g.holeTopMargin - g.holeHeight + 1;
    for (int32_t k = 0; k < kHoles; ++k) {
        const int32_t x = mReal.left + g.holeSideMargin + 1 + k * g.holePitch;
        for (const int32_t y : {topRow, bottomRow})
            Screen()->RectFill(PegRect(x, y, x + g.holeWidth - 1, y + g.holeHeight - 1),
                               kHoleWhite);
    }
}

void LogFrameBtn::drawNumber() {
    const std::u16string number = IntToText(Id());
    const PegFont* font = &kLatinFont18;
    const PegRect picture = PictureRect();
    const int32_t x = picture.left + (picture.Width() - TextWidth(number.c_str(), font)) / 2;
    const int32_t y = mReal.bottom - mGeometry.borderHeight / 5 - TextHeight(font);
    Screen()->DrawText(PegPoint{int16_t(x), int16_t(y)}, number.c_str(), font, kNumberYellow, 0,
                       false);
}
