/*
 * Keeps a row-major grid of vertices and draws each group of four neighbours as a quad. Positions
 * are stored relative to the mesh's top-left corner, and Render adds the screen position to
 * copies, so drawing never alters the mesh. Changing the texture or its rectangle recomputes the
 * texture coordinates through UpdateUV. Setters ignore a node outside the grid, and getters answer
 * zeros for it.
 */
#include "hgedistort.h"

hgeDistortionMesh::hgeDistortionMesh(int cols, int rows)
{
    nCols = cols > 2 ? cols : 2;
    nRows = rows > 2 ? rows : 2;
    disp.resize(size_t(nCols) * size_t(nRows));
    // Width and height are still 0, so all vertices start at the origin; SetTextureRect later
    // spreads them by whole cells.
    Clear();
}

void hgeDistortionMesh::UpdateUV()
{
    float cw = CellW(), ch = CellH();
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            hgeVertex& v = disp[size_t(r) * size_t(nCols) + size_t(c)];
            // Pixels to texture fractions: with tx 64, cells 32 wide and a texture 256 wide,
            // column 2 gets (64 + 64) / 256 = 0.5.
            v.tx = (tx + float(c) * cw) / texWidth;
            v.ty = (ty + float(r) * ch) / texHeight;
        }
}

void hgeDistortionMesh::Clear(DWORD col, float z)
{
    float cw = CellW(), ch = CellH();
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            hgeVertex& v = disp[size_t(r) * size_t(nCols) + size_t(c)];
            v.x = float(c) * cw;
            v.y = float(r) * ch;
            v.z = z;
            v.col = col;
        }
    UpdateUV();
}

void hgeDistortionMesh::SetTexture(HTEXTURE _tex)
{
    tex = _tex;
    // UpdateUV divides by these, so they stay at 1 when there is no texture, no engine or no
    // usable size.
    texWidth = texHeight = 1;
    if (HGE* hge = tex ? hgeGetInstance() : nullptr) {
        int w = hge->Texture_GetWidth(tex), h = hge->Texture_GetHeight(tex);
        if (w > 0 && h > 0) {
            texWidth = float(w);
            texHeight = float(h);
        }
    }
    UpdateUV();
}

void hgeDistortionMesh::SetTextureRect(float x, float y, float w, float h)
{
    // Keep each vertex's displacement from its grid place.
    float ocw = CellW(), och = CellH();
    tx = x;
    ty = y;
    width = w;
    height = h;
    float cw = CellW(), ch = CellH();
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c) {
            hgeVertex& v = disp[size_t(r) * size_t(nCols) + size_t(c)];
            // Moves the vertex only by its grid place's shift: when cells grow from 50 to 100,
            // column 1 displaced to 58 goes to 108, still 8 off its place.
            v.x += float(c) * (cw - ocw);
            v.y += float(r) * (ch - och);
        }
    UpdateUV();
}

void hgeDistortionMesh::SetZ(int col, int row, float z)
{
    if (Valid(col, row)) disp[size_t(row) * size_t(nCols) + size_t(col)].z = z;
}

void hgeDistortionMesh::SetColor(int col, int row, DWORD color)
{
    if (Valid(col, row)) disp[size_t(row) * size_t(nCols) + size_t(col)].col = color;
}

void hgeDistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref)
{
    if (!Valid(col, row)) return;
    switch (ref) {
    // Whatever the reference, the result is stored from the top-left corner and replaces the old
    // position, so repeated calls don't add up. With cells of 50 x 40, (5, -3) on node (2, 1)
    // stores (105, 37).
    case HGEDISP_NODE: dx += float(col) * CellW(); dy += float(row) * CellH(); break;
    case HGEDISP_CENTER: dx += width / 2.0f; dy += height / 2.0f; break;
    default: break;
    }
    hgeVertex& v = disp[size_t(row) * size_t(nCols) + size_t(col)];
    v.x = dx;
    v.y = dy;
}

float hgeDistortionMesh::GetZ(int col, int row) const
{
    return Valid(col, row) ? disp[size_t(row) * size_t(nCols) + size_t(col)].z : 0.0f;
}

DWORD hgeDistortionMesh::GetColor(int col, int row) const
{
    return Valid(col, row) ? disp[size_t(row) * size_t(nCols) + size_t(col)].col : 0;
}

void hgeDistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const
{
    *dx = *dy = 0;
    if (!Valid(col, row)) return;
    const hgeVertex& v = disp[size_t(row) * size_t(nCols) + size_t(col)];
    *dx = v.x;
    *dy = v.y;
    switch (ref) {
    case HGEDISP_NODE: *dx -= float(col) * CellW(); *dy -= float(row) * CellH(); break;
    case HGEDISP_CENTER: *dx -= width / 2.0f; *dy -= height / 2.0f; break;
    default: break;
    }
}

void hgeDistortionMesh::Render(float x, float y)
{
    HGE* hge = hgeGetInstance();
    if (!hge) return;
    hgeQuad q;
    q.tex = tex;
    q.blend = nBlend;
    // The last row and column serve only as far corners, so both loops stop one short; a 3 x 3
    // grid gives 4 quads.
    for (int r = 0; r + 1 < nRows; ++r)
        for (int c = 0; c + 1 < nCols; ++c) {
            const size_t i = size_t(r) * size_t(nCols) + size_t(c);
            // Clockwise from the top left, the order hgeQuad expects. In a grid 4 columns wide,
            // cell (1, 0) uses vertices 1, 2, 6 and 5.
            const hgeVertex* corner[4] = {&disp[i], &disp[i + 1], &disp[i + size_t(nCols) + 1], &disp[i + size_t(nCols)]};
            for (int k = 0; k < 4; ++k) {
                q.v[k] = *corner[k];
                q.v[k].x += x;
                q.v[k].y += y;
            }
            hge->Gfx_RenderQuad(&q);
        }
}
