/*
 * Supplies a 16-pixel font whose glyphs are rendered from a font file on demand and kept until the
 * program ends. WideFont returns one shared record that names the cache as its glyph source; the
 * cache answers each character with a record for that character alone.
 */
#include "platform/peg/FontRaster.h"
#include "platform/peg/PegFont.h"

#include <memory>
#include <unordered_map>

namespace {

constexpr const char* kWideFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int32_t kWideFontHeight = 16;

// Renders each character once, when it is first drawn or measured.
class WideGlyphCache : public PegGlyphSource {
public:
    bool Open() { return mRaster.Open(kWideFontFile, kWideFontHeight); }
    int32_t Ascent() const { return mRaster.Ascent(); }

    const PegFont* Glyph(char16_t c) override {
        auto found = mGlyphs.find(c);
        // A failed rendering is stored as null too, so it is not tried again.
        if (found == mGlyphs.end())
            found = mGlyphs.emplace(c, render(c)).first;
        return found->second ? &found->second->record : nullptr;
    }

private:
    // The record points into the strip's vectors, so both live and die together. Each entry has
    // its own heap block, which keeps returned records in place when the map grows.
    struct Entry {
        FontStrip strip;
        PegFont record;
    };

    std::unique_ptr<Entry> render(char16_t c) {
        FontCell cell;
        if (!mRaster.Render(c, cell))
            return nullptr;
        auto e = std::make_unique<Entry>();
        e->strip = PackCells({cell}, kWideFontHeight);
        PegFont& r = e->record;
        r.bitsPerPixel = 4;
        r.height = uint8_t(kWideFontHeight);
        r.ascent = uint8_t(mRaster.Ascent());
        r.firstChar = r.lastChar = c;
        r.bytesPerRow = uint16_t(e->strip.bytesPerRow);
        r.offsets = e->strip.offsets.data();
        r.glyphs = e->strip.glyphs.data();
        return e;
    }

    FontRaster mRaster;
    std::unordered_map<char16_t, std::unique_ptr<Entry>> mGlyphs;
};

} // namespace

const PegFont* WideFont() {
    static WideGlyphCache cache;
    // Opening is tried once, at the first call; if it fails, later calls also answer null.
    static const PegFont* font = []() -> const PegFont* {
        if (!cache.Open())
            return nullptr;
        static PegFont record;
        record.bitsPerPixel = 4;
        record.height = uint8_t(kWideFontHeight);
        record.ascent = uint8_t(cache.Ascent());
        record.source = &cache;
        return &record;
    }();
    return font;
}
