// CGuiClipPicture: a strip of a texture seen through a window (viewport)
// that scrolls at a speed, used by the credits. The strip stops moving
// sideways after limit x; after limit y downwards (or upwards) it starts
// over from the values it was made with; with both speeds 0 it disables
// itself. Owned by its window's container.
#pragma once

#include "hgegui.h"
#include "hgesprite.h"

struct SClipPictureDesc {
    HTEXTURE tex = 0;
    float stripX1 = 0, stripY1 = 0, stripX2 = 0, stripY2 = 0; // the strip in the texture
    float viewX1 = 0, viewY1 = 0, viewX2 = 0, viewY2 = 0;     // the window, relative to the strip
    float startTime = 0; // negative: a delay before it moves
    float speedX = 0, speedY = 0; // pixels a second
    float limitX = 0, limitY = 0; // distances
};

class CGuiClipPicture : public hgeGUIObject {
public:
    CGuiClipPicture(int id, const SClipPictureDesc& desc);

    void Update(float dt) override;
    void Render() override;
    // Every value from the block it was made with; enabled; laid out.
    void Reset() override;

    const SClipPictureDesc& Current() const { return m_Cur; }
    float GetLeftOffset() const { return m_fLeft; }
    float GetTopOffset() const { return m_fTop; }
    const hgeSprite& GetSprite() const { return m_Sprite; }

private:
    void Layout();

    SClipPictureDesc m_Cur;
    SClipPictureDesc m_Start;
    float m_fTime = 0;
    float m_fLeft = 0, m_fTop = 0;
    hgeSprite m_Sprite;
};
