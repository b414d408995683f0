/*
 * Rasterises the code page 1251 characters of a font into one texture at load, then measures,
 * wraps and draws 8-bit strings with sprites cut from it. Both constructors end in Build, which
 * fills the texture, the sprites and their side spacings; a failed Build leaves the texture 0, and
 * drawing then does nothing. Text flows from the printf forms through formatting to Render, which
 * splits at "\n", aligns each line by its measured width and draws it glyph by glyph. Measuring
 * and drawing read the same scale, proportion and tracking, so lines wrapped under one setting fit
 * only while it stays.
 */
#include "hgefont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Code page 1251, bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
const unsigned short kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Index of the caret or mark in the glyph tables. Build skips this byte in the character loop and
// fills it separately, so the code page's own letter at 0x80 is not drawn.
const unsigned char kCaret = 0x80;

// Tries a stack buffer first and formats a second time only when the text needs 512 bytes or more
// with its terminator. A null format or a formatting error gives an empty string.
std::string FormatV(const char* format, va_list ap)
{
    if (!format) return std::string();
    va_list ap2;
    // The first vsnprintf uses up ap, so the second pass needs its own copy, taken before that
    // call.
    va_copy(ap2, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, ap);
    std::string out;
    if (n < 0) {
        out.clear();
    } else if (size_t(n) < sizeof small) {
        out.assign(small, size_t(n));
    } else {
        // vsnprintf also writes a terminating zero, so the string is one byte longer during the
        // call and cut back to n afterwards.
        out.resize(size_t(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, ap2);
        out.resize(size_t(n));
    }
    va_end(ap2);
    return out;
}

// One glyph picture before packing: alpha values of w x h, and the row of
// the picture on which the main font's line top lies (negative: below the
// picture's top edge).
struct GlyphBitmap {
    int w = 0, h = 0;
    // With top = 3 the picture's first three rows stand above the line; with top = -2 the picture
    // starts two rows below the line's top.
    int top = 0;
    std::vector<unsigned char> alpha;
    // Unscaled pixels, and either may be negative when a glyph overhangs its advance.
    float pre = 0, post = 0;
    int x = 0, y = 0; // place in the atlas
};

// lineShift: how far the font's baseline lies below the main font's line
// top, less the font's own ascent (0 for the main font).
bool RenderGlyph(TTF_Font* font, unsigned cp, int lineShift, GlyphBitmap* out)
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, white);
    if (!s) return false;
    // In ARGB8888 the alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;

    // The pen starts at the surface's left edge, or further right when the
    // glyph reaches left of the pen. The surface is the font's line height,
    // taller when the glyph reaches above the ascent (capital accents) or
    // below the descent; above, the line moves down by the overshoot.
    int origin = minx < 0 ? -minx : 0;
    // Example: ascent 20, line height 25, maxy 23 and a surface 28 rows high give extra = 3 and
    // over = 3, so the line top is on row 3. Clamping to extra keeps the line from moving further
    // than the surface really grew.
    int extra = argb->h - TTF_FontHeight(font);
    int over = maxy - TTF_FontAscent(font);
    if (over > extra) over = extra;
    if (over < 0) over = 0;
    out->w = argb->w;
    out->h = argb->h;
    // A fallback font with ascent 18 beside a main ascent of 20 has lineShift 2; without overshoot
    // top is -2, and the glyph sits two rows lower, on the common baseline.
    out->top = over - lineShift;
    out->alpha.assign(size_t(out->w) * size_t(out->h), 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may include padding, so the row address is computed on a byte
        // pointer before the cast.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            out->alpha[size_t(y) * size_t(out->w) + size_t(x)] = (unsigned char)(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // The two spacings make pre + w + post equal the advance. For minx = -2, w = 14 and advance =
    // 11, pre is -2 and post is 11 - (14 - 2) = -1, and -2 + 14 - 1 = 11.
    out->pre = float(-origin);
    out->post = float(advance - (out->w - origin));
    return true;
}

} // namespace

// ASCII maps to itself and the top 64 bytes to one contiguous run, so 0xE0 gives 0x0410 + 0x20 =
// 0x0430; the bytes between go through the table. Build leaves out a byte whose result is 0.
unsigned hgeFont::CodePointOf(unsigned char chr)
{
    if (chr < 0x80) return chr;
    if (chr >= 0xC0) return 0x0410u + (chr - 0xC0u);
    return kCp1251High[chr - 0x80];
}

// A missing main file ends the load, while a missing fallback or mark file is just logged and the
// font is built without it.
hgeFont::hgeFont(const char* filename, int size, bool bold, const char* fallback, unsigned mark, const char* markFile)
{
    HGE* hge = hgeGetInstance();
    if (!hge || !filename) return;
    DWORD dataSize = 0, fbSize = 0, markSize = 0;
    void* data = hge->Resource_Load(filename, &dataSize);
    if (!data) {
        hge->System_Log("Font %s: file not found", filename);
        return;
    }
    void* fb = nullptr;
    if (fallback && *fallback) {
        fb = hge->Resource_Load(fallback, &fbSize);
        if (!fb) hge->System_Log("Font %s: fallback %s not found", filename, fallback);
    }
    Mark m;
    m.code = mark;
    void* markData = nullptr;
    if (mark && markFile && *markFile) {
        markData = hge->Resource_Load(markFile, &markSize);
        if (!markData) hge->System_Log("Font %s: mark font %s not found", filename, markFile);
        // When the mark file was not found this stays null, which lets Build look for the mark in
        // the main font and the fallback instead.
        m.data = markData;
        m.size = markSize;
    }
    if (!Build(data, dataSize, size, bold, fb, fbSize, m)) hge->System_Log("Font %s: cannot be rasterised", filename);
    // The buffers can go now because Build closes every font it opened on them before it returns.
    hge->Resource_Free(data);
    if (fb) hge->Resource_Free(fb);
    if (markData) hge->Resource_Free(markData);
}

// Passes an empty mark, so 0x80 is the caret here. A failure is not logged; IsLoaded tells.
hgeFont::hgeFont(const void* data, size_t dataSize, int size, bool bold, const void* fallbackData, size_t fallbackSize)
{
    Build(data, dataSize, size, bold, fallbackData, fallbackSize, Mark());
}

hgeFont::~hgeFont()
{
    if (texture) {
        if (HGE* hge = hgeGetInstance()) hge->Texture_Free(texture);
    }
}

// Works in passes: render each glyph, find a common cell height, pad the pictures to it, place
// them in the atlas, copy the pixels, make the sprites. The sizes must be final before packing,
// and the atlas height is known only after it.
bool hgeFont::Build(const void* data, size_t dataSize, int size, bool bold, const void* fbData, size_t fbSize,
                    const Mark& mark)
{
    HGE* hge = hgeGetInstance();
    if (!hge || !data || dataSize == 0 || size <= 0) return false;
    // From here on there is a single exit at the end, so that this call is matched by TTF_Quit.
    if (TTF_Init() != 0) return false;

    // SDL reads straight from the caller's memory without copying it, so data must outlive the
    // open font. The argument 1 makes SDL_ttf close the stream together with the font.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(data, int(dataSize)), 1, size);
    TTF_Font* fb = (fbData && fbSize) ? TTF_OpenFontRW(SDL_RWFromConstMem(fbData, int(fbSize)), 1, size) : nullptr;
    TTF_Font* mf = (mark.code && mark.data && mark.size)
                       ? TTF_OpenFontRW(SDL_RWFromConstMem(mark.data, int(mark.size)), 1, size)
                       : nullptr;
    bool ok = false;
    if (font) {
        // The mark's own font is left in its regular style.
        if (bold) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
            if (fb) TTF_SetFontStyle(fb, TTF_STYLE_BOLD);
        }
        int height = TTF_FontHeight(font);
        int ascent = TTF_FontAscent(font);
        fHeight = float(height);

        std::vector<GlyphBitmap> bitmaps(256);
        std::vector<bool> have(256, false);
        for (int c = 0x20; c <= 0xFF; ++c) {
            if (c == kCaret) continue;
            unsigned cp = CodePointOf((unsigned char)c);
            if (!cp) continue;
            TTF_Font* f = font;
            int shift = 0;
            if (!TTF_GlyphIsProvided32(font, cp)) {
                // A character that neither font has keeps have[c] false and gets no sprite;
                // measuring and drawing later skip it with no width at all.
                if (!fb || !TTF_GlyphIsProvided32(fb, cp)) continue;
                f = fb;
                shift = ascent - TTF_FontAscent(fb); // keep the baselines together
            }
            have[c] = RenderGlyph(f, cp, shift, &bitmaps[c]);
        }
        // The mark, from its own font or the first of the two that has it.
        if (mark.code) {
            // If a mark file was loaded but lacks the character, the other two fonts are not tried
            // and the caret is drawn.
            TTF_Font* f = nullptr;
            if (mf && TTF_GlyphIsProvided32(mf, mark.code)) f = mf;
            else if (!mark.data && TTF_GlyphIsProvided32(font, mark.code)) f = font;
            else if (!mark.data && fb && TTF_GlyphIsProvided32(fb, mark.code)) f = fb;
            if (f) have[kCaret] = RenderGlyph(f, mark.code, ascent - TTF_FontAscent(f), &bitmaps[kCaret]);
        }

        // Every glyph gets a cell of the same height with the line top at
        // row cellTop (the sprites' hot spot), so that accents reaching
        // above the line and tails below it are neither cut nor shift the
        // glyph off the common baseline.
        int cellTop = 0, cellBelow = height;
        for (int c = 0x20; c <= 0xFF; ++c) {
            if (!have[c]) continue;
            const GlyphBitmap& g = bitmaps[c];
            if (g.top > cellTop) cellTop = g.top;
            // The rows from the line top down to the picture's bottom. The start values 0 and
            // height keep the cell at least one line tall.
            if (g.h - g.top > cellBelow) cellBelow = g.h - g.top;
        }
        const int cellH = cellTop + cellBelow;
        for (int c = 0x20; c <= 0xFF; ++c) {
            if (!have[c]) continue;
            GlyphBitmap& g = bitmaps[c];
            std::vector<unsigned char> cell(size_t(g.w) * size_t(cellH), 0);
            for (int y = 0; y < g.h; ++y) {
                // With cellTop = 3, a picture with top = 0 has its first row moved to row 3, and
                // one with top = -2 to row 5.
                int cy = y - g.top + cellTop;
                if (cy < 0 || cy >= cellH) continue;
                std::copy_n(&g.alpha[size_t(y) * size_t(g.w)], size_t(g.w), &cell[size_t(cy) * size_t(g.w)]);
            }
            g.alpha.swap(cell);
            g.h = cellH;
        }
        // The caret: a thin bar over the line's height (unless the mark took its place).
        if (!have[kCaret]) {
            GlyphBitmap& g = bitmaps[kCaret];
            g.w = height >= 24 ? height / 12 : 2;
            if (g.w < 1) g.w = 1;
            g.h = cellH;
            g.alpha.assign(size_t(g.w) * size_t(g.h), 0);
            // Leaves the line's first and last row clear: with cellTop = 3 and height = 20 the bar
            // fills rows 4 to 21 of a line on rows 3 to 22.
            for (int y = cellTop + 1; y + 1 < cellTop + height; ++y)
                for (int x = 0; x < g.w; ++x) g.alpha[size_t(y) * size_t(g.w) + size_t(x)] = 255;
            g.pre = 0;
            g.post = 0;
            have[kCaret] = true;
        }

        // Shelf packing with two pixels between glyphs, so filtering never
        // pulls in a neighbour.
        const int pad = 2;
        // Doubled until about twelve square cells fit side by side, up to 2048: cellH = 30 asks
        // for 384 and gets 512.
        int atlasW = 256;
        while (atlasW < 2048 && atlasW < (cellH + pad) * 12) atlasW *= 2;
        int x = pad, y = pad, rowH = 0;
        for (int c = 0x20; c <= 0xFF; ++c) {
            if (!have[c]) continue;
            GlyphBitmap& g = bitmaps[c];
            if (x + g.w + pad > atlasW) {
                x = pad;
                y += rowH + pad;
                rowH = 0;
            }
            g.x = x;
            g.y = y;
            x += g.w + pad;
            if (g.h > rowH) rowH = g.h;
        }
        // The last shelf is not yet counted in y, so its height is added here; the result is a
        // power of two.
        int atlasH = 16;
        while (atlasH < y + rowH + pad) atlasH *= 2;

        texture = hge->Texture_Create(atlasW, atlasH);
        DWORD* pixels = texture ? hge->Texture_Lock(texture, false) : nullptr;
        if (pixels) {
            // The texture may be wider than requested, and rows must be stepped by its real width
            // or the picture would shear.
            int stride = hge->Texture_GetWidth(texture);
            if (stride < atlasW) stride = atlasW;
            // Empty pixels are transparent but white, so filtering at a glyph's edge fades the
            // alpha without darkening the colour.
            for (int i = 0; i < atlasH; ++i)
                for (int j = 0; j < atlasW; ++j) pixels[size_t(i) * size_t(stride) + size_t(j)] = 0x00FFFFFF;
            for (int c = 0x20; c <= 0xFF; ++c) {
                if (!have[c]) continue;
                const GlyphBitmap& g = bitmaps[c];
                for (int gy = 0; gy < g.h; ++gy)
                    for (int gx = 0; gx < g.w; ++gx) {
                        DWORD a = g.alpha[size_t(gy) * size_t(g.w) + size_t(gx)];
                        pixels[size_t(g.y + gy) * size_t(stride) + size_t(g.x + gx)] = (a << 24) | 0x00FFFFFF;
                    }
            }
            hge->Texture_Unlock(texture);
            for (int c = 0x20; c <= 0xFF; ++c) {
                if (!have[c]) continue;
                const GlyphBitmap& g = bitmaps[c];
                glyphs[c] = std::make_unique<hgeSprite>(texture, float(g.x), float(g.y), float(g.w), float(g.h));
                // The hot spot on the line top makes all glyphs of a line share one y, however far
                // the cell reaches above it.
                glyphs[c]->SetHotSpot(0, float(cellTop));
                pre[c] = g.pre;
                post[c] = g.post;
            }
            ok = true;
        } else if (texture) {
            // The texture could not be locked. Resetting it to 0 makes IsLoaded answer false and
            // keeps the destructor from freeing it twice.
            hge->Texture_Free(texture);
            texture = 0;
        }
    }
    // Fonts must be closed while SDL_ttf is still initialised, hence before TTF_Quit.
    if (mf) TTF_CloseFont(mf);
    if (fb) TTF_CloseFont(fb);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return ok;
}

// Works on the range from s up to but not including end, so a line can be measured in place.
// Callers apply scale and proportion.
float hgeFont::LineWidth(const char* s, const char* end) const
{
    float w = 0;
    int n = 0;
    for (; s < end; ++s) {
        unsigned char c = (unsigned char)*s;
        const hgeSprite* spr = glyphs[c].get();
        if (!spr) continue;
        w += pre[c] + spr->GetWidth() + post[c];
        ++n;
    }
    // Tracking lies between drawn glyphs: three of them with a tracking of 2 add 4. Skipped
    // characters make no gap.
    if (n > 1) w += fTracking * float(n - 1);
    return w;
}

float hgeFont::GetStringWidth(const char* string, bool bMultiline) const
{
    if (!string) return 0;
    float widest = 0;
    const char* s = string;
    for (;;) {
        const char* e = s;
        while (*e && *e != '\n') ++e;
        float w = LineWidth(s, e);
        if (w > widest) widest = w;
        if (!*e || !bMultiline) break;
        s = e + 1;
    }
    return widest * fScale * fProportion;
}

void hgeFont::RenderLine(float x, float y, const char* s, const char* end)
{
    // Horizontal factor for glyph widths, spacings and tracking alike, matching what the measuring
    // functions multiply by; the height takes fScale alone.
    float k = fScale * fProportion;
    // Unscaled glyphs land on whole pixels: between pixels the filtering
    // would smear every stem over two columns (centred and boxed texts
    // often start half-way).
    const bool snap = k == 1.0f && fScale == 1.0f;
    const float gy = snap ? std::floor(y + 0.5f) : y;
    for (; s < end; ++s) {
        unsigned char c = (unsigned char)*s;
        hgeSprite* spr = glyphs[c].get();
        if (!spr) continue;
        x += pre[c] * k;
        spr->SetColor(color);
        spr->SetZ(fZ);
        spr->SetBlendMode(nBlend);
        // Only the drawn position is rounded. The pen x keeps its fraction, so rounding errors do
        // not add up along the line.
        spr->RenderEx(snap ? std::floor(x + 0.5f) : x, gy, 0.0f, k, fScale);
        x += (spr->GetWidth() + post[c] + fTracking) * k;
    }
}

// Each line is aligned by its own width: one 101 pixels wide centred on x = 200 starts at 149.5.
// An empty line draws nothing but still takes a line step.
void hgeFont::Render(float x, float y, int align, const char* string)
{
    if (!string || !texture) return;
    const char* s = string;
    for (;;) {
        const char* e = s;
        while (*e && *e != '\n') ++e;
        float lx = x;
        switch (align & HGETEXT_HORZMASK) {
        case HGETEXT_RIGHT: lx -= LineWidth(s, e) * fScale * fProportion; break;
        case HGETEXT_CENTER: lx -= LineWidth(s, e) * fScale * fProportion / 2.0f; break;
        default: break;
        }
        RenderLine(lx, y, s, e);
        if (!*e) break;
        y += fHeight * fScale * fSpacing;
        s = e + 1;
    }
}

void hgeFont::printf(float x, float y, int align, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string text = FormatV(format, ap);
    va_end(ap);
    Render(x, y, align, text.c_str());
}

void hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string text = FormatV(format, ap);
    va_end(ap);
    if (!texture) return;
    RenderLines(x, y, w, h, align, WrapLines(text.c_str(), w));
}

// Returns at least one line, since null or empty text gives one empty string, and a trailing "\n"
// adds an empty line. Lines are measured with the scale, proportion and tracking of the moment, so
// they must be wrapped again after a change of these.
std::vector<std::string> hgeFont::WrapLines(const char* text, float w) const
{
    // Paragraphs at "\n", then greedily at spaces.
    std::vector<std::string> lines;
    const std::string all = text ? text : "";
    const float k = fScale * fProportion;
    size_t p = 0;
    for (;;) {
        size_t e = all.find('\n', p);
        std::string para = all.substr(p, e == std::string::npos ? std::string::npos : e - p);
        std::string line;
        bool first = true;
        size_t q = 0;
        for (;;) {
            size_t sp = para.find(' ', q);
            std::string word = para.substr(q, sp == std::string::npos ? std::string::npos : sp - q);
            // A flag rather than a test for an empty line, because a leading space yields an empty
            // first word; " a" thus keeps its space. Double spaces inside a line survive in the
            // same way.
            if (first) {
                line = word;
                first = false;
            } else {
                std::string candidate = line + " " + word;
                // The whole candidate is measured again, so the joining space and its tracking
                // count too. A line exactly w wide still fits.
                if (LineWidth(candidate.data(), candidate.data() + candidate.size()) * k <= w) {
                    line.swap(candidate);
                } else {
                    lines.push_back(line);
                    // The space at the break is dropped, and the word starts the next line without
                    // being measured alone, so an overlong one is kept whole.
                    line = word;
                }
            }
            if (sp == std::string::npos) break;
            q = sp + 1;
        }
        lines.push_back(line);
        if (e == std::string::npos) break;
        p = e + 1;
    }
    return lines;
}

void hgeFont::RenderLines(float x, float y, float w, float h, int align, const std::vector<std::string>& lines)
{
    if (!texture || lines.empty()) return;
    float step = fHeight * fScale * fSpacing;
    // The last line counts with its height, not a full step: three lines of height 20 at scale 1
    // and spacing 1.5 make 2 * 30 + 20 = 80. In a box 100 high, bottom alignment then starts 20
    // below y and middle 10. Text taller than the box is not clipped and, in these two alignments,
    // starts above y.
    float total = float(lines.size() - 1) * step + fHeight * fScale;
    float ty = y;
    switch (align & HGETEXT_VERTMASK) {
    case HGETEXT_BOTTOM: ty += h - total; break;
    case HGETEXT_MIDDLE: ty += (h - total) / 2.0f; break;
    default: break;
    }
    // Just the anchor at the box's left, right or centre; Render subtracts each line's width from
    // it.
    float tx = x;
    switch (align & HGETEXT_HORZMASK) {
    case HGETEXT_RIGHT: tx += w; break;
    case HGETEXT_CENTER: tx += w / 2.0f; break;
    default: break;
    }
    for (const std::string& line : lines) {
        // Each string should be a single line, as WrapLines delivers them: ty moves one step per
        // string, so an embedded "\n" would draw its rest over the next string.
        Render(tx, ty, align & HGETEXT_HORZMASK, line.c_str());
        ty += step;
    }
}
