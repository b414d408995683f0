// hgeDistortionMesh: a grid of cols x rows vertices laid over a texture
// rectangle; each vertex can be displaced, tinted and given a depth, and the
// mesh is drawn as (cols-1) x (rows-1) quads. Texture coordinates stay on
// the undisplaced grid, so displacing a vertex warps the picture. Owned by
// whoever made it (the portrait node of the intro slides).
#pragma once

#include <cstddef>
#include <vector>

#include "hge.h"

// References of SetDisplacement: dx, dy are added to the vertex's own grid
// place, to the mesh's top-left corner, or to the mesh's centre.
#define HGEDISP_NODE 0
#define HGEDISP_TOPLEFT 1
#define HGEDISP_CENTER 2

class hgeDistortionMesh {
public:
    hgeDistortionMesh(int cols, int rows);
    hgeDistortionMesh(const hgeDistortionMesh& dm) = default;
    hgeDistortionMesh& operator=(const hgeDistortionMesh& dm) = default;

    // Draws with the mesh's top-left corner at (x, y).
    void Render(float x, float y);
    // Every vertex back on its grid place with this colour and depth.
    void Clear(DWORD col = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(HTEXTURE tex);
    // The rectangle of the texture the mesh spans; also the mesh's size.
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { nBlend = blend; }
    void SetZ(int col, int row, float z);
    void SetColor(int col, int row, DWORD color);
    void SetDisplacement(int col, int row, float dx, float dy, int ref);

    HTEXTURE GetTexture() const { return tex; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const { *x = tx; *y = ty; *w = width; *h = height; }
    int GetBlendMode() const { return nBlend; }
    float GetZ(int col, int row) const;
    DWORD GetColor(int col, int row) const;
    // The displacement as seen from ref.
    void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;
    int GetRows() const { return nRows; }
    int GetCols() const { return nCols; }

private:
    bool Valid(int col, int row) const { return col >= 0 && col < nCols && row >= 0 && row < nRows; }
    float CellW() const { return nCols > 1 ? width / float(nCols - 1) : 0.0f; }
    float CellH() const { return nRows > 1 ? height / float(nRows - 1) : 0.0f; }
    void UpdateUV();

    std::vector<hgeVertex> disp; // x, y: place relative to the top-left corner
    int nRows, nCols;
    HTEXTURE tex = 0;
    float tx = 0, ty = 0, width = 0, height = 0;
    float texWidth = 1, texHeight = 1;
    int nBlend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;
};
