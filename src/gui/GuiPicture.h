// CGuiPicture: a static picture control (control type 0). It draws its own
// copy of a sprite, scaled and turned, in the control colour multiplied by a
// tint from window.ini. It takes no mouse calls unless an owner enables it;
// then it tells its listener (id, 0) on a press and (id, 1) on a release.
// Owned by its window's container.
#pragma once

#include "hgegui.h"
#include "hgesprite.h"

class IGuiListener;

class CGuiPicture : public hgeGUIObject {
public:
    // Static, visible, not enabled; a null sprite gives an empty 0 x 0 picture.
    CGuiPicture(int id, const hgeSprite* sprite);
    ~CGuiPicture() override = default;

    void Render() override;
    void SetColor(DWORD c) override;
    bool MouseLButton(bool bDown) override;

    // Copies the sprite (null: an empty one) and lays the rectangle out again.
    void SetSprite(const hgeSprite* sprite);
    void SetTint(DWORD tint);
    // Scales (a vertical scale of 0 means the horizontal one), angle and the
    // hot-spot mode; each lays the rectangle out again.
    void SetScale(float xs, float ys);
    void SetAngle(float angle) { m_fAngle = angle; }
    void SetUseHotSpot(bool use);
    // Where the sprite is drawn.
    void GetPosition(float* x, float* y) const;

    bool HasSprite() const { return m_bHasSprite; }
    hgeSprite& GetSprite() { return m_Sprite; }
    DWORD GetTint() const { return m_dwTint; }
    DWORD GetDrawColor() const { return m_dwDrawColor; }
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY != 0 ? m_fScaleY : m_fScaleX; }
    float GetAngle() const { return m_fAngle; }

    IGuiListener* pListener = nullptr;

protected:
    void Layout();

    DWORD m_dwTint = 0xFFFFFFFF;
    DWORD m_dwDrawColor = 0xFFFFFFFF;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    float m_fHotDx = 0, m_fHotDy = 0;
    float m_fAngle = 0;
    hgeSprite m_Sprite{0, 0, 0, 0, 0};
    bool m_bUseHotSpot = false;
    bool m_bHasSprite = false;
};
