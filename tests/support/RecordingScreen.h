/*
 * Stands in for the toolkit's drawing surface and turns three kinds of drawing call into records.
 * BeginDraw and EndDraw keep a stack of views, and the current view decides whether a fill or a
 * text is listed. Texts, pictures and fills go to separate lists, each in call order, so the order
 * between a fill and a text is not kept. The lists grow until Clear is called. Lines, single
 * pixels and outlines leave no record.
 */
#pragma once

// A drawing surface for tests of the toolkit: it draws nothing and lists
// the texts, pictures and fills it was asked for, each with where it went
// and whether the view let it show, so a test compares placements.

#include "platform/peg/PegScreen.h"

#include <string>
#include <vector>

// Holds its own copy of the text, already cut to the count asked for, but only borrows the font
// pointer.
struct DrawnText {
    std::u16string text;
    PegPoint at;
    COLORVAL color;
    const PegFont* font;
};

struct DrawnBitmap {
    // Borrowed from the bitmap, so a test can tell pictures apart by address; it must not be read
    // once the bitmap is gone.
    const uint8_t* pixels;
    PegPoint at;
};

struct DrawnFill {
    PegRect rect; // as asked, before the view clips it
    COLORVAL color;
};

class RecordingScreen : public PegScreen {
public:
    explicit RecordingScreen(const PegRect& rect = PegRect(0, 0, 399, 299)) : PegScreen(rect) {}

    // Leaves the view stack alone, so clearing between BeginDraw and EndDraw does not unbalance
    // them.
    void Clear() {
        texts.clear();
        bitmaps.clear();
        fills.clear();
    }
    // The first recorded text equal to text, or null.
    const DrawnText* Text(const std::u16string& text) const {
        // The answer points into the list, so the next recorded text or a Clear may leave it
        // dangling.
        for (const DrawnText& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }

    void BeginDraw(PegThing* thing) override {
        // Pushed even for a null thing, so that every BeginDraw pairs with one EndDraw. Views only
        // narrow as passes nest: within (10,10,109,59), a child at (100,50,149,79) draws through
        // (100,50,109,59).
        views.push_back(mView);
        if (thing != nullptr)
            mView = mView & thing->Rect();
    }
    void EndDraw() override {
        if (views.empty())
            return;
        mView = views.back();
        views.pop_back();
    }
    int32_t OpenPasses() const override { return int32_t(views.size()); }
    bool BeginDraw(PegThing*, PegBitmap*) override { return false; }
    void EndDraw(PegBitmap*) override {}
    void Resize(int32_t width, int32_t height) override { SetSize(width, height); }
    void SetPointerType(int32_t) override {}
    PegBitmap* CreateBitmap(int32_t, int32_t, bool) override { return nullptr; }
    void DestroyBitmap(PegBitmap*) override {}
    void SetPalette(int32_t, int32_t, const uint8_t*) override {}
    void ResetPalette() override {}
    COLORVAL PaletteColor(int32_t) const override { return 0; }
    COLORVAL GetPixel(int32_t, int32_t) override { return 0; }
    void PutPixel(int32_t, int32_t, COLORVAL) override {}
    COLORVAL GetPixel(const PegBitmap*, int32_t, int32_t) override { return 0; }
    void PutPixel(PegBitmap*, int32_t, int32_t, COLORVAL) override {}
    void HorizontalLine(int32_t, int32_t, int32_t, COLORVAL, int32_t) override {}
    void VerticalLine(int32_t, int32_t, int32_t, COLORVAL, int32_t) override {}
    void HorizontalLineXOR(int32_t, int32_t, int32_t) override {}
    void VerticalLineXOR(int32_t, int32_t, int32_t) override {}
    void Line(int32_t, int32_t, int32_t, int32_t, const PegRect&, COLORVAL, int32_t) override {}
    void PatternLine(int32_t, int32_t, int32_t, int32_t, const PegRect&, COLORVAL, int32_t,
                     uint32_t) override {}
    void Rectangle(const PegRect&, COLORVAL, int32_t) override {}
    void Circle(int32_t, int32_t, int32_t, COLORVAL, int32_t) override {}
    void Arc(int32_t, int32_t, int32_t, int32_t, int32_t, COLORVAL, int32_t) override {}
    void Polygon(const PegPoint*, int32_t, COLORVAL) override {}
    void RectFill(const PegRect& rect, COLORVAL color) override {
        // One shared pixel is enough to list the fill, and the rectangle is kept unclipped.
        if (!(rect & mView).IsEmpty())
            fills.push_back(DrawnFill{rect, color});
    }
    void Bitmap(PegPoint where, const PegBitmap* bitmap) override {
        // No view test here, so a listed picture may lie outside the view.
        if (bitmap != nullptr)
            bitmaps.push_back(DrawnBitmap{bitmap->pixels, where});
    }
    void DrawText(PegPoint where, const char16_t* text, const PegFont* font, COLORVAL foreground,
                  COLORVAL, bool, int32_t count = -1) override {
        std::u16string t = text != nullptr ? text : u"";
        // A negative count takes the whole string and one past the end changes nothing; 3 of
        // "Sorting" records "Sor".
        if (count >= 0 && size_t(count) < t.size())
            t.resize(size_t(count));
        const PegRect cell(where.x, where.y, where.x + TextWidth(t.c_str(), font),
                           where.y + TextHeight(font) - 1);
        if (!t.empty() && !(cell & mView).IsEmpty())
            texts.push_back(DrawnText{t, where, foreground, font});
    }
    void Capture(PegCapture&, const PegRect&) override {}
    void RectMove(const PegRect&, PegPoint) override {}

    std::vector<DrawnText> texts;
    std::vector<DrawnBitmap> bitmaps;
    std::vector<DrawnFill> fills;

private:
    std::vector<PegRect> views;
};
