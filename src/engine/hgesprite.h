// hgeSprite: a rectangle of a texture drawn as one quad, with a hot spot,
// per-corner colours and depth, a blend mode and flipping. A sprite without
// a texture (texture 0) draws as a plain coloured quad (the fader, the dim
// layer, colour gradients).
//
// A sprite is a value: copy it when you need your own colour, flip or frame.
// Sprites handed out by the resource manager take their texture through a
// hgeTextureSource, so that they draw again after their group was purged and
// the texture came back with a new handle; copies keep that link.
//
// No engine call is made while a sprite without a texture is built or
// destroyed, so such sprites may be static objects.
#pragma once

#include "hge.h"
#include "hgerect.h"

// Something that can hand out a texture that may have been freed and loaded
// again: the resource manager's texture resources. Acquire gives the live
// handle (loading it when needed), 0 when it cannot be had.
class hgeTextureSource {
public:
    virtual HTEXTURE Acquire() = 0;

protected:
    ~hgeTextureSource() = default;
};

class hgeSprite {
public:
    // (x, y, w, h): the texture rectangle in pixels; the sprite's size is w x h.
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& spr) = default;
    hgeSprite& operator=(const hgeSprite& spr) = default;
    virtual ~hgeSprite() = default;

    // (x, y) is where the hot spot lands.
    void Render(float x, float y);
    // Turned by rot radians about the hot spot and scaled; vscale 0 means hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    // Stretched over the rectangle (x1, y1)-(x2, y2); the hot spot is not used.
    void RenderStretch(float x1, float y1, float x2, float y2);
    // Corners in the order top left, top right, bottom right, bottom left.
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    // A new texture keeps the texture rectangle; UVs follow the new texture's size.
    void SetTexture(HTEXTURE tex);
    // With adjSize the sprite's size becomes w x h (the usual case); without,
    // the drawn size stays and the w x h area is stretched over it.
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    // i = -1: all four corners, else corner i (0 top left, 1 top right, 2 bottom right, 3 bottom left).
    void SetColor(DWORD col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { quad.blend = blend; }
    void SetHotSpot(float x, float y) { hotX = x; hotY = y; }
    // Mirrors the picture; with bHotSpot the hot spot is mirrored with it.
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);
    // Links the sprite to a texture source (see above); null unlinks it.
    void SetTextureSource(hgeTextureSource* source);

    HTEXTURE GetTexture() const;
    void GetTextureRect(float* x, float* y, float* w, float* h) const { *x = tx; *y = ty; *w = tw; *h = th; }
    DWORD GetColor(int i = 0) const { return quad.v[i & 3].col; }
    float GetZ(int i = 0) const { return quad.v[i & 3].z; }
    int GetBlendMode() const { return quad.blend; }
    void GetHotSpot(float* x, float* y) const { *x = hotX; *y = hotY; }
    void GetFlip(bool* bX, bool* bY) const { *bX = bXFlip; *bY = bYFlip; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    hgeTextureSource* GetTextureSource() const { return texSource; }
    // The rectangle Render (x, y) covers.
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;
    // The bounding rectangle of what RenderEx with these values covers.
    hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const;

protected:
    // Brings the texture handle up to date with the source; false when the
    // sprite has a source that cannot give a texture (nothing is drawn then).
    bool ResolveTexture();
    // UVs of the texture rectangle (tx, ty, tw, th), flips applied.
    void UpdateUV();
    // UVs of the texture rectangle (x, y, w, h), flips applied.
    void SetUV(float x, float y, float w, float h);
    void Submit();

    hgeQuad quad;
    float tx = 0, ty = 0, width = 0, height = 0;
    float tw = 0, th = 0; // the texture area; the drawn size unless set apart
    float texWidth = 1, texHeight = 1;
    float hotX = 0, hotY = 0;
    bool bXFlip = false, bYFlip = false, bHSFlip = false;
    hgeTextureSource* texSource = nullptr;
};
