/*
 * Draws a textured rectangle by keeping one quad up to date and handing it to the engine. The
 * texture coordinates stay in the quad and are worked out again when the texture, its rectangle or
 * the flips change, while a render call writes just the corner positions. Each render call ends in
 * Submit, which first asks the texture source, if there is one, for the live handle. Colours,
 * depths and blend mode stay in the quad from one draw to the next.
 */
#include "hgesprite.h"

#include <cmath>

namespace {

// Without a texture, an engine or a usable size the answer stays 1 x 1, which keeps SetUV from
// dividing by zero.
void TextureSize(HTEXTURE tex, float* w, float* h)
{
    *w = 1.0f;
    *h = 1.0f;
    HGE* hge = tex ? hgeGetInstance() : nullptr;
    if (!hge) return;
    int tw = hge->Texture_GetWidth(tex);
    int th = hge->Texture_GetHeight(tex);
    if (tw > 0 && th > 0) {
        *w = float(tw);
        *h = float(th);
    }
}

} // namespace

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
{
    tx = x;
    ty = y;
    width = w;
    height = h;
    tw = w;
    th = h;
    // Must come before UpdateUV, which divides by these two sizes.
    TextureSize(tex, &texWidth, &texHeight);
    quad.tex = tex;
    quad.blend = BLEND_DEFAULT;
    for (hgeVertex& v : quad.v) {
        v.x = v.y = 0;
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
        v.tx = v.ty = 0;
    }
    UpdateUV();
}

void hgeSprite::UpdateUV()
{
    SetUV(tx, ty, tw, th);
}

// Leaves the stored rectangle alone, so the next UpdateUV goes back to it. With a 256 x 128
// texture, the rectangle (64, 32, 32, 32) gives u 0.25 to 0.375 and v 0.25 to 0.5; a flip swaps
// the two ends and moves no corner.
void hgeSprite::SetUV(float x, float y, float w, float h)
{
    float u1 = x / texWidth, v1 = y / texHeight;
    float u2 = (x + w) / texWidth, v2 = (y + h) / texHeight;
    if (bXFlip) { float t = u1; u1 = u2; u2 = t; }
    if (bYFlip) { float t = v1; v1 = v2; v2 = t; }
    quad.v[0].tx = u1; quad.v[0].ty = v1;
    quad.v[1].tx = u2; quad.v[1].ty = v1;
    quad.v[2].tx = u2; quad.v[2].ty = v2;
    quad.v[3].tx = u1; quad.v[3].ty = v2;
}

bool hgeSprite::ResolveTexture()
{
    if (!texSource) return true;
    HTEXTURE t = texSource->Acquire();
    if (!t) return false;
    // A new handle may belong to a texture of another size, so the size and the UVs are taken
    // again. An unchanged handle costs nothing more.
    if (t != quad.tex) {
        quad.tex = t;
        TextureSize(t, &texWidth, &texHeight);
        UpdateUV();
    }
    return true;
}

void hgeSprite::Submit()
{
    HGE* hge = hgeGetInstance();
    if (!hge || !ResolveTexture()) return;
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::Render(float x, float y)
{
    // With a 32 x 32 sprite and hot spot (16, 16), Render (100, 50) covers (84, 34) to (116, 66).
    float x1 = x - hotX, y1 = y - hotY;
    RenderStretch(x1, y1, x1 + width, y1 + height);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    if (vscale == 0.0f) vscale = hscale;
    // Corners are measured from the hot spot, so scaling and turning leave it in place; x and y
    // are added last.
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    if (rot != 0.0f) {
        float c = std::cos(rot), s = std::sin(rot);
        quad.v[0].x = x1 * c - y1 * s + x; quad.v[0].y = x1 * s + y1 * c + y;
        quad.v[1].x = x2 * c - y1 * s + x; quad.v[1].y = x2 * s + y1 * c + y;
        quad.v[2].x = x2 * c - y2 * s + x; quad.v[2].y = x2 * s + y2 * c + y;
        quad.v[3].x = x1 * c - y2 * s + x; quad.v[3].y = x1 * s + y2 * c + y;
    } else {
        quad.v[0].x = x1 + x; quad.v[0].y = y1 + y;
        quad.v[1].x = x2 + x; quad.v[1].y = y1 + y;
        quad.v[2].x = x2 + x; quad.v[2].y = y2 + y;
        quad.v[3].x = x1 + x; quad.v[3].y = y2 + y;
    }
    Submit();
}

void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    quad.v[0].x = x1; quad.v[0].y = y1;
    quad.v[1].x = x2; quad.v[1].y = y1;
    quad.v[2].x = x2; quad.v[2].y = y2;
    quad.v[3].x = x1; quad.v[3].y = y2;
    Submit();
}

void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    quad.v[0].x = x0; quad.v[0].y = y0;
    quad.v[1].x = x1; quad.v[1].y = y1;
    quad.v[2].x = x2; quad.v[2].y = y2;
    quad.v[3].x = x3; quad.v[3].y = y3;
    Submit();
}

void hgeSprite::SetTexture(HTEXTURE tex)
{
    // The source has to go first, or the next Submit would put its handle back over this one.
    texSource = nullptr;
    quad.tex = tex;
    TextureSize(tex, &texWidth, &texHeight);
    UpdateUV();
}

void hgeSprite::SetTextureSource(hgeTextureSource* source)
{
    texSource = source;
    // A failure here is not reported; Submit tries again at each draw. Unlinking keeps the handle
    // last held.
    if (source) ResolveTexture();
}

HTEXTURE hgeSprite::GetTexture() const
{
    const_cast<hgeSprite*>(this)->ResolveTexture();
    return quad.tex;
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    tx = x;
    ty = y;
    tw = w;
    th = h;
    if (adjSize) {
        width = w;
        height = h;
    }
    UpdateUV();
}

void hgeSprite::SetColor(DWORD col, int i)
{
    // An index outside 0 to 3, not just -1, sets all four corners.
    if (i >= 0 && i < 4) {
        quad.v[i].col = col;
        return;
    }
    for (hgeVertex& v : quad.v) v.col = col;
}

void hgeSprite::SetZ(float z, int i)
{
    if (i >= 0 && i < 4) {
        quad.v[i].z = z;
        return;
    }
    for (hgeVertex& v : quad.v) v.z = z;
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    // Compared with the old flips before they are overwritten, so repeating a call does not mirror
    // twice: with width 32, hotX 10 becomes 22 and stays 22.
    if (bHotSpot) {
        if (bX != bXFlip) hotX = width - hotX;
        if (bY != bYFlip) hotY = height - hotY;
    }
    bXFlip = bX;
    bYFlip = bY;
    bHSFlip = bHotSpot;
    UpdateUV();
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const
{
    rect->Set(x - hotX, y - hotY, x - hotX + width, y - hotY + height);
    return rect;
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const
{
    // The same corner arithmetic as RenderEx; change both together, or the box no longer fits what
    // is drawn.
    if (vscale == 0.0f) vscale = hscale;
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    float c = std::cos(rot), s = std::sin(rot);
    rect->Clear();
    rect->Encapsulate(x1 * c - y1 * s + x, x1 * s + y1 * c + y);
    rect->Encapsulate(x2 * c - y1 * s + x, x2 * s + y1 * c + y);
    rect->Encapsulate(x2 * c - y2 * s + x, x2 * s + y2 * c + y);
    rect->Encapsulate(x1 * c - y2 * s + x, x1 * s + y2 * c + y);
    return rect;
}
