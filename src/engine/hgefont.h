// hgeFont: text drawn from a glyph atlas. At load the font rasterises the 224
// printable characters of code page 1251 (0x20..0xFF, converted to Unicode)
// from a TrueType/OpenType file with SDL2_ttf into one texture of white
// glyphs with alpha, so the colour tints them. Character 0x80 is not the
// code page's letter but the text caret, a thin vertical bar, unless the
// font is given a mark: then 0x80 draws that character (an ornament).
//
// Texts are 8-bit code page 1251 strings; "\n" breaks a line. Unscaled
// text is drawn on whole pixels (positions are rounded) so it stays sharp. Each glyph has
// a sprite and its spacing before (pre) and after (post) the sprite, so a
// character advances pre + width + post; tracking is added between
// characters. Widths scale with scale x proportion, heights with scale; the
// line step is height x scale x spacing.
//
// Owned by the resource manager, or by whoever made it. The atlas texture is
// freed when the font is deleted while the engine is still alive.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hge.h"
#include "hgesprite.h"

// Alignment flags of Render and printfb; other bits are ignored.
#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2
#define HGETEXT_HORZMASK 0x03
#define HGETEXT_TOP 0
#define HGETEXT_BOTTOM 4
#define HGETEXT_MIDDLE 8
#define HGETEXT_VERTMASK 0x0C

class hgeFont {
public:
    // size: the rasterising size in pixels (SDL2_ttf point size at 72 dpi).
    // A fallback font supplies the characters the main font lacks. Files are
    // read through the engine's resources.
    // mark: a Unicode code point drawn for 0x80 in place of the caret, taken
    // from markFile when given, else from the main font or the fallback.
    hgeFont(const char* filename, int size, bool bold = false, const char* fallback = nullptr, unsigned mark = 0,
            const char* markFile = nullptr);
    // The same from font files in memory (the data is not kept).
    hgeFont(const void* data, size_t dataSize, int size, bool bold = false,
            const void* fallbackData = nullptr, size_t fallbackSize = 0);
    ~hgeFont();
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;

    // False when the font file could not be read or the atlas not be made.
    bool IsLoaded() const { return texture != 0; }

    // Horizontal alignment only (left, right or centre on x); lines go down from y.
    void Render(float x, float y, int align, const char* string);
    void printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Into the box (x, y, w, h): greedy word wrap at spaces (a word wider than
    // the box stands on its own line), "\n" breaks, and both alignments.
    void printfb(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    // printfb in two halves, for a text drawn again and again (hgeWrappedText
    // keeps the lines): the lines of the text in a box w wide with the
    // font's measures as set now, and those lines drawn in the box.
    std::vector<std::string> WrapLines(const char* text, float w) const;
    void RenderLines(float x, float y, float w, float h, int align, const std::vector<std::string>& lines);

    void SetColor(DWORD col) { color = col; }
    void SetZ(float z) { fZ = z; }
    void SetBlendMode(int blend) { nBlend = blend; }
    void SetScale(float scale) { fScale = scale; }
    void SetProportion(float prop) { fProportion = prop; }
    void SetTracking(float tracking) { fTracking = tracking; }
    void SetSpacing(float spacing) { fSpacing = spacing; }

    DWORD GetColor() const { return color; }
    float GetZ() const { return fZ; }
    int GetBlendMode() const { return nBlend; }
    float GetScale() const { return fScale; }
    float GetProportion() const { return fProportion; }
    float GetTracking() const { return fTracking; }
    float GetSpacing() const { return fSpacing; }

    // The glyph sprite of a character (null when the font has none); its
    // colour, blend and depth are set each time the font draws with it.
    // All glyph sprites of a font are equally tall, at least the line
    // height: accents above capitals may reach over the line's top and
    // tails under it. Their hot spot (0, n) lies on the line's top left,
    // so a glyph drawn at (x, y) stands on the same baseline as a line of
    // text rendered at y.
    hgeSprite* GetSprite(char chr) const { return glyphs[(unsigned char)chr].get(); }
    float GetPreWidth(char chr) const { return pre[(unsigned char)chr]; }
    float GetPostWidth(char chr) const { return post[(unsigned char)chr]; }
    // The unscaled line height in pixels.
    float GetHeight() const { return fHeight; }
    // The widest line with scale, proportion and tracking (only the first
    // line when bMultiline is false).
    float GetStringWidth(const char* string, bool bMultiline = true) const;
    HTEXTURE GetTexture() const { return texture; }

    // Unicode code point of a code page 1251 byte (0 for the one unused byte 0x98).
    static unsigned CodePointOf(unsigned char chr);

private:
    struct Mark {
        unsigned code = 0;
        const void* data = nullptr; // the font file holding it, or null
        size_t size = 0;
    };
    bool Build(const void* data, size_t dataSize, int size, bool bold, const void* fbData, size_t fbSize,
               const Mark& mark);
    float LineWidth(const char* s, const char* end) const; // unscaled
    void RenderLine(float x, float y, const char* s, const char* end);

    HTEXTURE texture = 0;
    std::unique_ptr<hgeSprite> glyphs[256];
    float pre[256] = {};
    float post[256] = {};
    float fHeight = 0;
    float fScale = 1.0f, fProportion = 1.0f, fTracking = 0.0f, fSpacing = 1.0f;
    float fZ = 0.5f;
    DWORD color = 0xFFFFFFFF;
    int nBlend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;
};
