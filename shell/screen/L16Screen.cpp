/*
 * Keeps the screen as rows of RGB565 pixels and passes the changed part to the host. BeginDraw
 * picks the row table of the frame buffer, of a window's own buffer or of a bitmap, and saves the
 * previous target on a stack. Drawing then goes through mRows, clipped to mView, until the
 * matching EndDraw restores the saved target. When the outermost window pass ends, the dirty
 * rectangle is presented, straight from the frame buffer or from a copy with the windows' buffers
 * laid over it.
 */
#include "shell/screen/L16Screen.h"

#include "platform/host/Host.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegWindow.h"

#include <algorithm>

namespace {

// The default palette: 16 base colours, a 6 x 6 x 6 cube in steps of 51,
// 16 greys in steps of 17.
struct DefaultPaletteTable {
    uint8_t rgb[kPaletteSize * 3];

    DefaultPaletteTable() : rgb() {
        const uint8_t base[16][3] = {
            {0, 0, 0},       {191, 0, 0},   {0, 191, 0},   {191, 191, 0},
            {0, 0, 191},     {191, 0, 191}, {0, 191, 191}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        int32_t i = 0;
        for (const auto& c : base)
            set(i++, c[0], c[1], c[2]);
        // Red runs fastest: r = 1, g = 2, b = 3 lands at 16 + 1 + 12 + 108 = 137 and holds 51,
        // 102, 153.
        for (int32_t b = 0; b < 6; ++b) {
            for (int32_t g = 0; g < 6; ++g) {
                for (int32_t r = 0; r < 6; ++r)
                    set(16 + r + 6 * g + 36 * b, r * 51, g * 51, b * 51);
            }
        }
        // Entries 232 to 247, from black at k = 0 to 17 * 15 = 255 at the last, which fills the
        // table exactly.
        for (int32_t k = 0; k < 16; ++k)
            set(232 + k, 17 * k, 17 * k, 17 * k);
    }

    void set(int32_t i, int32_t r, int32_t g, int32_t b) {
        rgb[3 * i] = uint8_t(r);
        rgb[3 * i + 1] = uint8_t(g);
        rgb[3 * i + 2] = uint8_t(b);
    }
};

// A window that draws into a pixel buffer of its own; null for any other.
PegPixelBuffer* ownBuffer(PegThing* thing, int32_t width, int32_t height) {
    // The cast gives null for a null thing as well as for one that is no PegWindow.
    auto* window = dynamic_cast<PegWindow*>(thing);
    PegPixelBuffer* b = window != nullptr ? window->PixelBuffer() : nullptr;
    // A buffer of another size counts as none, because callers index its rows with screen
    // coordinates.
    return b != nullptr && b->width == width && b->height == height ? b : nullptr;
}

const uint8_t* defaultPalette() {
    // Built on the first call and kept until the program ends, so the returned pointer stays
    // valid.
    static const DefaultPaletteTable table;
    return table.rgb;
}

} // namespace

// Channels are blended apart so that none carries into its neighbour. Weight must lie in 0 to
// scale, and scale must not be 0. Division drops the fraction: red 31 over 0 at weight 1 of 2
// gives 15.
COLORVAL BlendChannels(COLORVAL top, COLORVAL under, int32_t weight, int32_t scale) {
    const int32_t r =
        (((top >> 11) & 31) * weight + ((under >> 11) & 31) * (scale - weight)) / scale;
    const int32_t g = (((top >> 5) & 63) * weight + ((under >> 5) & 63) * (scale - weight)) / scale;
    const int32_t b = ((top & 31) * weight + (under & 31) * (scale - weight)) / scale;
    return COLORVAL((r << 11) | (g << 5) | b);
}

L16Screen::L16Screen(Host& host, const PegRect& rect) : PegScreen(rect), mHost(host) {
    buildFrame();
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    mHost.ClientSize(clientWidth, clientHeight);
    // Half the spare room on either side: a client 650 wide around a screen 640 wide gives 5. A
    // smaller client gives a negative offset.
    mOffset = PegPoint{int16_t((clientWidth - mWidth) / 2), int16_t((clientHeight - mHeight) / 2)};
    ResetPalette();
}

L16Screen::~L16Screen() = default;

// The row pointers lead into mFrame, whose memory may move on assign, so they are rebuilt after
// it. Saved passes still holding older pointers must be dropped before this runs, as Resize does.
void L16Screen::buildFrame() {
    const size_t pixels = size_t(mWidth) * size_t(mHeight);
    mFrame.assign(pixels, 0);
    mShown.assign(pixels, 0);
    mFrameRows.resize(size_t(mHeight));
    for (int32_t y = 0; y < mHeight; ++y)
        mFrameRows[size_t(y)] = mFrame.data() + size_t(y) * size_t(mWidth);
    // Both buffers are all zero here, so mShown already matches the frame buffer.
    mShownWhole = true;
    mRows = mFrameRows.data();
    mBounds = ScreenRect();
    mView = mBounds;
}

// Passes beyond the saved stack are counted but change nothing, so an
// unbalanced begin or end never reaches past the stack.
bool L16Screen::pushPass(bool bitmap) {
    if (mSavedCount == kMaxSavedPasses)
        return false;
    // Saves the state in force before the new pass, so the caller must push before it changes
    // mRows, mView or mBounds.
    mSaved[mSavedCount++] = SavedPass{mRows, mView, mBounds, bitmap};
    return true;
}

// Needs a saved pass on the stack. It leaves mNesting and mDrawingToBitmap to the callers.
void L16Screen::popPass() {
    const SavedPass& s = mSaved[--mSavedCount];
    mRows = s.rows;
    mView = s.view;
    mBounds = s.bounds;
}

// A top window gets its own buffer if it has a fitting one. A deeper thing follows the pass it is
// drawn in, or outside a pass the top window it belongs to.
COLORVAL** L16Screen::rowsFor(PegThing* thing) {
    PegPresentationManager* pm = PegThing::Presentation();
    if (thing == nullptr || thing == pm)
        return mFrameRows.data();
    if (thing->Parent() == pm) {
        PegPixelBuffer* b = ownBuffer(thing, mWidth, mHeight);
        return b != nullptr ? b->rows.data() : mFrameRows.data();
    }
    // Inside a pass a child keeps the current target, which may be a bitmap.
    if (mNesting > 0)
        return mRows;
    PegThing* top = thing;
    while (top->Parent() != nullptr && top->Parent() != pm)
        top = top->Parent();
    PegPixelBuffer* b = top->Parent() == pm ? ownBuffer(top, mWidth, mHeight) : nullptr;
    return b != nullptr ? b->rows.data() : mFrameRows.data();
}

void L16Screen::BeginDraw(PegThing* thing) {
    const bool outermost = mNesting == 0;
    // Must come before mNesting is raised, since rowsFor takes a nesting above zero to mean an
    // enclosing pass whose rows it can inherit.
    COLORVAL** rows = rowsFor(thing);
    ++mNesting;
    if (!pushPass(false))
        return;
    const PegRect area = thing != nullptr ? thing->Rect() : ScreenRect();
    // On the same target a nested pass can only narrow the view, so a child never draws outside
    // its parent's clip.
    if (!outermost && rows == mRows) {
        mView = area & mView;
        return;
    }
    // On a new target the enclosing view doesn't apply, so clipping starts again from the dirty
    // rectangle. A window at 10 to 100 with 50 to 200 dirty may draw at 50 to 100.
    mRows = rows;
    mBounds = ScreenRect();
    mView = area & DirtyRect() & mBounds;
}

void L16Screen::EndDraw() {
    if (mNesting == 0)
        return;
    // Equal counts mean the pass now ending was saved. After 22 begins with room for 20, the first
    // two ends only lower mNesting and the third restores a target.
    if (mNesting == mSavedCount) {
        if (mSaved[mSavedCount - 1].bitmap)
            return; // a bitmap pass ends only by its own end
        popPass();
    }
    --mNesting;
    if (mNesting == 0) {
        // Presents before clearing, because flush reads the dirty rectangle.
        flush();
        ClearDirty();
    }
}

// Only one bitmap pass can be open, as there is a single mBitmapRows table. On false nothing has
// changed and no end is due. The rows point into the bitmap's own pixels, which must outlive the
// pass.
bool L16Screen::BeginDraw(PegThing*, PegBitmap* bitmap) {
    if (mDrawingToBitmap || bitmap == nullptr || bitmap->width == 0 || bitmap->height == 0 ||
        bitmap->pixels == nullptr || bitmap->bitsPerPixel != 16)
        return false;
    if (mNesting != mSavedCount || !pushPass(true))
        return false;
    COLORVAL* pixels = reinterpret_cast<COLORVAL*>(bitmap->pixels);
    mBitmapRows.resize(bitmap->height);
    for (int32_t y = 0; y < bitmap->height; ++y)
        mBitmapRows[size_t(y)] = pixels + size_t(y) * bitmap->width;
    mRows = mBitmapRows.data();
    // Positions are now the bitmap's own, counted from 0, 0, and the dirty rectangle plays no
    // part.
    mBounds = PegRect(0, 0, bitmap->width - 1, bitmap->height - 1);
    mView = mBounds;
    ++mNesting;
    mDrawingToBitmap = true;
    return true;
}

// Does nothing unless the bitmap pass is the innermost one, so window passes begun inside it must
// end first. Nothing is presented here.
void L16Screen::EndDraw(PegBitmap*) {
    if (!mDrawingToBitmap || mNesting != mSavedCount || !mSaved[mSavedCount - 1].bitmap)
        return;
    --mNesting;
    mDrawingToBitmap = false;
    // Moves mRows off the bitmap's table before that table is cleared.
    popPass();
    mBitmapRows.clear();
}

void L16Screen::flush() {
    const PegRect r = DirtyRect() & ScreenRect();
    if (DirtyCount() == 0 || r.IsEmpty())
        return;
    const HostRect rect{r.left, r.top, r.right, r.bottom};
    // With no window drawing into a buffer of its own the frame buffer is
    // what shows: it is presented as it is, uncopied.
    if (!compositing()) {
        // mShown now lacks what was just presented, so the next composited flush has to rebuild it
        // whole.
        mShownWhole = false;
        mHost.Present(mFrame.data(), mWidth, mWidth, mHeight, rect, mOffset.x, mOffset.y);
        return;
    }
    // Composited again after frames presented uncopied: everything shown
    // is made from the frame buffer once.
    const PegRect copied = mShownWhole ? r : ScreenRect();
    for (int32_t y = copied.top; y <= copied.bottom; ++y) {
        const size_t at = size_t(y) * size_t(mWidth) + size_t(copied.left);
        CopyPixels(mFrame.data() + at, size_t(copied.Width()), mShown.data() + at);
    }
    // Needs the fresh copy made above: blending reads mShown, and pixels left from an earlier
    // flush would be blended twice.
    composite(copied);
    mShownWhole = true;
    mHost.Present(mShown.data(), mWidth, mWidth, mHeight, rect, mOffset.x, mOffset.y);
}

bool L16Screen::compositing() const {
    PegPresentationManager* pm = PegThing::Presentation();
    if (pm == nullptr)
        return false;
    for (PegThing* c = pm->First(); c != nullptr; c = c->Next())
        if (composited(c))
            return true;
    return false;
}

// A buffer in any other mode still receives its window's drawing through rowsFor but is not laid
// over the screen.
bool L16Screen::composited(PegThing* thing) const {
    const PegPixelBuffer* b = ownBuffer(thing, mWidth, mHeight);
    return b != nullptr && thing->IsVisible() &&
           (b->mode == kBufferOpaque || b->mode == kBufferBlended);
}

void L16Screen::composite(const PegRect& dirty) {
    PegPresentationManager* pm = PegThing::Presentation();
    if (pm == nullptr)
        return;
    // Goes from last to first, so the manager's first child ends up on top.
    for (PegThing* c = pm->Last(); c != nullptr; c = c->Previous()) {
        // May be null; composited() rejects that below before b is used.
        const PegPixelBuffer* b = ownBuffer(c, mWidth, mHeight);
        const PegRect area = c->Rect() & dirty;
        if (!composited(c) || area.IsEmpty())
            continue;
        for (int32_t y = area.top; y <= area.bottom; ++y) {
            const COLORVAL* from = b->rows[size_t(y)];
            COLORVAL* to = mShown.data() + size_t(y) * size_t(mWidth);
            for (int32_t x = area.left; x <= area.right; ++x) {
                // Opaque buffers replace what lies under them, transparent pixels included;
                // blended ones leave it showing through those.
                if (b->mode == kBufferOpaque)
                    to[x] = from[x];
                else if (from[x] != kTransparentPixel)
                    to[x] = BlendChannels(from[x], to[x], b->alpha, kBufferAlphaMax);
            }
        }
    }
}

void L16Screen::Resize(int32_t width, int32_t height) {
    // Rounds both sizes down to even numbers: 641 becomes 640.
    SetSize(width & ~1, height & ~1);
    mOffset = PegPoint{};
    // Open passes are abandoned, since their saved rows lead into the old frame buffer. An EndDraw
    // still to come finds mNesting at 0 and returns.
    mNesting = 0;
    mSavedCount = 0;
    mDrawingToBitmap = false;
    buildFrame();
    PegPresentationManager* pm = PegThing::Presentation();
    if (pm == nullptr)
        return;
    pm->ScreenResized(ScreenRect());
    for (PegThing* c = pm->First(); c != nullptr;) {
        // Taken before the message, whose handler may unlink c from the list.
        PegThing* next = c->Next();
        c->Message(PegMessage(kMsgResize, 0, c));
        c = next;
    }
    // Must precede Draw, because BeginDraw clips to the dirty rectangle.
    Invalidate(ScreenRect());
    pm->Draw();
}

void L16Screen::SetPointerType(int32_t type) {
    if (type >= 0 && type < kHostPointerShapes)
        mHost.SetPointerShape(type);
}

PegBitmap* L16Screen::CreateBitmap(int32_t width, int32_t height, bool transparent) {
    // The bitmap stores its sizes in 16 bits, so larger ones are refused rather than cut.
    if (width <= 0 || height <= 0 || width > UINT16_MAX || height > UINT16_MAX)
        return nullptr;
    auto* b = new PegBitmap;
    b->width = uint16_t(width);
    b->height = uint16_t(height);
    COLORVAL* pixels = new COLORVAL[size_t(width) * size_t(height)];
    std::fill_n(pixels, size_t(width) * size_t(height), transparent ? kTransparentPixel : 0);
    b->pixels = reinterpret_cast<uint8_t*>(pixels);
    if (transparent) {
        b->flags = kBitmapTransparent;
        b->transparentColor = kTransparentPixel;
    }
    return b;
}

// Only for bitmaps from CreateBitmap: the pixels are freed as the COLORVAL array allocated there.
void L16Screen::DestroyBitmap(PegBitmap* bitmap) {
    if (bitmap == nullptr)
        return;
    delete[] reinterpret_cast<COLORVAL*>(bitmap->pixels);
    delete bitmap;
}

void L16Screen::SetPalette(int32_t first, int32_t count, const uint8_t* rgb) {
    if (rgb == nullptr || first < 0)
        return;
    // Entries past the end are dropped: first 240 with count 20 sets 240 to 247 and reads 24
    // bytes.
    const int32_t last = std::min(first + count, kPaletteSize);
    for (int32_t i = first; i < last; ++i) {
        const uint8_t* c = rgb + 3 * (i - first);
        mPalette[i] = Rgb565(c[0], c[1], c[2]);
    }
}

void L16Screen::ResetPalette() {
    SetPalette(0, kPaletteSize, defaultPalette());
}

COLORVAL L16Screen::PaletteColor(int32_t index) const {
    return index >= 0 && index < kPaletteSize ? mPalette[index] : 0;
}

COLORVAL L16Screen::GetPixel(int32_t x, int32_t y) {
    // Reading is bounded by the target, not the view, so pixels outside the clip can be read
    // though PutPixel won't write them.
    return mBounds.Contains(x, y) ? mRows[y][x] : 0;
}

void L16Screen::PutPixel(int32_t x, int32_t y, COLORVAL color) {
    if (mView.Contains(x, y))
        plot(x, y, color);
}

COLORVAL L16Screen::GetPixel(const PegBitmap* bitmap, int32_t x, int32_t y) {
    // Run-length data is refused because a pixel's place in it can't be computed from x and y. The
    // 0 returned also stands for black.
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->bitsPerPixel != 16 || x < 0 ||
        y < 0 || x >= bitmap->width || y >= bitmap->height || (bitmap->flags & kBitmapRle) != 0)
        return 0;
    return reinterpret_cast<const COLORVAL*>(bitmap->pixels)[size_t(y) * bitmap->width + size_t(x)];
}

void L16Screen::PutPixel(PegBitmap* bitmap, int32_t x, int32_t y, COLORVAL color) {
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->bitsPerPixel != 16 || x < 0 ||
        y < 0 || x >= bitmap->width || y >= bitmap->height || (bitmap->flags & kBitmapRle) != 0)
        return;
    reinterpret_cast<COLORVAL*>(bitmap->pixels)[size_t(y) * bitmap->width + size_t(x)] = color;
}

// Copies from the current target, ignoring the view. capture.rect holds the clipped rectangle, and
// an empty one gives an invalid capture without pixels.
void L16Screen::Capture(PegCapture& capture, const PegRect& rect) {
    const PegRect r = rect & mBounds;
    capture.valid = !r.IsEmpty();
    capture.rect = capture.valid ? r : PegRect();
    capture.width = capture.valid ? r.Width() : 0;
    capture.height = capture.valid ? r.Height() : 0;
    capture.pixels.resize(size_t(capture.width) * size_t(capture.height));
    for (int32_t y = 0; y < capture.height; ++y)
        CopyPixels(mRows[r.top + y] + r.left, size_t(capture.width),
                   capture.pixels.data() + size_t(y) * size_t(capture.width));
}

// Goes through a copy, so source and destination may overlap. A source starting at -10 and moved
// to 30 is captured from 0 and drawn at 40.
void L16Screen::RectMove(const PegRect& source, PegPoint destination) {
    PegCapture capture;
    Capture(capture, source);
    if (!capture.valid)
        return;
    // A source clipped on its left or top moves the same distance.
    const PegPoint at{int16_t(destination.x + capture.rect.left - source.left),
                      int16_t(destination.y + capture.rect.top - source.top)};
    const PegBitmap b = capture.Bitmap();
    Bitmap(at, &b);
}
