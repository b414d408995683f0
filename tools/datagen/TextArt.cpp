/*
 * Draws text by rendering it white into an offscreen target, reading the pixels back and using
 * their brightness as coverage for the wanted colour on a canvas. Fonts load on first use and stay
 * cached until the engine shuts down. The button painter builds on this: it lays down rim and face
 * for each frame, then has the label drawn on a scratch canvas and copies that over them.
 */
#include "TextArt.h"
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DataGen.h"

// Keeps a reference to ctx, which must outlive this object. If the engine does not start, m_ok
// stays false and Draw returns at once.
TextArt::TextArt(const DataGenContext& ctx) : m_ctx(ctx) {
    m_hge = hgeCreate(HGE_VERSION);
    if (!m_hge) return;
    m_hge->System_SetStateBool(HGE_WINDOWED, true);
    m_hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
    m_hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
    m_hge->System_SetStateBool(HGE_USESOUND, false);
    m_ok = m_hge->System_Initiate();
    if (!m_ok) std::fprintf(stderr, "datagen: no engine for the texts: %s\n", m_hge->System_GetErrorMessage());
}

TextArt::~TextArt() {
    // The fonts go while the engine still runs; left to the member destructors they would outlive
    // it.
    m_fonts.clear();
    if (m_hge) {
        if (m_ok) m_hge->System_Shutdown();
        m_hge->Release();
    }
}

// The cache owns the font, and the pointer stays good as the list grows. A failed load is not
// remembered, so the next call tries again.
hgeFont* TextArt::Font(const char* file, int size) {
    std::string key = std::string(file) + "#" + std::to_string(size);
    for (auto& f : m_fonts)
        if (f.first == key) return f.second.get();
    auto font = std::make_unique<hgeFont>(m_ctx.HostPath(file).c_str(), size);
    if (!font->IsLoaded()) return nullptr;
    m_fonts.emplace_back(key, std::move(font));
    return m_fonts.back().second.get();
}

void TextArt::Draw(Canvas& cv, const char* fontFile, int size, const char* text, float cx, float cy, uint32_t col,
                   int align) {
    if (!m_ok) return;
    hgeFont* font = Font(fontFile, size);
    if (!font) return;
    int tw = cv.w, th = size * 2 + 8;
    HTARGET t = m_hge->Target_Create(tw, th, false);
    if (!t) return;
    if (m_hge->Gfx_BeginScene(t)) {
        m_hge->Gfx_Clear(0);
        font->SetColor(0xFFFFFFFF);
        font->Render(cx, float(th) / 2 - font->GetHeight() / 2, align, text);
        m_hge->Gfx_EndScene();
        std::vector<DWORD> out(size_t(tw) * size_t(th), 0);
        if (m_hge->Gfx_ReadPixels(t, 0, 0, tw, th, out.data())) {
            // Size 20 gives a target 48 high; with cy at 100 its top row lands on 76.
            int top = int(cy) - th / 2;
            for (int y = 0; y < th; y++)
                for (int x = 0; x < tw; x++) {
                    DWORD p = out[size_t(y) * size_t(tw) + size_t(x)];
                    float a = float(std::max(p >> 24, (p >> 16) & 0xFF)) / 255.0f;
                    cv.Blend(x, top + y, col, a);
                }
        }
    }
    m_hge->Target_Free(t);
}

namespace {

using artkit::RoundRect;
} // namespace

void DrawButton(Canvas& cv, TextArt& text, int x0, int w, int h, const char* label, const ButtonStyle& st) {
    for (int f = 0; f < 4; ++f) {
        // Frames start h + 1 apart: with h 30 the pressed one (f = 2) starts at 62.
        float y0 = float(f * (h + 1)), fx0 = float(x0), fw = float(w), fh = float(h);
        int iy0 = int(y0);
        cv.Fill([&](float x, float y) { return RoundRect(x, y, fx0 + 1, y0 + 1, fx0 + fw - 1, y0 + fh - 1, 10); }, st.rim,
                x0, iy0, x0 + w, iy0 + h);
        // The face is inset 3 against the rim's 1, which leaves a border 2 pixels wide.
        cv.Shape([&](float x, float y) { return RoundRect(x, y, fx0 + 3, y0 + 3, fx0 + fw - 3, y0 + fh - 3, 8); },
                 [&](float, float y) { return Lerp(st.top[f], st.bottom[f], (y - y0) / fh); }, x0, iy0, x0 + w, iy0 + h);
        Canvas lab(w, h);
        float press = f == 2 ? 1.0f : 0.0f;
        text.Draw(lab, st.font, st.size, label, float(w) / 2 + press, float(h) / 2 + press, st.ink[f]);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t p = lab.px[size_t(y) * size_t(w) + size_t(x)];
                // The label's alpha becomes the blend amount and the colour is made opaque, so
                // that alpha is not applied twice.
                cv.Blend(x0 + x, iy0 + y, p | 0xFF000000, float(p >> 24) / 255.0f);
            }
    }
}
