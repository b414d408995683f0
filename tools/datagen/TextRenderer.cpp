/*
 * Measures and draws text with fonts that load on first use and are shared by both jobs through
 * one cache. Drawing renders a white line offscreen, reads it back and blends first the shadow,
 * then the text colour, through the same coverage. When the engine or a font is not available,
 * measuring gives 0 and drawing leaves the canvas untouched.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <cstdio>

const char* const kFontRoman = "data/fonts/P052-Roman.otf";
const char* const kFontBold = "data/fonts/P052-Bold.otf";
const char* const kFontScript = "data/fonts/DancingScript-Regular.otf";

// Only a full start sets m_ok; the destructor uses it to decide whether a shutdown is due before
// the release.
TextRenderer::TextRenderer(const DataGenContext& ctx) : m_ctx(ctx) {
    m_hge = hgeCreate(HGE_VERSION);
    if (!m_hge) return;
    m_hge->System_SetStateBool(HGE_WINDOWED, true);
    m_hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
    m_hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
    m_hge->System_SetStateBool(HGE_USESOUND, false);
    m_ok = m_hge->System_Initiate();
    if (!m_ok) std::fprintf(stderr, "datagen: no engine for the texts: %s\n", m_hge->System_GetErrorMessage());
}

TextRenderer::~TextRenderer() {
    // Fonts must be destroyed before the engine they were made with is released.
    m_fonts.clear();
    if (m_hge) {
        if (m_ok) m_hge->System_Shutdown();
        m_hge->Release();
    }
}

// File and size together make the key, so one face at two sizes is two entries. A font that fails
// to load is not cached, and each later request tries and reports again.
hgeFont* TextRenderer::Font(const char* file, int size) {
    std::string key = std::string(file) + "#" + std::to_string(size);
    for (auto& f : m_fonts)
        if (f.first == key) return f.second.get();
    auto font = std::make_unique<hgeFont>(m_ctx.HostPath(file).c_str(), size);
    if (!font->IsLoaded()) {
        std::fprintf(stderr, "datagen: cannot load the font %s\n", file);
        return nullptr;
    }
    m_fonts.emplace_back(key, std::move(font));
    return m_fonts.back().second.get();
}

float TextRenderer::Width(const char* fontFile, int size, const char* text) {
    if (!m_ok) return 0;
    hgeFont* font = Font(fontFile, size);
    return font ? font->GetStringWidth(text) : 0;
}

void TextRenderer::Draw(Canvas& cv, const char* fontFile, int size, const char* text, float cx, float cy, uint32_t col,
                        uint32_t shadow, int align) {
    if (!m_ok) return;
    hgeFont* font = Font(fontFile, size);
    if (!font) return;
    // The text goes into a render target as wide as the canvas, white on
    // nothing; its coverage then blends the colour onto the canvas.
    int tw = cv.w, th = size * 2 + 8;
    HTARGET t = m_hge->Target_Create(tw, th, false);
    if (!t) return;
    if (m_hge->Gfx_BeginScene(t)) {
        // Cleared to 0, so that pixels without a glyph read back as no coverage.
        m_hge->Gfx_Clear(0);
        font->SetColor(0xFFFFFFFF);
        font->Render(cx, float(th) / 2 - font->GetHeight() / 2, align, text);
        m_hge->Gfx_EndScene();
        std::vector<DWORD> out(size_t(tw) * size_t(th), 0);
        if (m_hge->Gfx_ReadPixels(t, 0, 0, tw, th, out.data())) {
            auto coverage = [&](int x, int y) {
                DWORD p = out[size_t(y) * size_t(tw) + size_t(x)];
                // The larger of alpha and red counts, as the text is white: a pixel with alpha 0
                // and red 128 still gives about 0.5.
                return float(std::max(p >> 24, (p >> 16) & 0xFF)) / 255.0f;
            };
            int top = int(cy) - th / 2;
            // The shadow goes down first, one pixel right and two down, so the text covers it
            // where they overlap.
            if (shadow)
                for (int y = 0; y < th; y++)
                    for (int x = 0; x < tw; x++) cv.Blend(x + 1, top + y + 2, shadow, coverage(x, y));
            for (int y = 0; y < th; y++)
                for (int x = 0; x < tw; x++) cv.Blend(x, top + y, col, coverage(x, y));
        }
    }
    m_hge->Target_Free(t);
}
