// CPlantThumbnails: small pictures of plants drawn into the cells of one
// 512 x 512 render target, so that a window can show many plants as plain
// sprites without growing them every frame. Each picture is drawn once from
// a plant generated with its gene hash as seed, at full growth. Render
// targets lose their contents with the graphics device, so the cache can draw
// every cell again (Restore).
//
// The game manager owns one cache of 56 x 56 cells for the whole run; the
// level start window fills it with the plants of the current zone.
#pragma once

#include <memory>
#include <vector>

#include "hge.h"

class hgeSprite;

// One picture: its size, its plant and its sprite over the target texture.
struct CPlantThumbnail {
    int width = 0, height = 0;
    int index = -1;                  // library index
    std::unique_ptr<hgeSprite> sprite; // hot spot at the centre, opaque white
    hgeSprite* background = nullptr; // drawn under the plant; not owned
    CPlantThumbnail();
    ~CPlantThumbnail();
};

class CPlantThumbnails {
public:
    static constexpr int kTargetSize = 512;

    CPlantThumbnails(float cellWidth, float cellHeight);
    ~CPlantThumbnails();
    CPlantThumbnails(const CPlantThumbnails&) = delete;
    CPlantThumbnails& operator=(const CPlantThumbnails&) = delete;

    // A new key empties the cache (the target stays); the same key keeps it.
    void SetOwner(int key);
    int GetOwner() const { return m_nOwner; }
    // Draws the plant at index into the next cell. Width and height 0 take the
    // background's size (or the cell's); nothing happens for a negative index,
    // a full cache or a picture that is already there.
    void Add(int index, hgeSprite* background, int width, int height);
    // The sprite of the first picture of that plant and size (0: any); null
    // when none.
    hgeSprite* Find(int index, int width, int height) const;
    // Frees the target, makes a new one and draws every picture again.
    void Restore();

    void SetMargins(float x, float y) { m_fMarginX = x; m_fMarginY = y; }
    // The scale of a plant of padded width p and height q in an inner area
    // of a x b: by the padded width when the plant is at least as wide as
    // high, else by its padded height.
    static float Scale(float a, float b, float p, float q) { return p >= q ? a / p : b / q; }
    int GetCellWidth() const { return m_nCellW; }
    int GetCellHeight() const { return m_nCellH; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetLimit() const { return m_nLimit; }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const CPlantThumbnail* GetEntry(int n) const { return n >= 0 && n < GetCount() ? m_Entries[size_t(n)].get() : nullptr; }
    HTARGET GetTarget() const { return m_hTarget; }
    HTEXTURE GetTexture() const { return m_hTexture; }

private:
    void Draw(CPlantThumbnail& entry, int cell);

    int m_nOwner = 0;
    int m_nCellW = 0, m_nCellH = 0;
    int m_nColumns = 0, m_nRows = 0;
    int m_nLimit = 0;
    float m_fMarginX = 0, m_fMarginY = 0;
    HTARGET m_hTarget = 0;
    HTEXTURE m_hTexture = 0;
    std::vector<std::unique_ptr<CPlantThumbnail>> m_Entries;
};
